/*
 * Checks the bar that offers a Task's next step, from plain button tables up to a live widget. The
 * first tests call static functions of the bar with hand-made steps and records, so they need no
 * window. The others use a fixture that stores a Task, shows a bar over it and plays the server: a
 * press puts a request on the fake transport, the test answers it, and run() lets the result reach
 * the bar, its toasts and its inbox state. The last group steps animations frame by frame to see
 * what is drawn between two states.
 */
#include "Kestrove/TaskPage/NextStepBar.h"

#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/TextEntry.h"
#include "Kestrove/TaskPage/ClientShareControl.h"
#include "Kestrove/TaskPage/HumanUpdateComposer.h"
#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/TaskPage/NextStepTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrove::test {
namespace {

using app::NextStep;
using app::NextStepBar;
using Role = NextStepBar::Button::Role;

// The part of a button that the table test compares. The target and the message are left out here
// and checked in MovesCarryTheirTargetAndToast, so a new field on the real button goes unnoticed
// by the table until it is added both here and in nextButtonRows.
struct ButtonRow {
    Role role;
    std::string title;
    bool primary;
    bool enabled;
    std::string help;
    bool shortcut;

    // The defaulted comparison covers every field, so a single differing help text or flag fails
    // the whole row, and comparing two vectors of rows also checks the number and order of the
    // buttons.
    friend bool operator==(const ButtonRow&, const ButtonRow&) = default;
};

std::vector<ButtonRow> nextButtonRows(const NextStep& step, const TaskDetail& task, bool sending, bool typing)
{
    std::vector<ButtonRow> rows;
    // The braces fill ButtonRow by position, so this order must follow the order of its fields.
    // Two neighbouring bools swapped, such as primary and enabled, would still compile.
    for (const auto& each : NextStepBar::buttons(step, task, sending, typing))
        rows.push_back({each.role, each.title, each.primary, each.enabled, each.help, each.shortcut});
    return rows;
}

// Runs the pure rule from step, edit right, sending and typing to buttons. An empty row list means
// that the step shows no button at all, which is different from a button shown disabled.
TEST(NextStepBarButtons, EachStepOffersItsButtons)
{
    struct Case {
        const char* name;
        NextStep step;
        bool canEdit;
        bool sending;
        bool typing;
        std::vector<ButtonRow> rows;
    };
    // Two pairs of rows show the difference between disabled and absent. With prerequisites KV-7
    // and KV-5 the start button stays but is disabled, and its help lists them in the given order
    // as "Waiting on KV-7, KV-5". Without edit rights the same step has no button. Without a next
    // stage there is nothing to move to, so the move buttons go too, while "Add criteria" remains.
    const std::vector<Case> cases = {
        {"approve", {NextStep::ApproveReadiness{true, nextOwner}}, true, false, false,
         {{Role::approve, "Approve readiness\u2026", true, true, "", false}}},
        {"approve while sending", {NextStep::ApproveReadiness{true, nextOwner}}, true, true, false,
         {{Role::approve, "Approve readiness\u2026", true, false, "", false}}},
        {"may not approve", {NextStep::ApproveReadiness{false, nextOwner}}, true, false, false, {}},
        {"reassess", {NextStep::Reassess{"Scope grew", true}}, true, false, false,
         {{Role::approve, "Approve again\u2026", true, true, "", false}}},
        {"reassess, may not approve", {NextStep::Reassess{"Scope grew", false}}, true, false, false, {}},
        {"blocked", {NextStep::Blocked{}}, true, false, false, {}},
        {"start", {NextStep::ReadyToStart{std::nullopt, {}, nextDoing}}, true, false, false,
         {{Role::startWork, "Start work", true, true, "Move to Doing", false}}},
        {"start waits on prerequisites", {NextStep::ReadyToStart{std::nullopt, {"KV-7", "KV-5"}, nextDoing}}, true,
         false, false, {{Role::startWork, "Start work", true, false, "Waiting on KV-7, KV-5", false}}},
        {"start without a Project", {NextStep::ReadyToStart{}}, true, false, false, {}},
        {"start without edit rights", {NextStep::ReadyToStart{std::nullopt, {}, nextDoing}}, false, false, false, {}},
        {"criteria", {NextStep::CriteriaNeeded{"Codex", nextReview}}, true, false, false,
         {{Role::move, "Move to Review", false, true, "", false}, {Role::addCriteria, "Add criteria", true, true, "", false}}},
        {"criteria without a Project", {NextStep::CriteriaNeeded{}}, true, false, false,
         {{Role::addCriteria, "Add criteria", true, true, "", false}}},
        {"in progress, nobody named", {NextStep::InProgress{std::nullopt, std::nullopt, std::nullopt, nextReview}},
         true, false, false, {{Role::move, "Move to Review", true, true, "", false}}},
        {"in progress with an agent", {NextStep::InProgress{nextWorker, "Codex", std::nullopt, nextReview}}, true,
         false, false, {{Role::move, "Move to Review", false, true, "", false}}},
        {"unconfirmed", {NextStep::InProgress{std::nullopt, std::nullopt, "No signal.", nextReview}}, true, false,
         false,
         {{Role::addUpdate, "Add update\u2026", false, true, "", false},
          {Role::move, "Move to Review", false, true, "", false}}},
        {"unconfirmed without edit rights", {NextStep::InProgress{std::nullopt, std::nullopt, "No signal.", nextReview}},
         false, false, false, {{Role::addUpdate, "Add update\u2026", false, true, "", false}}},
        {"reported", {NextStep::ReportedComplete{"Done.", nextReview}}, true, false, false,
         {{Role::move, "Move to Review", true, true, "", false}}},
        {"reported without edit rights", {NextStep::ReportedComplete{"Done.", nextReview}}, false, false, false, {}},
        {"review", {NextStep::Review{true, nextOwner, nextDone, nextDoing}}, true, false, false,
         {{Role::sendBack, "Send back", false, true, "", false},
          {Role::confirmComplete, "Confirm complete", true, true, "", true}}},
        {"review while typing", {NextStep::Review{true, nextOwner, nextDone, nextDoing}}, true, false, true,
         {{Role::sendBack, "Send back", false, true, "", false},
          {Role::confirmComplete, "Confirm complete", true, true, "", false}}},
        {"review by another", {NextStep::Review{false, nextOwner, nextDone, nextDoing}}, true, false, false, {}},
        {"review without a Project", {NextStep::Review{true, nextOwner, std::nullopt, std::nullopt}}, true, false,
         false, {}},
        {"complete", {NextStep::Complete{}}, true, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskDetail task = nextTask();
        // Set after nextTask() so that the row's value replaces whatever the helper chose.
        task.permissions.canEdit = c.canEdit;
        // The step is passed in directly and not worked out from the task, so a row can pair any
        // step with any permission.
        EXPECT_EQ(nextButtonRows(c.step, task, c.sending, c.typing), c.rows);
    }
}

// Covers what the button table leaves out: where a press moves the Task and which toast a
// successful move shows. Both moves out of review and the start are checked, since each has its
// own wording.
TEST(NextStepBarButtons, MovesCarryTheirTargetAndToast)
{
    const auto review = NextStepBar::buttons({NextStep::Review{true, nextOwner, nextDone, nextDoing}}, nextTask(),
                                             false, false);
    // Must be an ASSERT, because the lines after it index the list and would read past its end if
    // a button were missing.
    ASSERT_EQ(review.size(), 2u);
    EXPECT_EQ(review[0].target, nextDoing);
    EXPECT_EQ(review[0].message, "Sent back to Doing.");
    EXPECT_EQ(review[1].target, nextDone);
    EXPECT_EQ(review[1].message, "Completion confirmed.");
    const auto start = NextStepBar::buttons({NextStep::ReadyToStart{std::nullopt, {}, nextDoing}}, nextTask(), false,
                                            false);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].target, nextDoing);
    EXPECT_EQ(start[0].message, "Moved to Doing.");
}

