/*
 * Collects the brief's Task identifiers, measures them into one column width, and hands that width
 * down the widget tree as a dynamic property. The result of briefLaneWidth goes to
 * setBriefIdentifierLane on a widget above the lists; LaneIdentifier then looks it up through its
 * ancestors whenever its size hint is asked for. Nothing is passed to the rows directly, so a row
 * must sit under the scoped widget to get the measured width.
 */
#include "Kestrove/Brief/BriefLane.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/DailyBrief.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace {

constexpr const char* briefLaneProperty = "kestroveBriefIdentifierLane";

} // namespace

std::vector<std::string> briefIdentifiers(const DailyBrief& brief)
{
    std::vector<std::string> identifiers;
    for (const BriefMover& mover : brief.moved.people) {
        for (const BriefMove& move : mover.moves) identifiers.push_back(move.task.identifier);
        for (const BriefAgentMoves& agent : mover.agents)
            for (const BriefMove& move : agent.moves) identifiers.push_back(move.task.identifier);
    }
    for (const BriefStuckItem& item : brief.stuck)
        if (item.task) identifiers.push_back(item.task->identifier);
    if (brief.due)
        for (const BriefDueItem& item : *brief.due) identifiers.push_back(item.task.identifier);
    for (const BriefNextItem& item : brief.next) identifiers.push_back(item.task.identifier);
    return identifiers;
}

double briefLaneWidth(const std::vector<std::string>& identifiers)
{
    const QFontMetricsF metrics(systemFont(11, QFont::Medium, FontDesign::monospaced));
    double widest = 0;
    for (const std::string& identifier : identifiers)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(identifier)));
    if (identifiers.empty()) return defaultBriefLane;
    // A widest advance of 60.3 gives 61 + 2 = 63, while one of 40 gives 42 and so falls back to
    // 52.
    return std::max(defaultBriefLane, std::ceil(widest) + 2);
}

double briefLaneWidth(const DailyBrief& brief) { return briefLaneWidth(briefIdentifiers(brief)); }

void setBriefIdentifierLane(QWidget& scope, double width) { scope.setProperty(briefLaneProperty, width); }

double briefIdentifierLane(const QWidget& widget)
{
    // The walk starts at the widget itself, so an inner scope overrides an outer one: with 63 on
    // the page and 70 on a list inside it, that list's rows get 70.
    for (const QWidget* at = &widget; at; at = at->parentWidget()) {
        const QVariant value = at->property(briefLaneProperty);
        if (value.isValid()) return value.toDouble();
    }
    return defaultBriefLane;
}

LaneIdentifier::LaneIdentifier(const std::string& text, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    text_ = new IdentifierText(text, Tokens::Palette::text3, this);
    // Rows take clicks over their whole rectangle.
    text_->setTextInteractionFlags(Qt::NoTextInteraction);
    text_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(text_, 0, Qt::AlignLeading | Qt::AlignVCenter);
    layout->addStretch(1);
}

QSize LaneIdentifier::sizeHint() const
{
    // Rounded up because a fractional width cut to an int would lose part of a point.
    return {static_cast<int>(std::ceil(briefIdentifierLane(*this))), text_->sizeHint().height()};
}

// Equal to the size hint, so a crowded row cannot squeeze the lane and break the column.
QSize LaneIdentifier::minimumSizeHint() const { return sizeHint(); }

ProjectLabel::ProjectLabel(const ProjectReference& project, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    layout->addWidget(new RouteDot(project.routeColour, 8, this), 0, Qt::AlignVCenter);
    auto* name = new ThemedLabel(QString::fromStdString(project.name), Tokens::Palette::text3, this);
    name->setFont(systemFont(12));
    name->setElided(true);
    // The name takes the room the dot leaves, and elides there when it is too long.
    layout->addWidget(name, 1);
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

} // namespace kestrove::app
