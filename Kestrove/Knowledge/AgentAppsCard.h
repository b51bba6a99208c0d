#pragma once

// The design and agent apps in which coding agents have recorded work on one Project: a row per
// app with its tile, name, when work was last recorded and on which Task, and a switch that turns
// recording in that app on or off. Only leads and admins use the switches; apps the server calls
// dormant fold away under one row. The switch action is the caller's, and the switch always shows
// the record's value: it changes when the caller brings a new record.

#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Copy/CopyAgentApps.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/ProjectAgentApp.h"
#include "Platform/Calendar.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QPainterPath;
class QRectF;

namespace kestrove {
class Executor;
}

namespace kestrove::app {

class GroupedFormSection;
class KestroveSwitch;
class LayoutMotion;
class ThemedLabel;

// The outline of an app's icon in `rect`; closed shapes and open strokes alike, for stroking.
QPainterPath agentAppGlyph(AgentAppIcon icon, const QRectF& rect);

// An app's 24-point tile: its glyph solid on a raised fill while recording is on, dashed on a
// clear tile with a hairline border while it is off.
class AgentAppTile final : public QWidget {
public:
    static constexpr int side = 24;
    AgentAppTile(AgentAppIcon icon, bool on, QWidget* parent = nullptr);
    AgentAppIcon icon() const noexcept { return icon_; }
    bool on() const noexcept { return on_; }
    // Another record of its app: drawn anew, without a passage from the old look.
    void setLook(AgentAppIcon icon, bool on);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AgentAppIcon icon_;
    bool on_;
};

struct AgentAppRowFace {
    std::string key;
    std::string name;
    AgentAppIcon icon = AgentAppIcon::unknown;
    ThemedColor nameColour;
    Copy::AgentApps::Meta meta;
    ThemedColor metaColour;
    bool on = false;
    bool switchEnabled = false;
    // Its own change is being sent.
    bool switching = false;

    friend bool operator==(const AgentAppRowFace&, const AgentAppRowFace&) = default;
};

struct AgentAppsCardFace {
    std::string title;
    std::string footnote;
    // The apps in use, in the record's order.
    std::vector<AgentAppRowFace> rows;
    // "Not used lately: …" when at least one app is dormant.
    std::optional<std::string> foldLine;
    std::string foldHint;
    // The dormant apps, in the record's order; shown under the fold row while unfolded.
    std::vector<AgentAppRowFace> dormantRows;
    bool dormantShown = false;

    friend bool operator==(const AgentAppsCardFace&, const AgentAppsCardFace&) = default;
};

AgentAppsCardFace agentAppsCardFace(const std::vector<ProjectAgentApp>& apps, bool isLead, platform::Instant now,
                                    const platform::Calendar& calendar, std::string_view locale,
                                    const std::set<std::string>& switching, bool showsDormant);

class AgentAppsCard final : public QWidget {
public:
    // Turns recording in one app on or off; throws nothing (the caller reports a failure).
    using SetEnabled = std::function<Task<void>(ProjectAgentApp, bool)>;

    // `now` words the days of the recordings for the life of the card; the switch actions run on
    // `executor`.
    AgentAppsCard(std::vector<ProjectAgentApp> apps, bool isLead, SetEnabled setEnabled, platform::Instant now,
                  std::shared_ptr<Executor> executor, QWidget* parent = nullptr);
    ~AgentAppsCard() override;

    // The record brought anew (after a switch, say); the card's own state stays.
    void setApps(std::vector<ProjectAgentApp> apps);
    // Whether the user leads the Project (or administers the company), as it changes.
    void setLead(bool isLead);
    const std::vector<ProjectAgentApp>& apps() const noexcept { return apps_; }
    const std::set<std::string>& switching() const noexcept { return switching_; }
    bool showsDormant() const noexcept { return showsDormant_; }
    AgentAppsCardFace face() const;

    // As the app's switch does when flipped to `on`.
    void flip(const std::string& key, bool on);
    // As the fold row does.
    void toggleDormant();

    KestroveSwitch* switchFor(const std::string& key) const;
    QWidget* rowFor(const std::string& key) const;
    QAbstractButton* foldRow() const noexcept { return fold_; }
    ThemedLabel* footnoteLabel() const noexcept { return footnote_; }

private:
    static Task<void> runSwitch(QPointer<AgentAppsCard> card, SetEnabled setEnabled, ProjectAgentApp app, bool on);
    void rebuild();
    void refresh();
    void switchEnded(const std::string& key);

    std::vector<ProjectAgentApp> apps_;
    bool isLead_;
    SetEnabled setEnabled_;
    platform::Instant now_;
    platform::Calendar calendar_;
    std::shared_ptr<Executor> executor_;
    std::set<std::string> switching_;
    bool showsDormant_ = false;

    ThemedLabel* footnote_ = nullptr;
    GroupedFormSection* box_ = nullptr;
    QAbstractButton* fold_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    std::map<std::string, QWidget*> rows_;
    std::map<std::string, KestroveSwitch*> switches_;
};

} // namespace kestrove::app
