#include "KestroveKit/Copy/Copy.h"

#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

#include <chrono>
#include <utility>

namespace kestrove::Copy {

std::string countWord(std::int64_t count, bool capitalised)
{
    if (count < 0 || count > 9) return std::to_string(count);
    std::string word(countWords[static_cast<std::size_t>(count)]);
    if (capitalised) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

std::string nameList(const std::vector<std::string>& names)
{
    switch (names.size()) {
    case 0: return {};
    case 1: return names[0];
    case 2: return names[0] + " and " + names[1];
    default: return names[0] + " and " + std::to_string(names.size() - 1) + " others";
    }
}

std::string joined(const std::vector<std::string>& values, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += separator;
        out += values[i];
    }
    return out;
}

std::string shellQuoted(std::string_view value)
{
    auto plain = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               std::string_view("._~/:@%+=,-").find(c) != std::string_view::npos;
    };
    bool needsQuotes = value.empty() || value.front() == '~';
    for (char c : value) needsQuotes = needsQuotes || !plain(c);
    if (!needsQuotes) return std::string(value);
    std::string out = "'";
    for (char c : value) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += '\'';
    return out;
}

std::string shellQuotedFolder(std::string_view folder)
{
    if (folder == "~")
        return std::string(folder);
    if (folder.starts_with("~/"))
        return folder.size() == 2 ? std::string(folder) : "~/" + shellQuoted(folder.substr(2));
    return shellQuoted(folder);
}

std::string agoPhrase(std::int64_t count, std::string_view unit)
{
    std::string out = std::to_string(count);
    out += ' ';
    out += unit;
    if (count != 1) out += 's';
    out += " ago";
    return out;
}

std::string relativeAge(platform::Instant instant, platform::Instant now)
{
    using namespace std::chrono;
    const std::int64_t minutes = duration_cast<std::chrono::seconds>(now - instant).count() / 60;
    if (minutes < 1) return "just now";
    if (minutes < 60) return agoPhrase(minutes, "minute");
    if (minutes < 1440) return agoPhrase(minutes / 60, "hour");
    if (minutes < 43200) return agoPhrase(minutes / 1440, "day");
    return agoPhrase(minutes / 43200, "month");
}

std::string namedRelativeAge(platform::Instant instant, platform::Instant now, std::string_view locale)
{
    if (std::chrono::abs(now - instant) < std::chrono::seconds(60)) return "just now";
    return platform::formatRelativeDate(instant, now, locale);
}

std::string byActor(const std::optional<std::string>& name)
{
    if (!name) return {};
    std::string trimmed = platform::trimmed(*name);
    if (trimmed.empty() || trimmed == "An agent") return {};
    return " by " + trimmed;
}

std::optional<std::string> whoeverClearsIt(const std::vector<std::string>& names, std::string_view verb)
{
    if (names.empty()) return std::nullopt;
    std::string out = "Also waiting on " + nameList(names) + ". Whoever ";
    out += verb;
    out += names.size() == 1 ? " first clears it for both of you." : " first clears it for all of you.";
    return out;
}

std::string taskCount(std::int64_t count)
{
    std::string out = countWord(count, true);
    out += count == 1 ? " Task" : " Tasks";
    return out;
}

std::string dayOrTime(platform::Instant instant, platform::Instant now, const platform::Calendar& calendar)
{
    const std::string zone = calendar.identifier();
    const int days = calendar.daysBetween(instant, now);
    if (days == 0) return platform::formatDatePattern(instant, "HH:mm", "en_GB", zone);
    if (days == 1) return "yesterday";
    if (days > 6) return platform::formatDateSkeleton(instant, "dMMM", "en_GB", zone);
    return platform::formatDatePattern(instant, "EEEE", "en_GB", zone);
}

std::string inboxKindCount(InboxKind kind, std::int64_t count)
{
    std::pair<std::string_view, std::string_view> noun;
    switch (kind) {
    case InboxKind::decisionRequest: noun = {"Decision Request", "Decision Requests"}; break;
    case InboxKind::proposal: noun = {"proposal", "proposals"}; break;
    case InboxKind::openQuestion: noun = {"open question", "open questions"}; break;
    case InboxKind::question: noun = {"question", "questions"}; break;
    case InboxKind::review: noun = {"review", "reviews"}; break;
    case InboxKind::readinessReassessment: noun = {"readiness to reassess", "readiness reassessments"}; break;
    case InboxKind::pastDue: noun = {"Task past due", "Tasks past due"}; break;
    case InboxKind::confirmation: noun = {"check-in", "check-ins"}; break;
    case InboxKind::assignExecutionOwner:
        noun = {"Task without an Execution Owner", "Tasks without an Execution Owner"};
        break;
    case InboxKind::executionHandover: noun = {"takeover", "takeovers"}; break;
    case InboxKind::clientRequest: noun = {"client request", "client requests"}; break;
    case InboxKind::unknown: noun = {"other item", "other items"}; break;
    }
    std::string out = std::to_string(count);
    out += ' ';
    out += pluralFor(count, noun.first, noun.second);
    return out;
}

} // namespace kestrove::Copy
