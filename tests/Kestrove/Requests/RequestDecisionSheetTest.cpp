/*
 * Opens the sheets that answer a request, by joining it with a Task, asking a question or
 * declining, along with the one that titles work on the way, and works them with clicks and key
 * presses as a person would. A test opens a sheet over the shared window, waits until it is
 * active, acts on it and calls run(), then reads the recorded request. That request stays
 * unanswered until the test answers or refuses it, which leaves time to check the sheet while it
 * is sending. What follows is read from the sheet, the toasts and any further reads. Motion tests
 * step the animations or look at each frame, and run once with Reduce Motion and once without
 * where the two should differ or agree.
 */
#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Requests/JoinRequestSheet.h"
#include "Kestrove/Requests/RequestDecisionSheet.h"
#include "Kestrove/Requests/RequestMessageSheet.h"
#include "Kestrove/Requests/ShowOnTheWaySheet.h"
#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Requests/RequestSheetsTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <algorithm>
#include <functional>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Adds to the base fixture a shown window for the sheets to open over and a small task list for
// the join sheet to offer.
class RequestDecisionSheetTest : public RequestSheetTest {
protected:
    // Parent of the sheets these tests open, so a sheet left open is destroyed with it.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    void SetUp() override
    {
        // The base goes first because the lines below already use the model it provides.
        RequestSheetTest::SetUp();
        window->resize(800, 600);
        window->show();
        // The list is filed under 12, the project id in the paths the tests look for. KV-2 is
        // complete, so the join sheet should offer only KV-1 and KV-5.
        model->store()->setTaskLists({{12,
                                       {requestSheetTask(1, "KV-1", "Gate board layout"),
                                        requestSheetTask(2, "KV-2", "Finished", StageCategory::complete),
                                        requestSheetTask(5, "KV-5", "Gate change timing", StageCategory::backlog)}}});
    }

    void TearDown() override
    {
        // The window goes before the base tears down, so a sheet still open is destroyed while the
        // model it was given is still there.
        window.reset();
        RequestSheetTest::TearDown();
    }

    // Makes a newly shown sheet the active window and hands the same pointer back, so it can wrap
    // the call that shows the sheet. QApplication::focusWidget() reports focus only in the active
    // window, so focus checks depend on this. The wait is an EXPECT because a fatal ASSERT cannot
    // be used in a function that returns a value.
    template <class Sheet> Sheet* active(Sheet* sheet)
    {
        QApplication::setActiveWindow(sheet);
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
        run();
        return sheet;
    }

    // Finds a row by the task id it carries as a property. rows() holds only what the search
    // leaves, so a Task that is filtered out gives null, as does an unknown id.
    static app::RowButton* row(app::JoinRequestSheet& sheet, std::int64_t taskId)
    {
        for (auto* button : sheet.rows())
            if (button->property("taskId").toLongLong() == taskId) return button;
        return nullptr;
    }

    // Reads the identifiers in the order the sheet lists its rows, so a comparison checks both the
    // filtering and the order. Each row needs a label named joinRowIdentifier, since the lookup is
    // dereferenced at once.
    static std::vector<std::string> rowIds(app::JoinRequestSheet& sheet)
    {
        std::vector<std::string> ids;
        for (auto* button : sheet.rows())
            ids.push_back(button->findChild<app::ThemedLabel*>(QStringLiteral("joinRowIdentifier"))->text().toStdString());
        return ids;
    }
};

