/*
 * Checks the texts for client requests: how many there are to read, the line for one request, the
 * monthly tally, and sentences that name clients. Several builders return an optional or leave a
 * part out, and the tests fix when that happens.
 */
#include "KestroveKit/Copy/CopyRequests.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrove {
namespace {

using namespace Copy::Requests;

TEST(CopyRequests, ToReadWordsSmallCountsAndAddsTheBoardLine)
{
    // Counts up to nine are words and digits start at 10. The second line is absent for zero,
    // singular for one and plural from two on, so the two lines have to change together.
    const struct {
        std::int64_t count;
        ToRead expected;
    } cases[] = {
        {0, {"No requests to read.", std::nullopt}},
        {1, {"One request to read.", "It is not on the board yet."}},
        {2, {"Two requests to read.", "None is on the board yet."}},
        {3, {"Three requests to read.", "None is on the board yet."}},
        {9, {"Nine requests to read.", "None is on the board yet."}},
        {10, {"10 requests to read.", "None is on the board yet."}},
        {12, {"12 requests to read.", "None is on the board yet."}},
        {21, {"21 requests to read.", "None is on the board yet."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toRead(c.count), c.expected) << c.count;
}

TEST(CopyRequests, RowLinePrefersTheSimilarTaskAndLeavesOutAnUnknownKind)
{
    // A similar task takes the place of the kind, whether the kind is known, as in the first row,
    // or absent, as in the last. An unknown kind and a missing one both drop the third part
    // together with its separator, so no dangling dot is left.
    const struct {
        std::optional<ConcourseRequestKind> kind;
        std::optional<std::string> similar;
        const char* expected;
    } cases[] = {
        {ConcourseRequestKind::broken, "Export to CSV", "Client A \u00B7 2 days ago \u00B7 Looks like Export to CSV"},
        {ConcourseRequestKind::broken, std::nullopt, "Client A \u00B7 2 days ago \u00B7 Something is broken"},
        {ConcourseRequestKind::idea, std::nullopt, "Client A \u00B7 2 days ago \u00B7 New idea"},
        {ConcourseRequestKind::change, std::nullopt, "Client A \u00B7 2 days ago \u00B7 Change"},
        {ConcourseRequestKind::unknown, std::nullopt, "Client A \u00B7 2 days ago"},
        {std::nullopt, std::nullopt, "Client A \u00B7 2 days ago"},
        {std::nullopt, "Export", "Client A \u00B7 2 days ago \u00B7 Looks like Export"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowLine("Client A", "2 days ago", c.kind, c.similar), c.expected);
}

TEST(CopyRequests, AnsweredThisMonthIsAbsentUntilSomethingWasAnswered)
{
    // The line is absent only when all three counts are zero. Once one of them is not, the zeros
    // are written out as well, as in "0 joined".
    EXPECT_EQ(answeredThisMonth(0, 0, 0), std::nullopt);
    EXPECT_EQ(answeredThisMonth(2, 0, 1), "Answered this month: 2 accepted, 0 joined, 1 declined");
    EXPECT_EQ(answeredThisMonth(0, 1, 0), "Answered this month: 0 accepted, 1 joined, 0 declined");
}

TEST(CopyRequests, AskedForThisShortensLongListsToACount)
{
    // Two names are both written out. From three on, only the first stays and the others are
    // counted, so three clients give "2 others".
    EXPECT_EQ(askedForThis({"Client A", "Client B", "Client C"}), "Client A and 2 others asked for this");
    EXPECT_EQ(askedForThis({"Client A", "Client B"}), "Client A and Client B asked for this");
    EXPECT_EQ(askedForThis({"Client A"}), "Client A asked for this");
    EXPECT_EQ(askedForThis({}), " asked for this");
    // An empty list gives an empty string here, not an absent value as in answeredThisMonth.
    EXPECT_EQ(names({}), "");
}

TEST(CopyRequests, ClientSentencesUseTheirQuotationMarks)
{
    // The quotation marks are the curly pair U+201C and U+201D, while the possessive in
    // inTheirWords is a straight apostrophe. The comparison is byte for byte, so the two styles
    // can't be exchanged.
    EXPECT_EQ(joinedNote("Acme"), "Acme reads \u201CJoined with\u201D and this title.");
    EXPECT_EQ(choiceNote("Acme"), "Acme sees which of these you chose. Accepting adds a Task to the Backlog with Acme "
                                  "as the person who asked.");
    EXPECT_EQ(inTheirWords("Ana"), "In Ana's words");
    EXPECT_EQ(showItTo("Acme"), "Show it to Acme on On the way\u2026");
}

} // namespace
} // namespace kestrove
