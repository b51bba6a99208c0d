/*
 * Drives the inspector's client section through its links and its sheet, and checks what goes out
 * over the transport and what the section then shows. Requests stay open until a test answers them
 * with respond(), so the state between a click and its answer can be examined. The flags for a
 * running stop and an open sheet live in a state object shared by test and section, whose callback
 * refreshes the section. Task changes reach the section through setInputs(), so a test passes
 * storedTask() in again after the store has changed. The last test goes through the whole facts
 * panel and watches a title fade.
 */
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Inspector/InspectorClient.h"
#include "Kestrove/Inspector/TaskInspectorFacts.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Requests/ShowOnTheWaySheet.h"
#include "Kestrove/Views/TimelineLink.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <map>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using nlohmann::json;

// The id 17 is the key under which the tests later look up the selected request and the Project's
// mode.
ProjectDetail clientSectionProject(ProjectRole role)
{
    ProjectDetail project;
    project.id = 17;
    project.name = "Kestrel Vista";
    project.role = role;
    return project;
}

// KV-42 is shown to Harbour Hotels as "Lobby board", marked, asked for by Mara; the user leads the
// Project.
class InspectorClientTest : public TaskSectionsTest {
protected:
    // The test holds the state together with the section, so flags such as stoppingShow can still
    // be read whatever the section does to its own widgets.
    std::shared_ptr<app::InspectorFactsState> state = std::make_shared<app::InspectorFactsState>();
    std::optional<ProjectDetail> project = clientSectionProject(ProjectRole::lead);
    QWidget host;
    app::InspectorClient* section = nullptr;

    // The order matters: the callback captures the fixture and calls into the section, so it is
    // cleared before the section is deleted. The section was built on the model, so it and
    // anything it left for deferred deletion go before the base class tears down.
    void TearDown() override
    {
        state->changed = nullptr;
        delete section;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TaskSectionsTest::TearDown();
    }
    // The Task is shown first because the section is built from storedTask(), the store's own
    // copy. The callback is set after the section exists, since it uses the section pointer.
    void showSection(const TaskDetail& task)
    {
        showTask(task);
        section = new app::InspectorClient(*model, state, storedTask(), project, &host);
        state->changed = [this] { section->refresh(); };
        host.show();
    }
    // The body of a visibility answer. One flag feeds both shown and marked, so
    // clientAnswer(false) takes back the two together, and the list of requests is empty.
    static std::string clientAnswer(bool shown)
    {
        return json{{"client", {{"company_name", "Harbour Hotels"}, {"open", true}, {"shown", shown},
                                {"marked", shown}, {"requests", json::array()}}}}
            .dump();
    }
};

TEST_F(InspectorClientTest, StopShowingWaitsForItsAnswerAndLeavesTheShowItLink)
{
    showSection(sectionsTask([](json& t) { t["stage"] = stageJSON(502, "Doing", "in_progress", 0); t.erase("maintenance"); }));
    // A second control that can take the keyboard, so that a link losing its focus would have
    // somewhere else to lose it to.
    new QPushButton(QStringLiteral("After"), &host);
    ASSERT_NE(section->stopShowingLink(), nullptr);
    EXPECT_EQ(section->askedLine()->text(), QStringLiteral("Mara Quint asked for this"));
    // A QPointer turns null when its widget is deleted, so the comparisons below fail for a
    // rebuilt link even if the new one happened to get the old address.
    QPointer<QAbstractButton> stop = section->stopShowingLink();
    QPointer<QLabel> asked = section->askedLine();
    ASSERT_TRUE(pressWithKeyboard(*stop));
    run();
    EXPECT_EQ(section->stopShowingLink(), stop.data()) << "the link just clicked stays, only disabled";
    EXPECT_EQ(section->askedLine(), asked.data());
    const auto sent = transport->requests(HTTPMethod::patch, "tasks/4201/concourse_visibility");
    ASSERT_EQ(sent.size(), 1U);
    // Both sides are parsed, so key order and spacing in the body do not matter.
    EXPECT_EQ(json::parse(*sent[0].body), json::parse(R"({"shown":false})"));
    EXPECT_TRUE(state->stoppingShow);
    // The look is asked for, not isEnabled(): Qt takes the focus away from a widget that is really
    // disabled, and the focus has to stay here while the request runs.
    EXPECT_FALSE(app::looksEnabled(*section->stopShowingLink())) << "no second request while one runs";
    EXPECT_EQ(QApplication::focusWidget(), stop.data());
    // Called directly, past the link, to show that the running stop itself holds back a second
    // request. The count below stays at one.
    section->stopShowing();
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::patch, "tasks/4201/concourse_visibility").size(), 1U);

    transport->respond(HTTPMethod::patch, "tasks/4201/concourse_visibility", 200, clientAnswer(false));
    run();
    // The store reloads the Task to take in its new client facts.
    json after = taskDetailFixture();
    after["client"]["shown"] = false;
    after["client"]["requests"] = json::array();
    after["stage"] = stageJSON(502, "Doing", "in_progress", 0);
    after.erase("maintenance");
    // The answer to the PATCH alone need not end the stop, since the Task is read again
    // afterwards. Each round answers that read and any other held request, then moves the clock on
    // by a second; ten rounds bound the wait if the flag does not clear.
    for (int round = 0; round < 10 && state->stoppingShow; ++round) {
        transport->respond(HTTPMethod::get, "tasks/4201", 200, json{{"task", after}}.dump());
        answerEveryHeldRequest(*transport, *executor);
        advance(std::chrono::seconds(1));
    }
    EXPECT_FALSE(state->stoppingShow);
    EXPECT_TRUE(model->toasts().empty()) << "no toast on success";
    // The section still has the Task it was built with. Handing in the reloaded one, with shown
    // now false, is what swaps the stop link for the show link.
    section->setInputs(storedTask(), project);
    EXPECT_EQ(section->stopShowingLink(), nullptr);
    ASSERT_NE(section->showItLink(), nullptr);
    EXPECT_TRUE(section->showItLink()->isVisibleTo(&host));
    EXPECT_EQ(QApplication::focusWidget(), section->showItLink()) << "the keyboard goes to the link in its place";
}