// The share of Task 42, the same Task the fixture shows. The sharing time is set only together
// with the shared flag, so an unshared record carries none.
ConcourseShare nextShare(bool shared)
{
    ConcourseShare share;
    share.taskId = 42;
    share.identifier = "KV-42";
    share.client.companyName = "Harbour Hotels";
    share.shared = shared;
    if (shared) share.sharedAt = at("2026-03-05T09:30:00Z");
    return share;
}

// The two flags are separate conditions: a Project's portal can be open yet switched off, or on
// yet closed, and the share table below has a row for each.
ProjectConcourse nextConcourse(bool open, bool on)
{
    ProjectConcourse concourse;
    concourse.open = open;
    concourse.concourseOn = on;
    return concourse;
}

// Starts from a row where everything holds and then breaks one condition in each of the later
// failing rows, so a failure names the condition that was lost. The second row adds a client
// request and expects the slot to say so.
TEST(NextStepBarShare, TheControlShowsOnlyWhenEverythingHolds)
{
    struct Case {
        const char* name;
        Stage stage;
        bool maintenance;
        std::optional<ProjectRole> role;
        bool withProject;
        std::optional<ProjectConcourse> concourse;
        bool shareLoaded;
        bool requested;
        // Two answers in one: an empty value expects no slot at all, while true or false expects a
        // slot and gives its asked flag.
        std::optional<bool> asked;
    };
    const std::vector<Case> cases = {
        {"all holds", nextDone, false, ProjectRole::member, true, nextConcourse(true, true), true, false, false},
        {"asked by the client", nextDone, false, ProjectRole::lead, true, nextConcourse(true, true), true, true, true},
        {"portal closed", nextDone, false, ProjectRole::member, true, nextConcourse(false, true), true, false,
         std::nullopt},
        {"portal off", nextDone, false, ProjectRole::member, true, nextConcourse(true, false), true, false,
         std::nullopt},
        {"portal not loaded", nextDone, false, ProjectRole::member, true, std::nullopt, true, false, std::nullopt},
        {"share not loaded", nextDone, false, ProjectRole::member, true, nextConcourse(true, true), false, false,
         std::nullopt},
        {"a guest", nextDone, false, ProjectRole::guest, true, nextConcourse(true, true), true, false, std::nullopt},
        {"no role", nextDone, false, std::nullopt, true, nextConcourse(true, true), true, false, std::nullopt},
        {"maintenance", nextDone, true, ProjectRole::member, true, nextConcourse(true, true), true, false,
         std::nullopt},
        {"no Project", nextDone, false, ProjectRole::member, false, nextConcourse(true, true), true, false,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskDetail task = nextTask(c.stage);
        // An engaged but empty Maintenance is enough, as its presence alone must hide the control.
        if (c.maintenance) task.maintenance = Maintenance{};
        if (c.requested) {
            task.client = TaskClient{};
            task.client->requests.push_back({127, "Send a picture", ConcourseRequestState::accepted, nextOwner});
        }
        // An empty Project stands for a Task without one; otherwise the role under test goes into
        // the Project, where an empty role is itself a case.
        const std::optional<ProjectDetail> project =
            c.withProject ? std::optional(nextProject(c.role)) : std::nullopt;
        const ConcourseShare share = nextShare(false);
        // The last two arguments are pointers, and null means not loaded yet. The step comes from
        // NextStep::make over the same task and project, so the row also depends on that rule
        // giving a step under which sharing is offered.
        const auto slot = NextStepBar::shareSlot(NextStep::make(task, project), task, project,
                                                 c.concourse ? &*c.concourse : nullptr, c.shareLoaded ? &share : nullptr);
        // Compares presence first, so that below this line slot and c.asked are both set or both
        // empty, and dereferencing the two is defined.
        ASSERT_EQ(slot.has_value(), c.asked.has_value());
        if (!slot) continue;
        EXPECT_EQ(slot->asked, *c.asked);
        EXPECT_EQ(slot->projectId, 17);
        EXPECT_EQ(slot->share, share);
    }
    // A client record without requests asks for nothing.
    TaskDetail quiet = nextTask(nextDone);
    // The client is present with an empty request list. This separates "has a client" from "the
    // client asked", which a check on the client alone would confuse.
    quiet.client = TaskClient{};
    const auto concourse = nextConcourse(true, true);
    const auto share = nextShare(false);
    EXPECT_FALSE(NextStepBar::shareSlot({NextStep::Complete{}}, quiet, nextProject(), &concourse, &share)->asked);
}

// A bar over Task 42 of Project 17 in the store, shown in a window with a TextEntry.
class NextStepBarTest : public AppModelTest {
protected:
    // Gathers Qt's messages while the test runs; TearDown expects the list to be empty, so a Qt
    // warning fails a test whose own checks all pass.
    QtMessageGuard messages;
    std::unique_ptr<QWidget> window;

    // The base must come first because it sets up what enterWorkspace() and the store call use.
    // The Project is stored here, before any bar exists; a test that needs another one stores it
    // again and passes it to show().
    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
        model->store()->storeProjectDetail(nextProject());
    }
    void TearDown() override
    {
        // The window goes before the base is torn down, since the bar inside it was given a
        // reference to the model. The messages are read last, so that anything Qt reports during
        // destruction counts too.
        window.reset();
        AppModelTest::TearDown();
        EXPECT_EQ(messages.takeMessages(), std::vector<std::string>());
    }

    // Puts the Task in the store and builds a fresh window with a bar over it. The window owns the
    // bar. Calling this again destroys the earlier window, so a reference returned before is no
    // longer valid; the tests that loop over cases take a new one each time.
    NextStepBar& show(const TaskDetail& task, std::optional<ProjectDetail> project = nextProject())
    {
        model->store()->storeServerTask(task);
        window = std::make_unique<QWidget>();
        // Made before the bar and owned by the same window, where TextEntry::of(bar) later finds
        // it.
        new app::TextEntry(window.get());
        auto* bar = new NextStepBar(*model, task, std::move(project), window.get());
        // No layout manages the bar, so its height is asked for at the width it gets. The window
        // is larger than the bar needs, which leaves room for a test to place a field beneath it.
        bar->setGeometry(0, 0, 720, bar->heightForWidth(720));
        window->resize(760, 200);
        window->show();
        run();
        return *bar;
    }
    // A success answer in the shape the requests expect: the whole Task under "task". Tests pass
    // the Task as it should stand after the change.
    static std::string taskBody(const TaskDetail& task) { return "{\"task\":" + encodeJSON(task) + "}"; }
    // An error answer whose code decides what the user is told; for example "blocked" leads to the
    // notice titled "Waiting on an open Blocker". The message text is the same for every code.
    static std::string refusal(const std::string& code)
    {
        return "{\"error\":{\"code\":\"" + code + "\",\"message\":\"Refused.\"}}";
    }
    // The texts in the order the model holds them, so one comparison can check both what was said
    // and that nothing else was.
    std::vector<std::string> toastTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& toast : model->toasts()) texts.push_back(toast.message);
        return texts;
    }
    // Types through key events into the popover's field, as a user would, so the text reaches the
    // bar by the field's own change handling. The popover must be open. It returns void because
    // ASSERT needs that, and a failed ASSERT leaves only this helper, not the calling test.
    void typeScope(NextStepBar& bar, const QString& text)
    {
        ASSERT_NE(bar.approvalPopover(), nullptr);
        auto* field = bar.approvalPopover()->findChild<app::KestroveTextField*>();
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field->textEdit(), text);
    }
    // Found by object name, as the popover and the bar both have a button for approving. Gives
    // null while the popover is closed, so callers can ASSERT on it.
    QAbstractButton* approveInPopover(NextStepBar& bar)
    {
        return bar.approvalPopover() ? bar.approvalPopover()->findChild<QAbstractButton*>("approve") : nullptr;
    }
};

