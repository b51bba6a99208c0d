/*
 * Places the mode picker and the mode's controls by hand, without a QLayout, in one of three
 * arrangements chosen from the row's width. setInputs creates and drops controls as the Project
 * and mode ask, then follow lays the row out again inside one motion. Placing and size hints
 * measure through the same two helpers, controls() and widths(), so the room asked for matches the
 * places given. The Mine chip writes to the model's filter, and the model's change signal brings
 * the result back. Timeline choices have to be set before the setInputs call that first needs the
 * timeline's controls.
 */
#include "Kestrove/ProjectScreen/ProjectControlsRow.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/ClientPortal/SeeInConcourseLink.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Views/OverviewActions.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/SteadyGeometry.h"
#include "Kestrove/Controls/UprightRule.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectPages/TimelineControls.h"
#include "Kestrove/ProjectScreen/ChipButton.h"
#include "Kestrove/ProjectScreen/ModePicker.h"
#include "Kestrove/ProjectScreen/TaskFilterMenu.h"
#include "KestroveKit/Design/Tokens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace {

QWidget* peopleRow(const ModeControls& controls, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("projectPeople"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(-6);
    for (const Person& person : controls.avatars) layout->addWidget(new Avatar(person, 26, AvatarRole::plain, row));
    row->setToolTip(QString::fromStdString(controls.peopleHelp));
    row->setAccessibleName(QString::fromStdString(controls.peopleHelp));
    // One element naming everyone on the Project, not each face again.
    AccessibleActions::on(*row).oneElement(QAccessible::StaticText);
    // The size is fixed once, from the faces just added, so a change of members needs a new row,
    // which setInputs builds.
    row->setFixedSize(layout->sizeHint());
    return row;
}

// The screen's model is gone: there is no preview to ask for.
Task<void> noPortalPreview()
{
    // co_return makes this a coroutine, so both branches of the portal's action yield a task that
    // can be awaited.
    co_return;
}

} // namespace

ProjectControlsRow::ProjectControlsRow(AppModel& model, std::function<void(ProjectMode)> select, QWidget* parent)
    : QWidget(parent), model_(model), select_(std::move(select))
{
    setObjectName(QStringLiteral("controlsRow"));
    // Its height follows its width: the controls stack under the picker when the row is narrow. A
    // fixed vertical policy would hold it to the wide row's height and cut the stacked controls off.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // select_ is passed, not the parameter, which was moved from in the initialiser list.
    picker_ = new ModePicker(ProjectMode::board, {}, select_, this);
    mine_ = new ChipButton(ChipToggleStyle{"person"}, QStringLiteral("Mine"), std::nullopt, this);
    mine_->setObjectName(QStringLiteral("mineChip"));
    connect(mine_, &QAbstractButton::clicked, this, [this](bool on) {
        // The filter is copied and written back whole, so its other settings survive a click on
        // the chip.
        auto filter = model_.taskViewFilter();
        filter.onlyMine = on;
        model_.setTaskViewFilter(std::move(filter));
    });
    // Between the filters and the people.
    divider_ = new UprightRule(this);
    divider_->setObjectName(QStringLiteral("controlsDivider"));
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::taskViewFilter || property == AppProperty::deliverablesByPerson) follow();
    });
    // A control that comes, goes or widens moves the others aside on one curve.
    motion_ = new LayoutMotion(*this, {2});
}

