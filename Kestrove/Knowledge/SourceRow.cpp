#include "Kestrove/Knowledge/SourceRow.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/DateFormatting.h"

namespace kestrove::app {

namespace {

SourceRowContent userSourceRowContent(const KnowledgeSource& source, int cited, int waiting)
{
    return sourceRowContent(source, cited, waiting, platform::userLocale(), platform::currentZoneIdentifier());
}

} // namespace

SourceRow::SourceRow(KnowledgeSource source, int cited, int waiting, std::function<void()> open, QWidget* parent)
    : SourceRow(source, userSourceRowContent(source, cited, waiting), std::move(open), parent)
{
}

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

bool SourceRow::hovered() const noexcept { return highlight_->hovered(); }

} // namespace kestrove::app
