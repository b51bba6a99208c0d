#include "Kestrove/Decisions/DecisionsView.h"

#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/RollingLabel.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/ScreenSnapshot.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Decisions/DecisionDetail.h"
#include "Kestrove/Decisions/KnowledgeDecision.h"
#include "Kestrove/Decisions/QuestionDecision.h"
#include "Kestrove/Decisions/QuestionFiles.h"
#include "Kestrove/Decisions/DecisionsQueue.h"
#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Decisions/QueueViews.h"
#include "Kestrove/Model/ReviewRunActions.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/ReviewRun/ReviewRunView.h"
#include "Kestrove/Shell/WorkspaceView.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Kestrove/Company/TranscriptQueue.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Decisions/DecisionsTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/FocusTold.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QtTest/QTest>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using Keys = std::vector<std::string>;

// `mid`, seen in the middle of a motion, lies strictly between where it was and where it ends.
void expectPartWay(double mid, double was, double is, const char* what)
{
    EXPECT_GT(mid, was) << what;
    EXPECT_LT(mid, is) << what;
}

Inbox viewInbox();

// How far `view` is drawn off its layout place in `space` by its own motion look and its holders'.
QPointF drawnOffsetIn(const QWidget& view, const QWidget& space)
{
    QPointF shift;
    for (const QWidget* at = &view; at && at != &space; at = at->parentWidget()) shift += app::motionLookOf(*at).offset;
    return shift;
}

class DecisionsViewTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    std::unique_ptr<app::DecisionsView> view;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
    }
    void TearDown() override
    {
        view.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }
    app::DecisionsView& showView()
    {
        view = std::make_unique<app::DecisionsView>(*model);
        view->resize(1100, 760);
        view->show();
        run();
        return *view;
    }
    // The view on `inbox` with `key` focused, its entrance played out.
    void showSettledOn(const Inbox& inbox, const std::string& key)
    {
        model->store()->setReceivedInbox(inbox);
        model->setFocusedInboxKey(key);
        showView();
        QApplication::sendPostedEvents();
        stepMotions(*view, 1);
        run();
    }
    // The view on the sample inbox with a question focused.
    void showSettledOnQuestion() { showSettledOn(viewInbox(), "question-88"); }
    // `frames` frames of 16 ms on `animations`, then what went is deleted.
    void playFrames(AnimationClock& animations, int frames)
    {
        for (int frame = 0; frame < frames; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::optional<std::string> selected() const { return view->selection().selectedKey; }
    std::vector<std::string> toastMessages() const
    {
        std::vector<std::string> messages;
        for (const auto& toast : model->toasts()) messages.push_back(toast.message);
        return messages;
    }
    // The store's reloads after an answer end (unanswered here) before the answer counts as done.
    void endReloads()
    {
        for (int round = 0; round < 20; ++round) {
            const auto held = transport->held();
            const auto reload = std::find_if(held.begin(), held.end(),
                                             [](const HTTPRequest& request) { return request.method == HTTPMethod::get; });
            if (reload == held.end()) return;
            transport->respondAt(static_cast<std::size_t>(reload - held.begin()), HTTPResponse{503, {}});
            run();
        }
    }
    static std::string acceptedAnswer(const InboxItem& item)
    {
        KnowledgeItem answered = *item.knowledgeItem;
        answered.status = KnowledgeItemStatus::accepted;
        return "{\"item\":" + encodeJSON(answered) + "}";
    }
};

// Questions q1, q2 and q3, newest first.
Inbox threeQuestions()
{
    const auto question = [](const char* key, std::int64_t id, const char* when) {
        return waitingQuestion(key, id, std::nullopt, when);
    };
    return waitingInbox({question("q1", 1, "2026-03-05T09:00:00Z"), question("q2", 2, "2026-03-05T08:00:00Z"),
                         question("q3", 3, "2026-03-05T07:00:00Z")});
}

Inbox viewInbox()
{
    return waitingInbox(
        {
            waitingItem("review-1", InboxKind::review, "2026-03-05T07:00:00Z", 18),
            waitingItem("decision-5", InboxKind::decisionRequest, "2026-03-04T14:00:00Z", 17),
            waitingQuestion("question-88", 88, std::nullopt, "2026-03-04T10:00:00Z"),
            waitingItem("past-due-2", InboxKind::pastDue, "2026-02-20T09:00:00Z", 24),
            waitingItem("client-9", InboxKind::clientRequest, "2026-03-05T09:00:00Z"),
        },
        {waitingTranscript(41)});
}

TEST_F(DecisionsViewTest, ArrivingOnAFocusedItemThenKeysClicksAndBuckets)
{
    model->store()->setReceivedInbox(viewInbox());
    model->setFocusedInboxKey("past-due-2");
    showView();
    EXPECT_EQ(view->selection().bucket, InboxBucket::review);
    EXPECT_EQ(selected(), "past-due-2");
    EXPECT_FALSE(model->focusedInboxKey()) << "the request is consumed";
    EXPECT_EQ(view->countLine()->text(), QStringLiteral("2 to review"));
    EXPECT_EQ(view->totalLabel()->text(), QStringLiteral("6"));

    QTest::keyClick(view->queueColumn(), Qt::Key_Down);
    EXPECT_EQ(selected(), "past-due-2") << "down on the last key stays there";
    QTest::keyClick(view->queueColumn(), Qt::Key_Up);
    EXPECT_EQ(selected(), "review-1");
    QTest::keyClick(view->queueColumn(), Qt::Key_Return);
    ASSERT_FALSE(model->path().empty());
    EXPECT_EQ(model->path().back().id, 18) << "Return opens the selected item's Task";

    view->bucketPicker()->segment(InboxBucket::decide)->click();
    EXPECT_EQ(view->selection().bucket, InboxBucket::decide);
    EXPECT_EQ(selected(), "transcript-41") << "a bucket opens on its first key, transcripts first";
    ASSERT_EQ(view->transcriptRows().size(), 1u);
    EXPECT_EQ(view->pane()->objectName(), QStringLiteral("transcriptDecision"));
    EXPECT_FALSE(view->openSelectedTask()) << "Return on a transcript is not handled";

    const auto rows = view->queueRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->item().key, "client-9");
    rows[0]->button()->click();
    EXPECT_EQ(selected(), "client-9");
    EXPECT_TRUE(rows[0]->selected());
    EXPECT_FALSE(view->openSelectedTask()) << "an item without a Task has nothing to open";

    // A request from elsewhere while the screen shows.
    model->setFocusedInboxKey("question-88");
    EXPECT_EQ(view->selection().bucket, InboxBucket::answer);
    EXPECT_EQ(selected(), "question-88");
    EXPECT_FALSE(model->focusedInboxKey());
}

// The screen is made before it knows what to select: the pane it was made with is never seen
// fading over the one it opens on, with or without Reduce Motion.
TEST_F(DecisionsViewTest, TheScreenOpensOnItsSelectionWithNothingElseInThePane)
{
    for (const bool reduce : {false, true}) {
        app::ManualReduceMotion reduced(reduce, QCoreApplication::instance());
        model->store()->setReceivedInbox(threeQuestions());
        model->setFocusedInboxKey("q2");
        showView();
        ASSERT_EQ(selected(), "q2");
        ASSERT_EQ(view->pane()->objectName(), QStringLiteral("decisionDetail"));
        for (auto* shown : view->pane()->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(shown == view->pane() || shown->isHidden())
                << "Reduce Motion " << reduce << ": " << shown->objectName().toStdString();
        view.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The focus stays on the queue while the arrows move the selection: the row they reach, a
// transcript's or an item's, is read as where the keyboard is, and no other row is.
TEST_F(DecisionsViewTest, EachRowTheArrowsReachIsReadAsWhereTheKeyboardIs)
{
    model->store()->setReceivedInbox(viewInbox());
    model->setFocusedInboxKey("transcript-41");
    showView();
    QApplication::setActiveWindow(view.get());
    view->queueColumn()->setFocus();
    ASSERT_TRUE(view->queueColumn()->hasFocus());
    // Per row, top to bottom: whether it is read as focused, and whether it is selected.
    const auto reads = [&] {
        std::vector<app::RowButton*> buttons;
        for (auto* row : view->transcriptRows()) buttons.push_back(row->button());
        for (auto* row : view->queueRows()) buttons.push_back(row->button());
        std::vector<std::pair<bool, bool>> read;
        for (app::RowButton* button : buttons) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            read.emplace_back(face && face->state().focused && face->state().focusable, button->selected());
        }
        return read;
    };
    const auto readAsSelected = [&] {
        const auto read = reads();
        return std::count(read.begin(), read.end(), std::pair{true, true}) == 1 &&
               std::none_of(read.begin(), read.end(), [](const auto& row) { return row.first != row.second; });
    };
    EXPECT_TRUE(readAsSelected());
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}) {
        QTest::keyClick(view->queueColumn(), key);
        EXPECT_TRUE(readAsSelected()) << "after key " << key;
    }
    EXPECT_EQ(selected(), "transcript-41");
    view->queueColumn()->clearFocus();
    const auto read = reads();
    EXPECT_TRUE(std::none_of(read.begin(), read.end(), [](const auto& row) { return row.first; }))
        << "with the focus elsewhere no row is where the keyboard is";
}

// Over a real AT-SPI bus, the row each arrow reaches is told to the screen reader as where the
// focus went.
class ScreenshotBusDecisionsView : public DecisionsViewTest {};

TEST_F(ScreenshotBusDecisionsView, EachRowTheArrowsReachIsToldAsWhereTheFocusWent)
{
    if (!qEnvironmentVariableIsSet("KESTROVE_TEST_ATSPI")) GTEST_SKIP() << "runs under tests/support/with-atspi";
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000)) << "Qt's bridge to AT-SPI stayed off";
    model->store()->setReceivedInbox(viewInbox());
    model->setFocusedInboxKey("transcript-41");
    showView();
    view->activateWindow();
    QApplication::setActiveWindow(view.get());
    view->queueColumn()->setFocus();
    ASSERT_TRUE(view->queueColumn()->hasFocus());
    std::vector<QObject*> reached;
    const auto told = focusToldWhile([&] {
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(view->queueColumn(), key);
            const auto rows = view->queueRows();
            const auto on = std::find_if(rows.begin(), rows.end(), [](const app::QueueRow* row) { return row->selected(); });
            reached.push_back(on == rows.end() ? nullptr : static_cast<QObject*>((*on)->button()));
        }
    });
    EXPECT_EQ(told, reached);
}

// Whatever changes the selection while the focus stays on the queue is told once, as the arrows'
// moves are: a click on a row, the selected item leaving and the next row taking its place, and the
// queue emptied, when the queue itself is where the keyboard is; a change that keeps the selection
// tells nothing.
TEST_F(ScreenshotBusDecisionsView, EveryChangeOfTheSelectedRowIsToldOnce)
{
    if (!qEnvironmentVariableIsSet("KESTROVE_TEST_ATSPI")) GTEST_SKIP() << "runs under tests/support/with-atspi";
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000)) << "Qt's bridge to AT-SPI stayed off";
    const Inbox all = threeQuestions();
    model->store()->setReceivedInbox(all);
    showView();
    view->activateWindow();
    QApplication::setActiveWindow(view.get());
    view->queueColumn()->setFocus();
    ASSERT_TRUE(view->queueColumn()->hasFocus());
    ASSERT_EQ(selected(), "q1");
    const auto buttonOf = [&](const std::string& key) -> QObject* {
        for (app::QueueRow* row : view->queueRows())
            if (row->item().key == key) return row->button();
        return nullptr;
    };
    const auto inboxOf = [&](std::vector<std::size_t> kept) {
        Inbox inbox = all;
        inbox.items.clear();
        for (const std::size_t index : kept) inbox.items.push_back(all.items[index]);
        return inbox;
    };

    QPointer<QWidget> second = view->queueRows()[1]->button();
    EXPECT_EQ(focusToldWhile([&] { QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center()); }),
              std::vector<QObject*>{second.data()});
    ASSERT_EQ(selected(), "q2");
    ASSERT_TRUE(view->queueColumn()->hasFocus()) << "a click leaves the focus on the queue";
    EXPECT_EQ(focusToldWhile([&] { model->store()->setReceivedInbox(inboxOf({0, 1})); }), std::vector<QObject*>{})
        << "another item left; the selection stayed";
    auto told = focusToldWhile([&] { model->store()->setReceivedInbox(inboxOf({0})); });
    EXPECT_EQ(selected(), "q1");
    EXPECT_EQ(told, std::vector<QObject*>{buttonOf("q1")})
        << "the selected item was answered elsewhere: the row that took its place is told";
    told = focusToldWhile([&] { model->store()->setReceivedInbox(inboxOf({})); });
    EXPECT_EQ(told, std::vector<QObject*>{view->queueColumn()}) << "nothing is left to select";
    told = focusToldWhile([&] { model->store()->setReceivedInbox(inboxOf({2})); });
    EXPECT_EQ(told, std::vector<QObject*>{buttonOf("q3")}) << "an arriving item takes the selection";
}

// The focus coming into the queue by Tab is told on the selected row after the queue, once, as
// Qt's item views tell their current item: not the queue alone.
TEST_F(ScreenshotBusDecisionsView, TabIntoTheQueueTellsItsSelectedRow)
{
    if (!qEnvironmentVariableIsSet("KESTROVE_TEST_ATSPI")) GTEST_SKIP() << "runs under tests/support/with-atspi";
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000)) << "Qt's bridge to AT-SPI stayed off";
    model->store()->setReceivedInbox(threeQuestions());
    showView();
    view->activateWindow();
    QApplication::setActiveWindow(view.get());
    view->queueColumn()->setFocus();
    ASSERT_EQ(selected(), "q1");
    const auto buttonOf = [&](const std::string& key) -> QObject* {
        for (app::QueueRow* row : view->queueRows())
            if (row->item().key == key) return row->button();
        return nullptr;
    };
    QObject* row = buttonOf("q1");
    ASSERT_NE(row, nullptr);
    view->queueColumn()->clearFocus();
    const auto told = focusToldWhile([&] { view->queueColumn()->setFocus(Qt::TabFocusReason); },
                                     [&](const auto& so) { return std::count(so.begin(), so.end(), row) > 0; });
    EXPECT_EQ(told, (std::vector<QObject*>{view->queueColumn(), row}));
    EXPECT_EQ(focusToldWhile([&] { QTest::keyClick(view->queueColumn(), Qt::Key_Down); }),
              std::vector<QObject*>{buttonOf(selected().value_or(""))})
        << "the arrows tell each move once, as before";
}