// Follows one approval through refusal and success. The typed scope is kept exactly as written,
// spaces included, while the request carries it trimmed: "  Only the arrival board  " is sent as
// "Only the arrival board". Only the successful answer empties it.
TEST_F(NextStepBarTest, AFailedApprovalKeepsTheScopeAndASuccessClearsIt)
{
    TaskDetail task = nextTask(nextBacklog);
    task.readinessStatus = ReadinessStatus::notApproved;
    auto& bar = show(task);
    EXPECT_EQ(bar.look().title, "Your decision is needed");
    ASSERT_NE(bar.button(Role::approve), nullptr);
    bar.button(Role::approve)->click();
    run();
    EXPECT_TRUE(bar.approving());
    typeScope(bar, "  Only the arrival board  ");
    ASSERT_NE(approveInPopover(bar), nullptr);
    approveInPopover(bar)->click();
    run();
    // Pressing approve closes the popover at once and the waiting shows on the bar: progress is on
    // and its button is disabled until the server answers.
    EXPECT_FALSE(bar.approving());
    EXPECT_TRUE(bar.sending());
    EXPECT_TRUE(bar.look().actions.progress);
    EXPECT_FALSE(bar.button(Role::approve)->isEnabled());
    // A second press while the first is on its way sends nothing more.
    bar.approveReadiness();
    run();
    const auto sentApprovals = transport->requests(HTTPMethod::post, "tasks/42/readiness_approval");
    ASSERT_EQ(sentApprovals.size(), 1u);
    EXPECT_NE(sentApprovals[0].body->find("\"scope\":\"Only the arrival board\""), std::string::npos);

    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/42/readiness_approval", 422, refusal("not_permitted")));
    run();
    EXPECT_FALSE(bar.sending());
    EXPECT_EQ(bar.scope(), "  Only the arrival board  ");
    // The refusal gives exactly one toast, and it must be neither the success text nor in the
    // positive tone; its own wording is left open here.
    EXPECT_EQ(model->toasts().size(), 1u);
    EXPECT_NE(model->toasts().back().message, "Readiness approved.");
    EXPECT_NE(model->toasts().back().tone, app::Tone::positive);

    // Opened again, the field still holds what was typed; this time the server agrees.
    bar.button(Role::approve)->click();
    run();
    auto* field = bar.approvalPopover()->findChild<app::KestroveTextField*>();
    EXPECT_EQ(field->text(), "  Only the arrival board  ");
    approveInPopover(bar)->click();
    run();
    TaskDetail approved = task;
    // The answer carries the Task as approved, which is what the bar is to take over.
    approved.readinessStatus = ReadinessStatus::approved;
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/42/readiness_approval", 200, taskBody(approved)));
    run();
    EXPECT_EQ(toastTexts().back(), "Readiness approved.");
    EXPECT_EQ(bar.scope(), "");
    EXPECT_FALSE(bar.sending());
}