// Pressed from the keyboard, the link keeps the focus while its request runs, so a screen reader
// stays on it to hear the failure and the keyboard can press it again.
TEST_F(InspectorClientTest, AFailedStopReportsAndEnablesTheLinkAgain)
{
    showSection(sectionsTask());
    QAbstractButton* stop = section->stopShowingLink();
    ASSERT_TRUE(pressWithKeyboard(*stop));
    run();
    EXPECT_TRUE(state->stoppingShow);
    EXPECT_EQ(QApplication::focusWidget(), stop);
    EXPECT_FALSE(app::looksEnabled(*stop));
    // The message in this refusal is what the toast has to repeat word for word.
    transport->respond(HTTPMethod::patch, "tasks/4201/concourse_visibility", 422,
                       R"({"error":{"code":"not_allowed","message":"The client portal is closed."}})");
    run();
    EXPECT_FALSE(state->stoppingShow);
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"The client portal is closed."});
    ASSERT_NE(section->stopShowingLink(), nullptr);
    EXPECT_TRUE(section->stopShowingLink()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), section->stopShowingLink());
    // The stored Task was not changed ahead of the answer, so a refusal leaves nothing to undo.
    EXPECT_TRUE(storedTask().client->shown) << "still shown";
}

TEST_F(InspectorClientTest, OpenInRequestsOpensTheFirstRequest)
{
    showSection(sectionsTask());
    section->openRequestLink()->click();
    // Both maps are keyed by the Project's id, 17. The click has to set the request to select, 5,
    // as well as the mode that shows requests.
    EXPECT_EQ(model->selectedRequest().at(17), 5);
    EXPECT_EQ(model->projectModes().at(17), app::ProjectMode::requests);
}

TEST_F(InspectorClientTest, TheSheetSendsTheTrimmedTitleAndClearsItsFlagWhenItCloses)
{
    showSection(sectionsTask());
    section->editTitleLink()->click();
    EXPECT_TRUE(state->showingOnTheWay);
    auto* sheet = section->sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleField()->text(), QStringLiteral("Lobby board")) << "the title the client reads";
    // The second click comes while the sheet is open, and must give back the same sheet rather
    // than stack another on it.
    section->editTitleLink()->click();
    EXPECT_EQ(section->sheet(), sheet) << "one sheet at a time";

    // setText() does not emit textEdited, which Qt keeps for edits made by the user, so the signal
    // is emitted by hand to make the sheet look at the title again. Three spaces trim to nothing,
    // which leaves the button disabled.
    sheet->titleField()->setText(QStringLiteral("   "));
    emit sheet->titleField()->textEdited(QStringLiteral("   "));
    EXPECT_FALSE(sheet->showButton()->isEnabled());
    // The spaces at both ends must be gone from the request: "  Lobby departures " is sent as
    // "Lobby departures".
    sheet->titleField()->setText(QStringLiteral("  Lobby departures "));
    emit sheet->titleField()->textEdited(QStringLiteral("  Lobby departures "));
    ASSERT_TRUE(sheet->showButton()->isEnabled());
    sheet->showButton()->click();
    run();
    const auto sent = transport->requests(HTTPMethod::patch, "tasks/4201/concourse_visibility");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(json::parse(*sent[0].body), json::parse(R"({"shown":true,"title":"Lobby departures"})"));
    EXPECT_TRUE(state->showingOnTheWay) << "open while the title is on its way";
    transport->respond(HTTPMethod::patch, "tasks/4201/concourse_visibility", 200,
                       R"({"client":{"company_name":"Harbour Hotels","open":true,"title":"Lobby departures","shown":true,"marked":false,"requests":[]}})");
    // The sheet's flag clears after the reads that follow the answer, so several rounds of held
    // reads are answered before it is checked.
    for (int round = 0; round < 4; ++round) answerHeldReads();
    EXPECT_EQ(toastMessages(), std::vector<std::string>{});
    EXPECT_FALSE(state->showingOnTheWay);
}

