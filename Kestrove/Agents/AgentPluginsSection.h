#pragma once

// The agent plugin section: one row per coding agent saying whether Kestrove's plugin is on this
// computer, and installing it with the agent's own tool where it is missing. Updates and turning
// the plugin back on are offered on the agent's connection rows instead.

#include "KestroveKit/Agents/ToolRunning.h"

#include <QWidget>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QVBoxLayout;

namespace kestrove::app {

class AgentPluginModel;
class AppModel;
class KeyedRows;
class LayoutMotion;

struct AgentPluginRowFace {
    PluginAgent agent = PluginAgent::claudeCode;
    std::string name;
    std::string status;
    bool attention = false;
    // What the person can do here, and whether it may be pressed now.
    std::optional<std::string> action;
    bool actionEnabled = true;
    // The action is at work: it keeps the keyboard that pressed it.
    bool actionBusy = false;
    // Where to get an agent that is not on this computer.
    std::optional<std::string> guide;
    std::optional<std::string> guideAddress;
    // A failed step's own words, and the commands to run by hand.
    std::optional<std::string> agentWords;
    std::optional<std::string> commandsIntro;
    std::optional<std::string> commands;

    friend bool operator==(const AgentPluginRowFace&, const AgentPluginRowFace&) = default;
};

AgentPluginRowFace agentPluginRowFace(PluginAgent agent, const AgentPluginModel& plugins,
                                      const std::optional<std::string>& expectedVersion);

class AgentPluginsSection final : public QWidget {
public:
    explicit AgentPluginsSection(AppModel& model, QWidget* parent = nullptr);

    std::vector<AgentPluginRowFace> faces() const;
    // As a row's action button.
    void act(PluginAgent agent);

    // The agents' rows, kept by agent across refreshes.
    const KeyedRows* rows() const noexcept { return keyed_; }

private:
    void refresh();
    QWidget* row(const AgentPluginRowFace& face, QWidget* box);
    // Shows `face` in `row`, its lines and buttons made or taken out as it needs them.
    void fill(QWidget& row, const AgentPluginRowFace& face);

    AppModel& model_;
    QVBoxLayout* rows_ = nullptr;
    KeyedRows* keyed_ = nullptr;
    // The rows' card plays their changes: a row that takes fewer lines closes inside it as the
    // row below glides.
    LayoutMotion* card_ = nullptr;
    std::vector<AgentPluginRowFace> shown_;
    bool built_ = false;
};

} // namespace kestrove::app
