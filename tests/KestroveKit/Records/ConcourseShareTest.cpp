/*
 * Checks the path of a share from JSON to an editable draft and back to a request body holding
 * just the changed fields. A draft turns absent optional texts into empty strings and the list of
 * steps into one newline-separated text; change() then compares the tidied draft with a share and
 * yields nothing when they agree. The tests therefore pass the same share to the draft and to
 * change(). A separate table covers the rule for which tasks can be shared with a client, and by
 * which role.
 */
#include "KestroveKit/Records/ConcourseShare.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Carries a value for each optional key, so the presence test can remove them one at a time and
// the draft tests have real text to clear or alter.
json shareFixture()
{
    return {{"task_id", 4201},
            {"identifier", "KV-42"},
            {"client", {{"company_name", "Harbour Hotels"}, {"title", "Departure board"}}},
            {"headline", "Your lobby board is live"},
            {"body", "Guests now see departures."},
            {"steps", json::array({"Open the lobby screen", "Wait for a flap"})},
            {"try_url", "https://staging.harbour.example"},
            {"caption", "The board at noon"},
            {"show_picture", true},
            {"picture", {{"id", 73}, {"filename", "board.png"}, {"caption", "Board"}}},
            {"shown_as", "entry"},
            {"small", false},
            {"wording", "claude"},
            {"writing", false},
            {"shared", true},
            {"shared_at", "2026-03-04T16:00:00Z"},
            {"shared_by", personJSON(7, "Ada Lovelace", "AL")},
            {"seen_by", json::array({"Mara Quint"})}};
}

// Decodes anew on each call. Tests can call it once to make a draft and again for the comparison,
// and rely on the two being equal.
ConcourseShare share() { return decodeJSON<ConcourseShare>(shareFixture().dump()); }

TEST(ConcourseShareDecoding, PresenceRules)
{
    checkPresenceRules<ConcourseShare>(shareFixture(), {{"/task_id", Presence::required},
                                                        {"/identifier", Presence::required},
                                                        {"/client", Presence::required},
                                                        {"/client/company_name", Presence::required},
                                                        {"/client/title", Presence::required},
                                                        {"/headline", Presence::required},
                                                        {"/body", Presence::optional},
                                                        {"/steps", Presence::required},
                                                        {"/try_url", Presence::optional},
                                                        {"/caption", Presence::optional},
                                                        {"/show_picture", Presence::required},
                                                        {"/picture", Presence::optional},
                                                        {"/shown_as", Presence::required},
                                                        {"/small", Presence::required},
                                                        {"/wording", Presence::optional},
                                                        {"/writing", Presence::required},
                                                        {"/shared", Presence::required},
                                                        {"/shared_at", Presence::optional},
                                                        {"/shared_by", Presence::optional},
                                                        {"/seen_by", Presence::required}});
    // These are the alternatives to the fixture's own values, so together with the fixture both
    // accepted texts of each field are exercised.
    for (const auto& [pointer, text] : std::vector<std::pair<std::string, std::string>>{
             {"/wording", "person"}, {"/shown_as", "maintenance"}}) {
        EXPECT_TRUE(decoded<ConcourseShare>(replaced(shareFixture(), pointer, text))) << pointer;
    }
    // Unlike a request's kind, these fields have no unknown fallback, and an unlisted text fails
    // the whole decode. "entry" and "claude" are each valid for the other field, which shows the
    // two sets are not mixed. "Entry" shows that case matters, and the literal text "unknown" is
    // refused as well.
    for (const auto& [pointer, text] : std::vector<std::pair<std::string, std::string>>{
             {"/wording", "entry"}, {"/shown_as", "claude"}, {"/wording", "unknown"}, {"/shown_as", "Entry"}}) {
        EXPECT_FALSE(decoded<ConcourseShare>(replaced(shareFixture(), pointer, text))) << pointer << " " << text;
    }
    EXPECT_EQ(decodeJSON<ConcourseShareEnvelope>(json{{"concourse_share", shareFixture()}}.dump()).concourseShare,
              share());
}

TEST(ConcourseShareDrafts, MadeFromAShare)
{
    // An untouched draft must survive the round trip: two steps are joined by one newline, split
    // back into the same two, and no change results. If joining and splitting disagreed, opening
    // and saving a draft would report an edit nobody made.
    const ConcourseShareDraft draft(share());
    EXPECT_EQ(draft.stepsText, "Open the lobby screen\nWait for a flap");
    EXPECT_EQ(draft.steps(), share().steps);
    EXPECT_EQ(draft.change(share()), std::nullopt);

    // The three optional texts are erased, but steps is a required key, so it is set to an empty
    // array instead. Erasing it would make the decode fail before a draft could be built.
    json bare = shareFixture();
    for (const char* key : {"body", "try_url", "caption"})
        bare.erase(key);
    bare["steps"] = json::array();
    const ConcourseShareDraft empty(decodeJSON<ConcourseShare>(bare.dump()));
    EXPECT_EQ(empty.body, "");
    EXPECT_EQ(empty.tryURL, "");
    EXPECT_EQ(empty.caption, "");
    EXPECT_EQ(empty.stepsText, "");
}