TEST_F(DecisionsViewTest, AnArrivingItemDropsInWhileTheShownRowsKeepTheirWidgets)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    model->store()->setReceivedInbox(viewInbox());
    showView();
    ASSERT_EQ(view->selection().bucket, InboxBucket::decide);
    const auto rows = view->queueRows();
    ASSERT_EQ(rows.size(), 2u);
    const QPointer<app::TranscriptQueueRow> transcript = view->transcriptRows().at(0);
    stepMotions(*view, 1);

    // A new item arrives while a shown one and the transcript are renamed: they keep their rows.
    auto inbox = viewInbox();
    inbox.items.push_back(waitingItem("decision-6", InboxKind::decisionRequest, "2026-03-05T08:00:00Z", 19));
    const std::string renamed = rows[0]->item().key;
    for (InboxItem& item : inbox.items)
        if (item.key == renamed) item.title = "Renamed while shown";
    (*inbox.transcripts)[0].title = "Kick-off call, renamed";
    model->store()->setReceivedInbox(inbox);
    run();
    const auto now = view->queueRows();
    ASSERT_EQ(now.size(), 3u);
    for (app::QueueRow* kept : rows)
        EXPECT_NE(std::find(now.begin(), now.end(), kept), now.end()) << kept->item().key << " keeps its widget";
    EXPECT_EQ(rows[0]->titleView()->text(), QStringLiteral("Renamed while shown"));
    ASSERT_TRUE(transcript);
    EXPECT_EQ(view->transcriptRows().at(0), transcript.data());
    EXPECT_EQ(transcript->titleView()->text(), QStringLiteral("Kick-off call, renamed"));
    EXPECT_EQ(transcript->titleView()->font().weight(), QFont::DemiBold) << "it is still the selected one";
    const auto arrived = std::find_if(now.begin(), now.end(), [](app::QueueRow* row) { return row->item().key == "decision-6"; });
    ASSERT_NE(arrived, now.end());
    stepMotions(*view, 0);
    EXPECT_EQ(app::motionLookOf(**arrived).opacity, 0);
    EXPECT_EQ(app::motionLookOf(**arrived).offset, QPointF(0, -6)) << "it drops in from above";
    stepMotions(*view, 1);
    EXPECT_EQ(app::motionLookOf(**arrived), app::MotionLook{});
}

TEST_F(DecisionsViewTest, LoadingThenNothingWaits)
{
    showView();
    EXPECT_EQ(view->countLine()->text(), QStringLiteral("Loading"));
    EXPECT_EQ(view->totalLabel()->text(), QStringLiteral("\u2013"));
    EXPECT_TRUE(view->accessibleDescription().isEmpty()) << "the count line says it, where a reader hears it";
    EXPECT_EQ(view->pane()->objectName(), QStringLiteral("decisionsLoading"));
    // It comes with a plain fade, without the other panes' rise.
    stepMotions(*view->pane(), 0);
    EXPECT_EQ(app::motionLookOf(*view->pane()), (app::MotionLook{0, QPointF()}));
    stepMotions(*view->pane(), 1);
    // The brand mark is not heard; the tiles say what loads.
    EXPECT_TRUE(accessibleRead(*view->pane()->findChild<QWidget*>(QStringLiteral("decisionsMark"))).hidden);
    EXPECT_FALSE(view->moveSelection(1)) << "arrows on an empty queue are not handled";
    EXPECT_EQ(view->bucketPicker()->look(InboxBucket::answer).count, "0");

    model->store()->setReceivedInbox(waitingInbox({}));
    EXPECT_EQ(view->countLine()->text(), QStringLiteral("Nothing to decide"));
    EXPECT_EQ(view->totalLabel()->text(), QStringLiteral("0"));
    EXPECT_TRUE(view->accessibleDescription().isEmpty()) << "the count line says it, where a reader hears it";
    EXPECT_EQ(view->pane()->objectName(), QStringLiteral("decisionsEmpty"));

    // The first items arrive: the first one is selected.
    model->store()->setReceivedInbox(viewInbox());
    EXPECT_EQ(selected(), "transcript-41");
    // The two numbers roll to their new values on the queue's curve.
    auto* total = dynamic_cast<app::RollingLabel*>(view->totalLabel());
    auto* count = dynamic_cast<app::RollingLabel*>(view->countLine());
    ASSERT_TRUE(total && count);
    EXPECT_EQ(total->text(), QStringLiteral("6"));
    EXPECT_EQ(total->leavingText(), QStringLiteral("0"));
    EXPECT_EQ(count->leavingText(), QStringLiteral("Nothing to decide"));
    EXPECT_EQ(runningDurations(*count), std::vector<int>{app::durationMs(app::Animation::gentle())});
    stepMotions(*view, 1);
    EXPECT_EQ(total->progress(), 1);
    EXPECT_TRUE(count->leavingText().isEmpty());
}

TEST_F(DecisionsViewTest, AnItemSettledElsewhereIsToldAndTheSelectionMovesOn)
{
    const Inbox before = threeQuestions();
    model->store()->setReceivedInbox(before);
    showView();
    ASSERT_EQ(view->selection().bucket, InboxBucket::answer);
    view->choose("q2");

    Inbox after = before;
    after.items.erase(after.items.begin() + 1);
    model->store()->setReceivedInbox(after);
    EXPECT_EQ(selected(), "q3");
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_EQ(model->toasts()[0].message, "Someone else answered this question, or it was withdrawn.");
    EXPECT_EQ(model->toasts()[0].tone, app::Tone::neutral);
    EXPECT_EQ(model->toasts()[0].symbol, "circle.dashed");
}

TEST_F(DecisionsViewTest, TheSelectedItemReloadedUnderItsKeyShowsTheNewRecordAndKeepsWhatWasTyped)
{
    using Pane = app::DecisionDetail;
    struct Case {
        const char* key;
        std::function<void(Pane&, const std::string&)> type;
        std::function<std::string(const Pane&)> typed;
    };
    const std::vector<Case> cases = {
        {"decision-5", [](Pane& p, const std::string& t) { p.responseField()->setText(QString::fromStdString(t)); },
         [](const Pane& p) { return p.response(); }},
        {"question-88", [](Pane& p, const std::string& t) { p.questionDecision()->setText(t); },
         [](const Pane& p) { return p.questionDecision()->text(); }},
        {"proposal-21", [](Pane& p, const std::string& t) { p.knowledgeDecision()->setText(t); },
         [](const Pane& p) { return p.knowledgeDecision()->text(); }},
    };
    Inbox inbox = viewInbox();
    inbox.items.push_back(waitingProposal("proposal-21", 21, 17));
    model->store()->setReceivedInbox(inbox);
    showView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        model->setFocusedInboxKey(std::string(c.key));
        run();
        auto* shown = dynamic_cast<Pane*>(view->pane());
        ASSERT_NE(shown, nullptr);
        c.type(*shown, "Typed before the reload");
        const QPointer<Pane> before = shown;

        auto item = std::find_if(inbox.items.begin(), inbox.items.end(),
                                 [&c](const InboxItem& i) { return i.key == c.key; });
        item->title += " (reloaded)";
        model->store()->setReceivedInbox(inbox);
        run();
        ASSERT_EQ(selected(), c.key);
        shown = dynamic_cast<Pane*>(view->pane());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->item(), *item);
        EXPECT_EQ(shown, before.data()) << "the same pane: what is typed keeps its cursor and undo";
        EXPECT_EQ(c.typed(*shown), "Typed before the reload");
    }
}

// A newer record whose pieces differ from the shown one's (another Task and a detail, a file and
// someone else waiting, citations and a rationale) is taken in the same pane: the answer being
// typed keeps its field, cursor, undo and focus, and what comes or goes fades while the rest glides.
TEST_F(DecisionsViewTest, ANewerRecordWithOtherPiecesIsTakenInPlaceKeepingTheAnswerBeingTyped)
{
    using Pane = app::DecisionDetail;
    struct Case {
        const char* key;
        std::function<QPlainTextEdit*(const Pane&)> field;
        std::function<void(InboxItem&)> change;
        // The newer piece shows.
        std::function<bool(const Pane&)> shows;
    };
    const Person waiting{.id = 4, .name = "Sam Okafor", .initials = "SO", .kind = ActorKind::human};
    const std::vector<Case> cases = {
        {"decision-5", [](const Pane& p) { return p.responseField()->textEdit(); },
         [](InboxItem& i) {
             i.task = TaskReference{19, "KV-19", "Task 19"};
             i.detail = "Asked again after the call";
         },
         [](const Pane& p) {
             auto* detail = p.findChild<QLabel*>(QStringLiteral("decisionItemDetail"));
             return detail && detail->isVisible() && p.metaIdentifierButton()->accessibleName() == "KV-19";
         }},
        {"question-88", [](const Pane& p) { return p.questionDecision()->field()->textEdit(); },
         [&waiting](InboxItem& i) {
             i.question->files.push_back(QuestionFile{7, "brief.pdf", "application/pdf", 2048, false});
             i.alsoWaitingOn.push_back(waiting);
         },
         [](const Pane& p) { return p.questionDecision()->files() && p.questionDecision()->files()->chips().size() == 1; }},
        {"proposal-21", [](const Pane& p) { return p.knowledgeDecision()->field(); },
         [](InboxItem& i) {
             i.knowledgeItem->citations.push_back(KnowledgeCitation{"S1", 3, "Brief", 1, 11, std::nullopt, std::nullopt});
             i.knowledgeItem->rationale = "The client asked for it on the call.";
         },
         [](const Pane& p) { return p.knowledgeDecision()->chips().size() == 1; }},
    };
    Inbox inbox = viewInbox();
    inbox.items.push_back(waitingProposal("proposal-21", 21, 17));
    model->store()->setReceivedInbox(inbox);
    showView();
    QApplication::setActiveWindow(view.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        model->setFocusedInboxKey(std::string(c.key));
        run();
        stepMotions(*view, 1);
        auto* shown = dynamic_cast<Pane*>(view->pane());
        ASSERT_NE(shown, nullptr);
        const QPointer<Pane> before = shown;
        const QPointer<QPlainTextEdit> field = c.field(*shown);
        ASSERT_TRUE(field);
        field->setFocus();
        QTest::keyClicks(field, "Keep them");
        QTextCursor cursor = field->textCursor();
        cursor.setPosition(2);
        field->setTextCursor(cursor);

        auto item = std::find_if(inbox.items.begin(), inbox.items.end(),
                                 [&c](const InboxItem& i) { return i.key == c.key; });
        c.change(*item);
        EXPECT_EQ(watchChange(*view, *executor, [&] { model->store()->setReceivedInbox(inbox); }),
                  std::vector<std::string>{});
        shown = dynamic_cast<Pane*>(view->pane());
        ASSERT_EQ(shown, before.data()) << "the same pane takes the newer record";
        EXPECT_EQ(shown->item(), *item);
        ASSERT_EQ(c.field(*shown), field.data()) << "the same field, under the keyboard";
        EXPECT_EQ(field->toPlainText(), QStringLiteral("Keep them"));
        EXPECT_EQ(field->textCursor().position(), 2);
        EXPECT_TRUE(field->document()->isUndoAvailable());
        EXPECT_TRUE(field->hasFocus());
        EXPECT_TRUE(c.shows(*shown));
    }
}

TEST_F(DecisionsViewTest, ABatchIsAcceptedAfterConfirmingAndUndoReopensWhatWasAccepted)
{
    const auto p1 = waitingProposal("proposal-21", 21, 17, "2026-03-05T07:00:00Z");
    const auto p2 = waitingProposal("proposal-22", 22, 17, "2026-03-05T08:00:00Z");
    const auto p3 = waitingProposal("proposal-23", 23, 17, "2026-03-05T09:00:00Z");
    model->store()->setReceivedInbox(waitingInbox({p1, p2, p3}));
    showView();
    ASSERT_EQ(view->batchCards().size(), 1u);
    EXPECT_EQ(view->queueColumn()->findChildren<app::RowButton*>(QStringLiteral("batchRow")).size(), 3u);

    // Cancelling sends nothing.
    view->batchCards()[0]->acceptAllButton()->click();
    ASSERT_TRUE(view->confirmation());
    ASSERT_TRUE(view->confirming());
    EXPECT_EQ(view->confirming()->items.size(), 3u);
    view->confirmation()->reject();
    run();
    EXPECT_FALSE(view->confirming());
    // Only the selected item's Task was loaded for its pane.
    for (const auto& request : transport->requests()) EXPECT_EQ(request.method, HTTPMethod::get);

    view->batchCards()[0]->acceptAllButton()->click();
    view->confirmation()->accept();
    run();
    EXPECT_FALSE(view->confirming());
    EXPECT_EQ(model->settledInboxKeys(), (std::set<std::string>{"proposal-21", "proposal-22", "proposal-23"}));
    ASSERT_TRUE(transport->isHeld(HTTPMethod::post, "knowledge/items/21/accept"));
    ASSERT_TRUE(transport->isHeld(HTTPMethod::post, "knowledge/items/22/accept"));
    ASSERT_TRUE(transport->isHeld(HTTPMethod::post, "knowledge/items/23/accept"));
    EXPECT_TRUE(view->batchCards().empty()) << "the settled proposals leave the queue at once";

    // 23 answers first, then 22 is refused, then 21.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/23/accept", 200, acceptedAnswer(p3)));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/22/accept", 422,
                                   R"({"error":{"code":"already_decided","message":"D-22 was already decided."}})"));
    run();
    EXPECT_FALSE(model->settledInboxKeys().contains("proposal-22")) << "a refused one comes back";
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/21/accept", 200, acceptedAnswer(p1)));
    run();
    endReloads();
    EXPECT_EQ(toastMessages(), (std::vector<std::string>{"D-22 was already decided.", "2 proposals accepted."}));
    const auto& accepted = model->toasts().back();
    EXPECT_EQ(accepted.tone, app::Tone::positive);
    ASSERT_TRUE(accepted.action);
    EXPECT_EQ(accepted.action->title, "Undo");

    // Undo reopens strictly one after another, in the order the acceptances arrived.
    start(accepted.action->run());
    run();
    EXPECT_TRUE(transport->isHeld(HTTPMethod::post, "knowledge/items/23/reopen"));
    EXPECT_FALSE(transport->isHeld(HTTPMethod::post, "knowledge/items/21/reopen"));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/23/reopen", 200, acceptedAnswer(p3)));
    run();
    endReloads();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/21/reopen", 200, acceptedAnswer(p1)));
    run();
    endReloads();
    EXPECT_EQ(toastMessages().back(), "2 proposals wait on you again.");
    EXPECT_TRUE(model->settledInboxKeys().empty());
    EXPECT_EQ(selected(), "proposal-23") << "the first reopened proposal is brought forward";
    EXPECT_FALSE(model->focusedInboxKey());
}

