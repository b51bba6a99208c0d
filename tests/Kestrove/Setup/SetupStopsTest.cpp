#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Setup/ConnectStop.h"
#include "Kestrove/Setup/ConnectStopModel.h"
#include "Kestrove/Setup/FirstTaskStop.h"
#include "Kestrove/Setup/HowItWorksStop.h"
#include "Kestrove/Setup/SetupRail.h"
#include "Kestrove/Setup/SetupView.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Records/AgentConnection.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/History/WorkHistoryTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/ViewTestSupport.h"
#include "tests/Kestrove/Platform/AccessibilityAudit.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Setup/SetupPage.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QPointer>
#include <QAbstractButton>
#include <QApplication>
#include <QEasingCurve>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractScrollArea>
#include <QTest>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

class SetupStopsTest : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        signIn(9, 3, CompanyRole::admin);
        model->setPhase(app::AppPhase::workspace);
        app::setMotionExecutor(host, executor);
        host.resize(1200, 800);
    }

    void TearDown() override
    {
        host.hide();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
    }

    void withBoard(std::vector<TaskSummary> tasks)
    {
        ProjectSummary project;
        project.id = 5;
        project.key = "KV";
        project.name = "Kestrove";
        model->store()->setProjects({project});
        IdTable<std::vector<TaskSummary>> lists;
        lists[5] = std::move(tasks);
        model->store()->setTaskLists(lists);
    }

    static TaskSummary task(std::int64_t id)
    {
        TaskSummary t;
        t.id = id;
        t.identifier = "KV-" + std::to_string(id);
        t.title = "Task " + std::to_string(id);
        t.primaryOwner.name = "Person";
        return t;
    }

    // Answers what the stop's loads asked for with a refusal, so each load ends at once.
    void refuseReads()
    {
        for (int i = 0; i < 5; ++i) answerHeldReads(503);
    }

    // The board loads since the stop took its baseline (loading the Project loads its board too).
    std::size_t taskLoads() const { return sent(HTTPMethod::get, "projects/5/tasks") - boardLoadsBefore; }
    std::size_t boardLoadsBefore = 0;

    QAbstractButton* button(const QWidget& root, const QString& text)
    {
        // Pages built while shown show their parts on the next turn of the event loop.
        QApplication::processEvents();
        for (auto* b : root.findChildren<QAbstractButton*>())
            if (b->text() == text && b->isVisibleTo(&root)) return b;
        return nullptr;
    }

    // The first-Task stop on screen over a board of `tasks`, its first loads refused.
    app::FirstTaskStop* showFirstTaskStop(std::vector<TaskSummary> tasks)
    {
        model->openSetup(SetupStop::firstTask);
        withBoard(std::move(tasks));
        auto* stop = new app::FirstTaskStop(*model, &host);
        host.show();
        run();
        refuseReads();
        // The turn of the event loop that follows showing it.
        QApplication::processEvents();
        return stop;
    }

    QWidget host;
};

TEST_F(SetupStopsTest, FirstTaskStopPollsEveryFourSecondsUntilATaskLands)
{
    auto* stop = showFirstTaskStop({task(1)});
    ASSERT_TRUE(stop->baseline());
    EXPECT_EQ(*stop->baseline(), (std::set<std::int64_t>{1}));
    boardLoadsBefore = sent(HTTPMethod::get, "projects/5/tasks");

    advance(3900ms);
    EXPECT_EQ(taskLoads(), 0u);
    advance(100ms);
    EXPECT_EQ(taskLoads(), 1u);
    refuseReads();
    advance(4s);
    EXPECT_EQ(taskLoads(), 2u);
    refuseReads();

    // A new Task on the board lands: recorded, answered, then its key flips in.
    withBoard({task(1), task(2)});
    run();
    ASSERT_TRUE(stop->landed());
    EXPECT_EQ(model->setup()->taskId, 2);
    EXPECT_EQ(model->setup()->answers.at("firstTask"), "KV-2 landed");
    EXPECT_EQ(model->setupStop(), SetupStop::firstTask);
    EXPECT_EQ(stop->shownKey(), "");
    QPointer<app::FlapDisplay> display = stop->findChild<app::FlapDisplay*>(QStringLiteral("landedKey"));
    ASSERT_TRUE(display);
    EXPECT_EQ(display->content().value, "") << "empty cells first";
    advance(250ms);
    EXPECT_EQ(stop->shownKey(), "KV-2");
    // The same display flips from its empty cells to the identifier.
    ASSERT_TRUE(display);
    EXPECT_EQ(display->content().value, "KV-2");
    ASSERT_FALSE(display->cells().empty());
    EXPECT_TRUE(display->cells().front()->isFlipping());
    refuseReads();
    // The pass that was waiting when it landed loads once more; then the poll has ended.
    advance(4s);
    refuseReads();
    const auto loads = taskLoads();
    advance(12s);
    EXPECT_EQ(taskLoads(), loads);
    EXPECT_TRUE(button(host, "Open Where work stands"));
}

TEST_F(SetupStopsTest, WhoAddedTheLandedTaskJoinsItsCardWhileTheIdentifierFlips)
{
    auto* stop = showFirstTaskStop({task(1)});
    withBoard({task(1), task(2)});
    run();
    advance(250ms);
    const QPointer<app::FlapDisplay> display = stop->findChild<app::FlapDisplay*>(QStringLiteral("landedKey"));
    ASSERT_TRUE(display);
    ASSERT_TRUE(display->cells().front()->isFlipping());

    ASSERT_TRUE(transport->respond(HTTPMethod::get, "tasks/2/history", 200,
                                   encodeJSON(HistoryPage{{workhistory::entry(1, "2026-03-05T09:00:00Z", workhistory::maya)},
                                                          std::nullopt})));
    run();
    EXPECT_EQ(stop->addedByName(), std::optional<std::string>("Maya Okafor"));
    auto* by = stop->findChild<QLabel*>(QStringLiteral("addedBy"));
    ASSERT_NE(by, nullptr);
    EXPECT_EQ(by->text(), "added by Maya Okafor");
    // The same display goes on flipping; the new words fade in beside the owner.
    ASSERT_TRUE(display);
    EXPECT_EQ(stop->findChild<app::FlapDisplay*>(QStringLiteral("landedKey")), display.data());
    EXPECT_TRUE(display->cells().front()->isFlipping());
    stepLookChanges(*by, 0.5);
    EXPECT_GT(app::motionLookOf(*by).opacity, 0);
    EXPECT_LT(app::motionLookOf(*by).opacity, 1);
}

