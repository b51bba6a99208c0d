#pragma once

// A short message on the app's own sheet: a title, its words and one button that closes it, on
// the surface colour of the appearance shown. Window-modal over `parent` and never a nested event
// loop: it opens, and deletes itself once closed.

#include <QDialog>
#include <QPointer>

#include <optional>
#include <string>

namespace kestrove::app {

// The two buttons of a sheet that asks: the confirming one (accepts the sheet; drawn as a
// destructive action when it is one) and the cancelling one (rejects it, as Escape does).
struct SheetChoice {
    std::string confirm;
    bool destructive = false;
    std::string cancel = "Cancel";
};

class MessageSheet final : public QDialog {
    Q_OBJECT

public:
    MessageSheet(const std::string& title, const std::string& message, QWidget* parent = nullptr);
    // With a choice in place of the single OK button.
    MessageSheet(const std::string& title, const std::string& message, const std::optional<SheetChoice>& choice,
                 QWidget* parent);

    // The control the sheet was opened from, where the keyboard comes back as the sheet closes,
    // before `finished` is told: a press by a screen reader or the pointer leaves the keyboard
    // elsewhere, and a control the answer makes busy keeps it only when it has it.
    void returnFocusTo(QWidget& control);

    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> returnTo_;
};

// Opens a MessageSheet over `parent` (a window of its own without one) and returns it.
MessageSheet* showMessageSheet(QWidget* parent, const std::string& title, const std::string& message);
// The same with a choice; the caller reads the answer from `finished` (Accepted: confirmed).
MessageSheet* showConfirmationSheet(QWidget* parent, const std::string& title, const std::string& message,
                                    const SheetChoice& choice);

} // namespace kestrove::app