TEST_F(DecisionsViewTest, AReviewRunStartsOverTheReviewBucketsItems)
{
    model->setDestination(app::Destination::decisions());
    model->store()->setReceivedInbox(viewInbox());
    model->setFocusedInboxKey("review-1");
    showView();
    ASSERT_EQ(view->page().reviewRunCount, 2);
    view->startReview();
    ASSERT_TRUE(model->reviewRun());
    std::vector<std::string> stops;
    for (const auto& stop : model->reviewRun()->run.stops) stops.push_back(stop.key);
    EXPECT_EQ(stops, (Keys{"review-1", "past-due-2"})) << "the run walks the review bucket in its on-screen order";
}

TEST_F(DecisionsViewTest, TheReviewRunEntryIsKeptWhenItsCountChanges)
{
    auto& screens = app::DecisionsSlots::installed();
    const auto saved = screens;
    std::vector<QPointer<QWidget>> made;
    std::vector<std::int64_t> counts;
    screens.reviewRunEntry = [&made](std::int64_t, std::function<void()>, QWidget* parent) {
        made.emplace_back(new QWidget(parent));
        return made.back().data();
    };
    screens.reviewRunEntryCount = [&counts](QWidget&, std::int64_t count) { counts.push_back(count); };
    model->setDestination(app::Destination::decisions());
    model->store()->setReceivedInbox(viewInbox());
    model->setFocusedInboxKey("review-1");
    showView();
    ASSERT_EQ(view->page().reviewRunCount, 2);
    ASSERT_EQ(made.size(), 1u);

    auto fuller = viewInbox();
    fuller.items.push_back(waitingItem("review-3", InboxKind::review, "2026-03-05T08:00:00Z", 19));
    model->store()->setReceivedInbox(fuller);
    run();
    ASSERT_EQ(view->page().reviewRunCount, 3);
    EXPECT_EQ(counts, (std::vector<std::int64_t>{3})) << "the shown entry is given its new count";
    EXPECT_EQ(made.size(), 1u) << "and is not made again";
    EXPECT_TRUE(made.front());
    screens = saved;
}

TEST_F(DecisionsViewTest, TheWorkspaceShowsTheScreenForTheDecisionsDestination)
{
    model->store()->setReceivedInbox(viewInbox());
    app::WorkspaceView workspace(*model);
    model->setDestination(app::Destination::decisions());
    auto* root = qobject_cast<app::DestinationRoot*>(workspace.detail());
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->decisionsView());
    EXPECT_EQ(root->decisionsView()->page().total, "6");
    EXPECT_FALSE(workspace.pageToolbar()->actions().isEmpty()) << "the refresh button";
}

TEST_F(DecisionsViewTest, TheAcceptanceOutlivesTheScreen)
{
    const auto p1 = waitingProposal("proposal-21", 21, 17, "2026-03-05T07:00:00Z");
    const auto p2 = waitingProposal("proposal-22", 22, 17, "2026-03-05T08:00:00Z");
    model->store()->setReceivedInbox(waitingInbox({p1, p2}));
    showView();
    view->batchCards()[0]->acceptAllButton()->click();
    view->confirmation()->accept();
    run();
    view.reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/21/accept", 200, acceptedAnswer(p1)));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/22/accept", 200, acceptedAnswer(p2)));
    run();
    endReloads();
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"2 proposals accepted."});
}

// Where `widget` is drawn in `root`: its place and the motion offsets of it and what holds it.
QPointF decisionsDrawnAt(const QWidget& widget, const QWidget& root)
{
    QPointF at;
    for (const QWidget* step = &widget; step && step != &root; step = step->parentWidget())
        at += QPointF(step->pos()) + app::motionLookOf(*step).offset;
    return at;
}

TEST_F(DecisionsViewTest, ADaySectionGlidesDownUnderASectionThatComesAboveIt)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    showSettledOnQuestion();
    const auto yesterday = [this]() -> QWidget* {
        for (auto* label : view->findChildren<app::DayLabel*>())
            if (label->text().compare(QStringLiteral("Yesterday"), Qt::CaseInsensitive) == 0)
                return label->parentWidget();
        return nullptr;
    };
    QPointer<QWidget> section = yesterday();
    ASSERT_TRUE(section);
    const double before = decisionsDrawnAt(*section, *view).y();

    view->bucketPicker()->segment(InboxBucket::decide)->click();
    run();
    ASSERT_EQ(yesterday(), section.data()) << "the day keeps its section";
    const double after = section->mapTo(view.get(), QPoint(0, 0)).y();
    ASSERT_GT(after, before + 20) << "the transcripts and today come above it";
    stepMotions(*view, 0);
    EXPECT_EQ(decisionsDrawnAt(*section, *view).y(), before) << "drawn where it was";
    for (const double fraction : {0.1, 0.3}) {
        stepMotions(*view, fraction);
        const double drawn = decisionsDrawnAt(*section, *view).y();
        EXPECT_GT(drawn, before) << fraction;
        EXPECT_LT(drawn, after) << fraction;
    }
    stepMotions(*view, 1);
    run();
    EXPECT_EQ(decisionsDrawnAt(*section, *view).y(), after);
}

// A newer record of a queue row's item: its title and meta line cross-fade where they stand in the
// same widgets, the row growing to the title's second line on the queue's curve, the meta line and
// the row below gliding down with it, where the row's words were made anew at once.
TEST_F(DecisionsViewTest, ANewerRecordsWordsCrossFadeInTheRowAsItGrowsOnTheQueuesCurve)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    Inbox inbox = viewInbox();
    inbox.items.push_back(waitingItem("decision-6", InboxKind::decisionRequest, "2026-03-04T12:00:00Z"));
    showSettledOn(inbox, "decision-5");
    AnimationClock animations{*executor};
    const auto rowOf = [this](const std::string& key) -> app::QueueRow* {
        for (auto* row : view->queueRows())
            if (row->item().key == key) return row;
        return nullptr;
    };
    QPointer<app::QueueRow> row = rowOf("decision-5");
    ASSERT_TRUE(row);
    app::QueueRow* below = nullptr;
    for (auto* other : view->queueRows())
        if (other->mapTo(view.get(), QPoint()).y() > row->mapTo(view.get(), QPoint()).y()) below = other;
    ASSERT_NE(below, nullptr);
    const QPointer<app::LimitedLines> title = row->titleView();
    const QPointer<app::ThemedLabel> meta = row->metaLabel();
    const int oneLine = row->height();
    const double metaWas = decisionsDrawnAt(*meta, *view).y();
    const double belowWas = decisionsDrawnAt(*below, *view).y();

    auto item = std::find_if(inbox.items.begin(), inbox.items.end(), [](const InboxItem& i) { return i.key == "decision-5"; });
    item->title = "Keep screenshots once a request is closed, and for how long after the client signs off on it?";
    item->project.name = "Lobby signs";
    model->store()->setReceivedInbox(inbox);
    run();
    ASSERT_EQ(rowOf("decision-5"), row.data());
    EXPECT_EQ(row->titleView(), title.data()) << "the same title takes the new words";
    EXPECT_EQ(row->metaLabel(), meta.data());
    ASSERT_TRUE(title && meta);
    EXPECT_NE(app::fadingTextOf(*title), nullptr) << "the old title fades out where it stood";
    EXPECT_NE(app::fadingTextOf(*meta), nullptr);

    playFrames(animations, 4);
    const int midHeight = row->height();
    const double midTitle = drawnOpacity(*title);
    const double midMeta = decisionsDrawnAt(*meta, *view).y();
    const double midBelow = decisionsDrawnAt(*below, *view).y();
    playFrames(animations, 40);
    const int twoLines = row->height();
    ASSERT_GT(twoLines, oneLine);
    expectPartWay(midHeight, oneLine, twoLines, "the row grows on the curve");
    expectPartWay(midTitle, 0, 1, "the new title fades in");
    expectPartWay(midMeta, metaWas, decisionsDrawnAt(*meta, *view).y(),
                  "the meta line glides down under the title's new line");
    expectPartWay(midBelow, belowWas, decisionsDrawnAt(*below, *view).y(), "the row below glides with it");
    EXPECT_EQ(app::fadingTextOf(*title), nullptr);
    EXPECT_EQ(drawnOpacity(*title), 1);
    EXPECT_EQ(meta->text().toStdString(), "Lobby signs \u00b7 Decision Request");
}

// A newer record of a batch: the header's and a row's words cross-fade where they stand in the
// same widgets, the card growing to the title's second line on the queue's curve and its rows
// gliding down; a selection that moves inside the card fades the rows' titles to their new weight,
// where the rows' titles were made anew and the header took its words at once.
TEST_F(DecisionsViewTest, ABatchCardTakesANewerRecordAndASelectionInPlace)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    Inbox inbox = waitingInbox({waitingProposal("proposal-21", 21, 17, "2026-03-05T07:00:00Z"),
                                waitingProposal("proposal-22", 22, 17, "2026-03-05T08:00:00Z")});
    showSettledOn(inbox, "proposal-21");
    AnimationClock animations{*executor};
    ASSERT_EQ(view->batchCards().size(), 1u);
    const QPointer<app::BatchCard> card = view->batchCards()[0];
    const auto titleOf = [&card](const std::string& key) -> app::LimitedLines* {
        app::RowButton* row = card ? card->row(key) : nullptr;
        return row ? row->findChild<app::LimitedLines*>(QStringLiteral("batchRowTitle")) : nullptr;
    };
    const QPointer<app::LimitedLines> header = card->titleView();
    const QPointer<app::LimitedLines> first = titleOf("proposal-21");
    const QPointer<app::LimitedLines> second = titleOf("proposal-22");
    ASSERT_TRUE(header && first && second);
    // The first selection's fade at rest.
    playFrames(animations, 40);
    const int oneLine = card->height();
    const double rowWas = decisionsDrawnAt(*card->row("proposal-21"), *view).y();

    for (InboxItem& item : inbox.items) {
        item.task->title = "Let clients attach screenshots to requests and keep them with the request once it closes";
        item.knowledgeItem->task = item.task;
    }
    inbox.items[1].title = "Images up to 20 MB each";
    model->store()->setReceivedInbox(inbox);
    run();
    ASSERT_EQ(view->batchCards().size(), 1u);
    ASSERT_EQ(view->batchCards()[0], card.data());
    EXPECT_EQ(card->titleView(), header.data());
    EXPECT_EQ(titleOf("proposal-21"), first.data());
    EXPECT_EQ(titleOf("proposal-22"), second.data()) << "the same row title takes the new words";
    ASSERT_TRUE(header && first && second);
    EXPECT_NE(app::fadingTextOf(*header), nullptr) << "the old title fades out where it stood";
    EXPECT_NE(app::fadingTextOf(*second), nullptr);
    EXPECT_EQ(app::fadingTextOf(*first), nullptr) << "a row whose words stay is left as it is";

    playFrames(animations, 4);
    const int midHeight = card->height();
    const double midHeader = drawnOpacity(*header);
    const double midRow = decisionsDrawnAt(*card->row("proposal-21"), *view).y();
    playFrames(animations, 40);
    const int twoLines = card->height();
    ASSERT_GT(twoLines, oneLine);
    expectPartWay(midHeight, oneLine, twoLines, "the card grows on the curve");
    expectPartWay(midHeader, 0, 1, "the new title fades in");
    expectPartWay(midRow, rowWas, decisionsDrawnAt(*card->row("proposal-21"), *view).y(),
                  "the rows glide down under the title's new line");
    EXPECT_EQ(app::fadingTextOf(*header), nullptr);
    EXPECT_EQ(app::fadingTextOf(*second), nullptr);
    EXPECT_EQ(second->text().toStdString(), "Images up to 20 MB each");

    view->choose("proposal-22");
    EXPECT_EQ(titleOf("proposal-22"), second.data()) << "a selection keeps the rows' titles";
    EXPECT_EQ(titleOf("proposal-21"), first.data());
    ASSERT_TRUE(first && second);
    EXPECT_NE(app::fadingTextOf(*second), nullptr) << "the regular words fade out under the semibold ones";
    EXPECT_NE(app::fadingTextOf(*first), nullptr);
    EXPECT_EQ(app::fadingTextOf(*header), nullptr);
    playFrames(animations, 2);
    const double midSelected = drawnOpacity(*second);
    playFrames(animations, 40);
    expectPartWay(midSelected, 0, 1, "the semibold words fade in");
    EXPECT_EQ(card->height(), twoLines) << "the selected weight takes no other line";
    EXPECT_EQ(second->font().weight(), QFont::DemiBold);
    EXPECT_EQ(first->font().weight(), QFont::Normal);
    EXPECT_EQ(app::fadingTextOf(*second), nullptr);
    EXPECT_EQ(drawnOpacity(*second), 1);
}

// A batch card that grows in place, to its header's or a row's second line, carries the day below
// it down on its own curve, frame by frame, in a queue taller than its view.
TEST_F(DecisionsViewTest, TheDayBelowABatchCardThatGrowsGlidesWithIt)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    const struct {
        const char* what;
        std::function<void(Inbox&)> grow;
    } cases[] = {
        {"the header's title",
         [](Inbox& inbox) {
             for (InboxItem& item : inbox.items)
                 if (item.key != "proposal-30") {
                     item.task->title = "Let clients attach screenshots to requests and keep them once it closes";
                     item.knowledgeItem->task = item.task;
                 }
         }},
        {"a row's title",
         [](Inbox& inbox) {
             inbox.items[1].title = "Images up to 20 MB each, kept with the request once it closes and a year after";
             inbox.items[1].knowledgeItem->title = "";
         }},
    };
    for (const auto& grows : cases) {
        SCOPED_TRACE(grows.what);
        Inbox inbox = waitingInbox({waitingProposal("proposal-21", 21, 17, "2026-03-05T07:00:00Z"),
                                    waitingProposal("proposal-22", 22, 17, "2026-03-05T08:00:00Z"),
                                    waitingProposal("proposal-30", 30, 24, "2026-03-04T08:00:00Z")});
        showSettledOn(inbox, "proposal-21");
        AnimationClock animations{*executor};
        view->resize(1100, 330);
        playFrames(animations, 40);
        run();
        ASSERT_EQ(view->batchCards().size(), 1u);
        const QPointer<app::BatchCard> card = view->batchCards()[0];
        QPointer<QWidget> day;
        for (auto* label : view->findChildren<app::DayLabel*>())
            if (label->text().compare(QStringLiteral("Yesterday"), Qt::CaseInsensitive) == 0) day = label->parentWidget();
        ASSERT_TRUE(day);
        const auto cardEnd = [&] { return decisionsDrawnAt(*card, *view).y() + card->height(); };
        const double cardWas = cardEnd();
        const double dayWas = decisionsDrawnAt(*day, *view).y();
        ASSERT_GE(dayWas, cardWas) << "the day stands below the card";

        grows.grow(inbox);
        model->store()->setReceivedInbox(inbox);
        run();
        ASSERT_EQ(view->batchCards().size(), 1u);
        ASSERT_EQ(view->batchCards()[0], card.data()) << "the card keeps who it is";
        std::vector<double> moves;
        for (int frame = 0; frame < 40 && card && day; ++frame) {
            playFrames(animations, 1);
            const double moved = decisionsDrawnAt(*day, *view).y() - dayWas;
            EXPECT_NEAR(moved, cardEnd() - cardWas, 1) << "the day moves with the card's end, frame " << frame;
            moves.push_back(moved);
        }
        ASSERT_TRUE(card && day);
        const double grew = cardEnd() - cardWas;
        EXPECT_GT(grew, 10) << "the card grows by a line";
        EXPECT_GT(std::count_if(moves.begin(), moves.end(), [grew](double moved) { return moved > 1 && moved < grew - 1; }),
                  2)
            << "the day is seen on its way";
    }
}