TEST_F(NextStepBarTest, ABlankScopeSendsNoneAndAnInboxKeySettlesTheItem)
{
    TaskDetail task = nextTask(nextDoing);
    task.readinessStatus = ReadinessStatus::reassessmentNeeded;
    auto& bar = show(task);
    bar.setInboxKey(std::string("reassess-42"));
    ASSERT_NE(bar.button(Role::approve), nullptr);
    EXPECT_EQ(bar.button(Role::approve)->text(), "Approve again\u2026");
    bar.button(Role::approve)->click();
    run();
    typeScope(bar, "   ");
    approveInPopover(bar)->click();
    run();
    // Checked before the server has answered: the inbox item is settled as soon as the approval is
    // sent, and does not wait for success.
    EXPECT_TRUE(model->settledInboxKeys().contains("reassess-42"));
    const auto sentApprovals = transport->requests(HTTPMethod::post, "tasks/42/readiness_approval");
    ASSERT_EQ(sentApprovals.size(), 1u);
    EXPECT_EQ(sentApprovals[0].body, std::optional<std::string>("{\"scope\":null}"));
    TaskDetail approved = task;
    approved.readinessStatus = ReadinessStatus::approved;
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/42/readiness_approval", 200, taskBody(approved)));
    run();
    EXPECT_EQ(toastTexts().back(), "Readiness approved.");
}

// A move differs from an approval in two ways seen here: it is a PUT on the Task's stage, and its
// toast comes only with the server's answer. Comparing the full toast list also rules out a
// second, general "Moved to" message.
TEST_F(NextStepBarTest, SendBackMovesToTheFirstInProgressStageAndSaysSo)
{
    auto& bar = show(nextTask(nextReview));
    ASSERT_NE(bar.button(Role::sendBack), nullptr);
    bar.button(Role::sendBack)->click();
    run();
    const auto moves = transport->requests(HTTPMethod::put, "tasks/42/stage");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NE(moves[0].body->find("512"), std::string::npos);
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/42/stage", 200, taskBody(nextTask(nextDoing))));
    run();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Sent back to Doing."});
    EXPECT_FALSE(bar.sending()) << "moves show no progress of their own";
}

// The same refusal is sent twice, first with a host callback and then without one. The first
// notice is kept in held and serves as the expected value for the toast, so both routes must tell
// the same thing.
TEST_F(NextStepBarTest, ARefusedMoveGoesToTheHostOrBecomesAToast)
{
    auto& bar = show(nextTask(nextReview));
    std::vector<app::HoldNotice> held;
    bar.setHeld([&held](app::HoldNotice notice) { held.push_back(std::move(notice)); });
    bar.button(Role::confirmComplete)->click();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/42/stage", 422, refusal("blocked")));
    run();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].title, "Waiting on an open Blocker");
    // With a host listening the notice must not appear twice, once there and once as a toast.
    EXPECT_TRUE(model->toasts().empty());

    // Without a host that shows notices (the decisions pane), the notice is a toast; the inbox
    // item comes back.
    bar.setHeld(nullptr);
    bar.setInboxKey(std::string("review-42"));
    bar.button(Role::confirmComplete)->click();
    run();
    // Settled as soon as the press is sent, then taken back by the refusal below. Checking both
    // sides of the answer shows that the item really left and returned, and was not simply there
    // all along.
    EXPECT_TRUE(model->settledInboxKeys().contains("review-42"));
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/42/stage", 422, refusal("blocked")));
    run();
    EXPECT_FALSE(model->settledInboxKeys().contains("review-42"));
    ASSERT_EQ(model->toasts().size(), 1u);
    // A toast has one text where a notice has two, so title and detail are joined by a full stop
    // and a space; tone and symbol carry over unchanged.
    EXPECT_EQ(model->toasts()[0].message, held[0].title + ". " + held[0].detail);
    EXPECT_EQ(model->toasts()[0].tone, held[0].tone);
    EXPECT_EQ(model->toasts()[0].symbol, held[0].symbol);
}

// The answer arrives after the bar is gone, so handling it must not rely on the bar being alive.
// With no bar and no host left, the refusal still reaches the user as a toast.
TEST_F(NextStepBarTest, AMoveThatOutlivesTheBarStillReportsItsRefusal)
{
    auto* bar = &show(nextTask(nextReview));
    bar->button(Role::confirmComplete)->click();
    run();
    // Deleting a child takes it out of its parent's list, so the window will not delete it a
    // second time in TearDown.
    delete bar;
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/42/stage", 422, refusal("blocked")));
    run();
    ASSERT_EQ(model->toasts().size(), 1u);
    // A match at position 0 means the toast begins with this title; the detail after it is left
    // open.
    EXPECT_EQ(model->toasts()[0].message.rfind("Waiting on an open Blocker. ", 0), 0u);
}

