#pragma once

// The decisions of a Task's discussion, computed from the Task, the signed-in account, a row's
// own state and the clock: which questions show and which fold away, what each row offers, how
// mentions stand out in a body and how an author line reads its time.

#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Copy/QuestionStatusLine.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskQuestion.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

// ---- The section

struct DiscussionLook {
    // False: the section draws nothing at all.
    bool shown = false;
    // The question composer stands under the heading.
    bool showsComposer = false;
    std::vector<TaskQuestion> shownQuestions;
    // Drawn under the fold toggle, only while unfolded.
    std::vector<TaskQuestion> foldedQuestions;
    // The toggle's label; none without folded questions.
    std::optional<std::string> foldLabel;
    bool unfolded = false;
    // "Shown" or "Folded".
    std::string foldValue;

    friend bool operator==(const DiscussionLook&, const DiscussionLook&) = default;
};
DiscussionLook discussionLook(const TaskDetail& task, bool showsFolded);

// ---- One question

// A row's own state; it lives as long as the row.
struct QuestionRowState {
    bool editingQuestion = false;
    bool answering = false;
    std::string draft;
    bool sending = false;
    bool typing = false;

    friend bool operator==(const QuestionRowState&, const QuestionRowState&) = default;
};

struct QuestionStatusLook {
    QuestionStatusLine line;
    std::string symbol;
    ThemedColor symbolColour;
    ThemedColor textColour;
    bool semibold = false;

    friend bool operator==(const QuestionStatusLook&, const QuestionStatusLook&) = default;
};
QuestionStatusLook questionStatusLook(const TaskQuestion& question, QuestionStatusLine line);

struct QuestionRowLook {
    bool askedByMe = false;
    bool hasDraft = false;
    bool answerFieldShown = false;
    bool answerButtonShown = false;
    // 1 while open or answering, else 0.55.
    double opacity = 1;
    // "Reply" to one's own question, else "Answer": the row's button and the send button.
    std::string answerTitle;
    std::string prompt;
    // Where the answer goes; none on one's own question.
    std::optional<std::string> answerNote;
    bool cancelShown = false;
    bool sendEnabled = false;
    // The body is text, not the question composer.
    bool showsBody = true;
    bool showsFiles = false;
    bool compactFiles = false;
    // Edit may show (its edit window is judged by editShown).
    bool editAllowed = false;
    bool withdrawShown = false;

    friend bool operator==(const QuestionRowLook&, const QuestionRowLook&) = default;
};
QuestionRowLook questionRowLook(const TaskQuestion& question, std::optional<std::int64_t> accountId,
                                const QuestionRowState& state);

// The Edit button at one evaluation: allowed, and no edit window or one not yet over.
bool editShown(const TaskQuestion& question, bool editingQuestion, platform::Instant evaluatedAt);
// How often the Edit button looks at the clock again.
inline constexpr std::chrono::seconds editRecheckInterval{30};

// The answer as sent: the draft trimmed of white space and line breaks; none when that leaves
// nothing or a send is already under way.
std::optional<std::string> answerToSend(const QuestionRowState& state);

// ---- Mentions in a body

struct BodyRun {
    std::string text;
    bool mention = false;
    // A mention of the signed-in user.
    bool mentionsMe = false;

    friend bool operator==(const BodyRun&, const BodyRun&) = default;
};
// The body cut into plain text and "@name" mentions: the earliest occurrence first, the longer
// token on equal starts.
std::vector<BodyRun> bodyRuns(std::string_view body, const std::vector<QuestionParty>& mentions,
                              std::optional<std::int64_t> accountId);

// ---- Author lines

struct AuthorLineText {
    // The agent's name, or the person's.
    std::string name;
    // The person an agent wrote for.
    std::optional<std::string> onBehalfOf;
    std::string time;
    // The full date and time: the time's tooltip.
    std::string fullTime;
    bool edited = false;

    friend bool operator==(const AuthorLineText&, const AuthorLineText&) = default;
};
// The clock time for a date of today in the reference's calendar, else the day and time.
AuthorLineText authorLineText(const Person& person, const std::optional<std::string>& agentName,
                              platform::Instant date, bool edited, TimeReference reference, platform::Instant now,
                              std::string_view localZone, std::string_view locale);

} // namespace kestrove::app
