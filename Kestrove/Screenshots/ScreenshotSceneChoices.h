#pragma once

// What the staged setup, Review run and guest screens choose from the sample data: plain answers,
// made at the step that needs them.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct DailyBrief;
struct InboxItem;
struct Overview;
struct ProjectSummary;
struct SetupProgress;
struct TaskDetail;
enum class SetupStop;
enum class StageCategory;
} // namespace kestrove

namespace kestrove::app {

// ---- Setup journey (ScreenshotSetupScenes.cpp)
// The answers the staged journey gives: Claude Code connected, the first Project ("name · key",
// empty without one), three invitations and the three places seen; none for the other stops.
std::map<SetupStop, std::string> screenshotSetupAnswers(const std::vector<ProjectSummary>& projects);
// "20-setup-<index + 1>-<stop>-".
std::string screenshotSetupStem(std::size_t index, SetupStop stop);
// Answers `stop` on the working progress after its picture: the role "software" for about-you,
// else the stop's answer (empty without one); the first Project (none without) is the one made.
void answerScreenshotSetupStop(SetupProgress& progress, SetupStop stop,
                               const std::map<SetupStop, std::string>& answers,
                               const std::vector<ProjectSummary>& projects);
// A company joined with a code, its role "operations"; with `agentsExplained` its connect stop is
// answered too.
SetupProgress screenshotJoinedSetup(bool agentsExplained);

// ---- Review run and guests (ScreenshotGuestScenes.cpp)
// The stops of the staged Review run: the brief's waiting items batch after batch, at most 11,
// the first whose Task has a sample detail moved to the fourth place. Empty with fewer than 4.
std::vector<InboxItem> screenshotReviewRunItems(const std::optional<DailyBrief>& brief,
                                                const std::vector<TaskDetail>& details);
// The Project whose guests and guest board are shown: the overview's first.
std::optional<std::int64_t> screenshotGuestProject(const std::optional<Overview>& overview);
// The first sample Task standing in a stage of `category`.
std::optional<std::int64_t> screenshotTaskInStage(const std::vector<TaskDetail>& details, StageCategory category);

} // namespace kestrove::app