TEST_F(InspectorClientTest, NothingBelowTheHeaderForAGuestOfAnUnsharedTask)
{
    project = clientSectionProject(ProjectRole::guest);
    showSection(sectionsTask([](json& t) {
        t["client"]["shown"] = false;
        t["client"]["requests"] = json::array();
        t.erase("maintenance");
        t["stage"] = stageJSON(502, "Doing", "in_progress", 0);
    }));
    EXPECT_FALSE(section->isVisibleTo(&host));
    // The Task is the same and still not shown. The role alone changes, and the same section has
    // to come back into view and offer the link.
    project = clientSectionProject(ProjectRole::member);
    section->setInputs(storedTask(), project);
    ASSERT_NE(section->showItLink(), nullptr);
    EXPECT_TRUE(section->isVisibleTo(&host));
    EXPECT_EQ(static_cast<app::TimelineLink*>(section->showItLink())->label(),
              "Show it to Harbour Hotels on On the way\u2026");
}

// A client-facing title that goes while the Task stays shown fades out where it stood, the line
// above keeping its height, and one that comes fades in below it; in both motion settings.
TEST_F(InspectorClientTest, AClientTitleThatGoesOrComesFadesWhereItStands)
{
    // Four runs: the title going and coming, each with and without reduced motion. Each run has
    // its own window and its own motion setting, which ends with the loop's scope.
    for (const bool goes : {true, false})
        for (const bool reduced : {false, true}) {
            SCOPED_TRACE(std::string(goes ? "goes" : "comes") + (reduced ? ", under Reduce Motion" : ""));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            // The starting Task is the opposite of the outcome: it carries a title when the title
            // is to go, and has none when one is to come.
            showTask(sectionsTask([goes](json& t) {
                if (!goes) t["client"].erase("title");
            }));
            QWidget window;
            window.resize(320, 1800);
            auto* facts = new app::TaskInspectorFacts(*model, storedTask(), project, &window);
            withNeighbourBelow(window, *facts, 40);
            auto* client = static_cast<app::InspectorClient*>(facts->findChild<QWidget*>(QStringLiteral("inspectorClient")));
            ASSERT_NE(client, nullptr);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            auto* seesIt = client->findChild<QLabel*>(QStringLiteral("clientSeesIt"));
            auto* title = client->findChild<QLabel*>(QStringLiteral("clientTitle"));
            ASSERT_NE(seesIt, nullptr);
            // Measured before the change, as the height the line above must keep at every step and
            // at the end.
            const int linesHeight = seesIt->height();
            TaskDetail changed = storedTask();
            if (goes)
                changed.client->title.reset();
            else
                changed.client->title = "Lobby board";
            std::map<const QWidget*, bool> pictures;
            // Both start at the value that proves nothing: tallest can just grow from 0, and
            // faintest just fall from 1. A title that appears at full strength leaves faintest at
            // 1 and fails the check for less than 0.5.
            int tallest = 0;
            double faintest = 1;
            // The first callback makes the change and the second takes samples while it plays out.
            // Looking at the end state alone would miss a line that grows for a moment or a title
            // that jumps in.
            const auto found = watchChange(
                window, *executor, [&] { facts->setInputs(changed, project); },
                [&] {
                    noteLeavingPicturesInk(window, pictures);
                    tallest = std::max(tallest, seesIt->height());
                    if (!goes && title->isVisible()) faintest = std::min(faintest, drawnOpacity(*title));
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>());
            EXPECT_EQ(seesIt->height(), linesHeight) << "the line above keeps its height";
            EXPECT_EQ(tallest, linesHeight);
            EXPECT_EQ(title->isVisibleTo(client), !goes);
            auto* lines = client->findChild<QWidget*>(QStringLiteral("clientVisibility"));
            // QRect::bottom() is the last row inside the rectangle, so one is added to get a
            // height: a title at y 20 that is 16 tall has its bottom at 35, and the lines must be
            // 36 tall.
            EXPECT_EQ(lines->height(), goes ? seesIt->height() : title->geometry().bottom() + 1)
                << "the lines end as tall as what they show";
            if (goes) {
                EXPECT_FALSE(pictures.empty()) << "the title vanished instead of fading";
                for (const auto& [picture, inked] : pictures) EXPECT_TRUE(inked) << "a picture with nothing in it";
            } else {
                EXPECT_LT(faintest, 0.5) << "the title came in at once";
            }
            // Deleted here, with its deferred deletions, so that no panel from this run is left
            // when the next one shows another Task.
            delete facts;
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

} // namespace
} // namespace kestrove::test
