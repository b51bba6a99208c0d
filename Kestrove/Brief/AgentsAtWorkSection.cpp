/*
 * Turns the working agents into formatted rows and keeps a keyed list of row widgets in step with
 * them. Data comes in through setAgents, which stores the agents, formats one content record for
 * each at the same index, and gives the list its keys with two callbacks: one builds a widget, the
 * other refreshes a kept one. The agents and their records thus run in parallel, while the list
 * has the heading at place 0 and the agents from place 1. A click finds its way back to the stored
 * agent by the Task's id.
 */
#include "Kestrove/Brief/AgentsAtWorkSection.h"

#include "Kestrove/Board/AgentStepSlot.h"
#include "Kestrove/Brief/MenuBarRow.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Copy/CopyAgentApps.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdint>
#include <utility>

namespace kestrove::app {

// Formats without touching a widget, so the result rests on the arguments alone. The sentence is
// used twice: for the step line and at the end of the accessible name.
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

namespace {

// The heading is listed with the rows, to come and go with them; it only fades.
RowKey agentsHeadingKey() { return std::string("heading"); }

} // namespace

AgentsAtWorkSection::AgentsAtWorkSection(Open open, QWidget* parent) : QWidget(parent), open_(std::move(open))
{
    setObjectName(QStringLiteral("agentsAtWork"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    KeyedRowsMotion motion;
    motion.fadesOnly = [](const RowKey& id) { return id == agentsHeadingKey(); };
    // An agent that comes where another goes waits until that one's words have faded: the two never
    // lie over each other.
    motion.comesOnceLeavingFaded = true;
    motion.comesWhenClear = true;
    list_ = new KeyedRows(*column, 0, std::move(motion));
    // The menu-bar panel fits its height to what it shows in its own motion.
    list_->hidesEmptyBox();
    // The empty start takes the same path as later updates. The time reference given here formats
    // nothing, as there is no agent to loop over.
    setAgents({}, {}, TimeReference{});
}

void AgentsAtWorkSection::setAgents(std::vector<AgentAtWork> agents, std::string person, TimeReference time)
{
    // Stored before the list is updated, because makeRow reads agents_ and rows_ by index while
    // setRows runs.
    agents_ = std::move(agents);
    const std::string zone = platform::currentZoneIdentifier();
    const std::string locale = platform::userLocale();
    rows_.clear();
    std::vector<std::int64_t> ids;
    for (const AgentAtWork& agent : agents_) {
        rows_.push_back(agentAtWorkRowContent(agent, person, time, zone, locale));
        ids.push_back(agent.task.id);
    }
    std::vector<RowKey> keys;
    // Without agents there is no key at all, so the heading goes too. With two agents the keys are
    // heading, first, second, and the second, at place 2, reads rows_[1].
    if (!ids.empty()) keys.push_back(agentsHeadingKey());
    // The index arithmetic below counts on one key for each id, in the order of the agents.
    for (RowKey& key : distinctRowKeys(rowKeys(ids))) keys.push_back(std::move(key));
    // The rows' places in `keys` are one after their agents'.
    list_->setRows(
        keys,
        [this](const RowKey&, std::size_t index) -> QWidget* {
            if (index == 0) return makeHeading();
            return makeRow(index - 1);
        },
        [this](const RowKey&, QWidget& row, std::size_t index) {
            // The row stays with its Task, under the pointer too, when another agent takes it.
            if (index > 0) showRow(static_cast<MenuBarRow&>(row), rows_[index - 1]);
            return true;
        });
    // Collected afresh after each update, since rows may have come, gone or moved. The cast relies
    // on makeRow having made each widget after place 0.
    buttons_.clear();
    const auto& rows = list_->rows();
    for (std::size_t i = 1; i < rows.size(); ++i) buttons_.push_back(static_cast<MenuBarRow*>(rows[i]));
}

QWidget* AgentsAtWorkSection::makeHeading()
{
    auto* heading = new ThemedLabel(qt(Copy::AgentsAtWork::title), Tokens::Palette::text3, this);
    heading->setObjectName(QStringLiteral("agentsHeading"));
    heading->setFont(systemFont(11, QFont::DemiBold));
    heading->setContentsMargins(6, 0, 6, 2);
    return heading;
}

// The object names given to the parts matter: showRow finds the parts by them, and a part it can't
// find is left as it was.
MenuBarRow* AgentsAtWorkSection::makeRow(std::size_t index)
{
    const auto& row = rows_[index];
    // The click captures the id, not the index: a kept row can move to another place, where the
    // old index would name another agent. An id that is no longer listed opens nothing.
    const std::int64_t taskId = agents_[index].task.id;
    auto* button = new MenuBarRow(
        28,
        [this, taskId] {
            // The agent as the row shows it at the click.
            for (const AgentAtWork& agent : agents_)
                if (agent.task.id == taskId && open_) return open_(agent);
        },
        this);
    button->setObjectName(QStringLiteral("agentRow"));
    auto& label = button->label();
    auto* body = label.parentWidget();
    auto* mark = new AgentMark(row.agent, 18, body);
    mark->setObjectName(QStringLiteral("agentMark"));
    label.addWidget(mark, 0, Qt::AlignVCenter);
    auto* identifier = new ThemedLabel(qt(row.identifier), Tokens::Palette::text2, body);
    identifier->setObjectName(QStringLiteral("agentIdentifier"));
    identifier->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
    identifier->setElided(true);
    // A fixed width starts the step lines of all rows at the same x; a longer identifier is
    // elided.
    identifier->setFixedWidth(58);
    label.addWidget(identifier, 0, Qt::AlignVCenter);
    auto* line = new AgentStepLine(row.step, row.sentence, false, body);
    line->setObjectName(QStringLiteral("agentStepLine"));
    // The one part with a stretch, so it takes the width the others leave.
    label.addWidget(line, 1, Qt::AlignVCenter);
    auto* stepTime = new ThemedLabel(qt(row.time), Tokens::Palette::text3, body);
    stepTime->setObjectName(QStringLiteral("stepTime"));
    stepTime->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
    stepTime->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    label.addWidget(stepTime, 0, Qt::AlignVCenter);
    button->setToolTip(qt(row.tooltip));
    button->setAccessibleName(qt(row.accessibleName));
    return button;
}

void AgentsAtWorkSection::showRow(MenuBarRow& button, const AgentAtWorkRowContent& row)
{
    button.setToolTip(qt(row.tooltip));
    button.setAccessibleName(qt(row.accessibleName));
    // Another agent's mark takes the old one's place in the row.
    auto* mark = button.findChild<QWidget*>(QStringLiteral("agentMark"));
    // The mark's accessible name stands for the agent it shows. While it matches, the widget
    // stays; otherwise a new one is built.
    if (mark && mark->accessibleName() != qt(row.agent)) {
        auto* fresh = new AgentMark(row.agent, 18, mark->parentWidget());
        fresh->setObjectName(QStringLiteral("agentMark"));
        // replaceWidget hands back the old layout item, which the caller owns, and leaves the old
        // widget alive, hence two deletes. The new mark needs show() because a child added to a
        // visible parent starts hidden.
        delete button.label().replaceWidget(mark, fresh);
        delete mark;
        fresh->show();
    }
    if (auto* identifier = button.findChild<QLabel*>(QStringLiteral("agentIdentifier"))) identifier->setText(qt(row.identifier));
    if (auto* stepTime = button.findChild<QLabel*>(QStringLiteral("stepTime"))) stepTime->setText(qt(row.time));
    // The tiles riffle only to a new step.
    if (auto* line = button.findChild<QWidget*>(QStringLiteral("agentStepLine")))
        static_cast<AgentStepLine*>(line)->setStep(row.step, row.sentence, false);
}

} // namespace kestrove::app
