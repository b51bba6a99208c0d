/*
 * Builds the sentences and labels of a Project's overview from counts, instants and hub records.
 * The functions return text and keep no state between calls; the current time comes in as `now`.
 * `numberWord`, `nonEmpty` and the helpers of the unnamed namespace carry the rest: they spell
 * small counts, turn blank text into an absent value and join what remains. A hub line goes
 * through `lineDetail` for the eye, and `lineSpoken` reworks that same text for reading aloud.
 */
#include "KestroveKit/Copy/CopyProjectOverview.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyBoardChanges.h"
#include "KestroveKit/Copy/CopyProjectBrief.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

#include <array>

namespace kestrove::Copy::ProjectOverview {

namespace {

// The index is the number, so the order matters, and the last entry sets where `numberWord`
// changes to digits.
constexpr std::array<std::string_view, 13> numberWords{"zero", "one",  "two", "three",  "four",   "five",  "six",
                                                       "seven", "eight", "nine", "ten", "eleven", "twelve"};

// Changes the ASCII letters a to z only, enough for the fixed English words passed in; a text that
// starts otherwise, or is empty, comes back unchanged.
std::string upperFirst(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// The pieces present and not empty, joined by `separator`.
std::string joinedPieces(const std::vector<std::optional<std::string>>& pieces, std::string_view separator)
{
    std::string text;
    for (const auto& piece : pieces) {
        if (!piece || piece->empty())
            continue;
        // The separator waits for a second surviving piece, so skipped ones leave no gap: "GD-35",
        // none and "late" give "GD-35 · late".
        if (!text.empty())
            text += separator;
        text += *piece;
    }
    return text;
}

std::optional<std::string> taskIdentifier(const HubLine& line)
{
    if (!line.task)
        return std::nullopt;
    return line.task->identifier;
}

// Blank and absent text become the same absent value, so callers need one test for both.
std::optional<std::string> nonEmptyOptional(const std::optional<std::string>& text)
{
    return text ? nonEmpty(*text) : std::nullopt;
}

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty string is found at every position.
std::string replacedAll(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

std::string numberWord(std::int64_t count, bool capitalised)
{
    // Counts outside the table leave before the cast below, which would turn a negative count into
    // a huge index. 12 gives "twelve", 13 gives "13" and -1 gives "-1".
    if (count < 0 || count >= static_cast<std::int64_t>(numberWords.size()))
        return std::to_string(count);
    std::string word(numberWords[static_cast<std::size_t>(count)]);
    return capitalised ? upperFirst(std::move(word)) : word;
}

std::optional<std::string> nonEmpty(std::string_view text)
{
    std::string trimmed = platform::trimmed(text);
    if (trimmed.empty())
        return std::nullopt;
    return trimmed;
}

std::optional<std::string> firstParagraph(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    std::vector<std::string> paragraphs = ProjectBrief::paragraphs(*text);
    if (paragraphs.empty())
        return std::nullopt;
    // The vector is local, so its first string can be moved out instead of copied.
    return std::move(paragraphs.front());
}

// `hasWork` decides before the hub is looked at: a Project without work gets its own sentence even
// when a hub is present. With work but no hub the text is empty, so callers must be ready for
// that.
std::string movedSince(const std::optional<ProjectHub>& hub, bool hasWork, platform::Instant now,
                       const platform::Calendar& calendar)
{
    if (!hasWork)
        return std::string(nothingMovedYet);
    if (!hub)
        return {};
    return movedSinceCount(hub->movedCount, hub->latest, hub->since, now, calendar);
}

std::string movedSinceCount(std::int64_t movedCount, bool latest, platform::Instant since, platform::Instant now,
                            const platform::Calendar& calendar)
{
    const std::string day = dayOrTime(since, now, calendar);
    // `latest` outranks the count: with 3 moves and `latest` set the sentence still says that
    // nothing has moved since that day. Otherwise 1 starts with "One thing moved" and 13 with "13
    // things moved".
    if (movedCount <= 0 || latest)
        return "Nothing has moved since " + day + ".";
    return numberWord(movedCount, true) + (movedCount == 1 ? " thing" : " things") + " moved since " + day + ".";
}

// Counts below 1 drop out, and the separators follow from the parts that remain: 2, 1 and 3 give
// "2 reviews, 1 decision and 3 Tasks past due", while 2, 0 and 3 give "2 reviews and 3 Tasks past
// due".
std::string waitingSummary(std::int64_t reviews, std::int64_t decisions, std::int64_t pastDue)
{
    std::vector<std::string> parts;
    if (reviews >= 1)
        parts.push_back(std::to_string(reviews) + (reviews == 1 ? " review" : " reviews"));
    if (decisions >= 1)
        parts.push_back(std::to_string(decisions) + (decisions == 1 ? " decision" : " decisions"));
    if (pastDue >= 1)
        parts.push_back(std::to_string(pastDue) + (pastDue == 1 ? " Task" : " Tasks") + " past due");
    if (parts.empty())
        return "Nothing waits on you";
    std::string text = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i)
        text += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

// The age is that of the oldest Blocker, so several Blockers need "The oldest" in front. At 3
// days, a count of 1 gives "For 3 days" and a count of 2 "The oldest for 3 days". Without an
// instant no age is claimed.
std::string blockedSummary(std::int64_t count, std::optional<platform::Instant> oldest, platform::Instant now,
                           const platform::Calendar& calendar)
{
    if (count <= 0)
        return "Nothing is blocked";
    if (!oldest)
        return "With open Blockers";
    const int days = calendar.daysBetween(*oldest, now);
    // Kept in lower case because it may land mid-sentence; the single Blocker's case capitalises
    // it.
    const std::string phrase =
        days < 1 ? std::string("since today") : "for " + std::to_string(days) + (days == 1 ? " day" : " days");
    if (count == 1)
        return upperFirst(phrase);
    return "The oldest " + phrase;
}

std::string requestsSummary(std::int64_t count, std::string_view sender)
{
    if (count <= 0)
        return "Nothing to read";
    // Trimmed first, so a sender made of blanks counts as no sender and "From" never stands before
    // nothing.
    const std::string name = platform::trimmed(sender);
    if (name.empty())
        return "Not read yet";
    return "From " + name + ", not read yet";
}

std::string numberCellLabel(std::int64_t count, std::string_view title, std::string_view summary)
{
    return std::to_string(count) + ", " + std::string(title) + ", " + std::string(summary);
}

std::string sinceYouLastLooked(platform::Instant lastLook, platform::Instant now, const platform::Calendar& calendar)
{
    return "Since you last looked \u00B7 " + BoardChanges::when(lastLook, now, calendar);
}

// There is no `default`, so a compiler that warns about unhandled enumerators points here when a
// kind is added. An unknown kind gives an empty label, which `lineSpoken` leaves out.
std::string_view lineKindLabel(HubLineKind kind)
{
    switch (kind) {
    case HubLineKind::complete:
        return "Complete";
    case HubLineKind::review:
        return "In review";
    case HubLineKind::blocked:
        return "Blocked";
    case HubLineKind::question:
        return "Question";
    case HubLineKind::request:
        return "Request";
    case HubLineKind::newTask:
        return "New";
    case HubLineKind::unknown:
        break;
    }
    return {};
}

// Each kind lists its pieces and leaves the gaps to `joinedPieces`, so a missing identifier, name
// or reason can go in untested. Pieces that put fixed words before a value, such as "in " before
// the stage, test the value first, or the words would stand alone.
std::string lineDetail(const HubLine& line)
{
    const std::optional<std::string> by = line.by ? nonEmpty(line.by->name) : std::nullopt;
    const std::optional<std::string> company = nonEmptyOptional(line.companyName);
    const std::optional<std::string> id = taskIdentifier(line);
    std::vector<std::optional<std::string>> pieces;
    switch (line.kind) {
    case HubLineKind::complete:
        pieces = {id, by};
        if (line.shared)
            pieces.push_back("shared with " + (company ? *company : std::string("the client")));
        break;
    case HubLineKind::review:
        pieces = {id, by};
        if (line.waitsOnYou)
            pieces.emplace_back("waits on your review");
        break;
    case HubLineKind::blocked:
        pieces = {id, by, nonEmptyOptional(line.reason)};
        break;
    case HubLineKind::question: {
        // `forYou` wins over a name in `askedOf`. The inner join by blanks gives "Mia asked you",
        // or "Mia asked" when no addressee is known.
        const std::optional<std::string> addressee =
            line.forYou ? std::optional<std::string>("you") : nonEmptyOptional(line.askedOf);
        pieces = {id, joinedPieces({by, std::string("asked"), addressee}, " "), std::string("not answered yet")};
        break;
    }
    case HubLineKind::request: {
        // A request names its sender and leaves the identifier out. With person or company missing
        // the other stands without " at "; with both missing "A client asked" steps in.
        const std::string who = joinedPieces({by, company}, " at ");
        pieces = {who.empty() ? std::string("A client asked") : who + " asked"};
        if (line.unread)
            pieces.emplace_back("not read yet");
        break;
    }
    case HubLineKind::newTask:
        pieces = {id};
        if (by)
            pieces.push_back("captured by " + *by);
        if (const auto stage = nonEmptyOptional(line.stage))
            pieces.push_back("in " + *stage);
        break;
    case HubLineKind::unknown:
        pieces = {id};
        break;
    }
    return joinedPieces(pieces, " \u00B7 ");
}

// Reads a row as sentences in the order label, headline, detail, time. The detail's middle dots
// become commas, and empty pieces are skipped so that no stray stop appears between them.
std::string lineSpoken(const HubLine& line, std::string_view timeText)
{
    // A piece that ends in its own stop (a question's "?") takes no second one: "lands? GD-35".
    const auto endsInStop = [](const std::string& text) {
        // The empty test must come first, because `back()` on an empty string is undefined.
        return !text.empty() && std::string_view(".?!").find(text.back()) != std::string_view::npos;
    };
    std::string spoken;
    for (const std::string& piece : {std::string(lineKindLabel(line.kind)), line.headline(),
                                     replacedAll(lineDetail(line), " \u00B7 ", ", "), std::string(timeText)}) {
        if (piece.empty()) continue;
        if (!spoken.empty()) spoken += endsInStop(spoken) ? " " : ". ";
        spoken += piece;
    }
    return endsInStop(spoken) ? spoken : spoken + ".";
}

// Below 2, zero included, it reads "One thing". 3 gives "Three things, in any order" and 13 "13
// things, in any order".
std::string stepsCount(std::int64_t steps)
{
    if (steps < 2)
        return "One thing";
    if (steps == 2)
        return "Two things, in either order";
    return numberWord(steps, true) + " things, in any order";
}

std::string itStartsIn(const std::optional<std::string>& stageName)
{
    const std::optional<std::string> stage = nonEmptyOptional(stageName);
    return "It starts in " + (stage ? *stage : std::string("the backlog")) + ". Capturing work does not start it.";
}

std::string shortDate(platform::Instant instant, const platform::Calendar& calendar)
{
    // The locale is fixed, not the user's, so the month's short name fits the English sentences
    // around it.
    return platform::formatDatePattern(instant, "d MMM", "en_GB", calendar.identifier());
}

std::string arrived(platform::Instant arrival, platform::Instant now, const platform::Calendar& calendar)
{
    const int days = calendar.daysBetween(arrival, now);
    if (days < 1)
        return "Arrived today";
    if (days == 1)
        return "Arrived yesterday";
    return "Arrived " + shortDate(arrival, calendar);
}

std::string invited(platform::Instant instant, const platform::Calendar& calendar)
{
    return "Invited " + shortDate(instant, calendar);
}

std::string whoCanOpen(const std::optional<std::string>& companyName, std::int64_t members, std::int64_t guests)
{
    // Guests are tested first, because with even one of them the sentences below, which say that
    // outsiders cannot open the Project, would be untrue.
    if (guests >= 1)
        return std::to_string(guests) + (guests == 1 ? " guest" : " guests") + " can see its board.";
    if (members <= 1)
        return "Only the person on it and the company\u2019s admins can open this Project.";
    const std::optional<std::string> company = nonEmptyOptional(companyName);
    return "Nobody outside " + (company ? *company : std::string("the company")) + " can open this Project.";
}

std::string sharedPieces(std::int64_t count)
{
    if (count <= 0)
        return "Nothing is shared with them yet.";
    return "They see only what the team shares: " + std::to_string(count) + (count == 1 ? " piece" : " pieces") +
           " of finished work so far, and the requests they send.";
}

std::string_view memberRole(ProjectRole role)
{
    switch (role) {
    case ProjectRole::member:
        return "Member";
    case ProjectRole::lead:
        return "Project lead";
    case ProjectRole::admin:
        return "Company admin";
    case ProjectRole::guest:
        return "Guest";
    case ProjectRole::unknown:
        break;
    }
    return "Unknown role";
}

std::string clientPersonStatus(std::optional<platform::Instant> lastSeenAt, std::optional<platform::Instant> invitedAt,
                               platform::Instant now, const platform::Calendar& calendar)
{
    // A visit outranks an invitation: once `lastSeenAt` is set, `invitedAt` is ignored. This test
    // must precede the next one, which would otherwise hide the invitation's date.
    if (!lastSeenAt && invitedAt)
        return invited(*invitedAt, calendar);
    if (!lastSeenAt)
        return "Not signed in yet";
    // The caller's calendar decides what counts as today; `relativeAge` below receives no
    // calendar.
    if (calendar.daysBetween(*lastSeenAt, now) == 0)
        return "Last seen today";
    return "Last seen " + relativeAge(*lastSeenAt, now);
}

std::string commitsThisWeek(std::int64_t commits, std::int64_t tasks)
{
    // Without commits `tasks` is never looked at. 3 commits and 0 Tasks give "This week 3 commits
    // were recorded, on no Task."
    if (commits <= 0)
        return std::string(nothingPushedThisWeek);
    std::string text =
        "This week " + std::to_string(commits) + (commits == 1 ? " commit was" : " commits were") + " recorded";
    if (tasks <= 0)
        return text + ", on no Task.";
    if (tasks == 1)
        return text + " on 1 Task.";
    return text + " on " + std::to_string(tasks) + " Tasks.";
}

std::string repositoryShortName(std::string_view remote)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= remote.size()) {
        const std::size_t slash = remote.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? remote.size() : slash;
        // Empty segments are dropped, so a leading, doubled or trailing slash changes nothing.
        if (end > start)
            pieces.push_back(remote.substr(start, end - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    std::size_t first = 0;
    // A first piece with a dot or colon counts as a host only when two more pieces follow:
    // "github.com/owner/repo" gives "owner/repo", while "my.team/repo" and "group/sub/repo" stay
    // whole.
    if (pieces.size() >= 3 && pieces[0].find_first_of(".:") != std::string_view::npos)
        first = 1;
    std::string text;
    for (std::size_t i = first; i < pieces.size(); ++i) {
        if (i > first)
            text += '/';
        text += pieces[i];
    }
    return text;
}

// Appends up to three title words to the identifier, each behind a hyphen: "KV-12" with "Fix the
// login page" gives "kv-12-fix-the-login". A title without letters or numbers leaves the
// identifier alone. The title is walked by code point, so a multi-byte character is tested as one.
std::string branchName(std::string_view identifier, std::string_view taskTitle)
{
    std::string name = platform::lowercased(identifier);
    const std::u32string title = platform::toCodePoints(platform::lowercased(taskTitle));
    std::u32string word;
    int words = 0;
    auto flush = [&] {
        // Neighbouring separators arrive here with an empty word, which must add no hyphen and use
        // up none of the three places.
        if (!word.empty() && words < 3) {
            name += "-" + platform::fromCodePoints(word);
            ++words;
        }
        word.clear();
    };
    for (char32_t c : title) {
        if (platform::isLetterOrNumber(c))
            word += c;
        else
            flush();
    }
    // The last word has no separator behind it; without this call "Fix login" would lose "login".
    flush();
    return name;
}

std::string pushCommand(std::string_view identifier, std::string_view taskTitle)
{
    // Only ever shown as a picture of a terminal, never run or copied: written as a person would type it.
    return "git push origin " + branchName(identifier, taskTitle);
}

} // namespace kestrove::Copy::ProjectOverview
