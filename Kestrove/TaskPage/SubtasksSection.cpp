/*
 * Turns a Task's record into a header and a card of lines, one for each subtask. The constructor
 * and setInputs both store the record and then run apply(), which rebuilds the header model and
 * hands the subtask ids to the keyed rows. The rows ask back by position for a new line or for an
 * existing one to be brought up to date, reading task_ and route_, so both must be stored before
 * apply() runs.
 */
#include "Kestrove/TaskPage/SubtasksSection.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Dashboard/TaskLine.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/TaskPage/PlanRows.h"
#include "KestroveKit/Copy/CopyPlan.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace {

// The subtasks' card: the surface and a hairline inside its rounded edge; the lines sit within
// the hairline.
class SubtasksCard final : public QWidget {
public:
    explicit SubtasksCard(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("subtasksCard"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(1, 1, 1, 1);
        column->setSpacing(0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // A 1-wide pen is centred on its path, so the inset of 0.5 puts the whole stroke on the
        // outermost pixel, which the layout's margin of 1 leaves free.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(shape, resolve(Tokens::Palette::surface, *this));
        painter.setPen(QPen(resolve(Tokens::Palette::line, *this), 1));
        painter.drawPath(shape);
    }
};

} // namespace

SubtasksHeaderModel subtasksHeaderModel(const TaskDetail& task)
{
    SubtasksHeaderModel header;
    header.count = static_cast<int>(task.subtasks.size());
    if (!task.maintenance) {
        header.title = std::string(Copy::Plan::subtasks);
        return header;
    }
    header.title = std::string(Copy::Plan::smallChanges);
    const auto complete = std::count_if(task.subtasks.begin(), task.subtasks.end(), [](const TaskSummary& subtask) {
        return subtask.stage.category == StageCategory::complete;
    });
    // The room is what the capacity leaves: with a capacity of 5, 2 small changes and 2 complete
    // subtasks, the line gets 2 and 3.
    header.accessory =
        Copy::Plan::smallChangesLine(complete, task.maintenance->capacity - task.maintenance->smallChanges);
    return header;
}

SubtasksSection::SubtasksSection(AppModel& model, TaskDetail task, RouteColour route, QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task)), route_(route)
{
    setObjectName(QStringLiteral("subtasksSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    accessory_ = new ThemedLabel(QString(), Tokens::Palette::text3, this);
    accessory_->setFont(systemFont(11.5));
    // Set before the first apply(), which then finds the same title and does not take the header
    // for a changed one.
    header_ = subtasksHeaderModel(task_);
    headerView_ = new SectionHeader(header_.title, header_.count, accessory_, this);
    column->addWidget(headerView_);
    // A new title takes its width on the curve, the count beside it gliding, as the accessory fades.
    LayoutMotion::setSizeFollows(*headerView_->titleLabel());
    headerMotion_ = new LayoutMotion(*headerView_);
    card_ = new SubtasksCard(this);
    column->addWidget(card_);
    // The lines follow the Task's record on the plan rows' curve, which the count rolls on too.
    KeyedRowsMotion motion;
    motion.animation = planListAnimation();
    lines_ = new KeyedRows(*static_cast<QBoxLayout*>(card_->layout()), 0, std::move(motion));
    lines_->hidesEmptyBox();
    apply();
}

void SubtasksSection::setInputs(TaskDetail task, RouteColour route)
{
    // Equal inputs stop here, so a repeated record starts no motion and touches no line.
    if (task == task_ && route == route_) return;
    task_ = std::move(task);
    route_ = route;
    apply();
}

// The label exists for the section's whole life; null here means that the Task has no allowance.
ThemedLabel* SubtasksSection::accessory() const { return header_.accessory ? accessory_ : nullptr; }

std::vector<TaskLine*> SubtasksSection::lines() const
{
    std::vector<TaskLine*> lines;
    // The cast holds because the factory in apply() makes nothing but TaskLine rows.
    for (QWidget* line : lines_->rows()) lines.push_back(static_cast<TaskLine*>(line));
    return lines;
}

void SubtasksSection::apply()
{
    // Compared with header_ before that is overwritten. A new number in the accessory alone, such
    // as 2 complete becoming 3, does not count as retitled.
    const auto header = subtasksHeaderModel(task_);
    // A Task that gained or lost its allowance keeps its header, the title crossing to its new words.
    const bool retitled = header.title != header_.title || header.accessory.has_value() != header_.accessory.has_value();
    // Stored before the motion plays, as its closure reads header_ and not the local copy.
    header_ = header;
    headerMotion_->play(planListAnimation(), [this] {
        headerView_->setTitle(header_.title, planListAnimation());
        accessory_->setVisible(header_.accessory.has_value());
        if (header_.accessory) accessory_->setText(qt(*header_.accessory));
    }, retitled && isVisible());
    // The count rolls on the curve its lines move on.
    headerView_->setCount(header_.count, planListAnimation());

    // Built in the order of task_.subtasks, since the callbacks below use a row's index to look up
    // its subtask there.
    std::vector<std::int64_t> ids;
    for (const auto& subtask : task_.subtasks) ids.push_back(subtask.id);
    const auto lineOf = [this](std::size_t index) {
        const TaskSummary& subtask = task_.subtasks[index];
        // Copied for the click, which comes later: the reference points into task_, which
        // setInputs replaces.
        const std::int64_t id = subtask.id;
        return new TaskLine(subtask, route_, std::nullopt, index > 0, [this, id] { model_.openTask(id); }, card_);
    };
    lines_->setRows(rowKeys(ids), [lineOf](const RowKey&, std::size_t index) -> QWidget* { return lineOf(index); },
                    [this](const RowKey&, QWidget& row, std::size_t index) {
                        auto& line = static_cast<TaskLine&>(row);
                        line.showTask(task_.subtasks[index], route_, std::nullopt);
                        // Set again on each update because a line can change place: when the first
                        // subtask goes, the second moves to index 0 and loses its divider.
                        line.setShowsDivider(index > 0);
                        return true;
                    });
}

} // namespace kestrove::app
