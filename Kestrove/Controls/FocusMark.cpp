#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Contrast.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace kestrove::app {

namespace {

RGBA rgbaOf(const QColor& colour)
{
    return {colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF()};
}

bool isPaneViewport(const QWidget& view)
{
    const auto* pane = qobject_cast<const QAbstractScrollArea*>(view.parentWidget());
    return pane && pane->viewport() == &view;
}

// Whether `label` is held by a scrolling pane inside `control`: what a pane holds passes under its
// edges as it scrolls, and is not the pane's words.
bool heldByAPane(const QWidget& label, const QWidget& control)
{
    for (const QWidget* at = label.parentWidget(); at && at != &control; at = at->parentWidget())
        if (isPaneViewport(*at)) return true;
    return false;
}

// Where the words of `control`'s labels are inked, in its coordinates: from the cap height of
// their first line to the descent of their last.
QRectF wordsIn(const QWidget& control)
{
    QRectF words;
    for (const auto* label : control.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(&control) || heldByAPane(*label, control)) continue;
        const QFontMetricsF metrics(label->font());
        const QRectF room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                           -label->margin());
        const int flags = int(QStyle::visualAlignment(label->layoutDirection(), label->alignment())) |
                          (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        // A label draws no further than its own room: words too long for it are cut short there
        // (or elided), not inked on past it.
        QRectF box = metrics.boundingRect(room, flags, label->text()) & room;
        if (box.isEmpty()) continue;
        box.setTop(box.top() + metrics.ascent() - metrics.capHeight());
        words |= QRectF(label->mapTo(&control, box.topLeft().toPoint()), box.size());
    }
    return words;
}

// Where `control` itself paints words, in its coordinates.
QRectF wordsPaintedBy(QWidget& control)
{
    QRectF words;
    for (const QRectF& run : textRunsPaintedBy(control)) words |= run;
    return words & QRectF(control.rect());
}

} // namespace

std::vector<QRectF> textRunsPaintedBy(QWidget& view)
{
    class Engine final : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            if (item.text().trimmed().isEmpty()) return;
            const QFontMetricsF metrics(item.font());
            // As far as its advance, or its ink where a letter's overhangs that.
            const QRectF ink = metrics.boundingRect(item.text());
            const double left = at.x() + std::min(0.0, ink.left());
            const double right = at.x() + std::max(item.width(), ink.right());
            runs.push_back(transform_.mapRect(
                QRectF(left, at.y() - metrics.capHeight(), right - left, metrics.capHeight() + item.descent())));
        }
        Type type() const override { return QPaintEngine::User; }
        std::vector<QRectF> runs;

    private:
        QTransform transform_;
    };
    class Device final : public QPaintDevice {
    public:
        explicit Device(const QWidget& like) : like_(like) {}
        QPaintEngine* paintEngine() const override { return &engine; }
        mutable Engine engine;

    protected:
        int metric(PaintDeviceMetric metric) const override
        {
            switch (metric) {
            case PdmWidth: return like_.width();
            case PdmHeight: return like_.height();
            case PdmWidthMM: return like_.widthMM();
            case PdmHeightMM: return like_.heightMM();
            case PdmNumColors: return INT_MAX;
            case PdmDepth: return 32;
            case PdmDpiX: return like_.logicalDpiX();
            case PdmDpiY: return like_.logicalDpiY();
            case PdmPhysicalDpiX: return like_.physicalDpiX();
            case PdmPhysicalDpiY: return like_.physicalDpiY();
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
            default: return 0;
            }
        }

    private:
        const QWidget& like_;
    };
    if (view.size().isEmpty()) return {};
    Device device(view);
    view.render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return std::move(device.engine.runs);
}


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

void FocusMarkOver::keepClearOf(std::function<QRectF()> words)
{
    paintedWords_ = std::move(words);
}

QRectF oneLineOfWords(const QWidget& control, const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    const double baseline = (control.height() - metrics.height()) / 2 + metrics.ascent();
    return {0, baseline - metrics.capHeight(), std::min(metrics.horizontalAdvance(text), double(control.width())),
            metrics.capHeight() + metrics.descent()};
}