// Stands in for the Review run's entry and page: plain boxes of their own size.
class DecisionsRunStandIns {
public:
    DecisionsRunStandIns() : saved_(app::DecisionsSlots::installed())
    {
        auto& screens = app::DecisionsSlots::installed();
        screens.reviewRunEntry = [](std::int64_t, std::function<void()>, QWidget* parent) {
            auto* entry = new QWidget(parent);
            entry->setObjectName(QStringLiteral("standInEntry"));
            entry->setFixedHeight(40);
            return entry;
        };
        screens.reviewRunEntryCount = [](QWidget&, std::int64_t) {};
        screens.reviewRunView = [](app::AppModel&, QWidget* parent) {
            auto* run = new QWidget(parent);
            run->setObjectName(QStringLiteral("standInRun"));
            return run;
        };
    }
    ~DecisionsRunStandIns() { app::DecisionsSlots::installed() = saved_; }

private:
    app::DecisionsSlots saved_;
};

TEST_F(DecisionsViewTest, TheReviewRunEntryFadesInAndOutWhileTheRowsMakeAndGiveBackItsRoom)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    DecisionsRunStandIns standIns;
    showSettledOnQuestion();
    auto* rows = view->findChild<QWidget*>(QStringLiteral("decisionsRows"));
    ASSERT_TRUE(rows);
    const double without = decisionsDrawnAt(*rows, *view).y();
    const auto expectGlide = [&](double from, double to) {
        stepMotions(*view, 0);
        EXPECT_EQ(decisionsDrawnAt(*rows, *view).y(), from) << "drawn where they were";
        stepMotions(*view, 0.3);
        EXPECT_GT(decisionsDrawnAt(*rows, *view).y(), std::min(from, to));
        EXPECT_LT(decisionsDrawnAt(*rows, *view).y(), std::max(from, to));
    };

    view->bucketPicker()->segment(InboxBucket::review)->click();
    run();
    auto* entry = view->findChild<QWidget*>(QStringLiteral("standInEntry"));
    ASSERT_TRUE(entry);
    QWidget* slot = entry->parentWidget();
    const double with = rows->mapTo(view.get(), QPoint(0, 0)).y();
    ASSERT_GT(with, without + 40) << "the entry takes its room above the rows";
    expectGlide(without, with);
    EXPECT_GT(app::motionLookOf(*slot).opacity, 0);
    EXPECT_LT(app::motionLookOf(*slot).opacity, 1) << "it fades in";
    stepMotions(*view, 1);
    run();
    EXPECT_EQ(app::motionLookOf(*slot), app::MotionLook{});
    const QRect stood(slot->mapTo(view.get(), QPoint(0, 0)), slot->size());

    view->bucketPicker()->segment(InboxBucket::answer)->click();
    run();
    EXPECT_FALSE(slot->isVisible());
    QPointer<QWidget> going = leavingPicture(*view);
    ASSERT_TRUE(going) << "the entry fades where it stood";
    EXPECT_EQ(QRect(going->mapTo(view.get(), QPoint(0, 0)), going->size()), stood);
    expectGlide(with, without);
    EXPECT_TRUE(goneAfterMotions(*view, going));
    EXPECT_EQ(decisionsDrawnAt(*rows, *view).y(), without);
}

// The raised pill goes to another bucket on the curve of what switched it: a click's, the
// hand-over of a bucket that emptied, at once for an item brought forward; the segments stay where
// they stand, the selected title's bolder weight included.
TEST_F(DecisionsViewTest, ThePillSlidesOnTheCurveOfWhatSwitchedTheBucketAndNoSegmentMoves)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    const Inbox waiting = waitingInbox({waitingItem("review-1", InboxKind::review, "2026-03-05T07:00:00Z", 18),
                                        waitingItem("decision-5", InboxKind::decisionRequest, "2026-03-04T14:00:00Z", 17),
                                        waitingQuestion("question-88", 88, std::nullopt, "2026-03-04T10:00:00Z")});
    Inbox decidedElsewhere = waiting;
    decidedElsewhere.items.erase(decidedElsewhere.items.begin() + 1);
    // Where each segment starts and how wide it is.
    const auto segments = [this] {
        std::vector<std::pair<int, int>> spans;
        for (const InboxBucket bucket : InboxQueue::buckets) {
            const QRect frame = view->bucketPicker()->segment(bucket)->geometry();
            spans.emplace_back(frame.x(), frame.width());
        }
        return spans;
    };
    struct Case {
        const char* cause;
        InboxBucket lands;
        std::function<void()> switchBucket;
        std::optional<int> slide;
    };
    const std::vector<Case> cases{
        {"a click", InboxBucket::review, [this] { view->bucketPicker()->segment(InboxBucket::review)->click(); },
         app::durationMs(app::Animation::brisk())},
        {"the bucket emptied", InboxBucket::answer,
         [this, &decidedElsewhere] { model->store()->setReceivedInbox(decidedElsewhere); },
         app::durationMs(app::Animation::standard())},
        {"an item brought forward", InboxBucket::answer, [this] { model->setFocusedInboxKey("question-88"); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        showSettledOn(waiting, "decision-5");
        ASSERT_EQ(view->selection().bucket, InboxBucket::decide);
        const auto stood = segments();
        c.switchBucket();
        ASSERT_EQ(view->selection().bucket, c.lands);
        // The pill's slide and the segments' words crossing over, all on the one curve.
        const auto slides = runningDurations(*view->bucketPicker());
        EXPECT_EQ(std::set<int>(slides.begin(), slides.end()), c.slide ? std::set<int>{*c.slide} : std::set<int>{});
        EXPECT_EQ(segments(), stood);
        view.reset();
    }
}

// The selection highlight slides from row to row on the curve of what moved it: a click's, an
// arrow's and an item brought forward's briskly, the move on from an item that went on the settle;
// under Reduce Motion it stands at the new row at once.
TEST_F(DecisionsViewTest, TheHighlightSlidesToTheNewRowOnTheCurveOfWhatMovedIt)
{
    Inbox withoutFirst = threeQuestions();
    withoutFirst.items.erase(withoutFirst.items.begin());
    struct Case {
        const char* cause;
        std::string lands;
        std::function<void()> move;
        int slide;
    };
    const std::vector<Case> cases{
        {"a click", "q3", [this] { view->queueRows().at(2)->button()->click(); },
         app::durationMs(app::Animation::brisk())},
        {"the down arrow", "q2", [this] { QTest::keyClick(view->queueColumn(), Qt::Key_Down); },
         app::durationMs(app::Animation::brisk())},
        {"an item brought forward", "q3", [this] { model->setFocusedInboxKey("q3"); },
         app::durationMs(app::Animation::brisk())},
        {"the selected item settled elsewhere", "q2",
         [this, &withoutFirst] { model->store()->setReceivedInbox(withoutFirst); },
         app::durationMs(app::Animation::standard())},
    };
    for (const bool reduce : {false, true}) {
        app::ManualReduceMotion setting(reduce, QApplication::instance());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.cause) + (reduce ? " under Reduce Motion" : ""));
            showSettledOn(threeQuestions(), "q1");
            app::GlideNamespace* glide = nullptr;
            for (QObject* child : view->findChildren<QObject*>())
                if (auto* space = dynamic_cast<app::GlideNamespace*>(child)) glide = space;
            ASSERT_NE(glide, nullptr);
            AnimationClock animations(*executor);
            c.move();
            ASSERT_EQ(selected(), c.lands);
            EXPECT_EQ(runningDurations(*glide), reduce ? std::vector<int>{} : std::vector<int>{c.slide});
            EXPECT_EQ(glide->sliding().has_value(), !reduce) << "the highlight is drawn between the rows";
            playFrames(animations, 30);
            EXPECT_FALSE(glide->sliding().has_value()) << "it rests on the new row";
            view.reset();
        }
    }
}

// The selected item goes from above the next one: the next one rises into its place, and the
// highlight waits there for it, drawn wherever the rising row already covers it; it never slides
// down to where the next row stood.
TEST_F(DecisionsViewTest, TheHighlightWaitsWhereTheNextRowRisesToWhenTheSelectedItemGoes)
{
    app::ManualReduceMotion setting(false, QApplication::instance());
    // Each question its own words, so the pane that takes the next one shows something else.
    Inbox three = threeQuestions();
    for (InboxItem& item : three.items) item.question->body = "Which formats for " + item.key + "?";
    showSettledOn(three, "q1");
    app::GlideNamespace* glide = nullptr;
    for (QObject* child : view->findChildren<QObject*>())
        if (auto* space = dynamic_cast<app::GlideNamespace*>(child)) glide = space;
    ASSERT_NE(glide, nullptr);
    auto& space = const_cast<QWidget&>(glide->space());
    const auto frameIn = [&space](const QWidget& row) { return QRectF(QRect(row.mapTo(&space, QPoint()), row.size())); };
    const QRectF top = frameIn(*view->queueRows().at(0)->button());
    Inbox withoutFirst = three;
    withoutFirst.items.erase(withoutFirst.items.begin());
    {
        AnimationClock animations(*executor);
        model->store()->setReceivedInbox(withoutFirst);
        ASSERT_EQ(selected(), "q2");
        QApplication::processEvents();
        bool risen = false;
        for (int frame = 0; frame < 12 && glide->sliding(); ++frame) {
            SCOPED_TRACE(frame);
            EXPECT_NEAR(glide->sliding()->top(), top.top(), 1.5) << "the highlight stays at the place the row rises to";
            // Where the rising row already covers the highlight, it is drawn there.
            app::QueueRow* next = view->queueRows().at(0);
            const QRectF drawn = frameIn(*next->button()).translated(drawnOffsetIn(*next->button(), space));
            const QRectF shared = drawn.intersected(*glide->sliding());
            if (shared.height() > 8) {
                risen = true;
                const QImage shot = space.grab().toImage();
                const QPoint inside = shared.adjusted(0, 3, -20, -3).bottomRight().toPoint();
                const QPoint ground(inside.x(), std::min(shot.height() - 2, static_cast<int>(space.height()) - 2));
                EXPECT_NE(shot.pixel(inside), shot.pixel(ground)) << "tinted at " << inside.x() << "," << inside.y();
                // Where the row has yet to rise, the highlight is drawn whole all the same: the
                // fading picture of the item that went carries none of it.
                const int above = static_cast<int>(glide->sliding()->top()) + 4;
                if (drawn.top() > above + 4)
                    EXPECT_EQ(shot.pixel(inside.x(), above), shot.pixel(inside)) << "whole at " << above;
            }
            playFrames(animations, 1);
        }
        EXPECT_TRUE(risen) << "the row reached the highlight while it slid";
    }

    // As a user sees it: the rising row's share is drawn anew in every frame, never a picture of
    // an earlier one. The queue's rows are watched here; the pane's change is another matter.
    view.reset();
    showSettledOn(three, "q1");
    std::vector<std::string> inQueue;
    for (const auto& finding : watchChange(*view, *executor, [&] { model->store()->setReceivedInbox(withoutFirst); }))
        if (finding.find("#decisionsQueue") != std::string::npos) inQueue.push_back(finding);
    EXPECT_EQ(inQueue, std::vector<std::string>{});
}

// The header's numbers roll, and the Review run entry comes or goes, on the curve of what changed
// them: a click's, the inbox's own (the queue's), the hand-over of a bucket that emptied; for an
// item brought forward the count line takes its bucket at once while the entry's room glides with
// the rows.
TEST_F(DecisionsViewTest, TheHeaderFollowsTheCurveOfWhatChangedIt)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    DecisionsRunStandIns standIns;
    const InboxItem question = waitingQuestion("question-88", 88, std::nullopt, "2026-03-04T10:00:00Z");
    const InboxItem review = waitingItem("review-1", InboxKind::review, "2026-03-05T07:00:00Z", 18);
    const InboxItem pastDue = waitingItem("past-due-2", InboxKind::pastDue, "2026-02-20T09:00:00Z", 24);
    const Inbox both = waitingInbox({review, pastDue, question});
    using Lengths = std::vector<int>;
    const int click = app::durationMs(app::Animation::brisk());
    const int handOver = app::durationMs(app::Animation::standard());
    const int inbox = app::durationMs(app::Animation::gentle());
    struct Case {
        const char* cause;
        Inbox shown;
        const char* focused;
        std::function<void()> change;
        Lengths total;
        Lengths countLine;
        Lengths entry;
    };
    const std::vector<Case> cases{
        {"a click", both, "question-88", [this] { view->bucketPicker()->segment(InboxBucket::review)->click(); }, {},
         {click}, {click}},
        {"the inbox", waitingInbox({review, question}), "review-1",
         [this, &both] { model->store()->setReceivedInbox(both); }, {inbox}, {inbox}, {inbox}},
        {"a bucket that emptied", both, "question-88",
         [this, &review, &pastDue] { model->store()->setReceivedInbox(waitingInbox({review, pastDue})); }, {inbox},
         {handOver}, {handOver}},
        {"the review bucket emptied", both, "review-1",
         [this, &question] { model->store()->setReceivedInbox(waitingInbox({question})); }, {inbox}, {handOver},
         {handOver}},
        {"an item brought forward", both, "question-88", [this] { model->setFocusedInboxKey("review-1"); }, {}, {},
         {inbox}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        // The screen's arrival on the test's clock, and over by the change: its entrance is not
        // the change's.
        QWidget host;
        host.resize(1100, 760);
        app::setMotionExecutor(host, executor);
        model->store()->setReceivedInbox(c.shown);
        model->setFocusedInboxKey(c.focused);
        view = std::make_unique<app::DecisionsView>(*model, &host);
        const std::unique_ptr<void, std::function<void(void*)>> dropsFirst(view.get(), [this](void*) { view.reset(); });
        view->resize(host.size());
        host.show();
        QApplication::sendPostedEvents();
        stepMotions(*view, 1);
        run();
        advance(std::chrono::seconds(1));
        auto* slot = view->findChild<QWidget*>(QStringLiteral("decisionsReviewEntry"));
        ASSERT_TRUE(slot);
        const bool shown = slot->isVisible();
        c.change();
        ASSERT_NE(slot->isVisible(), shown) << "the entry comes or goes";
        QWidget* entry = shown ? leavingPicture(*view) : slot;
        ASSERT_TRUE(entry);
        EXPECT_EQ(runningDurations(*view->totalLabel()), c.total);
        EXPECT_EQ(runningDurations(*view->countLine()), c.countLine);
        EXPECT_EQ(lookChangeDurations(*entry), c.entry);
    }
}

