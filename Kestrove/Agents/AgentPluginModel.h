#pragma once

#include "KestroveKit/Agents/PluginUpdater.h"

#include <memory>
#include <utility>

namespace kestrove {
class UserDefaults;
}

namespace kestrove::app {

// The state of the coding-agent plugin screens. Starts with nothing planned, running or found;
// creating it runs nothing.
class AgentPluginModel {
public:
    AgentPluginModel(PluginUpdater updater, std::shared_ptr<UserDefaults> defaults)
        : updater_(std::move(updater)), defaults_(std::move(defaults))
    {
    }

    const PluginUpdater& updater() const noexcept { return updater_; }
    const std::shared_ptr<UserDefaults>& defaults() const noexcept { return defaults_; }

private:
    PluginUpdater updater_;
    std::shared_ptr<UserDefaults> defaults_;
};

} // namespace kestrove::app
