#pragma once

// The menu-bar panel's list of the user's agents that did something in the last ten minutes:
// one row per agent with its mark, the Task's identifier, its step and the step's time.

#include "KestroveKit/Records/AgentAtWork.h"

#include <QWidget>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
enum class TimeReference;
}

namespace kestrove::app {

class AgentStepLine;
class KeyedRows;
class MenuBarRow;

// What one agent's row shows.
struct AgentAtWorkRowContent {
    std::string agent;
    std::string identifier;
    AgentStep step;
    std::string sentence;
    std::string time;
    // The Task's identifier and title joined by a middle dot.
    std::string tooltip;
    // The Task's identifier, a full stop and the sentence.
    std::string accessibleName;

    friend bool operator==(const AgentAtWorkRowContent&, const AgentAtWorkRowContent&) = default;
};
// Times in `time`: `zone` and `locale` give the local clock.
AgentAtWorkRowContent agentAtWorkRowContent(const AgentAtWork& agent, std::string_view person, TimeReference time,
                                            std::string_view zone, std::string_view locale);

class AgentsAtWorkSection final : public QWidget {
public:
    using Open = std::function<void(const AgentAtWork&)>;

    // Hidden while it lists no agent.
    explicit AgentsAtWorkSection(Open open, QWidget* parent = nullptr);

    // Shows the agents in place: an agent's row stays, with its hover and focus, and its step
    // riffles to a new word; a row that comes or goes fades, the others gliding, and with the first
    // or the last the heading and the section's room come or go too.
    void setAgents(std::vector<AgentAtWork> agents, std::string person, TimeReference time);

    const std::vector<AgentAtWorkRowContent>& rows() const noexcept { return rows_; }
    const std::vector<MenuBarRow*>& buttons() const noexcept { return buttons_; }

private:
    QWidget* makeHeading();
    MenuBarRow* makeRow(std::size_t index);
    void showRow(MenuBarRow& button, const AgentAtWorkRowContent& row);

    Open open_;
    std::vector<AgentAtWork> agents_;
    std::vector<AgentAtWorkRowContent> rows_;
    std::vector<MenuBarRow*> buttons_;
    KeyedRows* list_ = nullptr;
};

} // namespace kestrove::app