TEST_F(DecisionsViewTest, ALeftReviewRunFadesWhereItStoodWhileTheQueueComesBack)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    DecisionsRunStandIns standIns;
    model->setDestination(app::Destination::decisions());
    model->store()->setReceivedInbox(viewInbox());
    model->setFocusedInboxKey("review-1");
    showView();
    QApplication::sendPostedEvents();
    view->startReview();
    run();
    for (int round = 0; round < 3; ++round) QApplication::sendPostedEvents();
    QPointer<QWidget> shownRun = view->findChild<QWidget*>(QStringLiteral("standInRun"));
    ASSERT_TRUE(shownRun);
    QWidget* columns = view->queueColumn()->parentWidget();
    EXPECT_FALSE(columns->isVisible()) << "a run takes the queue's place at once";
    EXPECT_EQ(seenLeavingPicture(*view), nullptr) << "nothing is seen fading as it starts";

    app::leaveReviewRun(*model);
    run();
    EXPECT_TRUE(columns->isVisible());
    QPointer<QWidget> going = seenLeavingPicture(*view);
    ASSERT_TRUE(going) << "the run fades where it stood";
    EXPECT_EQ(going->geometry(), columns->geometry());
    stepMotions(*view, 0);
    EXPECT_EQ(app::motionLookOf(*columns).opacity, 0);
    stepMotions(*view, 0.4);
    EXPECT_GT(app::motionLookOf(*columns).opacity, 0) << "the queue and the pane fade back in";
    EXPECT_LT(app::motionLookOf(*going).opacity, 1);
    EXPECT_TRUE(goneAfterMotions(*view, going));
    EXPECT_EQ(app::motionLookOf(*columns), app::MotionLook{});
    EXPECT_FALSE(shownRun);
}

} // namespace
} // namespace kestrove::test

namespace kestrove::test {
namespace {

// A day group that comes or goes: its label fades where it stands, while its entries drop in from
// 6 points above or slide 24 points to the right as they fade, as a single entry does.
// Under Reduce Motion another bucket's rows fade in where they are seen: while the rows that go keep
// their room, the queue outgrows its view and the rows' box narrows for the scroll bar that comes as
// it grows taller; it takes its new height at once instead of cutting off the batch card fading in
// below its old one.
TEST_F(DecisionsViewTest, UnderReduceMotionAnotherBucketsRowsFadeInSeenAsTheQueueOutgrowsItsView)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    auto inbox = viewInbox();
    for (const std::int64_t id : {1, 2, 3})
        inbox.items.push_back(waitingProposal("proposal-" + std::to_string(id), id, 30, "2026-03-05T08:00:00Z"));
    showSettledOn(inbox, "review-1");
    auto* rows = view->findChild<QWidget*>(QStringLiteral("decisionsRows"));
    ASSERT_NE(rows, nullptr);
    std::optional<QSize> before;
    EXPECT_EQ(watchChange(
                  *view, *executor, [&] { view->pickBucket(InboxBucket::decide); },
                  [&] {
                      if (!before) before = rows->size();
                  },
                  true),
              std::vector<std::string>{});
    ASSERT_TRUE(before);
    ASSERT_EQ(view->batchCards().size(), 1u);
    EXPECT_GT(rows->height(), before->height());
}

TEST_F(DecisionsViewTest, ADayGroupFadesItsLabelInPlaceWhileItsEntriesShift)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    // Two Tasks to review today keep the Review run's entry above the rows throughout.
    auto with = viewInbox();
    with.items.push_back(waitingItem("review-3", InboxKind::review, "2026-03-05T08:00:00Z", 19));
    auto without = with;
    std::erase_if(without.items, [](const InboxItem& item) { return item.key == "past-due-2"; });
    model->store()->setReceivedInbox(without);
    model->setFocusedInboxKey("review-1");
    showView();
    QApplication::sendPostedEvents();
    stepMotions(*view, 1);
    run();
    const auto earlier = [this]() -> app::DayLabel* {
        for (auto* label : view->findChildren<app::DayLabel*>())
            if (label->isVisibleTo(view.get()) && label->text().compare(QStringLiteral("Earlier"), Qt::CaseInsensitive) == 0)
                return label;
        return nullptr;
    };
    ASSERT_FALSE(earlier()) << "nothing earlier yet";
    const auto pastDue = [this]() -> app::QueueRow* {
        for (app::QueueRow* row : view->queueRows())
            if (row->item().key == "past-due-2") return row;
        return nullptr;
    };
    const double eased = Tokens::Motion::easeOutStrong.value(0.5);
    for (const bool coming : {true, false}) {
        // What goes is found before it goes, what comes after it came.
        QPointer<app::DayLabel> label = earlier();
        QPointer<app::QueueRow> entry = pastDue();
        model->store()->setReceivedInbox(coming ? with : without);
        run();
        if (coming) {
            label = earlier();
            entry = pastDue();
        }
        ASSERT_TRUE(label) << coming;
        ASSERT_TRUE(entry) << coming;
        stepMotions(*view, 1e-9);
        const QPointF labelAt = decisionsDrawnAt(*label, *view);
        const QPointF entryAt = decisionsDrawnAt(*entry, *view) - app::motionLookOf(*entry).offset;
        stepMotions(*view, 0.5);
        ASSERT_TRUE(label) << coming;
        EXPECT_EQ(decisionsDrawnAt(*label, *view), labelAt) << "the label stands, " << coming;
        EXPECT_NEAR(drawnOpacity(*label), coming ? eased : 1 - eased, 0.02) << coming;
        const QPointF shift = decisionsDrawnAt(*entry, *view) - entryAt;
        EXPECT_NEAR(shift.x(), coming ? 0 : 24 * eased, 0.6) << coming;
        EXPECT_NEAR(shift.y(), coming ? -6 * (1 - eased) : 0, 0.6) << coming;
        EXPECT_NEAR(drawnOpacity(*entry), coming ? eased : 1 - eased, 0.02) << "faded once, " << coming;
        stepMotions(*view, 1);
        run();
    }
    EXPECT_FALSE(earlier()) << "gone again";

    // A group that comes back while it goes brings its entries back to their place.
    model->store()->setReceivedInbox(with);
    run();
    stepMotions(*view, 1);
    run();
    QPointer<app::QueueRow> entry = pastDue();
    ASSERT_TRUE(entry);
    model->store()->setReceivedInbox(without);
    run();
    stepMotions(*view, 0.5);
    model->store()->setReceivedInbox(with);
    run();
    stepMotions(*view, 1);
    run();
    ASSERT_TRUE(entry);
    EXPECT_EQ(pastDue(), entry.data()) << "the same row";
    EXPECT_EQ(app::motionLookOf(*entry), app::MotionLook{}) << "at its place";
}

// Under Reduce Motion another bucket's rows come once the rows that go have faded, and the count
// line and the pane come with them: while the rows of the bucket left are seen, neither tells of
// the one switched to.
TEST_F(DecisionsViewTest, UnderReduceMotionTheCountLineAndThePaneChangeWithTheRows)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    showSettledOn(viewInbox(), "decision-5");
    AnimationClock animations{*executor};
    playFrames(animations, 40);
    const std::string count = view->countLine()->text().toStdString();
    std::set<std::string> left;
    for (app::QueueRow* row : view->queueRows()) left.insert(row->item().key);
    view->bucketPicker()->segment(InboxBucket::review)->click();
    run();
    const auto paneKey = [this]() -> std::string {
        const auto* detail = dynamic_cast<app::DecisionDetail*>(view->pane());
        return detail ? detail->item().key : view->pane()->objectName().toStdString();
    };
    int held = 0;
    for (int frame = 0; frame < 30; ++frame) {
        const auto rows = view->queueRows();
        const bool come = std::any_of(rows.begin(), rows.end(), [&](app::QueueRow* row) { return !left.contains(row->item().key); });
        if (!come) {
            ++held;
            EXPECT_EQ(view->countLine()->text().toStdString(), count) << "frame " << frame;
            EXPECT_EQ(paneKey(), "decision-5") << "frame " << frame;
        }
        playFrames(animations, 1);
    }
    EXPECT_GE(held, 2) << "the rows that go are seen fading first";
    EXPECT_NE(view->countLine()->text().toStdString(), count);
    EXPECT_EQ(paneKey(), selected());
}

// Under Reduce Motion a day that goes as the Review run's entry comes above the rows fades where it
// was drawn: the entry and the days that stay take their places at once, but what fades stays put.
TEST_F(DecisionsViewTest, UnderReduceMotionADayThatGoesFadesWhereItStoodAsTheReviewEntryComesAbove)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    showSettledOn(waitingInbox({waitingItem("decision-5", InboxKind::decisionRequest, "2026-03-05T09:00:00Z", 17),
                                waitingItem("review-a", InboxKind::review, "2026-03-04T08:00:00Z", 19),
                                waitingItem("review-b", InboxKind::review, "2026-03-04T07:00:00Z", 20)}),
                  "decision-5");
    auto* slot = view->findChild<QWidget*>(QStringLiteral("decisionsReviewEntry"));
    ASSERT_TRUE(slot);
    ASSERT_FALSE(slot->isVisible()) << "no run outside the review bucket";
    QPointer<QWidget> day = view->findChild<QWidget*>(QStringLiteral("decisionsDay"));
    ASSERT_TRUE(day);
    const double stood = decisionsDrawnAt(*day, *view).y();
    std::vector<double> drawn;
    const auto look = [&] {
        if (day && day->isVisible() && drawnOpacity(*day) > 0.05) drawn.push_back(decisionsDrawnAt(*day, *view).y());
    };
    watchChange(*view, *executor, [&] { view->pickBucket(InboxBucket::review); }, look, true);
    ASSERT_TRUE(slot->isVisible()) << "two Tasks to review bring the run's entry";
    ASSERT_GT(drawn.size(), 3u) << "the day is seen fading";
    for (std::size_t frame = 0; frame < drawn.size(); ++frame) EXPECT_NEAR(drawn[frame], stood, 1) << "frame " << frame;
}

} // namespace
} // namespace kestrove::test

namespace kestrove::test {
namespace {

class DecisionsLeavingTest : public DecisionsViewTest, public ::testing::WithParamInterface<bool> {};

// An answered decision leaves its day: it fades where it stood while its room closes, and the days
// below glide up with the room, frame by frame on the queue's one curve from the change's first
// frame, the rows' box following; a day whose last decision goes fades and closes with it. Under
// Reduce Motion nothing moves: what goes fades, and the days below stand at their new places as
// the change is made or as the fade ends, never between.
TEST_P(DecisionsLeavingTest, ADecisionThatGoesClosesItsRoomAsTheDaysBelowGlideUpOnTheOneCurve)
{
    const bool reduce = GetParam();
    app::ManualReduceMotion setting(reduce, QApplication::instance());
    const auto question = [](const char* key, std::int64_t id, const char* when) {
        return waitingQuestion(key, id, std::nullopt, when);
    };
    const Inbox all = waitingInbox({question("q1", 1, "2026-03-05T09:00:00Z"), question("q2", 2, "2026-03-05T08:00:00Z"),
                                    question("q3", 3, "2026-03-04T09:00:00Z"), question("q4", 4, "2026-03-04T08:00:00Z"),
                                    question("q5", 5, "2026-02-20T09:00:00Z")});
    const auto without = [](Inbox inbox, const Keys& keys) {
        std::erase_if(inbox.items, [&keys](const InboxItem& item) {
            return std::find(keys.begin(), keys.end(), item.key) != keys.end();
        });
        return inbox;
    };
    const struct {
        const char* what;
        Keys absent;
        Keys goes;
        bool dayGoes;
    } cases[] = {
        {"one of a day's two", {}, {"q1"}, false},
        {"a day's last two", {}, {"q1", "q2"}, true},
        {"a day's last", {"q1"}, {"q2"}, true},
    };
    const auto dayNamed = [this](const char* name) -> QWidget* {
        for (auto* label : view->findChildren<app::DayLabel*>())
            if (label->text().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return label->parentWidget();
        return nullptr;
    };
    const auto settleOn = [this](const Inbox& inbox) {
        showSettledOn(inbox, "q5");
        AnimationClock animations{*executor};
        playFrames(animations, 40);
        run();
    };
    const auto rowsEnd = [this] {
        auto* rows = view->findChild<QWidget*>(QStringLiteral("decisionsRows"));
        return rows ? decisionsDrawnAt(*rows, *view).y() + rows->height() : 0.0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Inbox shown = without(all, c.absent);
        const Inbox left = without(shown, c.goes);
        settleOn(shown);
        QPointer<QWidget> yesterday = dayNamed("Yesterday");
        QPointer<QWidget> earlier = dayNamed("Earlier");
        ASSERT_TRUE(yesterday && earlier);

        std::vector<double> yesterdayPath;
        std::vector<double> earlierPath;
        std::vector<double> rowsPath;
        std::vector<double> goingSeen;
        const auto found = watchChange(
            *view, *executor, [&] { model->store()->setReceivedInbox(left); },
            [&] {
                ASSERT_TRUE(yesterday && earlier);
                yesterdayPath.push_back(decisionsDrawnAt(*yesterday, *view).y());
                earlierPath.push_back(decisionsDrawnAt(*earlier, *view).y());
                rowsPath.push_back(rowsEnd());
                for (QWidget* picture : view->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                    if (picture->isVisible()) goingSeen.push_back(app::motionLookOf(*picture).opacity);
                for (auto* keyed : view->findChildren<app::KeyedRows*>())
                    for (QWidget* row : keyed->leaving())
                        if (row->isVisible()) goingSeen.push_back(drawnOpacity(*row));
            },
            reduce);
        EXPECT_EQ(found, std::vector<std::string>{});
        ASSERT_GT(yesterdayPath.size(), 4u);
        EXPECT_TRUE(std::any_of(goingSeen.begin(), goingSeen.end(), [](double seen) { return seen > 0.05 && seen < 0.95; }))
            << "what goes is seen fading: " << ::testing::PrintToString(goingSeen);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dayNamed("Today") == nullptr, c.dayGoes);

        // The days end where a fresh layout of what is left puts them.
        view.reset();
        settleOn(left);
        ASSERT_TRUE(dayNamed("Yesterday") && dayNamed("Earlier"));
        const double from = yesterdayPath.front();
        const double to = decisionsDrawnAt(*dayNamed("Yesterday"), *view).y();
        EXPECT_EQ(yesterdayPath.back(), to);
        EXPECT_EQ(earlierPath.back(), decisionsDrawnAt(*dayNamed("Earlier"), *view).y());
        EXPECT_EQ(rowsPath.back(), rowsEnd());
        view.reset();
        const double way = to - from;
        ASSERT_LT(way, -20) << "the days below rise by the room given back";

        if (reduce) {
            // At the old place or the new one, and once at the new one, there for good.
            bool arrived = false;
            for (std::size_t i = 0; i < yesterdayPath.size(); ++i) {
                const double at = yesterdayPath[i];
                EXPECT_TRUE(at == from || at == to) << "frame " << i << " at " << at;
                if (arrived) EXPECT_EQ(at, to) << "frame " << i;
                arrived = arrived || at == to;
            }
            continue;
        }
        // The one curve: each frame the days below stand the share of the way that the queue's
        // curve gives for the time since the change, the rows' box ending with them.
        const app::Animation& curve = app::Animation::gentle();
        int between = 0;
        for (std::size_t i = 1; i < yesterdayPath.size(); ++i) {
            const double seconds = static_cast<double>(i - 1) * 0.016;
            const double expected = from + way * curve.curve.value(std::min(1.0, seconds / curve.duration));
            EXPECT_NEAR(yesterdayPath[i], expected, 2) << "frame " << i << ": " << ::testing::PrintToString(yesterdayPath);
            EXPECT_NEAR(earlierPath[i] - earlierPath.front(), yesterdayPath[i] - from, 1) << "frame " << i;
            EXPECT_NEAR(rowsPath[i] - rowsPath.front(), yesterdayPath[i] - from, 1) << "the box follows, frame " << i;
            if (yesterdayPath[i] < from - 1 && yesterdayPath[i] > to + 1) ++between;
        }
        EXPECT_GT(between, 5) << ::testing::PrintToString(yesterdayPath);
    }
}

INSTANTIATE_TEST_SUITE_P(ReduceMotion, DecisionsLeavingTest, ::testing::Bool());

} // namespace
} // namespace kestrove::test

namespace kestrove::test {
namespace {

class DecisionsBucketSwitchTest : public DecisionsViewTest, public ::testing::WithParamInterface<bool> {};

// The ink of `image` that stays dark when drawn at `opacity` over a light ground, at `at` of `shot`
// or up to `reach` points right of it; all of `image`'s dark pixels when `shot` is none.
long decisionsInkSeen(const QImage& image, const QImage* shot = nullptr, QPoint at = {}, int reach = 0)
{
    long seen = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) < 200 || qGray(pixel) >= 150) continue;
            if (!shot) {
                ++seen;
                continue;
            }
            for (int away = 0; away <= reach; ++away)
                if (const QPoint there = at + QPoint(x + away, y);
                    shot->rect().contains(there) && qGray(shot->pixel(there)) < 200) {
                    ++seen;
                    break;
                }
        }
    return seen;
}

