/*
 * Checks what knowledgeDecisionLook works out for the decision pane, and the two texts a citation
 * chip offers, without building a widget. The tests build records with the support helpers, change
 * the fields they are about and compare the returned values with fixed wording. Nothing is kept
 * between tests, so their order does not matter. The look depends on the inbox item, the knowledge
 * item, the typed text and two flags, the first for a save under way and the second for whether
 * citation chips may be used.
 */
#include "Kestrove/Decisions/KnowledgeDecision.h"
#include "Kestrove/Knowledge/CitationChip.h"

#include "tests/Kestrove/Decisions/DecisionDetailTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::KnowledgeDecisionMode;
using app::KnowledgeDecisionTrailing;

TEST(KnowledgeDecisionModel, AnOpenQuestionIsAnsweredAndEveryOtherStatusIsDecided)
{
    // This one item serves the whole test, also for the statuses that are not open, so a change of
    // mode can come from the knowledge status alone and not from the inbox kind.
    const auto item = detailItem(InboxKind::openQuestion, "open-9", "Who owns retention?");
    const auto open = app::knowledgeDecisionLook(item, detailKnowledge(9, KnowledgeItemStatus::open), "", false, true);
    EXPECT_EQ(open.mode, KnowledgeDecisionMode::answer);
    EXPECT_EQ(open.decisionLabel, "Your answer");
    EXPECT_EQ(open.prompt, "Your answer");
    EXPECT_EQ(open.hint, "Your answer stays in the record. If it\u2019s a decision, record it as one too.");
    EXPECT_EQ(open.answerTitle, "Record answer");
    EXPECT_FALSE(open.answerEnabled) << "an empty answer";

    struct Case {
        std::string text;
        bool working;
        std::string title;
        bool enabled;
    };
    // An answer needs some text besides whitespace and no save under way. " \n " counts as empty,
    // " Legal does " is enough despite its spaces, and "Legal does" is held back while working,
    // when the title turns to "Saving".
    const Case answers[] = {{" \n ", false, "Record answer", false},
                            {" Legal does ", false, "Record answer", true},
                            {"Legal does", true, "Saving", false}};
    for (const Case& c : answers) {
        const auto look =
            app::knowledgeDecisionLook(item, detailKnowledge(9, KnowledgeItemStatus::open), c.text, c.working, true);
        EXPECT_EQ(look.answerTitle, c.title) << c.text;
        EXPECT_EQ(look.answerEnabled, c.enabled) << c.text;
    }

    // Even an unknown status gets the decision wording, so a status the code does not recognise
    // still gives a complete look.
    for (const auto status : {KnowledgeItemStatus::proposed, KnowledgeItemStatus::accepted, KnowledgeItemStatus::unknown}) {
        const auto look = app::knowledgeDecisionLook(item, detailKnowledge(9, status), "", false, true);
        EXPECT_EQ(look.mode, KnowledgeDecisionMode::decision);
        EXPECT_EQ(look.decisionLabel, "Your decision");
        EXPECT_EQ(look.prompt, "Add a note (optional)");
        EXPECT_EQ(look.hint, "Agents follow what you accept.");
        EXPECT_EQ(look.rejectTitle, "Reject");
        EXPECT_EQ(look.acceptTitle, "Accept");
        EXPECT_TRUE(look.decideEnabled) << "a note is optional";
    }
    // Both titles change together and one flag disables the pair, so neither side can be chosen
    // while the other is being saved.
    const auto working =
        app::knowledgeDecisionLook(item, detailKnowledge(9, KnowledgeItemStatus::proposed), "", true, true);
    EXPECT_EQ(working.rejectTitle, "Saving");
    EXPECT_EQ(working.acceptTitle, "Saving");
    EXPECT_FALSE(working.decideEnabled);
}

TEST(KnowledgeDecisionModel, ConsequencesShowOnlyWhileProposedAndEachSideOnlyWithText)
{
    // The first two texts go into the knowledge item; the last two are what the look must return
    // after trimming and after the status has been considered.
    struct Case {
        const char* what;
        KnowledgeItemStatus status;
        std::optional<std::string> ifAccepted;
        std::optional<std::string> ifRejected;
        bool shows;
        std::optional<std::string> accepted;
        std::optional<std::string> rejected;
    };
    // " Clients see all. " comes back without its outer spaces, and a text of only whitespace
    // comes back as no text. One remaining side is enough to show the section. With an accepted or
    // open status both sides come back empty although the record carries text.
    const Case cases[] = {
        {"both sides", KnowledgeItemStatus::proposed, "Agents keep them private.", " Clients see all. ", true,
         "Agents keep them private.", "Clients see all."},
        {"only the rejection", KnowledgeItemStatus::proposed, std::nullopt, "Clients see all.", true, std::nullopt,
         "Clients see all."},
        {"both blank", KnowledgeItemStatus::proposed, std::string(" "), std::string("\n\t"), false, std::nullopt,
         std::nullopt},
        {"accepted already", KnowledgeItemStatus::accepted, "Agents keep them private.", "Clients see all.", false,
         std::nullopt, std::nullopt},
        {"an open question", KnowledgeItemStatus::open, "Agents keep them private.", std::nullopt, false, std::nullopt,
         std::nullopt},
    };
    const auto item = detailItem(InboxKind::proposal, "proposal-8", "Screenshots stay private");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto knowledge = detailKnowledge(8, c.status);
        knowledge.ifAccepted = c.ifAccepted;
        knowledge.ifRejected = c.ifRejected;
        const auto look = app::knowledgeDecisionLook(item, knowledge, "", false, true);
        EXPECT_EQ(look.showsConsequences, c.shows);
        EXPECT_EQ(look.ifAccepted, c.accepted);
        EXPECT_EQ(look.ifRejected, c.rejected);
    }
}

