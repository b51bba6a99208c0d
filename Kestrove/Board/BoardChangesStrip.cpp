/*
 * Shows how many changes a board has had since its user last looked, with one button to read them
 * and one to mark them seen. A plain function turns the stored input and the current time into
 * words, and look() calls it afresh for measuring, painting and naming alike, so no sentence is
 * kept that could go stale. New input comes in through apply(), which swaps the tiles and
 * refreshes the sentence as one step, faded when the count differs. Clicks leave through the two
 * callbacks handed over at construction; the strip itself does not change its count on a click.
 */
#include "Kestrove/Board/BoardChangesStrip.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/CascadingTiles.h"
#include "Kestrove/Controls/ControlButton.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Tones.h"
#include "KestroveKit/Copy/CopyBoardChanges.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace kestrove::app {

namespace {

namespace ChangesStripText = Copy::BoardChanges;

// Measuring and painting both take their fonts from here; a size set in only one of them would
// make the sentence cut off early or leave a gap.
QFont changesSentenceFont(bool strong)
{
    return systemFont(13, strong ? QFont::DemiBold : QFont::Normal);
}

} // namespace

// Depends on its arguments alone, apart from the copy it looks up: the caller passes in the time
// and calendar, so equal arguments give looks that compare equal.
BoardChangesStripLook boardChangesStripLook(std::int64_t count, platform::Instant since, bool showsBrief,
                                            platform::Instant now, const platform::Calendar& calendar)
{
    BoardChangesStripLook look;
    look.tiles = std::to_string(count);
    look.countSentence = ChangesStripText::countSince(count);
    look.sinceSentence = ChangesStripText::sinceNote(since, now, calendar);
    look.accessibleLabel = look.countSentence + " " + look.sinceSentence;
    look.showsBrief = showsBrief;
    return look;
}

ButtonColors OutlineButtonStyle::colors(bool pressed, bool hovered)
{
    // Pressed is tested first because a button held down under the pointer is hovered as well.
    return {pressed ? ViewColor::washStrong : hovered ? ViewColor::wash : ControlPalette::clear, ViewColor::text1,
            ViewColor::lineStrong};
}

// ---- The sentence --------------------------------------------------------------------------------

// The count sentence in strong text1 and the since sentence in text3, on one line cut at its end;
// written afresh, with the time of now, each time it is drawn.
class BoardChangesStrip::Sentence final : public QWidget {
public:
    explicit Sentence(const BoardChangesStrip& strip, QWidget* parent) : QWidget(parent), strip_(strip)
    {
        setObjectName(QStringLiteral("changesSentence"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const auto look = strip_.look();
        // Each part is measured in its own font, the joining space in the strong one, just as
        // paintEvent places them. Rounding up matters: a sum of 211.3 cut to 211 would elide the
        // last word although the layout had room for it.
        const double wide = QFontMetricsF(changesSentenceFont(true)).horizontalAdvance(qt(look.countSentence + " ")) +
                            QFontMetricsF(changesSentenceFont(false)).horizontalAdvance(qt(look.sinceSentence));
        return {static_cast<int>(std::ceil(wide)), static_cast<int>(std::ceil(QFontMetricsF(changesSentenceFont(true)).height()))};
    }
    // A minimum width of 0 lets the row squeeze the sentence, which then elides, before it
    // squeezes the buttons.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto look = strip_.look();
        QPainter painter(this);
        const QFont strong = changesSentenceFont(true);
        const QFont plain = changesSentenceFont(false);
        const QString first = qt(look.countSentence + " ");
        const QFontMetricsF strongMetrics(strong);
        const double firstWidth = strongMetrics.horizontalAdvance(first);
        painter.setFont(strong);
        painter.setPen(resolve(ViewColor::text1, *this));
        // When even the count sentence doesn't fit, it takes the whole width, elided, and the
        // since sentence is dropped. With 180 points of count text, a width of 150 ends here,
        // while a width of 200 leaves 20 for the second part.
        if (firstWidth > width()) {
            painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter,
                             strongMetrics.elidedText(first, Qt::ElideRight, width()));
            return;
        }
        painter.drawText(QRectF(0, 0, firstWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, first);
        painter.setFont(plain);
        painter.setPen(resolve(ViewColor::text3, *this));
        // The early return above keeps this width from going below zero.
        const QRectF rest(firstWidth, 0, width() - firstWidth, height());
        painter.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(plain).elidedText(qt(look.sinceSentence), Qt::ElideRight, rest.width()));
    }

private:
    // The sentence is a descendant of the strip and is deleted with it, so a plain reference is
    // enough.
    const BoardChangesStrip& strip_;
};

// ---- The outlined button -------------------------------------------------------------------------

