/*
 * Turns the project, the task view filter and the chosen Deliverable into menu items and a button
 * label, and shows both in a tool button. The free functions hold the rules and touch no widget,
 * while the class draws what they return. A chosen item goes through chooseFilterMenuItem() to the
 * model, whose change signal brings refresh() to redo the button's label. The menu is filled
 * separately, from the state at the moment it opens.
 */
#include "Kestrove/ProjectScreen/TaskFilterMenu.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/ProjectScreen/FilterDots.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Copy/CopyProjectBoard.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace kestrove::app {

std::vector<TaskLabel> chosenLabels(const ProjectDetail& project, const TaskViewFilter& filter)
{
    const auto sorted = project.sortedLabels();
    // The effective set is looked up by lowercased name, so a label called "Bug" is found as
    // "bug". Walking the sorted labels and not the set gives the result the project's order,
    // whatever order the labels were chosen in.
    const auto effective = filter.effectiveLabels(sorted);
    std::vector<TaskLabel> chosen;
    for (const TaskLabel& label : sorted)
        if (effective.contains(platform::lowercased(label.name))) chosen.push_back(label);
    return chosen;
}

std::optional<Deliverable> chosenDeliverable(const ProjectDetail& project, std::optional<std::int64_t> deliverableId)
{
    if (!deliverableId) return std::nullopt;
    const auto found = std::find_if(project.deliverables.begin(), project.deliverables.end(),
                                    [&](const Deliverable& deliverable) { return deliverable.id == *deliverableId; });
    // An id that matches nothing in this project counts as no choice: the menu then ticks the
    // entry for all Deliverables, and the button shows no bullet.
    if (found == project.deliverables.end()) return std::nullopt;
    return *found;
}

namespace {

// Fills the fields that the kinds share. The Deliverable id, label name and dot are set by the
// caller on the items that carry them.
FilterMenuItem filterMenuEntry(FilterMenuItem::Kind kind, std::string title = {}, bool ticked = false,
                               FilterMenuItem::Action action = FilterMenuItem::Action::none)
{
    FilterMenuItem item;
    item.kind = kind;
    item.title = std::move(title);
    item.ticked = ticked;
    item.action = action;
    return item;
}

} // namespace

// Each group appears only if the project has something to put in it. Two Deliverables, no labels
// and nothing chosen give four items: the section, the entry for all and the two toggles. Choosing
// one of them adds the divider and the clearing button, which makes six.
std::vector<FilterMenuItem> filterMenuItems(const ProjectDetail& project, const TaskViewFilter& filter,
                                            std::optional<std::int64_t> deliverableId)
{
    using Kind = FilterMenuItem::Kind;
    using Action = FilterMenuItem::Action;
    std::vector<FilterMenuItem> items;
    const auto deliverable = chosenDeliverable(project, deliverableId);
    if (!project.deliverables.empty()) {
        items.push_back(filterMenuEntry(Kind::section, std::string(Copy::ProjectBoard::deliverable)));
        items.push_back(filterMenuEntry(Kind::toggle, std::string(Copy::ProjectBoard::allDeliverables), !deliverable,
                                        Action::allDeliverables));
        for (const Deliverable& each : project.deliverables) {
            auto item = filterMenuEntry(Kind::toggle, each.letter + " \u00B7 " + each.title,
                                        deliverable && deliverable->id == each.id, Action::deliverable);
            item.deliverableId = each.id;
            items.push_back(std::move(item));
        }
    }
    const auto labels = project.sortedLabels();
    // Ticks and the clearing button follow the labels found in this project, not the raw filter,
    // so a name the project doesn't have neither unticks the entry for all labels nor offers to
    // clear.
    const auto chosen = chosenLabels(project, filter);
    if (!labels.empty()) {
        items.push_back(filterMenuEntry(Kind::section, std::string(Copy::Labels::labels)));
        items.push_back(filterMenuEntry(Kind::toggle, std::string(Copy::Labels::allLabels), chosen.empty(),
                                        Action::allLabels));
        for (const TaskLabel& label : labels) {
            const bool ticked = std::any_of(chosen.begin(), chosen.end(),
                                            [&](const TaskLabel& each) { return each.id == label.id; });
            auto item = filterMenuEntry(Kind::toggle, label.name, ticked, Action::label);
            // The name and not the id goes with the item, because the filter is toggled by label
            // name.
            item.labelName = label.name;
            item.dot = label.colour;
            items.push_back(std::move(item));
        }
    }
    // Statuses chosen in the filter don't count here, in keeping with the clearing action, which
    // leaves them as they are.
    if (deliverable || !chosen.empty()) {
        items.push_back(filterMenuEntry(Kind::divider));
        items.push_back(filterMenuEntry(Kind::button, std::string(Copy::ProjectBoard::clearFilters), false,
                                        Action::clearFilters));
    }
    return items;
}

