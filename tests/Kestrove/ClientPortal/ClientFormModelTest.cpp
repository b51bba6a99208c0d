/*
 * Checks the client form's rules without a window: each test builds a concourse record and a form
 * state, passes them to a free function and compares the plain values that come back.
 * clientFormFrame derives the groups, titles, rows and notes from the project, the record and the
 * state, so a test alters one of them and asks for a new frame. clientFormBeginSetOpen and
 * clientFormRouteRefusal also write to the state they are given, so their tests read the state
 * after the call as well as the result. A value in sendingOpen marks a change in flight and has to
 * be cleared before another can begin.
 */
#include "Kestrove/ClientPortal/ClientFormModel.h"
#include "tests/Kestrove/ClientPortal/ClientFormTestSupport.h"
#include "KestroveKit/Wire/KestroveJSON.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::ClientFormPart;
using app::ClientOpenRow;
using Field = ConcourseRefusal::Field;

TEST(ClientFormFrame, GroupsFollowTheOpenStateAndTheRole)
{
    // While closed, the details lead and the row for opening comes last; once open, the people
    // lead. A member still gets the open row on a closed project but no close row on an open one,
    // and the footnote appears for the member in both states.
    const struct {
        bool open;
        ProjectRole role;
        std::vector<ClientFormPart> order;
        std::string title;
        bool footnote;
    } cases[] = {
        {false, ProjectRole::lead, {ClientFormPart::details, ClientFormPart::people, ClientFormPart::openRow},
         "Who the client is", false},
        {false, ProjectRole::member, {ClientFormPart::details, ClientFormPart::people, ClientFormPart::openRow},
         "Who the client is", true},
        {true, ProjectRole::admin,
         {ClientFormPart::people, ClientFormPart::details, ClientFormPart::companyWideNote, ClientFormPart::closeRow},
         "Details", false},
        {true, ProjectRole::member, {ClientFormPart::people, ClientFormPart::details, ClientFormPart::companyWideNote},
         "Details", true},
    };
    for (const auto& c : cases) {
        const auto concourse = clientTestConcourse(c.open);
        const auto frame = app::clientFormFrame(clientTestProject(c.role), concourse, app::clientFormStart(concourse));
        EXPECT_EQ(frame.order, c.order) << c.open << rawValue(c.role);
        EXPECT_EQ(frame.detailsTitle, c.title);
        EXPECT_EQ(frame.detailsFootnote.has_value(), c.footnote);
        if (c.footnote) { EXPECT_EQ(*frame.detailsFootnote, "Project leads change these."); }
    }
}

TEST(ClientFormFrame, TheOpenRowFollowsTheTypedNameAndTheStoredOne)
{
    auto concourse = clientTestConcourse();
    concourse.clientCompanyName.reset();
    // Three people with two invites waiting, so the "2 invites" expected below can come from
    // counting the waiting flags but not from counting people.
    concourse.clientPeople = {ClientPerson{}, ClientPerson{}, ClientPerson{}};
    concourse.clientPeople[0].inviteWaiting = true;
    concourse.clientPeople[1].inviteWaiting = true;
    auto state = app::clientFormStart(concourse);

    // Text made of spaces counts as no name: the title falls back to "a client" and the switch
    // stays off with the reason under it.
    state.companyText = "   ";
    auto row = app::clientFormFrame(clientTestProject(), concourse, state).openRow;
    EXPECT_EQ(row.title, "Open Harbour site to a client");
    EXPECT_FALSE(row.named);
    EXPECT_FALSE(row.switchEnabled);
    EXPECT_EQ(row.under, ClientOpenRow::Under::nameCompany);
    EXPECT_EQ(row.underText, "Name the client company to open it.");

    state.companyText = " Larkfield Ltd ";
    row = app::clientFormFrame(clientTestProject(), concourse, state).openRow;
    EXPECT_EQ(row.title, "Open Harbour site to Larkfield Ltd");
    EXPECT_TRUE(row.switchEnabled);
    EXPECT_EQ(row.underText, "Opening sends 2 invites. Until then, Larkfield Ltd sees nothing.");

    // The stored name wins over the typed one in the notes.
    concourse.clientCompanyName = "Larkfield";
    // The three people stay on the record while their waiting flags lose their value. The note
    // then speaks of inviting people rather than of sending invites, so its wording depends on
    // waiting invites and not on how many people are listed.
    for (auto& person : concourse.clientPeople) person.inviteWaiting.reset();
    const auto frame = app::clientFormFrame(clientTestProject(), concourse, state);
    EXPECT_EQ(frame.openRow.title, "Open Harbour site to Larkfield Ltd") << "the title follows typing";
    EXPECT_EQ(frame.openRow.underText, "Opening lets you invite people. Until then, Larkfield sees nothing.");
    EXPECT_EQ(frame.closeRow.button, "Close to Larkfield…");
    EXPECT_EQ(frame.closeRow.note, "Closing hides Harbour site from Larkfield at once. People and details are kept.");
    EXPECT_EQ(frame.closeRow.question, "Close to Larkfield?");
    EXPECT_EQ(frame.closeRow.warning,
              "They stop seeing Harbour site in Concourse. Opening it again shows them the same work.");

    // The client is named here both in the record and in the field, so the role alone keeps this
    // switch disabled.
    EXPECT_FALSE(app::clientFormFrame(clientTestProject(ProjectRole::member), concourse, state).openRow.switchEnabled);
}

