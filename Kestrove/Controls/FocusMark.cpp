#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Contrast.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace {

RGBA rgbaOf(const QColor& colour)
{
    return {colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF()};
}

// Where the words of `control`'s labels are inked, in its coordinates: from the cap height of
// their first line to the descent of their last.
QRectF wordsIn(const QWidget& control)
{
    QRectF words;
    for (const auto* label : control.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(&control)) continue;
        const QFontMetricsF metrics(label->font());
        const QRectF room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                           -label->margin());
        const int flags = int(QStyle::visualAlignment(label->layoutDirection(), label->alignment())) |
                          (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        QRectF box = metrics.boundingRect(room, flags, label->text());
        box.setTop(box.top() + metrics.ascent() - metrics.capHeight());
        words |= QRectF(label->mapTo(&control, box.topLeft().toPoint()), box.size());
    }
    return words;
}

} // namespace

void paintFocusMark(QPainter& painter, const QWidget& control, const QRectF& frame, double radius)
{
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBody(painter, frame, radius, control, ControlPalette::clear, ControlPalette::focusRing, 2);
}

void paintFocusMark(QPainter& painter, const QWidget& control, const QRectF& frame, double radius,
                    const ThemedColor& fill)
{
    paintFocusMark(painter, control, frame, radius);
    // A fill the ring hardly stands out on (a primary button in the dark look, the focus colour
    // itself; an ink button, near white or near black) hides it: a line of the window's colour
    // inside it parts it from the fill. What the ring needs is contrast, not another hue.
    const QColor under = resolve(fill, control);
    const QColor ring = resolve(ControlPalette::focusRing, control);
    constexpr double seenApart = 3;
    if (under.alpha() < 128 || Contrast::ratio(rgbaOf(under), rgbaOf(ring)) >= seenApart) return;
    constexpr double ringWidth = 2;
    paintRoundedBody(painter, frame.adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth),
                     std::max(0.0, radius - ringWidth), control, ControlPalette::clear, Tokens::Palette::canvas, 1.5);
}

void FocusShown::focusIn(const QFocusEvent& event)
{
    if (!focusInBringsTheKeyboard()) return;
    // Moved on by Qt from a control that went, as the app moves it on.
    if (focusInMovesOn()) {
        shown_ = !tabbedOnly_ && keyboardBroughtFocus();
        return;
    }
    // A window coming back, or a menu closing, hands back the focus as it was; a click since (in the
    // menu, or on a control that went and handed its focus on) leaves it unmarked.
    if (event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason) {
        shown_ = shown_ && keyboardBroughtFocus();
        return;
    }
    shown_ = tabbedOnly_ ? event.reason() == Qt::TabFocusReason || event.reason() == Qt::BacktabFocusReason
                         : event.reason() != Qt::MouseFocusReason;
}

bool FocusShown::operator()(const QWidget& control) const
{
    return shown_ && control.hasFocus();
}

FocusMarkOver::FocusMarkOver(QWidget& control, double radius, bool tabbedOnly)
    : QWidget(&control), control_(control), radius_(radius), shown_(tabbedOnly)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    AccessibleActions::on(*this).hidden();
    hide();
    control.installEventFilter(this);
    // Laid beside the control, the mark is not its child: it goes with it.
    connect(&control, &QObject::destroyed, this, [this] {
        hide();
        deleteLater();
    });
}

FocusMarkOver::FocusMarkOver(QWidget& control, double radius, const ThemedColor& fill) : FocusMarkOver(control, radius)
{
    fill_ = fill;
}

bool FocusMarkOver::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &control_) {
        switch (event->type()) {
        case QEvent::FocusIn: shown_.focusIn(*static_cast<QFocusEvent*>(event)); [[fallthrough]];
        case QEvent::FocusOut:
        case QEvent::Move:
        case QEvent::ParentChange:
        case QEvent::Resize: follow(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusMarkOver::follow()
{
    const bool shown = shown_(control_);
    // A ring laid inside a control whose words reach its edges would cross them: there it stands
    // out past the control, as far as it takes to keep clear of them, and the words keep their place.
    QMargins past;
    if (shown) {
        const QRectF words = wordsIn(control_);
        if (!words.isEmpty()) {
            constexpr double clear = 4; // the ring's 2 and a gap as wide
            const auto shortOf = [](double room) { return std::max(0, int(std::ceil(clear - room))); };
            past = {shortOf(words.left()), shortOf(words.top()), shortOf(control_.width() - words.right()),
                    shortOf(control_.height() - words.bottom())};
        }
    }
    QWidget* host = past.isNull() || !control_.parentWidget() ? &control_ : control_.parentWidget();
    if (parentWidget() != host) setParent(host);
    setGeometry(host == &control_ ? control_.rect() : control_.geometry().marginsAdded(past));
    setVisible(shown);
    if (shown) raise();
}

void FocusMarkOver::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (fill_)
        paintFocusMark(painter, *this, QRectF(rect()), radius_, *fill_);
    else
        paintFocusMark(painter, *this, QRectF(rect()), radius_);
}

} // namespace kestrove::app
