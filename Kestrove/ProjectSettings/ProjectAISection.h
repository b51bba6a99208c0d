#pragma once

// The AI and agents section of a Project's settings: the switch that lets the server's AI work on
// the Project, with what it did this month, and the card of the agent apps used on the Project.
// It keeps no copy of a setting: everything redraws from the store's record of the Project, so a
// failed save shows the stored value again.

#include "Kestrove/ProjectSettings/ProjectSettingsSections.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QVBoxLayout;

namespace kestrove::app {

class AgentAppsCard;
class AppModel;
class KestroveSwitch;
class LayoutMotion;
class LimitedLines;
class ThemedLabel;

struct ProjectAIGroupFace {
    std::string label;
    std::string detail;
    bool on = false;
    bool switchEnabled = false;
    // Its change is being sent.
    bool switchBusy = false;
    // "This month" and its jobs and spend; only while the company has a provider.
    std::optional<std::string> thisMonth;

    friend bool operator==(const ProjectAIGroupFace&, const ProjectAIGroupFace&) = default;
};

struct ProjectAISectionFace {
    std::optional<ProjectAIGroupFace> ai; // only with the record's `ai`
    bool showsApps = false;               // only with the record's `agentApps`

    friend bool operator==(const ProjectAISectionFace&, const ProjectAISectionFace&) = default;
};

ProjectAISectionFace projectAISectionFace(const ProjectDetail& project, const std::optional<CompanyRef>& company,
                                          bool switchingAI);

class ProjectAISection final : public QWidget {
public:
    // Where "a change of the AI switch is being saved" is kept: the settings sheet's state while
    // the section is in one, the section's own otherwise.
    struct SwitchingState {
        std::function<bool()> read;
        std::function<void(bool)> write;
    };

    ProjectAISection(AppModel& model, std::int64_t projectId, QWidget* parent = nullptr,
                     SwitchingState switching = {});
    ~ProjectAISection() override;

    std::int64_t projectId() const noexcept { return projectId_; }
    bool switchingAI() const;
    // After the store or the switching state changed elsewhere.
    void refresh();
    ProjectAISectionFace face() const;

    // As the AI switch does when flipped to `on`.
    void switchAI(bool on);

    // What the section shows; none while it shows no AI group or no card.
    KestroveSwitch* aiSwitch() const noexcept { return showsGroup() ? switch_ : nullptr; }
    LimitedLines* aiDetail() const noexcept { return showsGroup() ? detail_ : nullptr; }
    ThemedLabel* thisMonthValue() const noexcept
    {
        return showsGroup() && !thisMonthRow_->isHidden() ? thisMonth_ : nullptr;
    }
    AgentAppsCard* appsCard() const noexcept;

private:
    static Task<void> saveAI(QPointer<AppModel> model, QPointer<ProjectAISection> section, std::int64_t projectId,
                             bool on);
    std::optional<ProjectDetail> project() const;
    void setSwitchingAI(bool switching);
    // What the switch tells of the line under its title.
    void tellDetail(const ProjectAIGroupFace& ai);
    bool showsGroup() const noexcept { return group_ && !group_->isHidden(); }
    void buildGroup();
    void buildApps();
    // Makes what the face shows, building a group or the card when it first comes; what goes is
    // hidden, kept for when it comes again.
    void showInPlace(const ProjectAISectionFace& face);

    QPointer<AppModel> model_;
    std::int64_t projectId_;
    SwitchingState switching_;
    bool switchingAI_ = false;
    std::optional<ProjectAISectionFace> shown_;

    QVBoxLayout* column_ = nullptr;
    QWidget* group_ = nullptr;
    KestroveSwitch* switch_ = nullptr;
    ThemedLabel* label_ = nullptr;
    // The switch tells the detail line, which is then not read again.
    bool tellsDetail_ = false;
    LimitedLines* detail_ = nullptr;
    ThemedLabel* thisMonth_ = nullptr;
    // Hidden while the company has no provider.
    QWidget* thisMonthRow_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    AgentAppsCard* apps_ = nullptr;
};

// The section's body in the Project settings sheet, its switching state the sheet's.
class ProjectAISettingsBody final : public SettingsSectionBody {
public:
    ProjectAISettingsBody(ProjectSettingsSheet& sheet, QWidget* parent);
    void refresh() override;
    ProjectAISection* section() const noexcept { return section_; }

private:
    ProjectAISection* section_ = nullptr;
};

} // namespace kestrove::app
