#pragma once

// The list mode of the Project screen: the Tasks the screen's filters let through as one scrolling
// list, in sections by Deliverable with subtasks nested under their parents and the section
// headers pinned while their rows pass beneath. Its decisions are ProjectListModel's; rows are
// built only as they come into view (and let go once far out of it), so a Project of hundreds of
// Tasks costs no more than a screenful of rows. Moves, label changes and deletions go through the
// model and the store; the list shows what the screen hands it next.

#include "Kestrove/Board/DeleteTaskConfirmation.h"
#include "Kestrove/ProjectScreen/ProjectListModel.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskLabel.h"

#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QScrollArea;

namespace kestrove::app {

class AppModel;
class EmptyState;
class InsertionLine;
class LayoutMotion;
class ListRow;
struct CardClock;
struct ListRowInputs;
class PriorityDrag;

class ProjectList final : public QWidget {
    Q_OBJECT

public:
    using Entry = ProjectListEntry;
    using ListSection = ProjectListSection;

    ProjectList(AppModel& model, ProjectDetail project, std::vector<TaskSummary> tasks, QWidget* parent = nullptr);
    ~ProjectList() override;

    // The Project and the Tasks to list, in any order; nothing happens when both are unchanged.
    void setInputs(ProjectDetail project, std::vector<TaskSummary> tasks);

    const ProjectDetail& project() const noexcept { return project_; }
    const std::vector<TaskSummary>& tasks() const noexcept { return tasks_; }
    const std::vector<ListSection>& sections() const noexcept { return sections_; }
    const ProjectListLayout& layoutPlan() const noexcept { return layout_; }
    std::optional<std::int64_t> selected() const noexcept { return selected_; }
    const std::optional<TaskToDelete>& deleting() const noexcept { return deleting_; }
    PriorityDrag& drag() const noexcept { return *drag_; }

    // The keys: each answers whether it took the key.
    bool selectNext();
    bool selectPrevious();
    bool openSelected();
    // The selected row's menu, opened by the row; false with no row selected.
    bool openSelectedRowMenu();

    // Moves the Task to the place through the model (nothing without a place).
    void place(const TaskSummary& task, std::optional<TaskPlace> place);
    // A sibling dropped at a place; nothing for a Task the list no longer holds.
    void dropTask(std::int64_t taskId, TaskPlace place);

    // The row's menu as it stands now; none for a Task not listed.
    std::optional<ProjectListMenu> menuFor(std::int64_t taskId) const;
    // Fills `menu` with the row's commands, each acting on the list while it lives.
    void fillMenu(QMenu& menu, std::int64_t taskId);

    QScrollArea* scrollArea() const noexcept { return scroll_; }
    QWidget* canvas() const noexcept { return canvas_; }
    // The row built for the Task now; none for one out of view or not listed.
    ListRow* rowView(std::int64_t taskId) const;
    std::size_t builtRowCount() const;
    QWidget* headerView(const std::string& sectionId) const;
    // Shown while there is nothing to list; null otherwise.
    EmptyState* emptyState() const noexcept;
    InsertionLine* insertionLine() const noexcept { return line_; }
    DeleteTaskConfirmation* deleteConfirmation() const noexcept { return confirmation_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Views;
    struct Located {
        const ListSection* section = nullptr;
        const Entry* entry = nullptr;
    };

    void recompute();
    void apply(bool animated);
    // Sizes the canvas to the view and places what it holds there.
    void layOut(bool animated);
    // The rows' width: the view's, less the side padding on either side.
    int rowWidth() const;
    void applyHeaders(bool animated);
    void raiseHeaders();
    // Builds the rows in view, and up to `marginRows` of those in the margin about it.
    void applyRows(bool animated, std::size_t marginRows);
    void applyLine();
    void applyEmpty(bool animated);
    ListRow* makeRow(ListRowInputs inputs, const CardClock& clock);
    void attachRow(ListRow& row);
    void retire(ListRow* row, bool fade);
    void select(std::int64_t taskId, bool scroll);
    // Tells where the keyboard is after the selection or the rows changed.
    void tellSelection();
    void scrollToCentre(std::int64_t taskId);
    Located locate(std::int64_t taskId) const;
    std::optional<TaskCode> codeOf(const TaskSummary& task) const;
    ListRowInputs rowInputs(const Entry& entry, bool showsLabel, bool selected) const;
    void assignLabel(const TaskLabel& label, std::int64_t taskId);

    AppModel& model_;
    ProjectDetail project_;
    std::vector<TaskSummary> tasks_;
    std::vector<ListSection> sections_;
    ProjectListLayout layout_;
    std::vector<std::int64_t> order_;
    std::map<std::int64_t, int> positions_;
    std::optional<std::int64_t> selected_;
    std::optional<TaskToDelete> deleting_;
    std::shared_ptr<PriorityDrag> drag_;
    bool focusedOnce_ = false;
    QScrollArea* scroll_ = nullptr;
    QWidget* canvas_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    InsertionLine* line_ = nullptr;
    DeleteTaskConfirmation* confirmation_ = nullptr;
    std::unique_ptr<Views> views_;
};

} // namespace kestrove::app