class BoardChangesStrip::OutlineButton final : public ControlButton<QPushButton> {
public:
    OutlineButton(const QString& text, QWidget* parent) : ControlButton(parent)
    {
        setText(text);
        setFont(systemFont(12, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        followState();
    }

    QSize sizeHint() const override
    {
        // The 12 points on either side are the inset paintEvent gives the text: a label 80.4 wide
        // asks for 104.4, rounded up to 105, so it is drawn unelided at this size.
        const double wide = QFontMetricsF(font()).horizontalAdvance(text()) + 2 * 12;
        return {static_cast<int>(std::ceil(wide)), 28};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    ControlLook lookNow() const override
    {
        const auto colours = OutlineButtonStyle::colors(isDown(), hovered());
        ControlLook look;
        look.fill = colours.fill;
        look.ink = colours.ink;
        look.border = colours.border;
        return look;
    }
    double cornerRadius() const override { return 7; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Draws what the fade holds at this moment, not lookNow(), so a change of state is seen
        // passing through its colours.
        const auto& shown = fade().current();
        paintRoundedBody(painter, QRectF(rect()), cornerRadius(), *this, shown.fill, shown.border, shown.borderWidth);
        painter.setPen(resolve(shown.ink, *this));
        painter.drawText(QRectF(rect()).adjusted(12, 0, -12, 0), Qt::AlignCenter,
                         QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, width() - 24));
        paintShownFocusMark(painter);
    }
};

// ---- Strip ---------------------------------------------------------------------------------------

BoardChangesStrip::BoardChangesStrip(const Input& input, Actions actions,
                                     std::shared_ptr<const platform::WallClock> clock,
                                     std::function<platform::Calendar()> calendar, QWidget* parent)
    : QWidget(parent), input_(input), actions_(std::move(actions)), clock_(std::move(clock)),
      calendar_(std::move(calendar))
{
    setObjectName(QStringLiteral("boardChangesStrip"));
    setFixedHeight(stripHeight);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(12);
    counted_ = new QWidget(this);
    counted_->setObjectName(QStringLiteral("changesCounted"));
    countRow_ = new QHBoxLayout(counted_);
    countRow_->setContentsMargins(0, 0, 0, 0);
    countRow_->setSpacing(12);
    // Comes before the sentence is added, so that the tiles stand to its left; it reads the count
    // from input_, which the initialiser list has already set.
    replaceTiles();
    sentence_ = new Sentence(*this, counted_);
    countRow_->addWidget(sentence_, 1);
    row_->addWidget(counted_, 1, Qt::AlignVCenter);
    // At least 12 points before the buttons, besides the row's spacing.
    row_->addSpacing(12);
    auto* brief = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
    brief->setObjectName(QStringLiteral("seeThemInBrief"));
    brief->setText(qt(ChangesStripText::seeThemInBrief));
    brief->setToolTip(qt(ChangesStripText::seeThemInBriefHelp));
    connect(brief, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a strip built without this action ignores the
        // click.
        if (actions_.seeBrief) actions_.seeBrief();
    });
    brief_ = brief;
    row_->addWidget(brief);
    markAllSeen_ = new OutlineButton(qt(ChangesStripText::markAllSeen), this);
    markAllSeen_->setObjectName(QStringLiteral("markAllSeen"));
    markAllSeen_->setToolTip(qt(ChangesStripText::markAllSeenHelp));
    connect(markAllSeen_, &QAbstractButton::clicked, this, [this] {
        if (actions_.markAllSeen) actions_.markAllSeen();
    });
    row_->addWidget(markAllSeen_);
    // input_ already holds this same count, so nothing fades here: the call only fills in the
    // accessible name and the brief button's visibility.
    apply(input);
}

BoardChangesStrip::~BoardChangesStrip() = default;

BoardChangesStripLook BoardChangesStrip::look() const
{
    // Without a clock the system's time is used, and without a calendar function the current
    // calendar. Both are asked on every call.
    const auto now = clock_ ? clock_->now() : platform::SystemWallClock().now();
    const auto calendar = calendar_ ? calendar_() : platform::Calendar::current();
    return boardChangesStripLook(input_.count, input_.since, input_.showsBrief, now, calendar);
}

void BoardChangesStrip::apply(const Input& input)
{
    // Has to be compared before the change below overwrites input_.
    const bool recount = input.count != input_.count;
    const auto change = [this, &input, recount] {
        // Stored first, because replaceTiles() and look() both read input_.
        input_ = input;
        // A new count is a new set of tiles: nothing of the old ones' own state carries over.
        if (recount) replaceTiles();
        sentence_->setAccessibleName(qt(look().accessibleLabel));
        // The size hint follows the words, so the layout must ask again; update() then repaints
        // even if the size comes out the same.
        sentence_->updateGeometry();
        sentence_->update();
    };
    // The old count goes before the new one shows: more digits move the words beside them.
    if (recount)
        fadeWordsThrough(*counted_, change, motion(Animation::standard(), reducesMotion()));
    else
        change();
    brief_->setVisible(look().showsBrief);
}

void BoardChangesStrip::replaceTiles()
{
    auto* tiles = new CascadingTiles(std::to_string(input_.count), false, TileSize::mark, false, {}, counted_);
    tiles->setObjectName(QStringLiteral("changesCount"));
    // The sentence's accessible name already says the count, so the tiles would make it heard
    // twice.
    AccessibleActions::on(*tiles).hidden();
    tiles->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // On later calls the new tiles take over the old ones' place in the row, ahead of the
    // sentence; adding them instead would put them after it.
    if (tiles_ != nullptr) {
        // The old item is ours to delete.
        delete countRow_->replaceWidget(tiles_, tiles);
        // deleteLater() leaves the old tiles alive until control returns to the event loop, so
        // they are hidden now to keep them from showing with the new ones.
        tiles_->hide();
        tiles_->deleteLater();
    } else {
        countRow_->addWidget(tiles, 0, Qt::AlignVCenter);
    }
    tiles_ = tiles;
}

void BoardChangesStrip::paintEvent(QPaintEvent*)
{
    // Hairlines over the top and bottom edges.
    QPainter painter(this);
    const QColor line = resolve(ViewColor::line, *this);
    painter.fillRect(QRect(0, 0, width(), 1), line);
    // Rows count from 0, so at the fixed height of 44 the lower line fills row 43, the last one
    // inside the strip.
    painter.fillRect(QRect(0, height() - 1, width(), 1), line);
}

} // namespace kestrove::app