// An agent may give its Task a long title: the landed card shows two lines of it at most, the
// second cut, and the whole title is heard.
TEST_F(SetupStopsTest, ALandedTasksLongTitleStopsAtTwoLinesAndIsHeardWhole)
{
    auto* stop = showFirstTaskStop({task(1)});
    stop->setGeometry(host.rect());
    TaskSummary landing = task(2);
    landing.title = "Let clients attach screenshots to their requests, see them listed under each request with who "
                    "sent them and when, in the order they came, and pick the ones the team should look at first so "
                    "that nothing waits on a person who never saw it and every request shows what it is about at "
                    "a glance";
    withBoard({task(1), landing});
    run();
    QApplication::processEvents();
    auto* title = stop->findChild<QWidget*>(QStringLiteral("landedTitle"));
    ASSERT_TRUE(title && title->isVisible());
    const int line = QFontMetrics(title->font()).lineSpacing();
    EXPECT_LE(title->height(), 2 * line + 2) << "drawn on " << title->height() / line << " lines";
    EXPECT_GT(title->height(), line) << "two lines";
    EXPECT_EQ(test::accessibleRead(*title).name, QString::fromStdString(landing.title));
    advance(300ms);
    refuseReads();
    advance(4s);
    refuseReads();
}

// In a window at its narrowest, the footnote wraps beside the three buttons; as a Task lands and
// "Skip for now" goes, it widens with the buttons' glide, never running under "Back", where it took
// its one-line width at once and its last words were drawn across "Back" for three frames.
TEST_F(SetupStopsTest, TheFootnoteWidensWithTheButtonsGlideAsATaskLands)
{
    app::ManualReduceMotion reduceMotion(false, QApplication::instance());
    host.resize(980 - 340, 640);
    auto* stop = showFirstTaskStop({task(1)});
    stop->setGeometry(host.rect());
    {
        AnimationClock rest(*executor);
        for (int frame = 0; frame < 30; ++frame) {
            advance(16ms);
            rest.advance();
            QApplication::processEvents();
        }
    }
    auto* footnote = stop->findChild<QWidget*>(QStringLiteral("footnote"));
    QAbstractButton* back = button(host, "Back");
    ASSERT_TRUE(footnote && back);
    const int line = QFontMetrics(footnote->font()).lineSpacing();
    ASSERT_GT(footnote->height(), line) << "wrapped beside the buttons";
    double overlap = 0;
    const auto found = watchChange(host, *executor, [&] {
        withBoard({task(1), task(2)});
        run();
    }, [&] {
        const double right = app::LayoutMotion::drawnAt(*footnote).x() + footnote->width();
        overlap = std::max(overlap, right - app::LayoutMotion::drawnAt(*back).x());
    });
    EXPECT_EQ(found, std::vector<std::string>{});
    EXPECT_LE(overlap, 0) << "the footnote reached under Back";
    ASSERT_TRUE(button(host, "Open Where work stands"));
    advance(300ms);
    refuseReads();
    advance(4s);
    refuseReads();
}

TEST_F(SetupStopsTest, ALandingTaskComesInWithTheStandardMotion)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduceMotion(reduce, QCoreApplication::instance());
        auto* stop = showFirstTaskStop({task(1)});
        withBoard({task(1), task(2)});
        run();
        ASSERT_TRUE(stop->landed());
        auto* card = stop->findChild<QWidget*>(QStringLiteral("landedCard"));
        auto* mark = stop->findChild<QWidget*>(QStringLiteral("landedMark"));
        ASSERT_TRUE(card && mark);
        EXPECT_EQ(app::motionLookOf(*card), (app::MotionLook{0, reduce ? QPointF() : QPointF(0, 6)}));
        EXPECT_EQ(app::motionLookOf(*mark).opacity, 0);
        stepMotions(*stop, 1);
        EXPECT_EQ(app::motionLookOf(*card), app::MotionLook{});
        EXPECT_EQ(app::motionLookOf(*mark), app::MotionLook{});
        delete stop;
        refuseReads();
    }

    // Opened on a Task that has already landed: it is simply there.
    auto* stop = showFirstTaskStop({task(1), task(2)});
    auto* card = stop->findChild<QWidget*>(QStringLiteral("landedCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(app::motionLookOf(*card), app::MotionLook{});
}

// Under Reduce Motion nothing in the footer moves as a Task lands: from the first frame the
// buttons stand where they end, "Skip for now" gone from among them, the primary button's new words
// cross-fading at its end place.
TEST_F(SetupStopsTest, UnderReduceMotionTheFooterTakesItsEndPlacesAtOnceAsATaskLands)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    auto* stop = showFirstTaskStop({task(1)});
    stop->setGeometry(host.rect());
    QApplication::processEvents();
    auto* footer = stop->findChild<QWidget*>(QStringLiteral("setupFooter"));
    ASSERT_TRUE(footer && button(*stop, QStringLiteral("Skip for now")));
    const auto places = [footer] {
        std::vector<std::string> shown;
        for (auto* b : footer->findChildren<QAbstractButton*>()) {
            if (!b->isVisible()) continue;
            const QPoint at = b->mapTo(footer, QPoint()) + app::motionLookOf(*b).offset.toPoint();
            shown.push_back(b->text().toStdString() + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()) +
                            " " + std::to_string(b->width()) + "x" + std::to_string(b->height()));
        }
        return shown;
    };
    QWidget* skip = button(*stop, QStringLiteral("Skip for now"));
    // The footer at rest in its new width.
    stepMotions(*stop, 1);
    QApplication::processEvents();
    const QRect skipWas = skip->geometry();
    withBoard({task(1), task(2)});
    run();
    ASSERT_TRUE(stop->landed());
    const auto first = places();
    EXPECT_FALSE(skip->isVisible());
    // It fades out where it stood.
    const auto children = footer->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_TRUE(std::any_of(children.begin(), children.end(), [&](QWidget* child) {
        return child != skip && child->isVisible() && child->geometry() == skipWas;
    }));
    stepMotions(*stop, 1);
    QApplication::processEvents();
    EXPECT_EQ(first, places());
    delete stop;
    refuseReads();
}

