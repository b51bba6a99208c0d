#pragma once

// The signal board's last cell: whether the user's coding agents are connected and working.
// Clicking it opens Settings on its agents tab.

#include "KestroveKit/Agents/ToolRunning.h"
#include "KestroveKit/Design/RGBA.h"
#include "Platform/Time.h"

#include <QAbstractButton>

#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct AgentHealth;
}

namespace kestrove::app {

class AppModel;

struct AgentsCellFace {
    // No health yet: the empty mark and "Checking agents".
    bool checking = true;
    // The agents drawn as marks, at most two, and their size.
    std::vector<std::string> marks;
    double markSize = 24;
    std::string symbol;
    RGBA symbolColour;
    std::string status;
    std::string hint;
    std::string tooltip;

    friend bool operator==(const AgentsCellFace&, const AgentsCellFace&) = default;
};

AgentsCellFace agentsCellFace(const std::optional<AgentHealth>& health, const std::vector<PluginAgent>& turnedOff,
                              platform::Instant now);

class AgentsCell final : public QAbstractButton {
public:
    explicit AgentsCell(AppModel& model, QWidget* parent = nullptr);

    const AgentsCellFace& face() const noexcept { return face_; }
    // Reads the store's agents and the plugin's turned-off record again.
    void refresh();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void open();
    void rebuildMarks();

    AppModel& model_;
    AgentsCellFace face_;
    QWidget* marks_ = nullptr;
    double hover_ = 0;
};

} // namespace kestrove::app
