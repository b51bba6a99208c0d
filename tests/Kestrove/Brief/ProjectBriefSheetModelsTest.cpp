/*
 * Checks the plain functions behind the brief's sheets: when their buttons are enabled and what
 * they read, how typed text is trimmed and filtered, which owner and letter a new deliverable
 * starts with, and which stages get renamed. No widget is made; the helpers build small projects
 * and tables of cases are compared with the results. The functions follow a draft's path, from its
 * first values through its face while being edited to the changes and message for saving it.
 * Throughout, a running save disables the button and changes its label.
 */
#include "Kestrove/Brief/ProjectBriefSheetModels.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::StageRename;

// The membership's id is ten times the user's, so user 4 is membership 40. Code that mixed up the
// two would return an id the tests do not expect.
Membership briefSheetMember(std::int64_t id, std::string name, ProjectRole role)
{
    Membership member;
    member.id = id * 10;
    member.user.id = id;
    member.user.name = std::move(name);
    member.role = role;
    return member;
}

// Each letter becomes a deliverable with nothing else set, which is enough for finding the letters
// in use.
ProjectDetail briefSheetProject(std::vector<Membership> members, std::vector<std::string> letters = {})
{
    ProjectDetail project;
    project.id = 7;
    project.members = std::move(members);
    for (auto& letter : letters) {
        Deliverable deliverable;
        deliverable.letter = std::move(letter);
        project.deliverables.push_back(deliverable);
    }
    return project;
}

TEST(ProjectBriefSheetModels, TheTextSheetSavesOnlyAChangedTextAndTrimsIt)
{
    // The text being edited began as "Goals". The button compares it untrimmed, so one added space
    // counts as a change, and so does clearing it. During a save the button is off even though the
    // text differs.
    const struct {
        std::string text;
        bool saving;
        app::BriefSheetButton button;
    } cases[] = {
        {"Goals", false, {"Save", false}},
        {"Goals ", false, {"Save", true}},
        {"", false, {"Save", true}},
        {"New goals", true, {"Saving", false}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::briefTextButton(c.text, "Goals", c.saving), c.button) << c.text;
    // Only the ends are trimmed; the spaces inside the text stay.
    EXPECT_EQ(app::briefTextToSave("\n  Goals and scope \t\n"), "Goals and scope");
}

TEST(ProjectBriefSheetModels, TheLetterFilterKeepsTwoUpperCaseLettersOrNumbers)
{
    // For "b-2x" the b becomes B, the hyphen is dropped, the 2 is kept and the x no longer fits,
    // which leaves "B2". Upper-casing comes before the limit of two: one ß already fills it as
    // "SS". An É passes the filter but is not valid, so the field can show it while the sheet
    // still refuses it.
    const struct {
        std::string typed;
        std::string kept;
        bool valid;
    } cases[] = {
        {"b-2x", "B2", true},
        {"\xC3\xA9", "\xC3\x89", false}, // é becomes É, no ASCII capital
        {"", "", false},
        {"a", "A", true},
        {"  7 ", "7", true},
        {"q!z9", "QZ", true},
        {"\xC3\x9F", "SS", true}, // ß upper-cases to two letters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::filteredDeliverableLetter(c.typed), c.kept) << c.typed;
        EXPECT_EQ(app::isValidDeliverableLetter(c.kept), c.valid) << c.typed;
    }
    // Tests the validity rule by itself with texts the filter above does not produce: three
    // capitals, and a small letter.
    EXPECT_FALSE(app::isValidDeliverableLetter("ABC"));
    EXPECT_FALSE(app::isValidDeliverableLetter("a"));
}

// The default is the signed-in user if they may own a deliverable, and otherwise the first
// possible owner. Here user 4 gets 4, while guest 1 and no user at all both get 2. With only
// guests there is no owner.
TEST(ProjectBriefSheetModels, OwnersAreTheNonGuestMembersAndTheUserComesFirstByDefault)
{
    const auto project = briefSheetProject({briefSheetMember(1, "Guest Gil", ProjectRole::guest),
                                            briefSheetMember(2, "Mara", ProjectRole::lead),
                                            briefSheetMember(3, "Otto", ProjectRole::unknown),
                                            briefSheetMember(4, "Ada", ProjectRole::member)});
    std::vector<std::int64_t> ids;
    for (const auto& person : app::possibleDeliverableOwners(project)) ids.push_back(person.id);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{2, 3, 4})) << "guests left out, unknown roles kept, order kept";
    EXPECT_EQ(app::defaultDeliverableOwner(project, 4), 4);
    EXPECT_EQ(app::defaultDeliverableOwner(project, 1), 2) << "a guest account is not preselected";
    EXPECT_EQ(app::defaultDeliverableOwner(project, std::nullopt), 2);
    const auto guestsOnly = briefSheetProject({briefSheetMember(1, "Guest Gil", ProjectRole::guest)});
    EXPECT_EQ(app::defaultDeliverableOwner(guestsOnly, 1), std::nullopt);
}

