/*
 * Lays out one day of the timeline: a heading column of fixed width with stamp, title and counts,
 * beside a column of entries, under a thin rule. The constructor builds the empty frame and then
 * calls apply(), which setInputs() also runs, so first and later contents take one path. apply()
 * hands KeyedRows one key per row, and rows that stay are updated in place. The rule, the stamp's
 * font and the row margins come from free functions that can serve other rows too.
 */
#include "Kestrove/ProjectPages/TimelineDayGroup.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/ProjectPages/TimelineEntryView.h"
#include "Kestrove/ProjectPages/TimelineSmallFixes.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

// A string key, where the entries have their task ids: the kind of key alone tells the two row
// types apart, and no id can equal it.
const RowKey smallFixesKey = std::string("smallFixes");

} // namespace

// Opens a painter on the widget, so it may be called only from that widget's paintEvent.
void paintTimelineTopRule(QWidget& widget, double height, ThemedColor colour)
{
    QPainter painter(&widget);
    painter.fillRect(QRectF(0, 0, widget.width(), height), resolve(colour, widget));
}

QFont timelineKickerFont()
{
    QFont font = systemFont(11, QFont::Medium, FontDesign::monospaced);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    return font;
}

QHBoxLayout* timelineRowLayout(QWidget& row, int top, int bottom)
{
    // Installs the layout on row, which must not have one yet: Qt keeps a single layout per
    // widget.
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, top, 0, bottom);
    layout->setSpacing(timelineColumnSpacing);
    return layout;
}

// The fixed width is the one the day heading has, so what follows the column lines up with the
// entries. Adding label to the layout moves it under column, which then owns it.
QWidget* addTimelineLeadingColumn(QWidget& row, QHBoxLayout& layout, const char* symbol, double symbolSize,
                                  ThemedColor symbolColour, QWidget* label)
{
    auto* column = new QWidget(&row);
    column->setFixedWidth(timelineLabelColumn);
    auto* line = new QHBoxLayout(column);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* mark = new SymbolView(symbol, symbolSize, symbolColour, column);
    mark->setWeight(1.4);
    line->addWidget(mark, 0, Qt::AlignVCenter);
    line->addWidget(label, 0, Qt::AlignVCenter);
    line->addStretch(1);
    layout.addWidget(column, 0, Qt::AlignTop | Qt::AlignLeft);
    return column;
}

TimelineDayGroup::TimelineDayGroup(AppModel& model, TimelineDayGroupInputs inputs, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("timelineDayGroup"));
    auto* row = timelineRowLayout(*this, 24, 64);

    auto* heading = new QWidget(this);
    heading->setFixedWidth(timelineLabelColumn);
    auto* headingColumn = new QVBoxLayout(heading);
    headingColumn->setContentsMargins(0, 0, 0, 0);
    headingColumn->setSpacing(6);
    stamp_ = sheetLabel({}, "dayStamp", timelineKickerFont(), Tokens::Palette::text3, heading);
    title_ = sheetLabel({}, "dayTitle", spacedBrandFont(BrandFace::bold, 28, -0.98), Tokens::Palette::text1, heading,
                        true);
    AccessibleActions::on(*title_).heading();
    counts_ = sheetLabel({}, "dayCounts", systemFont(13), Tokens::Palette::text3, heading, true);
    headingColumn->addWidget(stamp_);
    headingColumn->addWidget(title_);
    headingColumn->addWidget(counts_);
    headingColumn->addStretch(1);
    row->addWidget(heading, 0, Qt::AlignTop | Qt::AlignLeft);

    auto* entries = new QWidget(this);
    entries->setObjectName(QStringLiteral("dayEntries"));
    entries->setMaximumWidth(entriesMaximumWidth);
    entriesColumn_ = new QVBoxLayout(entries);
    entriesColumn_->setContentsMargins(0, 0, 0, 0);
    entriesColumn_->setSpacing(64);
    // An entry takes what arrives in place: its parts glide within it as the entry grows, with
    // the days below.
    KeyedRows::Motion motion;
    motion.depth = 4;
    entries_ = new KeyedRows(*entriesColumn_, 0, motion);
    row->addWidget(entries, 1, Qt::AlignTop);
    row->addStretch(0);
    // Needs the labels and entries_ built above, and fills the labels that were made empty.
    apply();
}