// Ten open Tasks scroll in the join list and the one a search leaves fits: typing takes the scroll
// bar away and clearing the field brings it back, the matching row keeping its place and width in
// every frame, the bar lying over the list's trailing margin, and with nothing to scroll the row
// stands as far from either side.
TEST_F(RequestDecisionSheetTest, AScrollBarThatComesOrGoesWithTheSearchLeavesTheRowInPlace)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    std::vector<TaskSummary> tasks{requestSheetTask(1, "KV-1", "Gate board layout")};
    // Ids 20 to 28 give nine Tasks, ten with KV-1. None of the nine has "layout" in its title, so
    // that search leaves KV-1 alone.
    for (int id = 20; id < 29; ++id)
        tasks.push_back(requestSheetTask(id, "KV-" + std::to_string(id), "Lobby sign " + std::to_string(id)));
    model->store()->setTaskLists({{12, tasks}});
    QPointer<app::JoinRequestSheet> sheet =
        active(app::showJoinWithTaskSheet(*model, requestSheetRequest(), requestSheetProject(), window.get()));
    // Qt posts layout requests as events and handling one can post another, so a few turns let the
    // list settle before its scroll bar is read.
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    auto* list = sheet->findChild<QScrollArea*>(QStringLiteral("joinTaskList"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->verticalScrollBar()->isVisible()) << "ten Tasks scroll";
    // The same widget is followed through both changes, so the row has to be kept and not rebuilt
    // when the list is filtered.
    QWidget* kept = row(*sheet, 1);
    ASSERT_NE(kept, nullptr);
    // The order matters: clearing the field brings the bar back only because the search before it
    // took the bar away.
    const struct {
        const char* what;
        std::function<void()> change;
        bool scrolls;
    } changes[] = {{"a search", [&] { QTest::keyClicks(sheet->searchField(), QStringLiteral("layout")); }, false},
                   {"the field cleared", [&] { sheet->searchField()->clear(); }, true}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        // Measured again before each change, so the frames are compared with where the row stood
        // just before it. Only the left edge and the width are held, since hiding other rows may
        // move this one up or down.
        const QRect stood = drawnPart(*kept).drawn;
        int frame = 0;
        watchChange(*sheet, *executor, change.change, [&] {
            const QRect drawn = drawnPart(*kept).drawn;
            EXPECT_EQ(std::pair(drawn.left(), drawn.width()), std::pair(stood.left(), stood.width())) << "frame " << frame++;
        });
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        ASSERT_EQ(row(*sheet, 1), kept);
        EXPECT_EQ(list->verticalScrollBar()->isVisible(), change.scrolls);
        // QRect::right() is the last pixel inside the rectangle, hence the ones below. In a list
        // 400 wide, a row at 12 that is 376 wide ends at 387: 400 - 1 - 387 leaves 12 on the
        // trailing side, equal to the left, and a bar over the margin starts at 388 or later.
        const QRect inList(kept->mapTo(list, QPoint(0, 0)), kept->size());
        if (!change.scrolls) EXPECT_EQ(inList.left(), list->width() - 1 - inList.right()) << "even margins";
        if (change.scrolls)
            EXPECT_GE(list->verticalScrollBar()->mapTo(list, QPoint(0, 0)).x(), inList.right() + 1) << "over the margin";
    }
}

// Follows one join from opening to its toast: the rows offered, the title proposed, a choice that
// outlives the search, the body sent, the sheet locked while it goes and closed once answered.
TEST_F(RequestDecisionSheetTest, JoinListsOpenTasksProposesTheClientTitleAndSendsTheTrimmedTitle)
{
    auto request = requestSheetRequest();
    // The request names KV-5 as similar, and the sheet then lists it first although the store
    // holds KV-1 before it.
    request.similarTask = ConcourseRequestTaskLink{5, "KV-5", "Gate change timing", std::nullopt};
    TaskDetail detail;
    detail.id = 5;
    detail.client = TaskClient{};
    detail.client->title = "Quicker gate changes";
    // This stored detail carries the client title that replaces the proposed one in the field when
    // row 5 is clicked.
    model->store()->setTaskDetails({{5, detail}});
    QPointer<app::JoinRequestSheet> sheet = active(app::showJoinWithTaskSheet(*model, request, requestSheetProject(), window.get()));
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("Join with a Task"));
    EXPECT_EQ(rowIds(*sheet), (std::vector<std::string>{"KV-5", "KV-1"}));
    EXPECT_EQ(sheet->titleField()->text(), QStringLiteral("Show gate changes sooner"));
    EXPECT_EQ(sheet->hint()->text(), QStringLiteral("Elena reads \u201CJoined with\u201D and this title."));
    EXPECT_EQ(QApplication::focusWidget(), sheet->searchField());
    // The title is already filled in here, so it is the missing choice of a Task that keeps the
    // confirm off.
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());

    // Each keystroke keeps the rows that still match.
    const QPointer<app::RowButton> matching = row(*sheet, 1);
    QTest::keyClicks(sheet->searchField(), QStringLiteral("layout"));
    EXPECT_EQ(rowIds(*sheet), std::vector<std::string>{"KV-1"});
    // Filtering must hide and show rows, not make new ones. A QPointer turns null if its row is
    // deleted, so a new row could not pass for the old one even at the same address.
    EXPECT_EQ(row(*sheet, 1), matching.data());
    sheet->searchField()->clear();
    EXPECT_EQ(row(*sheet, 1), matching.data());
    row(*sheet, 5)->click();
    run();
    EXPECT_EQ(sheet->titleField()->text(), QStringLiteral("Quicker gate changes"));
    // The detail was already stored, yet choosing the Task still reads it from the server, and
    // just once.
    EXPECT_EQ(transport->requests(HTTPMethod::get, "tasks/5").size(), 1U);
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());
    // A chosen Task that the search hides stays chosen.
    QTest::keyClicks(sheet->searchField(), QStringLiteral("layout"));
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());

    // The spaces at both ends must be gone from the body, while the search still hides row 5 and
    // task_id must be 5 all the same.
    sheet->titleField()->setText(QStringLiteral("  Gate changes, sooner  "));
    QTest::keyClick(sheet->titleField(), Qt::Key_Return);
    run();
    EXPECT_EQ(lastBody(HTTPMethod::post, "concourse_requests/81/join"),
              nlohmann::json({{"task_id", 5}, {"client_title", "Gate changes, sooner"}}));
    EXPECT_TRUE(sheet->sending());
    EXPECT_FALSE(sheet->cancelButton()->isEnabled());
    EXPECT_FALSE(sheet->titleField()->isEnabled());
    // Escape would normally reject a dialog. While the join is going it must not, just as Cancel
    // is disabled.
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());

    answerRequest("concourse_requests/81/join", request);
    answerHeldReads();
    // Closing may delete the sheet or only hide it. The QPointer is null in the first case, so
    // either one passes.
    EXPECT_TRUE(!sheet || !sheet->isVisible());
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Joined with KV-5."});
}