// Moves the text entry state from empty to typing and back, and checks three things that must
// agree at each stage: whether the shortcut is enabled, what the bar's look says, and which key
// the button reports to assistive technology.
TEST_F(NextStepBarTest, ConfirmCompleteAnswersCtrlReturnOnlyWhileNothingIsTyped)
{
    auto& bar = show(nextTask(nextReview));
    ASSERT_NE(bar.confirmShortcut(), nullptr);
    EXPECT_TRUE(bar.confirmShortcut()->isEnabled());
    // The button tells the key while it has it.
    const QStringList key{bar.confirmShortcut()->key().toString(QKeySequence::NativeText)};
    // Looks the button up anew each time, because a change of state may replace it and a kept
    // pointer could dangle.
    const auto confirm = [&bar] { return bar.button(app::NextStepBar::Button::Role::confirmComplete); };
    ASSERT_NE(confirm(), nullptr);
    EXPECT_EQ(pressKeys(*confirm()), key);
    auto* entry = app::TextEntry::of(bar);
    ASSERT_NE(entry, nullptr);
    // Reports a field with text in it under a fresh id, without needing a real field on screen.
    // setFields({}) later removes every such entry.
    entry->set(QUuid::createUuid(), true);
    run();
    EXPECT_FALSE(bar.confirmShortcut()->isEnabled());
    // In the review step "Confirm complete" comes after "Send back", so the last button is the one
    // that holds the shortcut.
    EXPECT_FALSE(bar.look().actions.buttons.back().shortcut);
    ASSERT_NE(confirm(), nullptr);
    EXPECT_EQ(pressKeys(*confirm()), QStringList{});
    entry->setFields({});
    run();
    ASSERT_TRUE(bar.confirmShortcut()->isEnabled());
    EXPECT_EQ(pressKeys(*confirm()), key);
    // Emits the signal itself, which tests what the shortcut sets off without depending on window
    // activation or key delivery.
    emit bar.confirmShortcut()->activated();
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::put, "tasks/42/stage").size(), 1u);
}

// Two buttons that change nothing on the server when pressed: one calls back to the host, the
// other opens a popover. The second half moves the same bar to an unconfirmed Task through
// setInputs(), so it also passes through a change of step.
TEST_F(NextStepBarTest, AddCriteriaAsksTheHostAndAddUpdateOpensTheComposer)
{
    TaskDetail task = nextTask(nextDoing);
    task.acceptanceCriteria.reset();
    auto& bar = show(task);
    int focused = 0;
    bar.setFocusCriteria([&focused] { ++focused; });
    ASSERT_NE(bar.button(Role::addCriteria), nullptr);
    bar.button(Role::addCriteria)->click();
    // Checked without run(), so the callback must be called within the click itself.
    EXPECT_EQ(focused, 1);

    TaskDetail unconfirmed = nextTask(nextDoing);
    unconfirmed.confidence.level = ConfidenceLevel::unconfirmed;
    unconfirmed.confidence.message = "No signal for two days.";
    // Stored as well as handed to the bar, so that the store and the bar agree on the Task while
    // the update is being sent.
    model->store()->storeServerTask(unconfirmed);
    bar.setInputs(unconfirmed, nextProject());
    run();
    EXPECT_EQ(bar.look().key, "progress");
    ASSERT_NE(bar.button(Role::addUpdate), nullptr);
    bar.button(Role::addUpdate)->click();
    run();
    EXPECT_TRUE(bar.reporting());
    ASSERT_NE(bar.updatePopover(), nullptr);
    auto* composer = bar.updatePopover()->findChild<app::HumanUpdateComposer*>();
    ASSERT_NE(composer, nullptr);
    // In the popover the composer shows no cancel button, and its add button is the primary one.
    EXPECT_EQ(composer->cancelButton(), nullptr);
    EXPECT_TRUE(composer->currentLook().addPrimary);
    composer->field()->setText("Checked with the vendor.");
    composer->addUpdate();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/42/human_updates", 200, taskBody(unconfirmed)));
    run();
    EXPECT_FALSE(bar.reporting()) << "the composer's done closes the popover";
    EXPECT_EQ(bar.updatePopover(), nullptr);
}

// A move names its stage as the Project calls it: an '&' there shows as written and makes no
// keyboard shortcut.
TEST_F(NextStepBarTest, AStageNameOnAMoveShowsAsWrittenAndMakesNoShortcut)
{
    ProjectDetail project = nextProject();
    // This is the stage that the move from Doing leads to, so its name ends up on the button. Qt
    // would normally read "R&D" in a button's text as a mnemonic, giving Alt+D and hiding the
    // ampersand.
    project.stages[3].name = "R&D";
    // Replaces the Project that SetUp stored, so the store and the bar see the same stage names.
    model->store()->storeProjectDetail(project);
    auto& bar = show(nextTask(nextDoing), project);
    QAbstractButton* move = bar.button(Role::move);
    ASSERT_NE(move, nullptr);
    // text() must give the name with a single ampersand. Doubling it to escape the mnemonic would
    // show correctly but would fail here.
    EXPECT_EQ(move->text(), QStringLiteral("Move to R&D"));
    EXPECT_TRUE(move->shortcut().isEmpty()) << move->shortcut().toString().toStdString();
}

