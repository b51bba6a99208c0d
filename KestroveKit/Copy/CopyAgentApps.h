#pragma once

#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/AgentStep.h"
#include "KestroveKit/Records/ProjectAgentApp.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The design and agent apps whose work is recorded for a Project.
namespace kestrove::Copy::AgentApps {

inline constexpr std::string_view offNote = "Off. Agents carry on without recording it.";
inline constexpr std::string_view notUsedYet = "Not used yet";
inline constexpr std::string_view leadsChangeSwitches = "Project leads change these switches.";

// The line under one app: a lead text followed by a Task identifier (`recorded`), a plain
// line, or the line of a switched-off app. Equal when the case and every string match.
struct Meta {
    enum class Kind { recorded, plain, off };

    Kind kind = Kind::plain;
    // The lead text of `recorded`; the whole line otherwise.
    std::string text;
    // Only `recorded` has one.
    std::string identifier;

    static Meta recorded(std::string lead, std::string identifier);
    static Meta plain(std::string text);
    static Meta off(std::string text);

    const std::string& lead() const noexcept { return text; }

    friend bool operator==(const Meta&, const Meta&) = default;
};

std::string notUsedLately(const std::vector<std::string>& appNames);
std::string designNote(bool readerMayChangeSwitches);
Meta meta(const ProjectAgentApp& app, platform::Instant now, const platform::Calendar& calendar,
          std::string_view locale);

} // namespace kestrove::Copy::AgentApps

template <>
struct std::hash<kestrove::Copy::AgentApps::Meta> {
    std::size_t operator()(const kestrove::Copy::AgentApps::Meta& meta) const noexcept;
};

// Agents at work on Tasks right now: the menu-bar panel's section and a card's last step.
namespace kestrove::Copy::AgentsAtWork {

inline constexpr std::string_view title = "Your agents, last ten minutes";

// "A for P pushed 3 commits at 09:05Z."; checks read "Checks on work by A for P were running at …".
std::string stepSentence(std::string_view agentName, std::string_view personName, const AgentStep& step,
                         TimeReference reference, std::string_view zoneId, std::string_view locale);
// "Last step: pushed 3 commits at 09:05Z." with " on 3 Mar" before the full stop on another day.
std::string lastStepLine(const AgentStep& step, platform::Instant now, TimeReference reference,
                         std::string_view zoneId, std::string_view locale);
std::string withLastStep(std::string_view text, const std::optional<AgentStep>& step, platform::Instant now,
                         TimeReference reference, std::string_view zoneId, std::string_view locale);
// Hours and minutes without a day-period marker ("9:05"), or the Zulu time.
std::string clock(platform::Instant instant, TimeReference reference, std::string_view zoneId,
                  std::string_view locale);
std::string stepPhrase(const AgentStep& step);

} // namespace kestrove::Copy::AgentsAtWork
