/*
 * Checks how a call transcript that waits for a Project is shown and decided. The first tests call
 * plain functions that turn a transcript, a selection, a time and a locale into texts and button
 * states. The later ones drive the real widgets: ticks form the selection, place or dismiss sends
 * one request and marks the pane as working, and the held transport lets a test look at that state
 * before it answers. Success reloads the queue and then the inbox; a refusal gives the pane back
 * with its ticks.
 */
#include "Kestrove/Company/TranscriptQueue.h"

#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Platform/BusyHold.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace kestrove::test {
namespace {

using app::ProjectIdSet;

// Ages in the tests are measured from the fixed creation time, 08:00Z on 5 March: with a now of
// 10:00Z the transcript is "2 hr. ago".
CallTranscript queuedTranscript(std::int64_t id, std::string title, std::optional<std::string> detail = std::nullopt)
{
    CallTranscript transcript;
    transcript.id = id;
    transcript.title = std::move(title);
    transcript.status = CallTranscriptStatus::needsProject;
    transcript.detail = std::move(detail);
    transcript.addedBy = Person{.id = 3, .name = "Priya Nair", .initials = "PN", .kind = ActorKind::human};
    transcript.createdAt = at("2026-03-05T08:00:00Z");
    return transcript;
}

// A Project counts as archived because archivedAt has a value; the date itself plays no part. The
// key is made from the id, so 12 gives "P12".
ProjectSummary queueProject(std::int64_t id, std::string name, bool archived = false)
{
    ProjectSummary project;
    project.id = id;
    project.name = std::move(name);
    project.key = "P" + std::to_string(id);
    project.routeColour = RouteColour::green;
    if (archived) project.archivedAt = at("2026-03-01T09:00:00Z");
    return project;
}

TEST(TranscriptQueueModel, AgeIsJustNowWithinAMinuteEitherWayElseTheLocalesRelativeText)
{
    const Instant now = at("2026-03-05T10:00:00Z");
    struct Case {
        Duration since;
        std::string age;
    };
    // A positive since lies in the past, a negative one in the future. The limit is exact: 59
    // seconds is still "just now", 60 is "1 min. ago". Larger spans move to the next unit, so 26
    // hours reads "yesterday" and 9 days "last wk.".
    const Case cases[] = {
        {30s, "just now"},   {-30s, "just now"},       {59s, "just now"}, {60s, "1 min. ago"},
        {2h, "2 hr. ago"},   {-2h, "in 2 hr."},        {26h, "yesterday"}, {9 * 24h, "last wk."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        // The locale is passed in, not taken from the machine, so the expected texts hold wherever
        // the test runs.
        EXPECT_EQ(app::transcriptAge(now - c.since, now, "en_US"), c.age);
    }
    // The view tests expect this same key among the model's settled inbox keys, so the two have to
    // agree.
    EXPECT_EQ(app::transcriptInboxKey(41), "transcript-41");
}

TEST(TranscriptQueueModel, TheRowSaysWhatItAsksAndHowOldItIs)
{
    const auto transcript = queuedTranscript(41, "Harbour Hotels weekly call");
    const auto row = app::transcriptQueueRowModel(transcript, true, at("2026-03-05T10:00:00Z"), "en_US");
    EXPECT_EQ(row, (app::TranscriptQueueRowModel{"Harbour Hotels weekly call", true, "Choose its Projects", "2 hr. ago"}));
    EXPECT_FALSE(app::transcriptQueueRowModel(transcript, false, at("2026-03-05T10:00:00Z"), "en_US").selected);
}

TEST(TranscriptQueueModel, ThePrimaryButtonNeedsAShownTickAndNoAnswerOnItsWay)
{
    // Neither in order of id nor of name, so an ascending result cannot simply be the order of
    // this list. Project 9 is archived and must never be offered or sent.
    const std::vector<ProjectSummary> projects{queueProject(12, "Comet"), queueProject(3, "Atlas"),
                                               queueProject(7, "Beacon"), queueProject(9, "Dune", true)};
    struct Case {
        const char* what;
        ProjectIdSet selection;
        bool working;
        std::vector<ProjectSummary> projects;
        std::string primaryTitle;
        bool primaryEnabled;
        bool dismissEnabled;
        std::vector<std::int64_t> chosen;
        std::optional<std::string> message;
    };
    // What is chosen is the selection without archived Projects: {9, 3} gives {3} and a message
    // for 1 Project, while {9} alone gives nothing and no message. The primary button needs
    // something chosen and no work under way; the dismiss button depends on the work alone.
    const Case cases[] = {
        {"nothing ticked", {}, false, projects, "Add to these Projects", false, true, {}, std::nullopt},
        {"one", {7}, false, projects, "Add to these Projects", true, true, {7}, "Transcript added to 1 Project."},
        {"three, sent in ascending order", {12, 3, 7}, false, projects, "Add to these Projects", true, true,
         {3, 7, 12}, "Transcript added to 3 Projects."},
        {"working", {12}, true, projects, "Adding", false, false, {12}, "Transcript added to 1 Project."},
        {"a ticked Project archived meanwhile is neither sent nor counted", {9, 3}, false, projects,
         "Add to these Projects", true, true, {3}, "Transcript added to 1 Project."},
        {"only an archived one ticked", {9}, false, projects, "Add to these Projects", false, true, {}, std::nullopt},
        {"no open Projects", {}, false, {queueProject(9, "Dune", true)}, "Add to these Projects", false, true, {},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::TranscriptDecisionInputs inputs;
        inputs.transcript = queuedTranscript(41, "Weekly call");
        inputs.selection = c.selection;
        inputs.working = c.working;
        inputs.projects = c.projects;
        inputs.now = at("2026-03-05T10:00:00Z");
        inputs.zone = "UTC";
        inputs.locale = "en_GB";
        const auto model = app::transcriptDecisionModel(inputs);
        EXPECT_EQ(model.primaryTitle, c.primaryTitle);
        EXPECT_EQ(model.primaryEnabled, c.primaryEnabled);
        EXPECT_EQ(model.dismissEnabled, c.dismissEnabled);
        EXPECT_EQ(model.chosen, c.chosen);
        EXPECT_EQ(model.placedMessage, c.message);
    }
}

TEST(TranscriptQueueModel, TheHeaderShowsTheDetailOnlyWhenThereIsOneAndTheAgesInstantOnHover)
{
    app::TranscriptDecisionInputs inputs;
    inputs.now = at("2026-03-05T08:00:30Z");
    inputs.zone = "Europe/Paris";
    inputs.locale = "en_GB";
    struct Case {
        std::optional<std::string> detail;
        std::optional<std::string> shown;
    };
    // A detail of nothing but spaces is treated like no detail, so the header gets no blank line.
    const Case cases[] = {{std::nullopt, std::nullopt}, {"  ", std::nullopt}, {"Atlas or Beacon?", "Atlas or Beacon?"}};
    for (const auto& c : cases) {
        inputs.transcript = queuedTranscript(41, "Weekly call", c.detail);
        EXPECT_EQ(app::transcriptDecisionModel(inputs).detail, c.shown);
    }
    // The inputs still hold the transcript of the last case. Now is 30 seconds after its creation,
    // hence "just now".
    const auto local = app::transcriptDecisionModel(inputs);
    EXPECT_EQ(local.title, "Weekly call");
    EXPECT_EQ(local.age, "just now");
    // Paris is one hour ahead of UTC in early March, so 08:00Z is shown as 09:00.
    EXPECT_EQ(local.ageHelp, "Thu, 5 Mar · 09:00") << "in the zone shown";
    // The zulu reference wins over the zone, which is still Paris: the hour returns to 08:00 and
    // carries a Z.
    inputs.reference = TimeReference::zulu;
    EXPECT_EQ(app::transcriptDecisionModel(inputs).ageHelp, "Thu, 5 Mar · 08:00Z");
}

// ---- Views ----------------------------------------------------------------------------------------

class TranscriptQueueTest : public AppModelTest {
protected:
    // Collects what Qt prints during a test. As a member it is in place before the test body runs,
    // and TearDown fails the test if any message was caught.
    QtMessageGuard qtMessages;

    void TearDown() override
    {
        // Read before the base class takes the model apart, so the check covers the test itself.
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }

    // The caller owns the pane, which lets a test destroy it while a request is still out. The run
    // lets the work started by showing it finish first.
    std::unique_ptr<app::TranscriptDecision> showDecision(CallTranscript transcript)
    {
        auto pane = std::make_unique<app::TranscriptDecision>(*model, std::move(transcript));
        pane->resize(720, 640);
        pane->show();
        run();
        return pane;
    }
    // A click toggles, so an id that is already ticked would be unticked. The assertion ends only
    // this helper, not the test that called it.
    void tick(app::TranscriptDecision& pane, std::initializer_list<std::int64_t> ids)
    {
        for (auto id : ids) {
            ASSERT_NE(pane.checklist()->check(id), nullptr) << id;
            pane.checklist()->check(id)->click();
        }
    }
    // Only "dismissed" yields that status; any other text gives the answer of a transcript now
    // being sorted.
    std::string transcriptAnswer(std::int64_t id, std::string status) const
    {
        auto transcript = queuedTranscript(id, "Weekly call");
        transcript.status = status == "dismissed" ? CallTranscriptStatus::dismissed : CallTranscriptStatus::sorting;
        return "{\"transcript\":" + encodeJSON(transcript) + "}";
    }
    std::vector<std::string> toastMessages() const
    {
        std::vector<std::string> messages;
        for (const auto& toast : model->toasts()) messages.push_back(toast.message);
        return messages;
    }
};

TEST_F(TranscriptQueueTest, AddingFilesTheCallOnTheTickedProjectsThenTheStoreReloadsTheQueueAndTheInbox)
{
    signIn();
    model->store()->setProjects({queueProject(12, "Comet"), queueProject(3, "Atlas"), queueProject(7, "Beacon")});
    auto pane = showDecision(queuedTranscript(41, "Weekly call"));
    EXPECT_FALSE(pane->addButton()->isEnabled());
    // Ticked out of order on purpose; the selection is a set, and the request body further down
    // has to list 3, 7, 12.
    tick(*pane, {12, 3, 7});
    EXPECT_EQ(pane->selection(), (ProjectIdSet{3, 7, 12}));
    ASSERT_TRUE(pane->addButton()->isEnabled());

    pane->addButton()->click();
    // Checked before run: the pane has to be marked as working within the click itself, or a quick
    // second click could send again.
    EXPECT_TRUE(pane->working());
    EXPECT_EQ(pane->addButton()->text().toStdString(), "Adding");
    EXPECT_FALSE(pane->addButton()->isEnabled());
    EXPECT_FALSE(pane->dismissButton()->isEnabled());
    run();
    // The inbox entry is settled as soon as the request goes out, without waiting for the answer.
    // A refusal has to take this back, as the next tests check.
    EXPECT_EQ(model->settledInboxKeys(), std::set<std::string>{"transcript-41"});
    const auto sent = transport->heldRequest(HTTPMethod::post, "transcripts/41/placement");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->body, R"({"project_ids":[3,7,12]})");

    // A second click while the answer is on its way sends nothing more.
    pane->addButton()->click();
    // Called directly, past the disabled buttons, so place and dismiss must themselves do nothing
    // while the pane is working.
    pane->place();
    pane->dismiss();
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::post, "transcripts/41/placement").size(), 1u);
    EXPECT_TRUE(transport->requests(HTTPMethod::delete_, "transcripts/41").empty());