// The end of the row depends on two things: other people waiting take it whether or not there is a
// rationale, and without them the link to Knowledge stands there only when no rationale is
// present.
TEST(KnowledgeDecisionModel, OpenInKnowledgeStandsOnceAtMostAndOthersWaitingTakeTheDecisionLabel)
{
    const auto ana = detailPerson(11, "Ana Ruiz", "AR");
    const auto ben = detailPerson(12, "Ben Ode", "BO");
    const auto cy = detailPerson(13, "Cy Park", "CP");
    const auto dee = detailPerson(14, "Dee Sol", "DS");
    struct Case {
        const char* what;
        std::optional<std::string> rationale;
        std::vector<Person> waiting;
        KnowledgeDecisionTrailing trailing;
        // Compared with whether the look has a rationale at all, so an empty string must be turned
        // into no value.
        bool onWhy;
        std::string text;
        std::string help;
    };
    // One other person makes "both of you", two or more make "all of you". Two people are both
    // named, while four give the first name and a count of the rest, 4 - 1 = 3 others. The help is
    // the visible line, a full stop and the sentence about deciding first.
    const Case cases[] = {
        {"nothing else", std::nullopt, {}, KnowledgeDecisionTrailing::openInKnowledge, false, "", ""},
        {"an empty rationale", std::string(), {}, KnowledgeDecisionTrailing::openInKnowledge, false, "", ""},
        {"a rationale", std::string("Clients asked."), {}, KnowledgeDecisionTrailing::none, true, "", ""},
        {"a rationale and one other", std::string("Clients asked."), {ana}, KnowledgeDecisionTrailing::alsoWaiting,
         true, "Also waiting on Ana Ruiz",
         "Also waiting on Ana Ruiz. Whoever decides first clears it for both of you."},
        {"two others, no rationale", std::nullopt, {ana, ben}, KnowledgeDecisionTrailing::alsoWaiting, false,
         "Also waiting on Ana Ruiz and Ben Ode",
         "Also waiting on Ana Ruiz and Ben Ode. Whoever decides first clears it for all of you."},
        {"four others", std::nullopt, {ana, ben, cy, dee}, KnowledgeDecisionTrailing::alsoWaiting, false,
         "Also waiting on Ana Ruiz and 3 others",
         "Also waiting on Ana Ruiz and 3 others. Whoever decides first clears it for all of you."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = detailItem(InboxKind::proposal, "proposal-8", "Screenshots stay private");
        item.alsoWaitingOn = c.waiting;
        auto knowledge = detailKnowledge(8, KnowledgeItemStatus::proposed);
        knowledge.rationale = c.rationale;
        const auto look = app::knowledgeDecisionLook(item, knowledge, "", false, true);
        EXPECT_EQ(look.trailing, c.trailing);
        EXPECT_EQ(look.rationale.has_value(), c.onWhy);
        EXPECT_EQ(look.alsoWaitingText, c.text);
        EXPECT_EQ(look.alsoWaitingHelp, c.help);
    }
}

// The last argument switches the chips alone: with false the sources are still listed, so the
// citations can be read before they can be opened.
TEST(KnowledgeDecisionModel, SourcesShowWithCitationsAndTheirChipsWaitForTheProject)
{
    const auto item = detailItem(InboxKind::proposal, "proposal-8", "Screenshots stay private");
    auto knowledge = detailKnowledge(8, KnowledgeItemStatus::proposed);
    // The helper's record has no citations yet, which is the case where the section stays away.
    EXPECT_FALSE(app::knowledgeDecisionLook(item, knowledge, "", false, true).showsSources);
    knowledge.citations = {detailCitation("S1", "Client interviews")};
    const auto waiting = app::knowledgeDecisionLook(item, knowledge, "", false, false);
    EXPECT_TRUE(waiting.showsSources);
    EXPECT_FALSE(waiting.chipsEnabled);
    EXPECT_TRUE(app::knowledgeDecisionLook(item, knowledge, "", false, true).chipsEnabled);
}

TEST(CitationChipText, TheTooltipQuotesThePassageAndEndsWithTheLocatorElseTheSource)
{
    struct Case {
        std::optional<std::string> quote;
        std::optional<std::string> locator;
        std::string help;
    };
    // The passage is set in curly quotes and followed by a middle dot and the locator. A missing
    // locator is replaced by the source's title, and a missing quote drops the quotes and the dot
    // too, so "12:40" then stands alone.
    const Case cases[] = {
        {"Clients want privacy", "p. 4", "\u201CClients want privacy\u201D \u00B7 p. 4"},
        {"Clients want privacy", std::nullopt, "\u201CClients want privacy\u201D \u00B7 Client interviews"},
        {std::nullopt, "12:40", "12:40"},
        {std::nullopt, std::nullopt, "Client interviews"},
    };
    for (const Case& c : cases) {
        auto citation = detailCitation("S1", "Client interviews");
        citation.quote = c.quote;
        citation.locator = c.locator;
        EXPECT_EQ(app::citationChipHelp(citation), c.help);
        // The spoken name is the same for the four rows because it is made from the reference and
        // the title, not from the quote or locator.
        EXPECT_EQ(app::citationChipAccessibleName(citation), "Source S1, Client interviews");
    }
    // A passage's mark is heard as its word, spaced or not.
    for (const char* reference : {"S-3 v2 \u00B63", "S-3 v2 \u00B6 3"})
        EXPECT_EQ(app::citationChipAccessibleName(detailCitation(reference, "Board review notes")),
                  "Source S-3 v2 paragraph 3, Board review notes");
}

} // namespace
} // namespace kestrove::test
