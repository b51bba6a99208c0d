/*
 * Fills a fixed square with an agent's mark or a person's avatar, chosen once at construction.
 */
#include "Kestrove/TaskPage/AuthorMark.h"

#include "Kestrove/Controls/Avatar.h"

#include <QHBoxLayout>

namespace kestrove::app {

AuthorMark::AuthorMark(const Person& person, const std::optional<std::string>& agentName, double size,
                       QWidget* parent)
    : QWidget(parent), agent_(agentName.has_value())
{
    setObjectName(QStringLiteral("authorMark"));
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // The name's presence decides, not its content: an empty agent name still gives an agent's
    // mark.
    if (agentName)
        box->addWidget(new AgentMark(*agentName, size, this));
    else
        box->addWidget(new Avatar(person, size, AvatarRole::plain, this));
    // The cast drops any fraction: 20.5 gives a square of 20.
    setFixedSize(static_cast<int>(size), static_cast<int>(size));
}

} // namespace kestrove::app
