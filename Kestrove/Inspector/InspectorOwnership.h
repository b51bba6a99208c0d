#pragma once

// The inspector's Ownership section: the owner rows with their menus, and the "Add a Co-owner"
// menu the section's header carries. Choices go to the store through the app model at once.

#include "Kestrove/Inspector/InspectorOwnershipModel.h"
#include "KestroveKit/Async/Task.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>

class QAbstractButton;
class QMenu;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class IconButton;

// Sends one choice of an ownership menu through performRetryable with its success text.
Task<void> chooseTaskOwner(QPointer<AppModel> model, std::int64_t taskId, OwnerChoice choice);

// The borderless menu button of the section: a symbol in the link colour that opens its menu.
class OwnerMenuButton final : public QWidget {
public:
    OwnerMenuButton(AppModel& model, std::int64_t taskId, OwnerMenu menu, QWidget* parent = nullptr);

    const OwnerMenu& ownerMenu() const noexcept { return menu_; }
    QMenu* menu() const noexcept { return items_; }
    QAbstractButton* button() const;

private:
    OwnerMenu menu_;
    QMenu* items_ = nullptr;
    IconButton* button_ = nullptr;
};

class OwnerRow final : public QWidget {
public:
    OwnerRow(AppModel& model, std::int64_t taskId, OwnerRowModel row, QWidget* parent = nullptr);

    const OwnerRowModel& row() const noexcept { return row_; }
    // Null without a menu.
    OwnerMenuButton* menuButton() const noexcept { return menu_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    OwnerRowModel row_;
    QWidget* avatar_ = nullptr;
    QWidget* badge_ = nullptr;
    OwnerMenuButton* menu_ = nullptr;
};

class InspectorOwnership final : public QWidget {
public:
    InspectorOwnership(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project,
                       QWidget* parent = nullptr);

    // Equal inputs change nothing.
    void setInputs(TaskDetail task, std::optional<ProjectDetail> project);
    const OwnershipModel& ownership() const noexcept { return shown_; }
    // The header's trailing element; it holds the "Add a Co-owner" menu while there is one.
    QWidget* headerAccessory() const noexcept { return accessory_; }
    OwnerMenuButton* addCoOwnerButton() const noexcept { return addMenu_; }
    // The rows in order: Primary Owner, Execution Owner, co-owners (leaving ones excluded).
    std::vector<OwnerRow*> rows() const;

private:
    void recompute();
    void apply(const OwnershipModel& next);

    AppModel& model_;
    TaskDetail task_;
    std::optional<ProjectDetail> project_;
    OwnershipModel shown_;
    bool applied_ = false;
    QVBoxLayout* stack_ = nullptr;
    QWidget* accessory_ = nullptr;
    OwnerMenuButton* addMenu_ = nullptr;
    OwnerRow* primary_ = nullptr;
    OwnerRow* execution_ = nullptr;
    // Co-owner rows by person id, in the Task's order.
    std::vector<std::pair<std::int64_t, OwnerRow*>> coOwners_;
};

} // namespace kestrove::app
