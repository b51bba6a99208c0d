/*
 * Checks a company's AI settings and job records: decoding, two derived readings and the body of a
 * settings change. companyAIFixture() nests records from jobJSON(), so the same job shape is
 * tested alone and inside the lists. The readings count the projects that have AI switched on and
 * merge the two job lists into one order. The change test covers which members are written, and
 * equality and hashing through a set.
 */
#include "KestroveKit/Records/CompanyAI.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace kestrove::test {
namespace {

// Fills every optional key at once, so a skip reason, an error and a finish time stand side by
// side. The id and creation time are parameters because the order of jobs depends on those two.
json jobJSON(std::int64_t id, std::string createdAt)
{
    return {{"id", id},
            {"kind", "clarify_task"},
            {"status", "skipped"},
            {"skip_reason", "cap_reached"},
            {"summary", "Clarified KV-42"},
            {"error", "none"},
            {"project", {{"id", 17}, {"name", "Kestrel Vista"}, {"key", "KV"}, {"route_colour", "blue"}}},
            {"task", {{"id", 4201}, {"identifier", "KV-42"}}},
            {"requested_by", personJSON(7, "Ada Lovelace", "AL")},
            {"model", "claude-sonnet"},
            {"excluded_sources", 2},
            {"spent_usd", 0.125},
            {"created_at", std::move(createdAt)},
            {"finished_at", "2026-03-02T10:00:05Z"}};
}

// The cap of 50 and the warning level of 40 are whole numbers here, although the decoded members
// are compared with floating-point values, so decoding must accept both ways of writing a number.
// The job in company_jobs has another id and a later time than the one in recent_jobs.
json companyAIFixture()
{
    return {{"provider", {{"name", "Anthropic"},
                          {"key_hint", "sk-…3f9a"},
                          {"model", "claude-sonnet"},
                          {"approved_by", personJSON(7, "Ada Lovelace", "AL")},
                          {"approved_at", "2026-01-10T12:00:00Z"}}},
            {"models", json::array({{{"id", "claude-sonnet"}, {"name", "Sonnet"}}})},
            {"monthly_cap_usd", 50},
            {"new_projects_use_ai", true},
            {"month", {{"starts_at", "2026-03-01T00:00:00Z"},
                       {"resets_at", "2026-04-01T00:00:00Z"},
                       {"spent_usd", 12.5},
                       {"warn_at_usd", 40}}},
            {"projects", json::array({{{"project", {{"id", 17}, {"name", "Kestrel Vista"}, {"key", "KV"},
                                                    {"route_colour", "blue"}}},
                                       {"lead", personJSON(7, "Ada Lovelace", "AL")},
                                       {"ai_enabled", true},
                                       {"switched_at", "2026-02-01T00:00:00Z"},
                                       {"switched_by", personJSON(7, "Ada Lovelace", "AL")},
                                       {"jobs", 4},
                                       {"spent_usd", 1.5}}})},
            {"recent_jobs", json::array({jobJSON(1, "2026-03-02T10:00:00Z")})},
            {"company_jobs", json::array({jobJSON(2, "2026-03-03T10:00:00Z")})}};
}

TEST(CompanyAIDecoding, PresenceRules)
{
    // The provider may be missing as a whole, yet if it is there its name, key hint, model and
    // approval time are all needed. company_jobs may be absent while recent_jobs may not, a
    // difference that the job merging below has to respect.
    checkPresenceRules<CompanyAI>(companyAIFixture(), {{"/provider", Presence::optional},
                                                       {"/provider/name", Presence::required},
                                                       {"/provider/key_hint", Presence::required},
                                                       {"/provider/model", Presence::required},
                                                       {"/provider/approved_by", Presence::optional},
                                                       {"/provider/approved_at", Presence::required},
                                                       {"/models", Presence::required},
                                                       {"/models/0/id", Presence::required},
                                                       {"/models/0/name", Presence::required},
                                                       {"/monthly_cap_usd", Presence::optional},
                                                       {"/new_projects_use_ai", Presence::required},
                                                       {"/month", Presence::required},
                                                       {"/month/starts_at", Presence::required},
                                                       {"/month/resets_at", Presence::required},
                                                       {"/month/spent_usd", Presence::required},
                                                       {"/month/warn_at_usd", Presence::optional},
                                                       {"/projects", Presence::required},
                                                       {"/projects/0/project", Presence::required},
                                                       {"/projects/0/lead", Presence::optional},
                                                       {"/projects/0/ai_enabled", Presence::required},
                                                       {"/projects/0/switched_at", Presence::optional},
                                                       {"/projects/0/switched_by", Presence::optional},
                                                       {"/projects/0/jobs", Presence::required},
                                                       {"/projects/0/spent_usd", Presence::required},
                                                       {"/recent_jobs", Presence::required},
                                                       {"/company_jobs", Presence::optional}});
    const CompanyAI ai = decodeJSON<CompanyAI>(companyAIFixture().dump());
    EXPECT_EQ(ai.monthlyCapUSD, 50.0);
    EXPECT_EQ(ai.month.warnAtUSD, 40.0);
    EXPECT_TRUE(ai.newProjectsUseAI);
    EXPECT_TRUE(ai.hasProvider());
    // Dropping the key is a valid document, so decoding succeeds and the answer simply turns
    // false.
    EXPECT_FALSE(decodeJSON<CompanyAI>(bent(companyAIFixture(), "/provider", Bend::drop).dump()).hasProvider());
    // The envelope must give the very same value as decoding the inner object directly; this
    // compares the whole record.
    EXPECT_EQ(decodeJSON<CompanyAIEnvelope>(json{{"ai", companyAIFixture()}}.dump()).ai, ai);
}

TEST(AIJobDecoding, PresenceRulesAndUnknownTexts)
{
    const json job = jobJSON(1, "2026-03-02T10:00:00Z");
    // A job may lack its task, but a task without an identifier fails.
    checkPresenceRules<AIJob>(job, {{"/id", Presence::required},
                                    {"/kind", Presence::required},
                                    {"/status", Presence::required},
                                    {"/skip_reason", Presence::optional},
                                    {"/summary", Presence::optional},
                                    {"/error", Presence::optional},
                                    {"/project", Presence::optional},
                                    {"/task", Presence::optional},
                                    {"/task/identifier", Presence::required},
                                    {"/requested_by", Presence::required},
                                    {"/model", Presence::optional},
                                    {"/excluded_sources", Presence::required},
                                    {"/spent_usd", Presence::required},
                                    {"/created_at", Presence::required},
                                    {"/finished_at", Presence::optional}});
    checkUnknownEnumTexts<AIJob>(job, {"/status", "/skip_reason"});
    // A job that lacks a required key fails the whole company record, even though it is one entry
    // in a list.
    EXPECT_FALSE(decoded<CompanyAI>(bent(companyAIFixture(), "/recent_jobs/0/excluded_sources", Bend::drop)));

    AIJob a = decodeJSON<AIJob>(job.dump());
    AIJob b = a;
    // The two jobs differ in the finish time alone, so equality has to take it into account.
    b.finishedAt.reset();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.skipReason, AISkipReason::capReached);
}

