#pragma once

// The inspector's Details content: the Task's label, planned dates, custom fields, Deliverable,
// parent Task and who captured it, as one column of label and value rows.

#include "Kestrove/Inspector/FieldEntries.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;

namespace kestrove::app {

class AppModel;
class FieldValueEditor;
class InspectorLabelPicker;
class KeyedRows;
class TaskDates;

// ---- Decisions

struct DeliverableLinkLook {
    std::int64_t id = 0;
    std::string letter;
    std::string title;
    RouteColour route = RouteColour::unknown;
    std::string help;

    friend bool operator==(const DeliverableLinkLook&, const DeliverableLinkLook&) = default;
};

struct ParentLinkLook {
    std::int64_t id = 0;
    std::string identifier;
    std::string help;

    friend bool operator==(const ParentLinkLook&, const ParentLinkLook&) = default;
};

// The rows in their order: label, planned dates (always), custom fields, Deliverable, parent,
// capture.
struct DetailsContent {
    std::optional<TaskLabel> label;
    // The Project's labels in display order; none while it is not loaded.
    std::vector<TaskLabel> projectLabels;
    std::vector<FieldRowLook> fieldRows;
    std::vector<FieldEntry> fields;
    std::optional<DeliverableLinkLook> deliverable;
    std::optional<ParentLinkLook> parent;
    // Only when someone other than the Primary Owner captured the Task.
    std::optional<std::string> capturedBy;

    friend bool operator==(const DetailsContent&, const DetailsContent&) = default;
};
DetailsContent detailsContent(const TaskDetail& task, const std::optional<ProjectDetail>& project);

// The detail rows' shared measures.
inline constexpr int detailLabelWidth = 84;
inline constexpr int detailRowHeight = 26;

// ---- View

class InspectorDetails final : public QWidget {
public:
    InspectorDetails(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project,
                     QWidget* parent = nullptr);

    // Equal inputs change nothing. Each row of the same Task takes its change in place where it
    // can, and a row that cannot is made again alone, so a field being typed in keeps its draft and
    // focus whatever else changes; rows that come and go fade, the others gliding.
    void setInputs(TaskDetail task, std::optional<ProjectDetail> project);

    const DetailsContent& content() const noexcept { return content_; }
    TaskDates* dates() const noexcept { return dates_; }
    InspectorLabelPicker* labelPicker() const noexcept { return labelPicker_; }
    // By the editor's identity ("<task id>-<field id>").
    FieldValueEditor* editor(const std::string& identity) const;
    QAbstractButton* deliverableLink() const noexcept { return deliverableLink_; }
    QAbstractButton* parentLink() const noexcept { return parentLink_; }
    // The row labels in order, for tests and accessibility.
    std::vector<QWidget*> rowLabels() const;

    // Opens the Task's Project on this Deliverable, with no remembered stage column.
    void openDeliverable();
    void openParent();

private:
    enum class RowKind { label, dates, field, deliverable, parent, capturedBy };
    struct Row {
        RowKind kind;
        // The field's place in the content's fields.
        std::size_t field = 0;
    };

    // `shown` is what the rows showed before.
    void showRows(const DetailsContent& shown, bool animated);
    QWidget* makeRow(const Row& slot);
    bool updateRow(const Row& slot, QWidget& row, const DetailsContent& shown);

    AppModel& model_;
    TaskDetail task_;
    std::optional<ProjectDetail> project_;
    DetailsContent content_;
    KeyedRows* rows_ = nullptr;
    // What each listed row shows, in order.
    std::vector<Row> shownRows_;
    TaskDates* dates_ = nullptr;
    InspectorLabelPicker* labelPicker_ = nullptr;
    std::map<std::string, FieldValueEditor*> editors_;
    QAbstractButton* deliverableLink_ = nullptr;
    QAbstractButton* parentLink_ = nullptr;
};

} // namespace kestrove::app