// The page waits for a Task that lands where no focus is: its arrival is told once, as it comes;
// one already there when the stop opens is simply read with the page.
TEST_F(SetupStopsTest, ATaskLandingWhileTheStopShowsIsTold)
{
    std::vector<QString> told;
    app::ScopedAnnouncer announcer([&told](QWidget*, const QString& text) { told.push_back(text); });
    auto* stop = showFirstTaskStop({task(1)});
    EXPECT_TRUE(told.empty());
    withBoard({task(1), task(2)});
    run();
    ASSERT_TRUE(stop->landed());
    EXPECT_EQ(told, std::vector<QString>{QStringLiteral("KV-2 landed, Task 2")});
    advance(250ms);
    refuseReads();
    EXPECT_EQ(told.size(), 1u) << "told once";
    delete stop;
    told.clear();

    showFirstTaskStop({task(1), task(2)});
    advance(250ms);
    EXPECT_TRUE(told.empty());
}

// With an agent the stop lists what to say to it, each phrase beside its own copy button: the
// buttons tell which phrase they copy, the mark before a phrase is not read, and the heading the
// page showed before its agent came is read no more.
TEST_F(SetupStopsTest, TheAgentsPhrasesTellWhichOneEachCopyButtonCopies)
{
    auto* stop = showFirstTaskStop({task(1)});
    AgentConnection claude;
    claude.id = 4;
    claude.agentName = "Claude Code";
    claude.lastUsedAt = at("2026-03-05T09:00:00Z");
    model->store()->setAgentConnections({claude});
    run();
    auto* instructions = stop->findChild<QWidget*>(QStringLiteral("agentInstructions"));
    ASSERT_TRUE(instructions);
    QStringList copied;
    for (auto* copy : instructions->findChildren<app::SetupCopyButton*>()) {
        const test::AccessibleRead read = test::accessibleRead(*copy);
        EXPECT_EQ(read.name, QStringLiteral("Copy"));
        copied << read.description;
    }
    EXPECT_EQ(copied, (QStringList{QStringLiteral("Add a card for exporting the board as CSV"),
                                   QStringLiteral("Tidy the setup steps in the README")}));
    for (const auto& finding : unexcused(auditAccessibility(host), "setup-first-task"))
        ADD_FAILURE() << finding;
}

TEST_F(SetupStopsTest, FirstTaskPollStopsWhenTheStopGoes)
{
    auto* stop = showFirstTaskStop({task(1)});
    boardLoadsBefore = sent(HTTPMethod::get, "projects/5/tasks");
    advance(4s);
    EXPECT_EQ(taskLoads(), 1u);
    refuseReads();
    delete stop;
    run();
    refuseReads();
    // The pass whose wait was cut short still loads; no pass follows.
    const auto loads = taskLoads();
    EXPECT_LE(loads, 2u);
    advance(20s);
    EXPECT_EQ(taskLoads(), loads);
}

TEST_F(SetupStopsTest, FirstTaskAddsToTheBacklogAndKeepsTheTitleWhenRefused)
{
    auto* stop = showFirstTaskStop({});
    auto* add = button(host, "Add to the backlog");
    ASSERT_TRUE(add);
    EXPECT_FALSE(add->isEnabled());
    auto* field = host.findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    field->setFocus();
    QTest::keyClicks(field, "  Send the invoice ");
    add = button(host, "Add to the backlog");
    ASSERT_TRUE(add && add->isEnabled());
    add->click();
    run();
    EXPECT_TRUE(stop->adding());
    ASSERT_TRUE(button(host, "Adding"));
    const auto created = transport->heldRequest(HTTPMethod::post, "projects/5/tasks");
    ASSERT_TRUE(created);
    EXPECT_NE(created->body.value_or("").find("\"title\":\"Send the invoice\""), std::string::npos);
    transport->respond(HTTPMethod::post, "projects/5/tasks", 422, R"({"error":"Title is taken"})");
    run();
    EXPECT_FALSE(stop->adding());
    EXPECT_FALSE(model->toasts().empty());
    EXPECT_EQ(host.findChild<QLineEdit*>()->text(), "  Send the invoice ");
    EXPECT_TRUE(button(host, "Add to the backlog")->isEnabled());
}

// Add to the backlog pressed from the keyboard keeps it while the Task is added, heard busy, and
// Return adds nothing more; refused, the keyboard is still on it, unavailable where the title was
// emptied meanwhile.
TEST_F(SetupStopsTest, AddToTheBacklogPressedFromTheKeyboardKeepsItUntilTheAnswer)
{
    auto* stop = showFirstTaskStop({});
    auto* field = host.findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "title emptied meanwhile" : "title kept");
        field->setText(QString());
        QTest::keyClicks(field, "Send the invoice");
        auto* add = button(host, "Add to the backlog");
        ASSERT_TRUE(add);
        const std::size_t before = sent(HTTPMethod::post, "projects/5/tasks");
        ASSERT_TRUE(pressWithKeyboard(*add));
        run();
        ASSERT_TRUE(stop->adding());
        EXPECT_TRUE(keyboardKeptOn(*add, true));
        QTest::keyClick(add, Qt::Key_Return);
        QTest::keyClick(add, Qt::Key_Space);
        run();
        EXPECT_EQ(sent(HTTPMethod::post, "projects/5/tasks"), before + 1);
        if (emptied) {
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
        }
        transport->respond(HTTPMethod::post, "projects/5/tasks", 422, R"({"error":"Title is taken"})");
        run();
        ASSERT_FALSE(stop->adding());
        EXPECT_TRUE(keyboardKeptOn(*add, false, !emptied));
    }
}

