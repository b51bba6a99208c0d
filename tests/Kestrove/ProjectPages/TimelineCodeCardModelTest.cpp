/*
 * Checks the plain data behind the code card, without creating a widget: small builders make an
 * entry and its code, and tables of cases compare the derived facts. The first tests follow the
 * counts from totals to tiles, through what a tile shows in mid-turn, to tile size and position.
 * The later ones cover the table's columns, its rows, the header and the line for files not
 * listed. Two rules recur: line counts need both totals, and a missing path changes how a row and
 * its columns are laid out.
 */
#include "Kestrove/ProjectPages/TimelineCodeCardModel.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace kestrove::app {
namespace {

// U+2212, not the ASCII hyphen. It takes several bytes in UTF-8, so it is kept as a string and
// joined with `+`, never handled as a single char.
const std::string minus = "\u2212";

TimelineCodeRow codeRow(std::optional<std::string> path, std::string area, std::optional<std::int64_t> added,
                        std::optional<std::int64_t> removed)
{
    return {std::move(path), std::move(area), added, removed};
}

// Four commits and merged are fixed here; the header test overrides them. With no `top` given, the
// card has no rows.
TimelineCode code(std::int64_t files, std::optional<std::int64_t> added, std::optional<std::int64_t> removed,
                  std::vector<TimelineCodeRow> top = {}, std::vector<std::string> moreAreas = {})
{
    TimelineCode code;
    code.commits = 4;
    code.merged = true;
    code.files = files;
    code.added = added;
    code.removed = removed;
    code.top = std::move(top);
    code.moreAreas = std::move(moreAreas);
    return code;
}

// The identifier ends up in the spoken text of the link to all files, which is why those
// expectations end in "WEB-18".
TimelineEntry entry(std::string identifier = "WEB-18")
{
    TimelineEntry entry;
    entry.taskId = 18;
    entry.identifier = std::move(identifier);
    return entry;
}

// Blanks are kept as spaces, so comparing the result also checks how many tiles a count has.
std::string text(const std::vector<CodeTileFace>& faces)
{
    std::string shown;
    for (const CodeTileFace& face : faces) shown += face.character.text;
    return shown;
}

TEST(TimelineCodeCardModel, CountsCaptionsAndSpokenLabelsFollowTheLineTotals)
{
    struct Case {
        const char* name;
        std::optional<std::int64_t> added;
        std::optional<std::int64_t> removed;
        std::vector<std::string> tiles;
        std::vector<std::string> captions;
        std::vector<std::string> spoken;
    };
    // Either total missing removes both line counts and leaves the files alone. Zero is a total
    // like any other and still gets its sign: "+0". The file count's caption is "Files", but it is
    // spoken as "Files changed".
    const Case cases[] = {
        {"both totals", 1542, 212, {"+1542", minus + "212", "23"}, {"Lines added", "Lines removed", "Files"},
         {"Lines added", "Lines removed", "Files changed"}},
        {"no removed", 1542, std::nullopt, {"23"}, {"Files"}, {"Files changed"}},
        {"no added", std::nullopt, 212, {"23"}, {"Files"}, {"Files changed"}},
        {"zero lines", 0, 0, {"+0", minus + "0", "23"}, {"Lines added", "Lines removed", "Files"},
         {"Lines added", "Lines removed", "Files changed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CodeCountFacts> counts = codeCounts(code(23, c.added, c.removed));
        std::vector<std::string> tiles, captions, spoken;
        for (const CodeCountFacts& count : counts) {
            tiles.push_back(joined(CountRiffle::tiles(count.count)));
            captions.push_back(count.caption);
            spoken.push_back(count.spoken);
        }
        EXPECT_EQ(tiles, c.tiles);
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(spoken, c.spoken);
    }
}

// Grouping separators belong to the spoken value alone; the tiles show bare digits. The locale is
// passed in, so the result does not depend on the machine's settings.
TEST(TimelineCodeCardModel, TheSpokenValueGroupsDigitsInTheLocale)
{
    EXPECT_EQ(spokenCountValue(1234567, QLocale(QLocale::English, QLocale::UnitedStates)), "1,234,567");
    EXPECT_EQ(spokenCountValue(12, QLocale(QLocale::English, QLocale::UnitedStates)), "12");
    EXPECT_EQ(spokenCountValue(1234567, QLocale(QLocale::German, QLocale::Germany)), "1.234.567");
}

TEST(TimelineCodeCardModel, TilesShowTheRowsGivenWhereTheyReachAndTheirOwnCharactersElsewhere)
{
    const std::vector<CountRiffle::Count> counts{{Character("+"), 1234}, {Character(minus), 56}, {std::nullopt, 7}};
    struct Case {
        const char* name;
        std::optional<CodeTileRows> shown;
        std::vector<std::string> expected;
    };
    // Takes C strings, not chars, because the minus sign is longer than one byte.
    const auto row = [](std::vector<const char*> characters) {
        std::vector<Character> result;
        for (const char* character : characters) result.emplace_back(character);
        return result;
    };
    // Rows match counts by position, and tiles match a row's characters by position. For 1234 with
    // the row "+", "Z", the first two tiles show the row and the rest keep 2, 3 and 4, giving
    // "+Z234". A count with an empty row, or with none, shows itself in full.
    const Case cases[] = {
        {"nothing shown", std::nullopt, {"+1234", minus + "56", "7"}},
        {"blank rows", CodeTileRows{row({" ", " ", " ", " ", " "}), row({" ", " ", " "}), row({" "})},
         {"     ", "   ", " "}},
        {"a riffle frame", CodeTileRows{row({"+", "K", "2", " ", " "}), row({minus.c_str(), "B", " "}), row({" "})},
         {"+K2  ", minus + "B ", " "}},
        {"fewer rows than counts", CodeTileRows{row({"+", "A", "B", "C", "D"})}, {"+ABCD", minus + "56", "7"}},
        {"short and empty rows", CodeTileRows{row({"+", "Z"}), row({}), row({})}, {"+Z234", minus + "56", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto faces = codeTileFaces(counts, c.shown);
        // Stops before the loop if the number of faces differs, since `c.expected` has three
        // entries to index.
        ASSERT_EQ(faces.size(), 3u);
        for (std::size_t i = 0; i < faces.size(); ++i) EXPECT_EQ(text(faces[i]), c.expected[i]) << i;
    }
}

TEST(TimelineCodeCardModel, SignTilesKeepTheirTintAndFlipQuickAsDigitTilesDoWhileNotOnANumber)
{
    const std::vector<CountRiffle::Count> counts{{Character("+"), 12}, {Character(minus), 3}};
    const CodeTileRows frame{{Character(" "), Character("K"), Character("1")}, {Character(" "), Character(" ")}};
    const auto faces = codeTileFaces(counts, frame);
    const CodeTileFace& plus = faces[0][0];
    EXPECT_TRUE(plus.sign);
    EXPECT_EQ(plus.character, Character(" ")) << "the sign tile shows the row's first character";
    EXPECT_EQ(plus.tint, CodeInk::added) << "the tint follows the count's sign, not what it shows";
    EXPECT_FALSE(plus.dimmed);
    EXPECT_DOUBLE_EQ(plus.flipDuration, 0.08) << "a sign is not a digit";
    EXPECT_EQ(faces[1][0].tint, CodeInk::removed);

    const CodeTileFace& letter = faces[0][1];
    EXPECT_TRUE(letter.dimmed);
    EXPECT_DOUBLE_EQ(letter.flipDuration, 0.08);
    EXPECT_EQ(letter.tint, std::nullopt);
    // This tile will end on 2 but shows 1. Any digit counts as a number, the final one or not, so
    // it is undimmed and takes the slower 0.24 flip.
    const CodeTileFace& digit = faces[0][2];
    EXPECT_FALSE(digit.dimmed);
    EXPECT_DOUBLE_EQ(digit.flipDuration, 0.24);
    EXPECT_TRUE(faces[1][1].dimmed) << "a blank is not a number";
}

TEST(TimelineCodeCardModel, TheLargestTilesThatFitAreChosenAndCountsStackWhenNoneFit)
{
    const std::vector<CountRiffle::Count> counts{{Character("+"), 1542}, {Character(minus), 212}, {std::nullopt, 23}};
    // Two count spacings and 5 + 4 + 2 tiles: 32-point tiles need 438 points, 22-point 322, 15-point 240.
    struct Case {
        double width;
        FlapSize size;
        bool stacked;
    };
    // Widths are taken at each limit and just under it. For large tiles: 11 tiles of 32 make 352,
    // the 8 gaps of 3 inside the counts add 24, the group gap in 1542 adds 6, and two count
    // spacings of 28 bring it to 438. At exactly 438 they still fit; at 437.5 they do not. Under
    // 240 the size stays small and the counts stack, even at width 0.
    const Case cases[] = {
        {664, FlapSize::large, false}, {438, FlapSize::large, false}, {437.5, FlapSize::medium, false},
        {322, FlapSize::medium, false}, {321, FlapSize::small, false}, {240, FlapSize::small, false},
        {239, FlapSize::small, true},  {0, FlapSize::small, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const CodeTilesLayout layout = codeTilesLayout(counts, c.width);
        EXPECT_EQ(layout.size, c.size);
        EXPECT_EQ(layout.stacked, c.stacked);
        // The measure handed back must belong to the chosen size, or tiles would be drawn at a
        // width other than the one that was fitted.
        EXPECT_EQ(layout.measure.width, measures(layout.size).tileWidth);
    }
}

TEST(TimelineCodeCardModel, DigitGroupsStandApartByTheGroupGapWithoutASeparator)
{
    const CountRiffle::TileSize large{32, 3, 6};
    // Each step is 32 + 3 = 35, with 6 more where a group of three begins, counted from the right.
    // In 1|234|567 the 2 starts at 41 and the 5 at 111 + 35 + 6 = 152.
    EXPECT_EQ(codeTileOffsets({std::nullopt, 1234567}, large),
              (std::vector<double>{0, 35 + 6, 76, 111, 146 + 6, 187, 222}));
    EXPECT_EQ(codeTileOffsets({Character("+"), 12}, large), (std::vector<double>{0, 35, 70}))
        << "the sign is no group: no extra gap after it";
    EXPECT_EQ(codeTileOffsets({std::nullopt, 0}, large), (std::vector<double>{0})) << "below 1 shows one 0";
    // Ties placing to measuring: the last tile starts at 222 and ends at 254, which must equal the
    // width used to decide what fits. If one changes without the other, tiles could overrun their
    // space.
    const CountRiffle::Count big{std::nullopt, 1234567};
    EXPECT_DOUBLE_EQ(codeTileOffsets(big, large).back() + 32, CountRiffle::width({big}, 32, 3, 6));
}

TEST(TimelineCodeCardModel, TableColumnsFollowThePathsAndTheCardsTotals)
{
    struct Case {
        const char* name;
        TimelineCode code;
        std::vector<CodeHeading> headings;
    };
    // The File column appears when there is a path, and Area is then 96 instead of 0. Added and
    // Removed depend on the card's totals and not on the rows: without an added total both go,
    // although the row has 12 and 3 of its own. With no rows the headings are those of a table
    // without paths.
    const Case cases[] = {
        {"paths and totals", code(5, 20, 4, {codeRow("board/cards/README.md", "Board", 12, 3)}),
         {{"Area", 96, false}, {"File", 0, false}, {"Added", 64, true}, {"Removed", 80, true}}},
        {"no paths", code(5, 20, 4, {codeRow(std::nullopt, "Board", 12, 3)}),
         {{"Area", 0, false}, {"Added", 64, true}, {"Removed", 80, true}}},
        {"no totals", code(5, std::nullopt, 4, {codeRow("a/b.txt", "Board", 12, 3)}),
         {{"Area", 96, false}, {"File", 0, false}}},
        {"empty top", code(5, 20, 4), {{"Area", 0, false}, {"Added", 64, true}, {"Removed", 80, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = timelineCodeCardContent(entry(), c.code);
        EXPECT_EQ(content.headings, c.headings);
        EXPECT_EQ(content.rows.size(), c.code.top.size());
    }
}

TEST(TimelineCodeCardModel, RowsSplitTheFileTextAndSpeakTheirOwnCounts)
{
    struct Case {
        const char* name;
        TimelineCodeRow row;
        bool otherRowHasPath;
        bool totals;
        std::optional<std::string> area;
        std::string folder;
        std::string name_;
        std::optional<CodeCell> added;
        std::optional<CodeCell> removed;
        std::string spoken;
    };
    // The folder keeps its trailing slash, so folder and name together give the path again. A row
    // without a path uses its area as the name; the separate area is filled only when some row has
    // a path. A missing count shows as a muted 0 beside the totals, but the spoken text then
    // leaves the counts out. Spoken counts come from the row, so they remain when the card has no
    // totals.
    const Case cases[] = {
        {"a file in a folder", codeRow("board/cards/README.md", "Board", 12, 3), true, true, "Board", "board/cards/",
         "README.md", CodeCell{"+12", CodeInk::added}, CodeCell{minus + "3", CodeInk::removed},
         "Board, board/cards/README.md: 12 added, 3 removed"},
        {"a file at the top", codeRow("Gemfile", "Server", 1234567, 0), true, true, "Server", "", "Gemfile",
         CodeCell{"+1234567", CodeInk::added}, CodeCell{"0", CodeInk::muted}, "Server, Gemfile: 1234567 added, 0 removed"},
        {"no path beside paths", codeRow(std::nullopt, "API client", std::nullopt, 8), true, true, "API client", "",
         "API client", CodeCell{"0", CodeInk::muted}, CodeCell{minus + "8", CodeInk::removed}, "API client"},
        {"no paths anywhere", codeRow(std::nullopt, "Board", 2, 1), false, true, std::nullopt, "", "Board",
         CodeCell{"+2", CodeInk::added}, CodeCell{minus + "1", CodeInk::removed}, "Board: 2 added, 1 removed"},
        {"no totals, own counts spoken", codeRow("x/y.go", "CLI", 5, 6), true, false, "CLI", "x/", "y.go",
         std::nullopt, std::nullopt, "CLI, x/y.go: 5 added, 6 removed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row under test goes in first, since `rows.front()` is what gets checked. The second
        // row is there only to give the table a path.
        std::vector<TimelineCodeRow> top{c.row};
        if (c.otherRowHasPath) top.push_back(codeRow("other/file.txt", "Other", 1, 1));
        // Leaving out the added total is enough for a card without totals; the removed total stays
        // at 10.
        const auto content = timelineCodeCardContent(
            entry(), code(9, c.totals ? std::optional<std::int64_t>(30) : std::nullopt, 10, top));
        const CodeRowFacts& row = content.rows.front();
        EXPECT_EQ(row.area, c.area);
        EXPECT_EQ(row.folder, c.folder);
        EXPECT_EQ(row.name, c.name_);
        EXPECT_EQ(row.added, c.added);
        EXPECT_EQ(row.removed, c.removed);
        EXPECT_EQ(row.spoken, c.spoken);
    }
}

TEST(TimelineCodeCardModel, TheHeaderAndTheMoreFilesRowReadAsTheCatalogueSays)
{
    struct Case {
        const char* name;
        std::int64_t commits;
        bool merged;
        std::int64_t files;
        std::size_t rows;
        std::vector<std::string> areas;
        std::string commitLine;
        std::optional<std::string> sentence;
        std::string link;
        std::string spoken;
        double bottom;
    };
    // The number left out is files minus rows: 12 - 2 = 10, and 3 - 2 = 1 takes the singular. When
    // it is zero or negative there is no such line, even with an area named, and the bottom inset
    // is 20 instead of 12. Inside the sentence "Settings panes" loses its capital, while "API
    // client" and "Mac app" keep theirs. The spoken link swaps the arrow for the task's
    // identifier.
    const Case cases[] = {
        {"many files left out", 4, true, 12, 2, {"Settings panes", "API client", "Board"}, "4 commits \u00B7 merged",
         "10 more files across the settings panes, the API client and the board", "All 12 files \u2192",
         "All 12 files, WEB-18", 12},
        {"one file left out", 1, false, 3, 2, {"Mac app"}, "1 commit", "1 more file in the Mac app",
         "All 3 files \u2192", "All 3 files, WEB-18", 12},
        {"no areas named", 2, false, 5, 2, {}, "2 commits", "3 more files", "All 5 files \u2192", "All 5 files, WEB-18",
         12},
        {"every file listed", 2, true, 2, 2, {}, "2 commits \u00B7 merged", std::nullopt, "", "", 20},
        {"fewer files than rows", 2, true, 1, 2, {"Board"}, "2 commits \u00B7 merged", std::nullopt, "", "", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TimelineCodeRow> top(c.rows, codeRow("a/b.txt", "Board", 1, 1));
        TimelineCode shown = code(c.files, 5, 5, top, c.areas);
        shown.commits = c.commits;
        shown.merged = c.merged;
        const auto content = timelineCodeCardContent(entry(), shown);
        EXPECT_EQ(content.title, "What changed in the code");
        EXPECT_EQ(content.commits, c.commitLine);
        EXPECT_EQ(content.headerSpoken, "What changed in the code, " + c.commitLine);
        EXPECT_EQ(content.bottomInset, c.bottom);
        // Must stop the case on a mismatch, because both optionals are dereferenced below. Cases
        // without the line have nothing more to compare and go on to the next.
        ASSERT_EQ(content.more.has_value(), c.sentence.has_value());
        if (!content.more) continue;
        EXPECT_EQ(content.more->sentence, *c.sentence);
        EXPECT_EQ(content.more->link, c.link);
        EXPECT_EQ(content.more->spoken, c.spoken);
        EXPECT_EQ(content.more->help, "Open the Task at its code");
    }
}

} // namespace
} // namespace kestrove::app
