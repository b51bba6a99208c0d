/*
 * Turns a source and its two counts into the words of one button, and keeps both in step as the
 * record changes. The words are made in the user's locale and zone when the row is built.
 * showFacts makes them afresh, updates the row in place where it can, and otherwise leaves it for
 * the caller to replace.
 */
#include "Kestrove/Knowledge/SourceRow.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "Kestrove/Controls/TextFade.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/DateFormatting.h"

namespace kestrove::app {

namespace {

SourceRowContent userSourceRowContent(const KnowledgeSource& source, int cited, int waiting)
{
    return sourceRowContent(source, cited, waiting, platform::userLocale(), platform::currentZoneIdentifier());
}

} // namespace

// The source is copied into the delegated call rather than moved: arguments may be evaluated in
// any order, and the content is made from the same object.
SourceRow::SourceRow(KnowledgeSource source, int cited, int waiting, std::function<void()> open, QWidget* parent)
    : SourceRow(source, userSourceRowContent(source, cited, waiting), std::move(open), parent)
{
}

// The base is built before the members, so it reads the content's words before they are moved into
// content_.
SourceRow::SourceRow(KnowledgeSource source, SourceRowContent content, std::function<void()> open, QWidget* parent)
    : SourceButton(content.badge, content.title, content.locked, content.facts, Tokens::Palette::text3,
                   QMargins(sideInset, verticalInset, sideInset, verticalInset), parent)
    , source_(std::move(source))
    , content_(std::move(content))
{
    setObjectName(QStringLiteral("sourceRow"));
    setAccessibleName(qt(content_.accessibleName));
    setAccessibleDescription(qt(content_.accessibleDescription));
    highlight_ = hoverHighlight(*this, highlightRadius, false);
    connect(this, &QAbstractButton::clicked, this, [open = std::move(open)] {
        if (open) open();
    });
}

bool SourceRow::showFacts(KnowledgeSource source, int cited, int waiting, const Animation& animation)
{
    SourceRowContent next = userSourceRowContent(source, cited, waiting);
    // Returns before anything is assigned, so on false the row still holds its old source and
    // words.
    if (next.badge != content_.badge || next.title != content_.title || next.locked != content_.locked) return false;
    source_ = std::move(source);
    if (next.facts != content_.facts)
        crossFadeWords(*detail(), [&] { setDetail(next.facts, Tokens::Palette::text3); }, animation);
    setAccessibleName(qt(next.accessibleName));
    setAccessibleDescription(qt(next.accessibleDescription));
    // Stored last, because the comparisons above need the former content.
    content_ = std::move(next);
    return true;
}

bool SourceRow::hovered() const noexcept { return highlight_->hovered(); }

} // namespace kestrove::app