TEST(ConcourseShareDrafts, StepsFromText)
{
    // Lines are trimmed and blank ones dropped, so the first text gives two steps despite its run
    // of empty CRLF lines. Line breaks include the Unicode ones, and trimming removes Unicode
    // spaces too. The literal holding \x0B is split in two because a hex escape takes in every hex
    // digit that follows: joined up, the F of "Four" would become part of the escape.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"  Open the screen\t\r\n\r\n\r\n Wait\t\r\n", {"Open the screen", "Wait"}},
        {"\n\r\n \t\n", {}},
        {"", {}},
        {"One\xE2\x80\xA8Two\xC2\x85Three\x0B" "Four", {"One", "Two", "Three", "Four"}}, // LS, NEL, VT
        {"\xE2\x80\x83Spaced\xC2\xA0", {"Spaced"}},                                  // em space, no-break space
    };
    for (const auto& [text, expected] : cases) {
        // Names the input on failure, since the rows have no titles of their own.
        SCOPED_TRACE(text);
        ConcourseShareDraft draft;
        draft.stepsText = text;
        EXPECT_EQ(draft.steps(), expected);
    }
}

TEST(ConcourseShareDrafts, ChangesAgainstTheShare)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; a lambda with
        // captures would not convert to it.
        void (*edit)(ConcourseShareDraft&);
        // nullopt means that no change at all is expected, which differs from a change whose body
        // is an empty object.
        std::optional<json> body;
    };
    // Clearing a field that had a value is a real change and is sent as "" or an empty array, not
    // left out. Spaces alone count as cleared, so a try address of two spaces is sent as "".
    // Spaces around an otherwise equal headline are trimmed before comparing and give no change.
    const std::vector<Case> cases = {
        {"spaces around the headline", [](ConcourseShareDraft& d) { d.headline = "  " + d.headline + "\n"; },
         std::nullopt},
        {"cleared body", [](ConcourseShareDraft& d) { d.body = ""; }, json{{"body", ""}}},
        {"cleared steps", [](ConcourseShareDraft& d) { d.stepsText = " \n"; }, json{{"steps", json::array()}}},
        {"picture toggled", [](ConcourseShareDraft& d) { d.showPicture = false; }, json{{"show_picture", false}}},
        {"shown as maintenance", [](ConcourseShareDraft& d) { d.shownAs = ConcourseShare::ShownAs::maintenance; },
         json{{"shown_as", "maintenance"}}},
        {"new headline and caption",
         [](ConcourseShareDraft& d) {
             d.headline = " Board live ";
             // The leading bytes are an em space, so the caption must come out as "Noon" by the
             // same Unicode trimming as the steps.
             d.caption = "\xE2\x80\x83Noon";
         },
         json{{"headline", "Board live"}, {"caption", "Noon"}}},
        {"try address cleared", [](ConcourseShareDraft& d) { d.tryURL = "  "; }, json{{"try_url", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConcourseShareDraft draft(share());
        c.edit(draft);
        const auto change = draft.change(share());
        // Has to be an ASSERT: it ends the test on a mismatch, so c.body is dereferenced below
        // only when it holds a value.
        ASSERT_EQ(change.has_value(), c.body.has_value());
        if (change) {
            // Both sides are compared as parsed JSON, so key order and spacing do not matter. The
            // whole body must match, which means an unedited field that slipped in would fail the
            // row.
            EXPECT_EQ(json::parse(writeJSON(change->requestBody())), *c.body);
            // Editing texts or options must not also share or unshare; that flag stays unset in a
            // change made from a draft.
            EXPECT_EQ(change->shared, std::nullopt);
        }
    }

    // A share without a body and a draft body of spaces both amount to empty text, so nothing is
    // sent. Comparing the raw optional with the draft's string would report a change here.
    json noBody = shareFixture();
    noBody.erase("body");
    const ConcourseShare withoutBody = decodeJSON<ConcourseShare>(noBody.dump());
    ConcourseShareDraft spaces(withoutBody);
    spaces.body = "   ";
    EXPECT_EQ(spaces.change(withoutBody), std::nullopt);
}

TEST(ConcourseShareChangeBody, SharedAlone)
{
    // The expected object sits in extra parentheses because the macro would otherwise split its
    // arguments at the comma inside the braces.
    EXPECT_EQ(json::parse(writeJSON(ConcourseShareChange{.shared = true}.requestBody())), (json{{"shared", true}}));
    // With nothing set, the body is still an object, {}, and not null.
    EXPECT_EQ(json::parse(writeJSON(ConcourseShareChange{}.requestBody())), json::object());
}

TEST(ConcourseShareRules, ShareableWithClient)
{
    const TaskDetail base = decodeJSON<TaskDetail>(taskDetailFixture().dump());
    struct Case {
        const char* name;
        StageCategory category;
        bool maintenance;
        std::optional<ProjectRole> role;
        bool expected;
    };
    // The first three rows differ only in role and pass. Each later row changes one condition that
    // is enough to refuse: maintenance, a guest or unknown role, no role at all, or a stage other
    // than complete.
    const std::vector<Case> cases = {
        {"complete, member", StageCategory::complete, false, ProjectRole::member, true},
        {"complete, lead", StageCategory::complete, false, ProjectRole::lead, true},
        {"complete, admin", StageCategory::complete, false, ProjectRole::admin, true},
        {"maintenance", StageCategory::complete, true, ProjectRole::lead, false},
        {"guest", StageCategory::complete, false, ProjectRole::guest, false},
        {"unknown role", StageCategory::complete, false, ProjectRole::unknown, false},
        {"no Project", StageCategory::complete, false, std::nullopt, false},
        {"in review", StageCategory::review, false, ProjectRole::lead, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on a copy, because resetting maintenance on a shared task would carry over into
        // later rows.
        TaskDetail task = base;
        task.stage.category = c.category;
        // Rows without maintenance remove it, while the maintenance row keeps what the task
        // fixture supplies. That row therefore depends on the fixture having a maintenance value.
        if (!c.maintenance)
            task.maintenance.reset();
        EXPECT_EQ(isShareableWithClient(task, c.role), c.expected);
    }
}

} // namespace
} // namespace kestrove::test
