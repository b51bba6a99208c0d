/*
 * Checks the client form's rules as plain functions over a ClientFormState, with no widgets or
 * network. A save begins by returning the change to send, or nothing, and marks the state as busy;
 * finishing it clears the mark and takes in the answer. The tests pass the stored Concourse in
 * beside the state, which lets them set what is typed, stored and in flight separately. The reader
 * picker is built from the same state, so a choice still being sent shows before the stored data
 * changes.
 */
#include "Kestrove/ClientPortal/ClientFormDetailsModel.h"
#include "KestroveKit/Wire/KestroveJSON.h"
#include "tests/Kestrove/ClientPortal/ClientFormTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::ClientFormField;
using Field = ConcourseRefusal::Field;

TEST(ClientFormSave, SendsOnlyAChangedTrimmedFieldOnceAtATime)
{
    auto stored = clientTestConcourse();
    // Gives the form a stored address, so that emptying the field counts as a change and one case
    // can match it.
    stored.testSiteUrl = "https://staging.larkfield.example";
    const struct {
        ClientFormField field;
        std::string typed;
        // The exact JSON expected, or nullopt when no save should begin.
        std::optional<std::string> body;
    } cases[] = {
        {ClientFormField::company, "Larkfield  ", std::nullopt},
        {ClientFormField::company, " Larkfield Ltd", R"({"client_company_name":"Larkfield Ltd"})"},
        {ClientFormField::facing, "", std::nullopt},
        {ClientFormField::facing, "Harbour", R"({"client_facing_name":"Harbour"})"},
        {ClientFormField::testSite, "", R"({"test_site_url":""})"},
        {ClientFormField::testSite, "https://staging.larkfield.example\n", std::nullopt},
    };
    for (const auto& c : cases) {
        // A new state for each case, since a save left in flight by one would block the next on
        // the same field.
        auto state = app::clientFormStart(stored);
        // The typed text is compared after trimming: "Larkfield  " equals the stored name and
        // sends nothing, while " Larkfield Ltd" is sent without its leading space. An emptied test
        // site is sent as an empty string, which clears the stored one.
        app::clientFormEdit(state, c.field, c.typed);
        const auto change = app::clientFormBeginSave(state, c.field, stored, true);
        // A mismatch ends the test here, so the body below is read only when both sides have one.
        ASSERT_EQ(change.has_value(), c.body.has_value()) << c.typed;
        if (!change) continue;
        EXPECT_EQ(writeJSON(change->body()), *c.body);
        // The text still differs from the stored value, so it is the first save's mark that holds
        // this one back.
        EXPECT_FALSE(app::clientFormBeginSave(state, c.field, stored, true)) << "its save is in flight";
        if (c.field == ClientFormField::company) {
            EXPECT_TRUE(app::clientDetailsFace(clientTestProject(), state).companyBusy);
        }
    }

    auto member = app::clientFormStart(stored);
    // "Other" differs from the stored name, so the false passed below is what prevents the save.
    member.companyText = "Other";
    EXPECT_FALSE(app::clientFormBeginSave(member, ClientFormField::company, stored, false));
}

TEST(ClientFormSave, TheAnswerBecomesTheTextAndTheFlagGoesEitherWay)
{
    const auto stored = clientTestConcourse();
    auto state = app::clientFormStart(stored);
    state.facingText = "Harbour";
    ASSERT_TRUE(app::clientFormBeginSave(state, ClientFormField::facing, stored, true));
    // No answer stands for a failed save: the mark is cleared and the text is left for another
    // try.
    app::clientFormFinishSave(state, ClientFormField::facing, std::nullopt);
    EXPECT_FALSE(state.savingFacing);
    EXPECT_EQ(state.facingText, "Harbour") << "a failure keeps what was typed";

    // Succeeds because the failed save cleared its mark and the kept text still differs from the
    // stored name.
    ASSERT_TRUE(app::clientFormBeginSave(state, ClientFormField::facing, stored, true));
    auto answer = stored;
    answer.clientFacingName = "Harbour (client)";
    app::clientFormFinishSave(state, ClientFormField::facing, answer);
    // The answer wins over the typed text, so "Harbour" becomes the name that came back.
    EXPECT_EQ(state.facingText, "Harbour (client)");
}

