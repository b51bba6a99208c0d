/*
 * Decides what a knowledge item applies to and shows it as a small fixed-size mark. itemScopeMark
 * does the deciding without any widget, giving a kind, a short text and a longer help sentence.
 * The ItemScope constructor stores that result once and builds its children from it; nothing here
 * updates them later, so a changed item needs a new widget.
 */
#include "Kestrove/Knowledge/ItemScope.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>

namespace kestrove::app {

// The order of the two checks is the rule: an item with both a task and a deliverable is marked by
// its task. With neither, the default mark comes back, of kind none with empty strings.
ItemScopeMark itemScopeMark(const KnowledgeItem& item)
{
    if (item.task)
        return {ItemScopeKind::task, item.task->identifier,
                Copy::Knowledge::appliesToTask(item.task->identifier, item.task->title)};
    if (item.deliverable)
        return {ItemScopeKind::deliverable, item.deliverable->letter,
                Copy::Knowledge::appliesToDeliverable(item.deliverable->letter, item.deliverable->title)};
    return {};
}

// The route colour reaches just the deliverable's bullet; a task's symbol and identifier are drawn
// in the neutral text colour.
ItemScope::ItemScope(const KnowledgeItem& item, RouteColour route, QWidget* parent)
    : QWidget(parent), mark_(itemScopeMark(item))
{
    setObjectName(QStringLiteral("itemScope"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    switch (mark_.kind) {
    case ItemScopeKind::task: {
        auto* glyph = new SymbolView("scope", symbolSize, Tokens::Palette::text3, this);
        glyph->setWeight(1.3);
        row->addWidget(glyph, 0, Qt::AlignVCenter);
        auto* identifier = new ThemedLabel(qt(mark_.text), Tokens::Palette::text3, this);
        identifier->setObjectName(QStringLiteral("itemScopeIdentifier"));
        identifier->setFont(systemFont(identifierSize, QFont::Medium, FontDesign::monospaced));
        row->addWidget(identifier, 0, Qt::AlignVCenter);
        break;
    }
    case ItemScopeKind::deliverable:
    {
        auto* bullet = new LineBullet(mark_.text, route, bulletSize, this);
        bullet->setObjectName(QStringLiteral("itemScopeBullet"));
        row->addWidget(bullet, 0, Qt::AlignVCenter);
    }
        break;
    case ItemScopeKind::none:
        // Nothing to say: the mark takes no room.
        hide();
        break;
    }
    setToolTip(qt(mark_.help));
    // One mark, read by what it says it applies to, which names the identifier or letter it shows.
    setAccessibleName(qt(mark_.help));
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

} // namespace kestrove::app