    ASSERT_TRUE(transport->respond(HTTPMethod::post, "transcripts/41/placement", 200, transcriptAnswer(41, "sorting")));
    run();
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "transcripts"));
    EXPECT_FALSE(transport->isHeld(HTTPMethod::get, "inbox")) << "the queue first, then the inbox";
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "transcripts", 200, R"({"transcripts":[]})"));
    run();
    // The inbox fails to reload, yet the placement has already succeeded: the key stays settled,
    // and the success toast is the only one.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "inbox", 503));
    run();
    EXPECT_FALSE(pane->working());
    EXPECT_EQ(model->settledInboxKeys(), std::set<std::string>{"transcript-41"});
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Transcript added to 3 Projects."});
}

TEST_F(TranscriptQueueTest, ARefusalIsReportedAndLeavesTheTicksSoTheSameAnswerCanBeSentAgain)
{
    signIn();
    model->store()->setProjects({queueProject(3, "Atlas")});
    auto pane = showDecision(queuedTranscript(41, "Weekly call"));
    tick(*pane, {3});
    ASSERT_TRUE(pressWithKeyboard(*pane->addButton()));
    run();
    EXPECT_EQ(QApplication::focusWidget(), pane->addButton()) << "the keyboard stays on the button it pressed";
    // Asked through looksEnabled, not isEnabled: Qt takes the focus from a widget that is really
    // disabled, and the focus has to stay on this button until the answer is in.
    EXPECT_FALSE(app::looksEnabled(*pane->addButton()));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "transcripts/41/placement", 422,
                                   R"({"error":{"code":"invalid","message":"That Project is archived."}})"));
    run();
    EXPECT_FALSE(pane->working());
    // The key that was settled on sending is released, so the call returns to the inbox.
    EXPECT_TRUE(model->settledInboxKeys().empty());
    // The toast carries the server's own message from the 422, not a general text.
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"That Project is archived."});
    EXPECT_EQ(pane->selection(), ProjectIdSet{3});
    EXPECT_TRUE(pane->checklist()->check(3)->isChecked());
    EXPECT_TRUE(pane->addButton()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), pane->addButton());
    EXPECT_EQ(pane->addButton()->text().toStdString(), "Add to these Projects");
    // Nothing changed on the server, so the queue is not read again.
    EXPECT_FALSE(transport->isHeld(HTTPMethod::get, "transcripts"));

    pane->addButton()->click();
    run();
    // Counts the refused post as well as the new one: the kept tick was enough to send the same
    // answer again.
    EXPECT_EQ(transport->requests(HTTPMethod::post, "transcripts/41/placement").size(), 2u);
}

