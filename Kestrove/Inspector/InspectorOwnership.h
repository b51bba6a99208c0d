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
class QHBoxLayout;
class QMenu;
class QSpacerItem;
class QVBoxLayout;

namespace kestrove::app {

struct Animation;

class AppModel;
class IconButton;
class KeyedRows;
class LayoutMotion;
class ThemedLabel;

// Sends one choice of an ownership menu through performRetryable with its success text.
Task<void> chooseTaskOwner(QPointer<AppModel> model, std::int64_t taskId, OwnerChoice choice);

// The borderless menu button of the section: a symbol in the link colour that opens its menu.
class OwnerMenuButton final : public QWidget {
public:
    OwnerMenuButton(AppModel& model, std::int64_t taskId, OwnerMenu menu, QWidget* parent = nullptr);

    // Takes another menu in place: the button, and keyboard focus on it, stay.
    void setMenu(std::int64_t taskId, OwnerMenu menu);
    const OwnerMenu& ownerMenu() const noexcept { return menu_; }
    QMenu* menu() const noexcept { return items_; }
    QAbstractButton* button() const;

private:
    void fill();

    AppModel& model_;
    std::int64_t taskId_;
    OwnerMenu menu_;
    QMenu* items_ = nullptr;
    IconButton* button_ = nullptr;
};

class OwnerRow final : public QWidget {
public:
    OwnerRow(AppModel& model, std::int64_t taskId, OwnerRowModel row, QWidget* parent = nullptr);

    // Shows `row` in place, keeping its labels and its menu button.
    void showRow(std::int64_t taskId, const OwnerRowModel& row);
    const OwnerRowModel& row() const noexcept { return row_; }
    // Null without a menu.
    OwnerMenuButton* menuButton() const noexcept { return menu_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showAvatar(const Animation* fade);
    void placeBadge();

    AppModel& model_;
    OwnerRowModel row_;
    QHBoxLayout* line_ = nullptr;
    // The room the agent's mark takes beside the avatar; none without it.
    QSpacerItem* markRoom_ = nullptr;
    ThemedLabel* name_ = nullptr;
    ThemedLabel* caption_ = nullptr;
    QWidget* avatar_ = nullptr;
    QWidget* badge_ = nullptr;
    OwnerMenuButton* menu_ = nullptr;
    LayoutMotion* motion_ = nullptr;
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
    QVBoxLayout* stack_ = nullptr;
    // The Primary Owner's and the Execution Owner's rows by role, the co-owners' by person.
    KeyedRows* rows_ = nullptr;
    QWidget* accessory_ = nullptr;
    OwnerMenuButton* addMenu_ = nullptr;
};

} // namespace kestrove::app
