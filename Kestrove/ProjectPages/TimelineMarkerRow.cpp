#include "Kestrove/ProjectPages/TimelineMarkerRow.h"

#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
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
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 24);
    row->setSpacing(timelineColumnSpacing);

    auto* labelColumn = new QWidget(this);
    labelColumn->setFixedWidth(timelineLabelColumn);
    auto* labelRow = new QHBoxLayout(labelColumn);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(8);
    auto* bookmark = new SymbolView("bookmark", 11, Tokens::Palette::text2, labelColumn);
    bookmark->setWeight(1.4);
    labelRow->addWidget(bookmark, 0, Qt::AlignVCenter);
    label_ = sheetLabel({}, "markerLabel", systemFont(13, QFont::DemiBold), Tokens::Palette::text1, labelColumn);
    labelRow->addWidget(label_, 0, Qt::AlignVCenter);
    labelRow->addStretch(1);
    row->addWidget(labelColumn, 0, Qt::AlignTop | Qt::AlignLeft);

    sentence_ = sheetLabel({}, "markerSentence", systemFont(13), Tokens::Palette::text3, this, true);
    row->addWidget(sentence_, 1, Qt::AlignTop);
    apply();
}

void TimelineMarkerRow::setInputs(TimelineMarkerInputs inputs)
{
    inputs_ = std::move(inputs);
    apply();
}

void TimelineMarkerRow::apply()
{
    texts_ = markerRowTexts(inputs_.marker, inputs_.readAt, inputs_.now, inputs_.calendar, inputs_.reference,
                            platform::userLocale());
    label_->setText(qt(texts_.label));
    sentence_->setText(qt(texts_.sentence));
    // Read out as one element.
    setAccessibleName(qt(texts_.label + ". " + texts_.sentence));
}

} // namespace kestrove::app