TEST(CompanyAIReadings, ProjectsUsingAIAndAllJobs)
{
    CompanyAI ai = decodeJSON<CompanyAI>(companyAIFixture().dump());
    // Copies the one decoded project into two new places; the lines below switch those copies off,
    // which leaves one of three.
    ai.projects.resize(3, ai.projects.front());
    ai.projects[1].aiEnabled = false;
    ai.projects[2].aiEnabled = false;
    EXPECT_EQ(ai.projectsUsingAI(), 1);

    // Jobs made here differ in id and creation time alone, so the resulting order can come from
    // nothing else.
    const auto job = [](std::int64_t id, const char* at) { return decodeJSON<AIJob>(jobJSON(id, at).dump()); };
    // The company list is optional inside the case too, which keeps an absent list apart from an
    // empty one.
    struct Case {
        const char* name;
        std::vector<AIJob> recent;
        std::optional<std::vector<AIJob>> company;
        std::vector<std::int64_t> order;
    };
    // Jobs are sorted by creation time, newest first, and by larger id when the times are equal.
    // Where one list holds two jobs they are given in ascending order, so simply joining the lists
    // would fail: 4 and 9 share an instant and must come out as 9, 4. Nothing is deduplicated, so
    // job 5 in both lists appears twice.
    const std::vector<Case> cases = {
        {"no company jobs", {job(1, "2026-03-01T00:00:00Z"), job(2, "2026-03-03T00:00:00Z")}, std::nullopt, {2, 1}},
        {"joined, newest first",
         {job(1, "2026-03-01T00:00:00Z")},
         std::vector<AIJob>{job(3, "2026-03-02T00:00:00Z")},
         {3, 1}},
        {"same instant, larger id first",
         {job(4, "2026-03-01T00:00:00Z"), job(9, "2026-03-01T00:00:00Z")},
         std::vector<AIJob>{},
         {9, 4}},
        {"a job in both lists stands twice",
         {job(5, "2026-03-01T00:00:00Z")},
         std::vector<AIJob>{job(5, "2026-03-01T00:00:00Z")},
         {5, 5}},
    };
    for (const Case& c : cases) {
        // The comparison below carries no message of its own, so the trace is what names the
        // failing case.
        SCOPED_TRACE(c.name);
        // The same record serves every case, so both lists must be overwritten each round or jobs
        // from the previous case would leak in.
        ai.recentJobs = c.recent;
        ai.companyJobs = c.company;
        std::vector<std::int64_t> ids;
        for (const AIJob& j : ai.allJobs())
            ids.push_back(j.id);
        EXPECT_EQ(ids, c.order);
    }
}

TEST(CompanyAIChangeBody, OnlyMembersThatAreSet)
{
    // The "ai" wrapper is written even when nothing is set, giving an empty object inside it. The
    // last case fills the members by position, so reordering them in the struct would break it.
    // Its false flag must still be written, since false differs from unset.
    const std::vector<std::pair<CompanyAIChange, json>> cases = {
        {CompanyAIChange{}, {{"ai", json::object()}}},
        {CompanyAIChange{.monthlyCapUSD = 50}, {{"ai", {{"monthly_cap_usd", 50}}}}},
        {CompanyAIChange{"sk-new", "claude-opus", 12.5, false},
         {{"ai", {{"api_key", "sk-new"}, {"model", "claude-opus"}, {"monthly_cap_usd", 12.5},
                  {"new_projects_use_ai", false}}}}},
    };
    // The JSON library compares numbers by value, so a cap written as 50.0 still equals the
    // expected 50.
    for (const auto& [change, expected] : cases)
        EXPECT_EQ(json::parse(writeJSON(change.body())), expected);
    // The first two entries are equal and collapse into one. The third holds the same text in
    // another member and must stay separate, so the set ends with two. This needs equality to tell
    // the members apart and equal values to share a hash.
    const std::unordered_set<CompanyAIChange> set = {CompanyAIChange{.model = "a"}, CompanyAIChange{.model = "a"},
                                                     CompanyAIChange{.apiKey = "a"}};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace
} // namespace kestrove::test
