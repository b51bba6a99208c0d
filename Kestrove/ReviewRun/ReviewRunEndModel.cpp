/*
 * Turns a review run and the page's inputs into the plain values its end page draws.
 * reviewRunEndSign builds them in one pass: the statement's lines first, then the board and both
 * sizes, which depend on the room the page leaves. The waiting number arrives in the inputs;
 * endStillWaits chooses between a frozen one and a fresh one.
 */
#include "Kestrove/ReviewRun/ReviewRunEndModel.h"

#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Model/ReviewRunSession.h"
#include "KestroveKit/Copy/CopyReviewRun.h"
#include "Platform/Calendar.h"
#include "Platform/Text.h"

#include <cmath>
#include <sstream>

namespace kestrove::app {

const std::array<ReviewRunBoard::TileSize, 3>& endBoardTileSizes()
{
    static const std::array<ReviewRunBoard::TileSize, 3> sizes{
        ReviewRunBoard::TileSize{34, 4, 16, 14}, ReviewRunBoard::TileSize{22, 2.5, 11, 10},
        ReviewRunBoard::TileSize{15, 2, 8, 8}};
    return sizes;
}

FlapSize endBoardFlapSize(std::size_t index)
{
    // These stand in the order of endBoardTileSizes, so one index picks both; an index past 2 gets
    // small.
    constexpr FlapSize sizes[] = {FlapSize::board, FlapSize::medium, FlapSize::small};
    return sizes[index < 3 ? index : 2];
}

std::vector<std::string> statementWords(const std::vector<std::string>& lines)
{
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        std::istringstream split(line);
        // Two spaces in a row give an empty piece, which is dropped so that it does not count as a
        // word.
        for (std::string word; std::getline(split, word, ' ');)
            if (!word.empty()) words.push_back(word);
    }
    return words;
}

double statementLineWidth(const std::string& line, double size, const ReviewRunFinish::Measure& word)
{
    const auto words = statementWords({line});
    double width = 0;
    for (const std::string& each : words) width += std::ceil(word(each, size));
    // The gaps are summed before rounding: three words at size 52 have two gaps, 24.96 together,
    // counted as 25.
    if (words.size() > 1) width += std::ceil(0.24 * size * static_cast<double>(words.size() - 1));
    return width;
}

std::int64_t endStillWaits(const ReviewRunSession& session, std::int64_t now)
{
    const auto frozen = session.finish.stillWaits();
    return frozen ? *frozen : now;
}

ReviewRunEndSign reviewRunEndSign(const ReviewRunSession& session, const EndSignInputs& inputs,
                                  const platform::Calendar& calendar)
{
    const ReviewRun& run = session.run;
    ReviewRunEndSign sign;
    sign.lines = {Copy::ReviewRun::stillWaiting(inputs.stillWaits), Copy::ReviewRun::settledCount(run.decidedCount())};
    ReviewRunBoard board(run.count(ReviewRunVerdict::approved), run.count(ReviewRunVerdict::sentBack),
                         inputs.stillWaits);
    const auto words = static_cast<std::int64_t>(statementWords(sign.lines).size());
    // A page wider than 800 gains no room: 1000 leaves 688, as 800 does, while 600 leaves 488.
    const double available = std::min(inputs.pageWidth, 800.0) - 112;
    const auto& sizes = endBoardTileSizes();
    sign.board = board.tileSize(std::vector<ReviewRunBoard::TileSize>(sizes.begin(), sizes.end()), available);
    // The board is moved away here, so its tile size has to be picked before.
    sign.finish = ReviewRunFinish(std::move(board), words);
    // Without a measure the size stays at the struct's 52.
    if (inputs.measure) sign.statementSize = ReviewRunFinish::statementSize(sign.lines, inputs.measure, available);
    sign.asOf = Copy::ReviewRun::asOf(inputs.asOf, calendar);
    sign.nextBrief = Copy::ReviewRun::nextBrief(inputs.nextBrief, inputs.now, calendar);
    sign.canUndo = run.lastActed().has_value();
    return sign;
}

} // namespace kestrove::app
