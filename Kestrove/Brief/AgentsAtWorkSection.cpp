#include "Kestrove/Brief/AgentsAtWorkSection.h"

#include "Kestrove/Board/AgentStepSlot.h"
#include "Kestrove/Brief/MenuBarRow.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Copy/CopyAgentApps.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrove::app {

AgentAtWorkRowContent agentAtWorkRowContent(const AgentAtWork& agent, std::string_view person, TimeReference time,
                                            std::string_view zone, std::string_view locale)
{
    AgentAtWorkRowContent row;
    row.agent = agent.agent;
    row.identifier = agent.task.identifier;
    row.step = agent.step;
    row.sentence = Copy::AgentsAtWork::stepSentence(agent.agent, person, agent.step, time, zone, locale);
    row.time = Copy::AgentsAtWork::clock(agent.step.at, time, zone, locale);
    row.tooltip = agent.task.identifier + " \u00B7 " + agent.task.title;
    row.accessibleName = agent.task.identifier + ". " + row.sentence;
    return row;
}

AgentsAtWorkSection::AgentsAtWorkSection(std::vector<AgentAtWork> agents, std::string person, TimeReference time,
                                         Open open, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("agentsAtWork"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new ThemedLabel(qt(Copy::AgentsAtWork::title), Tokens::Palette::text3, this);
    heading->setObjectName(QStringLiteral("agentsHeading"));
    heading->setFont(systemFont(11, QFont::DemiBold));
    heading->setContentsMargins(6, 0, 6, 2);
    column->addWidget(heading);

    const std::string zone = platform::currentZoneIdentifier();
    const std::string locale = platform::userLocale();
    for (const AgentAtWork& agent : agents) {
        const auto& row = rows_.emplace_back(agentAtWorkRowContent(agent, person, time, zone, locale));
        auto* button = new MenuBarRow(28, [open, agent] { if (open) open(agent); }, this);
        button->setObjectName(QStringLiteral("agentRow"));
        button->setToolTip(qt(row.tooltip));
        button->setAccessibleName(qt(row.accessibleName));
        auto& label = button->label();
        auto* body = label.parentWidget();
        label.addWidget(new AgentMark(row.agent, 18, body), 0, Qt::AlignVCenter);
        auto* identifier = new ThemedLabel(qt(row.identifier), Tokens::Palette::text2, body);
        identifier->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
        identifier->setElided(true);
        identifier->setFixedWidth(58);
        label.addWidget(identifier, 0, Qt::AlignVCenter);
        label.addWidget(new AgentStepLine(row.step, row.sentence, false, body), 1, Qt::AlignVCenter);
        auto* stepTime = new ThemedLabel(qt(row.time), Tokens::Palette::text3, body);
        stepTime->setObjectName(QStringLiteral("stepTime"));
        stepTime->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
        stepTime->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        label.addWidget(stepTime, 0, Qt::AlignVCenter);
        column->addWidget(button);
        buttons_.push_back(button);
    }
}

} // namespace kestrove::app
