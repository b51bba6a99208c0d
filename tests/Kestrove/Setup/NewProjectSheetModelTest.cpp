/*
 * Checks the rules behind the new Project sheet as plain functions over a NewProjectFields value,
 * with no widget or request involved. Names and typed keys go in through changeName and writeKey,
 * which share the keyEdited flag: it decides whether a later name may replace the key, so the
 * order of calls matters. The other functions only derive answers from the fields: whether
 * creating is allowed, which folder is linked, which work answer applies and what is sent. Most
 * rules are laid out as tables, and each row is traced by name or input.
 */
#include "Kestrove/Setup/NewProjectSheetModel.h"

#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Wire/KestroveJSON.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrove::test {
namespace {

using app::NewProjectFields;

TEST(NewProjectSheetModel, TheKeyFollowsTheNameUntilOneIsTyped)
{
    // A single word gives its first three letters, so "Apollo" becomes APO; several words give
    // their initials, up to six, so eight words stop at ABCDEF. Digits cannot lead: "2024 plan"
    // loses its number and is then treated as the single word "plan", giving PLA, while "123"
    // leaves nothing. Later digits count, so "Plan 2025" gives P2. Punctuation separates words,
    // which makes "R&D lab" three initials, RDL.
    const struct {
        const char* name;
        const char* key;
    } suggestions[] = {
        {"Website relaunch", "WR"}, {"Apollo", "APO"},       {"2024 plan", "PLA"},
        {"Q3 roadmap review", "QRR"}, {"a b c d e f g h", "ABCDEF"}, {"Caf\u00E9 au lait", "CAL"},
        {"Plan 2025", "P2"},        {"R&D lab", "RDL"},       {"  mobile   app  ", "MA"},
        {"A", "A"},                 {"123", ""},
    };
    for (const auto& c : suggestions) {
        SCOPED_TRACE(c.name);
        NewProjectFields fields;
        app::changeName(fields, c.name);
        EXPECT_EQ(fields.key, c.key);
        EXPECT_EQ(fields.name, c.name) << "kept as typed";
        // A suggestion must not count as an edit, or the first letter typed into the name would
        // freeze the key.
        EXPECT_FALSE(fields.keyEdited);
    }

    // A typed key stays put; clearing it hands the key back to the name, at the next change.
    NewProjectFields fields;
    app::changeName(fields, "Website");
    app::writeKey(fields, "wr-9");
    // Cleaning drops the hyphen and raises the case, so "wr-9" is stored as WR9.
    EXPECT_EQ(fields.key, "WR9");
    EXPECT_TRUE(fields.keyEdited);
    app::changeName(fields, "Website relaunch");
    // The edited flag protects the typed key; without it this name would have turned the key into
    // WR.
    EXPECT_EQ(fields.key, "WR9");
    app::writeKey(fields, "");
    EXPECT_EQ(fields.key, "");
    EXPECT_FALSE(fields.keyEdited);
    app::changeName(fields, "Apollo");
    EXPECT_EQ(fields.key, "APO");
    // Only what cleans to nothing counts as cleared.
    app::writeKey(fields, "--");
    // The flag was already false, so this shows that writing "--", which cleans to an empty key,
    // does not set it.
    EXPECT_FALSE(fields.keyEdited);
}

// The hint warns only for a typed key that is invalid; the empty key is refused without a warning.
TEST(NewProjectSheetModel, TypedKeysAreCleanedAndOnlyAValidOneIsAccepted)
{
    // Cleaning comes first and validity is judged on its result. "abcdefgh" is cut to six
    // characters and accepted; "9lives" is stored whole but refused for its leading digit, and "a"
    // for its length. The sharp s becomes two letters in upper case, so two typed characters give
    // SSX.
    const struct {
        const char* typed;
        const char* stored;
        bool hintWarns;
        bool accepted;
    } cases[] = {
        {"wr-9", "WR9", false, true}, {"abcdefgh", "ABCDEF", false, true}, {"9lives", "9LIVES", true, false},
        {"a", "A", true, false},      {"", "", false, false},              {"--", "", false, false},
        {"Z1", "Z1", false, true},    {"\u00DFx", "SSX", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        NewProjectFields fields;
        // A usable name is filled in so that the key alone decides whether creating is allowed.
        fields.name = "Apollo";
        app::writeKey(fields, c.typed);
        EXPECT_EQ(fields.key, c.stored);
        // The hint is given the stored key, not the typed text, which is why "--" raises no
        // warning.
        EXPECT_EQ(app::keyHintWarns(fields.key), c.hintWarns);
        EXPECT_EQ(app::canCreateProject(fields), c.accepted);
    }
}

TEST(NewProjectSheetModel, TheRouteOfferedFirstIsTheFirstColourNoProjectUses)
{
    using R = RouteColour;
    // Copied from the palette itself, so this row covers every colour whatever the palette holds.
    const std::vector<R> everyColour(app::routePalette.begin(), app::routePalette.end());
    const struct {
        const char* name;
        std::vector<R> used;
        R offered;
    } cases[] = {
        {"no Projects", {}, R::red},
        {"red and orange in use", {R::orange, R::red, R::red}, R::yellow},
        {"a gap in the middle", {R::red, R::orange, R::yellow, R::lime, R::blue}, R::green},
        {"an unknown colour counts for none", {R::unknown}, R::red},
        {"every colour in use", everyColour, R::blue},
    };
    // Palette order decides, not the order or number of uses: orange, red, red still leads to
    // yellow. A gap is filled before later colours, and an unknown colour takes no place. Once all
    // are used the offer is blue, not a return to red at the start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::suggestedRoute(c.used), c.offered);
    }
    EXPECT_EQ(app::routePalette.size(), 10u);
    EXPECT_EQ(app::routeColourLabel(R::red), "Red");
    EXPECT_EQ(app::routeColourLabel(R::shuttle), "Shuttle");
}

TEST(NewProjectSheetModel, AProjectMayBeCreatedWithANameAndAValidKeyWhileNoneIsUnderWay)
{
    // Surrounding blanks in a name are tolerated, but a name made only of blanks, tabs or line
    // breaks counts as empty. The last row is valid in every other way, so only the creating flag
    // can refuse it.
    const struct {
        const char* name;
        const char* key;
        bool creating;
        bool may;
    } cases[] = {
        {"Website", "WEB", false, true}, {"  Website  ", "WEB", false, true}, {"   ", "WEB", false, false},
        {"\n\t", "WEB", false, false},   {"Website", "W", false, false},      {"Website", "9LIVES", false, false},
        {"Website", "", false, false},   {"Website", "WEB", true, false},
    };
    for (const auto& c : cases) {
        // Several rows share a name, so the key is added to tell them apart in a failure.
        SCOPED_TRACE(std::string(c.name) + " / " + c.key);
        NewProjectFields fields;
        fields.name = c.name;
        fields.key = c.key;
        fields.creating = c.creating;
        EXPECT_EQ(app::canCreateProject(fields), c.may);
    }
}

TEST(NewProjectSheetModel, TheWorkAnswerAndTheFolderLinkedFollowTheTilesAndTheFolder)
{
    RepositoryFolder withRemote;
    withRemote.root = "/work/site";
    withRemote.remote = "https://github.com/acme/site.git";
    RepositoryFolder withoutRemote;
    withoutRemote.root = "/work/local";
    const struct {
        const char* name;
        // The three flags stand for code, design and nothing to record, in that order.
        WorkPlaceChoice choice;
        std::optional<RepositoryFolder> folder;
        WorkAnswer answer;
        bool links;
    } cases[] = {
        {"nothing chosen", {}, std::nullopt, WorkAnswer::notAsked, false},
        {"code with a folder that has a remote", {true, false, false}, withRemote, WorkAnswer::notAsked, true},
        {"code and design with a remote", {true, true, false}, withRemote, WorkAnswer::notAsked, true},
        {"code with a folder without a remote", {true, false, false}, withoutRemote, WorkAnswer::notAsked, true},
        {"code and design, no remote", {true, true, false}, withoutRemote, WorkAnswer::linked, true},
        {"code without a folder", {true, false, false}, std::nullopt, WorkAnswer::notAsked, false},
        {"code and design without a folder", {true, true, false}, std::nullopt, WorkAnswer::linked, false},
        {"design alone", {false, true, false}, std::nullopt, WorkAnswer::linked, false},
        {"nothing to record", {false, false, true}, std::nullopt, WorkAnswer::nothingToRecord, false},
        {"a folder left behind by code turned off", {false, true, false}, withRemote, WorkAnswer::linked, false},
    };
    // Design asks for the answer linked, unless code is also on with a folder that has a remote;
    // then the answer stays notAsked. Code alone is notAsked with or without a remote. The folder
    // follows a simpler rule: it is linked whenever code is on and a folder is present.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewProjectFields fields;
        fields.workChoice = c.choice;
        // Turning code off does not clear the folder, so the last row keeps one that must be
        // ignored.
        fields.folder = c.folder;
        EXPECT_EQ(app::newProjectWorkAnswer(fields), c.answer);
        EXPECT_EQ(app::folderToLink(fields).has_value(), c.links);
        // Rows that expect a link all carry a folder, so c.folder can be read here; in other rows
        // it may be empty.
        if (c.links) {
            EXPECT_EQ(app::folderToLink(fields)->root, c.folder->root);
        }
    }
}

