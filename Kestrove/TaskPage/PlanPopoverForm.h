#pragma once

// The plan sections' popover forms (raise a Blocker, resolve one, override a prerequisite): a
// title, an optional note, one growing text field and Cancel beside the confirming button. The
// form answers nothing itself: its owner hears each edit, Cancel and the confirmation.

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace kestrove::app {

class KestroveTextField;
class StyledButton;

struct PlanPopoverFormSetup {
    std::string title;
    std::optional<std::string> note;
    std::string fieldTitle;
    std::string prompt;
    std::string text;
    bool autofocus = false;
    int width = 360;
    std::string confirmTitle;
    // Whether the confirming button acts for the text; empty: always.
    std::function<bool(const std::string&)> accepts;
    std::function<void(const std::string&)> edited;
    std::function<void()> cancel;
    std::function<void(const std::string&)> confirm;
};

class PlanPopoverForm : public QWidget {
    Q_OBJECT

public:
    explicit PlanPopoverForm(PlanPopoverFormSetup setup, QWidget* parent = nullptr);

    KestroveTextField* field() const noexcept { return field_; }
    StyledButton* cancelButton() const noexcept { return cancel_; }
    StyledButton* confirmButton() const noexcept { return confirm_; }
    std::string text() const;
    // As if typed: the owner hears it.
    void type(const std::string& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void edited();

    PlanPopoverFormSetup setup_;
    KestroveTextField* field_ = nullptr;
    StyledButton* cancel_ = nullptr;
    StyledButton* confirm_ = nullptr;
};

} // namespace kestrove::app

namespace kestrove::app {

class AppModel;

// Shows `form` as a popover on `anchor`'s bottom edge (taking it) and calls `closed` once it went,
// however it went; `closed` must guard what it reaches.
void presentPlanPopover(AppModel& model, QWidget* form, QWidget* anchor, std::function<void()> closed);

} // namespace kestrove::app