// Checks the highlight at its start, middle and end, for the first choice and for a move from one
// row to another.
TEST_F(RequestDecisionSheetTest, ChoosingATaskFadesTheHighlightOverTheQuickMotionOrTheShortEase)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        QPointer<app::JoinRequestSheet> sheet =
            active(app::showJoinWithTaskSheet(*model, requestSheetRequest(), requestSheetProject(), window.get()));
        row(*sheet, 5)->click();
        EXPECT_EQ(row(*sheet, 5)->highlightLevel(), 0) << "the highlight comes in, not at once";
        // A step of 1 plays the motions to their end and 0.5 leaves them halfway, so the levels
        // can be checked without waiting on a clock.
        stepMotions(*sheet, 1);
        EXPECT_EQ(row(*sheet, 5)->highlightLevel(), 1);

        row(*sheet, 1)->click();
        const auto lengths = runningDurations(*row(*sheet, 1));
        // The row may run other motions as well, so the expected length only has to be among them:
        // 120 with Reduce Motion, 160 without.
        EXPECT_NE(std::find(lengths.begin(), lengths.end(), reduce ? 120 : 160), lengths.end());
        stepMotions(*sheet, 0.5);
        // Halfway through, the new row is coming in while the old one is still going out, so both
        // levels lie strictly between 0 and 1.
        for (const std::int64_t id : {1, 5}) {
            EXPECT_GT(row(*sheet, id)->highlightLevel(), 0) << id;
            EXPECT_LT(row(*sheet, id)->highlightLevel(), 1) << id;
        }
        stepMotions(*sheet, 1);
        EXPECT_EQ(row(*sheet, 1)->highlightLevel(), 1);
        EXPECT_EQ(row(*sheet, 5)->highlightLevel(), 0);
        // The window would keep the sheet until the test ends, so it is deleted here and the next
        // pass starts with a fresh one under its own motion setting.
        delete sheet.data();
        run();
    }
}

