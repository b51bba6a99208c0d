#pragma once

// What a question composer shows when it is made: closed and empty for a new question; open with
// the question's words and its mentions already chosen when it edits one. Files already attached to
// an edited question stay with the question and are not among the composer's own.

#include "KestroveKit/Agents/MentionCandidate.h"
#include "KestroveKit/Records/TaskQuestion.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

struct QuestionComposerStart {
    bool open = false;
    std::string draft;
    std::vector<MentionCandidate> chosen;
    MentionPickerState picker;

    static QuestionComposerStart make(const std::optional<TaskQuestion>& editing);

    friend bool operator==(const QuestionComposerStart&, const QuestionComposerStart&) = default;
};

} // namespace kestrove::app
