#pragma once

// One Task on one line: identifier, title with its Project and confidence note, Blocker and stage
// pills and its owners. A click anywhere calls the owner's open action.

#include "Kestrove/Board/ListRow.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskSummary.h"

#include <QAbstractButton>

class QHBoxLayout;

#include <functional>
#include <optional>
#include <string>

namespace kestrove::app {

class IdentifierText;
class LayoutMotion;
class RouteDot;
class ThemedLabel;

// What the line shows, decided from the Task and the optional Project name.
struct TaskLineContent {
    std::string identifier;
    std::string title;
    // The second line holds the Project (with its route dot) and the confidence message.
    std::optional<std::string> projectName;
    std::optional<std::string> message;
    // "2 Blockers"; none without an open Blocker.
    std::optional<std::string> blockers;
    ListRowStage stage;

    friend bool operator==(const TaskLineContent&, const TaskLineContent&) = default;
};
TaskLineContent taskLineContent(const TaskSummary& task, const std::optional<std::string>& projectName);

class TaskLine final : public QAbstractButton {
public:
    static constexpr double dividerIndent = 86;

    TaskLine(TaskSummary task, RouteColour route, std::optional<std::string> projectName, bool showsDivider,
             std::function<void()> open, QWidget* parent = nullptr);

    // A newer record of the Task in the same line: another pill or other owners cross-fade on the
    // row's animation. A line taken for another Task shows its own at once.
    void showTask(TaskSummary task, RouteColour route, std::optional<std::string> projectName);
    const TaskLineContent& content() const noexcept { return content_; }
    bool showsDivider() const noexcept { return showsDivider_; }
    void setShowsDivider(bool shows);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeBody();
    // Shows the content's words and route on the body's parts.
    void showContent();
    // The pills and owners the content asks for, in the body.
    QWidget* makeBlockers();
    QWidget* makeStage();
    QWidget* makeOwners();

    TaskSummary task_;
    RouteColour route_;
    std::optional<std::string> projectName_;
    TaskLineContent content_;
    bool showsDivider_;
    QWidget* body_ = nullptr;
    // Plays a pill that takes another width: what stands beside it takes its room on the curve.
    LayoutMotion* bodyMotion_ = nullptr;
    QHBoxLayout* bodyRow_ = nullptr;
    IdentifierText* identifier_ = nullptr;
    ThemedLabel* title_ = nullptr;
    QWidget* second_ = nullptr;
    RouteDot* dot_ = nullptr;
    ThemedLabel* project_ = nullptr;
    ThemedLabel* separator_ = nullptr;
    ThemedLabel* message_ = nullptr;
    QWidget* blockers_ = nullptr;
    QWidget* stage_ = nullptr;
    QWidget* owners_ = nullptr;
};

} // namespace kestrove::app