TEST(ProjectBriefSheetModels, ANewDeliverableStartsWithTheNextFreeLetter)
{
    const auto members = std::vector{briefSheetMember(4, "Ada", ProjectRole::member)};
    // The small b counts as B, so A, B and D are taken and C is the first gap. Taking the letter
    // after the last one would have given E.
    EXPECT_EQ(app::newDeliverableDraft(briefSheetProject(members, {"A", "b", "D"}), 4).letter, "C");
    std::vector<std::string> all;
    for (char c = 'A'; c <= 'Z'; ++c) all.emplace_back(1, c);
    // With all 26 letters in use the draft begins with none. The sheet still opens: its bullet
    // shows a question mark, and the button waits for a letter typed by hand.
    const auto full = app::newDeliverableDraft(briefSheetProject(members, all), 4);
    EXPECT_EQ(full.letter, "");
    const auto face = app::newDeliverableFace(full, briefSheetProject(members, all));
    EXPECT_EQ(face.bulletLetter, "?");
    EXPECT_FALSE(face.button.enabled);
    EXPECT_EQ(face.ownerText, "Ada");
}

TEST(ProjectBriefSheetModels, AddDeliverableNeedsATitleAndAValidLetter)
{
    // The project has a possible owner, but the drafts below are built without one. The face must
    // leave the owner empty and not fill in the default.
    const auto project = briefSheetProject({briefSheetMember(4, "Ada", ProjectRole::member)});
    // A title of white space counts as none, and the bullet still shows its valid letter. A bad
    // letter shows both in the bullet and in the button. A save under way turns the button off but
    // leaves the bullet alone.
    const struct {
        std::string title;
        std::string letter;
        bool saving;
        std::string bullet;
        app::BriefSheetButton button;
    } cases[] = {
        {"Launch site", "C", false, "C", {"Add Deliverable", true}},
        {"   \n", "C", false, "C", {"Add Deliverable", false}},
        {"Launch site", "\xC3\x89", false, "?", {"Add Deliverable", false}},
        {"Launch site", "", false, "?", {"Add Deliverable", false}},
        {"Launch site", "C", true, "C", {"Adding", false}},
    };
    for (const auto& c : cases) {
        app::NewDeliverableDraft draft;
        draft.title = c.title;
        draft.letter = c.letter;
        draft.saving = c.saving;
        const auto face = app::newDeliverableFace(draft, project);
        EXPECT_EQ(face.bulletLetter, c.bullet) << c.title << c.letter;
        EXPECT_EQ(face.button, c.button) << c.title << c.letter;
        EXPECT_EQ(face.ownerText, "") << "no owner chosen";
    }
}

