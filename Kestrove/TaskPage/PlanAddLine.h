#pragma once

// The add line of a plan section: a small symbol and a plain field that submits on Return and
// tells the page's TextEntry while it holds focus.

#include "Kestrove/Controls/TextEntry.h"

#include <QWidget>

#include <functional>
#include <string>

class QLineEdit;

namespace kestrove::app {

class PlanAddLine final : public QWidget {
public:
    // `submit` gets the text as typed and answers whether the field empties.
    PlanAddLine(std::string symbol, std::string placeholder, bool autofocus, std::function<bool(std::string)> submit,
                QWidget* parent = nullptr);

    QLineEdit* field() const noexcept { return field_; }
    void setPlaceholder(const std::string& placeholder);
    // Return in the field.
    void submit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The field's ink and placeholder in the appearance shown; changes only what differs, so it
    // may run while painting.
    void followAppearance();

    QLineEdit* field_;
    TextEntryMark mark_;
    std::function<bool(std::string)> submit_;
    bool autofocus_;
};

} // namespace kestrove::app