void ProjectControlsRow::setInputs(const ProjectDetail& project, ProjectMode mode)
{
    if (project_ == project && mode_ == mode) return;
    // Compared before project_ is overwritten; afterwards the two would always be equal.
    const bool membersChanged = !project_ || project_->members != project.members;
    project_ = project;
    mode_ = mode;
    picker_->setModes(mode, offeredProjectModes(project));
    // The wide set decides which controls exist. A narrow row only hides some of them, so widening
    // it again needs no rebuilding.
    wideControls_ = modeControls(mode, project, true);
    if (wideControls_.filterMenu) {
        if (!filterMenu_)
            filterMenu_ = new TaskFilterMenu(model_, project, this);
        else
            filterMenu_->setProject(project);
    } else if (filterMenu_) {
        // Hidden in the change, it is seen fading where it stood as the others close its room.
        filterMenu_->hide();
        // deleteLater leaves the widget alive until control returns to the event loop, while the
        // pointer is cleared at once so that controls() and arrange() pass it over.
        filterMenu_->deleteLater();
        filterMenu_ = nullptr;
    }
    if (wideControls_.clientPortal && !portal_) {
        portal_ = new SeeInConcourseButton(this);
        portal_->setObjectName(QStringLiteral("projectPortalButton"));
        // The action can run long after it was set, so it holds the model by QPointer and ends in
        // an empty task once the model is destroyed.
        portal_->setAction(model_.executor(), [model = QPointer<AppModel>(&model_), projectId = project.id]() -> Task<void> {
            return model ? concoursePreview(*model, projectId) : noPortalPreview();
        });
    } else if (!wideControls_.clientPortal && portal_) {
        portal_->hide();
        portal_->deleteLater();
        portal_ = nullptr;
    }
    if (wideControls_.timelineControls && timelineChoices_) {
        if (!timeline_) {
            timeline_ = new TimelineControls(model_, project, *timelineChoices_, true, this);
            connect(timeline_, &TimelineControls::contentChanged, this, &ProjectControlsRow::follow);
        } else {
            timeline_->setProject(project);
        }
    } else if (timeline_) {
        timeline_->hide();
        timeline_->deleteLater();
        timeline_ = nullptr;
    }
    // The faces are replaced, not updated: when the members change, or when the mode's wish for
    // them and their presence differ. A mode change that keeps both leaves the widget alone.
    if (membersChanged || (wideControls_.people != (people_ != nullptr))) {
        if (people_) {
            people_->hide();
            people_->deleteLater();
        }
        people_ = wideControls_.people ? peopleRow(wideControls_, this) : nullptr;
    }
    follow();
}

void ProjectControlsRow::setTimelineChoices(TimelineChoices choices)
{
    timelineChoices_ = std::move(choices);
}

void ProjectControlsRow::timelineChoicesChanged()
{
    // Its controls are measured where they were drawn before a choice shows or hides one.
    if (timeline_) motion_->play(Animation::standard(), [this] { timeline_->choicesChanged(); });
}

void ProjectControlsRow::follow()
{
    // setChecked emits toggled but not clicked, so showing the model's filter here does not write
    // it back to the model.
    mine_->setChecked(model_.taskViewFilter().onlyMine);
    motion_->play(Animation::standard(), [this] {
        // The filter's label changes inside the motion: its width glides with the controls around it.
        if (filterMenu_) filterMenu_->refresh();
        // updateGeometry tells the parent that the hints may have changed; arrange places the
        // controls in the width the row has now, without waiting for the parent.
        updateGeometry();
        arrange();
    });
}

// The order is the one on screen, from the leading edge. Controls that setInputs makes on demand
// are also checked for null; the chip and the divider exist from the constructor on.
std::vector<QWidget*> ProjectControlsRow::controls(bool wide) const
{
    const ModeControls shown = project_ ? modeControls(mode_, *project_, wide) : ModeControls{};
    std::vector<QWidget*> items;
    if (shown.filterMenu && filterMenu_) items.push_back(filterMenu_);
    if (shown.mine) items.push_back(mine_);
    if (shown.divider) items.push_back(divider_);
    if (shown.clientPortal && portal_) items.push_back(portal_);
    // The timeline's controls can exist with nothing to show; leaving them out spares the row an
    // empty gap.
    if (shown.timelineControls && timeline_ && timeline_->shown().shown) items.push_back(timeline_);
    if (shown.people && people_) items.push_back(people_);
    return items;
}

// Gaps count only between controls: widths of 40, 60 and 80 add up to 180 plus two gaps, and no
// controls give 0.
double ProjectControlsRow::controlsWidth(bool wide) const
{
    const auto items = controls(wide);
    double width = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The timeline's rule stands after its controls in the wide arrangements only.
        const int itemWidth = items[i] == timeline_ ? timeline_->widthFor(wide) : items[i]->sizeHint().width();
        width += itemWidth + (i > 0 ? controlsRowSpacing : 0);
    }
    return width;
}

