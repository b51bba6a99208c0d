/*
 * Builds and paints the clickable row that starts a Review run: a route drawing, a rolling title,
 * a shortcut tag and an arrow. The mouse and the shortcut both end in the button's clicked signal,
 * which calls the start callback handed to the constructor. setCount keeps the number, the title
 * and the accessible name in step. The pointer coming and going animates one hover value, from
 * which paintEvent mixes the background.
 */
#include "Kestrove/ReviewRun/ReviewRunEntry.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/RollingLabel.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Copy/CopyReviewRun.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

namespace kestrove::app {

namespace Palette = Tokens::Palette;

namespace {

// The shortcut's tag: the keys in a 1-point outline.
class ShortcutTag final : public ThemedLabel {
public:
    explicit ShortcutTag(QWidget* parent) : ThemedLabel(qt(platformKeyNames(Copy::ReviewRun::shortcut)), Palette::text3, parent)
    {
        setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
        setContentsMargins(6, 0, 6, 0);
        setFixedHeight(20);
        setAlignment(Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // This painter has to end before the base class paints, since a widget takes only one
            // active painter at a time; hence the inner block.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(resolve(Palette::line, *this), 1));
            // A 1-point pen is centred on its path, so insetting by half a point keeps the whole
            // outline inside the widget and its straight sides sharp.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
        ThemedLabel::paintEvent(event);
    }
};

} // namespace

RouteGlyph::RouteGlyph(QWidget* parent) : QWidget(parent)
{
    setFixedSize(34, 14);
    // The mouse goes through to the widget beneath, so the drawing takes no click from the row
    // that holds it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RouteGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor muted = resolve(Palette::lineStrong, *this);
    painter.setPen(QPen(muted, 2));
    painter.drawLine(QPointF(5, 7), QPointF(29, 7));
    const QColor inside = resolve(Palette::canvas, *this);
    const QColor first = resolve(Palette::text1, *this);
    // Each stop has radius 4 and a 2-point outline, so it reaches 5 from its centre: the three
    // span 0 to 34, the glyph's whole width. Their canvas fill covers the line, which is why the
    // line is drawn first.
    for (const double x : {5.0, 17.0, 29.0}) {
        painter.setPen(QPen(x == 5.0 ? first : muted, 2));
        painter.setBrush(inside);
        painter.drawEllipse(QRectF(x - 4, 3, 8, 8));
    }
}

ReviewRunEntry::ReviewRunEntry(std::int64_t count, std::function<void()> start, QWidget* parent)
    : QAbstractButton(parent), count_(count), start_(std::move(start))
{
    new FocusMarkOver(*this, 8);
    setObjectName(QStringLiteral("reviewRunEntry"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 10, 0);
    row->setSpacing(12);
    row->addWidget(new RouteGlyph(this), 0, Qt::AlignVCenter);
    title_ = new RollingLabel(QString(), Palette::text1, this);
    title_->setFont(systemFont(13, QFont::DemiBold));
    // Like the tag and the arrow below, the title lets the mouse through, so a press on it reaches
    // the button.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(title_, 1, Qt::AlignVCenter);
    auto* tag = new ShortcutTag(this);
    tag->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(tag, 0, Qt::AlignVCenter);
    auto* arrow = new SymbolView("arrow.right", 12, Palette::text2, this);
    arrow->setWeight(1.4);
    arrow->setFixedSize(16, 16);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(arrow, 0, Qt::AlignVCenter);
    setAccessibleDescription(QStringLiteral("Starts a Review run through everything on the Review tab"));
    // Fills the title, which was made empty, and so has to come after title_ exists.
    setCount(count);

    connect(this, &QAbstractButton::clicked, this, [this] {
        // An empty callback is allowed: the click then does nothing.
        if (start_) start_();
    });
    // The row answers its shortcut only while it is on screen; it tells the key the tag shows.
    auto* shortcut = new QShortcut(QKeySequence(qt(platformKeyNames(Copy::ReviewRun::shortcut))), this);
    tellKey(*this, shortcut->key(), *tag);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (isVisible() && isEnabled()) click();
    });
}

void ReviewRunEntry::setCount(std::int64_t count)
{
    count_ = count;
    const QString title = qt(Copy::ReviewRun::entryButton(count));
    // The number rolls to its new value.
    title_->rollTo(title, motion(Animation::brisk(), reducesMotion()));
    // Set in one step, so assistive tools get the new count even while the digits still roll.
    setAccessibleName(title);
}

// QAbstractButton brings no size hint of its own, so the width is what the row's layout asks for;
// the height repeats the fixed 40.
QSize ReviewRunEntry::sizeHint() const { return {QAbstractButton::sizeHint().width(), 40}; }

// Starts from the present hover_, not from an end: a pointer that leaves at 0.4 fades back from
// 0.4 without a jump.
void ReviewRunEntry::hoverTo(double target)
{
    animate(this, motion(Animation::quick(), reducesMotion()), 0, hover_, target, [this](double value) {
        hover_ = value;
        update();
    });
}

void ReviewRunEntry::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hoverTo(1);
}

void ReviewRunEntry::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hoverTo(0);
}

// Only the background is painted here; the glyph, title, tag and arrow are child widgets that draw
// themselves over it.
void ReviewRunEntry::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor rest = resolve(Palette::surface, *this);
    const QColor hovered = resolve(Palette::raised, *this);
    // Adding 0.5 before the cut to int rounds to the nearest step: from 20 to 30 at hover 0.25
    // gives 22.5, then 23.
    const auto blend = [this](int a, int b) { return static_cast<int>(a + (b - a) * hover_ + 0.5); };
    const QColor fill(blend(rest.red(), hovered.red()), blend(rest.green(), hovered.green()),
                      blend(rest.blue(), hovered.blue()));
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(resolve(Palette::line, *this), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 8, 8);
}

} // namespace kestrove::app
