/*
 * Builds what an empty timeline shows: the leading column shared with the other timeline rows,
 * then a title, an explanation and a line holding an optional note and the Board link. The
 * constructor makes every widget once, and after that only the note changes. The constructor and
 * setTimeline both end in apply, which works the note out from the stored timeline.
 */
#include "Kestrove/ProjectPages/TimelineEmpty.h"

#include "Kestrove/Platform/AccessibleLink.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/ProjectPages/ProjectTimelineModel.h"
#include "Kestrove/ProjectPages/TimelineDayGroup.h"
#include "Kestrove/Views/TimelineLink.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Copy/CopyTimeline.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kestrove::app {

TimelineEmpty::TimelineEmpty(ProjectTimeline timeline, std::function<void()> openBoard, QWidget* parent)
    : QWidget(parent), timeline_(std::move(timeline))
{
    setObjectName(QStringLiteral("timelineEmpty"));
    auto* row = timelineRowLayout(*this, 24, 0);
    auto* kicker = sheetLabel({}, "noEntriesLabel", timelineKickerFont(), Tokens::Palette::text3, this);
    setCapitalsText(*kicker, Copy::Timeline::noEntries);
    addTimelineLeadingColumn(*this, *row, "circle.dashed", 13, Tokens::Palette::text4, kicker)->setFixedHeight(30);

    auto* text = new QWidget(this);
    text->setMaximumWidth(640);
    auto* textColumn = new QVBoxLayout(text);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(12);
    textColumn->addWidget(sheetLabel(Copy::Timeline::nothingComplete, "emptyTitle",
                                     spacedBrandFont(BrandFace::bold, 30, -1.05), Tokens::Palette::text2, text, true));
    auto* explanation = sheetLabel({}, "emptyExplanation", systemFont(16), Tokens::Palette::text3, text, true);
    // Six points between lines.
    explanation->setTextFormat(Qt::RichText);
    // Rich text is what lets the label take a line height, so the copy is escaped first: a "<" or
    // "&" in it would otherwise be read as markup. The height is the font's own plus 6, so a font
    // 19 high gives lines of 25px.
    explanation->setText(QStringLiteral("<div style=\"line-height: %1px\">%2</div>")
                             .arg(QFontMetrics(systemFont(16)).height() + 6)
                             .arg(qt(Copy::Timeline::emptyExplanation).toHtmlEscaped()));
    textColumn->addWidget(explanation);

    auto* actions = new QWidget(text);
    auto* actionsRow = new QHBoxLayout(actions);
    actionsRow->setContentsMargins(0, 12, 0, 0);
    actionsRow->setSpacing(12);
    noteLabel_ = sheetLabel({}, "emptyNote", systemFont(13), Tokens::Palette::text3, actions);
    actionsRow->addWidget(noteLabel_, 0, Qt::AlignVCenter);
    openBoard_ = new TimelineLink(std::string(Copy::Timeline::openBoard), "arrow.right", Tokens::Palette::text1, 13,
                                  actions);
    openBoard_->setObjectName(QStringLiteral("openBoardLink"));
    readAsLink(*openBoard_);
    // The link may be given no action: calling an empty std::function would throw, so the click
    // then does nothing.
    connect(openBoard_, &QAbstractButton::clicked, this, [action = std::move(openBoard)] {
        if (action) action();
    });
    actionsRow->addWidget(openBoard_, 0, Qt::AlignVCenter);
    actionsRow->addStretch(1);
    textColumn->addWidget(actions);
    row->addWidget(text, 1, Qt::AlignTop);
    row->addStretch(0);
    // Comes last because it writes to noteLabel_, which has to exist by then.
    apply();
}

void TimelineEmpty::setTimeline(ProjectTimeline timeline)
{
    timeline_ = std::move(timeline);
    apply();
}

void TimelineEmpty::apply()
{
    note_ = timelineEmptyNote(timeline_);
    noteLabel_->setText(qt(note_.value_or("")));
    // A timeline without a note hides the label as well as emptying it. A hidden widget takes no
    // room or spacing in the layout, so the link then starts at the left edge.
    noteLabel_->setVisible(note_.has_value());
}

void TimelineEmpty::paintEvent(QPaintEvent*)
{
    paintTimelineTopRule(*this, 1, Tokens::Palette::line);
}

} // namespace kestrove::app