// Return in the Task field adds the Task; when it lands the field goes, and the keyboard goes on
// to "Open Where work stands", where it went to "Back", which Space would have pressed.
TEST_F(SetupStopsTest, ReturnInTheTaskFieldLeavesTheKeyboardOnWhatActsNextOnceTheTaskLands)
{
    auto* stop = showFirstTaskStop({task(1)});
    QApplication::setActiveWindow(&host);
    auto* field = host.findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    field->setFocus();
    QTest::keyClicks(field, "Send the invoice");
    QTest::keyClick(field, Qt::Key_Return);
    run();
    ASSERT_TRUE(stop->adding());
    // The Task stands on the board before the create's answer comes.
    TaskSummary made = task(2);
    made.title = "Send the invoice";
    withBoard({task(1), made});
    run();
    QApplication::processEvents();
    ASSERT_TRUE(stop->landed());
    auto* open = button(host, "Open Where work stands");
    ASSERT_TRUE(open);
    EXPECT_EQ(QApplication::focusWidget(), open)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nowhere");
    transport->respond(HTTPMethod::post, "projects/5/tasks", 503, "{}");
    run();
    EXPECT_EQ(QApplication::focusWidget(), open) << "kept as the create ends";
    advance(300ms);
    refuseReads();
    advance(4s);
    refuseReads();
}

TEST_F(SetupStopsTest, ConnectStopPollsAndAnswersWhenTheAgentsChange)
{
    model->openSetup(SetupStop::connectAI);
    auto* stop = new app::ConnectStop(*model, &host);
    host.show();
    run();
    EXPECT_EQ(sent(HTTPMethod::get, "agent_connections"), 1u);
    refuseReads();
    advance(std::chrono::seconds(app::connectPollSeconds));
    EXPECT_EQ(sent(HTTPMethod::get, "agent_connections"), 2u);
    EXPECT_FALSE(model->setup()->isAnswered(SetupStop::connectAI));

    AgentConnection codex;
    codex.id = 1;
    codex.agentName = "Codex";
    codex.connectedAt = at("2026-03-05T09:00:00Z");
    codex.lastUsedAt = at("2026-03-05T09:30:00Z");
    model->store()->setAgentConnections({codex});
    run();
    ASSERT_TRUE(model->setup()->isAnswered(SetupStop::connectAI));
    const std::string answer = model->setup()->answers.at("connectAI");
    EXPECT_NE(answer.find("Codex"), std::string::npos);
    // Answering the status line does not move on.
    EXPECT_EQ(model->setupStop(), SetupStop::connectAI);

    EXPECT_FALSE(stop->openAgent());
    stop->openPanel(SetupAgent::codex);
    EXPECT_EQ(stop->openAgent(), SetupAgent::codex);

    refuseReads();
    host.hide();
    const auto polls = sent(HTTPMethod::get, "agent_connections");
    advance(30s);
    EXPECT_EQ(sent(HTTPMethod::get, "agent_connections"), polls);
}

TEST_F(SetupStopsTest, AnAgentsCardPressedFromTheKeyboardStaysUnderItAsItsStepsOpen)
{
    model->openSetup(SetupStop::connectAI);
    auto* stop = new app::ConnectStop(*model, &host);
    host.show();
    run();
    refuseReads();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    const auto cards = stop->findChildren<QAbstractButton*>(QStringLiteral("agentRow"));
    ASSERT_GE(cards.size(), 2);
    const QPointer<QAbstractButton> card = cards.front();
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Space);
    ASSERT_TRUE(stop->openAgent());
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->hasFocus());
    EXPECT_EQ(stop->findChildren<QAbstractButton*>(QStringLiteral("agentRow")), cards);
    EXPECT_NE(stop->findChild<QWidget*>(QStringLiteral("agentSteps")), nullptr);
    QTest::keyClick(card, Qt::Key_Space);
    EXPECT_FALSE(stop->openAgent());
    EXPECT_TRUE(card->hasFocus());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stop->findChild<QWidget*>(QStringLiteral("agentSteps")), nullptr);
}

// An agent's steps open and close in the stop's column: the cards below glide to their places as
// the steps fade in or out, and under Reduce Motion the steps only fade, their room taken at once
// and given back once they have faded.
TEST_F(SetupStopsTest, AnAgentsStepsOpenAndCloseWithTheCardsBelowGliding)
{
    model->openSetup(SetupStop::connectAI);
    auto* stop = new app::ConnectStop(*model, &host);
    (new QVBoxLayout(&host))->addWidget(stop);
    host.show();
    run();
    refuseReads();
    QApplication::processEvents();
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduceMotion(reduce, QCoreApplication::instance());
        const auto cards = stop->findChildren<QAbstractButton*>(QStringLiteral("agentRow"));
        ASSERT_GE(cards.size(), 2);
        const QPointer<QAbstractButton> last = cards.back();
        const int lastWas = last->mapTo(&host, QPoint()).y();
        double stepsFaded = 1;
        const auto seen = [&] {
            if (auto* steps = stop->findChild<QWidget*>(QStringLiteral("agentSteps")))
                stepsFaded = std::min(stepsFaded, app::motionLookOf(*steps).opacity);
        };
        EXPECT_EQ(watchChange(host, *executor, [&] { stop->openPanel(SetupAgent::claudeCode); }, seen, reduce),
                  std::vector<std::string>{});
        ASSERT_TRUE(last);
        EXPECT_GT(last->mapTo(&host, QPoint()).y(), lastWas) << "the cards below make room for the steps";
        EXPECT_LT(stepsFaded, 0.5) << "the steps fade in";
        EXPECT_EQ(watchChange(host, *executor, [&] { stop->openPanel(SetupAgent::claudeCode); }, {}, reduce),
                  std::vector<std::string>{});
        EXPECT_EQ(last->mapTo(&host, QPoint()).y(), lastWas) << "the room closes again";
    }
}

TEST_F(SetupStopsTest, ServerAgentsPageAnswersAgentsExplained)
{
    model->openSetup(SetupStop::connectAI);
    auto progress = *model->setup();
    progress.chooseRole(SetupRole::operations);
    model->setSetup(progress);
    auto* stop = new app::ConnectStop(*model, &host);
    host.show();
    run();
    EXPECT_TRUE(stop->showsServerPage());
    auto* instead = button(host, "Connect Claude Code instead");
    ASSERT_TRUE(instead);
    instead->click();
    EXPECT_FALSE(stop->showsServerPage());
    EXPECT_EQ(stop->openAgent(), SetupAgent::claudeCode);

    auto* other = new app::ConnectStop(*model, &host);
    other->show();
    auto* go = button(*other, "Continue");
    ASSERT_TRUE(go);
    go->click();
    EXPECT_EQ(model->setup()->answers.at("connectAI"), "Agents explained");
    EXPECT_EQ(model->setupStop(), SetupStop::firstProject);
}