// The chosen row's title turns semibold and the one before back to regular as their highlights
// fade: the words of both cross-fade over the same motion, with and without Reduce Motion.
TEST_F(RequestDecisionSheetTest, ChoosingATaskCrossFadesTheTitlesWeights)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        QPointer<app::JoinRequestSheet> sheet =
            active(app::showJoinWithTaskSheet(*model, requestSheetRequest(), requestSheetProject(), window.get()));
        row(*sheet, 5)->click();
        // Row 5 has to be fully chosen first, so that the click being watched has one title
        // gaining weight and one losing it.
        stepMotions(*sheet, 1);
        const auto title = [&](std::int64_t id) {
            return row(*sheet, id)->findChild<app::ThemedLabel*>(QStringLiteral("joinRowTitle"));
        };
        // The largest number of fading words seen in a single frame. Frames at either end of the
        // motion may have fewer, so the peak is what shows that both titles faded together.
        std::size_t mostFading = 0;
        EXPECT_EQ(watchChange(*sheet, *executor, [&] { row(*sheet, 1)->click(); },
                              [&] { mostFading = std::max(mostFading, fadingWordsOpacities(*sheet).size()); }, reduce),
                  std::vector<std::string>{});
        EXPECT_EQ(mostFading, 2u) << "the old words of both titles fade out";
        EXPECT_EQ(title(1)->font().weight(), QFont::DemiBold);
        EXPECT_EQ(title(5)->font().weight(), QFont::Normal);
        delete sheet.data();
        run();
    }
}

// A title the user typed outlasts the choice of a Task, and a refusal about the title is shown
// beside the title and not in a toast.
TEST_F(RequestDecisionSheetTest, JoinKeepsATypedTitleAndShowsItsRefusalUnderTheTitle)
{
    QPointer<app::JoinRequestSheet> sheet =
        active(app::showJoinWithTaskSheet(*model, requestSheetRequest(), requestSheetProject(), window.get()));
    sheet->titleField()->selectAll();
    // The keys replace the selected proposal. In the earlier join test an untouched proposal gave
    // way to the Task's client title, while this one must stay.
    QTest::keyClicks(sheet->titleField(), QStringLiteral("My title"));
    row(*sheet, 1)->click();
    run();
    EXPECT_EQ(sheet->titleField()->text(), QStringLiteral("My title"));

    sheet->confirmButton()->click();
    run();
    refuse(HTTPMethod::post, "concourse_requests/81/join", "client_title_missing", "Give the client a title.");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    // isVisibleTo(sheet) asks whether the line would show when the sheet does, so the answer does
    // not hang on the window itself being on screen.
    EXPECT_TRUE(sheet->refusalLine()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->refusalLine()->message(), QStringLiteral("Give the client a title."));
    EXPECT_FALSE(sheet->hint()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->titleFrame()->refused());
    EXPECT_EQ(QApplication::focusWidget(), sheet->titleField());
    EXPECT_TRUE(toastTexts().empty());

    // A single edit is enough to take back the refusal: the line goes, the frame loses its mark
    // and the hint returns.
    QTest::keyClicks(sheet->titleField(), QStringLiteral("!"));
    EXPECT_FALSE(sheet->refusalLine()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->titleFrame()->refused());
    EXPECT_TRUE(sheet->hint()->isVisibleTo(sheet));
}

// The refusal takes the hint's place under the title, and the hint the refusal's once the title is
// edited, in one cross-fade where the two stood: in every frame, with and without Reduce Motion,
// what fades out and what fades in are drawn there together fully opaque between them, never a
// moment with neither, and nothing else moves.
TEST_F(RequestDecisionSheetTest, TheRefusalAndTheHintCrossFadeInTheirPlace)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        QPointer<app::JoinRequestSheet> sheet =
            active(app::showJoinWithTaskSheet(*model, requestSheetRequest(), requestSheetProject(), window.get()));
        row(*sheet, 1)->click();
        run();
        sheet->confirmButton()->click();
        run();
        // Both places are taken while the join is still unanswered, with the hint showing, and
        // serve as the fixed reference for every frame of both changes.
        const QRect place = drawnPart(*sheet->hint()).drawn;
        const QRect confirm = drawnPart(*sheet->confirmButton()).drawn;
        // A hidden view counts as zero, so the opacities can be added up whichever views are
        // showing.
        const auto seen = [](const QWidget* view) { return view->isVisible() ? drawnOpacity(*view) : 0.0; };
        // These run in order: the edit in the second can bring the hint back only after the
        // refusal in the first has replaced it.
        const std::function<void()> changes[] = {
            [&] {
                refuse(HTTPMethod::post, "concourse_requests/81/join", "client_title_missing", "Give the client a title.");
            },
            [&] { QTest::keyClicks(sheet->titleField(), QStringLiteral("!")); },
        };
        for (const auto& change : changes) {
            int frames = 0;
            const auto findings = watchChange(*sheet, *executor, change, [&] {
                ++frames;
                // Adds what is coming in to the pictures of what is leaving. A line at 0.6 over a
                // picture at 0.4 makes 1.0, while a gap between the two would drop towards 0. The
                // limit of 0.9 leaves a little room for rounding.
                double shown = seen(sheet->refusalLine()) + seen(sheet->hint());
                for (QWidget* picture : sheet->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                    if (picture->isVisible()) {
                        shown += drawnOpacity(*picture);
                        EXPECT_EQ(drawnPart(*picture).drawn, place) << "fades where it stood, frame " << frames;
                    }
                EXPECT_GT(shown, 0.9) << "frame " << frames;
                for (const QWidget* line : {static_cast<QWidget*>(sheet->refusalLine()), static_cast<QWidget*>(sheet->hint())})
                    if (line->isVisible()) EXPECT_EQ(drawnPart(*line).drawn, place) << "frame " << frames;
                EXPECT_EQ(drawnPart(*sheet->confirmButton()).drawn, confirm) << "frame " << frames;
            }, reduce);
            EXPECT_EQ(findings, std::vector<std::string>{});
            // The checks live in the frame callback, so a change that ran hardly any frames would
            // pass almost unchecked.
            EXPECT_GT(frames, 4);
        }
        EXPECT_TRUE(sheet->hint()->isVisible());
        EXPECT_FALSE(sheet->refusalLine()->isVisible());
        delete sheet.data();
        run();
    }
}