TEST(ClientFormFrame, TheSwitchShowsTheValueInFlightAndARefusalReplacesTheNote)
{
    const auto concourse = clientTestConcourse();
    auto state = app::clientFormStart(concourse);
    // The record is closed and the value on its way is true. The switch shows the sent value at
    // once and is disabled until the answer, as is the close button of an open project.
    state.sendingOpen = true;
    auto row = app::clientFormFrame(clientTestProject(), concourse, state).openRow;
    EXPECT_TRUE(row.switchOn);
    EXPECT_FALSE(row.switchEnabled);
    EXPECT_FALSE(app::clientFormFrame(clientTestProject(), clientTestConcourse(true), state).closeRow.enabled);

    // Clearing the sent value is what returns the switch to the record; the refusal by itself
    // supplies the text under the row.
    state.sendingOpen.reset();
    state.refusal = ConcourseRefusal::of(Field::concourseOff, "Concourse is off.");
    row = app::clientFormFrame(clientTestProject(), concourse, state).openRow;
    EXPECT_FALSE(row.switchOn) << "back to the record";
    EXPECT_EQ(row.under, ClientOpenRow::Under::refusal);
    EXPECT_EQ(row.underText, "Concourse is off.");
}

TEST(ClientFormFrame, SeeInConcourseNeedsAnOpenProjectAnOnPortalAndPeople)
{
    const struct {
        // The first case meets all three conditions and each later one drops a single condition,
        // which proves that none of them can be left out.
        bool open, on, people, shown;
    } cases[] = {{true, true, true, true}, {false, true, true, false}, {true, false, true, false},
                 {true, true, false, false}};
    for (const auto& c : cases) {
        auto concourse = clientTestConcourse(c.open);
        concourse.concourseOn = c.on;
        if (c.people) concourse.clientPeople = {clientTestPersonOf(1, "Ann Lee")};
        EXPECT_EQ(app::clientFormFrame(clientTestProject(), concourse, app::clientFormStart(concourse)).seeInConcourse,
                  c.shown);
    }
}

TEST(ClientFormSetOpen, SendsTheTrimmedNameOrOnlyTheClosingAndGuardsRepeats)
{
    auto state = app::clientFormStart(clientTestConcourse());
    state.companyText = "  Larkfield Ltd\n";
    // The second argument says whether this person may change the form and the third is the value
    // wanted. Opening sends the company name along, trimmed of its spaces and line break.
    auto change = app::clientFormBeginSetOpen(state, true, true);
    ASSERT_TRUE(change);
    EXPECT_EQ(writeJSON(change->body()), R"({"client_company_name":"Larkfield Ltd","open":true})");
    EXPECT_EQ(state.sendingOpen, true);
    // The guard looks at whether a change is out, not at which value it carries: asking to close
    // while an opening is in flight gives nothing to send.
    EXPECT_FALSE(app::clientFormBeginSetOpen(state, true, false)) << "one in flight";

    state.sendingOpen.reset();
    change = app::clientFormBeginSetOpen(state, true, false);
    ASSERT_TRUE(change);
    EXPECT_EQ(writeJSON(change->body()), R"({"open":false})");

    auto member = app::clientFormStart(clientTestConcourse());
    EXPECT_FALSE(app::clientFormBeginSetOpen(member, false, true));
    EXPECT_FALSE(member.sendingOpen);
}

TEST(ClientFormSetOpen, OpeningWithoutANameIsRefusedOnTheSpot)
{
    auto state = app::clientFormStart(clientTestConcourse());
    state.companyText = " ";
    // A blank name leaves sendingOpen empty as well as setting the refusal. If it were filled
    // without a request going out, no answer would come to clear it and the next attempt would be
    // turned away.
    EXPECT_FALSE(app::clientFormBeginSetOpen(state, true, true));
    ASSERT_TRUE(state.refusal);
    EXPECT_EQ(state.refusal->field, Field::clientCompany);
    EXPECT_EQ(state.refusal->message, "Name the client company first.");
    EXPECT_FALSE(state.sendingOpen);
}

TEST(ClientFormSend, RefusalsGoToTheirRowsOrBecomeToastsWhileClosing)
{
    // A company or concourse refusal goes to the form's own line and a test site refusal to its
    // separate one. With asToast set, both kinds become a toast instead. A field the form has no
    // row for, such as email, or no refusal at all, is left to be reported.
    const struct {
        std::optional<Field> field;
        bool asToast;
        bool inRefusal, inTestSite, toast, report;
    } cases[] = {
        {Field::clientCompany, false, true, false, false, false},
        {Field::concourseOff, false, true, false, false, false},
        {Field::testSite, false, false, true, false, false},
        {Field::clientCompany, true, false, false, true, false},
        {Field::testSite, true, false, false, true, false},
        {Field::email, false, false, false, false, true},
        {std::nullopt, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        // A fresh state for each case, so a refusal stored by one cannot satisfy the next.
        app::ClientFormState state;
        std::optional<ConcourseRefusal> refusal;
        if (c.field) refusal = ConcourseRefusal::of(*c.field, "Refused.");
        const auto failure = app::clientFormRouteRefusal(state, refusal, c.asToast);
        EXPECT_EQ(state.refusal.has_value(), c.inRefusal);
        EXPECT_EQ(state.testSiteRefusal.has_value(), c.inTestSite);
        EXPECT_EQ(failure.toast.has_value(), c.toast);
        if (c.toast) { EXPECT_EQ(*failure.toast, "Refused."); }
        EXPECT_EQ(failure.report, c.report);
    }
}

} // namespace
} // namespace kestrove::test
