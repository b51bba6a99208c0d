// Reading server-sized answers: nlohmann's own tree against JSONValue with key conversion.
// The JSONValue read should stay within 1.5 times the plain nlohmann parse.

#include "KestroveKit/Wire/RecordCoder.h"

#include <benchmark/benchmark.h>
#include "Platform/NlohmannJSON.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Starts from a fixed state, so each new Random repeats the same sequence and the benchmarks of
// one build read the same document.
class Random {
public:
    std::uint64_t next()
    {
        // Unsigned arithmetic wraps modulo 2^64. The low bits of such a generator repeat after
        // short periods, so the shift drops 33 of them and leaves a value below 2^31.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return state_ >> 33;
    }
    // n must not be 0, since the remainder divides by it.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    // below(100) gives 0 to 99, so 0 percent is never true and 100 percent is true each time.
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

private:
    std::uint64_t state_ = 0x5EED;
};

// Accented letters put multi-byte UTF-8 into the document, and the last entry's quotation marks
// give quoted() something to escape.
const char* const words[] = {"board",  "ship",   "review", "client", "deploy", "fix",    "design", "copy",
                             "launch", "sprint", "budget", "café",   "naïve",  "report", "sync",   "draft",
                             "agent",  "brief",  "merge",  "stage",  "queue",  "retry",  "audit",  "\"quoted\""};

std::string sentence(Random& random, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            out += ' ';
        out += words[random.below(std::size(words))];
    }
    return out;
}

// Wraps text as a JSON string. Only quotation marks and backslashes are escaped, so text must not
// hold control characters; the bytes of accented letters pass unchanged.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// The result carries its own quotation marks, so task() can put a bare null in its place. Days
// stop at 28 to be valid in each month. The text takes 26 characters, which the buffer holds with
// its terminator.
std::string timestamp(Random& random)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "\"2025-%02zu-%02zuT%02zu:%02zu:%02zu.%03zuZ\"", 1 + random.below(12),
                  1 + random.below(28), random.below(24), random.below(60), random.below(60), random.below(1000));
    return buffer;
}

// Everything follows from the id, so a repeated id gives the same person: 14 yields Person 14,
// initials P4 and, as a multiple of 7, an agent.
std::string person(Random& random)
{
    const std::size_t id = 1 + random.below(40);
    return R"({"id":)" + std::to_string(id) + R"(,"name":"Person )" + std::to_string(id) + R"(","initials":"P)"
        + std::to_string(id % 10) + R"(","avatar_url":"https://example.invalid/avatars/)" + std::to_string(id)
        + R"(.png","is_agent":)" + (id % 7 == 0 ? "true" : "false") + "}";
}

// Builds one object key by key; lengths, nulls and flags vary with the draws. benchrecords::Task
// decodes this text, so a key changed here has to change there as well.
std::string task(Random& random, std::size_t id)
{
    static const char* const categories[] = {"backlog", "ready", "in_progress", "in_review", "done"};
    std::string out = "{";
    out += R"("id":)" + std::to_string(id);
    out += R"(,"identifier":"KV-)" + std::to_string(id) + "\"";
    out += R"(,"title":)" + quoted(sentence(random, 3 + random.below(6)));
    out += R"(,"description":)" + quoted(sentence(random, 20 + random.below(30)));
    const std::size_t stage = random.below(5);
    out += R"(,"stage":{"id":)" + std::to_string(100 + stage) + R"(,"name":"Stage )" + std::to_string(stage)
        + R"(","category":")" + categories[stage] + "\",\"position\":" + std::to_string(stage) + "}";
    out += R"(,"created_at":)" + timestamp(random);
    out += R"(,"updated_at":)" + timestamp(random);
    out += R"(,"stage_changed_at":)" + (random.chance(70) ? timestamp(random) : std::string("null"));
    // The char cast keeps the digit a character, since '1' plus a size_t is a number: a draw of 4
    // gives 2025-06-05.
    out += R"(,"due_on":)" + (random.chance(30) ? std::string("\"2025-06-0") + char('1' + random.below(9)) + "\"" : std::string("null"));
    out += R"(,"primary_owner":)" + (random.chance(80) ? person(random) : std::string("null"));
    out += R"(,"labels":[)";
    // n is drawn once, before the loop, and may be 0, which leaves an empty array.
    for (std::size_t i = 0, n = random.below(4); i < n; ++i)
        out += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(random.below(30)) + R"(,"name":)"
            + quoted(sentence(random, 1)) + R"(,"colour":"blue"})";
    out += R"(],"acceptance_criteria":[)";
    for (std::size_t i = 0, n = random.below(4); i < n; ++i)
        out += (i ? "," : "") + quoted(sentence(random, 6));
    out += R"(],"blocked_by_ids":[)";
    for (std::size_t i = 0, n = random.below(3); i < n; ++i)
        out += (i ? "," : "") + std::to_string(random.below(5000));
    // to_string writes six decimals, so 50000 / 7.0 becomes 7142.857143 and the reader meets
    // fractions.
    out += R"(],"position":)" + std::to_string(static_cast<double>(random.below(100000)) / 7.0);
    out += R"(,"estimate_hours":)" + (random.chance(50) ? std::to_string(random.below(40)) : std::string("null"));
    out += R"(,"is_blocked":)" + std::string(random.chance(10) ? "true" : "false");
    out += R"(,"comment_count":)" + std::to_string(random.below(25));
    out += R"(,"custom_fields":{"client_priority":)" + std::to_string(random.below(5))
        + R"(,"billing_code":"BC-)" + std::to_string(random.below(900)) + R"(","needs_sign_off":)"
        + (random.chance(40) ? "true" : "false") + "}";
    return out + "}";
}

