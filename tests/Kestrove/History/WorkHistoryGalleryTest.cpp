/*
 * Paints a Task's Work History in five states, each in light and dark, and saves every picture.
 * History pages and code answers go straight into the model's store first; `shoot` then builds a
 * new TaskWorkHistory for each picture, lets it settle, operates it if asked, fits the frame to
 * its content and grabs it. The model and its store serve all ten pictures, while the widgets live
 * for one picture only. A Qt message left over at the end fails the test, even if the pictures
 * came out.
 */
#include "Kestrove/History/StepRows.h"
#include "Kestrove/History/StepsHeader.h"
#include "Kestrove/History/TaskWorkHistory.h"

#include "KestroveKit/Wire/RecordCoder.h"
#include "tests/Kestrove/History/WorkHistoryTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QAbstractButton>
#include <QPointer>
#include <QScrollArea>

namespace kestrove::test {
namespace {

using namespace workhistory;
using app::TaskWorkHistory;

const HistoryActor priya{3, "Priya Raman", ActorKind::human};
// The agent works for the signed-in person under that person's id.
const HistoryActor mayasAgent{1, "Claude Code for Maya Okafor", ActorKind::agent};

// Entries run newest first, with ids and times falling together. Hand-off 29 carries a pull
// request and 24 does not, and update 27 has no known attribution, so the picture holds both kinds
// of hand-off and an unattributed update.
std::vector<WorkHistoryEntry> busyHistory()
{
    const std::string pr = "https://github.com/tovra/kv/pull/311";
    return {
        update(30, "2026-03-05T09:12:00Z", priya, "Tried the retry on staging with the network cut twice; every push "
                                                   "landed once the link came back, none twice."),
        handOff(29, "2026-03-05T09:02:00Z",
                "The retry gives up after five tries; nobody has checked what the user sees then.", mayasAgent, pr),
        entry(28, "2026-03-05T08:40:00Z", maya, "task.stage_changed", "Moved from Doing to Review."),
        update(27, "2026-03-04T17:30:00Z", lee, "Agreed with Maya to ship without the offline banner.",
               Attribution::unknown),
        handOff(24, "2026-03-04T16:10:00Z", "Hook the retry into the upload queue.", mayasAgent),
        entry(22, "2026-03-04T10:05:00Z", mayasAgent, "task.code_linked", "Linked branch kv-18-record-pushes.",
              details({{"branchName", "kv-18-record-pushes"}}), Attribution::agentReported),
        entry(21, "2026-03-04T10:00:00Z", maya, "task.stage_changed", "Moved from Ready to Doing."),
        entry(20, "2026-03-03T09:00:00Z", maya, "task.created", "Created the Task."),
    };
}

// Read from the bottom, the moves pass Backlog, Ready, Doing, Review, Doing, Review and Complete.
// That is seven stops, more than the four `shownStops` keeps, so the folded route has something to
// cut.
std::vector<WorkHistoryEntry> finishedHistory()
{
    return {
        entry(46, "2026-02-27T15:00:00Z", maya, "task.stage_changed", "Moved from Review to Complete."),
        entry(45, "2026-02-26T11:00:00Z", lee, "task.stage_changed", "Moved from Doing to Review."),
        entry(44, "2026-02-25T16:00:00Z", maya, "task.stage_changed", "Moved from Review to Doing."),
        entry(43, "2026-02-24T12:00:00Z", lee, "task.stage_changed", "Moved from Doing to Review."),
        entry(42, "2026-02-23T09:30:00Z", maya, "task.stage_changed", "Moved from Ready to Doing."),
        entry(41, "2026-02-20T14:00:00Z", maya, "task.stage_changed", "Moved from Backlog to Ready."),
    };
}

class WorkHistoryGallery : public AppModelTest {
protected:
    // Collects Qt's messages while the test runs; TearDown expects the list to be empty.
    QtMessageGuard qtMessages;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace(1);
        // Times are painted in UTC, so the pictures do not depend on the machine's zone. The call
        // is a toggle, hence the check: a model already on zulu would be switched away from it.
        if (model->timeReference() != TimeReference::zulu) model->toggleTimeReference();
    }
    void TearDown() override
    {
        // Pending deleteLater calls run before the messages are read, so a warning raised while a
        // widget is destroyed still counts, and before the base class takes its own things down.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }

    // Stores the entries under the one Task's scope, as a page that has already arrived. Give them
    // newest first, as the lists above do.
    void hold(std::int64_t taskId, std::vector<WorkHistoryEntry> entries, std::optional<std::int64_t> nextBefore)
    {
        model->store()->storeHistoryPage(HistoryPage{std::move(entries), nextBefore}, false, std::nullopt,
                                         HistoryScope::task(taskId));
    }
    // Puts the whole answer in place of whatever the table held for this Task; nothing is merged.
    void code(std::int64_t taskId, TaskCommits answer)
    {
        model->store()->editTaskCommits([&](IdTable<TaskCommits>& table) { table[taskId] = std::move(answer); });
    }

    // The Work History on the page's canvas, as wide as the Task page's column.
    void shoot(std::int64_t taskId, StageCategory stage, const QString& name, Appearance appearance,
               const std::function<void(TaskWorkHistory&)>& arrange = {})
    {
        // The frame owns the column and the Work History, so both go when `shoot` returns. A
        // failed ASSERT in here leaves only this function, and the test carries on with the next
        // picture.
        QWidget frame;
        paintGalleryCanvas(frame, appearance);
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(32, 28, 32, 28);
        auto* history = new TaskWorkHistory(
            *model, TaskWorkHistory::Inputs{taskId, stage, "Kestrove", std::string("tovra/kv"), RouteColour::blue},
            &frame);
        column->addWidget(history);
        column->addStretch(1);
        frame.resize(760, 400);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        settleGallery(*executor, 50);
        // Tall enough for what it holds before anything in it moves.
        frame.resize(760, column->totalHeightForWidth(760));
        settleGallery(*executor, 50);
        if (arrange) arrange(*history);
        // Widgets that `arrange` caused to be handed to deleteLater are destroyed now, so they
        // neither take up room in the column nor show in the picture.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settleGallery(*executor, 50);
        // The height is measured a second time because `arrange` may have opened or folded
        // something since the first.
        frame.resize(760, column->totalHeightForWidth(760));
        settleGallery(*executor, 300);
        saveGalleryShot(frame.grab().toImage(), QStringLiteral("work-history-"), name, appearance);
    }
};

TEST_F(WorkHistoryGallery, EveryStateInBothAppearances)
{
    // Only Task 18 gets a cursor: 19, one below its oldest entry, 20. The other held histories
    // pass nullopt.
    hold(18, busyHistory(), 19);
    TaskCommits pushed;
    pushed.state = CodeState::noPushes;
    // Commits are listed oldest first, the reverse of the entries. Their times fall between those
    // of the entries, so the two kinds mix in one story.
    pushed.commits = {commit("3a91c0e77b", "2026-03-04T15:20:00Z"), commit("b27d4f1c02", "2026-03-04T15:58:00Z"),
                      commit("c08e2b9aa1", "2026-03-05T08:31:00Z")};
    pushed.commits[1].title = "Keep the queue of pushes across restarts";
    pushed.commits[2].title = "Stop after five tries and say so";
    code(18, pushed);
    hold(19, finishedHistory(), std::nullopt);
    code(19, TaskCommits{});
    hold(22, {entry(51, "2026-03-02T16:05:00Z", lee, "task.stage_changed", "Moved from Ready to Doing."),
              entry(50, "2026-03-02T09:00:00Z", maya, "task.created", "Created the Task.")},
         std::nullopt);
    code(22, TaskCommits{});
    // An empty page is still an answer: the feed exists and holds nothing, which `workHistoryBody`
    // tells apart from a feed that has not come.
    hold(20, {}, std::nullopt);
    code(20, TaskCommits{});
    run();

    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        shoot(18, StageCategory::review, QStringLiteral("steps"), appearance, [](TaskWorkHistory& history) {
            // Opens the first hand-off step that has a read button and passes over those without
            // one. If no step has one, nothing is opened and the picture is taken all the same.
            for (auto* row : history.stepRows())
                if (row->handOffStep() && row->handOffStep()->readButton()) {
                    row->handOffStep()->readButton()->click();
                    break;
                }
        });
        // The steps unfold and fold again from the keyboard: the header takes each fold in place,
        // its chevron turning under the focus.
        shoot(19, StageCategory::complete, QStringLiteral("folded"), appearance, [this](TaskWorkHistory& history) {
            QWidget& frame = *history.window();
            // A working height for the key presses only; `shoot` fits the frame to its content
            // again afterwards.
            frame.resize(760, 900);
            // A widget gets keyboard focus only in the active window, so without this wait the
            // hasFocus check below could fail for no fault of the header.
            frame.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
            settleGallery(*executor, 50);
            // A QPointer turns null when its button is destroyed. A header that rebuilt its button
            // on a fold would therefore fail the comparison below, even if the new one landed at
            // the same address.
            const QPointer<QAbstractButton> fold = history.stepsHeader()->foldButton();
            ASSERT_TRUE(fold);
            fold->setFocus(Qt::TabFocusReason);
            // A complete Task starts folded, so the first Space opens the steps and the second
            // folds them again. The picture then shows the folded state, as its name says.
            for (const bool open : {true, false}) {
                QTest::keyClick(fold, Qt::Key_Space);
                settleGallery(*executor, 50);
                ASSERT_EQ(history.stepsHeader()->foldButton(), fold.data());
                EXPECT_TRUE(fold->hasFocus());
                // The turn is exactly 1 or 0 only once the chevron has come to rest, which is why
                // the gallery settles after each key.
                EXPECT_EQ(history.stepsHeader()->chevronTurn(), open ? 1 : 0);
            }
        });
        // By `quietSince`, a stretch counts as quiet from 24 hours after the newest entry and
        // never for a complete Task, so both this stage and the age of entry 51 matter here.
        shoot(22, StageCategory::inProgress, QStringLiteral("quiet"), appearance);
        shoot(20, StageCategory::inProgress, QStringLiteral("empty"), appearance);
        // Nothing was held for Task 21, so its feed is absent. Storing even an empty page for it
        // above would turn this picture into the empty one.
        shoot(21, StageCategory::inProgress, QStringLiteral("loading"), appearance);
    }
}

} // namespace
} // namespace kestrove::test
