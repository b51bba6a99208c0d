/*
 * Turns a task's pushed-commit summary into plain facts a code card can draw: title, signed
 * counts, headings, rows, spoken texts and an optional line for further files.
 * timelineCodeCardContent gathers these in one pass, taking its counts from codeCounts. For the
 * tiles, riffleCounts strips those facts to bare counts, from which codeTilesLayout picks a size,
 * codeTileFaces gives each tile its character and tint, and codeTileOffsets its x position. The
 * functions share no changing state, so each result depends on the arguments alone.
 */
#include "Kestrove/ProjectPages/TimelineCodeCardModel.h"

#include "KestroveKit/Copy/CopyTimelineCode.h"

#include <QLocale>

#include <cinttypes>
#include <cstdio>

namespace kestrove::app {

namespace Code = Copy::Timeline::Code;

namespace {

// Also compared against in codeTileFaces: a count whose sign equals this one is tinted as added,
// and one with another sign as removed.
const Character plusSign("+");
// The minus sign, not a hyphen.
const Character minusSign("\u2212");

// A missing value and a real zero give the same cell, a muted "0" without a sign. Otherwise the
// sign goes before plain ungrouped digits, so 1234 with plusSign gives "+1234". The buffer holds
// the longest 64-bit value, 20 characters and the terminator.
CodeCell lineCell(const std::optional<std::int64_t>& value, const Character& sign, CodeInk ink)
{
    if (!value || *value == 0) return {"0", CodeInk::muted};
    char digits[24];
    std::snprintf(digits, sizeof digits, "%" PRId64, *value);
    return {sign.text + digits, ink};
}

std::string rowSpoken(const TimelineCodeRow& row)
{
    std::string spoken = row.path ? row.area + ", " + *row.path : row.area;
    // Both numbers must be present; with only one, neither is spoken. Unlike in lineCell, a zero
    // is read out as "0 added".
    if (row.added && row.removed)
        spoken += ": " + std::to_string(*row.added) + " added, " + std::to_string(*row.removed) + " removed";
    return spoken;
}

} // namespace

RGBA codeInkColour(CodeInk ink)
{
    switch (ink) {
    case CodeInk::white: return RGBA("#FFFFFF", 1);
    case CodeInk::caption: return RGBA("#B5B5B5", 1);
    case CodeInk::muted: return RGBA("#9A9CA1", 1);
    case CodeInk::added: return RGBA("#4CC57E", 1);
    case CodeInk::removed: return RGBA("#FF6A61", 1);
    }
    // Reached only by a value outside the enumerators, as each case above returns.
    return RGBA("#FFFFFF", 1);
}

std::vector<CodeCountFacts> codeCounts(const TimelineCode& code)
{
    std::vector<CodeCountFacts> counts;
    // The check guards the two dereferences below. Without line counts the list holds the files
    // count alone, so callers can't rely on a fixed index for it.
    if (code.hasLineCounts()) {
        counts.push_back({{plusSign, *code.added}, std::string(Code::linesAdded), std::string(Code::linesAdded)});
        counts.push_back({{minusSign, *code.removed}, std::string(Code::linesRemoved), std::string(Code::linesRemoved)});
    }
    counts.push_back({{std::nullopt, code.files}, std::string(Code::files), "Files changed"});
    return counts;
}

std::vector<CountRiffle::Count> riffleCounts(const std::vector<CodeCountFacts>& counts)
{
    std::vector<CountRiffle::Count> result;
    result.reserve(counts.size());
    for (const CodeCountFacts& facts : counts) result.push_back(facts.count);
    return result;
}

std::string spokenCountValue(std::int64_t value, const QLocale& locale)
{
    return locale.toString(static_cast<qlonglong>(value)).toStdString();
}

CodeTilesLayout codeTilesLayout(const std::vector<CountRiffle::Count>& counts, double innerWidth)
{
    // Runs parallel to CountRiffle::tileSizes: the index found there is used here too, so a change
    // of order or length in one must be made in both.
    static constexpr FlapSize sizes[] = {FlapSize::large, FlapSize::medium, FlapSize::small};
    const std::vector<CountRiffle::TileSize> choices(CountRiffle::tileSizes.begin(), CountRiffle::tileSizes.end());
    const std::size_t index = CountRiffle::tileSize(counts, choices, innerWidth);
    const CountRiffle::TileSize& measure = choices[index];
    // Measured again at the chosen size, so a row that is still too wide gets stacked. A row
    // exactly as wide as innerWidth does not.
    const bool stacked = CountRiffle::width(counts, measure.width, measure.gap, measure.groupGap) > innerWidth;
    return {sizes[index], measure, stacked};
}

double codeCountFontSize(FlapSize size)
{
    switch (size) {
    case FlapSize::large: return 26;
    case FlapSize::medium: return 18;
    default: return 12.5;
    }
}

// Takes the number of tiles from the count itself, never from `shown`, which only replaces
// characters. A missing or short row falls back to the count's own characters, so a row of two
// over a count of four tiles changes the first two only.
std::vector<std::vector<CodeTileFace>> codeTileFaces(const std::vector<CountRiffle::Count>& counts,
                                                     const std::optional<CodeTileRows>& shown)
{
    std::vector<std::vector<CodeTileFace>> faces;
    for (std::size_t c = 0; c < counts.size(); ++c) {
        const CountRiffle::Count& count = counts[c];
        const std::vector<Character>* row = shown && c < shown->size() ? &(*shown)[c] : nullptr;
        const std::vector<Character> own = CountRiffle::tiles(count);
        std::vector<CodeTileFace> tiles;
        std::size_t first = 0;
        if (count.sign) {
            CodeTileFace sign;
            sign.character = row && !row->empty() ? row->front() : *count.sign;
            sign.sign = true;
            // Not a digit: it lands in the quick flip of the passing letters.
            sign.flipDuration = CountRiffle::signFlipDuration;
            // Follows the count's own sign, not the character shown, so the tint holds while
            // another character passes.
            sign.tint = *count.sign == plusSign ? CodeInk::added : CodeInk::removed;
            tiles.push_back(std::move(sign));
            // The sign has tile 0 in both `own` and the shown row, so digits start at index 1 and
            // k fits both.
            first = 1;
        }
        for (std::size_t k = first; k < own.size(); ++k) {
            CodeTileFace digit;
            digit.character = row && k < row->size() ? (*row)[k] : own[k];
            const bool number = digit.character.isNumber();
            digit.dimmed = !number;
            // A passing letter flips quicker than the landing on the digit.
            digit.flipDuration = number ? CountRiffle::flipDuration : CountRiffle::signFlipDuration;
            tiles.push_back(std::move(digit));
        }
        faces.push_back(std::move(tiles));
    }
    return faces;
}

// Gives left edges in the order of codeTileFaces, sign first. With width 20, gap 2, group gap 6
// and a signed value in groups of one and three digits, the offsets are 0, 22, 50, 72 and 94.
std::vector<double> codeTileOffsets(const CountRiffle::Count& count, const CountRiffle::TileSize& measure)
{
    std::vector<double> offsets;
    double x = 0;
    const auto place = [&](bool groupStart) {
        if (!offsets.empty()) x += measure.gap + (groupStart ? measure.groupGap : 0);
        offsets.push_back(x);
        x += measure.width;
    };
    if (count.sign) place(false);
    bool firstGroup = true;
    for (const std::vector<Character>& group : CountRiffle::groups(count.value)) {
        // The group gap goes before the first digit of later groups only, so none falls between
        // the sign and the first group.
        for (std::size_t i = 0; i < group.size(); ++i) place(i == 0 && !firstGroup);
        firstGroup = false;
    }
    return offsets;
}

TimelineCodeCardContent timelineCodeCardContent(const TimelineEntry& entry, const TimelineCode& code)
{
    TimelineCodeCardContent content;
    content.title = std::string(Code::title);
    content.commits = Code::commits(code.commits, code.merged);
    content.headerSpoken = content.title + ", " + content.commits;
    content.counts = codeCounts(code);
    content.hasLineCounts = code.hasLineCounts();
    // One row with a path is enough to give the whole table the file column.
    for (const TimelineCodeRow& row : code.top)
        if (row.path) content.hasPaths = true;

    namespace M = CodeCardMeasures;
    if (content.hasPaths) {
        content.headings.push_back({std::string(Code::area), M::areaColumn, false});
        content.headings.push_back({std::string(Code::file), 0, false});
    } else {
        content.headings.push_back({std::string(Code::area), 0, false});
    }
    if (content.hasLineCounts) {
        content.headings.push_back({std::string(Code::added), M::addedColumn, true});
        content.headings.push_back({std::string(Code::removed), M::removedColumn, true});
    }

    for (const TimelineCodeRow& row : code.top) {
        CodeRowFacts facts;
        if (content.hasPaths) facts.area = row.area;
        facts.folder = row.folder();
        facts.name = row.displayName();
        // Decided for the whole card, to keep cells in step with the headings: a row lacking its
        // own numbers still gets cells, shown as "0".
        if (content.hasLineCounts) {
            facts.added = lineCell(row.added, plusSign, CodeInk::added);
            facts.removed = lineCell(row.removed, minusSign, CodeInk::removed);
        }
        facts.spoken = rowSpoken(row);
        content.rows.push_back(std::move(facts));
    }

    if (const std::int64_t more = code.moreFileCount(); more > 0) {
        CodeMoreFacts facts;
        facts.sentence = Code::moreFiles(more, code.moreAreas);
        facts.link = Code::allFiles(code.files);
        facts.help = std::string(Code::openAtCode);
        // The title without its arrow and the space before it.
        std::vector<Character> words = characters(facts.link);
        // Cuts whole Characters rather than bytes, since an arrow takes several bytes in UTF-8. A
        // link of 14 Characters keeps 12; one shorter than two becomes empty instead of wrapping
        // the unsigned size.
        words.resize(words.size() >= 2 ? words.size() - 2 : 0);
        facts.spoken = joined(words) + ", " + entry.identifier;
        content.more = std::move(facts);
        content.bottomInset = 12;
    }
    content.caption = std::string(Code::help);
    return content;
}

} // namespace kestrove::app