TEST(ProjectBriefSheetModels, TheNewDeliverableBodyAndMessage)
{
    app::NewDeliverableDraft draft;
    draft.title = "  Launch site \n";
    draft.letter = "C";
    draft.description = "   ";
    const auto blank = app::newDeliverableChanges(draft);
    // First holds only the title and letter, then gains the description and owner below. Each
    // comparison is of the whole value, so a field sent without being wanted would fail it too.
    DeliverableChanges expected;
    expected.title = "Launch site";
    expected.letter = "C";
    EXPECT_EQ(blank, expected) << "a blank description and no owner are left out";
    EXPECT_EQ(app::newDeliverableMessage(draft), "Deliverable C \u00B7 Launch site added.");

    draft.description = " The public site, live. ";
    draft.owner = 4;
    expected.description = "The public site, live.";
    expected.primaryOwnerId = 4;
    EXPECT_EQ(app::newDeliverableChanges(draft), expected);
}

TEST(ProjectBriefSheetModels, StageRenamesKeepBoardOrderAndLeaveOutBlankOrUnchangedNames)
{
    const std::vector<Stage> board{{1, "Backlog", StageCategory::backlog, 0},
                                   {2, "Ready", StageCategory::ready, 0},
                                   {3, "Doing", StageCategory::inProgress, 0},
                                   {4, "Review", StageCategory::review, 0},
                                   {5, "Done", StageCategory::complete, 0}};
    // Names are keyed by stage id and trimmed before they are compared. Stage 3 trims to "Doing",
    // its present name, and drops out; stages 1 and 2 come out blank and keep their names. That
    // leaves 4 and 5, each paired with its stage.
    const std::map<std::int64_t, std::string> names{
        {5, "\tShipped "}, {1, ""}, {2, "   "}, {3, " Doing\t"}, {4, "In\nreview "}};
    EXPECT_EQ(app::stageRenames(board, names),
              (std::vector<StageRename>{{board[3], "In\nreview"}, {board[4], "Shipped"}}))
        << "cleared, blank and current names are left out; a line break is kept";
    EXPECT_TRUE(app::stageRenames(board, {}).empty());
    // The button needs nothing but the list of renames: an empty list means there is nothing to
    // save.
    EXPECT_EQ(app::stageNamesButton({}, false), (app::BriefSheetButton{"Save", false}));
    const auto some = app::stageRenames(board, names);
    EXPECT_EQ(app::stageNamesButton(some, false), (app::BriefSheetButton{"Save", true}));
    EXPECT_EQ(app::stageNamesButton(some, true), (app::BriefSheetButton{"Saving", false}));
}

TEST(ProjectBriefSheetModels, DeliverableRowTexts)
{
    Deliverable deliverable;
    deliverable.letter = "B";
    deliverable.title = "Station maps";
    deliverable.primaryOwner.name = "Mara Quist";
    // An empty description counts the same as a missing one and is not shown. The heard text joins
    // its parts with commas, but puts none after a description that already ends in a full stop,
    // so it reads "redrawn. Primary Owner". Only a count of 1 takes the singular; 0 and 12 both
    // say "Tasks".
    const struct {
        std::int64_t tasks;
        std::optional<std::string> description;
        std::string count;
        std::optional<std::string> shown;
        std::string heard;
    } cases[] = {
        {1, "Every map redrawn.", "1 Task", "Every map redrawn.",
         "Deliverable B, Station maps, 1 Task, Every map redrawn. Primary Owner \u00B7 Mara Quist"},
        {0, "", "0 Tasks", std::nullopt, "Deliverable B, Station maps, 0 Tasks, Primary Owner \u00B7 Mara Quist"},
        {12, std::nullopt, "12 Tasks", std::nullopt, "Deliverable B, Station maps, 12 Tasks, Primary Owner \u00B7 Mara Quist"},
    };
    for (const auto& c : cases) {
        deliverable.taskCount = c.tasks;
        deliverable.description = c.description;
        const auto face = app::deliverableRowFace(deliverable);
        EXPECT_EQ(face.taskCount, c.count);
        EXPECT_EQ(face.description, c.shown);
        EXPECT_EQ(face.ownerLine, "Primary Owner \u00B7 Mara Quist");
        EXPECT_EQ(face.accessibleText, c.heard);
    }
}

} // namespace
} // namespace kestrove::test
