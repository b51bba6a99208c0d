#pragma once

// A command to copy: its text in monospaced type inside a rounded well, wrapping as it needs,
// and optionally a copy button at the top trailing corner that shows a check mark for 1.6 s after
// each copy. Standalone: any screen that offers a command uses it.

#include "KestroveKit/Async/Task.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QAbstractButton;
class QLabel;

namespace kestrove {
class Executor;
}

namespace kestrove::app {

// What the copy button shows.
struct CommandBoxFace {
    std::string symbol;
    bool positive = false;
    std::string accessibleName;

    friend bool operator==(const CommandBoxFace&, const CommandBoxFace&) = default;
};
CommandBoxFace commandBoxFace(bool copied);

class CommandBox final : public QWidget {
public:
    static constexpr double checkSeconds = 1.6;

    // The reset after a copy waits on `executor`'s clock.
    CommandBox(std::string text, bool copyable, std::shared_ptr<Executor> executor, QWidget* parent = nullptr);

    const std::string& text() const noexcept { return text_; }
    bool copied() const noexcept { return copied_; }
    // Null when the box is not copyable.
    QAbstractButton* copyButton() const noexcept { return button_; }
    QLabel* textLabel() const noexcept { return label_; }

    // Puts the text on the clipboard and shows the check mark; every copy starts its own reset.
    void copy();
    // What the copy button is called until a copy, for a text that is no command (a file's
    // lines are copied by "Copy", not by "Copy command").
    void setCopyName(std::string name);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static Task<void> resetLater(QPointer<CommandBox> box);
    void setCopied(bool copied);
    int textWidth(int width) const;

    std::string text_;
    std::string copyName_;
    std::shared_ptr<Executor> executor_;
    QLabel* label_ = nullptr;
    QAbstractButton* button_ = nullptr;
    bool copied_ = false;
    // How far the symbol of `copied_` has faded in over the other one.
    double faceShown_ = 1;
};

} // namespace kestrove::app