TEST_F(SetupStopsTest, TheRailsRowsCrossFadeToANewProgressAndANewStopOnTheStandardMotion)
{
    model->openSetup();
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        app::SetupRail rail(*model, *model->setupStop());
        const auto rows = rail.rows();
        ASSERT_FALSE(rows.empty());
        auto* first = rows.front();
        const auto before = first->row();
        EXPECT_FALSE(first->leaving());

        auto progress = *model->setup();
        progress.record(before.stop, reduce ? "Second answer" : "First answer");
        model->setSetup(progress);
        EXPECT_EQ(rail.rows(), rows) << "the rows stay and change in place";
        EXPECT_EQ(first->row().note, std::optional<std::string>(reduce ? "Second answer" : "First answer"));
        ASSERT_TRUE(first->leaving());
        EXPECT_EQ(*first->leaving(), before) << "the old look, its note with it, fades out";
        EXPECT_EQ(first->arrival(), 0);
        // The stop put on screen after the answer joins the cross-fade instead of cutting it.
        stepMotions(rail, 0.5);
        const double halfway = first->arrival();
        ASSERT_GT(halfway, 0);
        ASSERT_LT(halfway, 1);
        rail.setCurrent(rows[1]->row().stop);
        EXPECT_TRUE(rows[1]->row().isCurrent);
        ASSERT_TRUE(first->leaving());
        EXPECT_EQ(*first->leaving(), before);
        EXPECT_EQ(first->arrival(), halfway);
        const auto animations = first->findChildren<QVariantAnimation*>();
        ASSERT_EQ(animations.size(), 1);
        const auto& wanted = app::motion(app::Animation::standard(), reduce);
        EXPECT_EQ(animations.front()->duration(), app::durationMs(wanted));
        EXPECT_EQ(animations.front()->easingCurve(), app::easingCurve(wanted));
        stepMotions(rail, 1);
        EXPECT_EQ(first->arrival(), 1);
        EXPECT_FALSE(first->leaving());

        // Another stop on screen, as a click on its row puts it: the old stop's ring fades to a
        // dot while the new one's ring and semibold title fade in, on the page's motion.
        const auto wasCurrent = rows[1]->row();
        const auto becomes = rows.back()->row();
        rail.setCurrent(becomes.stop);
        EXPECT_EQ(rail.rows(), rows);
        for (auto* row : {rows[1], rows.back()}) {
            ASSERT_TRUE(row->leaving());
            EXPECT_EQ(row->arrival(), 0);
            auto fades = row->findChildren<QVariantAnimation*>();
            fades.removeIf([](const QVariantAnimation* fade) { return fade->state() != QAbstractAnimation::Running; });
            ASSERT_EQ(fades.size(), 1);
            EXPECT_EQ(fades.front()->duration(), app::durationMs(wanted));
            EXPECT_EQ(fades.front()->easingCurve(), app::easingCurve(wanted));
        }
        EXPECT_EQ(*rows[1]->leaving(), wasCurrent);
        EXPECT_EQ(*rows.back()->leaving(), becomes);
        EXPECT_TRUE(rows.back()->row().isCurrent);
        stepMotions(rail, 0.5);
        EXPECT_GT(rows.back()->arrival(), 0);
        EXPECT_LT(rows.back()->arrival(), 1);
        stepMotions(rail, 1);
        EXPECT_FALSE(rows.back()->leaving());
        EXPECT_FALSE(rows[1]->leaving());
    }
}

// Where `widget` is drawn within `root`: its place and the motion offsets of it and what holds it.
double setupDrawnTop(const QWidget& widget, const QWidget& root)
{
    double top = widget.mapTo(&root, QPoint(0, 0)).y();
    for (const QWidget* step = &widget; step && step != &root; step = step->parentWidget())
        top += app::motionLookOf(*step).offset.y();
    return top;
}

