/*
 * Checks how a ProjectWork record is decoded from JSON, how strictly its answer text is read, what
 * its equality and hash cover, and how ticks on a WorkPlaceChoice become a WorkAnswer. The
 * decoding tests alter a complete fixture and compare the outcome with an equally altered expected
 * record. The choice tests follow a sequence of toggles to three stored flags, then the flags to
 * an answer that also depends on a repository or folder.
 */
#include "KestroveKit/Records/ProjectWork.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrove::test {
namespace {

// Each known field holds something other than its default, so a field that wrongly falls back to
// the default shows up in a comparison. The key named extra has to be ignored for the fixture to
// decode at all.
json workFixture()
{
    return json::parse(R"({"answer": "linked", "answered_at": "2026-03-02T09:00:00Z", "pushes_this_week": 4,
                           "unrecorded": 2, "can_answer": true, "extra": [1]})");
}

// Must stay in step with workFixture. The initialiser goes by position, so the 4 is pushesThisWeek
// and the 2 is unrecorded.
const ProjectWork fullWork{WorkAnswer::linked, decodeRecord<Instant>(JSONValue("2026-03-02T09:00:00Z")), 4, 2,
                           true};

TEST(ProjectWorkDecoding, MissingValuesTakeTheirDefaultsAndWrongTypesFail)
{
    // An assertion that ends the test, because the rows below mean nothing if the unaltered
    // fixture doesn't decode to fullWork.
    ASSERT_EQ(decoded<ProjectWork>(workFixture()), fullWork);
    struct Row {
        std::string pointer;
        Bend bend;
        std::function<void(ProjectWork&)> expected; // empty: the record fails
    };
    const auto answerNotAsked = [](ProjectWork& w) { w.answer = WorkAnswer::notAsked; };
    const auto noAnsweredAt = [](ProjectWork& w) { w.answeredAt.reset(); };
    const auto noPushes = [](ProjectWork& w) { w.pushesThisWeek = 0; };
    const auto noUnrecorded = [](ProjectWork& w) { w.unrecorded.reset(); };
    const auto cannotAnswer = [](ProjectWork& w) { w.canAnswer = false; };
    // The answer is the one field that also takes its default for a wrong type. In the other four,
    // a missing or null value gives the default, but a wrong type fails the whole record.
    const std::vector<Row> rows{
        {"/answer", Bend::drop, answerNotAsked},      {"/answer", Bend::null, answerNotAsked},
        {"/answer", Bend::wrongType, answerNotAsked}, {"/answered_at", Bend::drop, noAnsweredAt},
        {"/answered_at", Bend::null, noAnsweredAt},   {"/answered_at", Bend::wrongType, {}},
        {"/pushes_this_week", Bend::drop, noPushes},  {"/pushes_this_week", Bend::null, noPushes},
        {"/pushes_this_week", Bend::wrongType, {}},   {"/unrecorded", Bend::drop, noUnrecorded},
        {"/unrecorded", Bend::null, noUnrecorded},    {"/unrecorded", Bend::wrongType, {}},
        {"/can_answer", Bend::drop, cannotAnswer},    {"/can_answer", Bend::null, cannotAnswer},
        {"/can_answer", Bend::wrongType, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pointer + " " + std::string(bendName(row.bend)));
        const auto work = decoded<ProjectWork>(bent(workFixture(), row.pointer, row.bend));
        // Calling an empty std::function throws, so a row that expects failure has to leave the
        // loop body here.
        if (!row.expected) {
            EXPECT_FALSE(work.has_value());
            continue;
        }
        // Starting from the full record means the comparison also proves that the other four
        // fields kept their values.
        ProjectWork expected = fullWork;
        row.expected(expected);
        EXPECT_EQ(work, expected);
    }
}

TEST(ProjectWorkDecoding, AnswerTexts)
{
    // Texts are matched with their case, so "Linked" is as unknown as "later", and within a record
    // both become notAsked instead of an error.
    const std::vector<std::pair<std::string, WorkAnswer>> rows{
        {"not_asked", WorkAnswer::notAsked},      {"linked", WorkAnswer::linked},
        {"nothing_to_record", WorkAnswer::nothingToRecord}, {"later", WorkAnswer::notAsked},
        {"Linked", WorkAnswer::notAsked},         {"unknown", WorkAnswer::notAsked},
    };
    for (const auto& [text, answer] : rows)
        EXPECT_EQ(decoded<ProjectWork>(replaced(workFixture(), "/answer", text))->answer, answer) << text;

    // With only the answer given, the other four fields take their defaults. The parentheses
    // around the expected record keep the macro from splitting it at its commas.
    EXPECT_EQ(decoded<ProjectWork>(json::parse(R"({"answer": "linked"})")),
              (ProjectWork{WorkAnswer::linked, std::nullopt, 0, std::nullopt, false}));
    // A string that can't be read as a time fails the record just as a wrong type does.
    EXPECT_FALSE(decoded<ProjectWork>(replaced(workFixture(), "/answered_at", "yesterday")));
    EXPECT_FALSE(decoded<ProjectWork>(json::array()));

    // Reading the raw text is strict: only the three texts are answers.
    EXPECT_EQ(fromRawValue<WorkAnswer>("nothing_to_record"), WorkAnswer::nothingToRecord);
    EXPECT_EQ(fromRawValue<WorkAnswer>("later"), std::nullopt);
    EXPECT_EQ(rawValue(WorkAnswer::notAsked), "not_asked");
    // The same text decodes to notAsked inside a ProjectWork, so the fallback belongs to the
    // record and not to the enum.
    EXPECT_THROW(decodeJSON<WorkAnswer>(R"("later")"), JSONDecodingError);
}