// First repeats the same inputs, which must leave the button object and the open popover alone,
// then changes the readiness, which must bring a new step.
TEST_F(NextStepBarTest, TheStepFollowsTheRecordAndEqualInputsChangeNothing)
{
    TaskDetail task = nextTask(nextBacklog);
    task.readinessStatus = ReadinessStatus::notApproved;
    auto& bar = show(task);
    bar.button(Role::approve)->click();
    run();
    typeScope(bar, "Draft");
    // A QPointer turns null when its object is deleted, so the comparison below cannot pass by
    // matching a new button with a stale address.
    QPointer<QAbstractButton> approve = bar.button(Role::approve);
    bar.setInputs(task, nextProject());
    EXPECT_EQ(bar.button(Role::approve), approve.data());
    EXPECT_TRUE(bar.approving());

    TaskDetail approved = task;
    approved.readinessStatus = ReadinessStatus::approved;
    bar.setInputs(approved, nextProject());
    EXPECT_EQ(bar.look().key, "ready");
    EXPECT_EQ(bar.button(Role::approve), nullptr);
    ASSERT_NE(bar.button(Role::startWork), nullptr);
    EXPECT_EQ(bar.scope(), "Draft") << "the scope belongs to the bar, not the step";
}

// A new step that comes while the keyboard is on one of the bar's buttons keeps it in the bar: on
// the same button when the new step has one, else on its first, the new step's title told. Where
// the keyboard is elsewhere, it stays there and nothing is told.
TEST_F(NextStepBarTest, ANewStepKeepsTheKeyboardInTheBarAndTellsWhatChanged)
{
    TaskDetail noCriteria = nextTask(nextDoing);
    noCriteria.acceptanceCriteria = "";
    struct Case {
        const char* what;
        TaskDetail from;
        TaskDetail to;
        bool keyboardInBar;
        // The button that has the keyboard at the start. It must exist in the step of the from
        // Task whenever keyboardInBar is set.
        Role startsOn;
        std::optional<Role> landsOn; // none: the new step's title
        bool told;
    };
    // The first two rows differ in whether the button under the keyboard survives: Move is gone in
    // review, so focus lands on Send back and the title is told, while adding criteria keeps Move
    // and tells nothing. A completed Task has no button, so the title itself takes the focus and
    // no announcement is expected.
    const std::vector<Case> cases = {
        {"moved on to review", nextTask(nextDoing), nextTask(nextReview), true, Role::move, Role::sendBack, true},
        {"criteria added elsewhere", noCriteria, nextTask(nextDoing), true, Role::move, Role::move, false},
        {"confirmed complete, nothing left to press", nextTask(nextReview), nextTask(nextDone), true,
         Role::confirmComplete, std::nullopt, false},
        {"the keyboard in a field beside it", nextTask(nextDoing), nextTask(nextReview), false, Role::move,
         Role::sendBack, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QString> told;
        // Catches announcements for this case only. It is made before the bar, so nothing told
        // while the bar is being built is missed.
        app::ScopedAnnouncer announcer([&told](QWidget*, const QString& text) { told.push_back(text); });
        auto& bar = show(c.from);
        auto* field = new QLineEdit(window.get());
        field->move(0, 150);
        field->show();
        // Focus is tied to the active window, so without this setFocus() might not show up in
        // focusWidget().
        QApplication::setActiveWindow(window.get());
        QWidget* start = c.keyboardInBar ? static_cast<QWidget*>(bar.button(c.startsOn)) : field;
        ASSERT_NE(start, nullptr);
        start->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), start);
        const std::string before = bar.look().key;
        bar.setInputs(c.to, nextProject());
        // Guards the case itself: if both Tasks gave the same step, the focus checks below would
        // pass without testing anything.
        ASSERT_NE(bar.look().key, before) << "a new step";
        // The going face hides as its push ends: the keyboard is not sent on from it.
        stepMotions(bar, 1);
        // Widgets set aside with deleteLater() are destroyed here, so the check also sees whether
        // focus is lost when the old face goes.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Starts from the field beside the bar as the expected place. With the keyboard in the bar
        // it becomes the named button or, where there is none, the visible title, since a face on
        // its way out may still have a title of the same name.
        QWidget* landed = field;
        if (c.keyboardInBar && c.landsOn) landed = bar.button(*c.landsOn);
        if (c.keyboardInBar && !c.landsOn)
            for (auto* title : bar.findChildren<QWidget*>(QStringLiteral("nextStepTitle")))
                if (title->isVisible()) landed = title;
        ASSERT_NE(landed, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), landed);
        EXPECT_EQ(told, c.told ? std::vector<QString>{QString::fromStdString(bar.look().title)} : std::vector<QString>{});
    }
}