FilterMenuLabel filterMenuLabel(const ProjectDetail& project, const TaskViewFilter& filter,
                                std::optional<std::int64_t> deliverableId)
{
    FilterMenuLabel label;
    label.deliverable = chosenDeliverable(project, deliverableId);
    label.route = project.routeColour;
    const auto chosen = chosenLabels(project, filter);
    label.plain = !label.deliverable && chosen.empty();
    if (!chosen.empty()) {
        std::vector<std::string> names;
        for (const TaskLabel& each : chosen) {
            // The dots stop at three but the names don't: with five labels chosen, the button gets
            // three dots and a summary made from all five names.
            if (label.dots.size() < 3) label.dots.push_back(each.colour);
            names.push_back(each.name);
        }
        label.labelsText = Copy::Labels::filterTitle(names);
    }
    return label;
}

TaskViewFilter toggledLabelFilter(const ProjectDetail& project, const TaskViewFilter& filter,
                                  const std::string& labelName)
{
    TaskViewFilter next = filter;
    // Narrowed before the toggle, so that the toggle works on the same set the menu shows as
    // ticked.
    next.labels = filter.effectiveLabels(project.sortedLabels());
    next.toggleLabel(labelName);
    return next;
}

TaskViewFilter withoutLabels(const TaskViewFilter& filter)
{
    TaskViewFilter next = filter;
    next.labels.clear();
    return next;
}

// The task view filter is read from the model at the moment of choice, so a change made since the
// menu was filled is kept. The Deliverable is written under the project's id and the labels
// through the task view filter, which is why clearing takes two writes.
void chooseFilterMenuItem(AppModel& model, const ProjectDetail& project, const FilterMenuItem& item)
{
    using Action = FilterMenuItem::Action;
    switch (item.action) {
    // Sections and dividers keep this default action.
    case Action::none: return;
    case Action::allDeliverables: model.setDeliverableFilter(std::nullopt, project.id); return;
    case Action::deliverable: model.setDeliverableFilter(item.deliverableId, project.id); return;
    case Action::allLabels: model.setTaskViewFilter(withoutLabels(model.taskViewFilter())); return;
    case Action::label: model.setTaskViewFilter(toggledLabelFilter(project, model.taskViewFilter(), item.labelName)); return;
    case Action::clearFilters:
        model.setDeliverableFilter(std::nullopt, project.id);
        model.setTaskViewFilter(withoutLabels(model.taskViewFilter()));
        return;
    }
}

// ---- The button ---------------------------------------------------------------------------------

namespace {

constexpr int filterMenuPadding = 8;
constexpr int filterMenuHeight = 26;

QFont filterMenuFont()
{
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

TaskFilterMenu::TaskFilterMenu(AppModel& model, ProjectDetail project, QWidget* parent)
    : QToolButton(parent), model_(model), project_(std::move(project))
{
    new FocusMarkOver(*this, 6);
    setObjectName(QStringLiteral("taskFilterMenu"));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QString::fromUtf8(Copy::ProjectBoard::filterHelp.data(),
                                 static_cast<int>(Copy::ProjectBoard::filterHelp.size())));
    // The menu opens on the press itself, so the button needs no click handler of its own.
    setPopupMode(QToolButton::InstantPopup);
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("taskFilterMenuItems"));
    setMenu(menu_);
    // Built as it opens: rebuilding while an item's choice is handled would delete that item.
    connect(menu_, &QMenu::aboutToShow, this, &TaskFilterMenu::rebuildMenu);
    // The row has to exist before the refresh() at the end, which casts layout() to this type and
    // fills it.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(filterMenuPadding, 0, filterMenuPadding, 0);
    row->setSpacing(6);
    // The label shows both a Deliverable and labels, so it follows both properties; other model
    // changes are ignored.
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::taskViewFilter || property == AppProperty::deliverablesByPerson) refresh();
    });
    refresh();
}

void TaskFilterMenu::setProject(ProjectDetail project)
{
    if (project == project_) return;
    project_ = std::move(project);
    refresh();
}

