#include "KestroveKit/Copy/CopyAgentApps.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyDayText.h"
#include "Platform/DateFormatting.h"

namespace kestrove::Copy {

namespace AgentApps {

Meta Meta::recorded(std::string lead, std::string identifier)
{
    return Meta{Kind::recorded, std::move(lead), std::move(identifier)};
}

Meta Meta::plain(std::string text) { return Meta{Kind::plain, std::move(text), {}}; }

Meta Meta::off(std::string text) { return Meta{Kind::off, std::move(text), {}}; }

std::string notUsedLately(const std::vector<std::string>& appNames)
{
    return "Not used lately: " + joined(appNames, ", ");
}

std::string designNote(bool readerMayChangeSwitches)
{
    std::string note = "Finished design waits in Review on its Subtask. The card itself stays with its developer.";
    if (!readerMayChangeSwitches) {
        note += " ";
        note += leadsChangeSwitches;
    }
    return note;
}

Meta meta(const ProjectAgentApp& app, platform::Instant now, const platform::Calendar& calendar,
          std::string_view locale)
{
    if (!app.enabled) {
        return Meta::off(std::string(offNote));
    }
    if (!app.lastRecordedAt) {
        return Meta::plain(std::string(notUsedYet));
    }
    const bool once = app.firstRecordedAt == app.lastRecordedAt;
    std::string text = std::string(once ? "First" : "Last") + " recorded " +
                       dayText(*app.lastRecordedAt, now, calendar, locale);
    if (app.lastTask) {
        return Meta::recorded(text + ", on ", app.lastTask->identifier);
    }
    return Meta::plain(std::move(text));
}

} // namespace AgentApps

namespace AgentsAtWork {

namespace {

std::string clockTime(platform::Instant at, TimeReference reference, std::string_view zoneId,
                      std::string_view locale)
{
    if (reference == TimeReference::zulu) {
        return ZuluTime::text(at);
    }
    return LocalTime::text(at, zoneId, locale);
}

// The first "[0-9]{1,2}[:.][0-9]{2}" in the text, leftmost and longest first like the pattern.
std::optional<std::string> firstClockDigits(std::string_view text)
{
    const auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    const auto separator = [&](std::size_t i) { return i < text.size() && (text[i] == ':' || text[i] == '.'); };
    for (std::size_t start = 0; start < text.size(); ++start) {
        for (std::size_t hourDigits : {2u, 1u}) {
            bool hour = true;
            for (std::size_t k = 0; k < hourDigits; ++k) {
                hour = hour && digit(start + k);
            }
            const std::size_t sep = start + hourDigits;
            if (hour && separator(sep) && digit(sep + 1) && digit(sep + 2)) {
                return std::string(text.substr(start, hourDigits + 3));
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::string stepPhrase(const AgentStep& step)
{
    std::string_view verb;
    switch (step.word) {
    case AgentStepWord::started:
        verb = "started ";
        break;
    case AgentStepWord::read:
        verb = "read ";
        break;
    case AgentStepWord::pushed:
        verb = "pushed ";
        break;
    case AgentStepWord::pullRequestOpen:
        verb = "opened pull request ";
        break;
    case AgentStepWord::checks:
        verb = "checks ";
        break;
    case AgentStepWord::asked:
        verb = "asked ";
        break;
    case AgentStepWord::designed:
        verb = "designed ";
        break;
    case AgentStepWord::unknown:
        break;
    }
    return std::string(verb) + step.fact;
}

std::string stepSentence(std::string_view agentName, std::string_view personName, const AgentStep& step,
                         TimeReference reference, std::string_view zoneId, std::string_view locale)
{
    const std::string subject = std::string(agentName) + " for " + std::string(personName);
    std::string text;
    if (step.word == AgentStepWord::checks) {
        text = "Checks on work by " + subject + " " + (step.fact == "running" ? "were running" : step.fact);
    } else {
        text = subject + " " + stepPhrase(step);
    }
    return text + " at " + clockTime(step.at, reference, zoneId, locale) + ".";
}

std::string lastStepLine(const AgentStep& step, platform::Instant now, TimeReference reference,
                         std::string_view zoneId, std::string_view locale)
{
    const std::string dayZone = reference == TimeReference::zulu ? std::string("UTC") : std::string(zoneId);
    const platform::Calendar calendar =
        platform::Calendar::zone(dayZone).value_or(platform::Calendar::utc());
    std::string dayPart;
    if (calendar.startOfDay(step.at) != calendar.startOfDay(now)) {
        dayPart = " on " + platform::formatDateSkeleton(step.at, "dMMM", locale, dayZone);
    }
    return "Last step: " + stepPhrase(step) + " at " + clockTime(step.at, reference, zoneId, locale) + dayPart + ".";
}

std::string withLastStep(std::string_view text, const std::optional<AgentStep>& step, platform::Instant now,
                         TimeReference reference, std::string_view zoneId, std::string_view locale)
{
    if (!step) {
        return std::string(text);
    }
    return std::string(text) + "\n" + lastStepLine(*step, now, reference, zoneId, locale);
}

std::string clock(platform::Instant instant, TimeReference reference, std::string_view zoneId,
                  std::string_view locale)
{
    if (reference == TimeReference::zulu) {
        return ZuluTime::text(instant);
    }
    std::string local = LocalTime::text(instant, zoneId, locale);
    return firstClockDigits(local).value_or(std::move(local));
}

} // namespace AgentsAtWork

} // namespace kestrove::Copy

std::size_t std::hash<kestrove::Copy::AgentApps::Meta>::operator()(
    const kestrove::Copy::AgentApps::Meta& meta) const noexcept
{
    using Kind = kestrove::Copy::AgentApps::Meta::Kind;
    std::size_t seed = static_cast<std::size_t>(meta.kind);
    const auto combine = [&seed](const std::string& text) {
        seed ^= std::hash<std::string>{}(text) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    combine(meta.text);
    if (meta.kind == Kind::recorded) {
        combine(meta.identifier);
    }
    return seed;
}
