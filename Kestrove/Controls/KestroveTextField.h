#pragma once

// The app's text field: a small title over an input on a sunken rounded body whose ring shows
// focus; a password field carries an eye button that shows or hides what was typed.

#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/TextEntry.h"

#include <QKeySequence>
#include <QString>
#include <QWidget>

#include <functional>
#include <string_view>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kestrove::app {

class IconButton;

enum class FieldAxis { horizontal, vertical };

// The body behind the input: sunken, ringed in the focus colour at 2 points while focused.
ControlLook textFieldChrome(bool focused);

// The eye button's system symbol and its tooltip (also its accessibility label).
struct EyeButtonFace {
    std::string_view symbol;
    std::string_view help;

    friend bool operator==(const EyeButtonFace&, const EyeButtonFace&) = default;
};
EyeButtonFace eyeButtonFace(bool revealed);
// The key, pressed in a password field, that shows or hides what was typed, as the eye does.
QKeySequence revealKey();

// How many lines a vertical field shows for text of `lines` lines: from 3 up to 8, then it scrolls.
int visibleLineCount(int lines);

class KestroveTextField final : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString title;
        QString text;
        QString prompt;
        bool secure = false;
        // A secure field is always one line.
        FieldAxis axis = FieldAxis::horizontal;
        bool autofocus = false;
        // Return in a single-line field.
        std::function<void()> onSubmit;
        // Every focus change, and false once more whenever the field leaves the screen (its
        // destruction included, so what it reaches must outlive the field).
        std::function<void(bool)> onFocusChange;
    };

    explicit KestroveTextField(Options options, QWidget* parent = nullptr);
    ~KestroveTextField() override;

    QString text() const;
    void setText(const QString& text);
    void setPrompt(const QString& prompt);
    // Only a field made with a title has one to change.
    void setTitle(const QString& title);
    // None without a title.
    QLabel* titleLabel() const noexcept { return title_; }

    bool focused() const noexcept { return focused_; }
    // Moves keyboard focus into the input.
    void focusInput();
    bool revealed() const noexcept { return revealed_; }
    // The single-line input (the secure one included); none for a vertical field.
    QLineEdit* lineEdit() const noexcept { return line_; }
    QPlainTextEdit* textEdit() const noexcept { return lines_; }
    // The eye button of a secure field.
    IconButton* eyeButton() const noexcept { return eye_; }
    ControlFade& chrome() const noexcept { return *chrome_; }
    const TextEntryMark& entryMark() const noexcept { return mark_; }

signals:
    // Text the user typed (not setText).
    void textEdited(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Body;

    void setFocused(bool focused);
    void toggleReveal();
    void appeared();
    void disappeared();
    void fitLines();
    QWidget* input() const;
    void showPrompt();

    Options options_;
    QLabel* title_ = nullptr;
    Body* body_ = nullptr;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
    IconButton* eye_ = nullptr;
    ControlFade* chrome_ = nullptr;
    TextEntryMark mark_;
    bool focused_ = false;
    bool revealed_ = false;
    bool onScreen_ = false;
    bool settingText_ = false;
};

} // namespace kestrove::app
