/*
 * Matches hook texts exactly, so an unfamiliar one means neither that hooks were kept nor that
 * there is a problem.
 */
#include "KestroveKit/Records/SetupAnswer.h"

namespace kestrove {

bool SetupAnswerLine::keptExistingHooks() const
{
    return hook == "husky" || hook == "lefthook" || hook == "hooks_path";
}

std::optional<std::string> SetupAnswerTemplate::problem() const
{
    if (hook != "manual" && hook != "failed")
        return std::nullopt;
    return message ? *message : std::string(fallbackProblem);
}

} // namespace kestrove
