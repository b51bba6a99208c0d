#include "Kestrove/TaskPage/SubtasksSection.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Dashboard/TaskLine.h"
#include "Kestrove/Model/AppModel.h"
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
    header_ = subtasksHeaderModel(task_);
    headerView_ = new SectionHeader(header_.title, header_.count, accessory_, this);
    column->addWidget(headerView_);
    card_ = new SubtasksCard(this);
    column->addWidget(card_);
    apply();
}

void SubtasksSection::setInputs(TaskDetail task, RouteColour route)
{
    if (task == task_ && route == route_) return;
    task_ = std::move(task);
    route_ = route;
    apply();
}

ThemedLabel* SubtasksSection::accessory() const { return header_.accessory ? accessory_ : nullptr; }

std::vector<TaskLine*> SubtasksSection::lines() const
{
    std::vector<TaskLine*> lines;
    auto* column = card_->layout();
    for (int index = 0; index < column->count(); ++index)
        if (auto* line = dynamic_cast<TaskLine*>(column->itemAt(index)->widget())) lines.push_back(line);
    return lines;
}

void SubtasksSection::apply()
{
    const auto header = subtasksHeaderModel(task_);
    if (header.title != header_.title) {
        // The title is set once by the header: a Task that gained or lost its allowance gets a new one.
        auto* replaced = new SectionHeader(header.title, header.count, accessory_, this);
        delete layout()->replaceWidget(headerView_, replaced);
        headerView_->deleteLater();
        headerView_ = replaced;
    }
    header_ = header;
    headerView_->setCount(header_.count);
    accessory_->setVisible(header_.accessory.has_value());
    accessory_->setText(header_.accessory ? qt(*header_.accessory) : QString());

    auto* column = card_->layout();
    while (auto* item = column->takeAt(0)) {
        if (auto* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    bool first = true;
    for (const auto& subtask : task_.subtasks) {
        const std::int64_t id = subtask.id;
        column->addWidget(new TaskLine(subtask, route_, std::nullopt, !first, [this, id] { model_.openTask(id); },
                                       card_));
        first = false;
    }
    card_->setVisible(!task_.subtasks.empty());
}

} // namespace kestrove::app
