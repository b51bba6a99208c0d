/*
 * Turns the strip's items and its two stage counts into plain values for drawing: the folded line,
 * the unfolded sections with their rising order, and the look of a row or a mark. Nothing is kept
 * between calls, so the same inputs give the same result. The counts come apart from the items and
 * may exceed them; the difference becomes a section's more line. Items stay in the order they
 * arrive in.
 */
#include "Kestrove/ProjectPages/TimelineComingNextModel.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Copy/CopyTimeline.h"
#include "KestroveKit/Copy/CopyTimelineEntries.h"
#include "KestroveKit/Design/Tokens.h"

#include <algorithm>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace T = Copy::Timeline;

namespace {

constexpr std::string_view separator = " \u00B7 ";

std::vector<ComingNextItem> inStage(const std::vector<ComingNextItem>& items, ComingNextItem::Stage stage)
{
    std::vector<ComingNextItem> shown;
    std::copy_if(items.begin(), items.end(), std::back_inserter(shown),
                 [stage](const ComingNextItem& item) { return item.stage == stage; });
    return shown;
}

ComingNextSection section(ComingNextItem::Stage stage, std::vector<ComingNextItem> rows, std::int64_t count,
                          int headerTurn)
{
    const bool review = stage == ComingNextItem::Stage::review;
    ComingNextSection made;
    made.stage = stage;
    made.title = std::string(review ? T::inReviewHeading : T::inProgress);
    made.note = std::string(review ? T::inReviewNote : T::inProgressNote);
    made.rows = std::move(rows);
    made.headerTurn = headerTurn;
    made.firstRowTurn = headerTurn + 1;
    const auto shown = static_cast<std::int64_t>(made.rows.size());
    if (count > shown) made.more = T::moreOnBoard(count - shown);
    made.moreTurn = headerTurn + static_cast<int>(shown) + 1;
    return made;
}

} // namespace

ComingNextLine comingNextLine(const std::vector<ComingNextItem>& items, std::int64_t inReview,
                              std::int64_t inProgress)
{
    ComingNextLine line;
    line.waitsOnYou = std::any_of(items.begin(), items.end(), [](const ComingNextItem& item) { return item.waitsOnYou(); });
    // The smaller of the two bounds keeps the end iterator inside the list: 4 items give 4 marks,
    // 9 give 6.
    line.marks.assign(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), comingNextLineMarks)));
    line.lead = T::leadItem(items);
    line.opener = T::showAll(inReview + inProgress);
    line.accessibilityLabel = std::string(T::beingBuilt);
    // Without a lead there is no status and no others to tell, so the label stays at its first
    // words, while the opener is already set.
    if (!line.lead) return line;
    line.leadStatus = T::itemPhrase(*line.lead);
    line.others = T::alsoLine(*line.lead, inReview, inProgress);
    line.accessibilityLabel += ": " + line.lead->title + " " + line.leadStatus;
    if (line.others) line.accessibilityLabel += ", " + *line.others;
    return line;
}

ComingNextUnfolded comingNextUnfolded(const std::vector<ComingNextItem>& items, std::int64_t inReview,
                                      std::int64_t inProgress)
{
    ComingNextUnfolded unfolded;
    unfolded.summary = T::comingNextSummary(inReview, inProgress);
    auto review = inStage(items, ComingNextItem::Stage::review);
    auto building = inStage(items, ComingNextItem::Stage::inProgress);
    // Taken before review is moved into its section, as the next section's turn depends on it.
    const int reviewRows = static_cast<int>(review.size());
    if (!review.empty())
        unfolded.sections.push_back(section(ComingNextItem::Stage::review, std::move(review), inReview, 0));
    // With two review rows this header takes turn 3, the same turn as Review's more line if there
    // is one; without review rows it starts at 0.
    if (!building.empty())
        unfolded.sections.push_back(section(ComingNextItem::Stage::inProgress, std::move(building), inProgress,
                                            reviewRows > 0 ? reviewRows + 1 : 0));
    return unfolded;
}

const Animation& comingNextToggleAnimation(bool unfolding, bool reduceMotion)
{
    return motion(unfolding ? Animation::gentle() : Animation::standard(), reduceMotion);
}

ComingNextRowContent comingNextRowContent(const ComingNextItem& item, platform::Instant now, bool openable)
{
    ComingNextRowContent content;
    content.title = item.title;
    content.meta = T::itemDetail(item, now);
    // A review waiting on the user wins over a question for them, so a row carries one tag at
    // most.
    if (item.reviewWaitsOnYou) {
        content.tag = ComingNextTag::waitingOnYou;
        content.tagText = std::string(T::waitingOnYou);
    } else if (item.questionForYou) {
        content.tag = ComingNextTag::pausedOnQuestion;
        content.tagText = std::string(T::pausedOnQuestion);
    }
    content.tagSeparated = content.tag != ComingNextTag::none && !content.meta.empty();
    // A row that can't open keeps its tag but gets no button and no tooltip.
    content.showsReview = item.reviewWaitsOnYou && openable;
    content.identifier = item.identifier;
    content.identifierInset = content.showsReview ? 0 : 4;
    if (openable) content.tooltip = std::string(T::openTask) + " " + item.identifier;

    const std::string meta = content.meta + (content.tagSeparated ? std::string(separator) : "") + content.tagText;
    content.accessibleText = joinSpoken({qt(content.title), qt(meta),
                                         content.showsReview ? qt(T::review) : QString(), qt(content.identifier)},
                                        QStringLiteral(", "))
                                 .toStdString();
    return content;
}

ThemedColor comingNextTagColour(ComingNextTag tag)
{
    return tag == ComingNextTag::pausedOnQuestion ? P::attention : P::accentInk;
}

ComingNextMarkLook comingNextMarkLook(const ComingNextItem& item, double size)
{
    if (item.stage == ComingNextItem::Stage::review) return {true, P::accentInk, 0};
    // The ring is thinner on a small mark: size 10 gives a 2.0 line, size 9 gives 1.5.
    return {false, item.questionForYou ? P::attention : P::text2, size >= 10 ? 2.0 : 1.5};
}

} // namespace kestrove::app