// Both sets are measured whatever is on screen, because the choice of arrangement compares them.
ControlsRowWidths ProjectControlsRow::widths() const
{
    return {static_cast<double>(picker_->sizeHint().width()), controlsWidth(true), controlsWidth(false)};
}

QSize ProjectControlsRow::sizeHint() const
{
    const auto measured = widths();
    // Rounded up, since a measured 612.4 cut to 612 would be too narrow for the wide arrangement.
    const int width = static_cast<int>(std::ceil(arrangementWidth(measured, ControlsArrangement::wide)));
    return {width, heightForWidth(width)};
}

QSize ProjectControlsRow::minimumSizeHint() const
{
    const auto measured = widths();
    // Only the picker's height is a minimum for all widths; heightForWidth adds the stacked
    // controls.
    return {static_cast<int>(std::ceil(arrangementWidth(measured, ControlsArrangement::narrow))),
            picker_->sizeHint().height()};
}

int ProjectControlsRow::heightForWidth(int width) const
{
    const int picker = picker_->sizeHint().height();
    const auto arrangement = controlsArrangement(widths(), width);
    // Stacked under the picker, the row still holds the wide set; only the narrow arrangement
    // takes the smaller one.
    const auto items = controls(arrangement != ControlsArrangement::narrow);
    int tallest = 0;
    for (auto* item : items) tallest = std::max(tallest, item->sizeHint().height());
    // With no controls the stack gap is dropped too. A picker 28 high with controls 26 high needs
    // 28 side by side, and 54 plus the gap when stacked.
    if (arrangement == ControlsArrangement::wide || items.empty()) return std::max(picker, tallest);
    return picker + static_cast<int>(controlsStackSpacing) + tallest;
}

void ProjectControlsRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

bool ProjectControlsRow::event(QEvent* event)
{
    // Qt posts this to a parent without a layout when a child's hints change. No QLayout is here
    // to answer it, so the row does so itself.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        arrange();
        return true;
    }
    return QWidget::event(event);
}

void ProjectControlsRow::arrange()
{
    const auto previous = arrangement_;
    arrangement_ = controlsArrangement(widths(), width());
    const bool wide = arrangement_ != ControlsArrangement::narrow;
    const auto items = controls(wide);
    // Set before the sizes are read below, as the rule is part of the width the timeline takes.
    if (timeline_) timeline_->setDivider(wide);
    // Goes through every control that may exist, not just the chosen ones, so that one dropped on
    // narrowing is hidden instead of staying where it stood.
    for (QWidget* item : {static_cast<QWidget*>(filterMenu_), static_cast<QWidget*>(mine_), divider_,
                          static_cast<QWidget*>(portal_), static_cast<QWidget*>(timeline_), people_})
        if (item) item->setVisible(std::find(items.begin(), items.end(), item) != items.end());

    const QSize picker = picker_->sizeHint();
    int tallest = 0;
    for (auto* item : items) tallest = std::max(tallest, item->sizeHint().height());
    // Side by side, the picker shares the row's height and the lower of the two is centred: with
    // 28 and 24, the controls start at 2. Stacked, the controls' row has its own height below the
    // picker.
    const int rowHeight = arrangement_ == ControlsArrangement::wide ? std::max(picker.height(), tallest) : tallest;
    const int rowTop = arrangement_ == ControlsArrangement::wide ? 0 : picker.height() + static_cast<int>(controlsStackSpacing);
    setGeometryIfChanged(*picker_, QRect(0, arrangement_ == ControlsArrangement::wide ? (rowHeight - picker.height()) / 2 : 0,
                                         picker.width(), picker.height()));
    // The controls stand against the trailing edge in every arrangement.
    int x = width();
    // Runs from the last control backwards. In a width of 600 with a gap of 8, a last control 80
    // wide starts at 520 and a 50 wide one before it at 462.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const QSize size = (*it)->sizeHint();
        x -= size.width();
        setGeometryIfChanged(**it, QRect(x, rowTop + (rowHeight - size.height()) / 2, size.width(), size.height()));
        x -= static_cast<int>(controlsRowSpacing);
    }
    // Asked only when the arrangement changes: arrange also runs on every resize, and asking each
    // time would make the parent lay out again for nothing.
    if (previous != arrangement_) updateGeometry();
}

} // namespace kestrove::app