// Another journey keeps each stop's row: the stops that go fade where they stood, the one that
// comes fades in, and the rows after them glide to their places.
TEST_F(SetupStopsTest, TheRailKeepsEachStopsRowAndGlidesItToItsPlace)
{
    // On the test's own clock: on real time a loaded machine moves the motion on between a step
    // and the look.
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(false, QApplication::instance());
    model->openSetup();
    auto* rail = new app::SetupRail(*model, *model->setupStop(), &host);
    rail->resize(340, 800);
    host.show();
    run();
    QApplication::processEvents();
    std::map<SetupStop, QPointer<app::RailRow>> rows;
    for (auto* row : rail->rows()) rows[row->row().stop] = row;
    ASSERT_EQ(rows.size(), 6u);
    const double taskStood = setupDrawnTop(*rows[SetupStop::firstTask], *rail);

    auto progress = *model->setup();
    progress.start = SetupStart::joinedWithCode;
    model->setSetup(progress);
    ASSERT_EQ(rail->rows().size(), 5u);
    for (const SetupStop stop : {SetupStop::aboutYou, SetupStop::connectAI, SetupStop::howItWorks, SetupStop::firstTask})
        EXPECT_TRUE(std::count(rail->rows().begin(), rail->rows().end(), rows[stop].data())) << "kept, not made again";
    app::RailRow* joined = rail->rows()[2];
    EXPECT_EQ(joined->row().stop, SetupStop::yourProjects);
    stepMotions(*rail, 0);
    EXPECT_EQ(app::motionLookOf(*joined).opacity, 0);
    EXPECT_NEAR(setupDrawnTop(*rows[SetupStop::firstTask], *rail), taskStood, 0.5) << "drawn where it stood";
    ASSERT_TRUE(rows[SetupStop::invite]);
    EXPECT_TRUE(rows[SetupStop::invite]->isVisible()) << "a stop that goes fades where it stood";
    stepMotions(*rail, 0.5);
    const double halfway = setupDrawnTop(*rows[SetupStop::firstTask], *rail);
    EXPECT_LT(halfway, taskStood - 1);
    EXPECT_GT(halfway, taskStood - 68 + 1);
    EXPECT_LT(app::motionLookOf(*rows[SetupStop::invite]).opacity, 1);
    stepMotions(*rail, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NEAR(setupDrawnTop(*rows[SetupStop::firstTask], *rail), taskStood - 68, 0.5);
    EXPECT_TRUE(rows[SetupStop::invite].isNull());
    EXPECT_EQ(app::motionLookOf(*joined), app::MotionLook{});
}

// The footer stands at the bottom of the rail: the note of the first stop fades in while the
// account row above it glides up, the same row throughout; going, it fades before the row glides
// down into its room, never drawn across its words.
TEST_F(SetupStopsTest, TheRailsFooterNoteComesWhileTheAccountRowGlidesAndGoesBeforeIt)
{
    // On the test's own clock: on real time a loaded machine moves the motion on between a step
    // and the look.
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(false, QApplication::instance());
    model->openSetup();
    auto* rail = new app::SetupRail(*model, SetupStop::connectAI, &host);
    rail->resize(340, 800);
    host.show();
    run();
    QApplication::processEvents();
    QPointer<QWidget> account = rail->findChild<QWidget*>(QStringLiteral("railAccount"));
    ASSERT_TRUE(account);
    EXPECT_FALSE(rail->findChild<QLabel*>(QStringLiteral("railNote")));
    const double stood = setupDrawnTop(*account, *rail);

    rail->setCurrent(SetupStop::aboutYou);
    run();
    EXPECT_EQ(rail->findChild<QWidget*>(QStringLiteral("railAccount")), account.data()) << "the same row";
    QLabel* note = rail->findChild<QLabel*>(QStringLiteral("railNote"));
    ASSERT_TRUE(note);
    stepMotions(*rail, 0);
    EXPECT_NEAR(setupDrawnTop(*account, *rail), stood, 0.5) << "drawn where it stood";
    EXPECT_EQ(app::motionLookOf(*note).opacity, 0);
    stepMotions(*rail, 0.1);
    EXPECT_LT(setupDrawnTop(*account, *rail), stood - 1);
    stepMotions(*rail, 1);
    const double risen = setupDrawnTop(*account, *rail);
    EXPECT_LT(risen, stood - 10);
    EXPECT_EQ(app::motionLookOf(*note), app::MotionLook{});
    for (int frame = 0; frame < 3; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));

    rail->setCurrent(SetupStop::connectAI);
    run();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(rail->findChild<QLabel*>(QStringLiteral("railNote")));
    QPointer<QWidget> picture = test::leavingPicture(*rail);
    ASSERT_TRUE(picture) << "the note fades where it stood";
    int fading = 0;
    for (int frame = 0; frame < 40; ++frame) {
        playFrame(*executor, animations, std::chrono::milliseconds(16));
        if (!picture || !picture->isVisible() || drawnOpacity(*picture) < 0.1) break;
        if (drawnOpacity(*picture) < 0.9) ++fading;
        EXPECT_NEAR(setupDrawnTop(*account, *rail), risen, 0.5) << "frame " << frame;
    }
    EXPECT_GT(fading, 1);
    bool glided = false;
    for (int frame = 0; frame < 40; ++frame) {
        playFrame(*executor, animations, std::chrono::milliseconds(16));
        const double top = setupDrawnTop(*account, *rail);
        glided = glided || (top > risen + 1 && top < stood - 1);
    }
    EXPECT_TRUE(glided) << "then the row glides down";
    EXPECT_NEAR(setupDrawnTop(*account, *rail), stood, 0.5);
}

