/*
 * Frames the inspector's sections in a vertical scroll area and paints the colour behind them. The
 * constructor nests the facts widget in a content column inside the scroll area. The records are
 * moved on to the facts widget and no copy stays here, so setInputs and taskId both go through it.
 */
#include "Kestrove/Inspector/TaskInspector.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Inspector/TaskInspectorFacts.h"
#include "KestroveKit/Copy/CopyTaskPageFrame.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

TaskInspector::TaskInspector(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("taskInspector"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("inspectorScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so its text wraps there instead of needing the
    // horizontal bar.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Leaves the viewport unfilled so that the colour from paintEvent shows through.
    scroll_->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("inspectorContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(sideInset, 0, sideInset, bottomInset);
    column->setSpacing(0);
    facts_ = new TaskInspectorFacts(model, std::move(task), std::move(project), content);
    column->addWidget(facts_);
    // Takes up spare height, keeping the sections at the top of a tall window.
    column->addStretch(1);
    setScrolledContent(*scroll_, content, qt(Copy::TaskPage::inspector));
    layScrollBarOverContent(*scroll_);
    stopOnlyWhileItScrolls(*scroll_);
    frame->addWidget(scroll_);
}

void TaskInspector::setInputs(TaskDetail task, std::optional<ProjectDetail> project)
{
    facts_->setInputs(std::move(task), std::move(project));
}

std::int64_t TaskInspector::taskId() const
{
    return facts_->taskId();
}

void TaskInspector::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(P::canvas, *this));
}

} // namespace kestrove::app