TEST(NewProjectSheetModel, TheProjectIsSentTrimmedWithoutAnEmptyBrief)
{
    NewProjectFields fields;
    fields.name = "  Website relaunch \n";
    fields.key = "WR";
    fields.route = RouteColour::lime;
    // A brief of nothing but white space must become no brief at all, not an empty string.
    fields.brief = " \n \t";
    auto changes = app::newProjectChanges(fields);
    EXPECT_EQ(changes.name, "Website relaunch");
    EXPECT_EQ(changes.key, "WR");
    EXPECT_EQ(changes.routeColour, RouteColour::lime);
    EXPECT_EQ(changes.brief, std::nullopt);
    // No category is expressed as nullopt, while a chosen one is wrapped as an Assignment, as the
    // second half shows.
    EXPECT_EQ(changes.category, std::nullopt);
    EXPECT_EQ(changes.workAnswer, WorkAnswer::notAsked);
    EXPECT_EQ(changes.completionCriteria, std::nullopt);
    EXPECT_EQ(changes.githubRepository, std::nullopt);

    // The same fields are reused, so name, key and route carry over. Only the ends of the brief
    // are trimmed; the spaces between its words stay.
    fields.brief = "\n  Move the site to the new stack.  \n";
    fields.category = 4;
    // The choice starts with nothing selected, so one toggle switches this tile on and changes the
    // answer from notAsked to nothingToRecord.
    fields.workChoice.toggle(WorkPlaceChoice::Tile::nothing);
    changes = app::newProjectChanges(fields);
    EXPECT_EQ(changes.brief, "Move the site to the new stack.");
    EXPECT_EQ(changes.category, Assignment::id(4));
    EXPECT_EQ(changes.workAnswer, WorkAnswer::nothingToRecord);
}

} // namespace
} // namespace kestrove::test