// The note going while the account row still rises for it fades where it stands, and the row stops
// where it is drawn until the note has faded, gliding over none of its words, then glides down.
TEST_F(SetupStopsTest, TheRailsFooterNoteGoingMidGlideFadesBeforeTheAccountRowMoves)
{
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(false, QApplication::instance());
    model->openSetup();
    auto* rail = new app::SetupRail(*model, SetupStop::connectAI, &host);
    rail->resize(340, 800);
    host.show();
    run();
    QApplication::processEvents();
    QPointer<QWidget> account = rail->findChild<QWidget*>(QStringLiteral("railAccount"));
    ASSERT_TRUE(account);
    const double stood = setupDrawnTop(*account, *rail);

    rail->setCurrent(SetupStop::aboutYou);
    run();
    QPointer<QLabel> note = rail->findChild<QLabel*>(QStringLiteral("railNote"));
    ASSERT_TRUE(note);
    for (int frame = 0; frame < 6; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
    const double rising = setupDrawnTop(*account, *rail);
    ASSERT_LT(rising, stood - 1) << "on its way up";
    const double noteTop = setupDrawnTop(*note, *rail);

    rail->setCurrent(SetupStop::connectAI);
    run();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(rail->findChild<QLabel*>(QStringLiteral("railNote")));
    QPointer<QWidget> picture = test::leavingPicture(*rail);
    ASSERT_TRUE(picture) << "the note fades where it stood";
    const double held = setupDrawnTop(*account, *rail);
    EXPECT_NEAR(held, rising, 1.5) << "drawn where it was as the note goes";
    int fading = 0;
    for (int frame = 0; frame < 40; ++frame) {
        playFrame(*executor, animations, std::chrono::milliseconds(16));
        if (!picture || !picture->isVisible() || drawnOpacity(*picture) < 0.1) break;
        ++fading;
        EXPECT_NEAR(setupDrawnTop(*picture, *rail), noteTop, 0.5) << "frame " << frame;
        EXPECT_NEAR(setupDrawnTop(*account, *rail), held, 0.5) << "frame " << frame;
    }
    EXPECT_GT(fading, 2);
    bool glided = false;
    for (int frame = 0; frame < 40; ++frame) {
        playFrame(*executor, animations, std::chrono::milliseconds(16));
        const double top = setupDrawnTop(*account, *rail);
        glided = glided || (top > held + 1 && top < stood - 1);
    }
    EXPECT_TRUE(glided) << "then the row glides down";
    EXPECT_NEAR(setupDrawnTop(*account, *rail), stood, 0.5);
}

// The sample cards take another Project's key in place.
TEST_F(SetupStopsTest, HowItWorksSaysAnotherKeyInItsOwnCards)
{
    model->openSetup(SetupStop::howItWorks);
    withBoard({});
    auto* stop = new app::HowItWorksStop(*model, &host);
    host.show();
    run();
    QPointer<QWidget> waiting = stop->findChild<QWidget*>(QStringLiteral("waitingCard"));
    QPointer<QLabel> brief = stop->findChild<QLabel*>(QStringLiteral("briefLine"));
    ASSERT_TRUE(waiting && brief);
    const QString said = brief->text();
    EXPECT_TRUE(said.contains(QStringLiteral("KV"))) << said.toStdString();

    ProjectSummary other;
    other.id = 5;
    other.key = "OPS";
    other.name = "Operations";
    model->store()->setProjects({other});
    run();
    EXPECT_EQ(stop->findChild<QWidget*>(QStringLiteral("waitingCard")), waiting.data()) << "the same card";
    ASSERT_TRUE(brief);
    EXPECT_EQ(stop->findChild<QLabel*>(QStringLiteral("briefLine")), brief.data());
    EXPECT_TRUE(brief->text().contains(QStringLiteral("OPS"))) << brief->text().toStdString();
    EXPECT_TRUE(stop->findChild<QWidget*>(QStringLiteral("questionLine"))->accessibleName().contains(QStringLiteral("OPS")));
}

// An agent that is found while the landed Task's identifier flips puts its instructions above the
// board: the same display goes on flipping while the instructions fade in and the board glides
// from where it was drawn.
TEST_F(SetupStopsTest, TheFirstTaskStopTakesAnAgentInPlaceWhileTheIdentifierFlips)
{
    // On the test's own clock: on real time a loaded machine moves the motion on between a step
    // and the look.
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto* stop = showFirstTaskStop({task(1)});
    stop->setGeometry(host.rect());
    withBoard({task(1), task(2)});
    run();
    advance(250ms);
    QApplication::processEvents();
    const QPointer<app::FlapDisplay> display = stop->findChild<app::FlapDisplay*>(QStringLiteral("landedKey"));
    ASSERT_TRUE(display);
    ASSERT_TRUE(display->cells().front()->isFlipping());
    QPointer<QWidget> board = stop->findChild<QWidget*>(QStringLiteral("boardCard"));
    ASSERT_TRUE(board);
    stepMotions(*stop->findChild<QWidget*>(QStringLiteral("firstTaskParts")), 1, display.data());
    const double stood = setupDrawnTop(*board, *stop);

    AgentConnection claude;
    claude.id = 4;
    claude.agentName = "Claude Code";
    claude.lastUsedAt = at("2026-03-05T09:00:00Z");
    model->store()->setAgentConnections({claude});
    run();
    EXPECT_EQ(stop->findChild<QWidget*>(QStringLiteral("boardCard")), board.data()) << "the same board";
    ASSERT_TRUE(display);
    EXPECT_EQ(stop->findChild<app::FlapDisplay*>(QStringLiteral("landedKey")), display.data());
    EXPECT_TRUE(display->cells().front()->isFlipping()) << "the flip goes on";
    auto* instructions = stop->findChild<QWidget*>(QStringLiteral("agentInstructions"));
    ASSERT_TRUE(instructions);
    auto* parts = stop->findChild<QWidget*>(QStringLiteral("firstTaskParts"));
    stepMotions(*parts, 0);
    EXPECT_EQ(app::motionLookOf(*instructions).opacity, 0);
    EXPECT_NEAR(setupDrawnTop(*board, *stop), stood, 0.5) << "drawn where it stood, under a heading of another height";
    stepMotions(*parts, 0.5);
    EXPECT_GT(app::motionLookOf(*instructions).opacity, 0);
    stepMotions(*parts, 1);
    EXPECT_NEAR(setupDrawnTop(*board, *stop), board->mapTo(stop, QPoint(0, 0)).y(), 0.5) << "at its place";
    EXPECT_EQ(app::motionLookOf(*instructions), app::MotionLook{});
}

// A Task landing while the agent's instructions show: "Waiting for it" fades where it stood as the
// landed mark fades in, and the section's rule follows the mark's width on the same curve, where
// its end jumped 45 px in the first frame.
class SetupStopsLandingTest : public SetupStopsTest, public testing::WithParamInterface<bool> {};

TEST_P(SetupStopsLandingTest, TheBoardsRuleFollowsTheLandedMarkAsATaskLandsWhileTheAgentWaits)
{
    const bool reduce = GetParam();
    app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
    AgentConnection claude;
    claude.id = 4;
    claude.agentName = "Claude Code";
    claude.lastUsedAt = at("2026-03-05T09:00:00Z");
    model->store()->setAgentConnections({claude});
    auto* stop = showFirstTaskStop({task(1)});
    stop->setGeometry(host.rect());
    {
        AnimationClock rest(*executor);
        for (int frame = 0; frame < 30; ++frame) {
            advance(16ms);
            rest.advance();
            QApplication::processEvents();
        }
    }
    auto* waiting = stop->findChild<QWidget*>(QStringLiteral("waitingForIt"));
    ASSERT_TRUE(waiting && waiting->isVisible());
    const auto found = watchChange(host, *executor, [&] {
        withBoard({task(1), task(2)});
        run();
    }, {}, reduce);
    EXPECT_EQ(found, std::vector<std::string>{});
    auto* mark = stop->findChild<QWidget*>(QStringLiteral("landedMark"));
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_FALSE(waiting->isVisible());
    // The history and the last poll the landing left waiting end.
    advance(300ms);
    refuseReads();
    advance(4s);
    refuseReads();
}

INSTANTIATE_TEST_SUITE_P(BothMotions, SetupStopsLandingTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("reduceMotion") : std::string("motion");
                         });