TEST(ClientFormSave, TypingClearsOnlyItsOwnRefusal)
{
    app::ClientFormState state;
    // A general refusal carries the field it is about, while the test site has a refusal of its
    // own. Typing clears the general one if it names the field being edited, so one about the
    // Concourse being off survives an edit to the company.
    state.refusal = ConcourseRefusal::of(Field::concourseOff, "Off.");
    state.testSiteRefusal = "Not a web address.";
    app::clientFormEdit(state, ClientFormField::company, "L");
    EXPECT_TRUE(state.refusal) << "a Concourse-off refusal stays";
    // Now it names the company: typing in the facing name leaves it, and typing in the company
    // clears it.
    state.refusal = ConcourseRefusal::of(Field::clientCompany, "Name it.");
    app::clientFormEdit(state, ClientFormField::facing, "F");
    EXPECT_TRUE(state.refusal);
    EXPECT_TRUE(state.testSiteRefusal);
    app::clientFormEdit(state, ClientFormField::company, "La");
    EXPECT_FALSE(state.refusal);
    app::clientFormEdit(state, ClientFormField::testSite, "h");
    EXPECT_FALSE(state.testSiteRefusal);
}

TEST(ClientFormSave, StoredChangesReachTheTextsExceptTheFocusedOne)
{
    const auto before = clientTestConcourse();
    auto after = before;
    after.clientCompanyName = "Larkfield Ltd";
    after.clientFacingName = "Harbour";
    auto state = app::clientFormStart(before);
    state.facingText = "typing";
    state.focus = ClientFormField::facing;
    // The company text is not focused and takes the new stored name. The facing name has the
    // focus, so "typing" is not overwritten under the user's cursor.
    app::clientFormFollowStored(state, before, after);
    EXPECT_EQ(state.companyText, "Larkfield Ltd");
    EXPECT_EQ(state.facingText, "typing");
}

TEST(ClientReaderPicker, ListsTheLeadThenTheTeamAndChecksTheCurrentReader)
{
    auto concourse = clientTestConcourse();
    const auto project = clientTestProject();
    app::ClientFormState state;
    auto picker = app::clientReaderPicker(project, concourse, state);
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->items.size(), 2U) << "the lead once; the guest never";
    EXPECT_EQ(picker->items[0].text, "Lena Park, the lead");
    EXPECT_EQ(picker->items[1].text, "Omar Ali");
    // No reader has been chosen, so the lead counts as the current one.
    EXPECT_TRUE(picker->items[0].checked);
    EXPECT_EQ(picker->label, "Lena Park, the lead");
    EXPECT_TRUE(picker->enabled);

    concourse.requestReaderChosen = true;
    concourse.requestReader = clientTestPerson(22, "Omar Ali");
    picker = app::clientReaderPicker(project, concourse, state);
    EXPECT_EQ(picker->label, "Omar Ali");
    EXPECT_TRUE(picker->items[1].checked);

    // A reader who left the team: the lead's name alone, nothing checked.
    concourse.requestReader = clientTestPerson(40, "Gone Person");
    picker = app::clientReaderPicker(project, concourse, state);
    // The fallback label is the bare name, without ", the lead", because that wording belongs to
    // the list item and no item is checked.
    EXPECT_EQ(picker->label, "Lena Park");
    EXPECT_FALSE(picker->items[0].checked || picker->items[1].checked);

    // A member still gets the row, but disabled; without a lead, as below, there is no picker at
    // all.
    EXPECT_FALSE(app::clientReaderPicker(clientTestProject(ProjectRole::member), concourse, state)->enabled);
    concourse.requestLead.reset();
    EXPECT_FALSE(app::clientReaderPicker(project, concourse, state)) << "no lead, no row";
}

TEST(ClientReaderPicker, AChoiceShowsAtOnceAndSendsOnceWithTheLeadAsNull)
{
    const auto concourse = clientTestConcourse();
    app::ClientFormState state;
    // The stored Concourse is not passed in, so choosing the lead gives a change even though the
    // lead is already the reader. The lead is sent as null, not as an id.
    auto change = app::clientFormBeginChooseReader(state, true, RequestReaderChoice::lead());
    ASSERT_TRUE(change) << "not compared with the stored reader";
    EXPECT_EQ(writeJSON(change->body()), R"({"request_reader_id":null})");
    // The first choice is still being sent, so a second one is turned away.
    EXPECT_FALSE(app::clientFormBeginChooseReader(state, true, RequestReaderChoice::person(22)));

    // Replaces the choice in flight, so the label below has to come from it: the stored reader is
    // still the lead.
    state.sendingReader = RequestReaderChoice::person(22);
    const auto picker = app::clientReaderPicker(clientTestProject(), concourse, state);
    EXPECT_EQ(picker->label, "Omar Ali");
    EXPECT_TRUE(picker->busy);
    EXPECT_TRUE(picker->enabled) << "told busy, not unavailable";

    // A separate state, because the first one still has a choice in flight.
    app::ClientFormState fresh;
    change = app::clientFormBeginChooseReader(fresh, true, RequestReaderChoice::person(22));
    EXPECT_EQ(writeJSON(change->body()), R"({"request_reader_id":22})");
    EXPECT_FALSE(app::clientFormBeginChooseReader(fresh, false, RequestReaderChoice::lead()));
}

} // namespace
} // namespace kestrove::test