// Switching buckets, a day of the bucket left fades out showing what it showed, its rows' words
// still seen in the first frame (on their way right), not an empty box fading.
TEST_P(DecisionsBucketSwitchTest, ALeavingDayFadesOutShowingItsRows)
{
    app::ManualReduceMotion setting(GetParam(), QApplication::instance());
    showSettledOn(viewInbox(), "decision-5");
    QWidget* day = nullptr;
    for (app::QueueRow* row : view->queueRows())
        if (row->item().key == "decision-5")
            for (QWidget* at = row; at && !day; at = at->parentWidget())
                if (at->objectName() == QLatin1String("decisionsDay")) day = at;
    ASSERT_NE(day, nullptr);
    const QImage was = app::partPicture(*day).toImage();
    const long ink = decisionsInkSeen(was);
    ASSERT_GT(ink, 200);

    AnimationClock animations{*executor};
    view->bucketPicker()->segment(InboxBucket::review)->click();
    playFrames(animations, 1);
    const QImage shot = view->grab().toImage();
    // The day itself, fading in its room, or a picture of it fading where it stood.
    std::vector<QWidget*> fading{day};
    for (auto* picture : view->findChildren<QLabel*>(QStringLiteral("leavingPicture")))
        if (picture->size() == day->size()) fading.push_back(picture);
    long seen = 0;
    for (QWidget* going : fading)
        if (going->isVisible())
            seen = std::max(seen, decisionsInkSeen(was, &shot, going->mapTo(view.get(), app::motionLookOf(*going).offset.toPoint()), 24));
    EXPECT_GT(seen, ink / 2) << "of " << ink;
}

INSTANTIATE_TEST_SUITE_P(ReduceMotion, DecisionsBucketSwitchTest, ::testing::Bool());

} // namespace
} // namespace kestrove::test

namespace kestrove::test {
namespace {

// How far right of `stood` (in `shot`) the dark words of `was` are seen best, 0 to 40 points,
// wherever they glide up or down meanwhile.
int decisionsSeenShift(const QImage& was, const QImage& shot, QPoint stood)
{
    std::vector<QPoint> ink;
    for (int y = 0; y < was.height(); ++y)
        for (int x = 0; x < was.width(); ++x)
            if (const QRgb pixel = was.pixel(x, y); qAlpha(pixel) >= 200 && qGray(pixel) < 150) ink.emplace_back(x, y);
    QPoint best;
    long bestSeen = -1;
    for (int down = -12; down <= 60; ++down)
        for (int shift = 0; shift <= 40; ++shift) {
            long seen = 0;
            for (const QPoint& point : ink)
                if (const QPoint there = stood + point + QPoint(shift, down);
                    shot.rect().contains(there) && qGray(shot.pixel(there)) < 215)
                    ++seen;
            if (seen > bestSeen) {
                bestSeen = seen;
                best = {shift, down};
            }
        }
    return best.x();
}

// The entries of a section that goes are seen sliding right as they fade, frame by frame, as a
// lone entry that goes does: a day whose last entry is settled, and the bucket left by a switch,
// its transcripts' section with it.
TEST_F(DecisionsViewTest, TheEntriesOfASectionThatGoesAreSeenSlidingRight)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    const Inbox all = waitingInbox(
        {
            waitingItem("review-1", InboxKind::review, "2026-03-05T07:00:00Z", 18),
            waitingItem("review-2", InboxKind::review, "2026-03-05T06:00:00Z", 19),
            waitingItem("decision-5", InboxKind::decisionRequest, "2026-03-04T14:00:00Z", 17),
            waitingItem("decision-6", InboxKind::decisionRequest, "2026-03-04T13:00:00Z", 16),
            waitingItem("decision-7", InboxKind::decisionRequest, "2026-03-01T13:00:00Z", 15),
            waitingQuestion("question-88", 88, std::nullopt, "2026-03-04T10:00:00Z"),
            waitingItem("past-due-2", InboxKind::pastDue, "2026-02-20T09:00:00Z", 24),
            waitingItem("client-9", InboxKind::clientRequest, "2026-03-05T09:00:00Z"),
        },
        {waitingTranscript(41), waitingTranscript(42)});
    Inbox settled = all;
    std::erase_if(settled.items, [](const InboxItem& item) { return item.key == "past-due-2"; });
    const struct {
        const char* what;
        const char* focused;
        std::function<void()> change;
        std::vector<std::string> going;
    } cases[] = {
        {"a day whose last entry is settled", "review-1",
         [this, &settled] { model->store()->setReceivedInbox(settled); }, {"past-due-2"}},
        {"the bucket left", "decision-5",
         [this] { view->bucketPicker()->segment(InboxBucket::review)->click(); },
         {"decision-5", "decision-7", "transcript"}},
    };
    for (std::size_t shown = 0; shown < std::size(cases); ++shown) {
        const auto& [what, focused, change, going] = cases[shown];
        SCOPED_TRACE(what);
        showSettledOn(all, focused);
        AnimationClock animations{*executor};
        playFrames(animations, 40);
        std::vector<QWidget*> entries;
        for (const std::string& key : going) {
            if (key == "transcript") {
                ASSERT_FALSE(view->transcriptRows().empty());
                entries.push_back(view->transcriptRows().front());
                continue;
            }
            for (app::QueueRow* row : view->queueRows())
                if (row->item().key == key) entries.push_back(row);
        }
        ASSERT_EQ(entries.size(), going.size());
        std::vector<QImage> pictures;
        std::vector<QPoint> stood;
        for (QWidget* entry : entries) {
            pictures.push_back(app::partPicture(*entry).toImage());
            stood.push_back(entry->mapTo(view.get(), QPoint(0, 0)));
            ASSERT_GT(decisionsInkSeen(pictures.back()), 100);
        }
        change();
        run();
        std::vector<std::vector<int>> shifts(entries.size());
        // Its first frames, while it is still seen well enough to be told apart from what comes.
        for (int frame = 1; frame <= 4; ++frame) {
            playFrame(*executor, animations, std::chrono::milliseconds(16));
            const QImage shot = view->grab().toImage();
            for (std::size_t i = 0; i < entries.size(); ++i)
                shifts[i].push_back(decisionsSeenShift(pictures[i], shot, stood[i]));
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(going[i] + ": " + ::testing::PrintToString(shifts[i]));
            EXPECT_GE(shifts[i].front(), 2) << "it sets off at once";
            EXPECT_LE(shifts[i].front(), 12) << "from where it stood";
            EXPECT_GE(shifts[i].back(), 14) << "it is seen on its way right";
            EXPECT_TRUE(std::is_sorted(shifts[i].begin(), shifts[i].end())) << "never back";
        }
        playFrames(animations, 40);
        view.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace kestrove::test

namespace kestrove::test {
namespace {

// Where `widget` is drawn in `root` and what of it the widgets holding it leave in sight, each
// where it is drawn, their looks' offsets included.
QRect decisionsSeenIn(const QWidget& widget, const QWidget& root)
{
    QRect seen(decisionsDrawnAt(widget, root).toPoint(), widget.size());
    for (const QWidget* at = widget.parentWidget(); at && at != &root; at = at->parentWidget())
        seen &= QRect(decisionsDrawnAt(*at, root).toPoint(), at->size());
    return seen;
}

// Under Reduce Motion a switch to Review brings the run's entry above the queue at once: the call
// transcripts' section that goes fades where it stood, its heading whole, not cut away by the
// rows' box, which takes its new place below the entry as the change is made.
TEST_F(DecisionsViewTest, UnderReduceMotionTheTranscriptsHeadingFadesWholeWhereItStoodAsTheRunEntryComes)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion reduce(true, QApplication::instance());
    showSettledOn(viewInbox(), "decision-5");
    AnimationClock animations{*executor};
    playFrames(animations, 40);
    run();
    auto* section = view->findChild<QWidget*>(QStringLiteral("decisionsTranscripts"));
    ASSERT_TRUE(section);
    const QPointer<QWidget> heading = section->findChild<app::DayLabel*>();
    ASSERT_TRUE(heading);
    const QRect stood = decisionsSeenIn(*heading, *view);
    ASSERT_FALSE(stood.isEmpty());

    view->pickBucket(InboxBucket::review);
    int fading = 0;
    for (int frame = 1; frame <= 14 && heading; ++frame) {
        playFrame(*executor, animations, 16ms);
        if (!heading || !heading->isVisible() || drawnOpacity(*heading) <= 0.02) continue;
        ++fading;
        const QRect seen = decisionsSeenIn(*heading, *view);
        EXPECT_EQ(seen, stood) << "seen " << seen.top() << ".." << seen.bottom() << " where it stood at " << stood.top()
                               << ".." << stood.bottom() << ", frame " << frame;
    }
    EXPECT_GT(fading, 2) << "the heading is seen fading";
    ASSERT_NE(view->findChild<QWidget*>(QStringLiteral("decisionsReviewEntry")), nullptr);
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("decisionsReviewEntry"))->isVisible());
}

// What the window shows in `area` of `part`, as drawn on screen.
QImage decisionsShownOn(QWidget& window, const QWidget& part)
{
    const QRect area(part.mapTo(&window, QPoint()), part.size());
    return window.screen()
        ->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// How many of `shown`'s pixels stand out from its top-left corner's colour.
int decisionsInkOf(const QImage& shown)
{
    const QRgb ground = shown.pixel(0, 0);
    int ink = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (std::abs(qGray(shown.pixel(x, y)) - qGray(ground)) > 60) ++ink;
    return ink;
}

// The queue's header stays drawn through every frame of a switch to the Review bucket that brings
// the run's entry and rebuilds the rows.
TEST_F(DecisionsViewTest, TheQueueHeaderStaysDrawnAsTheReviewEntryComes)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        Inbox inbox = viewInbox();
        inbox.items.push_back(waitingItem("review-2", InboxKind::review, "2026-03-04T07:00:00Z", 19));
        showSettledOn(inbox, "transcript-41");
        auto* header = view->findChild<QWidget*>(QStringLiteral("decisionsHeader"));
        ASSERT_TRUE(header);

        std::vector<int> headerInk;
        watchChange(
            *view, *executor, [&] { view->bucketPicker()->segment(InboxBucket::review)->click(); },
            [&] { headerInk.push_back(decisionsInkOf(decisionsShownOn(*view, *header))); }, reduced);
        ASSERT_GT(headerInk.size(), 1u);
        ASSERT_GT(headerInk.front(), 100);
        for (std::size_t frame = 0; frame < headerInk.size(); ++frame)
            EXPECT_GT(headerInk[frame], headerInk.front() / 2) << "frame " << frame;

        view.reset();
    }
}

} // namespace
} // namespace kestrove::test

