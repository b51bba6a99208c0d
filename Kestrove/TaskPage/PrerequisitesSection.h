#pragma once

// The Task page's prerequisites: the Tasks that must be complete before work starts, each with its
// status, stage or override and a menu to start without it or remove it; the Tasks that wait on
// this one; and, for a person who may edit, the line that links one by its identifier. Every
// change is a request whose answer the store keeps; the section redraws from it.

#include "Kestrove/Board/ListRow.h"
#include "Kestrove/TaskPage/PlanRows.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QHBoxLayout;
class QMenu;

namespace kestrove::app {

class AppModel;
class IconButton;
class PlanAddLine;
class PlanPopoverForm;
class SectionHeader;
class ThemedLabel;

struct PrerequisiteRowModel {
    // The link's own id.
    std::int64_t id = 0;
    std::int64_t taskId = 0;
    std::string identifier;
    std::string title;
    std::string statusSymbol;
    ThemedColor statusColour;
    // The stage pill, shown while no override is recorded.
    std::optional<ListRowStage> stage;
    // "Overridden by Ana" or the automatic sentence, with the reason as its help.
    std::optional<std::string> overrideLine;
    std::optional<std::string> overrideHelp;
    bool menuEnabled = false;
    // "Start without it…" in the menu.
    bool offersOverride = false;

    friend bool operator==(const PrerequisiteRowModel&, const PrerequisiteRowModel&) = default;
};

struct PrerequisitesSectionModel {
    std::optional<int> count;
    std::vector<PrerequisiteRowModel> rows;
    // The "Needed by" line; none without dependents.
    std::vector<TaskReference> neededBy;
    bool showsAddLine = false;
    std::string placeholder;

    friend bool operator==(const PrerequisitesSectionModel&, const PrerequisitesSectionModel&) = default;
};
PrerequisitesSectionModel prerequisitesSectionModel(const TaskDetail& task);
// What a typed identifier is sent as: trimmed and upper-cased; none when nothing is left.
std::optional<std::string> cleanedPrerequisite(std::string_view typed);
// "Record override" acts only for a reason with more than white space.
bool overrideReasonAccepted(std::string_view reason);

class PrerequisiteRow final : public QWidget {
public:
    // `open` is given the prerequisite Task's id.
    PrerequisiteRow(PrerequisiteRowModel row, std::function<void(std::int64_t)> open, QWidget* parent = nullptr);

    void setRow(PrerequisiteRowModel row);
    const PrerequisiteRowModel& row() const noexcept { return row_; }
    IconButton* menuButton() const noexcept { return menuButton_; }
    QMenu* menu() const noexcept { return menu_; }
    // The stage pill or the override line, whichever shows.
    QWidget* trailing() const noexcept { return trailing_; }

    // Set by the section: what the menu's entries do.
    std::function<void()> startWithout;
    std::function<void()> remove;

private:
    // `was` is what the row showed before; none when it is new.
    void showRow(const std::optional<PrerequisiteRowModel>& was);

    PrerequisiteRowModel row_;
    std::function<void(std::int64_t)> open_;
    QHBoxLayout* line_ = nullptr;
    QWidget* status_ = nullptr;
    QWidget* openButton_ = nullptr;
    ThemedLabel* identifier_ = nullptr;
    ThemedLabel* title_ = nullptr;
    QWidget* trailing_ = nullptr;
    IconButton* menuButton_ = nullptr;
    QMenu* menu_ = nullptr;
};

class PrerequisitesSection final : public QWidget {
public:
    PrerequisitesSection(AppModel& model, TaskDetail task, bool autofocus, QWidget* parent = nullptr);
    ~PrerequisitesSection() override;

    void setTask(TaskDetail task);
    const PrerequisitesSectionModel& shown() const noexcept { return shown_; }

    SectionHeader* header() const noexcept { return header_; }
    PrerequisiteRow* row(std::int64_t dependencyId) const;
    // Null without dependents.
    QWidget* neededByLine() const;
    PlanAddLine* addLine() const;

    // The link whose override form is open, and the reason kept between openings.
    std::optional<std::int64_t> overriding() const noexcept { return overriding_; }
    const std::string& reason() const noexcept { return reason_; }
    // The open form; null while none is.
    PlanPopoverForm* overrideForm() const;
    void openOverride(std::int64_t dependencyId);

private:
    void apply(bool animated);
    // Shows the section's model, `previousNeededBy` the dependents shown before.
    void showModel(const std::vector<TaskReference>& previousNeededBy, bool animated);
    // Keeps the link of each dependent still listed, in the list's order.
    void showNeededBy();
    bool add(const std::string& typed);
    void recordOverride(std::int64_t dependencyId);
    void closeForm();

    AppModel& model_;
    TaskDetail task_;
    PrerequisitesSectionModel shown_;
    SectionHeader* header_ = nullptr;
    QWidget* neededBy_ = nullptr;
    QHBoxLayout* neededByRow_ = nullptr;
    // By dependent id and the identifier its link reads.
    std::map<std::pair<std::int64_t, std::string>, QAbstractButton*> neededByLinks_;
    PlanAddLine* addLine_ = nullptr;
    PlanRows rows_;
    std::optional<std::int64_t> overriding_;
    std::string reason_;
    QPointer<PlanPopoverForm> form_;
};

} // namespace kestrove::app
