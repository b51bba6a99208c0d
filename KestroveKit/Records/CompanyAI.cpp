/*
 * Counts the Projects that use AI, merges the job lists for display, and builds the body and hash
 * of a settings change.
 */
#include "KestroveKit/Records/CompanyAI.h"

#include <algorithm>

namespace kestrove {

std::int64_t CompanyAI::projectsUsingAI() const noexcept
{
    return std::count_if(projects.begin(), projects.end(), [](const AIProjectUsage& p) { return p.aiEnabled; });
}

std::vector<AIJob> CompanyAI::allJobs() const
{
    std::vector<AIJob> jobs = recentJobs;
    if (companyJobs)
        jobs.insert(jobs.end(), companyJobs->begin(), companyJobs->end());
    // The id settles equal times, so the order does not depend on how the lists arrived. A job in
    // both lists ties with itself, and the stable sort then keeps the copy from recentJobs first.
    std::stable_sort(jobs.begin(), jobs.end(), [](const AIJob& a, const AIJob& b) {
        if (a.createdAt != b.createdAt)
            return a.createdAt > b.createdAt;
        return a.id > b.id;
    });
    return jobs;
}

JSONValue CompanyAIChange::body() const
{
    std::vector<JSONValue::Member> members;
    if (apiKey)
        members.emplace_back("api_key", *apiKey);
    if (model)
        members.emplace_back("model", *model);
    // A cap of 0 is present and is sent; only an unset one is left out.
    if (monthlyCapUSD)
        members.emplace_back("monthly_cap_usd", *monthlyCapUSD);
    if (newProjectsUseAI)
        members.emplace_back("new_projects_use_ai", *newProjectsUseAI);
    // The wrapper is there even for an empty change, which gives {"ai": {}}.
    return JSONValue::object({{"ai", JSONValue::object(std::move(members))}});
}

} // namespace kestrove

std::size_t std::hash<kestrove::CompanyAIChange>::operator()(const kestrove::CompanyAIChange& change) const noexcept
{
    kestrove::Hasher hasher;
    kestrove::coding::feedValue(hasher, change.apiKey);
    kestrove::coding::feedValue(hasher, change.model);
    kestrove::coding::feedValue(hasher, change.monthlyCapUSD);
    kestrove::coding::feedValue(hasher, change.newProjectsUseAI);
    return static_cast<std::size_t>(hasher.result());
}