namespace kestrove::test {
namespace {

// The Review run's own entry and page in the screen's slots, for as long as it lives.
class DecisionsRunScreens {
public:
    DecisionsRunScreens() : saved_(app::DecisionsSlots::installed()) { app::installReviewRunScreens(); }
    ~DecisionsRunScreens() { app::DecisionsSlots::installed() = saved_; }

private:
    app::DecisionsSlots saved_;
};

// The part of `section` (a day's or the transcripts') from its heading's words down, where it is
// drawn in `root`.
QRegion decisionsHeadedPart(const QWidget& section, const QWidget& root)
{
    const auto* label = section.findChild<app::DayLabel*>();
    if (!label) return {};
    const int top = label->y() + label->contentsMargins().top();
    return QRect(decisionsDrawnAt(section, root).toPoint() + QPoint(0, top), QSize(section.width(), section.height() - top));
}

// Where `under`, drawn in `view`, is seen in `over` (none where it is not): the view there is the
// same without it. `crossed` counts the parts of `over` it was drawn across.
std::optional<QPoint> decisionsSeenThrough(QWidget& view, QWidget& under, const QRegion& over, int& crossed)
{
    const QImage with = view.grab().toImage();
    under.hide();
    const QImage without = view.grab().toImage();
    under.show();
    for (const QRect& part : over & QRect(decisionsDrawnAt(under, view).toPoint(), under.size())) {
        ++crossed;
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) return QPoint(x, y);
    }
    return std::nullopt;
}

// Switching buckets, the days that stay glide past the sections that come and go (the call
// transcripts going to Review and coming back to Decide, the Earlier day the other way round):
// frame by frame, nothing that comes or goes is seen through them from their heading's words
// down, and the Review run entry that goes is not seen through the transcripts rising into its room.
TEST_F(DecisionsViewTest, WhatComesAndGoesOnASwitchIsNotSeenThroughTheDaysGlidingPast)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion still(false, QApplication::instance());
    DecisionsRunScreens screens;
    Inbox inbox = viewInbox();
    inbox.items.push_back(waitingItem("review-2", InboxKind::review, "2026-03-04T07:00:00Z", 19));
    showSettledOn(inbox, "decision-5");
    AnimationClock animations{*executor};
    playFrames(animations, 40);
    const auto sections = [this] {
        std::vector<QWidget*> shown;
        for (const char* name : {"decisionsTranscripts", "decisionsDay"})
            for (auto* section : view->findChildren<QWidget*>(QLatin1String(name)))
                if (section->isVisible()) shown.push_back(section);
        return shown;
    };
    const struct {
        const char* what;
        InboxBucket to;
        bool entryGoes;
    } cases[] = {{"going to Review", InboxBucket::review, false}, {"coming back to Decide", InboxBucket::decide, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int crossed = 0;
        std::set<std::string> comingOrGoing;
        bool entrySeen = false;
        view->bucketPicker()->segment(c.to)->click();
        run();
        for (int frame = 1; frame <= 6; ++frame) {
            playFrame(*executor, animations, 16ms);
            QRegion staying;
            std::vector<QWidget*> moving;
            for (QWidget* section : sections())
                if (drawnOpacity(*section) > 0.99)
                    staying += decisionsHeadedPart(*section, *view);
                else
                    moving.push_back(section);
            for (QWidget* section : moving) {
                const QString heading = section->findChild<app::DayLabel*>()->text();
                comingOrGoing.insert(heading.toUpper().toStdString());
                const auto seen = decisionsSeenThrough(*view, *section, staying, crossed);
                EXPECT_FALSE(seen) << heading.toStdString() << " seen at " << seen->x() << "," << seen->y()
                                   << ", frame " << frame;
            }
            if (!c.entryGoes) continue;
            QWidget* transcripts = nullptr;
            for (QWidget* section : moving)
                if (section->objectName() == QLatin1String("decisionsTranscripts")) transcripts = section;
            ASSERT_TRUE(transcripts) << "frame " << frame;
            for (auto* picture : view->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                if (picture->isVisible() && picture->parentWidget()->objectName() == QLatin1String("decisionsQueueContent")) {
                    entrySeen = true;
                    const auto seen = decisionsSeenThrough(*view, *picture, decisionsHeadedPart(*transcripts, *view), crossed);
                    EXPECT_FALSE(seen) << "the entry seen at " << seen->x() << "," << seen->y() << ", frame " << frame;
                }
        }
        EXPECT_EQ(comingOrGoing, (std::set<std::string>{"CALL TRANSCRIPTS", "EARLIER"}));
        EXPECT_GT(crossed, 0) << "what stays glides past what comes and goes";
        EXPECT_EQ(entrySeen, c.entryGoes) << "the run's entry fades where it stood";
        playFrames(animations, 40);
    }
}

// A second Task to review brings the Review run's entry above the day that stays, which glides down
// out of the entry's room: on frames finer than 16 ms too the day's heading and rows are seen
// whole, the entry's card not drawn over them as it rises into its place.
TEST_F(DecisionsViewTest, TheReviewEntryThatComesIsNotDrawnOverTheDayGlidingDownOutOfItsRoom)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion still(false, QApplication::instance());
    DecisionsRunScreens screens;
    const Inbox one = waitingInbox({waitingItem("review-1", InboxKind::review, "2026-03-05T07:00:00Z", 18)});
    Inbox two = one;
    two.items.push_back(waitingItem("review-2", InboxKind::review, "2026-03-05T06:00:00Z", 19));
    showSettledOn(one, "review-1");
    AnimationClock animations{*executor};
    playFrames(animations, 40);
    auto* slot = view->findChild<QWidget*>(QStringLiteral("decisionsReviewEntry"));
    ASSERT_TRUE(slot);
    ASSERT_FALSE(slot->isVisible());
    model->store()->setReceivedInbox(two);
    run();
    ASSERT_TRUE(slot->isVisible()) << "two Tasks to review bring the entry";
    int crossed = 0;
    for (int frame = 1; frame <= 8; ++frame) {
        playFrame(*executor, animations, 4ms);
        auto* today = view->findChild<QWidget*>(QStringLiteral("decisionsDay"));
        ASSERT_TRUE(today);
        const auto seen = decisionsSeenThrough(*view, *slot, decisionsHeadedPart(*today, *view), crossed);
        EXPECT_FALSE(seen) << "the entry seen over the day at " << seen->x() << "," << seen->y() << ", frame " << frame;
    }
    EXPECT_GT(crossed, 0) << "the day glides down out of the entry's room";
}

} // namespace
} // namespace kestrove::test

