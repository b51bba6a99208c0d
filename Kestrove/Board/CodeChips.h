#pragma once

// The small code chips of Work History: a branch chip that copies the branch name and says so for
// a moment, and a pull-request chip that opens the pull request's address through the safe link
// opener. Both are drawn by one chip: a code-like label between a symbol and an action symbol.

#include "KestroveKit/Async/TaskHandle.h"

#include <QAbstractButton>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::app {

// "Copied" while copied, else "Copy branch name: <name>".
std::string branchChipHelp(std::string_view name, bool copied);
std::string branchChipSpoken(std::string_view name);
// "Open on GitHub: <address>".
std::string pullRequestChipHelp(std::string_view address);
// "Pull request 42, Open on GitHub".
std::string pullRequestChipSpoken(std::string_view address);

class CodeChip : public QAbstractButton {
public:
    static constexpr double height = 22;
    static constexpr double padding = 8;
    static constexpr double spacing = 5;
    static constexpr double labelMaxWidth = 220;

    CodeChip(std::string symbol, std::string label, std::string actionSymbol, std::optional<std::string> confirmation,
             std::function<void()> action, QWidget* parent = nullptr);
    ~CodeChip() override;

    const std::string& label() const noexcept { return label_; }
    const std::optional<std::string>& confirmation() const noexcept { return confirmation_; }
    void setConfirmation(std::optional<std::string> confirmation);
    bool hovering() const noexcept { return hovering_; }
    // 0 at rest ... 1 hovered, as drawn now.
    double hoverLevel() const noexcept { return hoverLevel_; }
    // The label's width: its ideal width, never over 220 points.
    double labelWidth() const;
    // The label as drawn: cut in the middle when it is wider than that.
    QString shownLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    std::string symbol_;
    std::string label_;
    std::string actionSymbol_;
    std::optional<std::string> confirmation_;
    std::function<void()> action_;
    void setHovering(bool hovering);
    // Its text is the words it shows, as a button's is: what a step that holds it reads of it.
    void showWords();
    // Eases `level` to `to` on the settle motion, from where it stands, taking over from the last
    // change that `owner` ran; `done` runs when it gets there.
    void ease(QObject& owner, double CodeChip::*level, double to, std::function<void()> done = {});

    bool hovering_ = false;
    // The hover and the confirmation each ease on a motion of its own, from where the last one
    // stood.
    double hoverLevel_ = 0;
    QObject* hoverMotion_ = nullptr;
    double confirmationLevel_ = 0;
    QObject* confirmationMotion_ = nullptr;
    // The confirmation's words as drawn: a confirmation that ended stays drawn as it fades out.
    std::optional<std::string> drawnConfirmation_;
};

class BranchButton final : public CodeChip {
public:
    static constexpr double confirmationSeconds = 1.6;

    explicit BranchButton(std::string name, QWidget* parent = nullptr);
    bool copied() const noexcept { return copied_; }

private:
    void copy();
    void setCopied(bool copied);

    std::string name_;
    bool copied_ = false;
    int copies_ = 0;
    TaskHandle<void> reset_;
};

class PullRequestButton final : public CodeChip {
public:
    explicit PullRequestButton(std::string address, QWidget* parent = nullptr);
    const std::string& address() const noexcept { return address_; }

private:
    std::string address_;
};

} // namespace kestrove::app
