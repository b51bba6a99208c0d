#pragma once

// The views of a connection's plugin fix: the buttons that apply it and the explanation with the
// commands it runs. Both redraw from the plugin model whenever it changes; the work a button
// starts runs in the model, so it carries on when the row goes away.

#include "Kestrove/Agents/PluginFix.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QAbstractButton;
class QHBoxLayout;
class QVBoxLayout;

namespace kestrove {
class Executor;
}

namespace kestrove::app {

class AgentPluginModel;

class PluginFixAction final : public QWidget {
public:
    // `confirmRemoval` is called by the plain-server fix's button, which removes nothing itself.
    PluginFixAction(PluginFix fix, std::shared_ptr<AgentPluginModel> plugins, std::string serverURL,
                    std::function<void()> confirmRemoval, std::shared_ptr<Executor> executor,
                    QWidget* parent = nullptr);

    const PluginFix& fix() const noexcept { return fix_; }
    void setFix(PluginFix fix);
    // The buttons shown, in order.
    std::vector<QAbstractButton*> buttons() const;

private:
    void rebuild();
    void press(PluginFixButton::Does does);

    PluginFix fix_;
    std::shared_ptr<AgentPluginModel> plugins_;
    std::string serverURL_;
    std::function<void()> confirmRemoval_;
    std::shared_ptr<Executor> executor_;
    QHBoxLayout* row_ = nullptr;
    std::vector<PluginFixButton> shown_;
    bool built_ = false;
};

class PluginFixDetail final : public QWidget {
public:
    PluginFixDetail(PluginFix fix, AgentHealth::State state, std::shared_ptr<AgentPluginModel> plugins,
                    std::string homePath, std::shared_ptr<Executor> executor, QWidget* parent = nullptr);

    void setFix(PluginFix fix, AgentHealth::State state);
    bool showsCommands() const noexcept { return showsCommands_; }
    void setShowsCommands(bool shows);
    PluginFixText text() const;
    // "What it runs", while the commands fold away; null otherwise.
    QAbstractButton* commandsToggle() const noexcept { return toggle_; }

private:
    void rebuild();

    PluginFix fix_;
    AgentHealth::State state_;
    std::shared_ptr<AgentPluginModel> plugins_;
    std::string homePath_;
    std::shared_ptr<Executor> executor_;
    bool showsCommands_ = false;
    QVBoxLayout* column_ = nullptr;
    QAbstractButton* toggle_ = nullptr;
    std::optional<PluginFixText> shown_;
    bool shownCommands_ = false;
};

} // namespace kestrove::app