TEST_F(TranscriptQueueTest, NotAboutAProjectSetsTheCallAsideWithoutASuccessToast)
{
    signIn();
    model->store()->setProjects({queueProject(3, "Atlas")});
    auto pane = showDecision(queuedTranscript(41, "Weekly call"));
    // Nothing needs to be ticked to set a call aside.
    ASSERT_TRUE(pane->dismissButton()->isEnabled());
    pane->dismissButton()->click();
    EXPECT_FALSE(pane->dismissButton()->isEnabled());
    run();
    const auto sent = transport->heldRequest(HTTPMethod::delete_, "transcripts/41");
    ASSERT_TRUE(sent);
    // Both a missing body and an empty one are accepted; only real content would fail.
    EXPECT_FALSE(sent->body.has_value() && !sent->body->empty());
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "transcripts/41", 200, transcriptAnswer(41, "dismissed")));
    run();
    // Lets the reloads after the dismissal end, since the pane is looked at again only once they
    // are done.
    answerEveryHeldRequest(*transport, *executor);
    EXPECT_FALSE(pane->working());
    EXPECT_TRUE(pane->dismissButton()->isEnabled());
    EXPECT_TRUE(model->toasts().empty());
}

TEST_F(TranscriptQueueTest, AnAnswerThatOutlivesItsPaneEndsQuietly)
{
    signIn();
    model->store()->setProjects({queueProject(3, "Atlas")});
    auto pane = showDecision(queuedTranscript(41, "Weekly call"));
    tick(*pane, {3});
    pane->addButton()->click();
    run();
    // The pane goes away while its post is still held, so whatever handles the answer must not
    // touch the pane.
    pane.reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "transcripts/41/placement", 500));
    run();
    EXPECT_TRUE(model->settledInboxKeys().empty());
    // The failure is still told to the user once, through the model, and the key is released
    // although no pane is left to do it.
    EXPECT_EQ(model->toasts().size(), 1u);
}

