/*
 * Paints a rounded highlight either as a widget of its own or as an event filter on an existing
 * widget. The filter turns Enter and Leave into moves of a fade, whose callback repaints the
 * content, and on Paint draws the selection or the fade's present fill first.
 */
#include "Kestrove/Controls/SelectionHighlight.h"

#include <QEvent>
#include <QPainter>

namespace kestrove::app {

void paintSelectionHighlight(QPainter& painter, const QRectF& rect, double radius, const QWidget& widget)
{
    paintRoundedBody(painter, rect, radius, widget, ControlPalette::selection, ControlPalette::selectionEdge, 1);
}

SelectionHighlight::SelectionHighlight(double radius, QWidget* parent)
    : QWidget(parent)
    , radius_(radius)
{
    // Mouse events pass through to what lies beneath, so laying this over or under a row takes no
    // clicks from it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SelectionHighlight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSelectionHighlight(painter, QRectF(rect()), radius_, *this);
}

ControlLook hoverHighlightLook(bool hovered)
{
    ControlLook look;
    look.fill = hovered ? ControlPalette::hoverWash : ControlPalette::clear;
    return look;
}

HoverHighlight::HoverHighlight(QWidget& content, double radius, bool active)
    : QObject(&content)
    , content_(content)
    , radius_(radius)
    , active_(active)
{
    fade_ = new ControlFade(hoverHighlightLook(false), [this] { content_.update(); }, this);
    content_.setAttribute(Qt::WA_Hover);
    content_.installEventFilter(this);
    // A pointer already resting on the content may bring no Enter, so the state is read once here.
    hovered_ = content_.underMouse();
    fade_->moveTo(hoverHighlightLook(hovered_), std::nullopt);
}

void HoverHighlight::setActive(bool active)
{
    if (active_ == active) return;
    active_ = active;
    content_.update();
}

bool HoverHighlight::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &content_) return false;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        // Tracked while active too, so that setActive(false) uncovers the wash that fits the
        // pointer.
        hovered_ = event->type() == QEvent::Enter;
        fade_->moveTo(hoverHighlightLook(hovered_), transitionFor(ControlChange::hover));
        break;
    case QEvent::Paint: {
        // Runs before the content's own painting, so what it draws lies behind it.
        QPainter painter(&content_);
        const QRectF bounds(content_.rect());
        if (active_)
            paintSelectionHighlight(painter, bounds, radius_, content_);
        else
            paintRoundedBody(painter, bounds, radius_, content_, fade_->current().fill, ControlPalette::clear, 0);
        break;
    }
    default: break;
    }
    // False lets the content handle the event as well; true would swallow its own painting.
    return false;
}

HoverHighlight* hoverHighlight(QWidget& content, double radius, bool active)
{
    return new HoverHighlight(content, radius, active);
}

} // namespace kestrove::app
