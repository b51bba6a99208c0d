/*
 * Checks the readiness section of a task inspector at two levels. The content tests call pure
 * functions that turn a task and a clock into words, symbols and flags, with no widget involved.
 * The widget tests build the section inside a host window, push new tasks into it with setInputs,
 * and follow a revoke from the question sheet through a DELETE request to the stored task and its
 * toast. Requests and answers move only when a test calls run(), so each test decides what has
 * happened at every check. The last tests read what assistive technology hears.
 */
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Inspector/InspectorReadiness.h"
#include "tests/Kestrove/Inspector/InspectorFactsTestSupport.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>

namespace kestrove::test {
namespace {

using app::InspectorReadiness;
using app::ReadinessClock;
using app::Tone;

// Zulu times carry a Z, as in "11:00Z", and en_GB puts the day before the month, as in "24 Feb".
// The expected strings in the first test depend on both.
const ReadinessClock inspectorZulu{TimeReference::zulu, "UTC", "en_GB"};

// One row of the content table. Expected values are written out in full, even where they match the
// row before, so a row can be read alone.
struct ReadinessCase {
    const char* name;
    // Changes the standard task before it is read. Left empty, the task is used as it comes.
    std::function<void(TaskDetail&)> bend;
    const char* symbol;
    Tone tone;
    const char* status;
    // True only when the task's permission allows it and the status is something other than not
    // approved. Unknown therefore still offers the button.
    bool offersRevoke;
    // An empty optional means the line must be absent, which differs from a line that is present
    // with no words in it.
    std::optional<std::string> approvalLine;
    std::optional<std::string> approvalHelp;
    // Absent when the task has no scope, but an empty scope still gives a line holding just the
    // two quotation marks.
    std::optional<std::string> scopeLine;
};

// Each row alters at most one field of the same base task, so a difference in the result comes
// from that field. The approval line is kept when only the task's status becomes not approved,
// because it is drawn from the approval record and not from the status. Without an approval time,
// both the line and its help disappear even though the approver is known.
TEST(InspectorReadinessContent, StatusRevokeAndFactsFollowTheTaskAndPermission)
{
    // A std::string rather than a literal, so that the rows can append it with +. Only the help
    // carries the time; the visible line stops at the day.
    const std::string when = "Tue, 24 Feb \u00B7 11:00Z";
    const std::vector<ReadinessCase> cases{
        {"automatic approval by a named agent", {}, "checkmark.circle", Tone::positive, "Readiness approved", true,
         "Automatically, Tue, 24 Feb", "Approved automatically by Claude Code for Ada Lovelace \u00B7 " + when,
         "\u201CBoard only, no sound\u201D"},
        {"not approved never offers revoke",
         [](TaskDetail& t) { t.readinessStatus = ReadinessStatus::notApproved; }, "circle.dashed", Tone::neutral,
         "Readiness not approved", false, "Automatically, Tue, 24 Feb",
         "Approved automatically by Claude Code for Ada Lovelace \u00B7 " + when, "\u201CBoard only, no sound\u201D"},
        {"unknown offers revoke", [](TaskDetail& t) { t.readinessStatus = ReadinessStatus::unknown; },
         "circle.dashed", Tone::neutral, "Readiness unknown", true, "Automatically, Tue, 24 Feb",
         "Approved automatically by Claude Code for Ada Lovelace \u00B7 " + when, "\u201CBoard only, no sound\u201D"},
        {"reassessment offers revoke",
         [](TaskDetail& t) { t.readinessStatus = ReadinessStatus::reassessmentNeeded; },
         "arrow.triangle.2.circlepath", Tone::attention, "Reassessment needed", true, "Automatically, Tue, 24 Feb",
         "Approved automatically by Claude Code for Ada Lovelace \u00B7 " + when, "\u201CBoard only, no sound\u201D"},
        {"no permission, no button", [](TaskDetail& t) { t.permissions.canApproveReadiness = false; },
         "checkmark.circle", Tone::positive, "Readiness approved", false, "Automatically, Tue, 24 Feb",
         "Approved automatically by Claude Code for Ada Lovelace \u00B7 " + when, "\u201CBoard only, no sound\u201D"},
        {"an approver without a time has no approval line", [](TaskDetail& t) { t.readiness.approvedAt.reset(); },
         "checkmark.circle", Tone::positive, "Readiness approved", true, std::nullopt, std::nullopt,
         "\u201CBoard only, no sound\u201D"},
        {"absent automatic reads as a manual approval", [](TaskDetail& t) { t.readiness.automatic.reset(); },
         "checkmark.circle", Tone::positive, "Readiness approved", true, "By Ada Lovelace, Tue, 24 Feb",
         "By Ada Lovelace \u00B7 " + when, "\u201CBoard only, no sound\u201D"},
        {"the generic agent name is left out", [](TaskDetail& t) { t.readiness.agentName = "An agent"; },
         "checkmark.circle", Tone::positive, "Readiness approved", true, "Automatically, Tue, 24 Feb",
         "Approved automatically for Ada Lovelace \u00B7 " + when, "\u201CBoard only, no sound\u201D"},
        {"a blank agent name is left out", [](TaskDetail& t) { t.readiness.agentName = "  "; }, "checkmark.circle",
         Tone::positive, "Readiness approved", true, "Automatically, Tue, 24 Feb",
         "Approved automatically for Ada Lovelace \u00B7 " + when, "\u201CBoard only, no sound\u201D"},
        {"an empty scope keeps its quotation marks", [](TaskDetail& t) { t.readiness.scope = ""; },
         "checkmark.circle", Tone::positive, "Readiness approved", true, "Automatically, Tue, 24 Feb",
         "Approved automatically by Claude Code for Ada Lovelace \u00B7 " + when, "\u201C\u201D"},
        {"no scope, no line", [](TaskDetail& t) { t.readiness.scope.reset(); }, "checkmark.circle", Tone::positive,
         "Readiness approved", true, "Automatically, Tue, 24 Feb",
         "Approved automatically by Claude Code for Ada Lovelace \u00B7 " + when, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = sectionsTask();
        // Calling an empty std::function throws std::bad_function_call, and the first row has
        // none.
        if (c.bend) c.bend(task);
        const auto content = app::readinessContent(task, inspectorZulu);
        EXPECT_EQ(content.status.symbol, c.symbol);
        EXPECT_EQ(content.status.tone, c.tone);
        EXPECT_EQ(content.status.text, c.status);
        EXPECT_EQ(content.offersRevoke, c.offersRevoke);
        EXPECT_EQ(content.approvalLine, c.approvalLine);
        EXPECT_EQ(content.approvalHelp, c.approvalHelp);
        EXPECT_EQ(content.scopeLine, c.scopeLine);
        // The same for every row, since no row touches the reason. It also shows that the line
        // appears while the status is still approved.
        EXPECT_EQ(content.invalidationLine,
                  std::optional<std::string>("The acceptance criteria changed after approval."));
    }
}

// The instant is chosen so that the zone changes the day: 23:30 UTC on Tuesday 24 February is
// 08:30 on Wednesday the 25th in Tokyo, nine hours ahead. A day taken from UTC would read "Tue,
// Feb 24" and fail.
TEST(InspectorReadinessContent, ApprovalDayIsWrittenInTheZoneAndLocaleGiven)
{
    auto task = sectionsTask();
    // A manual approval gives the short "By Ada Lovelace" form, which keeps the agent's name out
    // of the expected strings.
    task.readiness.automatic = false;
    task.readiness.approvedAt = sectionsAt("2026-02-24T23:30:00Z");
    const auto local = app::readinessContent(task, {TimeReference::local, "Asia/Tokyo", "en_US"});
    EXPECT_EQ(local.approvalLine, std::optional<std::string>("By Ada Lovelace, Wed, Feb 25"));
    EXPECT_EQ(local.approvalHelp, std::optional<std::string>("By Ada Lovelace \u00B7 Wed, Feb 25 \u00B7 8:30 AM"));
}

// The spoken form joins its parts with commas where the help uses middle dots. In local time it is
// the day and then the time. In zulu the visible day still follows the zone, Wed 25 Feb in Tokyo,
// so the zulu day, Tue 24 Feb, is spoken before 23:30Z to keep that time from being heard against
// the wrong date.
TEST(InspectorReadinessContent, TheApprovalIsHeardWithItsTime)
{
    auto task = sectionsTask();
    task.readiness.automatic = false;
    task.readiness.approvedAt = sectionsAt("2026-02-24T23:30:00Z");
    const struct {
        const char* name;
        ReadinessClock clock;
        const char* heard;
    } cases[] = {
        {"local time", {TimeReference::local, "Asia/Tokyo", "en_US"}, "By Ada Lovelace, Wed, Feb 25, 8:30 AM"},
        // The zulu day differs from the zone's: both are heard.
        {"zulu across midnight", {TimeReference::zulu, "Asia/Tokyo", "en_GB"},
         "By Ada Lovelace, Wed, 25 Feb, Tue, 24 Feb, 23:30Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::readinessContent(task, c.clock).approvalHeard, std::optional<std::string>(c.heard));
    }
}

// Pins the whole wording of the question. The title uses the task's key, and the confirm label
// repeats the action instead of a bare yes.
TEST(InspectorReadinessContent, TheQuestionNamesTheTask)
{
    const auto question = app::revokeQuestion(sectionsTask());
    EXPECT_EQ(question.title, "Revoke readiness for KV-42?");
    EXPECT_EQ(question.message, "Work that has not started waits for readiness again, and a Ready Task returns to "
                                "the Backlog. Work in progress keeps its stage.");
    EXPECT_EQ(question.confirm, "Revoke readiness");
}

// Adds to the shared inspector fixture a way to count the revoke requests that have reached the
// transport.
class InspectorReadinessTest : public InspectorFactsTest {
protected:
    // Asks the transport afresh on every call, so take the result again after run() rather than
    // keeping an earlier one.
    std::vector<HTTPRequest> withdrawals() const
    {
        return transport->requests(HTTPMethod::delete_, "tasks/4201/readiness_approval");
    }
};

TEST_F(InspectorReadinessTest, ConfirmingRevokesThroughTheStoreAndShowsTheServersAnswer)
{
    showTask(sectionsTask());
    QWidget host;
    // The host owns the section as its Qt parent and deletes it at the end of the test, which is
    // why the raw pointer is never freed here.
    auto* readiness = new InspectorReadiness(*model, storedTask(), inspectorProject(), &host);
    host.show();
    // isVisibleTo asks whether the widget would show once the host does, so the answer doesn't
    // depend on the window having reached the screen.
    ASSERT_TRUE(readiness->revokeButton()->isVisibleTo(&host));
    EXPECT_EQ(readiness->revokeButton()->text(), QStringLiteral("Revoke\u2026"));
    readiness->revokeButton()->click();
    ASSERT_TRUE(readiness->confirmingRevoke());
    // A store change while the question is open leaves it open.
    auto changed = storedTask();
    changed.title = "Another title";
    readiness->setInputs(changed, inspectorProject());
    ASSERT_TRUE(readiness->confirmingRevoke());
    EXPECT_TRUE(withdrawals().empty()) << "nothing is sent before the answer";

    readiness->revokeSheet()->accept();
    // Accepting the sheet only starts the work; the request is looked for after the queue has been
    // run.
    run();
    EXPECT_FALSE(readiness->confirmingRevoke());
    // An assertion rather than an expectation, because the next line indexes the first request.
    ASSERT_EQ(withdrawals().size(), 1U);
    // Both sides are parsed, so spacing doesn't matter. The reason must be sent as an explicit
    // null: an empty object would not match.
    EXPECT_EQ(nlohmann::json::parse(*withdrawals()[0].body), nlohmann::json::parse(R"({"reason":null})"));

    transport->respond(HTTPMethod::delete_, "tasks/4201/readiness_approval", 200,
                       inspectorTaskAnswer([](nlohmann::json& t) {
                           t["readiness_status"] = "not_approved";
                           t["readiness"] = {{"status", "not_approved"}};
                       }));
    // The second run carries the answer back. Only after it does the store hold the new status and
    // the toast exist.
    run();
    EXPECT_EQ(storedTask().readinessStatus, ReadinessStatus::notApproved);
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Readiness revoked."});
    // The test hands the updated task to the section itself, then checks that both the words and
    // the button follow from it.
    readiness->setInputs(storedTask(), inspectorProject());
    EXPECT_EQ(readiness->content().status.text, "Readiness not approved");
    EXPECT_FALSE(readiness->revokeButton()->isVisibleTo(&host));
}

// Another status takes the row in a cross-fade of its symbol and words while the lines below come
// and go on the inspector's curve; under Reduce Motion a line that goes fades where it stood, seen.
TEST_F(InspectorReadinessTest, AnotherStatusCrossFadesAsItsLinesComeAndGo)
{
    // Swaps in a fresh record, so the approver, time, scope and reason all go together, not just
    // the status.
    const auto revoke = [](TaskDetail& t) {
        t.readinessStatus = ReadinessStatus::notApproved;
        t.readiness = Readiness{};
        t.readiness.status = ReadinessStatus::notApproved;
    };
    const struct {
        const char* name;
        std::function<void(TaskDetail&)> edit;
        const char* status;
        // What goes leaves pictures fading where it stood.
        bool goes;
        // Shapes the task before the section is built, whereas edit shapes the update it then
        // receives. The default lets rows leave it out.
        std::function<void(TaskDetail&)> from = {};
    } changes[] = {
        {"reassessment needed",
         [](TaskDetail& t) {
             t.readinessStatus = ReadinessStatus::reassessmentNeeded;
             t.readiness.status = ReadinessStatus::reassessmentNeeded;
             // The base task already carries this same sentence, so the line below stays put.
             // Revoke is still offered as well, so nothing leaves and goes is false.
             t.readiness.invalidatedReason = "The acceptance criteria changed after approval.";
         },
         "Reassessment needed", false},
        {"revoked", revoke, "Readiness not approved", true},
        // The approval line alone goes, with the box of lines around it.
        {"revoked, the approval line alone", revoke, "Readiness not approved", true,
         [](TaskDetail& t) {
             // With the scope and the reason gone from the start, the approval line is the only
             // one left to leave.
             t.readiness.scope.reset();
             t.readiness.invalidatedReason.reset();
         }},
    };
    for (const auto& change : changes)
        for (const bool reduced : {false, true}) {
            SCOPED_TRACE(std::string(change.name) + (reduced ? ", under Reduce Motion" : ""));
            // Declared before the host, so it is destroyed after it and the setting holds for the
            // whole life of the widgets in this pass.
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            TaskDetail shown = sectionsTask();
            if (change.from) change.from(shown);
            showTask(shown);
            QWidget host;
            auto* frame = new QWidget(&host);
            auto* frameColumn = new QVBoxLayout(frame);
            frameColumn->addWidget(new QLabel(QStringLiteral("READINESS"), frame));
            auto* readiness = new InspectorReadiness(*model, storedTask(), inspectorProject(), frame);
            frameColumn->addWidget(readiness);
            withNeighbourBelow(host, *frame, 40);
            host.resize(300, 300);
            host.show();
            // The change is watched as it is painted, so the window has to be on screen before it
            // begins.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
            auto changed = storedTask();
            change.edit(changed);
            // Both widgets are looked up before the change and used during and after it, so the
            // section has to keep them and alter them in place rather than build new ones.
            auto* status = host.findChild<QLabel*>(QStringLiteral("readinessStatus"));
            auto* symbol = host.findChild<QWidget*>(QStringLiteral("readinessSymbol"));
            // These flags latch. A fade shows in only some of the looks taken during the change,
            // and one sighting is enough; later looks without it must not clear the flag.
            bool wordsFaded = false;
            bool symbolFaded = false;
            // The pictures of what goes, each seen as it first fades: one that holds no ink shows
            // the line vanishing, not fading.
            std::map<const QWidget*, bool> pictures;
            // The first callback makes the change, the second looks at the window while it plays
            // out, and the result lists what went wrong.
            const auto found = watchChange(
                host, *executor, [&] { readiness->setInputs(changed, inspectorProject()); },
                [&] {
                    wordsFaded = wordsFaded || app::fadingTextOf(*status) != nullptr;
                    symbolFaded = symbolFaded || app::fadingTextOf(*symbol) != nullptr;
                    noteLeavingPicturesInk(host, pictures);
                },
                reduced);
            // Compared with an empty list instead of tested with empty(), so that a failure prints
            // the entries found.
            EXPECT_EQ(found, std::vector<std::string>());
            EXPECT_TRUE(wordsFaded);
            EXPECT_TRUE(symbolFaded);
            // Checked in both directions: a revoke must leave pictures behind, and a reassessment
            // must leave none.
            EXPECT_EQ(!pictures.empty(), change.goes) << "the revoke button, the approval line";
            for (const auto& [picture, inked] : pictures) EXPECT_TRUE(inked) << "a picture with nothing in it";
            EXPECT_EQ(status->text(), QString::fromUtf8(change.status));
        }
}

// "Revoke…" stays under the keyboard through a live update: one that shows nothing new leaves it
// as it is, and another status takes its words in place beside it.
TEST_F(InspectorReadinessTest, ALiveUpdateKeepsRevokeWithItsFocus)
{
    showTask(sectionsTask());
    QWidget host;
    auto* readiness = new InspectorReadiness(*model, storedTask(), inspectorProject(), &host);
    host.show();
    // A widget reports hasFocus() only while its window is the active one, so this comes before
    // setFocus().
    QApplication::setActiveWindow(&host);
    // The pointer turns null if the button is destroyed, so a replaced button is caught below
    // without touching freed memory.
    const QPointer<QAbstractButton> revoke = readiness->revokeButton();
    revoke->setFocus();
    auto changed = storedTask();
    changed.title = "Another title";
    // The section doesn't show the title, so this is the update with nothing new in it. The next
    // one changes the status and the reason.
    readiness->setInputs(changed, inspectorProject());
    changed.readinessStatus = ReadinessStatus::reassessmentNeeded;
    changed.readiness.invalidatedReason = "The scope changed.";
    readiness->setInputs(changed, inspectorProject());
    // Widgets released with deleteLater() live until this event is handled. Without the flush, a
    // button that had been replaced could still be alive and pass the null check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(revoke.isNull());
    EXPECT_EQ(readiness->revokeButton(), revoke.data());
    EXPECT_TRUE(revoke->hasFocus());
    EXPECT_EQ(host.findChild<QLabel*>(QStringLiteral("readinessStatus"))->text(), QStringLiteral("Reassessment needed"));
    EXPECT_TRUE(host.findChild<QWidget*>(QStringLiteral("invalidationLine"))->isVisibleTo(&host));
}

TEST_F(InspectorReadinessTest, CancellingSendsNothingAndARefusalKeepsTheStatus)
{
    showTask(sectionsTask());
    QWidget host;
    auto* readiness = new InspectorReadiness(*model, storedTask(), inspectorProject(), &host);
    host.show();
    readiness->askToRevoke();
    readiness->revokeSheet()->reject();
    // Gives any request started by mistake the chance to go out, so that the empty list afterwards
    // means something.
    run();
    EXPECT_FALSE(readiness->confirmingRevoke());
    EXPECT_TRUE(withdrawals().empty());

    // The same section is asked again, which also shows that cancelling leaves it able to open the
    // question a second time.
    readiness->askToRevoke();
    readiness->revokeSheet()->accept();
    run();
    ASSERT_EQ(withdrawals().size(), 1U);
    transport->respond(HTTPMethod::delete_, "tasks/4201/readiness_approval", 403,
                       R"({"error":"You can't change readiness here."})");
    run();
    // The status changes only on a successful answer, so after a 403 the store still says
    // approved.
    EXPECT_EQ(storedTask().readinessStatus, ReadinessStatus::approved);
    ASSERT_EQ(model->toasts().size(), 1U);
    // The wording of the refusal is left open. What matters is that exactly one toast appears and
    // that it can't be taken for success.
    EXPECT_NE(model->toasts()[0].tone, Tone::positive);
    EXPECT_NE(model->toasts()[0].message, "Readiness revoked.");
}

// The host and the section it owns are destroyed at the end of the inner block, before run() is
// first called. Sending the request, storing the answer and showing the toast must therefore rely
// on the model alone and never reach back into the section.
TEST_F(InspectorReadinessTest, TheRevokeOutlivesTheInspector)
{
    showTask(sectionsTask());
    {
        QWidget host;
        auto* readiness = new InspectorReadiness(*model, storedTask(), inspectorProject(), &host);
        host.show();
        readiness->askToRevoke();
        readiness->revokeSheet()->accept();
    }
    run();
    ASSERT_EQ(withdrawals().size(), 1U);
    transport->respond(HTTPMethod::delete_, "tasks/4201/readiness_approval", 200,
                       inspectorTaskAnswer([](nlohmann::json& t) { t["readiness_status"] = "not_approved"; }));
    run();
    EXPECT_EQ(storedTask().readinessStatus, ReadinessStatus::notApproved);
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Readiness revoked."});
}

TEST_F(InspectorReadinessTest, ReadersSeeTheStatusWithoutTheButton)
{
    auto task = sectionsTask();
    task.permissions.canApproveReadiness = false;
    QWidget host;
    auto* readiness = new InspectorReadiness(*model, task, std::nullopt, &host);
    host.show();
    EXPECT_FALSE(readiness->revokeButton()->isVisibleTo(&host));
    // Hiding the button isn't the only guard: asking directly must also be refused when the
    // permission is missing.
    readiness->askToRevoke();
    EXPECT_FALSE(readiness->confirmingRevoke());
}

// Symbols are hidden from assistive technology because the words beside them already say the same.
// The button is heard as "Revoke readiness", fuller than its visible "Revoke…".
TEST_F(InspectorReadinessTest, TheStatusIsReadByItsWordsNotItsSymbols)
{
    QWidget host;
    auto* readiness = new InspectorReadiness(*model, sectionsTask(), std::nullopt, &host);
    host.show();
    auto* invalidation = host.findChild<QWidget*>(QStringLiteral("invalidationLine"));
    // Stops the test here if the line is missing, since its symbol is looked up through this
    // pointer below.
    ASSERT_NE(invalidation, nullptr);
    expectReadings({
        {host.findChild<QWidget*>(QStringLiteral("readinessSymbol")), "hidden"},
        {host.findChild<QWidget*>(QStringLiteral("readinessStatus")), "text: Readiness approved"},
        {readiness->revokeButton(), "button: Revoke readiness"},
        {invalidation->findChild<app::SymbolView*>(), "hidden"},
    });
}

// The help is attached twice for different readers: as a tooltip on the row for the pointer, and
// as the accessible description of the status label. If the row exposed it too, a screen reader
// could say it twice.
TEST_F(InspectorReadinessTest, TheRowsHelpIsHeardOnceWithTheStatusItExplains)
{
    QWidget host;
    new InspectorReadiness(*model, sectionsTask(), std::nullopt, &host);
    host.show();
    auto* status = host.findChild<QWidget*>(QStringLiteral("readinessStatus"));
    ASSERT_NE(status, nullptr);
    const QString help = QStringLiteral("Separate from Delegation. Approval never starts work.");
    EXPECT_EQ(accessibleRead(*status).description, help);
    // The row still shows it under the pointer, and tells it no more: a nameless row is passed over.
    QWidget& row = *status->parentWidget();
    EXPECT_EQ(row.toolTip(), help);
    const AccessibleRead holder = accessibleRead(row);
    EXPECT_TRUE(holder.name.isEmpty());
    EXPECT_TRUE(holder.description.isEmpty()) << holder.description.toStdString();
}

// The approval line shows only the day, so its accessible name has to add the time for those who
// can't hover over it.
TEST_F(InspectorReadinessTest, TheApprovalTimeIsHeardInTheNameNotOnlyUnderThePointer)
{
    QWidget host;
    new InspectorReadiness(*model, sectionsTask(), std::nullopt, &host);
    host.show();
    auto* line = host.findChild<QWidget*>(QStringLiteral("approvalLine"));
    ASSERT_NE(line, nullptr);
    const AccessibleRead read = accessibleRead(*line);
    const QString shown = qobject_cast<QLabel*>(line)->text();
    EXPECT_TRUE(read.name.startsWith(shown + QStringLiteral(", "))) << read.name.toStdString();
    // The 2 is the length of the ", " matched above, so this demands that something follows it.
    // The exact time isn't pinned, because the test gives the section no clock.
    EXPECT_GT(read.name.size(), shown.size() + 2);
    // What the help adds beyond the name is who approved, never the time again.
    EXPECT_EQ(read.description, QStringLiteral("Approved automatically by Claude Code for Ada Lovelace"));
}

} // namespace
} // namespace kestrove::test
