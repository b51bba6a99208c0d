#include "Kestrove/Look/AppStyle.h"

#include "Kestrove/Look/KeptTextLines.h"

#include <QApplication>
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

class AppStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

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
};

} // namespace

QStyle* makeAppStyle()
{
    // With no base given, the proxy takes the style Qt would have chosen: the one named on the
    // command line, else the desktop's.
    return new AppStyle();
}

} // namespace kestrove::app