void TaskFilterMenu::refresh()
{
    const auto deliverableId = model_.deliverableFilter(project_);
    auto label = filterMenuLabel(project_, model_.taskViewFilter(), deliverableId);
    // An unchanged label keeps its widgets. The count matters on the first call: label_ starts as
    // a plain label, which can equal the one just computed while the row is still empty, and the
    // button would then stay blank.
    if (label == label_ && layout()->count() > 0) return;
    label_ = std::move(label);
    auto* row = static_cast<QHBoxLayout*>(layout());
    // takeAt() hands over the layout item, which must be deleted here. Its widget is a child of
    // the button and not of the item, so it has to be disposed of separately.
    while (auto* item = row->takeAt(0)) {
        if (auto* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    const auto text = [this](const std::string& words) {
        auto* made = new ThemedLabel(QString::fromStdString(words), Tokens::Palette::text1, this);
        made->setFont(filterMenuFont());
        made->setAttribute(Qt::WA_TransparentForMouseEvents);
        return made;
    };
    if (label_.plain) {
        row->addWidget(new SymbolView("line.3.horizontal.decrease", 12, Tokens::Palette::text1, this));
        row->addWidget(text(std::string(Copy::ProjectBoard::filter)));
    } else {
        if (label_.deliverable) {
            row->addWidget(new LineBullet(label_.deliverable->letter, label_.route, 15, this));
            row->addWidget(text(label_.deliverable->title));
        }
        if (!label_.dots.empty()) {
            row->addWidget(new FilterDots(label_.dots, this));
            // labelsText holds a value whenever there are dots, since filterMenuLabel() fills both
            // from the same list of chosen labels.
            row->addWidget(text(*label_.labelsText));
        }
    }
    // Covers the symbol, bullet and dots as well as the texts, so that the mouse reaches the
    // button and not the widgets lying on it.
    for (int i = 0; i < row->count(); ++i)
        if (auto* widget = row->itemAt(i)->widget()) widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Said as the screen shows it, the bullet's letter too, the Deliverable apart from the labels.
    QStringList spoken;
    if (label_.plain) spoken.push_back(QString::fromStdString(std::string(Copy::ProjectBoard::filter)));
    // A Deliverable adds two spoken parts, its letter and its title; chosen labels add one more
    // after them.
    if (label_.deliverable) {
        spoken.push_back(QStringLiteral("Deliverable ") + QString::fromStdString(label_.deliverable->letter));
        spoken.push_back(QString::fromStdString(label_.deliverable->title));
    }
    if (!label_.plain && label_.labelsText) spoken.push_back(QString::fromStdString(*label_.labelsText));
    setAccessibleName(joinSpoken(spoken, QStringLiteral(", ")));
    // sizeHint() depends on the row just filled, so the surrounding layout has to ask for it
    // again.
    updateGeometry();
    update();
}

void TaskFilterMenu::rebuildMenu()
{
    menu_->clear();
    const auto items = filterMenuItems(project_, model_.taskViewFilter(), model_.deliverableFilter(project_));
    for (const FilterMenuItem& item : items) {
        switch (item.kind) {
        case FilterMenuItem::Kind::section: menu_->addSection(QString::fromStdString(item.title)); break;
        case FilterMenuItem::Kind::divider: menu_->addSeparator(); break;
        case FilterMenuItem::Kind::toggle:
        case FilterMenuItem::Kind::button: {
            auto* action = addLiteralMenuItem(*menu_, QString::fromStdString(item.title));
            // Toggles and buttons share this path; only toggles become checkable, so the clearing
            // entry never shows a tick.
            if (item.kind == FilterMenuItem::Kind::toggle) {
                action->setCheckable(true);
                action->setChecked(item.ticked);
            }
            if (item.dot) action->setIcon(filterDotIcon(*item.dot));
            // The item is captured by value because the list it comes from is gone by the time the
            // action is triggered. The model and project are read at that moment instead.
            connect(action, &QAction::triggered, this,
                    [this, item] { chooseFilterMenuItem(model_, project_, item); });
            break;
        }
        }
    }
}

QSize TaskFilterMenu::sizeHint() const
{
    // The width is that of the row, which already includes its margins: 40 pixels of content with
    // 8 on either side give 56. The height stays fixed, so the button is as tall with plain text
    // as with a bullet or dots.
    const QSize content = layout() ? layout()->sizeHint() : QSize();
    return {content.width(), filterMenuHeight};
}

void TaskFilterMenu::paintEvent(QPaintEvent*)
{
    // At rest nothing is painted, and the base class is not called either, so the style's own
    // button face and menu arrow don't appear. The child widgets draw themselves. While the button
    // is down, the pressed colour wins over the hover colour.
    if (!hovered_ && !isDown()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBody(painter, QRectF(rect()), 6, *this, isDown() ? Tokens::Palette::pressed : Tokens::Palette::hover,
                     ControlPalette::clear, 0);
}

void TaskFilterMenu::enterEvent(QEnterEvent* event)
{
    QToolButton::enterEvent(event);
    // paintEvent() decides by this flag, so each change of it needs the update() that follows.
    hovered_ = true;
    update();
}

void TaskFilterMenu::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    hovered_ = false;
    update();
}

} // namespace kestrove::app
