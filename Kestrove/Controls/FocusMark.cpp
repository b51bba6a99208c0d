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
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kestrove::app {

namespace {

RGBA rgbaOf(const QColor& colour)
{
    return {colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF()};
}

// Where a view's own painting draws words, told by the painter's calls: from the cap height of each
// run to its descent, as far as its ink. What draws them (a label, a style, a control's own
// paintEvent) does not matter.
class WordsEngine final : public QPaintEngine {
public:
    WordsEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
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
        // A glyph's ink reaches a little past its advance and its cap height.
        constexpr double bearing = 1;
        words |= transform_.mapRect(QRectF(at.x(), at.y() - metrics.capHeight(), item.width(),
                                           metrics.capHeight() + item.descent()))
                     .adjusted(-bearing, -bearing, bearing, bearing);
    }
    Type type() const override { return QPaintEngine::User; }
    QRectF words;

private:
    QTransform transform_;
};

class WordsDevice final : public QPaintDevice {
public:
    explicit WordsDevice(const QWidget& view) : view_(view) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable WordsEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return view_.width();
        case PdmHeight: return view_.height();
        case PdmWidthMM: return view_.widthMM();
        case PdmHeightMM: return view_.heightMM();
        case PdmNumColors: return std::numeric_limits<int>::max();
        case PdmDepth: return 32;
        case PdmDpiX: return view_.logicalDpiX();
        case PdmDpiY: return view_.logicalDpiY();
        case PdmPhysicalDpiX: return view_.physicalDpiX();
        case PdmPhysicalDpiY: return view_.physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    const QWidget& view_;
};

bool isPaneViewport(const QWidget& view)
{
    const auto* pane = qobject_cast<const QAbstractScrollArea*>(view.parentWidget());
    return pane && pane->viewport() == &view;
}

// Whether `view` is held by a scrolling pane inside `control`: what a pane holds passes under its
// edges as it scrolls, and is not the pane's words.
bool heldByAPane(const QWidget& view, const QWidget& control)
{
    for (const QWidget* at = &view; at && at != &control; at = at->parentWidget())
        if (isPaneViewport(*at)) return true;
    return false;
}

// Where `control` and the views it shows draw words, in its coordinates.
QRectF wordsIn(QWidget& control)
{
    QRectF words;
    std::vector<QWidget*> views{&control};
    for (QWidget* view : control.findChildren<QWidget*>())
        if (view->isVisibleTo(&control) && !heldByAPane(*view, control) && !dynamic_cast<FocusMarkOver*>(view))
            views.push_back(view);
    for (QWidget* view : views) {
        WordsDevice device(*view);
        view->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
        if (!device.engine.words.isEmpty())
            words |= device.engine.words.translated(view->mapTo(&control, QPoint())) & QRectF(control.rect());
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
    } else if (std::find(between_.begin(), between_.end(), watched) != between_.end()) {
        // A view between the control and the host the ring stands in moves the control there.
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange: follow(); break;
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
