#pragma once

// A one-line text row that saves one text of the client portal by itself: when Return is pressed
// or the field loses focus, the trimmed text goes when it differs from what is stored, one save
// at a time, the field disabled meanwhile; the answer's value then shows.

#include "Kestrove/ClientPortal/BrandRow.h"
#include "KestroveKit/Records/CompanyConcourse.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;

namespace kestrove::app {

class AppModel;
class FieldFrame;
class FieldPlaceholder;
struct ConcourseSent;

struct NameRowOptions {
    std::string label;
    std::string saved;
    std::string placeholder;
    bool on = true;
    int width = 180;
    std::optional<RowPadding> padding;
    std::optional<std::string> beside;
    std::function<ConcourseBrandChange(std::string)> change;
    std::function<std::string(const CompanyConcourse&)> answer;
};

class NameRow final : public BrandRow {
    Q_OBJECT

public:
    NameRow(AppModel& model, NameRowOptions options, QWidget* parent = nullptr);

    // The stored value: the field follows it unless it has focus.
    void setSaved(const std::string& saved);
    void setOn(bool on);
    void setPlaceholder(const std::string& placeholder);
    std::string text() const;
    void setText(const std::string& text);
    void commit();
    void finishSave(const ConcourseSent& sent);

    bool saving() const noexcept { return saving_; }
    QLineEdit* field() const noexcept { return field_; }
    FieldFrame* frame() const noexcept { return frame_; }
    QWidget* help() const noexcept { return help_; }

signals:
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<AppModel> model_;
    NameRowOptions options_;
    QLineEdit* field_ = nullptr;
    FieldFrame* frame_ = nullptr;
    FieldPlaceholder* placeholder_ = nullptr;
    QWidget* help_ = nullptr;
    bool saving_ = false;
};

} // namespace kestrove::app
