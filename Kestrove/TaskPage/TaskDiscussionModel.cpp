/*
 * Turns a Task's questions, the signed-in account, a row's own state and the clock into plain
 * values that say what a discussion draws. discussionLook decides the section as a whole;
 * questionStatusLook and questionRowLook then describe one question, and bodyRuns and
 * authorLineText prepare its text. The functions share no stored state, so a caller computes a
 * look again whenever an input changes. Two pairs have to agree: questionRowLook's sendEnabled
 * with answerToSend, and its editAllowed with editShown, which adds the clock.
 */
#include "Kestrove/TaskPage/TaskDiscussionModel.h"

#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Controls/Tones.h"
#include "KestroveKit/Copy/CopyQuestions.h"
#include "Platform/Calendar.h"
#include "Platform/Text.h"

#include <algorithm>

namespace kestrove::app {

namespace {

bool discussionAskedByMe(const TaskQuestion& question, std::optional<std::int64_t> accountId)
{
    // A question an agent wrote is not one's own, even when askedBy holds the account's id.
    // Without an account nothing is one's own.
    return !question.agentName && accountId && question.askedBy.id == *accountId;
}

std::string discussionTrimmed(std::string_view text)
{
    return platform::trimmed(text, platform::WhiteSpace::unicode);
}

} // namespace

DiscussionLook discussionLook(const TaskDetail& task, bool showsFolded)
{
    DiscussionLook look;
    const bool canAsk = task.permissions.canAsk.value_or(false);
    // An absent list hides the section even from someone who may ask. An empty list hides it only
    // from someone who may not, since the composer still needs its place.
    if (!task.questions || (task.questions->empty() && !canAsk)) return look;
    look.shown = true;
    look.showsComposer = canAsk;
    auto arrangement = Copy::Questions::arrange(*task.questions);
    look.shownQuestions = std::move(arrangement.shown);
    look.foldedQuestions = std::move(arrangement.earlier);
    // Without folded questions showsFolded is ignored: unfolded stays false and foldValue below
    // reads as folded.
    if (!look.foldedQuestions.empty()) {
        look.foldLabel = Copy::Questions::earlierCount(look.foldedQuestions);
        look.unfolded = showsFolded;
    }
    look.foldValue = std::string(look.unfolded ? Copy::Questions::foldShown : Copy::Questions::foldFolded);
    return look;
}

QuestionStatusLook questionStatusLook(const TaskQuestion& question, QuestionStatusLine line)
{
    using Kind = QuestionStatusLine::Kind;
    QuestionStatusLook look;
    switch (line.kind) {
    case Kind::waitingOnYou:
    case Kind::waitingOnOthers: look.symbol = "clock"; break;
    case Kind::answered: look.symbol = "checkmark.circle"; break;
    case Kind::withdrawn: look.symbol = "xmark.circle"; break;
    }
    const bool onYou = line.kind == Kind::waitingOnYou;
    // The symbol's colour follows the line's kind alone, while weight and text colour also depend
    // on whether the question is open. An open question waiting on others has a neutral text tone
    // beside a text2 symbol.
    look.symbolColour = onYou ? toneColor(Tone::attention) : Tokens::Palette::text2;
    if (question.status == QuestionStatus::open) {
        look.semibold = true;
        look.textColour = toneColor(onYou ? Tone::attention : Tone::neutral);
    } else {
        look.textColour = Tokens::Palette::text2;
    }
    // Moved last, because the kind is read from this parameter above.
    look.line = std::move(line);
    return look;
}

QuestionRowLook questionRowLook(const TaskQuestion& question, std::optional<std::int64_t> accountId,
                                const QuestionRowState& state)
{
    QuestionRowLook look;
    look.askedByMe = discussionAskedByMe(question, accountId);
    // A draft of white space alone does not count, so it neither holds the answer field open nor
    // enables Send.
    look.hasDraft = !discussionTrimmed(state.draft).empty();
    // Any one of three reasons opens the field. Counting the draft keeps typed text in view even
    // when answering is false.
    look.answerFieldShown = question.canAnswer && (state.answering || question.waitingOnYou || look.hasDraft);
    // For an open question that can be answered this is the exact opposite of answerFieldShown, so
    // either the field or the button shows and not both. A closed question gets no button, though
    // its field can still show.
    look.answerButtonShown = question.status == QuestionStatus::open && question.canAnswer && !state.answering &&
                             !question.waitingOnYou && !look.hasDraft;
    // The condition groups as (open or field shown). A closed question that can be answered and
    // holds the draft "ok" stays at 1.0; with the draft empty, and neither answering nor waiting
    // on the user, it drops to 0.55.
    look.opacity = question.status == QuestionStatus::open || look.answerFieldShown ? 1.0 : 0.55;
    look.answerTitle = std::string(look.askedByMe ? Copy::Questions::reply : Copy::Questions::answer);
    look.prompt = std::string(look.askedByMe ? Copy::Questions::yourReply : Copy::Questions::yourAnswer);
    if (!look.askedByMe)
        look.answerNote =
            Copy::Questions::answerGoesBack(question.agentName ? *question.agentName : question.askedBy.name);
    // A question waiting on the user keeps its field open whatever answering says, so there is
    // nothing for Cancel to close.
    look.cancelShown = !question.waitingOnYou;
    // The same two conditions under which answerToSend returns a text; change them together.
    look.sendEnabled = !state.sending && look.hasDraft;
    look.showsBody = !state.editingQuestion;
    look.showsFiles = !question.files.empty();
    look.compactFiles = question.status != QuestionStatus::open;
    look.editAllowed = question.canEdit && !state.editingQuestion;
    look.withdrawShown = question.canWithdraw;
    return look;
}

bool editShown(const TaskQuestion& question, bool editingQuestion, platform::Instant evaluatedAt)
{
    if (!question.canEdit || editingQuestion) return false;
    // The end is exclusive: at exactly editableUntil the button is already gone. Without an end
    // there is no time limit.
    return !question.editableUntil || evaluatedAt < *question.editableUntil;
}

std::optional<std::string> answerToSend(const QuestionRowState& state)
{
    // Refusing here as well as in sendEnabled means a second trigger during a send yields no
    // second answer.
    if (state.sending) return std::nullopt;
    std::string text = discussionTrimmed(state.draft);
    if (text.empty()) return std::nullopt;
    return text;
}

std::vector<BodyRun> bodyRuns(std::string_view body, const std::vector<QuestionParty>& mentions,
                              std::optional<std::int64_t> accountId)
{
    struct Token {
        std::string text;
        std::size_t characters = 0;
        bool me = false;
    };
    std::vector<Token> tokens;
    // Builds one token for each distinct "@name". Parties without a name are skipped, since a bare
    // "@" would match any at sign.
    for (const QuestionParty& party : mentions) {
        const std::string name = party.displayName();
        if (name.empty()) continue;
        const std::string text = "@" + name;
        const bool me = !party.agentName && party.person && accountId && party.person->id == *accountId;
        const auto same = std::find_if(tokens.begin(), tokens.end(), [&](const Token& t) { return t.text == text; });
        if (same != tokens.end()) {
            // Two parties can share a display name and the body cannot tell them apart, so the
            // token counts as the user's when either one is.
            same->me = same->me || me;
        } else {
            tokens.push_back({text, platform::characterCount(text), me});
        }
    }
    std::stable_sort(tokens.begin(), tokens.end(),
                     [](const Token& a, const Token& b) { return a.characters > b.characters; });

    std::vector<BodyRun> runs;
    std::size_t at = 0;
    // With mentions Ann and Ann Lee, the body "Hi @Ann Lee, @Ann" has both tokens starting at 3.
    // "@Ann Lee" is tried first and "@Ann" does not start earlier, so the runs are "Hi ", "@Ann
    // Lee", ", " and "@Ann". Sorted the other way, the first mention would be cut after "@Ann".
    while (at < body.size()) {
        std::size_t bestStart = std::string_view::npos;
        const Token* best = nullptr;
        // Longest first, so a later token wins only by starting strictly earlier.
        for (const Token& token : tokens) {
            const std::size_t found = body.find(token.text, at);
            if (found != std::string_view::npos && found < bestStart) {
                bestStart = found;
                best = &token;
            }
        }
        if (!best) break;
        if (bestStart > at) runs.push_back({std::string(body.substr(at, bestStart - at)), false, false});
        runs.push_back({best->text, true, best->me});
        // Positions are in bytes, unlike the character counts used for sorting. A token holds at
        // least "@" and a name, so each pass moves forward and the loop ends.
        at = bestStart + best->text.size();
    }
    if (at < body.size()) runs.push_back({std::string(body.substr(at)), false, false});
    return runs;
}

AuthorLineText authorLineText(const Person& person, const std::optional<std::string>& agentName,
                              platform::Instant date, bool edited, TimeReference reference, platform::Instant now,
                              std::string_view localZone, std::string_view locale)
{
    AuthorLineText text;
    if (agentName) {
        text.name = *agentName;
        text.onBehalfOf = person.name;
    } else {
        text.name = person.name;
    }
    const std::string zone = reference == TimeReference::zulu ? std::string("UTC") : std::string(localZone);
    // A zone name the calendar does not know falls back to UTC for judging the day.
    const platform::Calendar calendar = platform::Calendar::zone(zone).value_or(platform::Calendar::utc());
    // Today depends on the zone: with now at 08:00 UTC on 2 March, a date of 22:30 UTC on 1 March
    // is yesterday in UTC but today at two hours ahead, where it reads 00:30 on 2 March.
    const bool today = calendar.startOfDay(date) == calendar.startOfDay(now);
    if (today)
        text.time = reference == TimeReference::zulu ? ZuluTime::text(date) : LocalTime::text(date, zone, locale);
    else
        text.time = formatDayAndTime(date, reference, locale, localZone);
    text.fullTime = KestroveTime::dateTime(date, reference, zone, locale);
    text.edited = edited;
    return text;
}

} // namespace kestrove::app