// Each decision sheet is read as it stands: announced by its title, which is not read again inside
// it, then the field it opens in, then Cancel and its confirm, whose row the frame made before the
// sheet's own content.
TEST_F(RequestDecisionSheetTest, EachSheetIsReadAsItStandsWithItsButtonsLast)
{
    for (const auto decision : {app::RequestDecision::join, app::RequestDecision::ask, app::RequestDecision::decline}) {
        SCOPED_TRACE(std::string(app::rawValue(decision)));
        QPointer<app::RequestSheetFrame> sheet = active(
            app::showRequestDecisionSheet(*model, decision, requestSheetRequest(), requestSheetProject(), window.get()));
        // The field the sheet opens in is taken from the focus, so one loop serves all three
        // sheets without knowing their types.
        QWidget* field = QApplication::focusWidget();
        ASSERT_NE(field, nullptr);
        const QStringList heard = heardInOrder(*sheet);
        const auto typed = heard.indexOf(accessibleRead(*field).name);
        const auto cancel = heard.indexOf(QStringLiteral("Cancel"));
        EXPECT_FALSE(sheet->windowTitle().isEmpty());
        EXPECT_EQ(accessibleRead(*sheet).name, sheet->windowTitle());
        // The title belongs to the sheet as a whole, so it must not turn up again among what is
        // read inside it.
        EXPECT_EQ(heard.indexOf(sheet->windowTitle()), -1) << heard.join(" | ").toStdString();
        // indexOf gives -1 for a name that is not read, and -1 would also pass the comparison with
        // Cancel below, so presence is checked first.
        EXPECT_GE(typed, 0) << heard.join(" | ").toStdString();
        EXPECT_LT(typed, cancel) << heard.join(" | ").toStdString();
        // Second to last leaves exactly one item after Cancel, the confirm: with five items read,
        // Cancel is at 3 and the confirm at 4.
        EXPECT_EQ(cancel, heard.size() - 2) << heard.join(" | ").toStdString();
        delete sheet.data();
        run();
    }
}

// A sheet that sends on Ctrl+Return, since Return makes a new line in its field, tells the key as its
// confirm's; the one that confirms on Return presses its default button as Qt does.
TEST_F(RequestDecisionSheetTest, TheConfirmTellsTheKeyThatSendsFromTheField)
{
    const std::vector<std::pair<app::RequestDecision, QStringList>> cases = {
        {app::RequestDecision::join, {}},
        {app::RequestDecision::ask, {QStringLiteral("Ctrl+Return")}},
        {app::RequestDecision::decline, {QStringLiteral("Ctrl+Return")}},
    };
    for (const auto& [decision, keys] : cases) {
        SCOPED_TRACE(std::string(app::rawValue(decision)));
        QPointer<app::RequestSheetFrame> sheet = active(
            app::showRequestDecisionSheet(*model, decision, requestSheetRequest(), requestSheetProject(), window.get()));
        // For the join sheet the list must be empty, so a shortcut announced there by mistake
        // fails as surely as one left out of the others.
        EXPECT_EQ(pressKeys(*sheet->confirmButton()), keys);
        delete sheet.data();
        run();
    }
}

