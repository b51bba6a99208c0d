#include "KestroveKit/Copy/CopyPlan.h"

#include <chrono>
#include <cstdlib>

namespace kestrove::Copy::Plan {

namespace {

// The abbreviated English unit forms of a relative date; `last`/`next` name one unit back/ahead.
struct PlanRelativeUnit {
    std::int64_t seconds;
    const char* abbreviation;
    const char* last;
    const char* next;
};

constexpr PlanRelativeUnit planRelativeUnits[] = {
    {365 * 86400, "yr.", "last yr.", "next yr."}, {30 * 86400, "mo.", "last mo.", "next mo."},
    {7 * 86400, "wk.", "last wk.", "next wk."},   {86400, "", "yesterday", "tomorrow"},
    {3600, "hr.", nullptr, nullptr},              {60, "min.", nullptr, nullptr},
};

} // namespace

std::string doneOf(std::int64_t done, std::int64_t total)
{
    return std::to_string(done) + " of " + std::to_string(total) + " done";
}

std::string completedBy(std::string_view name) { return "Completed by " + std::string(name); }

std::string addPrerequisitePrompt(std::string_view projectKey)
{
    return "Add a prerequisite, e.g. " + std::string(projectKey) + "-12";
}

std::string overriddenBy(std::string_view name) { return "Overridden by " + std::string(name); }

std::string startBefore(std::string_view identifier)
{
    return "Start before " + std::string(identifier) + " is complete";
}

std::string resolvedCount(std::int64_t count) { return std::to_string(count) + " resolved"; }

std::string raisedBy(std::string_view name, std::string_view when)
{
    return "Raised by " + std::string(name) + " \u00B7 " + std::string(when);
}

std::string resolvedBy(const std::optional<std::string>& name, const std::optional<std::string>& resolution)
{
    std::string line = "Resolved by " + name.value_or("someone");
    if (resolution && !resolution->empty()) line += ": " + *resolution;
    return line;
}

std::string raisedWhen(platform::Instant raisedAt, platform::Instant now)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - raisedAt).count();
    const std::int64_t distance = std::llabs(seconds);
    if (distance < 60) return "just now";
    const bool past = seconds > 0;
    for (const auto& unit : planRelativeUnits) {
        if (distance < unit.seconds) continue;
        const std::int64_t count = distance / unit.seconds;
        if (count == 1 && unit.last) return past ? unit.last : unit.next;
        // Days have no abbreviation of their own.
        const std::string word = unit.seconds == 86400 ? (count == 1 ? "day" : "days") : unit.abbreviation;
        const std::string amount = std::to_string(count) + " " + word;
        return past ? amount + " ago" : "in " + amount;
    }
    return "just now";
}

std::string smallChangesLine(std::int64_t complete, std::int64_t room)
{
    return std::to_string(complete) + " complete \u00B7 room for " + std::to_string(room < 0 ? 0 : room) + " more";
}

std::string blockerCount(std::int64_t count)
{
    return std::to_string(count) + (count == 1 ? " Blocker" : " Blockers");
}

std::string progressSpoken(std::int64_t done, std::int64_t total, std::string_view noun)
{
    return std::to_string(done) + " of " + std::to_string(total) + " " + std::string(noun) + " done";
}

} // namespace kestrove::Copy::Plan
