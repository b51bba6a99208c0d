#include "Kestrove/Screenshots/ScreenshotMode.h"
#include "Kestrove/Screenshots/ScreenshotSceneChoices.h"
#include "Kestrove/Screenshots/ScreenshotScenes.h"
#include "Kestrove/Screenshots/ScreenshotStaging.h"
#include "Kestrove/Screenshots/ScreenshotSteps.h"

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Model/ReviewRunSession.h"
#include "Kestrove/Model/ReviewRunActions.h"
#include "KestroveKit/Records/DailyBrief.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/SampleData.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace kestrove::app {

namespace {

// Most stops a staged run walks, and the place of the stop the first picture stands on.
constexpr std::size_t guestScenesMostStops = 11;
constexpr std::size_t guestScenesShownStop = 3;

// One verdict on the run as it is stored; the run alone changes: nothing is queued for the server,
// no note is asked for and the finish is left for the end page to show as it stands.
void guestScenesDecide(AppModel& model, ReviewRunVerdict verdict)
{
    if (!model.reviewRun()) return;
    auto session = std::make_shared<ReviewRunSession>(*model.reviewRun());
    session->run.decide(verdict);
    model.setReviewRun(std::move(session));
}

// The sheet over the main window goes as its Cancel would take it.
void guestScenesEndSheet(QWidget& sheet)
{
    if (auto* dialog = qobject_cast<QDialog*>(&sheet))
        dialog->reject();
    else
        sheet.close();
}

} // namespace

std::vector<InboxItem> screenshotReviewRunItems(const std::optional<DailyBrief>& brief,
                                                const std::vector<TaskDetail>& details)
{
    std::vector<InboxItem> items;
    if (brief)
        for (const BriefBatch& batch : brief->waiting.batches)
            items.insert(items.end(), batch.items.begin(), batch.items.end());
    if (items.size() > guestScenesMostStops) items.resize(guestScenesMostStops);
    if (items.size() <= guestScenesShownStop) return {};
    // The stop the first picture shows should have a Task page's worth of evidence.
    const auto detailed = std::find_if(items.begin(), items.end(), [&](const InboxItem& item) {
        return item.task && std::any_of(details.begin(), details.end(),
                                        [&](const TaskDetail& detail) { return detail.id == item.task->id; });
    });
    if (detailed != items.end()) {
        InboxItem moved = *detailed;
        items.erase(detailed);
        items.insert(items.begin() + guestScenesShownStop, std::move(moved));
    }
    return items;
}

std::optional<std::int64_t> screenshotGuestProject(const std::optional<Overview>& overview)
{
    if (!overview || overview->projects.empty()) return std::nullopt;
    return overview->projects.front().id;
}

std::optional<std::int64_t> screenshotTaskInStage(const std::vector<TaskDetail>& details, StageCategory category)
{
    const auto found = std::find_if(details.begin(), details.end(),
                                    [&](const TaskDetail& detail) { return detail.stage.category == category; });
    return found == details.end() ? std::nullopt : std::optional<std::int64_t>(found->id);
}

Task<void> stageReviewRunScreens(const ScreenshotPass& pass)
{
    AppModel& model = pass.model;
    const auto items = screenshotReviewRunItems(model.store() ? model.store()->brief() : std::nullopt,
                                                SampleData::taskDetails());
    if (items.empty()) co_return;

    // Going to the Decisions keeps a run already open; the new one replaces it.
    model.navigate(Destination::decisions());
    std::vector<ReviewRun::Item> stops;
    stops.reserve(items.size());
    for (const InboxItem& item : items) stops.push_back({item.key, item.kind});
    model.setReviewRun(std::make_shared<ReviewRunSession>(ReviewRun(stops), items));
    co_await screenshotPause(1.5);

    for (const auto verdict : {ReviewRunVerdict::approved, ReviewRunVerdict::approved, ReviewRunVerdict::sentBack})
        guestScenesDecide(model, verdict);
    co_await screenshotPause(2);
    writeScreenshot(pass, pass.mainWindow, "31-review-run-");

    while (model.reviewRun() && model.reviewRun()->run.currentIndex())
        guestScenesDecide(model, ReviewRunVerdict::approved);
    co_await screenshotPause(2);
    writeScreenshot(pass, pass.mainWindow, "32-review-run-end-");

    leaveReviewRun(model);
    co_await screenshotPause(0.6);
}

Task<void> stageGuestScreens(const ScreenshotPass& pass)
{
    AppModel& model = pass.model;
    const auto project = screenshotGuestProject(model.store() ? model.store()->overview() : std::nullopt);
    if (!project) co_return;

    stageScreenshotProject(model, *project, ProjectMode::board);
    co_await screenshotPause(1.5);
    model.setSheet(WorkspaceSheet{WorkspaceSheet::Guests{*project}});
    co_await screenshotPause(1.8);
    if (QWidget* sheet = attachedSheet(pass.mainWindow)) writeScreenshot(pass, *sheet, "23-guests-of-a-project-");
    model.setSheet(std::nullopt);
    co_await screenshotPause(0.8);

    // The same sample company as one of its guests sees it; the Project keeps its id there.
    co_await model.enterSampleData(true);
    co_await screenshotPause(3);
    writeScreenshot(pass, pass.mainWindow, "24-guest-overview-");

    stageScreenshotProject(model, *project, ProjectMode::board);
    co_await screenshotPause(2.5);
    writeScreenshot(pass, pass.mainWindow, "25-guest-board-");

    sendCommandKey(pass.mainWindow, Qt::Key_N, "n");
    co_await screenshotPause(1.8);
    if (QPointer<QWidget> sheet = attachedSheet(pass.mainWindow)) {
        writeScreenshot(pass, *sheet, "26-guest-new-task-");
        guestScenesEndSheet(*sheet);
        co_await screenshotPause(0.8);
    }

    const auto& details = SampleData::taskDetails();
    if (const auto added = screenshotTaskInStage(details, StageCategory::backlog)) {
        model.openTask(*added);
        co_await screenshotPause(3);
        writeScreenshot(pass, pass.mainWindow, "27-guest-task-she-added-");
    }
    if (const auto team = screenshotTaskInStage(details, StageCategory::review)) {
        model.openTask(*team);
        co_await screenshotPause(3);
        writeScreenshot(pass, pass.mainWindow, "28-guest-task-of-the-team-");
    }

    co_await photographSettingsPane(pass, SettingsTab::company, "29-guest-company-settings-");
}

} // namespace kestrove::app