TEST(ProjectWorkDecoding, EqualityAndHashCoverEveryField)
{
    // One copy for each field, differing from fullWork in that field alone. A new field needs a
    // variant of its own to be covered.
    std::vector<ProjectWork> variants(5, fullWork);
    variants[0].answer = WorkAnswer::nothingToRecord;
    variants[1].answeredAt.reset();
    variants[2].pushesThisWeek = 5;
    variants[3].unrecorded = 0;
    variants[4].canAnswer = false;
    for (const ProjectWork& variant : variants) {
        EXPECT_NE(variant, fullWork);
        // Unequal values may share a hash in principle. Expecting these five to differ catches a
        // field that was left out of the hash.
        EXPECT_NE(std::hash<ProjectWork>{}(variant), std::hash<ProjectWork>{}(fullWork));
    }
    EXPECT_EQ(std::hash<ProjectWork>{}(*decoded<ProjectWork>(workFixture())), std::hash<ProjectWork>{}(fullWork));
}

using Tile = WorkPlaceChoice::Tile;

// Applies the ticks in order to an empty choice. The order counts, because a tick can clear
// earlier ones.
WorkPlaceChoice ticked(const std::vector<Tile>& tiles)
{
    WorkPlaceChoice choice;
    for (Tile tile : tiles)
        choice.toggle(tile);
    return choice;
}

TEST(WorkPlaceChoice, TogglingKeepsNothingApartFromThePlaces)
{
    struct Row {
        std::vector<Tile> ticks;
        WorkPlaceChoice expected;
    };
    // The flags are code, design and nothing. In the second row design goes on, nothing clears it,
    // and code clears nothing, which leaves {true, false, false}: the cleared design doesn't come
    // back. In the last row design clears nothing and is then switched off itself, so no flag is
    // left.
    const std::vector<Row> rows{
        {{Tile::design, Tile::nothing}, {false, false, true}},
        {{Tile::design, Tile::nothing, Tile::code}, {true, false, false}},
        {{Tile::code, Tile::design}, {true, true, false}},
        {{Tile::nothing, Tile::nothing}, {false, false, false}},
        {{Tile::code, Tile::code}, {false, false, false}},
        {{Tile::code, Tile::design, Tile::code}, {false, true, false}},
        {{Tile::nothing, Tile::design, Tile::design}, {false, false, false}},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(ticked(rows[i].ticks), rows[i].expected) << i;

    const WorkPlaceChoice mixed{true, false, false};
    for (Tile tile : WorkPlaceChoice::allTiles)
        EXPECT_EQ(mixed.isOn(tile), tile == Tile::code);
}

TEST(WorkPlaceChoice, Answers)
{
    // The remote is all this type has, so it is all that answerForNewProject can read from a
    // folder.
    struct Folder {
        std::optional<std::string> remote;
    };
    struct Row {
        WorkPlaceChoice choice;
        WorkAnswer withRepository;
        WorkAnswer withoutRepository;
        WorkAnswer newWithRemote;
        WorkAnswer newWithoutFolder;
    };
    const WorkAnswer notAsked = WorkAnswer::notAsked, linked = WorkAnswer::linked,
                     nothing = WorkAnswer::nothingToRecord;
    // Design alone is linked in every column, while code alone needs a repository to be linked.
    // For a new Project whose folder has a remote, a code tick gives notAsked whatever else is
    // ticked. Without such a remote, the answer equals the one without a repository in each row.
    const std::vector<Row> rows{
        {{false, false, false}, notAsked, notAsked, notAsked, notAsked},
        {{true, false, false}, linked, notAsked, notAsked, notAsked},
        {{false, true, false}, linked, linked, linked, linked},
        {{true, true, false}, linked, linked, notAsked, linked},
        {{false, false, true}, nothing, nothing, nothing, nothing},
        // Not reachable through toggle, but a nothing tick always wins the sheet's answer.
        {{true, false, true}, nothing, nothing, notAsked, nothing},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(row.choice.answer(true), row.withRepository);
        EXPECT_EQ(row.choice.answer(false), row.withoutRepository);
        EXPECT_EQ(row.choice.answerForNewProject(std::optional<Folder>(Folder{"git@x:y.git"})), row.newWithRemote);
        EXPECT_EQ(row.choice.answerForNewProject(std::optional<Folder>()), row.newWithoutFolder);
        // A folder without a remote has to give the same answer as no folder.
        EXPECT_EQ(row.choice.answerForNewProject(std::optional<Folder>(Folder{})), row.newWithoutFolder);
    }
}

} // namespace
} // namespace kestrove::test
