#pragma once

// The inspector's stack of sections with the view state they share: each section's frame (its
// header, hairline and spacing), the Ownership, Client and Maintenance content and the footer.
// The Details, Readiness and Code sections hold the content widgets placed in their hosts.

#include "Kestrove/Inspector/TaskInspectorModel.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kestrove::app {

class AgentContextCard;
class AppModel;
class InspectorClient;
class InspectorCode;
class InspectorDetails;
class InspectorOwnership;
class InspectorReadiness;
class LayoutMotion;
class ProgressLine;
class SmallChangesCounter;
class ThemedLabel;

class TaskInspectorFacts final : public QWidget {
public:
    TaskInspectorFacts(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project,
                       QWidget* parent = nullptr);
    ~TaskInspectorFacts() override;

    // Equal inputs change nothing; the shared view state survives.
    void setInputs(TaskDetail task, std::optional<ProjectDetail> project);

    std::int64_t taskId() const noexcept { return task_.id; }
    const std::vector<InspectorSection>& sections() const noexcept { return sections_; }
    const std::shared_ptr<InspectorFactsState>& state() const noexcept { return state_; }
    const std::optional<MaintenanceFacts>& maintenance() const noexcept { return maintenance_; }
    const InspectorFooter& footer() const noexcept { return footer_; }

    // A section's frame; null for a kind the stack does not draw.
    QWidget* sectionFrame(InspectorSectionKind kind) const;
    // Where a section's content goes (a leading stack with the section's spacing).
    QVBoxLayout* contentStack(InspectorSectionKind kind) const;
    QWidget* footerFrame() const noexcept { return footerFrame_; }
    InspectorOwnership* ownership() const noexcept { return ownership_; }
    InspectorClient* client() const noexcept { return client_; }
    InspectorDetails* details() const noexcept { return details_; }
    InspectorReadiness* readiness() const noexcept { return readiness_; }
    InspectorCode* code() const noexcept { return code_; }
    AgentContextCard* agentContext() const noexcept { return agentContext_; }
    // The Agent context header's token figure, shown once the Task's pack is loaded.
    ThemedLabel* tokenLabel() const noexcept { return tokenLabel_; }
    QLabel* createdLine() const noexcept { return created_; }
    QLabel* updatedLine() const noexcept { return updated_; }

private:
    void recompute();
    // Makes `change`, playing it when it brings or takes a section.
    void change(const std::function<void()>& change);
    std::vector<InspectorSectionKind> listedKinds() const;
    void applyMaintenance();
    void showProgress();

    AppModel& model_;
    TaskDetail task_;
    std::optional<ProjectDetail> project_;
    std::shared_ptr<InspectorFactsState> state_;
    std::vector<InspectorSection> sections_;
    std::optional<MaintenanceFacts> maintenance_;
    bool maintenanceBuilt_ = false;
    InspectorFooter footer_;

    std::map<InspectorSectionKind, QWidget*> frames_;
    std::map<InspectorSectionKind, QVBoxLayout*> contents_;
    QWidget* footerFrame_ = nullptr;
    InspectorOwnership* ownership_ = nullptr;
    InspectorClient* client_ = nullptr;
    InspectorDetails* details_ = nullptr;
    InspectorReadiness* readiness_ = nullptr;
    InspectorCode* code_ = nullptr;
    AgentContextCard* agentContext_ = nullptr;
    ThemedLabel* tokenLabel_ = nullptr;
    QWidget* maintenanceContent_ = nullptr;
    LayoutMotion* maintenanceMotion_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    SmallChangesCounter* counter_ = nullptr;
    ProgressLine* progress_ = nullptr;
    ThemedLabel* complete_ = nullptr;
    ThemedLabel* explanation_ = nullptr;
    QLabel* created_ = nullptr;
    QLabel* updated_ = nullptr;
};

} // namespace kestrove::app
