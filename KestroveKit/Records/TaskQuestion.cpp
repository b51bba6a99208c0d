/*
 * Works out what a question record does not carry as a field: a party's shown name, its inbox key
 * and a body comparison that ignores surrounding white space.
 */
#include "KestroveKit/Records/TaskQuestion.h"

#include "Platform/Text.h"

namespace kestrove {

std::string QuestionParty::displayName() const
{
    if (agentName)
        return *agentName;
    if (person)
        return person->name;
    return "Someone";
}

std::string TaskQuestion::inboxKey() const { return "question-" + std::to_string(id); }

bool TaskQuestion::isSameBody(std::string_view text) const
{
    return textEquals(platform::trimmed(text), platform::trimmed(body));
}

} // namespace kestrove
