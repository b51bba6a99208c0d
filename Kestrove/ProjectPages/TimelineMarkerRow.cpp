/*
 * Shows a label and a sentence in one timeline row, and presents the two to assistive technology
 * as a single static text. The constructor makes both labels empty and then calls apply, which
 * setInputs calls too, so first display and later changes share one path. That path turns the
 * stored inputs into texts_ and copies these to the widgets.
 */
#include "Kestrove/ProjectPages/TimelineMarkerRow.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/ProjectPages/TimelineDayGroup.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kestrove::app {

TimelineMarkerRow::TimelineMarkerRow(TimelineMarkerInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("timelineMarker"));
    auto* row = timelineRowLayout(*this, 0, 24);
    label_ = sheetLabel({}, "markerLabel", systemFont(13, QFont::DemiBold), Tokens::Palette::text1, this);
    addTimelineLeadingColumn(*this, *row, "bookmark", 11, Tokens::Palette::text2, label_);

    sentence_ = sheetLabel({}, "markerSentence", systemFont(13), Tokens::Palette::text3, this, true);
    row->addWidget(sentence_, 1, Qt::AlignTop);
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
    apply();
}

void TimelineMarkerRow::setInputs(TimelineMarkerInputs inputs)
{
    inputs_ = std::move(inputs);
    apply();
}

// Reads inputs_ only, so they must be stored first. The spoken name joins both texts: "A" and "B"
// become "A. B".
void TimelineMarkerRow::apply()
{
    texts_ = markerRowTexts(inputs_.marker, inputs_.readAt, inputs_.now, inputs_.calendar, inputs_.reference,
                            platform::userLocale());
    label_->setText(qt(texts_.label));
    sentence_->setText(qt(texts_.sentence));
    setAccessibleName(qt(texts_.label + ". " + texts_.sentence));
}

} // namespace kestrove::app
