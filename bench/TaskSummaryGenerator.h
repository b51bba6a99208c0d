/*
 * Builds JSON text for Task lists by plain string joining, with the varied values drawn from a
 * seeded number sequence. taskSummaryList makes one TaskRandom and passes it by reference through
 * taskSummaryObject into the helpers, so an added, removed or moved draw changes the bytes that
 * follow it. The helpers for times, days, people and images return finished JSON values, quotation
 * marks included, while taskWords returns bare text that has to go through jsonText.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Deterministic server-shaped Task lists: every key of the list form present, values varied the
// way a real Project's board varies them.
namespace kestrove::bench {

class TaskRandom {
public:
    explicit TaskRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        // The product wraps modulo 2^64, and the shift keeps the 31 upper bits because the low
        // bits of such a generator repeat soon.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return state_ >> 33;
    }
    // n must be at least 1, since the remainder divides by it.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

private:
    std::uint64_t state_;
};

// Escapes quotation marks and backslashes only, so text must be free of control characters.
// Multi-byte letters such as é are copied byte by byte and stay intact.
inline std::string jsonText(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

inline std::string taskWords(TaskRandom& random, std::size_t count)
{
    static constexpr std::string_view words[] = {
        "lobby",  "board",  "flap",   "feed",    "client", "screen",  "deploy", "review", "sketch", "copy",
        "sprint", "budget", "café",   "naïve",   "report", "sync",    "draft",  "agent",  "brief",  "merge",
        "queue",  "retry",  "audit",  "signage", "route",  "station", "timing", "\"board\"", "hotel", "launch"};
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            out += ' ';
        out += words[random.below(std::size(words))];
    }
    // Capitalises an ASCII lower-case first letter, c to C for example; a leading quotation mark
    // stays as it is. count must be at least 1, since front() needs a non-empty string.
    out.front() = static_cast<char>(out.front() >= 'a' && out.front() <= 'z' ? out.front() - 'a' + 'A' : out.front());
    return out;
}

inline std::string taskInstant(TaskRandom& random)
{
    char buffer[40];
    // About half the times carry milliseconds and the others do not, so a decoder meets both
    // forms. The longer one takes 26 characters and a terminator, which fits the buffer.
    if (random.chance(50))
        std::snprintf(buffer, sizeof buffer, "\"2026-%02zu-%02zuT%02zu:%02zu:%02zuZ\"", 1 + random.below(12),
                      1 + random.below(28), random.below(24), random.below(60), random.below(60));
    else
        std::snprintf(buffer, sizeof buffer, "\"2026-%02zu-%02zuT%02zu:%02zu:%02zu.%03zuZ\"", 1 + random.below(12),
                      1 + random.below(28), random.below(24), random.below(60), random.below(60),
                      random.below(1000));
    return buffer;
}

inline std::string taskDay(TaskRandom& random)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\"2026-%02zu-%02zu\"", 1 + random.below(12), 1 + random.below(28));
    return buffer;
}

inline std::string taskPerson(TaskRandom& random)
{
    static constexpr std::string_view names[] = {"Ada Lovelace", "Grace Hopper", "Lin Wei",       "Mara Quint",
                                                 "Tomás Ortega", "Claude for Ada", "Codex for Lin", "Priya Nair"};
    static constexpr std::string_view initials[] = {"AL", "GH", "LW", "MQ", "TO", "CA", "CL", "PN"};
    // One index reads both arrays, so they must keep the same length and order. Indexes 5 and 6
    // are the agents, with ids 12 and 13; a name inserted before them means changing the test
    // below.
    const std::size_t i = random.below(std::size(names));
    return R"({"id":)" + std::to_string(7 + i) + R"(,"name":)" + jsonText(names[i]) + R"(,"initials":")"
        + std::string(initials[i]) + R"(","kind":")" + (i == 5 || i == 6 ? "agent" : "human") + "\"}";
}

inline std::string taskImage(TaskRandom& random, bool design)
{
    const std::size_t id = 1000 + random.below(90000);
    return R"({"id":)" + std::to_string(id) + R"(,"filename":"shot-)" + std::to_string(id)
        + R"(.png","content_type":"image/png","byte_size":)" + std::to_string(20000 + random.below(4'000'000))
        + R"(,"design":)" + (design ? "true" : "false") + "}";
}

// One Task of the list form with every key present.
inline std::string taskSummaryObject(TaskRandom& random, std::size_t index)
{
    // stage indexes both this array and stageNames, and also sets the stage's id and position: 2
    // yields id 502, Doing, in_progress and position 2.
    static constexpr std::string_view categories[] = {"backlog", "ready", "in_progress", "review", "complete"};
    static constexpr std::string_view stageNames[] = {"Backlog", "Ready", "Doing", "Review", "Done"};
    // This array is drawn with a literal bound, below(3), as are several others here. A changed
    // length needs its bound changed too; a bound too large reads past the end.
    static constexpr std::string_view readiness[] = {"not_approved", "approved", "reassessment_needed"};
    static constexpr std::string_view levels[] = {"confirmed", "human_reported", "unconfirmed"};
    static constexpr std::string_view colours[] = {"red", "orange", "yellow", "lime", "green",
                                                   "blue", "purple", "brown", "grey", "shuttle"};
    static constexpr std::string_view words[] = {"STARTED", "READ", "PUSHED", "PR OPEN", "CHECKS", "ASKED"};
    static constexpr std::string_view prStates[] = {"open", "closed", "merged"};
    static constexpr std::string_view reviews[] = {"none", "approved", "changes_requested"};
    static constexpr std::string_view checks[] = {"none", "pending", "passed", "failed"};

    // Ids and numbers follow the index, so they are unique within a list: index 0 is id 4000 and
    // KV-1.
    const std::size_t id = 4000 + index;
    const std::size_t number = 1 + index;
    const std::size_t stage = random.below(5);
    // Drawn once because three places below must name the same pull request.
    const std::size_t pullRequest = 100 + random.below(900);
    std::string out = "{";
    out += R"("id":)" + std::to_string(id);
    out += R"(,"identifier":"KV-)" + std::to_string(number) + "\"";
    out += R"(,"project_id":17,"deliverable_id":)" + std::to_string(300 + random.below(6));
    // index + 1 keeps the bound above 0 for the first Task and the result between 4000 and this
    // Task's own id.
    out += R"(,"parent_id":)" + std::to_string(4000 + random.below(index + 1));
    out += R"(,"number":)" + std::to_string(number);
    out += R"(,"title":)" + jsonText(taskWords(random, 3 + random.below(7)));
    out += R"(,"stage":{"id":)" + std::to_string(500 + stage) + R"(,"name":")" + std::string(stageNames[stage])
        + R"(","category":")" + std::string(categories[stage]) + R"(","position":)" + std::to_string(stage) + "}";
    out += R"(,"stage_changed_at":)" + taskInstant(random);
    out += R"(,"starts_on":)" + taskDay(random);
    out += R"(,"due_on":)" + taskDay(random);
    out += R"(,"completed_at":)" + taskInstant(random);
    out += R"(,"label":{"id":)" + std::to_string(1 + random.below(8)) + R"(,"name":)"
        + jsonText(taskWords(random, 1)) + R"(,"colour":")" + std::string(colours[random.below(10)])
        + R"(","position":)" + std::to_string(random.below(8)) + R"(,"default_for_people":false,"default_for_agents":)"
        + (random.chance(10) ? "true" : "false") + "}";
    out += R"(,"images":[)";
    for (std::size_t i = 0, n = 1 + random.below(3); i < n; ++i)
        out += (i ? "," : "") + taskImage(random, random.chance(30));
    out += "]";
    out += R"(,"design_preview":)" + taskImage(random, true);
    // value changes its JSON type with kind: a bare number, then a string of words, then a day in
    // quotation marks.
    out += R"(,"fields":[{"field_id":3,"name":"Estimate","kind":"number","value":)" + std::to_string(random.below(13))
        + R"(},{"field_id":4,"name":"Client contact","kind":"text","value":)" + jsonText(taskWords(random, 2))
        + R"(},{"field_id":5,"name":"Launch","kind":"date","value":)" + taskDay(random) + "}]";
    out += R"(,"primary_owner":)" + taskPerson(random);
    out += R"(,"execution_owner":)" + taskPerson(random);
    out += R"(,"execution_agent":{"name":")" + std::string(random.chance(50) ? "Claude Code" : "Codex") + "\"}";
    out += R"(,"captured_by":)" + taskPerson(random);
    out += R"(,"readiness_status":")" + std::string(readiness[random.below(3)]) + "\"";
    out += R"(,"open_blocker_count":)" + std::to_string(random.chance(80) ? 0 : 1 + random.below(3));
    const std::size_t total = random.below(9);
    // total + 1 lets done reach total: a total of 8 gives 0 to 8. For a total of 0, done is 0 and
    // no number is drawn.
    out += R"(,"checklist":{"done":)" + std::to_string(total ? random.below(total + 1) : 0) + R"(,"total":)"
        + std::to_string(total) + "}";
    out += R"(,"origin":")" + std::string(random.chance(85) ? "planned" : "discovered") + "\"";
    out += R"(,"maintenance":{"small_changes":)" + std::to_string(random.below(8)) + R"(,"capacity":8})";
    // merged_at and closed_at are filled whatever state says, so an open pull request has them
    // too.
    out += R"(,"code":{"branch_name":"kv-)" + std::to_string(number) + R"(-work","pull_request_url":"https://github.com/tovra/kestrel-vista/pull/)"
        + std::to_string(pullRequest) + R"(","pull_request":{"number":)" + std::to_string(pullRequest)
        + R"(,"url":"https://github.com/tovra/kestrel-vista/pull/)" + std::to_string(pullRequest) + R"(","title":)"
        + jsonText(taskWords(random, 4)) + R"(,"state":")" + std::string(prStates[random.below(3)])
        + R"(","draft":)" + (random.chance(20) ? "true" : "false") + R"(,"review":")"
        + std::string(reviews[random.below(3)]) + R"(","checks":")" + std::string(checks[random.below(4)])
        + R"(","opened_at":)" + taskInstant(random) + R"(,"merged_at":)" + taskInstant(random)
        + R"(,"closed_at":)" + taskInstant(random) + "}}";
    out += R"(,"confidence":{"level":")" + std::string(levels[random.below(3)])
        + R"(","code":"reported_complete","message":)" + jsonText(taskWords(random, 6))
        + R"(,"last_confirmed_at":)" + taskInstant(random) + "}";
    out += R"(,"processing":)" + std::string(random.chance(5) ? "true" : "false");
    out += R"(,"agent_step":{"word":")" + std::string(words[random.below(std::size(words))]) + R"(","fact":)"
        + jsonText(taskWords(random, 2)) + R"(,"at":)" + taskInstant(random) + "}";
    // Drawn from 0 to 199 without regard to the index, so Tasks need not be in position order, and
    // a list of more than 200 repeats positions.
    out += R"(,"position":)" + std::to_string(random.below(200));
    out += R"(,"updated_at":)" + taskInstant(random);
    return out + "}";
}

// {"tasks": [...]} with `count` Tasks, the same bytes for the same count and seed.
inline std::string taskSummaryList(std::size_t count, std::uint64_t seed = 0x4B56)
{
    // A new generator per call keeps calls independent. Ids do not depend on the seed, so lists
    // from different seeds share the ids from 4000 up. A count of 0 gives an empty array.
    TaskRandom random(seed);
    std::string out = R"({"tasks":[)";
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += taskSummaryObject(random, i);
    }
    return out + "]}";
}

} // namespace kestrove::bench