// An agent that arrives while the stop offers adding changes the heading's words in the sign that
// stays, and the footer's buttons glide to where the buttons that remain now stand.
TEST_F(SetupStopsTest, AnArrivingAgentChangesTheHeadingInPlaceAndGlidesTheFooter)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto* stop = showFirstTaskStop({task(1)});
    stop->setGeometry(host.rect());
    auto* page = stop->findChild<app::SetupPage*>();
    ASSERT_TRUE(page);
    const QPointer<QWidget> sign = page->findChild<QWidget*>(QStringLiteral("setupSign"));
    ASSERT_TRUE(sign);
    AgentConnection claude;
    claude.id = 4;
    claude.agentName = "Claude Code";
    claude.lastUsedAt = at("2026-03-05T09:00:00Z");
    // The field's focus ring and the button's look come to rest first: the watch follows a change
    // from a screen at rest.
    {
        AnimationClock rest(*executor);
        for (int frame = 0; frame < 30; ++frame) {
            advance(16ms);
            rest.advance();
            QApplication::processEvents();
        }
    }
    const auto found = watchChange(host, *executor, [&] {
        model->store()->setAgentConnections({claude});
        run();
    });
    EXPECT_EQ(found, std::vector<std::string>{});
    EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("setupSign")), sign.data()) << "the same heading";
    const QString heard = heardInOrder(*page).join(QStringLiteral(" | "));
    EXPECT_EQ(heard.count(QStringLiteral("Give Claude Code a Task.")), 1) << heard.toStdString();
    EXPECT_FALSE(heard.contains(QStringLiteral("Put your first Task on the board."))) << heard.toStdString();
}

// The rail's account row is one element that says its texts; they are not read again one by one.
TEST_F(SetupStopsTest, TheRailsAccountRowIsOneElement)
{
    model->openSetup();
    app::SetupRail rail(*model, *model->setupStop());
    rail.show();
    auto* account = rail.findChild<QWidget*>(QStringLiteral("railAccount"));
    ASSERT_NE(account, nullptr);
    const test::AccessibleRead read = test::accessibleRead(*account);
    // The name and the company line, its drawn dot not heard, not the initials its circle
    // pictures them by.
    const auto person = model->store()->account();
    const auto company = model->store()->currentCompany();
    ASSERT_TRUE(person && company && company->role == CompanyRole::admin);
    EXPECT_EQ(read.name.toStdString(), person->name + ", " + company->name + ", Company admin");
    EXPECT_EQ(read.children, 0);

    // Read where it stands: after the stops, at the foot of the rail.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&rail);
    ASSERT_TRUE(face);
    std::vector<QObject*> heard;
    for (int index = 0; index < face->childCount(); ++index) heard.push_back(face->child(index)->object());
    const auto footer = std::find(heard.begin(), heard.end(), rail.findChild<QWidget*>(QStringLiteral("railFooter")));
    ASSERT_NE(footer, heard.end());
    ASSERT_FALSE(rail.rows().empty());
    for (auto* row : rail.rows()) EXPECT_LT(std::find(heard.begin(), heard.end(), row), footer);
}

// A rail row pressed from the keyboard becomes the current stop, which Tab passes by, and a page's
// Continue goes with its page: either way the keyboard moves to a control of the page that comes,
// not on down the rail nor nowhere.
TEST_F(SetupStopsTest, TheKeyboardThatOpensAStopLandsOnItsPage)
{
    model->openSetup();
    model->skipSetupStop();
    ASSERT_EQ(model->setupStop(), SetupStop::connectAI);
    app::SetupView view(*model, *model->setupStop());
    view.resize(1200, 800);
    view.show();
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    const struct {
        const char* how;
        std::function<QAbstractButton*()> pressed;
    } presses[] = {
        {"the rail's first row", [&view] { return static_cast<QAbstractButton*>(view.rail()->rows().front()); }},
        {"the page's Continue", [&view, this] { return button(*view.page(), "Continue"); }},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.how);
        QAbstractButton* pressed = press.pressed();
        ASSERT_TRUE(pressed);
        pressed->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), pressed);
        QTest::keyClick(pressed, Qt::Key_Space);
        view.setStop(*model->setupStop());
        run();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus) << "the keyboard went nowhere";
        EXPECT_TRUE(view.page()->isAncestorOf(focus)) << focus->metaObject()->className();
        EXPECT_FALSE(qobject_cast<QAbstractScrollArea*>(focus)) << "a control, not the scrolling pane";
    }
}

TEST_F(SetupStopsTest, TheJourneyScreenWalksItsStopsAndTheRailOpensThem)
{
    model->openSetup();
    app::SetupView view(*model, *model->setupStop());
    view.resize(1200, 800);
    view.show();
    ASSERT_EQ(view.rail()->rows().size(), 6u);
    EXPECT_TRUE(view.findChild<QLabel*>("railNote"));

    // The plain page of a stop still to come moves on with Continue and Skip for now.
    auto* go = button(*view.page(), "Continue");
    ASSERT_TRUE(go);
    go->click();
    EXPECT_EQ(model->setupStop(), SetupStop::connectAI);
    view.setStop(*model->setupStop());
    EXPECT_TRUE(dynamic_cast<app::ConnectStop*>(view.page()));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view.findChild<QLabel*>("railNote"));
    // The first stop was passed without an answer: it is the next open one, so its row opens it.
    auto* first = view.rail()->rows().front();
    EXPECT_TRUE(first->row().canOpen);
    first->click();
    EXPECT_EQ(model->setupStop(), SetupStop::aboutYou);

    model->openSetup(SetupStop::howItWorks);
    view.setStop(SetupStop::howItWorks);
    ASSERT_TRUE(dynamic_cast<app::HowItWorksStop*>(view.page()));
    // The three places are heard by their headings and explanations; their sample cards are not heard.
    const auto headings = view.page()->findChildren<QLabel*>(QStringLiteral("placeHeading"));
    ASSERT_EQ(headings.size(), 3);
    for (auto* heading : headings) EXPECT_EQ(accessibleRead(*heading).role, QAccessible::Heading);
    for (const char* card : {"whereWorkStandsCard", "waitingCard", "briefCard"}) {
        auto* shown = view.page()->findChild<QWidget*>(QLatin1String(card));
        ASSERT_NE(shown, nullptr) << card;
        EXPECT_TRUE(accessibleRead(*shown).hidden) << card;
        EXPECT_EQ(accessibleRead(*shown).children, 0) << card;
    }
    button(*view.page(), "Continue")->click();
    EXPECT_EQ(model->setup()->answers.at("howItWorks"), "Three places seen");
    EXPECT_EQ(model->setupStop(), SetupStop::firstTask);
    model->skipSetupStop();
    EXPECT_FALSE(model->setupStop());
    EXPECT_EQ(model->destination(), app::Destination::overview());
}

} // namespace
} // namespace kestrove::test