bool FocusMarkOver::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &control_) {
        switch (event->type()) {
        case QEvent::FocusIn: shown_.focusIn(*static_cast<QFocusEvent*>(event)); [[fallthrough]];
        case QEvent::FocusOut:
        case QEvent::ParentChange:
        case QEvent::Resize: follow(); break;
        // Moved, it paints the same words.
        case QEvent::Move: follow(false); break;
        default: break;
        }
    } else if (std::find(between_.begin(), between_.end(), watched) != between_.end()) {
        // A view between the control and the host the ring stands in moves the control there.
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange: follow(false); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusMarkOver::watchBetween(QWidget* host)
{
    std::vector<QPointer<QWidget>> now;
    if (host != &control_)
        for (QWidget* at = control_.parentWidget(); at && at != host; at = at->parentWidget()) now.emplace_back(at);
    for (const QPointer<QWidget>& view : between_)
        if (view && std::find(now.begin(), now.end(), view) == now.end()) view->removeEventFilter(this);
    for (const QPointer<QWidget>& view : now)
        if (std::find(between_.begin(), between_.end(), view) == between_.end()) view->installEventFilter(this);
    between_ = std::move(now);
}

void FocusMarkOver::follow(bool measure)
{
    // Reading the control's painting can lay it out, which moves it.
    if (measuring_) return;
    const bool shown = shown_(control_);
    // A ring laid inside a control whose words reach its edges would cross them: there it stands
    // out past the control, as far as it takes to keep clear of them, and the words keep their place.
    QMargins past;
    if (shown) {
        if (measure || !painted_) {
            measuring_ = true;
            painted_ = wordsPaintedBy(control_);
            measuring_ = false;
        }
        QRectF words = wordsIn(control_) | *painted_;
        if (paintedWords_) words |= paintedWords_();
        if (!words.isEmpty()) {
            constexpr double clear = 4; // the ring's 2 and a gap as wide
            const auto shortOf = [](double room) { return std::max(0, int(std::ceil(clear - room))); };
            past = {shortOf(words.left()), shortOf(words.top()), shortOf(control_.width() - words.right()),
                    shortOf(control_.height() - words.bottom())};
            // A rounded corner comes in nearer the words than its sides: where a word's corner lies
            // under it, the ring stands out further there.
            const auto cornerCrosses = [&](QPointF word, QPointF corner, QPointF inward) {
                const QPointF centre = corner + inward * radius_;
                const QPointF off = word - centre;
                if (off.x() * inward.x() > 0 || off.y() * inward.y() > 0) return false;
                return std::hypot(off.x(), off.y()) > radius_ - clear;
            };
            for (int grown = 0; grown < 8; ++grown) {
                const QRectF ring = QRectF(control_.rect()).marginsAdded(QMarginsF(past));
                const bool topLeft = cornerCrosses(words.topLeft(), ring.topLeft(), {1, 1});
                const bool topRight = cornerCrosses(words.topRight(), ring.topRight(), {-1, 1});
                const bool bottomLeft = cornerCrosses(words.bottomLeft(), ring.bottomLeft(), {1, -1});
                const bool bottomRight = cornerCrosses(words.bottomRight(), ring.bottomRight(), {-1, -1});
                if (!topLeft && !topRight && !bottomLeft && !bottomRight) break;
                past += QMargins(topLeft || bottomLeft, topLeft || topRight, topRight || bottomRight,
                                 bottomLeft || bottomRight);
            }
        }
    }
    QWidget* host = &control_;
    QRect room = control_.rect();
    if (!past.isNull() && control_.parentWidget()) {
        // Out on the nearest holder with room for it all, so that no edge of one between cuts it;
        // never past a scrolling pane's viewport, whose edge what scrolls passes under.
        host = control_.parentWidget();
        room = control_.geometry().marginsAdded(past);
        while (!host->isWindow() && !isPaneViewport(*host) && !host->rect().contains(room) && host->parentWidget()) {
            room.translate(host->pos());
            host = host->parentWidget();
        }
    }
    watchBetween(host);
    if (parentWidget() != host) setParent(host);
    setGeometry(room);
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