TEST_F(TranscriptQueueTest, WithoutOpenProjectsTheChecklistSaysSoAndNothingCanBeAdded)
{
    signIn();
    model->store()->setProjects({queueProject(9, "Dune", true)});
    auto pane = showDecision(queuedTranscript(41, "Weekly call", std::string("Atlas or Beacon?")));
    ASSERT_NE(pane->checklist()->emptyLabel(), nullptr);
    EXPECT_TRUE(pane->checklist()->emptyLabel()->isVisible());
    EXPECT_FALSE(pane->addButton()->isEnabled());
    // With nothing to choose, a direct call must not send a request with an empty list either.
    pane->place();
    run();
    EXPECT_TRUE(transport->requests(HTTPMethod::post, "transcripts/41/placement").empty());
    ASSERT_NE(pane->detailLabel(), nullptr);
    // The accessor returns a more general type than QLabel, so the cast is needed to read the
    // text.
    EXPECT_EQ(static_cast<QLabel*>(pane->detailLabel())->text().toStdString(), "Atlas or Beacon?");

    // A Project opened meanwhile can be ticked at once.
    model->store()->setProjects({queueProject(9, "Dune", true), queueProject(4, "Atlas")});
    run();
    tick(*pane, {4});
    EXPECT_TRUE(pane->addButton()->isEnabled());

    auto plain = showDecision(queuedTranscript(42, "Walkthrough"));
    // Without a detail no label is made at all, so a caller has to check for null before using it.
    EXPECT_EQ(plain->detailLabel(), nullptr);
}

