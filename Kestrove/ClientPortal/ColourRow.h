#pragma once

// The brand colour row: a swatch that opens the colour panel, the "#RRGGBB" field, a darker
// shade to use when white text would not read on the colour, and the line that says which. A
// typed colour is saved on Return or when the field loses focus; picks 0.7 seconds after the
// last one, on the executor's clock.

#include "Kestrove/ClientPortal/BrandRow.h"
#include "KestroveKit/Async/TaskHandle.h"

#include <QPointer>

#include <optional>
#include <string>

class QAbstractButton;
class QLineEdit;

namespace kestrove::app {

class AppModel;
class ColourDraft;
class FieldFrame;
class RefusalLine;
class StyledButton;
class Swatch;
struct ConcourseSent;

class ColourRow final : public BrandRow {
public:
    ColourRow(AppModel& model, ColourDraft& draft, std::optional<std::string> saved, bool on, QWidget* parent = nullptr);
    ~ColourRow() override;

    void setSaved(const std::optional<std::string>& saved);
    void setOn(bool on);
    // Saves `text` (the field's text when none) unless it is stored, refused or unreadable.
    void commit(std::optional<std::string> text = std::nullopt);
    void schedulePickSave(Duration delay);
    void finishSave(const ConcourseSent& sent, const std::string& value);
    void openPanel();

    bool saving() const noexcept { return saving_; }
    const std::string& wheelOwner() const noexcept { return wheelOwner_; }
    QLineEdit* field() const noexcept { return field_; }
    FieldFrame* frame() const noexcept { return frame_; }
    QAbstractButton* swatchButton() const noexcept { return swatchButton_; }
    StyledButton* darkerButton() const noexcept { return darker_; }
    RefusalLine* refusalLine() const noexcept { return refusalLine_; }
    QWidget* readableLine() const noexcept { return readable_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void showFace();
    void textChanged();

    QPointer<AppModel> model_;
    QPointer<ColourDraft> draft_;
    std::optional<std::string> saved_;
    bool on_ = false;
    bool saving_ = false;
    std::optional<std::string> refusedText_;
    std::string wheelOwner_;
    TaskHandle<void> pickSave_;
    std::optional<std::string> darkerShade_;

    QLineEdit* field_ = nullptr;
    FieldFrame* frame_ = nullptr;
    QAbstractButton* swatchButton_ = nullptr;
    Swatch* swatch_ = nullptr;
    StyledButton* darker_ = nullptr;
    RefusalLine* refusalLine_ = nullptr;
    QWidget* readable_ = nullptr;
};

} // namespace kestrove::app
