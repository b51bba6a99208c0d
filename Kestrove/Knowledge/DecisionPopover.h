#pragma once

// The small popover form that records an answer or a note for a knowledge entry: a title, a
// sentence, one growing text field and the action button at the right edge. Pressing the action
// hands the trimmed text to `perform` on the app's executor and shows "Saving" until it returns;
// the form neither closes itself nor reports an outcome, which belong to `perform`'s creator.

#include "KestroveKit/Async/Task.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kestrove {
class Executor;
}

namespace kestrove::app {

class KestroveTextField;
class StyledButton;

struct DecisionPopoverSetup {
    std::string title;
    std::string explanation;
    std::string action;
    bool primary = false;
    // The text is an answer; a primary action then waits for some.
    bool requiresNote = false;
    // Returns when its work is over, successful or not.
    std::function<Task<void>(std::string)> perform;
};

// What the form shows for its setup, the text typed and whether `perform` runs.
struct DecisionPopoverFace {
    std::string fieldTitle;
    std::string prompt;
    std::string actionLabel;
    bool actionEnabled = false;

    friend bool operator==(const DecisionPopoverFace&, const DecisionPopoverFace&) = default;
};

DecisionPopoverFace decisionPopoverFace(const DecisionPopoverSetup& setup, std::string_view note, bool working);

class DecisionPopover final : public QWidget {
public:
    DecisionPopover(DecisionPopoverSetup setup, std::shared_ptr<Executor> executor, QWidget* parent = nullptr);

    KestroveTextField* field() const noexcept { return field_; }
    StyledButton* actionButton() const noexcept { return action_; }
    std::string note() const;
    bool working() const noexcept { return working_; }
    DecisionPopoverFace face() const;

    // As the action button does: starts `perform` with the trimmed note unless the action is disabled.
    void press();

    static constexpr int width = 360;
    static constexpr int padding = 18;
    static constexpr int spacing = 12;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static Task<void> runPerform(QPointer<DecisionPopover> popover, std::function<Task<void>(std::string)> perform,
                                 std::string text);
    void refresh();

    DecisionPopoverSetup setup_;
    std::shared_ptr<Executor> executor_;
    KestroveTextField* field_ = nullptr;
    StyledButton* action_ = nullptr;
    bool working_ = false;
};

} // namespace kestrove::app
