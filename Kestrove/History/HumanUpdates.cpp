/*
 * Builds two kinds of history line as widgets that are laid out once and refilled in place. Each
 * constructor creates its labels empty and ends with update, so the first fill and later refreshes
 * take the same path. Both lines share one frame: a fixed symbol column on the left and a text
 * column that takes the remaining width. Each line is exposed as a single accessible element, so
 * update also rebuilds its spoken name from the words it has just shown.
 */
#include "Kestrove/History/HumanUpdates.h"

#include "Kestrove/Board/HistoryStepBody.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/History/WorkHistoryModel.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Views/AccessibleElement.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyHistory.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {
namespace P = Tokens::Palette;

// The symbol column of a line: 16 × 18, the symbol centred in it.
QWidget* lineMark(const char* symbol, double size, ThemedColor colour, QWidget* parent)
{
    // The frame has one size for every symbol, so the text of lines with an 11-point and a
    // 13-point symbol starts at the same x.
    auto* frame = new QWidget(parent);
    frame->setFixedSize(16, 18);
    auto* mark = new SymbolView(symbol, size, colour, frame);
    mark->setWeight(1.3);
    const QSize hint = mark->sizeHint();
    // The frame has no layout, so the symbol is placed by hand. A 13 × 13 hint lands at (1, 2), as
    // the halves are cut to whole numbers.
    mark->setGeometry((16 - hint.width()) / 2, (18 - hint.height()) / 2, hint.width(), hint.height());
    return frame;
}

// The mark, then a column 3 points apart; the row 12 points apart.
QVBoxLayout* lineColumns(QWidget& line, QWidget* mark)
{
    auto* row = new QHBoxLayout(&line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(mark, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    // Stretch 1 hands the column all the width the mark leaves, which is the width its texts wrap
    // to.
    row->addLayout(column, 1);
    return column;
}

} // namespace

UpdateLine::UpdateLine(AppModel& model, const WorkHistoryEntry& entry, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("updateLine"));
    auto* column = lineColumns(*this, lineMark("text.bubble", 11, P::text3, this));
    summary_ = new HistoryRichText({}, 13, this);
    summary_->setObjectName(QStringLiteral("updateSummary"));
    column->addWidget(summary_);

    footer_ = new QHBoxLayout;
    footer_->setSpacing(8);
    auto* byline = new ThemedLabel(QString(), P::text3, this);
    byline->setObjectName(QStringLiteral("updateByline"));
    byline->setFont(systemFont(12));
    bylineLabel_ = byline;
    footer_->addWidget(byline, 0, Qt::AlignVCenter);
    // The stretch keeps the byline at the left, and the pill next to it once update inserts one.
    footer_->addStretch(1);
    column->addLayout(footer_);
    readAsOneElement(*this);
    // This comes last, because update writes to the summary, the byline label and the footer made
    // above.
    update(model, entry);
}

void UpdateLine::update(AppModel& model, const WorkHistoryEntry& entry)
{
    summary_->setRuns({{entry.summary, P::text1}});
    // The time reference, zone and locale are read on each call, so a changed setting shows at the
    // next update.
    byline_ = updateByline(entry, signedInId(model), model.timeReference(), platform::currentZoneIdentifier(),
                           platform::userLocale());
    bylineLabel_->setText(qt(byline_));
    const auto look = updatePill(entry.attribution);
    // A pill tells how far the update can be trusted; a new verdict is a new pill.
    if (!pill_ || pillLabel_ != look.label) {
        // Deleting the old pill also takes it out of the footer's layout. On the first call the
        // pointer is null and nothing is deleted.
        delete pill_;
        pill_ = new StatusPill(look.label, look.symbol, look.tone, false, true, this);
        // Index 1 lies between the byline and the stretch, for a first pill as for a replacement.
        footer_->insertWidget(1, pill_, 0, Qt::AlignVCenter);
        pillLabel_ = look.label;
    }
    setAccessibleName(joinSpoken({qt(entry.summary), qt(byline_), qt(look.label)}, QStringLiteral(". ")));
}

LeftOpenLine::LeftOpenLine(AppModel& model, const TaskHistoryStory::LeftOpen& open, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("leftOpenLine"));
    auto* column = lineColumns(*this, lineMark("circle.dashed", 13, P::attention, this));
    said_ = new HistoryRichText({}, 13, this);
    said_->setObjectName(QStringLiteral("leftOpenText"));
    column->addWidget(said_);

    // The symbol and the words share a widget of their own, so one tooltip covers both.
    auto* report = new QWidget(this);
    report->setObjectName(QStringLiteral("leftOpenReport"));
    auto* line = new QHBoxLayout(report);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* terminal = new SymbolView("terminal", 10, P::text3, report);
    terminal->setWeight(1.3);
    line->addWidget(terminal, 0, Qt::AlignTop);
    auto* words = new ThemedLabel(QString(), P::text3, report);
    words->setFont(systemFont(12));
    words->setWordWrap(true);
    words_ = words;
    line->addWidget(words, 1);
    report->setToolTip(qt(Copy::Agents::agentReported));
    column->addWidget(report);
    readAsOneElement(*this);
    // Read as one element, the line tells what hovering its report says of it.
    setAccessibleDescription(qt(Copy::Agents::agentReported));
    update(model, open);
}

void LeftOpenLine::update(AppModel& model, const TaskHistoryStory::LeftOpen& open)
{
    // Two runs make one flowing text: the heading in the attention colour at weight 600, then the
    // remaining work. The second run carries the space that parts them.
    said_->setRuns(
        {{std::string(Copy::History::notCheckedYet) + ".", P::attention, 600}, {" " + open.remaining, P::text1}});
    reportedBy_ = Copy::History::reportedBy(open.agent, open.person, signedInId(model));
    words_->setText(qt(reportedBy_));
    // The name repeats the visible words in reading order, so it has to change with them.
    setAccessibleName(qt(std::string(Copy::History::notCheckedYet) + ". " + open.remaining + " " + reportedBy_));
}

} // namespace kestrove::app