// About 5 MB shaped like a page of task answers.
const std::string& document()
{
    // Built on the first call and kept, so the benchmarks share one string. They call document()
    // before their timed loop, which keeps generation out of the measurement.
    static const std::string bytes = [] {
        Random random;
        std::string out = R"({"tasks":[)";
        std::size_t id = 1;
        while (out.size() < 5'000'000) {
            if (id > 1)
                out += ',';
            out += task(random, id++);
        }
        out += R"(],"next_before":"cursor-)" + std::to_string(id) + R"(","generated_at":)" + timestamp(random) + "}";
        return out;
    }();
    return bytes;
}

// The baseline for the reads below. Freeing the tree at the end of each pass is timed too.
void BM_JSONNlohmannParse(benchmark::State& state)
{
    const std::string& bytes = document();
    for (auto _ : state) {
        nlohmann::json tree = nlohmann::json::parse(bytes);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_JSONNlohmannParse)->Unit(benchmark::kMillisecond);

void BM_JSONReadJSONValue(benchmark::State& state)
{
    const std::string& bytes = document();
    for (auto _ : state) {
        kestrove::JSONValue tree = kestrove::readJSON(bytes);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_JSONReadJSONValue)->Unit(benchmark::kMillisecond);

void BM_JSONWriteJSONValue(benchmark::State& state)
{
    // Parsed once outside the loop, so only writing is timed.
    const kestrove::JSONValue tree = kestrove::readJSON(document());
    for (auto _ : state) {
        std::string bytes = kestrove::writeJSON(tree);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_JSONWriteJSONValue)->Unit(benchmark::kMillisecond);

} // namespace

// A record family over the same document: what decoding a real answer adds to the read.
namespace benchrecords {

using kestrove::Instant;

// The first five texts are the categories task() writes; a category added there needs its pair
// here to keep its own value.
KESTROVE_FORWARD_COMPATIBLE_ENUM(Category, (backlog, "backlog"), (ready, "ready"), (inProgress, "in_progress"),
                                 (inReview, "in_review"), (done, "done"), (unknown, "unknown"));

struct Stage {
    std::int64_t id = 0;
    std::string name;
    Category category = Category::unknown;
    double position = 0;
};
KESTROVE_RECORD(Stage, (id, name, category, position));

struct Person {
    std::int64_t id = 0;
    std::string name;
    std::string initials;
    std::optional<std::string> avatarUrl;
    bool isAgent = false;
};
// Members are camelCase and the generated keys snake_case: avatar_url has to reach avatarUrl, and
// is_agent isAgent.
KESTROVE_RECORD(Person, (id, name, initials, avatarUrl, isAgent));

struct Label {
    std::int64_t id = 0;
    std::string name;
    std::string colour;
};
KESTROVE_RECORD(Label, (id, name, colour));

// The optional members stageChangedAt, dueOn, primaryOwner and estimateHours are the ones task()
// sometimes writes as null. dueOn, a day without a time, is a string rather than an Instant, and
// customFields keeps its object as a JSONValue.
struct Task {
    std::int64_t id = 0;
    std::string identifier;
    std::string title;
    std::string description;
    Stage stage;
    Instant createdAt;
    Instant updatedAt;
    std::optional<Instant> stageChangedAt;
    std::optional<std::string> dueOn;
    std::optional<Person> primaryOwner;
    std::vector<Label> labels;
    std::vector<std::string> acceptanceCriteria;
    std::vector<std::int64_t> blockedByIds;
    double position = 0;
    std::optional<double> estimateHours;
    bool isBlocked = false;
    int commentCount = 0;
    kestrove::JSONValue customFields;
};
KESTROVE_RECORD(Task, (id, identifier, title, description, stage, createdAt, updatedAt, stageChangedAt, dueOn,
                       primaryOwner, labels, acceptanceCriteria, blockedByIds, position, estimateHours, isBlocked,
                       commentCount, customFields));

struct TaskPage {
    std::vector<Task> tasks;
    std::optional<std::string> nextBefore;
    Instant generatedAt;
};
KESTROVE_RECORD(TaskPage, (tasks, nextBefore, generatedAt));

// Works on the same bytes as the parse and read benchmarks above, so the times compare directly.
void BM_JSONDecodeRecords(benchmark::State& state)
{
    const std::string& bytes = document();
    for (auto _ : state) {
        TaskPage page = kestrove::decodeJSON<TaskPage>(bytes);
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_JSONDecodeRecords)->Unit(benchmark::kMillisecond);

} // namespace benchrecords
