/*
 * Decides how a Task's questions read in its discussion and which of them stay in view. statusLine
 * branches on a question's status and hands answered ones to answeredLine, which tells the time in
 * UTC or in the given zone. arrange splits and sorts the questions, using closedDate for the
 * closed ones. The current time, zone and locale come in as arguments, so no function here reads a
 * clock or shares state with another.
 */
#include "KestroveKit/Copy/CopyQuestions.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyDayText.h"
#include "Platform/Calendar.h"

#include <algorithm>

std::size_t std::hash<kestrove::QuestionStatusLine>::operator()(const kestrove::QuestionStatusLine& line) const noexcept
{
    const std::size_t kind = std::hash<int>()(static_cast<int>(line.kind));
    // Equal lines must hash alike, so a field mixed in here has to be one that equality compares.
    // The shifts and the added constant spread the few small kind values over more bits than a
    // plain xor would.
    return kind ^ (std::hash<std::string>()(line.text) + 0x9e3779b97f4a7c15ULL + (kind << 6) + (kind >> 2));
}

namespace kestrove::Copy::Questions {

namespace {

using Kind = QuestionStatusLine::Kind;

QuestionStatusLine answeredLine(const TaskQuestion& question, TimeReference reference, platform::Instant now,
                                std::string_view zoneId, std::string_view locale)
{
    // The longer sentence needs both who read the answer and when, and the dereferences below rely
    // on this check.
    if (!question.agentName || !question.observedAt)
        return {Kind::answered, "Answered"};
    const platform::Instant observed = *question.observedAt;
    std::string clock;
    // The day has to be counted in the same zone as the clock: 23:30 UTC is already 01:30 the next
    // day two hours further east. UTC stays in place for the zulu reference and when zoneId names
    // no known zone.
    platform::Calendar calendar = platform::Calendar::utc();
    if (reference == TimeReference::zulu) {
        clock = ZuluTime::text(observed);
    } else {
        if (auto zone = platform::Calendar::zone(zoneId))
            calendar = *zone;
        clock = LocalTime::text(observed, zoneId, locale);
    }
    const std::string day = dayText(observed, now, calendar, locale);
    // Leaves out the word for the current day: a clock of 09:05 gives "at 09:05" today and
    // "yesterday at 09:05" a day later. This depends on dayText returning exactly "today".
    const std::string when = day == "today" ? "at " + clock : day + " at " + clock;
    return {Kind::answered, "Answered \u00B7 Observed \u2014 " + *question.agentName + " read it " + when};
}

} // namespace

std::string answerGoesBack(std::string_view name)
{
    return "Your answer goes back to " + std::string(name) + ". Nothing is added to the record.";
}

std::string answerSent(std::string_view name)
{
    return "Answer sent to " + std::string(name) + ".";
}

std::optional<std::string> alsoWaiting(const std::vector<std::string>& names)
{
    return whoeverClearsIt(names, "answers");
}

QuestionStatusLine statusLine(const TaskQuestion& question, TimeReference reference, platform::Instant now,
                              std::string_view zoneId, std::string_view locale)
{
    switch (question.status) {
    case QuestionStatus::open: {
        // The order of these tests sets the priority: a question that waits on you says so even
        // when it also waits on everyone or on named people.
        if (question.waitingOnYou)
            return {Kind::waitingOnYou, "Waiting on you"};
        if (question.everyone)
            return {Kind::waitingOnOthers, "Waiting on everyone"};
        if (question.waitingOn.empty())
            return {Kind::waitingOnOthers, "Waiting on others"};
        std::vector<std::string> names;
        for (const QuestionParty& party : question.waitingOn)
            names.push_back(party.displayName());
        return {Kind::waitingOnOthers, "Waiting on " + joinedList(names, "and")};
    }
    case QuestionStatus::answered:
        return answeredLine(question, reference, now, zoneId, locale);
    case QuestionStatus::withdrawn: {
        if (!question.withdrawnBy)
            return {Kind::withdrawn, "Withdrawn"};
        // When the asker withdrew the question and it carries an agent's name, the agent is named.
        // Anyone else who withdrew it appears under their own name.
        const std::string& name = *question.withdrawnBy == question.askedBy && question.agentName
                                      ? *question.agentName
                                      : question.withdrawnBy->name;
        return {Kind::withdrawn, "Withdrawn by " + name};
    }
    case QuestionStatus::unknown:
        break;
    }
    // An unknown status reads as closed, not as waiting, which agrees with arrange putting it
    // among the closed questions.
    return {Kind::answered, "Closed"};
}

platform::Instant closedDate(const TaskQuestion& question)
{
    const std::optional<platform::Instant>& closed =
        question.status == QuestionStatus::withdrawn ? question.withdrawnAt : question.answeredAt;
    return closed ? *closed : question.createdAt;
}

Arrangement arrange(const std::vector<TaskQuestion>& questions)
{
    std::vector<TaskQuestion> open;
    std::vector<TaskQuestion> closed;
    // Whatever is not open counts as closed. A question of unknown status is never picked as the
    // latest answer or withdrawal, so it lands in earlier.
    for (const TaskQuestion& question : questions)
        (question.status == QuestionStatus::open ? open : closed).push_back(question);
    std::stable_sort(open.begin(), open.end(), [](const TaskQuestion& a, const TaskQuestion& b) {
        return a.createdAt != b.createdAt ? a.createdAt < b.createdAt : a.id < b.id;
    });
    // Newest first is what lets firstWith take the first match as the latest. The id settles equal
    // times, so the result does not hang on input order.
    std::stable_sort(closed.begin(), closed.end(), [](const TaskQuestion& a, const TaskQuestion& b) {
        const platform::Instant ca = closedDate(a);
        const platform::Instant cb = closedDate(b);
        return ca != cb ? ca > cb : a.id > b.id;
    });

    // Gives a pointer into closed, so closed must not be changed or sorted again while answer and
    // withdrawal are in use.
    auto firstWith = [&](QuestionStatus status) -> const TaskQuestion* {
        const auto it = std::find_if(closed.begin(), closed.end(),
                                     [&](const TaskQuestion& q) { return q.status == status; });
        return it == closed.end() ? nullptr : &*it;
    };
    const TaskQuestion* answer = firstWith(QuestionStatus::answered);
    const TaskQuestion* withdrawal = firstWith(QuestionStatus::withdrawn);
    // Only a strictly later withdrawal stays in view. With an answer at 10:00, a withdrawal at
    // 11:00 is shown, while one at 10:00 or 09:00 goes to earlier.
    if (withdrawal && answer && !(closedDate(*withdrawal) > closedDate(*answer)))
        withdrawal = nullptr;

    Arrangement arrangement;
    arrangement.shown = open;
    if (answer)
        arrangement.shown.push_back(*answer);
    if (withdrawal)
        arrangement.shown.push_back(*withdrawal);
    for (const TaskQuestion& question : closed) {
        // Compares by value, so a duplicate equal to a chosen question is left out of earlier too.
        const bool chosen = (answer && question == *answer) || (withdrawal && question == *withdrawal);
        if (!chosen)
            arrangement.earlier.push_back(question);
    }
    return arrangement;
}

std::string earlierCount(const std::vector<TaskQuestion>& earlier)
{
    // True for an empty list as well, which gives "0 earlier answered questions". One withdrawn
    // question among three gives "3 earlier questions".
    const bool allAnswered = std::all_of(earlier.begin(), earlier.end(),
                                         [](const TaskQuestion& q) { return q.status == QuestionStatus::answered; });
    return std::to_string(earlier.size()) + " earlier " + (allAnswered ? "answered " : "") +
           (earlier.size() == 1 ? "question" : "questions");
}

std::string withdrawnNotice(const TaskQuestion& question)
{
    std::vector<std::string> names;
    // Agents are passed over; if only agents were waited on, the list stays empty and the notice
    // is just "Question withdrawn."
    for (const QuestionParty& party : question.waitingOn)
        if (!party.agentName)
            names.push_back(party.displayName());
    return withdrawnNoticeNames(names);
}

std::string withdrawnNoticeNames(const std::vector<std::string>& names)
{
    if (names.empty())
        return "Question withdrawn.";
    return "Question withdrawn. " + joinedList(names, "and") + " no longer " + (names.size() == 1 ? "has" : "have") +
           " it in Waiting on you.";
}

} // namespace kestrove::Copy::Questions
