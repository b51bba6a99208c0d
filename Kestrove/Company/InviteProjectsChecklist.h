#pragma once

// The company's open Projects, each with a checkbox, ticking Project ids in a set its owner keeps.
// It sends nothing: forms that send the ids build them from `openProjects`, so an id whose Project
// is no longer shown is never sent.

#include "KestroveKit/Records/ProjectSummary.h"

#include <QCheckBox>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QVBoxLayout;

namespace kestrove {
class WorkspaceStore;
}

namespace kestrove::app {

class AppModel;
class KeyedRows;
class LayoutMotion;
class RouteDot;
class StoreWatch;
class ThemedLabel;

using ProjectIdSet = std::set<std::int64_t>;

struct InviteProjectRow {
    std::int64_t id = 0;
    std::string name;
    std::string key;
    RouteColour route = RouteColour::unknown;
    bool ticked = false;

    friend bool operator==(const InviteProjectRow&, const InviteProjectRow&) = default;
};

struct InviteProjectsChecklistModel {
    std::vector<InviteProjectRow> rows;
    // Shown in place of the rows when no Project is open.
    std::optional<std::string> emptyText;

    friend bool operator==(const InviteProjectsChecklistModel&, const InviteProjectsChecklistModel&) = default;
};

// The Projects that are not archived, by name as the locale sorts names (case ignored, numbers
// by value); Projects whose names compare equal keep the store's order.
std::vector<ProjectSummary> openProjects(const std::vector<ProjectSummary>& projects, std::string_view locale);
InviteProjectsChecklistModel inviteProjectsChecklistModel(const std::vector<ProjectSummary>& projects,
                                                          const ProjectIdSet& selection, std::string_view locale);
// The ticked ids of the Projects shown, in list order: what a form may send.
std::vector<std::int64_t> chosenOpenProjectIds(const std::vector<ProjectSummary>& projects,
                                               const ProjectIdSet& selection, std::string_view locale);

// One Project's checkbox: the box, then the route dot, name and key; the whole row takes clicks.
class InviteProjectCheck final : public QCheckBox {
public:
    InviteProjectCheck(const InviteProjectRow& row, QWidget* parent = nullptr);
    std::int64_t projectId() const noexcept { return id_; }
    // The Project renamed or given another key or colour: the box takes it in place, its words
    // crossing over, so the keyboard and the pointer stay on it. The tick is the owner's to set.
    void setRow(const InviteProjectRow& row);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool hitButton(const QPoint& position) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    int indicatorRoom() const;

    std::int64_t id_;
    QWidget* label_ = nullptr;
    RouteDot* dot_ = nullptr;
    ThemedLabel* name_ = nullptr;
    ThemedLabel* key_ = nullptr;
    LayoutMotion* motion_ = nullptr;
};

class InviteProjectsChecklist final : public QWidget {
    Q_OBJECT

public:
    // The owner's set, read and written through the pair.
    struct Selection {
        std::function<ProjectIdSet()> get;
        std::function<void(ProjectIdSet)> set;
    };

    InviteProjectsChecklist(AppModel& model, Selection selection, QWidget* parent = nullptr);

    // The store's open Projects in the order the checklist lists them.
    static std::vector<ProjectSummary> openProjects(const WorkspaceStore& store);

    // The room between items is the container's to decide (7 points in the invite sheet).
    void setItemSpacing(int spacing);
    // Reads the owner's set again, after the owner changed it.
    void refresh();

    const InviteProjectsChecklistModel& shown() const noexcept { return shown_; }
    // Null when that Project has no row.
    InviteProjectCheck* check(std::int64_t projectId) const;
    QWidget* emptyLabel() const noexcept { return empty_; }

signals:
    // After a tick or untick was written to the owner's set.
    void selectionChanged();

private:
    void apply();
    void toggled(std::int64_t projectId, bool ticked);

    AppModel& model_;
    Selection selection_;
    InviteProjectsChecklistModel shown_;
    QVBoxLayout* column_ = nullptr;
    QWidget* empty_ = nullptr;
    KeyedRows* rows_ = nullptr;
    std::vector<InviteProjectCheck*> checks_;
    StoreWatch* watch_ = nullptr;
};

} // namespace kestrove::app
