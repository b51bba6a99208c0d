/*
 * Checks the progress a user makes through setup, from the journey chosen at the start to the form
 * in which it is stored. The start value fixes which stops there are and in what order, and
 * positions, neighbours and the next stop are read from that order. Skipping, recording an answer
 * and choosing a role change the state of single stops, with an answer taking precedence over a
 * skip. The whole value is then written as JSON and read back, where damaged or unknown content
 * gives no progress at all.
 */
#include "KestroveKit/Records/SetupProgress.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrove {
namespace {

using Kind = SetupStopState::Kind;

// Positions count from 1, and a stop that is not in the journey has none. Joining with a code has
// yourProjects where creating a company has firstProject and invite, which is why howItWorks is 4
// in one and 5 in the other.
TEST(SetupProgress, JourneysAndNeighbours)
{
    const SetupProgress created(SetupStart::createdCompany);
    const SetupProgress joined(SetupStart::joinedWithCode);
    EXPECT_EQ(created.stops().size(), 6u);
    EXPECT_EQ(joined.stops().size(), 5u);
    EXPECT_EQ(created.position(SetupStop::howItWorks), 5);
    EXPECT_EQ(joined.position(SetupStop::howItWorks), 4);
    EXPECT_EQ(joined.position(SetupStop::firstProject), std::nullopt);
    EXPECT_EQ(created.position(SetupStop::yourProjects), std::nullopt);

    struct Case {
        SetupStop stop;
        // Empty both for the last stop and for one outside the journey, such as invite here, so an
        // empty result alone does not mean the end was reached.
        std::optional<SetupStop> after;
        std::optional<SetupStop> before;
    };
    const std::vector<Case> joinedCases{
        {SetupStop::aboutYou, SetupStop::connectAI, std::nullopt},
        {SetupStop::connectAI, SetupStop::yourProjects, SetupStop::aboutYou},
        {SetupStop::yourProjects, SetupStop::howItWorks, SetupStop::connectAI},
        {SetupStop::firstTask, std::nullopt, SetupStop::howItWorks},
        {SetupStop::invite, std::nullopt, std::nullopt},
    };
    for (const auto& c : joinedCases) {
        EXPECT_EQ(joined.stopAfter(c.stop), c.after) << rawValue(c.stop);
        EXPECT_EQ(joined.stopBefore(c.stop), c.before) << rawValue(c.stop);
    }
    EXPECT_EQ(created.stopAfter(SetupStop::firstProject), SetupStop::invite);
}

TEST(SetupProgress, SkippingKeepsTheNextStopAndAnsweringWins)
{
    SetupProgress progress(SetupStart::createdCompany);
    progress.skip(SetupStop::connectAI);
    EXPECT_EQ(progress.state(SetupStop::connectAI).kind, Kind::skipped);
    EXPECT_EQ(progress.state(SetupStop::invite).kind, Kind::open);
    // Skipping a later stop does not affect which comes next: aboutYou is still unanswered and
    // stands earlier.
    EXPECT_EQ(progress.nextStop(), SetupStop::aboutYou);

    // Choosing a role also answers aboutYou, with the role's own sentence as the text.
    progress.chooseRole(SetupRole::operations);
    EXPECT_EQ(progress.state(SetupStop::aboutYou), (SetupStopState{Kind::answered, "I run operations or marketing"}));
    // The skipped stop is offered again once those before it are answered, so a skip does not
    // settle a stop.
    EXPECT_EQ(progress.nextStop(), SetupStop::connectAI);

    progress.record(SetupStop::connectAI, "Claude");
    EXPECT_EQ(progress.state(SetupStop::connectAI), (SetupStopState{Kind::answered, "Claude"}));
    // An answered stop cannot be skipped. The empty set below shows this, and also that recording
    // the answer had removed the earlier skip.
    progress.skip(SetupStop::connectAI);
    EXPECT_TRUE(progress.isAnswered(SetupStop::connectAI));
    EXPECT_TRUE(progress.skipped.empty());

    for (SetupStop stop : {SetupStop::firstProject, SetupStop::invite, SetupStop::howItWorks})
        progress.record(stop, "done");
    // All but firstTask are answered by now, so a single remaining stop is enough.
    EXPECT_TRUE(progress.hasOpenStop());
    progress.record(SetupStop::firstTask, "done");
    EXPECT_FALSE(progress.hasOpenStop());
    EXPECT_EQ(progress.nextStop(), std::nullopt);
}

TEST(SetupProgress, RoleAnswersAndSummary)
{
    struct Case {
        SetupRole role;
        std::string answer;
    };
    for (const Case& c : {Case{SetupRole::software, "I build software"}, Case{SetupRole::design, "I design"},
                          Case{SetupRole::operations, "I run operations or marketing"},
                          Case{SetupRole::support, "I support customers"}})
        EXPECT_EQ(setupRoleAnswer(c.role), c.answer);

    SetupProgress progress(SetupStart::joinedWithCode);
    progress.chooseRole(SetupRole::design);
    // Replaces the answer text but keeps the role, as the hint for connectAI below still gets
    // design.
    progress.record(SetupStop::aboutYou, "I draw things");
    // Puts both arguments into the text, so the result shows that the summary passes on the right
    // stop and role.
    auto hint = [](SetupStop stop, std::optional<SetupRole> role) {
        return std::string(rawValue(stop)) + "/" + std::string(role ? rawValue(*role) : "none");
    };
    // An answered stop is summed up by its answer; the hint is used for a stop without one.
    EXPECT_EQ(progress.summary(SetupStop::aboutYou, hint), "I draw things");
    EXPECT_EQ(progress.summary(SetupStop::connectAI, hint), "connectAI/design");
}

TEST(SetupProgress, StopRawTextsAreCaseNames)
{
    EXPECT_EQ(rawValue(SetupStop::connectAI), "connectAI");
    EXPECT_EQ(encodeJSON(SetupStop::yourProjects), R"("yourProjects")");
    // Unlike the tool's states, an unknown stop text is an error here and has no unknown case to
    // fall back on.
    EXPECT_THROW(decodeJSON<SetupStop>(R"("connect_ai")"), JSONDecodingError);
}

TEST(SetupProgress, StoredFormRoundTripsAndRejectsUnknownEnumerations)
{
    SetupProgress progress(SetupStart::joinedWithCode);
    progress.chooseRole(SetupRole::support);
    progress.skip(SetupStop::connectAI);
    progress.projectId = 12;
    progress.taskId = 40;
    const auto data = progress.encoded();
    ASSERT_TRUE(data);
    EXPECT_EQ(SetupProgress::fromData(data), progress);
    EXPECT_EQ(std::hash<SetupProgress>{}(*SetupProgress::fromData(data)), std::hash<SetupProgress>{}(progress));
    // Both sides are parsed before comparing, so spacing does not matter. The answers are keyed by
    // stop name.
    EXPECT_EQ(readJSON(*data), readJSON(R"({"start": "joinedWithCode", "role": "support",
        "answers": {"aboutYou": "I support customers"}, "skipped": ["connectAI"], "projectId": 12, "taskId": 40})"));
    // A role not yet chosen is left out of the JSON altogether, not written as null.
    EXPECT_EQ(SetupProgress(SetupStart::createdCompany).encoded()->find("role"), std::string::npos);

    struct Case {
        std::string data;
        bool decodes;
    };
    // Start, answers and skipped must be present even when the last two are empty, while role and
    // the ids may be missing. One unknown role or start makes the whole text unusable, as does an
    // answer that is not a text or a top level that is not an object.
    const std::vector<Case> cases{
        {R"({"start": "createdCompany", "answers": {}, "skipped": []})", true},
        {R"({"start": "createdCompany", "answers": {}, "skipped": [], "role": "design", "projectId": 3})", true},
        {R"({"start": "createdCompany", "answers": {}, "skipped": [], "role": "marketing"})", false},
        {R"({"start": "joined", "answers": {}, "skipped": []})", false},
        {R"({"answers": {}, "skipped": []})", false},
        {R"({"start": "createdCompany", "skipped": []})", false},
        {R"({"start": "createdCompany", "answers": {}})", false},
        {R"({"start": "createdCompany", "answers": {"aboutYou": 1}, "skipped": []})", false},
        {"[]", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetupProgress::fromData(c.data).has_value(), c.decodes) << c.data;
    // Relies on the second row above, which has a projectId and no taskId, so this index must
    // follow if rows are moved.
    const auto noTask = SetupProgress::fromData(std::string(cases[1].data));
    ASSERT_TRUE(noTask);
    EXPECT_EQ(noTask->taskId, std::nullopt);
    EXPECT_EQ(noTask->projectId, 3);
    // Having nothing stored gives the same empty result as unreadable data, so a caller handles
    // both in one way.
    EXPECT_EQ(SetupProgress::fromData(std::nullopt), std::nullopt);
}

} // namespace
} // namespace kestrove