TEST_F(TranscriptQueueTest, TheSelectedRowIsSemiboldAndAnnouncedSelectedAndAClickRunsSelect)
{
    int selected = 0;
    const auto transcript =
        queuedTranscript(41, "Harbour Hotels weekly call about the booking e-mails, the room numbers on them, the "
                             "arrivals board in the lobby and what the night staff see");
    // The last argument is run on a click; here it counts, so the test can tell one call from
    // several.
    app::TranscriptQueueRow chosen(transcript, true, nullptr, [&selected] { ++selected; });
    app::TranscriptQueueRow other(queuedTranscript(42, "Walkthrough or call?"), false, nullptr, [] {});
    for (auto* row : {&chosen, &other}) {
        row->resize(300, row->sizeHint().height());
        row->show();
    }
    QApplication::processEvents();
    // Makes sure the layout has been done: the title must be narrower than its row before its line
    // breaks mean anything.
    ASSERT_LT(chosen.titleView()->width(), 300);
    EXPECT_EQ(chosen.titleView()->font().weight(), QFont::DemiBold);
    EXPECT_EQ(other.titleView()->font().weight(), QFont::Medium);
    EXPECT_EQ(chosen.titleView()->layOut(chosen.titleView()->width()).size(), 2u) << "a long title stops at two lines";
    // U+2026 is the ellipsis, which shows that the title was cut at the second line and did not
    // merely fit.
    EXPECT_TRUE(chosen.titleView()->layOut(chosen.titleView()->width()).back().endsWith(QChar(0x2026)));

    auto* announced = QAccessible::queryAccessibleInterface(chosen.button());
    ASSERT_NE(announced, nullptr);
    EXPECT_TRUE(announced->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(other.button())->state().selected);
    for (auto* row : {&chosen, &other}) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(row->button())->role(), QAccessible::ListItem);
        // Selected but not checkable: a screen reader should announce a list item that is chosen,
        // not a box that can be ticked.
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(row->button())->state().checkable);
    }
    // The title ends with a question mark, so only a space follows it; the comma stands between
    // the prompt and the age.
    EXPECT_EQ(other.button()->accessibleName(),
              QStringLiteral("Walkthrough or call? ") + QString::fromStdString(other.shown().prompt + ", " + other.shown().age))
        << "no comma after the title's own stop";

    QTest::mouseClick(chosen.button(), Qt::LeftButton);
    EXPECT_EQ(selected, 1);
    // Twenty seconds after creation falls within the minute, so the age has to change to "just
    // now" on a row that is already shown.
    chosen.setNow(transcript.createdAt + 20s);
    EXPECT_EQ(chosen.shown().age, "just now");
    // The interface was fetched before setNow, so this also shows that the spoken name follows the
    // new age; indexOf gives -1 when the text is absent.
    EXPECT_NE(announced->text(QAccessible::Name).indexOf(QStringLiteral("just now")), -1);
}

} // namespace
} // namespace kestrove::test
