/*
 * Shows one board change as a word in tiles with who and when beside or below it, under a thin
 * line. The content is worked out once from the change, then laid out twice, side by side and
 * stacked, inside a FirstFit. The tiles are a single widget lying over the layout, and each
 * arrangement only keeps an empty place for them. The whole mark is named by one full sentence,
 * which is also its tooltip.
 */
#include "Kestrove/Board/ChangeMark.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/NamedInFull.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Controls/CascadingTiles.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Views/FirstFit.h"
#include "KestroveKit/Copy/CopyBoardChanges.h"
#include "KestroveKit/Design/Tokens.h"

#include <QBoxLayout>
#include <QPainter>

namespace kestrove::app {

// Each tile is 13 wide with 1 between neighbours, so 5 letters take 65 + 4 = 69. Zero is answered
// apart, because letters - 1 is unsigned and would wrap.
double changeMarkTileWidth(std::size_t letters)
{
    return letters == 0 ? 0 : 13.0 * static_cast<double>(letters) + static_cast<double>(letters - 1);
}

// The wording of the time is fixed by the `now` passed in and does not move on with the clock.
ChangeMarkContent changeMarkContent(const BoardChange& change, platform::Instant now,
                                    const platform::Calendar& calendar)
{
    ChangeMarkContent content;
    content.word = drawnInCapitals(Copy::BoardChanges::markWord(change.word)).toStdString();
    // Measured on the word in capitals, the same text the tiles are given, so the kept place
    // matches what is drawn.
    content.tileWidth = changeMarkTileWidth(characters(content.word).size());
    content.sentence = Copy::BoardChanges::sentence(change, now, calendar);
    content.byLine = Copy::BoardChanges::byLine(change);
    content.time = Copy::BoardChanges::when(change.occurredAt, now, calendar);
    return content;
}

namespace {

// The placeholder of the tiles and the detail line, side by side or one under the other.
QWidget* changeMarkArrangement(const ChangeMarkContent& content, bool stacked, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    QBoxLayout* box = stacked ? static_cast<QBoxLayout*>(new QVBoxLayout(holder))
                              : static_cast<QBoxLayout*>(new QHBoxLayout(holder));
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(stacked ? 5 : 10);
    // Stands at the left edge in both arrangements, so the tiles need not move when one replaces
    // the other.
    auto* placeholder = new QWidget(holder);
    placeholder->setFixedSize(static_cast<int>(content.tileWidth), static_cast<int>(ChangeMark::tileHeight));
    box->addWidget(placeholder, 0, Qt::AlignLeft | Qt::AlignVCenter);

    auto* detail = new QWidget(holder);
    auto* line = new QHBoxLayout(detail);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    const QFont font = systemFont(12);
    // Without a by-line the dot goes too, leaving the time alone rather than after a stray
    // separator.
    if (!content.byLine.empty()) {
        auto* by = new ThemedLabel(qt(content.byLine), Tokens::Palette::text2, detail);
        by->setFont(font);
        // Side by side the line keeps its ideal size; stacked only the by-line gives way.
        by->setElided(stacked);
        line->addWidget(by, stacked ? 1 : 0);
        auto* dot = new ThemedLabel(QStringLiteral(" · "), Tokens::Palette::text2, detail);
        dot->setFont(font);
        line->addWidget(dot);
    }
    auto* time = new ThemedLabel(qt(content.time), Tokens::Palette::text2, detail);
    time->setFont(font);
    line->addWidget(time);
    if (!stacked) line->addStretch(0);
    box->addWidget(detail, stacked ? 0 : 1, Qt::AlignLeft | Qt::AlignVCenter);
    // Takes up the spare width, so the detail stays next to the tiles.
    if (!stacked) box->addStretch(1);
    return holder;
}

} // namespace

ChangeMark::ChangeMark(const BoardChange& change, bool cascades, std::function<void()> landed,
                       platform::Instant now, const platform::Calendar& calendar, QWidget* parent)
    : QWidget(parent), content_(changeMarkContent(change, now, calendar))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, static_cast<int>(contentTop), 0, 0);
    column->setSpacing(0);
    fit_ = new FirstFit(Qt::Horizontal, this);
    // Side by side goes in before stacked; arrangement() hands out the index of the current one,
    // so its readers depend on this order.
    fit_->addArrangement(changeMarkArrangement(content_, false, fit_));
    fit_->addArrangement(changeMarkArrangement(content_, true, fit_));
    column->addWidget(fit_);
    tiles_ = new CascadingTiles(content_.word, cascades, TileSize::mark, false, std::move(landed), this);
    // The column's top margin is the same contentTop, which puts the tiles exactly over the
    // placeholder. They are raised to stay above the arrangements.
    tiles_->move(0, static_cast<int>(contentTop));
    tiles_->raise();
    setToolTip(qt(content_.sentence));
    setAccessibleName(qt(content_.sentence));
    // The sentence says who and when in its own words ("from Claude Code for Maya"): the line
    // shown under the word is not added to it.
    namedInFull(*this);
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

int ChangeMark::arrangement() const { return fit_->currentIndex(); }

void ChangeMark::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The tiles are in no layout, so nothing else gives them a size; they take their own hint
    // whatever the mark's width.
    tiles_->resize(tiles_->sizeHint());
}

void ChangeMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRectF(0, hairlineY, width(), 1), resolve(Tokens::Palette::line, *this));
}

} // namespace kestrove::app
