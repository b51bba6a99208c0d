#include "Kestrove/Controls/DayTimeTexts.h"

#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Records/TaskAttention.h"
#include "KestroveKit/Records/TaskCode.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "Platform/Calendar.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

#include <QUrl>

#include <algorithm>
#include <charconv>

namespace kestrove::app {
namespace {

std::string zoneOf(TimeReference reference, std::string_view localZone)
{
    return reference == TimeReference::zulu ? std::string("UTC") : std::string(localZone);
}

std::string dayStyle(platform::Instant instant, std::string_view locale, std::string_view zone)
{
    return platform::formatDateSkeleton(instant, "EEEdMMM", locale, zone);
}

struct InboxLook {
    std::string_view symbol;
    Tone tone;
    std::string_view title;
};

InboxLook inboxLook(InboxKind kind) noexcept
{
    switch (kind) {
    case InboxKind::decisionRequest: return {"questionmark.bubble", Tone::info, "Decision Request"};
    case InboxKind::proposal: return {"checkmark.seal", Tone::info, "Proposal"};
    case InboxKind::openQuestion: return {"questionmark.circle", Tone::info, "Open question"};
    case InboxKind::question: return {"at", Tone::info, "Question"};
    case InboxKind::review: return {"eye", Tone::attention, "Review"};
    case InboxKind::readinessReassessment: return {"arrow.triangle.2.circlepath", Tone::attention, "Readiness"};
    case InboxKind::pastDue: return {"clock", Tone::attention, "Past due"};
    case InboxKind::confirmation: return {"person.wave.2", Tone::attention, "Confirmation"};
    case InboxKind::assignExecutionOwner: return {"person.crop.circle.badge.plus", Tone::neutral, "Execution Owner"};
    case InboxKind::executionHandover: return {"person.line.dotted.person", Tone::info, "Taken over"};
    case InboxKind::clientRequest: return {"tray.and.arrow.down", Tone::info, "Client request"};
    case InboxKind::unknown: break;
    }
    return {"circle.dashed", Tone::neutral, "Waiting on you"};
}

bool isLineBreak(char32_t c)
{
    return c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r' || c == U'\u0085' || c == U'\u2028' ||
           c == U'\u2029';
}

void dropPrefix(std::string& text, std::string_view prefix)
{
    if (text.starts_with(prefix)) text.erase(0, prefix.size());
}

} // namespace

std::string timeZone(TimeReference reference)
{
    return zoneOf(reference, platform::currentZoneIdentifier());
}

std::string formatDayAndTime(platform::Instant instant, TimeReference reference, std::string_view locale,
                             std::string_view localZone)
{
    const std::string time = reference == TimeReference::zulu ? ZuluTime::text(instant)
                                                              : LocalTime::text(instant, localZone, locale);
    return dayStyle(instant, locale, zoneOf(reference, localZone)) + ", " + time;
}

std::string formatDayAndTime(platform::Instant instant, TimeReference reference)
{
    return formatDayAndTime(instant, reference, platform::userLocale(), platform::currentZoneIdentifier());
}

std::string formatRelativeDay(platform::Instant instant, TimeReference reference, platform::Instant now,
                              std::string_view locale, std::string_view localZone)
{
    const std::string zone = zoneOf(reference, localZone);
    const auto calendar = platform::Calendar::zone(zone).value_or(platform::Calendar::utc());
    const int days = calendar.daysBetween(calendar.startOfDay(instant), calendar.startOfDay(now));
    if (days == 0) return "Today";
    if (days == 1) return "Yesterday";
    return dayStyle(instant, locale, zone);
}

std::string formatRelativeDay(platform::Instant instant, TimeReference reference)
{
    return formatRelativeDay(instant, reference, platform::SystemWallClock().now(), platform::userLocale(),
                             platform::currentZoneIdentifier());
}

std::string_view inboxSymbol(InboxKind kind) noexcept
{
    return inboxLook(kind).symbol;
}

Tone inboxTone(InboxKind kind) noexcept
{
    return inboxLook(kind).tone;
}

std::string_view inboxTitle(InboxKind kind) noexcept
{
    return inboxLook(kind).title;
}

std::string attentionHelp(TaskAttention attention, const TaskSummary& task)
{
    switch (attention) {
    case TaskAttention::blocked:
        return std::to_string(task.openBlockerCount) + " open Blocker" + (task.openBlockerCount == 1 ? "" : "s");
    case TaskAttention::unconfirmed: return task.confidence.message.value_or("Unconfirmed");
    case TaskAttention::review: return std::string(Copy::reviewRequired);
    case TaskAttention::readiness:
        switch (task.readinessStatus) {
        case ReadinessStatus::notApproved: return "Readiness not approved";
        case ReadinessStatus::approved: return "Readiness approved";
        case ReadinessStatus::reassessmentNeeded: return "Reassessment needed";
        case ReadinessStatus::unknown: break;
        }
        return "Readiness unknown";
    case TaskAttention::agent:
        return task.executionAgent ? task.executionAgent->name + " is doing the work" : "An agent is doing the work";
    }
    return {};
}

std::optional<std::int64_t> pullRequestNumber(const TaskCode& code)
{
    const auto address = code.pullRequestURL();
    if (!address) return std::nullopt;
    QString path = QUrl(QString::fromStdString(*address)).path();
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    const std::string last = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toStdString();
    std::string_view digits = last;
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Read with the sign so that the most negative number still fits.
    const std::string number = (negative ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    const auto* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::string pullRequestLabel(const TaskCode& code)
{
    const auto number = pullRequestNumber(code);
    return number ? "Pull request #" + std::to_string(*number) : std::string("Pull request");
}

std::vector<std::string> criteriaLines(const std::optional<std::string>& text)
{
    std::vector<std::string> lines;
    if (!text) return lines;
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < text->size();) {
        const auto [c, length] = platform::decodeCharacter(*text, i);
        if (isLineBreak(c)) {
            pieces.emplace_back();
        } else {
            pieces.back().append(*text, i, length);
        }
        i += length;
    }
    for (const auto& piece : pieces) {
        std::string line = platform::trimmed(piece, platform::WhiteSpace::unicode);
        dropPrefix(line, "- ");
        dropPrefix(line, "* ");
        dropPrefix(line, "\u2022 ");
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace kestrove::app