// Follows a question through plain Return, Ctrl+Return and two refusals, one that belongs to this
// sheet and one that does not.
TEST_F(RequestDecisionSheetTest, AskSendsOnCtrlReturnOnlyAndKeepsItsOwnRefusalInPlace)
{
    // showRequestDecisionSheet returns the common frame type. The cast is unchecked and holds
    // because ask opens a RequestMessageSheet.
    QPointer<app::RequestMessageSheet> sheet = active(static_cast<app::RequestMessageSheet*>(
        app::showRequestDecisionSheet(*model, app::RequestDecision::ask, requestSheetRequest(),
                                      requestSheetProject(), window.get())));
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("Ask Elena a question"));
    EXPECT_EQ(QApplication::focusWidget(), sheet->editor());
    EXPECT_TRUE(sheet->placeholder()->isVisibleTo(sheet));
    EXPECT_EQ(accessibleReading(*sheet->editor()), "field: Your question");
    EXPECT_EQ(accessibleReading(*sheet->placeholder()), "hidden") << "the editor is named by the same words";
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());

    QTest::keyClicks(sheet->editor(), QStringLiteral("Which gate?"));
    EXPECT_FALSE(sheet->placeholder()->isVisibleTo(sheet));
    QTest::keyClick(sheet->editor(), Qt::Key_Return);
    run();
    // Plain Return must only add a line, so nothing has been posted and the text now ends in a
    // newline.
    EXPECT_TRUE(transport->requests(HTTPMethod::post, "concourse_requests/81/question").empty());
    EXPECT_EQ(sheet->editor()->toPlainText(), QStringLiteral("Which gate?\n"));

    QTest::keyClick(sheet->editor(), Qt::Key_Return, Qt::ControlModifier);
    run();
    // The editor holds "Which gate?" and a newline, but the body carries the words alone, since
    // the text is trimmed when sent.
    EXPECT_EQ(lastBody(HTTPMethod::post, "concourse_requests/81/question"), nlohmann::json({{"body", "Which gate?"}}));
    refuse(HTTPMethod::post, "concourse_requests/81/question", "question_missing", "Ask something.");
    EXPECT_TRUE(sheet->refusalLine()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->editorFrame()->refused());
    EXPECT_FALSE(sheet->hint()->isVisibleTo(sheet));

    QTest::keyClicks(sheet->editor(), QStringLiteral("x"));
    EXPECT_FALSE(sheet->editorFrame()->refused());
    sheet->confirmButton()->click();
    run();
    // This code is about a reason, which a question does not have. It is therefore told in a
    // toast, with the sheet open, its text kept and no line under the field.
    refuse(HTTPMethod::post, "concourse_requests/81/question", "reason_missing", "Give a reason.");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->refusalLine()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->editor()->toPlainText(), QStringLiteral("Which gate?\nx"));
    ASSERT_FALSE(toastTexts().empty());
}