// A new step pushes the last one out of the top edge as both fade: in the middle of the change
// the face that goes is still seen, going up, and the one that comes rises in from below.
// The push is the step's own change, so Reduce Motion leaves it as it is: 0.18 s on the strong
// ease-out, each face travelling its height.
TEST_F(NextStepBarTest, ANewStepPushesTheLastUpWhileItIsStillSeen)
{
    // Both settings must give the same push, so the body has no branch on reduced and prints it
    // only to tell failures apart.
    for (const bool reduced : {false, true}) {
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        TaskDetail task = nextTask(nextBacklog);
        task.readinessStatus = ReadinessStatus::notApproved;
        auto& bar = show(task);
        // Each step is drawn on a face of its own, a direct child of the bar, so the number of
        // visible children tells whether a push is under way: one at rest, two during it.
        const auto faces = [&bar] {
            std::vector<QWidget*> shown;
            for (auto* child : bar.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (child->isVisible()) shown.push_back(child);
            return shown;
        };
        ASSERT_EQ(faces().size(), 1u) << reduced;
        QPointer<QWidget> last = faces().front();
        TaskDetail approved = task;
        approved.readinessStatus = ReadinessStatus::approved;
        bar.setInputs(approved, nextProject());
        ASSERT_EQ(bar.look().key, "ready");
        ASSERT_EQ(faces().size(), 2u) << reduced;
        // The order of the children says nothing about which is new, so the new face is the one
        // that is not the remembered one.
        QWidget* next = faces().front() == last ? faces().back() : faces().front();
        EXPECT_EQ(lookChangeDurations(*last), std::vector<int>{180}) << reduced;
        EXPECT_EQ(lookChangeDurations(*next), std::vector<int>{180}) << reduced;
        // The motion shifts only the drawing and leaves the widget's geometry alone. Where a face
        // is seen is therefore its geometry moved by the current offset.
        const auto drawn = [](QWidget& face) {
            return QRectF(face.geometry()).translated(app::motionLookOf(face).offset);
        };
        stepMotions(bar, 0.5);
        const QRectF inside(bar.rect());
        // Half the time is not half the way. If the curve gave 0.8 here and both faces were 50
        // high, the old one would be drawn 40 above its place at opacity 0.2, and the new one 10
        // below its place at opacity 0.8.
        const double eased = Tokens::Motion::easeOutStrong.value(0.5);
        ASSERT_TRUE(last);
        EXPECT_NEAR(drawn(*last).top(), last->y() - eased * last->height(), 0.6) << "it goes up, " << reduced;
        EXPECT_GT(drawn(*last).intersected(inside).height(), 1) << "and is still seen, " << reduced;
        EXPECT_NEAR(app::motionLookOf(*last).opacity, 1 - eased, 0.02) << reduced;
        EXPECT_NEAR(drawn(*next).top(), next->y() + (1 - eased) * next->height(), 0.6) << "the new one rises in, "
                                                                                     << reduced;
        EXPECT_NEAR(app::motionLookOf(*next).opacity, eased, 0.02) << reduced;
        EXPECT_TRUE(goneAfterMotions(bar, last)) << reduced;
        // A default look is fully opaque with no offset, so nothing of the motion may be left on
        // the new face.
        EXPECT_EQ(app::motionLookOf(*next), app::MotionLook{}) << reduced;
    }
}

// A step that comes back while the push to another still plays (a refused move) turns the push
// back from where the faces are drawn: back in the same turn nothing plays, and the face on its
// way in leaves from where it has got to, never drawn whole at its place first.
TEST_F(NextStepBarTest, AStepThatComesBackTurnsThePushBackFromWhereItIsDrawn)
{
    // 0 returns within the same turn as the change, before a frame is drawn; 2 returns when the
    // push has been running for two frames.
    for (const int backAt : {0, 2}) {
        SCOPED_TRACE("back at frame " + std::to_string(backAt));
        TaskDetail task = nextTask(nextDoing);
        task.readinessStatus = ReadinessStatus::approved;
        auto& bar = show(task);
        // Plays out anything started by showing the bar, so that the watch below begins at rest.
        stepMotions(*window, 1);
        TaskDetail moved = task;
        moved.stage = nextBacklog;
        const auto faces = [&bar] {
            std::vector<QWidget*> shown;
            // Visible to Qt is not enough here: a face at opacity 0 is not seen and must not count
            // as a second one.
            for (auto* child : bar.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (child->isVisible() && drawnOpacity(*child) > 0) shown.push_back(child);
            return shown;
        };
        ASSERT_EQ(faces().size(), 1u);
        const QPointer<QWidget> first = faces().front();
        const std::string step = bar.look().key;
        QPointer<QWidget> coming;
        app::MotionLook comingWas{0, {}};
        int frame = 0;
        watchChange(
            *window, *executor,
            [&] {
                bar.setInputs(moved, nextProject());
                if (backAt == 0) bar.setInputs(task, nextProject());
            },
            [&] {
                const int at = frame++;
                // Frame 0 is skipped, so the checks begin with the first frame after it.
                if (at == 0) return;
                if (at == backAt) {
                    // Two faces are shown at this point, and the one that is not the first is the
                    // one coming in. Its look is recorded just before the step is turned back, as
                    // the starting point for the comparisons that follow.
                    for (QWidget* face : faces())
                        if (face != first) coming = face;
                    ASSERT_TRUE(coming);
                    comingWas = app::motionLookOf(*coming);
                    bar.setInputs(task, nextProject());
                    return;
                }
                // Going there and back in one turn must leave no trace: the first face alone,
                // fully opaque and in place, on every later frame.
                if (backAt == 0) {
                    ASSERT_EQ(faces(), std::vector<QWidget*>{first.data()}) << "frame " << at;
                    EXPECT_EQ(app::motionLookOf(*first), app::MotionLook{}) << "frame " << at;
                } else if (coming && at > backAt) {
                    const app::MotionLook now = app::motionLookOf(*coming);
                    // Compared with the frame before, not with the turning point, so even a short
                    // flash fails. Opacity may not rise, and since y grows downward the offset may
                    // not either: the face fades on its way up and does not drop back. Once the
                    // face is deleted the QPointer is null and the checks stop.
                    EXPECT_LE(now.opacity, comingWas.opacity + 1e-6) << "frame " << at;
                    EXPECT_LE(now.offset.y(), comingWas.offset.y() + 1e-6) << "frame " << at;
                    comingWas = now;
                }
            });
        EXPECT_EQ(bar.look().key, step);
        EXPECT_EQ(faces().size(), 1u);
    }
}

// While an approval is on its way the progress indicator fades in before the buttons, its room
// opening on its curve as the words beside them narrow, and closing once the answer comes. The
// buttons stay the ones shown, only disabled meanwhile, where they were made anew twice (the
// keyboard leaving the one it was on) and the words took their new width at once.
TEST_F(NextStepBarTest, WhileAnApprovalIsSentTheButtonsMakeRoomForTheIndicatorAndStayTheSame)
{
    TaskDetail task = nextTask(nextBacklog);
    task.readinessStatus = ReadinessStatus::notApproved;
    auto& bar = show(task);
    QCoreApplication::processEvents();
    const QPointer<QAbstractButton> approve = bar.button(Role::approve);
    ASSERT_NE(approve, nullptr);
    // Measured in the window's coordinates, so a shift of any widget between the button and the
    // window shows up as well.
    const int standing = approve->mapTo(window.get(), QPoint()).x();

    // watchChange() returns the faults it saw while the change played, so an empty list is the
    // pass. Approving directly skips the popover, whose opening is not part of what is watched.
    EXPECT_EQ(watchChange(*window, *executor, [&] { bar.approveReadiness(); }), std::vector<std::string>{});
    EXPECT_TRUE(bar.look().actions.progress);
    EXPECT_EQ(bar.button(Role::approve), approve.data());
    ASSERT_TRUE(approve);
    EXPECT_FALSE(app::looksEnabled(*approve)) << "busy: it keeps the keyboard if it has it";
    EXPECT_EQ(approve->mapTo(window.get(), QPoint()).x(), standing) << "the buttons keep to the row's end";

    // The answer is delivered inside the watched change, so the indicator's way out is followed
    // frame by frame too. A refusal keeps the Task as it was, so the same step and the same button
    // must come back enabled.
    EXPECT_EQ(watchChange(*window, *executor,
                          [&] {
                              ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/42/readiness_approval", 422,
                                                             refusal("not_permitted")));
                              run();
                          }),
              std::vector<std::string>{});
    EXPECT_FALSE(bar.sending());
    EXPECT_EQ(bar.button(Role::approve), approve.data());
    ASSERT_TRUE(approve);
    EXPECT_TRUE(approve->isEnabled());
    EXPECT_EQ(approve->mapTo(window.get(), QPoint()).x(), standing);
}

