/*
 * Turns an optional question into starting state, where no question means that the fields keep
 * their default values.
 */
#include "Kestrove/Decisions/QuestionComposerStart.h"

namespace kestrove::app {

QuestionComposerStart QuestionComposerStart::make(const std::optional<TaskQuestion>& editing)
{
    if (!editing) return {};
    return {.open = true, .draft = editing->body, .chosen = MentionCandidates::forQuestion(*editing), .picker = {}};
}

} // namespace kestrove::app