// What sent a decision from the keyboard, a key in the text or the confirm pressed, keeps the
// keyboard while the decision goes, looking and acting disabled, so the outcome is read from there.
TEST_F(RequestDecisionSheetTest, WhatSentTheDecisionKeepsTheKeyboardWhileItGoes)
{
    QPointer<app::RequestMessageSheet> ask = active(static_cast<app::RequestMessageSheet*>(
        app::showRequestDecisionSheet(*model, app::RequestDecision::ask, requestSheetRequest(),
                                      requestSheetProject(), window.get())));
    QTest::keyClicks(ask->editor(), QStringLiteral("Which gate?"));
    QTest::keyClick(ask->editor(), Qt::Key_Return, Qt::ControlModifier);
    run();
    ASSERT_TRUE(ask->sending());
    EXPECT_EQ(QApplication::focusWidget(), ask->editor());
    // Qt moves the focus away from a widget that is really disabled, so the editor has to stay
    // enabled for Qt and only look and act disabled. That is why looksEnabled is asked here and
    // not isEnabled.
    for (QWidget* control : {static_cast<QWidget*>(ask->editor()), static_cast<QWidget*>(ask->confirmButton()),
                             static_cast<QWidget*>(ask->cancelButton())})
        EXPECT_FALSE(app::looksEnabled(*control)) << control->objectName().toStdString();
    QTest::keyClicks(ask->editor(), QStringLiteral("!"));
    EXPECT_EQ(ask->editor()->toPlainText(), QStringLiteral("Which gate?")) << "nothing is typed while it goes";
    refuse(HTTPMethod::post, "concourse_requests/81/question", "question_missing", "Ask something.");
    ASSERT_TRUE(ask);
    EXPECT_EQ(QApplication::focusWidget(), ask->editor());
    EXPECT_TRUE(app::looksEnabled(*ask->editor()));
    EXPECT_TRUE(app::looksEnabled(*ask->cancelButton()));
    ask->reject();
    // Deletions asked for with deleteLater wait for the event loop, so they are carried out here
    // before the second sheet opens.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QPointer<app::JoinRequestSheet> join =
        active(app::showJoinWithTaskSheet(*model, requestSheetRequest(), requestSheetProject(), window.get()));
    row(*join, 1)->click();
    run();
    // Pressed from the keyboard so that the confirm has the focus when the join starts, which a
    // click() call alone would not give it.
    ASSERT_TRUE(pressWithKeyboard(*join->confirmButton()));
    run();
    ASSERT_TRUE(join->sending());
    EXPECT_EQ(QApplication::focusWidget(), join->confirmButton());
    EXPECT_FALSE(app::looksEnabled(*join->confirmButton()));
    EXPECT_FALSE(join->titleField()->isEnabled()) << "what the keyboard is not on is disabled as it was";
    // The refusal is about the Task and not the title, so the focus stays on the confirm, where a
    // missing title would have moved it to the title field.
    refuse(HTTPMethod::post, "concourse_requests/81/join", "task_closed", "That Task is closed.");
    ASSERT_TRUE(join);
    EXPECT_EQ(QApplication::focusWidget(), join->confirmButton());
    EXPECT_TRUE(app::looksEnabled(*join->confirmButton()));
    EXPECT_TRUE(join->titleField()->isEnabled());
}

// While a title goes, the sheet's one-line fields and the join list's rows read as unavailable:
// their words are drawn in the disabled ink, the field the keyboard stays in as well as the one it
// left; before, in ink.
TEST_F(RequestDecisionSheetTest, WhileATitleGoesTheFieldsAreDrawnUnavailable)
{
    // What each case hands to the shared checks: the open sheet, the field that Return is pressed
    // in and the widgets whose ink is read before and during sending.
    struct Shown {
        QPointer<QDialog> sheet;
        QLineEdit* sentFrom = nullptr;
        std::vector<QWidget*> fields;
    };
    // Each case is a function, so its sheet opens only when its turn comes and the one before has
    // been deleted.
    const std::vector<std::pair<const char*, std::function<Shown()>>> cases{
        {"on the way",
         [this] {
             TaskDetail task;
             task.id = 4201;
             task.projectId = 12;
             task.title = "Lobby departures";
             auto* sheet = new app::ShowOnTheWaySheet(*model, task, "Harbour Hotels", window.get());
             sheet->open();
             active(sheet);
             return Shown{sheet, sheet->titleField(), {sheet->titleField()}};
         }},
        {"join", [this] {
             auto* sheet = active(
                 app::showJoinWithTaskSheet(*model, requestSheetRequest(), requestSheetProject(), window.get()));
             row(*sheet, 1)->click();
             // Both open Tasks have "gate" in their titles, so a chosen and an unchosen row stay
             // in view. The typing also leaves the keyboard in the search field.
             QTest::keyClicks(sheet->searchField(), QStringLiteral("gate"));
             run();
             // The chosen title's change of weight played out.
             stepMotions(*sheet, 1);
             std::vector<QWidget*> shown{sheet->searchField(), sheet->titleField()};
             for (auto* label : sheet->findChildren<app::ThemedLabel*>(QStringLiteral("joinRowTitle")))
                 if (label->isVisible()) shown.push_back(label);
             // Two of the entries are the fields themselves, so more than two means that at least
             // one row title is being checked.
             EXPECT_GT(shown.size(), 2u) << "the rows the search leaves";
             return Shown{sheet, sheet->titleField(), shown};
         }}};
    for (const auto& [name, show] : cases) {
        SCOPED_TRACE(name);
        const Shown shown = show();
        const QColor ink = app::resolve(Tokens::Palette::text1, *shown.sheet);
        const QColor unavailable = app::resolve(Tokens::Palette::text4, *shown.sheet);
        // The edges of drawn letters blend into the background, so the darkest pixel stands for
        // the ink, and a gap of up to 16 is allowed.
        for (QWidget* field : shown.fields)
            EXPECT_LE(inkGap(darkestDrawnInk(*field), ink), 16) << field->objectName().toStdString();
        // In the join case this takes the keyboard from the search field, which gives one field
        // that was left and one that keeps the focus. The title is not answered in this test, so
        // the second reading is made while it is still going.
        shown.sentFrom->setFocus();
        QTest::keyClick(shown.sentFrom, Qt::Key_Return);
        run();
        EXPECT_EQ(QApplication::focusWidget(), shown.sentFrom);
        for (QWidget* field : shown.fields)
            EXPECT_LE(inkGap(darkestDrawnInk(*field), unavailable), 16) << field->objectName().toStdString();
        delete shown.sheet.data();
        run();
    }
}