// The same step with a button more or less (the Task's edit permission lost or given): the button
// fades where it stands and the words beside it widen or narrow on the row's curve, where they took
// their new width in the first frame while the bar's height glided. Under Reduce Motion nothing
// moves: the words take their new width only as the going button's fade ends, or as the change is
// made for one that comes.
TEST_F(NextStepBarTest, AButtonThePermissionTakesOrGivesFadesAsTheWordsBesideItFollow)
{
    for (const bool lost : {true, false})
        for (const bool reduced : {false, true}) {
            SCOPED_TRACE(std::string(lost ? "lost" : "given") + (reduced ? ", under Reduce Motion" : ""));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            TaskDetail task = nextTask(nextDoing);
            // The Task starts with the permission when it is to be lost, and without it when it is
            // to be given.
            task.permissions.canEdit = lost;
            auto& bar = show(task);
            QCoreApplication::processEvents();
            const std::string step = bar.look().key;
            ASSERT_EQ(bar.button(Role::move) != nullptr, lost);
            const QPointer<QWidget> title = bar.findChild<QWidget*>(QStringLiteral("nextStepTitle"));
            ASSERT_TRUE(title);
            TaskDetail changed = task;
            changed.permissions.canEdit = !lost;
            // One sample per frame of the title's width and of how strongly the button is drawn.
            // They are judged after the change has played, because the checks look at the whole
            // course.
            std::vector<double> widths;
            std::vector<double> buttonSeen;
            const auto found = watchChange(
                *window, *executor, [&] { bar.setInputs(changed, nextProject()); },
                [&] {
                    widths.push_back(title->width());
                    double seen = 0;
                    // A button being given is a live button, but one being lost is already gone
                    // from the bar and fades as a picture left in its place. Taking the stronger
                    // of the two gives one figure for both directions.
                    if (QAbstractButton* move = bar.button(Role::move); move && move->isVisible())
                        seen = drawnOpacity(*move);
                    for (QWidget* picture : window->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                        if (picture->isVisible()) seen = std::max(seen, drawnOpacity(*picture));
                    buttonSeen.push_back(seen);
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_EQ(bar.look().key, step) << "the same step: no push";
            EXPECT_EQ(bar.button(Role::move) != nullptr, !lost);
            EXPECT_GE(widths.size(), 4u) << "nothing played: " << ::testing::PrintToString(widths);
            // The checks below read widths[2] and leave out the first and last samples, so they
            // need enough frames. Going on with the next combination, instead of ending the test,
            // still reports the others.
            if (widths.size() < 4) continue;
            // The factor turns both directions into a gain. If the width went from 400 to 500 on a
            // loss, the result would be 100; from 500 to 400 on a gift, -100 times -1 is 100
            // again. Either way the words must change by more than 60 pixels.
            EXPECT_GT((widths.back() - widths.front()) * (lost ? 1 : -1), 60) << ::testing::PrintToString(widths);
            // The first and last samples are left out because the button stands still there.
            // Somewhere between them it must be partly transparent, which a sudden appearance or
            // disappearance would not give.
            EXPECT_TRUE(std::any_of(buttonSeen.begin() + 1, buttonSeen.end() - 1,
                                    [](double opacity) { return opacity > 0.1 && opacity < 0.9; }))
                << "the button is seen fading: " << ::testing::PrintToString(buttonSeen);
            if (!reduced) EXPECT_TRUE(glidesAlong(widths)) << ::testing::PrintToString(widths);
            else if (lost) EXPECT_EQ(widths[2], widths.front()) << "the words wait for the button's fade";
            // Destroys the bar while this round's motion setting is still in force, as reduce ends
            // with the loop body.
            window.reset();
        }
}

// Adds the two records one at a time and expects the control only after the second. The bar gets
// no setInputs() call here, so it has to follow the store by itself. The entries are keyed by
// Project 17 and Task 42, and the button takes the company's name from the share.
TEST_F(NextStepBarTest, ACompleteTaskShowsTheShareOnceThePortalAndShareAreLoaded)
{
    auto& bar = show(nextTask(nextDone));
    EXPECT_EQ(bar.shareControl(), nullptr);
    model->store()->editProjectConcourse([](auto& table) { table[17] = nextConcourse(true, true); });
    run();
    EXPECT_EQ(bar.shareControl(), nullptr);
    model->store()->editConcourseShares([](auto& table) { table[42] = nextShare(false); });
    run();
    ASSERT_NE(bar.shareControl(), nullptr);
    ASSERT_NE(bar.shareControl()->shareButton(), nullptr);
    EXPECT_EQ(bar.shareControl()->shareButton()->text(), "Share with Harbour Hotels");
}

} // namespace
} // namespace kestrove::test
