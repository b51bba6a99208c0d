/*
 * Composes one line of text from the inputs and shows it beside a tick. The constructor builds the
 * row once and setInputs only replaces the inputs; both end in apply, which sets the words, the
 * size limits, the tooltip and the accessible name together so that they agree.
 */
#include "Kestrove/Views/SharedWithClient.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "KestroveKit/Copy/CopyConcourseShare.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

SharedWithClient::SharedWithClient(Inputs inputs, QWidget* parent) : QWidget(parent), inputs_(std::move(inputs))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(spacing));
    tick_ = new SymbolView("checkmark.circle", 12, Tokens::Palette::positive, this);
    tick_->setWeight(1.3);
    auto* tickColumn = new QVBoxLayout;
    row->addLayout(tickColumn);
    auto* marker = new ThemedLabel(QString(), Tokens::Palette::text2, this);
    marker->setFont(systemFont(13));
    marker->setWordWrap(true);
    marker_ = marker;
    row->addWidget(marker_, 1, Qt::AlignTop);
    // The tick sits on the first line of text.
    const double lineHeight = QFontMetricsF(marker_->font()).height();
    // Half of what the line height leaves over the 12 px tick goes above it: a height of 16 gives
    // (16 - 12) / 2 = 2.
    tickColumn->setContentsMargins(0, static_cast<int>(std::round((lineHeight - 12) / 2)), 0, 0);
    tickColumn->addWidget(tick_);
    tickColumn->addStretch();
    // One line, read as its whole text.
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
    apply();
}

void SharedWithClient::setInputs(Inputs inputs)
{
    inputs_ = std::move(inputs);
    apply();
}

std::string SharedWithClient::markerText(const Inputs& inputs)
{
    namespace Share = Copy::Concourse::Share;
    std::string text =
        Share::sharedWithWhen(inputs.client, Share::when(inputs.sharedAt, inputs.now, inputs.calendar));
    // Absence of the list, not its emptiness, is what leaves this part out.
    if (inputs.seenBy) text += " \u00B7 " + Share::seenBy(*inputs.seenBy);
    return text;
}

QString SharedWithClient::text() const { return marker_->text(); }

void SharedWithClient::apply()
{
    const QString text = qt(markerText(inputs_));
    // Inputs that give the same words, as a slightly later now may, cause no new layout.
    if (marker_->text() == text) return;
    marker_->setText(text);
    // A text 200 px wide asks for 201; one of 500 asks for 340 and wraps. With a line spacing of
    // 16 the height stops at 34.
    const QFontMetricsF metrics(marker_->font());
    // One line while there is room; two at most, never cut.
    marker_->setMinimumWidth(static_cast<int>(std::ceil(std::min(metrics.horizontalAdvance(text) + 1, maximumWidth))));
    marker_->setMaximumHeight(static_cast<int>(std::ceil(metrics.lineSpacing() * maximumLines + 2)));
    setToolTip(text);
    setAccessibleName(text);
}

} // namespace kestrove::app
