/*
 * Turns a thrown failure into the process's exit code and a hint for the person. exitCode and
 * hintFor each rethrow the stored exception and sort it by type; both send server refusals through
 * refusalExit, so code and hint agree. That function looks up the server's error code first and
 * falls back to the HTTP status.
 */
#include "internal/cli/Errors.h"

#include "internal/ui/IO.h"
#include "internal/ui/Text.h"

#include <map>
#include <vector>

namespace kestrove::cli {

namespace {

struct KnownRefusal {
    int code;
    const char* hint;
};

// Built on the first call and shared afterwards. An empty hint means the exit code alone is known.
// The word TASK in a hint is a placeholder that refusalExit fills in.
const std::map<std::string, KnownRefusal, std::less<>>& knownRefusals()
{
    static const std::map<std::string, KnownRefusal, std::less<>> table = {
        {"blocked", {5, "Resolve its Blockers with: kestrove task unblock TASK"}},
        {"unauthenticated", {3, "Your session ended. Sign in with: kestrove auth login"}},
        {"company_required", {5, "You are in several companies. Choose one with: kestrove company use NAME"}},
        {"ambiguous_project", {5, "Say which company with --company NAME."}},
        {"readiness_required", {5, "Approve it with: kestrove task ready TASK"}},
        {"invalid_credentials", {3, ""}},
        {"dependencies_unresolved", {5, ""}},
        {"readiness_reassessment_needed", {5, "Approve readiness again with: kestrove task ready TASK"}},
    };
    return table;
}

// The Task segment of a refused request's path ("tasks/KV-12/ready" gives "KV-12"), or empty.
std::string taskOfPath(std::string_view path)
{
    constexpr std::string_view prefix = "tasks/";
    if (path.substr(0, prefix.size()) != prefix) return {};
    std::string_view rest = path.substr(prefix.size());
    // Without a further "/" or "?" the search gives npos and the whole rest is kept, so
    // "tasks/KV-12" also yields "KV-12".
    rest = rest.substr(0, rest.find_first_of("/?"));
    return std::string(rest);
}

// Replaces in place and resumes after the inserted text, so a replacement that contains the search
// text can't loop. from must not be empty.
void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

exitError signedOut()
{
    return exitError(3, "You are not signed in. Sign in with: kestrove auth login");
}

Refusal refusalExit(const api::Error& error)
{
    Refusal refusal;
    const auto& known = knownRefusals();
    // A known code decides before the status does: "blocked" exits with 5 whatever the HTTP status
    // was.
    if (auto found = known.find(error.Code); found != known.end()) {
        refusal.code = found->second.code;
        refusal.hint = found->second.hint;
        if (error.Code == "dependencies_unresolved") {
            auto prerequisites = error.Details.find("prerequisites");
            const std::string list =
                prerequisites == error.Details.end() ? std::string() : detailList(prerequisites->second);
            // The table has no hint for this code; it is written here from the prerequisites, and
            // stays empty when the server names none.
            if (!list.empty()) refusal.hint = "It waits on " + list + ".";
        }
    } else if (error.Status == 401) {
        refusal.code = 3;
    } else if (error.Status == 404) {
        refusal.code = 6;
    } else {
        refusal.code = 5;
    }
    // For the path "tasks/KV-12/ready" the hint ends in "kestrove task ready KV-12". The match is
    // case-sensitive, so the command word "task" is untouched, and for other paths the placeholder
    // stays.
    if (const std::string task = taskOfPath(error.Path); !task.empty()) replaceAll(refusal.hint, "TASK", task);
    return refusal;
}

// A null pointer means success and gives 0. Types without a handler of their own end in the
// catch-all with 1, the same code as a cancelled prompt.
int exitCode(const std::exception_ptr& error)
{
    if (!error) return 0;
    try {
        std::rethrow_exception(error);
    } catch (const usageError&) {
        return 2;
    } catch (const exitError& failure) {
        return failure.Code;
    } catch (const api::Error& refusal) {
        return refusalExit(refusal).code;
    } catch (const api::UnreachableError&) {
        return 7;
    } catch (const ui::Cancelled&) {
        return 1;
    } catch (const commandLineError&) {
        return 2;
    } catch (...) {
        return 1;
    }
}

std::string hintFor(const std::exception_ptr& error)
{
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const api::Error& refusal) {
        return refusalExit(refusal).hint;
    } catch (const api::UnreachableError& unreachable) {
        return unreachable.Err;
    } catch (const commandLineError&) {
        return "See: kestrove help";
    } catch (...) {
        return {};
    }
}

// Accepts strings and objects with a string "identifier", and skips other items: ["KV-1",
// {"identifier": "KV-2"}, 7] yields KV-1 and KV-2. A value that isn't an array gives an empty
// string.
std::string detailList(const nlohmann::json& value)
{
    if (!value.is_array()) return {};
    std::vector<std::string> names;
    for (const auto& item : value) {
        if (item.is_string()) {
            names.push_back(item.get<std::string>());
        } else if (item.is_object()) {
            auto identifier = item.find("identifier");
            if (identifier != item.end() && identifier->is_string()) names.push_back(identifier->get<std::string>());
        }
    }
    return ui::List(names);
}

} // namespace kestrove::cli