void TimelineDayGroup::setInputs(TimelineDayGroupInputs inputs)
{
    inputs_ = std::move(inputs);
    apply();
}

// The cast rests on small_ being current: the other rows were made as TimelineEntryView. apply()
// reads small_ again only after setRows(), so this must not be called from within the row
// callbacks.
std::vector<TimelineEntryView*> TimelineDayGroup::entries() const
{
    std::vector<TimelineEntryView*> shown;
    for (QWidget* entry : entries_->rows())
        if (entry != small_) shown.push_back(static_cast<TimelineEntryView*>(entry));
    return shown;
}

void TimelineDayGroup::apply()
{
    texts_ = dayGroupTexts(inputs_.day, inputs_.now, inputs_.calendar);
    setCapitalsText(*stamp_, texts_.stamp);
    title_->setText(qt(texts_.title));
    title_->setAccessibleName(qt(texts_.title));
    // New counts cross-fade where the old ones stood, on the curve the entries glide on: a line
    // that takes fewer lines would otherwise drop its height in one frame.
    crossFadeText(*counts_, qt(texts_.counts), motion(KeyedRowsMotion{}.animation, reducesMotion()));

    std::vector<std::int64_t> ids;
    for (const TimelineEntry& entry : inputs_.day.entries) ids.push_back(entry.taskId);
    // index counts keys, and equals the entry's place because the small fixes' key is added last.
    // With tasks 7 and 9 and small fixes the indexes are 0, 1 and 2; index 2 is past the entries
    // and must not come here.
    const auto inputsAt = [this](std::size_t index) {
        return TimelineEntryInputs{inputs_.day.entries[index], inputs_.calendar, inputs_.reference, inputs_.day.isNew,
                                   inputs_.sharing, inputs_.now};
    };
    const auto smallInputs = [this] {
        return TimelineSmallFixesInputs{inputs_.day.small, inputs_.sharing, inputs_.now, inputs_.calendar};
    };
    // The small fixes stand after the entries as one more row of theirs, so that they fade in and
    // out with the entries gliding and the day's height following, as an entry does.
    std::vector<RowKey> keys = rowKeys(ids);
    if (!inputs_.day.small.empty()) keys.emplace_back(smallFixesKey);
    // The first callback makes a row for a new key, the second gives a kept row its new inputs.
    // Both test the kind of key before casting or indexing.
    entries_->setRows(
        keys,
        [this, inputsAt, smallInputs](const RowKey& id, std::size_t index) -> QWidget* {
            if (std::holds_alternative<std::string>(id)) {
                auto* fixes = new TimelineSmallFixes(model_, smallInputs(), entriesColumn_->parentWidget());
                fixes->setObjectName(QStringLiteral("timelineSmallFixes"));
                return fixes;
            }
            auto* view = new TimelineEntryView(model_, inputsAt(index), entriesColumn_->parentWidget());
            view->setObjectName(QStringLiteral("timelineEntry"));
            return view;
        },
        [inputsAt, smallInputs](const RowKey& id, QWidget& row, std::size_t index) {
            if (std::holds_alternative<std::string>(id))
                static_cast<TimelineSmallFixes&>(row).setInputs(smallInputs());
            else
                static_cast<TimelineEntryView&>(row).setInputs(inputsAt(index));
            return true;
        });
    // Looked up again each time, as the small fixes may have come or gone with this update.
    small_ = entries_->rowAs<TimelineSmallFixes>(smallFixesKey);
}

void TimelineDayGroup::paintEvent(QPaintEvent*)
{
    paintTimelineTopRule(*this, 1, Tokens::Palette::line);
}

} // namespace kestrove::app
