#pragma once

// Rearranging the company's Projects by drag and drop: Project rows and category headers are drag
// sources, each section of the sidebar is a drop zone. A Project dropped on a section is filed in
// its category (or in none); a category dropped above or below a section moves to that gap.

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "Kestrove/Views/DragTypes.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Records/ProjectCategory.h"
#endif

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class QMimeData;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
template <class K> class KeyedTask;

// ---- Gaps ----------------------------------------------------------------------------------------

// Where a category dragged over a section lands: with no categories 0; over the section of no
// category (or of a category no longer listed) the end; otherwise the section's own index in
// its upper half and the next gap in its lower half (the middle included). `y` is in the
// section's coordinates, its top at 0.
std::int64_t dropGap(const std::vector<ProjectCategory>& categories, std::optional<std::int64_t> zoneCategoryId,
                     double height, double y);
// The insertion line stands above the section when the gap is the section's own index (or when no
// gap is shown), below it otherwise.
bool lineAtTop(const std::vector<ProjectCategory>& categories, std::optional<std::int64_t> zoneCategoryId,
               std::optional<std::int64_t> gap);

// What a drop on a section does.
struct SectionDropOutcome {
    struct Nothing {
        friend bool operator==(Nothing, Nothing) = default;
    };
    struct Category {
        std::int64_t categoryId = 0;
        std::int64_t gap = 0;
        friend bool operator==(Category, Category) = default;
    };
    struct Project {
        std::int64_t projectId = 0;
        std::optional<std::int64_t> categoryId;
        friend bool operator==(const Project&, const Project&) = default;
    };

    std::variant<Nothing, Category, Project> value;
    // The payload carried one of the two types, whether or not its id read.
    bool taken = false;

    friend bool operator==(const SectionDropOutcome&, const SectionDropOutcome&) = default;
};
SectionDropOutcome sectionDrop(const QMimeData& data, const std::vector<ProjectCategory>& categories,
                               std::optional<std::int64_t> zoneCategoryId, double height, double y);

// A drag the zones take: one of this process, carrying a Project or a category.
bool takesSectionDrag(const QMimeData& data, bool ownDrag);

// ---- Hover watch ---------------------------------------------------------------------------------

// Every 0.25 s: once the primary button is up, calls `released` and ends. A drag released outside
// every zone, with no exit reported, so leaves no highlight behind. Cancelled, it looks once more
// and ends.
Task<void> watchDragRelease(std::function<bool()> primaryPressed, std::function<void()> released);

// ---- Sources -------------------------------------------------------------------------------------

// Starts a drag from `handle` once the pointer has moved past the start distance with the
// primary button held; the payload is the id and the name. Does nothing while not enabled.
class DragSource : public QObject {
    Q_OBJECT

public:
    DragSource(QWidget& handle, DragKind kind, bool enabled, std::int64_t id, std::string name);

    void apply(bool enabled, std::int64_t id, std::string name);
    bool enabled() const noexcept { return enabled_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();

    QWidget& handle_;
    DragKind kind_;
    bool enabled_;
    std::int64_t id_;
    std::string name_;
    std::optional<QPoint> pressedAt_;
};

// The drags of this process: views hold back rebuilding what a drag started from until it ends.
class DragRun final : public QObject {
    Q_OBJECT

public:
    static DragRun& instance();
    bool running() const noexcept { return running_ > 0; }

signals:
    void ended();

private:
    friend class DragSource;
    using QObject::QObject;
    int running_ = 0;
};

class ProjectDragSource final : public DragSource {
    Q_OBJECT

public:
    ProjectDragSource(QWidget& row, bool enabled, std::int64_t projectId, std::string name)
        : DragSource(row, DragKind::project, enabled, projectId, std::move(name))
    {
    }
};

class CategoryDragSource final : public DragSource {
    Q_OBJECT

public:
    CategoryDragSource(QWidget& header, bool enabled, std::int64_t categoryId, std::string name)
        : DragSource(header, DragKind::category, enabled, categoryId, std::move(name))
    {
    }
};

// ---- Drop zone -----------------------------------------------------------------------------------

// One section of the sidebar (its header and rows), which takes drops while enabled. `spaceAbove`
// is room above the section that belongs to the zone but not to the section.
class CategoryDropZone final : public QWidget {
    Q_OBJECT

public:
    CategoryDropZone(AppModel& model, bool enabled, std::optional<std::int64_t> categoryId,
                     QWidget* parent = nullptr);
    void apply(bool enabled, std::optional<std::int64_t> categoryId, int spaceAbove);
    QVBoxLayout& content() const noexcept { return *content_; }

    bool enabled() const noexcept { return enabled_; }
    std::optional<std::int64_t> categoryId() const noexcept { return categoryId_; }
    bool projectOver() const noexcept { return projectOver_; }
    std::optional<std::int64_t> categoryGap() const noexcept { return categoryGap_; }
    bool lineAtTop() const;
    // The section's rectangle in the zone's coordinates (without the space above).
    QRect sectionRect() const;
    // The hover watch runs.
    bool watching() const;

    // A drag of this process over the section at `position` (zone coordinates).
    void hover(const QMimeData& data, QPointF position);
    void clearHover();
    // A drop of this process at `position`; false when the payload holds neither type.
    bool receiveDrop(const QMimeData& data, QPointF position);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setLook(bool projectOver, std::optional<std::int64_t> categoryGap);

    AppModel& model_;
    bool enabled_;
    std::optional<std::int64_t> categoryId_;
    int spaceAbove_ = 0;
    QVBoxLayout* content_ = nullptr;
    bool projectOver_ = false;
    std::optional<std::int64_t> categoryGap_;
    // Keyed on whether a hover look shows: runs only while one does.
    KeyedTask<bool>* watch_ = nullptr;
};

// Holds the drop zones and draws their hover looks behind them: the wash over a section a Project
// is dragged over (4 points wider than the section on either side) and the line where a dragged
// category would land.
class DropZoneColumn final : public QWidget {
    Q_OBJECT

public:
    explicit DropZoneColumn(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrove::app