namespace kestrove::test {
namespace {

// Switching buckets within one day, the entries of the bucket left slide away and fade at the
// places the other bucket's entries drop in at: those wait until the ones that go have faded from
// sight, so that no frame shows the words of both over each other, and then come in whole. The ones
// that go glide down with their day as it makes room for the Review run's entry that comes with the
// switch, keeping their places among each other, those the day closes over too.
TEST_F(DecisionsViewTest, EntriesThatComeWhereOthersGoWaitUntilThoseHaveFaded)
{
    using namespace std::chrono_literals;
    DecisionsRunScreens screens;
    const Inbox today = waitingInbox({
        waitingItem("client-9", InboxKind::clientRequest, "2026-03-05T09:00:00Z"),
        waitingItem("decision-5", InboxKind::decisionRequest, "2026-03-05T08:00:00Z", 17),
        waitingItem("decision-6", InboxKind::decisionRequest, "2026-03-05T07:30:00Z", 16),
        waitingItem("review-1", InboxKind::review, "2026-03-05T07:00:00Z", 18),
    });
    Inbox withEntry = today;
    withEntry.items.push_back(waitingItem("review-2", InboxKind::review, "2026-03-05T06:00:00Z", 19));
    // The second to review a day earlier: the day that stays closes over every entry that goes,
    // and the day that comes below it rises where they fade.
    Inbox withDayBelow = today;
    withDayBelow.items.push_back(waitingItem("review-2", InboxKind::review, "2026-03-04T06:00:00Z", 19));
    const struct {
        const char* what;
        const Inbox& inbox;
        std::size_t comes;
    } cases[] = {{"one to review", today, 1},
                 {"two to review, with the run's entry", withEntry, 2},
                 {"two to review, the second under a day that comes below", withDayBelow, 2}};
    for (const bool reduced : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (reduced ? " under Reduce Motion" : ""));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            showSettledOn(c.inbox, "decision-5");
            AnimationClock animations{*executor};
            playFrames(animations, 40);
            std::vector<QPointer<QWidget>> going;
            for (app::QueueRow* row : view->queueRows()) going.emplace_back(row);
            ASSERT_EQ(going.size(), 3u);
            const auto frameOf = [this](const QWidget& row) {
                return QRectF(decisionsDrawnAt(row, *view), QSizeF(row.size()));
            };
            std::vector<double> apart{0};
            for (std::size_t i = 1; i < going.size(); ++i) apart.push_back(frameOf(*going[i]).top() - frameOf(*going[i - 1]).top());
            const QPointer<QWidget> day = going.front()->parentWidget();
            const double belowDay = frameOf(*going.front()).top() - decisionsDrawnAt(*day, *view).y();
            view->bucketPicker()->segment(InboxBucket::review)->click();
            run();
            bool goneSeenFading = false;
            for (int frame = 0; frame < 40; ++frame) {
                // Under Reduce Motion they may be made only once the ones that go have faded.
                const auto coming = view->queueRows();
                for (std::size_t i = 0; i < going.size(); ++i) {
                    const auto& row = going[i];
                    if (!row || !row->isVisible()) continue;
                    const double goes = drawnOpacity(*row);
                    if (goes > 0.05 && goes < 0.95) goneSeenFading = true;
                    if (goes <= 0.05) continue;
                    for (app::QueueRow* other : coming)
                        if (frameOf(*row).intersects(frameOf(*other)))
                            EXPECT_LE(drawnOpacity(*other), 0.05)
                                << "frame " << frame << ": one going at " << goes << " under one coming";
                    if (!reduced && i > 0 && going[i - 1] && going[i - 1]->isVisible())
                        EXPECT_NEAR(frameOf(*row).top() - frameOf(*going[i - 1]).top(), apart[i], 1.0)
                            << "frame " << frame << ": the entries that go keep their places";
                    // Their day's heading never glides onto them.
                    if (!reduced && i == 0 && day)
                        EXPECT_NEAR(frameOf(*row).top() - decisionsDrawnAt(*day, *view).y(), belowDay, 1.0)
                            << "frame " << frame << ": the entries that go glide with their day";
                }
                playFrames(animations, 1);
            }
            EXPECT_TRUE(goneSeenFading) << "the entries that go are seen fading";
            const auto coming = view->queueRows();
            ASSERT_EQ(coming.size(), c.comes);
            for (app::QueueRow* other : coming) EXPECT_DOUBLE_EQ(drawnOpacity(*other), 1) << "the ones that come are in";
            view.reset();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// The pane that goes fades where it stood: an item's briskly, the loading state on the curve the
// pane changes on.
TEST_F(DecisionsViewTest, ThePaneThatGoesFadesOnTheCurveOfWhatItShowed)
{
    app::ManualReduceMotion setting(false, QApplication::instance());
    showView();
    const auto leavingPane = [this]() -> QWidget* {
        for (auto* child : view->pane()->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != view->pane() && child->isVisible()) return child;
        return nullptr;
    };
    const struct {
        const char* goes;
        std::function<void()> change;
        int fade;
    } cases[] = {
        {"decisionsLoading", [this] { model->store()->setReceivedInbox(waitingInbox({})); },
         app::durationMs(app::Animation::measured())},
        {"an item's",
         [this] {
             model->store()->setReceivedInbox(
                 waitingInbox({waitingItem("decision-5", InboxKind::decisionRequest, "2026-03-05T08:00:00Z", 17),
                               waitingItem("decision-6", InboxKind::decisionRequest, "2026-03-05T07:00:00Z", 16)}));
             run();
             stepMotions(*view, 1);
             QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             view->queueRows().at(1)->button()->click();
         },
         app::durationMs(app::Animation::quick())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goes);
        const std::string shown = view->pane()->objectName().toStdString();
        if (std::string(c.goes) != "an item's") ASSERT_EQ(shown, c.goes);
        c.change();
        run();
        QWidget* going = leavingPane();
        ASSERT_NE(going, nullptr) << "it fades where it stood";
        EXPECT_EQ(lookChangeDurations(*going), std::vector<int>{c.fade});
        stepMotions(*view, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace kestrove::test

namespace kestrove::test {
namespace {

// What the queue shows of each day heading, row and the Review run entry, by what it shows.
struct DecisionsSeenPart {
    QRect seen;
    double opacity = 0;
};
std::map<std::string, DecisionsSeenPart> decisionsSeenParts(QWidget& view)
{
    std::map<std::string, DecisionsSeenPart> parts;
    for (QWidget* widget : view.findChildren<QWidget*>()) {
        std::string name;
        if (auto* label = dynamic_cast<app::DayLabel*>(widget))
            name = "day " + label->text().toUpper().toStdString();
        else if (auto* row = dynamic_cast<app::QueueRow*>(widget))
            name = "row " + row->item().key;
        else if (dynamic_cast<app::TranscriptQueueRow*>(widget))
            name = "transcript row";
        else if (widget->objectName() == QLatin1String("decisionsReviewEntry"))
            name = "review run entry";
        if (name.empty() || !widget->isVisible() || drawnOpacity(*widget) <= 0.02) continue;
        if (const QRect seen = decisionsSeenIn(*widget, view); !seen.isEmpty()) parts[name] = {seen, drawnOpacity(*widget)};
    }
    return parts;
}

// Under Reduce Motion a switch of buckets that brings or takes the Review run entry: what comes or
// goes fades where it stands, never moving; what stays (the day headings) stands where it stood or
// where it ends, taking that place at once and for good; and no frame shows one part over another,
// a heading on a row that fades or a row that comes on one that goes.
TEST_F(DecisionsViewTest, UnderReduceMotionASwitchThatBringsTheRunEntryMovesNothingAndLaysNothingOverAnother)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    DecisionsRunScreens screens;
    Inbox inbox = viewInbox();
    inbox.items.push_back(waitingItem("review-2", InboxKind::review, "2026-03-04T07:00:00Z", 19));
    const struct {
        const char* what;
        InboxBucket from;
        InboxBucket to;
    } cases[] = {{"to Review", InboxBucket::decide, InboxBucket::review},
                 {"back to Decide", InboxBucket::review, InboxBucket::decide}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        showSettledOn(inbox, c.from == InboxBucket::decide ? "decision-5" : "review-1");
        {
            AnimationClock animations{*executor};
            playFrames(animations, 40);
        }
        std::vector<std::map<std::string, DecisionsSeenPart>> frames;
        watchChange(*view, *executor, [&] { view->bucketPicker()->segment(c.to)->click(); },
                    [&] { frames.push_back(decisionsSeenParts(*view)); }, true);
        ASSERT_GT(frames.size(), 4u);
        std::map<std::string, std::vector<std::pair<std::size_t, DecisionsSeenPart>>> paths;
        for (std::size_t frame = 0; frame < frames.size(); ++frame)
            for (const auto& [name, part] : frames[frame]) paths[name].emplace_back(frame, part);
        ASSERT_TRUE(paths.count("review run entry")) << "the entry comes or goes";
        for (const auto& [name, path] : paths) {
            const bool fades = std::any_of(path.begin(), path.end(), [](const auto& at) { return at.second.opacity < 0.98; });
            bool ended = false;
            for (const auto& [frame, part] : path) {
                if (fades) {
                    EXPECT_EQ(part.seen.topLeft(), path.front().second.seen.topLeft())
                        << name << " moves as it fades, frame " << frame;
                    continue;
                }
                const QPoint at = part.seen.topLeft();
                EXPECT_TRUE(at == path.front().second.seen.topLeft() || at == path.back().second.seen.topLeft())
                    << name << " between its places at " << at.y() << ", frame " << frame;
                if (ended) EXPECT_EQ(at, path.back().second.seen.topLeft()) << name << " goes back, frame " << frame;
                ended = ended || at == path.back().second.seen.topLeft();
            }
        }
        for (std::size_t frame = 0; frame < frames.size(); ++frame)
            for (auto one = frames[frame].begin(); one != frames[frame].end(); ++one)
                for (auto other = std::next(one); other != frames[frame].end(); ++other)
                    EXPECT_FALSE(one->second.seen.intersects(other->second.seen))
                        << one->first << " and " << other->first << " over each other, frame " << frame;
        view.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Switching buckets, a day heading that comes in where a row of the bucket left still fades waits
// until that row has faded from sight: the words of the two never lie over each other, though the
// days glide meanwhile.
TEST_F(DecisionsViewTest, ADayThatComesOnASwitchIsNotSeenOverARowThatGoes)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    DecisionsRunScreens screens;
    Inbox inbox = viewInbox();
    inbox.items.push_back(waitingItem("review-2", InboxKind::review, "2026-03-04T07:00:00Z", 19));
    showSettledOn(inbox, "decision-5");
    {
        AnimationClock animations{*executor};
        playFrames(animations, 40);
    }
    std::vector<std::map<std::string, DecisionsSeenPart>> frames;
    watchChange(*view, *executor, [&] { view->bucketPicker()->segment(InboxBucket::review)->click(); },
                [&] { frames.push_back(decisionsSeenParts(*view)); });
    ASSERT_GT(frames.size(), 4u);
    const auto& before = frames.front();
    const auto& after = frames.back();
    ASSERT_TRUE(after.count("day EARLIER") && !before.count("day EARLIER")) << "the Earlier day comes";
    for (std::size_t frame = 1; frame + 1 < frames.size(); ++frame)
        for (const auto& [coming, day] : frames[frame]) {
            if (coming.rfind("day ", 0) != 0 || before.count(coming) || day.opacity <= 0.05) continue;
            for (const auto& [going, row] : frames[frame]) {
                if (going.rfind("row ", 0) != 0 || after.count(going) || row.opacity <= 0.05) continue;
                EXPECT_FALSE(day.seen.intersects(row.seen))
                    << coming << " at " << day.opacity << " over " << going << " at " << row.opacity << ", frame " << frame;
            }
        }
}

// Where the queue column shows the selection highlight: the top and bottom of the run of its
// tinted pixels down the column near the rows' right edge; none where it shows none.
std::optional<std::pair<int, int>> decisionsHighlightSeen(const QImage& shot, int x)
{
    std::optional<std::pair<int, int>> run;
    for (int y = 0; y < shot.height(); ++y) {
        const QColor pixel = shot.pixelColor(x, y);
        if (pixel.red() - pixel.blue() < 12) continue;
        if (!run) run = std::pair{y, y};
        run->second = y;
    }
    return run;
}

// Switching buckets, the highlight glides from the entry that held it to the new bucket's first,
// a row or a batch card's, seen whole in every frame on its way, not gone with the row that goes
// and back with the one that comes.
TEST_F(DecisionsViewTest, TheHighlightGlidesToTheFirstEntryOfTheBucketSwitchedTo)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    DecisionsRunScreens screens;
    Inbox toRow = viewInbox();
    toRow.items.push_back(waitingItem("review-2", InboxKind::review, "2026-03-04T07:00:00Z", 19));
    Inbox toCard = waitingInbox({waitingItem("review-1", InboxKind::review, "2026-03-05T09:30:00Z", 18),
                                 waitingProposal("proposal-21", 21, 17, "2026-03-05T09:00:00Z"),
                                 waitingProposal("proposal-22", 22, 17, "2026-03-05T08:00:00Z"),
                                 waitingItem("decision-5", InboxKind::decisionRequest, "2026-03-04T14:00:00Z", 16)});
    const struct {
        const char* what;
        const Inbox& inbox;
        std::string from;
        InboxBucket to;
    } cases[] = {{"to a row", toRow, "decision-5", InboxBucket::review},
                 {"into a batch card", toCard, "review-1", InboxBucket::decide}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        showSettledOn(c.inbox, c.from);
        {
            AnimationClock animations{*executor};
            playFrames(animations, 40);
        }
        const int x = view->queueColumn()->mapTo(view.get(), QPoint(app::DecisionsView::queueWidth - 24, 0)).x();
        std::vector<std::optional<std::pair<int, int>>> seen;
        bool wordsFade = false;
        watchChange(*view, *executor, [&] { view->bucketPicker()->segment(c.to)->click(); }, [&] {
            seen.push_back(decisionsHighlightSeen(view->grab().toImage(), x));
            for (const auto* title : view->findChildren<app::LimitedLines*>(QStringLiteral("batchRowTitle")))
                wordsFade = wordsFade || app::fadingTextOf(*title);
        });
        EXPECT_FALSE(wordsFade) << "words never drawn have nothing to fade from";
        ASSERT_GT(seen.size(), 6u);
        ASSERT_TRUE(seen.front() && seen.back());
        ASSERT_NE(selected(), c.from);
        const int from = seen.front()->first;
        const int to = seen.back()->first;
        const int fromHeight = seen.front()->second - seen.front()->first;
        const int toHeight = seen.back()->second - seen.back()->first;
        ASSERT_GT(std::abs(from - to), 40) << "the first entry stands elsewhere";
        int between = 0;
        for (std::size_t frame = 0; frame < seen.size(); ++frame) {
            ASSERT_TRUE(seen[frame]) << "no highlight seen, frame " << frame;
            const int height = seen[frame]->second - seen[frame]->first;
            EXPECT_GE(height, std::min(fromHeight, toHeight) - 3) << "seen whole, frame " << frame;
            EXPECT_LE(height, std::max(fromHeight, toHeight) + 3) << "seen whole, frame " << frame;
            if (seen[frame]->first > std::min(from, to) + 4 && seen[frame]->first < std::max(from, to) - 4) ++between;
        }
        EXPECT_GE(between, 2) << "seen on its way";
        view.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace kestrove::test
namespace kestrove::test {
namespace {

// How strongly `row` shows the selection's yellow where it holds no words: the red over the blue
// of its ground near its trailing edge, as the window shows it.
int decisionsTintOf(const QImage& shot, const QWidget& window, const QWidget& row)
{
    const QColor pixel = shot.pixelColor(row.mapTo(&window, QPoint(row.width() - 8, row.height() / 2)));
    return pixel.red() - pixel.blue();
}

// Under Reduce Motion a click moves the highlight to the row clicked at once: from the first frame
// the row left shows none and the row clicked all of it, and the row between never shows any, a
// transcript's row as a question's and a batch card's.
TEST_F(DecisionsViewTest, UnderReduceMotionTheHighlightIsDrawnAtTheRowClickedAtOnce)
{
    app::ManualReduceMotion reduced(true, QApplication::instance());
    const Inbox inbox = waitingInbox({waitingQuestion("q1", 1, std::nullopt, "2026-03-05T09:00:00Z"),
                                      waitingQuestion("q2", 2, std::nullopt, "2026-03-05T08:00:00Z"),
                                      waitingQuestion("q3", 3, std::nullopt, "2026-03-05T07:00:00Z")},
                                     {waitingTranscript(41), waitingTranscript(42), waitingTranscript(43)});
    const Inbox batch = waitingInbox({waitingProposal("proposal-21", 21, 17, "2026-03-05T09:00:00Z"),
                                      waitingProposal("proposal-22", 22, 17, "2026-03-05T08:00:00Z"),
                                      waitingProposal("proposal-23", 23, 17, "2026-03-05T07:00:00Z")});
    using Rows = std::array<app::RowButton*, 3>;
    const auto cardRow = [this](const char* key) { return view->batchCards().at(0)->row(key); };
    const struct {
        const char* what;
        const Inbox& inbox;
        std::string from;
        std::string to;
        // The row left, the row between and the row clicked.
        std::function<Rows()> rows;
    } cases[] = {
        {"transcripts", inbox, "transcript-41", "transcript-43",
         [this] {
             const auto& rows = view->transcriptRows();
             return Rows{rows.at(0)->button(), rows.at(1)->button(), rows.at(2)->button()};
         }},
        {"questions", inbox, "q1", "q3",
         [this] {
             const auto& rows = view->queueRows();
             return Rows{rows.at(0)->button(), rows.at(1)->button(), rows.at(2)->button()};
         }},
        {"a batch card's rows", batch, "proposal-21", "proposal-23",
         [&cardRow] { return Rows{cardRow("proposal-21"), cardRow("proposal-22"), cardRow("proposal-23")}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        showSettledOn(c.inbox, c.from);
        {
            AnimationClock animations{*executor};
            playFrames(animations, 40);
        }
        const Rows rows = c.rows();
        std::vector<std::array<int, 3>> tints;
        watchChange(
            *view, *executor, [&] { rows[2]->click(); },
            [&] {
                const QImage shot = view->grab().toImage();
                tints.push_back({decisionsTintOf(shot, *view, *rows[0]), decisionsTintOf(shot, *view, *rows[1]),
                                 decisionsTintOf(shot, *view, *rows[2])});
            },
            true);
        ASSERT_EQ(selected(), c.to);
        ASSERT_GE(tints.size(), 2u);
        const auto before = tints.front();
        const auto after = tints.back();
        ASSERT_GT(before[0] - after[0], 8) << "the row left shows the highlight before, not after";
        ASSERT_GT(after[2] - before[2], 8) << "the row clicked shows it after, not before";
        // Within a level or two: the title's words crossing over lie over the row's ground.
        for (std::size_t frame = 1; frame < tints.size(); ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            EXPECT_NEAR(tints[frame][0], after[0], 2) << "the row left shows none of it from the first frame";
            EXPECT_NEAR(tints[frame][1], before[1], 2) << "the row between never shows it";
            EXPECT_NEAR(tints[frame][2], after[2], 2) << "the row clicked shows all of it from the first frame";
        }
        view.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The title of a transcript's row is semibold while its row is the selected one, medium otherwise,
// however the selection came to it.
TEST_F(DecisionsViewTest, ATranscriptsTitleTakesTheSelectedWeightWithItsRow)
{
    showSettledOn(waitingInbox({}, {waitingTranscript(41), waitingTranscript(42)}), "transcript-41");
    const auto weights = [this] {
        std::vector<int> shown;
        for (auto* row : view->transcriptRows())
            shown.push_back(row->findChild<QWidget*>(QStringLiteral("transcriptTitle"))->font().weight());
        return shown;
    };
    ASSERT_EQ(weights(), (std::vector<int>{QFont::DemiBold, QFont::Medium}));
    view->transcriptRows().at(1)->button()->click();
    ASSERT_EQ(selected(), "transcript-42");
    EXPECT_EQ(weights(), (std::vector<int>{QFont::Medium, QFont::DemiBold}));
    QTest::keyClick(view->queueColumn(), Qt::Key_Up);
    ASSERT_EQ(selected(), "transcript-41");
    EXPECT_EQ(weights(), (std::vector<int>{QFont::DemiBold, QFont::Medium}));
}

// With the highlight, a click crosses the titles' weights over, the row left's to the plain and
// the one clicked to the heavier, in both motion settings, a transcript's row as a question's; a
// question row's meta line crosses its shade over with them.
TEST_F(DecisionsViewTest, TheTitlesWeightsCrossFadeWithTheHighlight)
{
    const Inbox inbox = waitingInbox({waitingQuestion("q1", 1, std::nullopt, "2026-03-05T09:00:00Z"),
                                      waitingQuestion("q2", 2, std::nullopt, "2026-03-05T08:00:00Z")},
                                     {waitingTranscript(41), waitingTranscript(42)});
    const struct {
        const char* what;
        std::string from;
        std::function<std::vector<QWidget*>()> titles;
        std::function<void()> clickSecond;
        std::function<std::vector<QWidget*>()> shaded;
    } cases[] = {
        {"transcripts", "transcript-41",
         [this] {
             std::vector<QWidget*> titles;
             for (auto* row : view->transcriptRows()) titles.push_back(row->titleView());
             return titles;
         },
         [this] { view->transcriptRows().at(1)->button()->click(); },
         [] { return std::vector<QWidget*>{}; }},
        {"questions", "q1",
         [this] {
             std::vector<QWidget*> titles;
             for (auto* row : view->queueRows()) titles.push_back(row->titleView());
             return titles;
         },
         [this] { view->queueRows().at(1)->button()->click(); },
         [this] {
             std::vector<QWidget*> metas;
             for (auto* row : view->queueRows()) metas.push_back(row->metaLabel());
             return metas;
         }},
    };
    for (const bool reduce : {false, true}) {
        app::ManualReduceMotion setting(reduce, QApplication::instance());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (reduce ? " under Reduce Motion" : ""));
            showSettledOn(inbox, c.from);
            AnimationClock animations{*executor};
            playFrames(animations, 40);
            const auto titles = c.titles();
            ASSERT_EQ(titles.size(), 2u);
            const int heavier = titles[0]->font().weight();
            const int plain = titles[1]->font().weight();
            ASSERT_GT(heavier, plain);
            const int heights[] = {titles[0]->height(), titles[1]->height()};
            c.clickSecond();
            QCoreApplication::processEvents();
            playFrame(*executor, animations, std::chrono::milliseconds(16));
            EXPECT_NE(app::fadingTextOf(*titles[0]), nullptr) << "the row left's words cross over";
            EXPECT_NE(app::fadingTextOf(*titles[1]), nullptr) << "the clicked row's words cross over";
            for (QWidget* meta : c.shaded())
                EXPECT_NE(app::fadingTextOf(*meta), nullptr) << "a meta line's shade crosses over";
            playFrames(animations, 30);
            EXPECT_EQ(titles[0]->font().weight(), plain);
            EXPECT_EQ(titles[1]->font().weight(), heavier);
            EXPECT_EQ(titles[0]->height(), heights[0]) << "a row keeps its height";
            EXPECT_EQ(titles[1]->height(), heights[1]) << "a row keeps its height";
            view.reset();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

} // namespace
} // namespace kestrove::test