// A request that has moved on can no longer be answered here, so this refusal ends the sheet where
// others leave it open, and what it showed is read again.
TEST_F(RequestDecisionSheetTest, AMovedRequestClosesTheSheetAndReloadsTheRequestThenTheList)
{
    QPointer<app::RequestMessageSheet> sheet =
        active(app::showDeclineRequestSheet(*model, requestSheetRequest(), requestSheetProject(), window.get()));
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("Decline with a reason"));
    // Blank lines and spaces surround the reason and the body must carry only "Not this year.", so
    // trimming covers newlines as well as spaces.
    sheet->editor()->setPlainText(QStringLiteral("\n  Not this year. \n"));
    sheet->confirmButton()->click();
    run();
    EXPECT_EQ(lastBody(HTTPMethod::post, "concourse_requests/81/decline"), nlohmann::json({{"reason", "Not this year."}}));
    refuse(HTTPMethod::post, "concourse_requests/81/decline", "request_moved", "Someone answered it already.");
    EXPECT_TRUE(!sheet || !sheet->isVisible());
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Someone answered it already."});
    EXPECT_EQ(transport->requests(HTTPMethod::get, "concourse_requests/81").size(), 1U);
    // The list must wait: it is read only after the single request has been answered, which the
    // lines below bring about.
    EXPECT_TRUE(transport->requests(HTTPMethod::get, "projects/12/concourse_requests").empty());
    transport->respond(HTTPMethod::get, "concourse_requests/81", 200,
                       R"({"concourse_request":)" + writeJSON(coding::encodeValue(requestSheetRequest())) + "}");
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::get, "projects/12/concourse_requests").size(), 1U);
}

// Covers two ends of a decline: one refused because the data is a sample, and one answered when
// its sheet no longer exists.
TEST_F(RequestDecisionSheetTest, SampleDataIsToldByItsToastAndAnAnswerAfterCloseIsDropped)
{
    QPointer<app::RequestMessageSheet> sheet =
        active(app::showDeclineRequestSheet(*model, requestSheetRequest(), requestSheetProject(), window.get()));
    QTest::keyClicks(sheet->editor(), QStringLiteral("Not now"));
    sheet->confirmButton()->click();
    run();
    refuse(HTTPMethod::post, "concourse_requests/81/decline", SampleTransport::readOnlyCode,
           SampleTransport::readOnlyMessage);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    // The refusal has nothing to do with the words typed, so the field is not marked and the
    // confirm stays ready for another try.
    EXPECT_FALSE(sheet->editorFrame()->refused());
    EXPECT_EQ(toastTexts(), std::vector<std::string>{std::string(SampleTransport::readOnlyMessage)});
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());

    sheet->confirmButton()->click();
    run();
    // The window goes while the second decline is still unanswered and takes its child sheet with
    // it. TearDown resets the pointer again, which does nothing once it is empty.
    window.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet);
    // The answer arrives with no sheet to close. The outcome is still told in a toast, after the
    // earlier one, so handling it must not touch the deleted sheet.
    answerRequest("concourse_requests/81/decline", requestSheetRequest());
    answerHeldReads();
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{std::string(SampleTransport::readOnlyMessage),
                                                      "Declined. Elena can see why."}));
}

} // namespace
} // namespace kestrove::test
