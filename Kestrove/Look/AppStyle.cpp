#include "Kestrove/Look/AppStyle.h"

#include "Kestrove/Look/KeptTextLines.h"
#include "Kestrove/Platform/BusyHold.h"

#include <QApplication>
#include <QFrame>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include <map>
#include <memory>
#include <utility>

namespace kestrove::app {

namespace {

// One arrow, read from the base style when first wanted.
struct DeferredIcon {
    QPointer<QStyle> style;
    QStyle::StandardPixmap which;
    Qt::LayoutDirection direction;
    QIcon icon;
    bool read = false;

    const QIcon& get()
    {
        if (!read && style) {
            QStyleOption option;
            option.direction = direction;
            icon = style->standardIcon(which, &option);
            read = true;
        }
        return icon;
    }
};

class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::shared_ptr<DeferredIcon> icon) : icon_(std::move(icon)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon_->get().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon_->get().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon_->get().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon_->get().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon_->get().availableSizes(mode, state);
    }
    // A made bar asks only whether it has an icon, which the base style always gives.
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new DeferredIconEngine(icon_); }

private:
    std::shared_ptr<DeferredIcon> icon_;
};

// A frame (every label) takes the margins of its frame again as it is polished, measuring from its
// contents' rectangle: where the margins it was given do not fit its size yet (a label still at Qt's
// first size, padded more than that), there is none, and they are lost. Such a polish is delivered
// here first and the margins given back after it, the frame's own width unchanged.
class FrameMarginsKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Polish) return false;
        if (watched == delivering_ || !watched->isWidgetType()) return false;
        auto* frame = qobject_cast<QFrame*>(watched);
        if (!frame) return false;
        const QMargins margins = frame->contentsMargins();
        const int frameWidth = frame->frameWidth();
        if (margins == QMargins(frameWidth, frameWidth, frameWidth, frameWidth) || frame->contentsRect().isValid())
            return false;
        QObject* const outer = std::exchange(delivering_, watched);
        QCoreApplication::sendEvent(watched, event);
        delivering_ = outer;
        if (frame->frameWidth() == frameWidth && frame->contentsMargins() != margins) frame->setContentsMargins(margins);
        return true;
    }

private:
    QObject* delivering_ = nullptr;
};

class AppStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void polish(QApplication* application) override
    {
        QProxyStyle::polish(application);
        if (!keeper_) {
            keeper_ = new FrameMarginsKeeper(application);
            application->installEventFilter(keeper_);
        }
    }
    void unpolish(QApplication* application) override
    {
        delete keeper_.data();
        QProxyStyle::unpolish(application);
    }
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        // The arrow points the other way right to left; the base style reads the direction so.
        const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
        auto& icon = icons_[{which, direction}];
        if (!icon) icon = std::make_shared<DeferredIcon>(DeferredIcon{baseStyle(), which, direction, {}});
        return QIcon(new DeferredIconEngine(icon));
    }

    // A field held while its sheet sends keeps the keyboard but takes no typing: it shows no caret,
    // which Qt draws inverting what is under it whatever the text's colour.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TextCursorWidth) {
            // A line field asks with its frame's option alone, which names the field.
            const auto* field = widget ? widget : option ? qobject_cast<const QWidget*>(option->styleObject) : nullptr;
            if (field && !looksEnabled(*field)) return 0;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    // A label's or a button's text, drawn as the base style draws an enabled one, from a layout kept
    // for it: shaping it again is most of what painting a label costs.
    void drawItemText(QPainter* painter, const QRect& rect, int alignment, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override
    {
        if (!enabled || text.isEmpty()) {
            QProxyStyle::drawItemText(painter, rect, alignment, palette, enabled, text, textRole);
            return;
        }
        const QPen saved = painter->pen();
        if (textRole != QPalette::NoRole) painter->setPen(QPen(palette.brush(textRole), saved.widthF()));
        drawKeptText(*painter, QRectF(rect), alignment, text);
        painter->setPen(saved);
    }

private:
    mutable std::map<std::pair<StandardPixmap, Qt::LayoutDirection>, std::shared_ptr<DeferredIcon>> icons_;
    QPointer<FrameMarginsKeeper> keeper_;
};

} // namespace

QStyle* makeAppStyle()
{
    // With no base given, the proxy takes the style Qt would have chosen: the one named on the
    // command line, else the desktop's.
    return new AppStyle();
}

} // namespace kestrove::app
