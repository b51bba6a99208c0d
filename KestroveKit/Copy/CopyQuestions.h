#pragma once

#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Copy/QuestionStatusLine.h"
#include "KestroveKit/Records/TaskQuestion.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Texts of a Task's discussion and the question composer, and how the discussion reads: each
// question's status line, which questions stay in view and the notices after a change.
namespace kestrove::Copy::Questions {

inline constexpr std::string_view discussion = "Discussion";
inline constexpr std::string_view discussionNote =
    "Questions to clarify or check this Task. Answers go back to whoever asked.";
inline constexpr std::string_view askPlaceholder = "Ask a question. Type @ to choose who should answer.";
inline constexpr std::string_view uploading = "Uploading";
inline constexpr std::string_view askWaitsForUpload = "Ask waits for the upload";
inline constexpr std::string_view uploadFailed = "A file didn't upload. Remove it or attach it again.";
inline constexpr std::string_view fileTooLarge = "Files can be up to 20 MB.";
inline constexpr std::string_view fileLimit = "A question can carry up to 10 files.";
inline constexpr std::string_view seeInDiscussion =
    "See the question in the Task\u2019s Discussion, with the rest of the conversation.";
inline constexpr std::string_view noLongerOpen = "Someone else answered this question, or it was withdrawn.";
// The discussion's rows and their actions.
inline constexpr std::string_view answer = "Answer";
inline constexpr std::string_view reply = "Reply";
inline constexpr std::string_view yourAnswer = "Your answer";
inline constexpr std::string_view yourReply = "Your reply";
inline constexpr std::string_view edit = "Edit";
inline constexpr std::string_view editHelp = "Change the question. You can until a few minutes after asking.";
inline constexpr std::string_view withdraw = "Withdraw";
inline constexpr std::string_view withdrawHelp = "Take the question back. It leaves Waiting on you for everyone at once.";
inline constexpr std::string_view cancel = "Cancel";
inline constexpr std::string_view undo = "Undo";
inline constexpr std::string_view edited = "Edited";
inline constexpr std::string_view onBehalfOf = " for ";
inline constexpr std::string_view foldShown = "Shown";
inline constexpr std::string_view foldFolded = "Folded";

std::string answerGoesBack(std::string_view name);
std::string answerSent(std::string_view name);
// Nothing without names.
std::optional<std::string> alsoWaiting(const std::vector<std::string>& names);

// `zoneId` and `locale` serve the local clock; the zulu reference reads UTC.
QuestionStatusLine statusLine(const TaskQuestion& question, TimeReference reference, platform::Instant now,
                              std::string_view zoneId, std::string_view locale);

// When a closed question closed: its withdrawal or answer, else its creation.
platform::Instant closedDate(const TaskQuestion& question);

struct Arrangement {
    // Open questions oldest first, then the latest answer and, when it came later, the latest
    // withdrawal.
    std::vector<TaskQuestion> shown;
    // The other closed questions, newest first.
    std::vector<TaskQuestion> earlier;

    friend bool operator==(const Arrangement&, const Arrangement&) = default;
};
Arrangement arrange(const std::vector<TaskQuestion>& questions);

// '3 earlier answered questions', '1 earlier question'.
std::string earlierCount(const std::vector<TaskQuestion>& earlier);
// Names the people (not agents) the question waited on.
std::string withdrawnNotice(const TaskQuestion& question);
std::string withdrawnNoticeNames(const std::vector<std::string>& names);

} // namespace kestrove::Copy::Questions
