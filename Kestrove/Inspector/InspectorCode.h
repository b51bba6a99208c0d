#pragma once

// The inspector's Code content: the Task's branch, which can be copied, and its pull request,
// which opens in the browser and shows its standing, review and checks.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/PullRequestStanding.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

class QAbstractButton;
class QHBoxLayout;

namespace kestrove::app {

class AppModel;
class LayoutMotion;
class ThemedLabel;

// ---- Decisions

struct PullRequestPillLook {
    std::string label;
    std::string symbol;
    Tone tone = Tone::neutral;

    friend bool operator==(const PullRequestPillLook&, const PullRequestPillLook&) = default;
};
PullRequestPillLook pullRequestPillLook(PullRequestStanding standing);

struct PullRequestRow {
    // Only an http or https address with a host.
    std::string address;
    std::string label;
    std::string help;
    // With an observed pull request.
    std::optional<PullRequestPillLook> pill;
    std::optional<std::string> reviewLine;

    friend bool operator==(const PullRequestRow&, const PullRequestRow&) = default;
};

struct CodeContent {
    std::optional<std::string> branch;
    std::optional<PullRequestRow> pullRequest;
    // "No branch or pull request yet".
    bool empty = false;

    friend bool operator==(const CodeContent&, const CodeContent&) = default;
};
CodeContent codeContent(const std::optional<TaskCode>& code);

// ---- View

class InspectorCode final : public QWidget {
public:
    InspectorCode(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project, QWidget* parent = nullptr);

    // Equal inputs change nothing.
    void setInputs(TaskDetail task, std::optional<ProjectDetail> project);

    const CodeContent& content() const noexcept { return content_; }
    // Null while not shown.
    QAbstractButton* copyButton() const noexcept { return content_.branch ? copy_ : nullptr; }
    QAbstractButton* pullRequestLink() const noexcept { return content_.pullRequest ? link_ : nullptr; }

    // Puts the branch name on the clipboard and says so.
    void copyBranch();
    // Through the safe link opener only.
    void openPullRequest();

private:
    void build();
    void showContent();

    AppModel& model_;
    TaskDetail task_;
    std::optional<ProjectDetail> project_;
    CodeContent content_;
    LayoutMotion* motion_ = nullptr;
    QWidget* branch_ = nullptr;
    QWidget* branchName_ = nullptr;
    QAbstractButton* copy_ = nullptr;
    QWidget* pullRequest_ = nullptr;
    QHBoxLayout* pullRequestRow_ = nullptr;
    QAbstractButton* link_ = nullptr;
    QWidget* pill_ = nullptr;
    std::optional<PullRequestPillLook> pillShown_;
    ThemedLabel* review_ = nullptr;
    QWidget* empty_ = nullptr;
};

} // namespace kestrove::app
