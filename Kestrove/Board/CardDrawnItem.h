#pragma once

// What a card draws itself: layout items with no widget of their own, so
// that a board of hundreds of cards does not carry a dozen widgets per card. Each item takes its
// place in the card's layouts like a widget would and is drawn, and answers for its tooltip, by
// the card.

#include <QLayoutItem>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <string>

class QPainter;
class QWidget;

namespace kestrove::app {

class CardDrawnItem final : public QLayoutItem {
public:
    // Draws the item in its frame, colours as the host's appearance resolves them.
    using Paint = std::function<void(QPainter&, const QRectF& frame, const QWidget& host)>;

    // Exactly `size`, placed in its cell by the alignment.
    static CardDrawnItem* fixed(QSize size, Paint paint, QString help = {});
    // `height` tall and as wide as its row gives it; `natural` is the width it would like.
    static CardDrawnItem* filling(int natural, int height, Paint paint, QString help = {});
    // As wide as its column and as tall as `heightForWidth` says for that width; `natural` is
    // the width it would like.
    static CardDrawnItem* wrapping(int natural, std::function<int(int)> heightForWidth, Paint paint);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool isEmpty() const override { return false; }
    void setGeometry(const QRect& cell) override;
    QRect geometry() const override { return frame_; }
    bool hasHeightForWidth() const override { return static_cast<bool>(heightForWidth_); }
    int heightForWidth(int width) const override;

    const QString& help() const noexcept { return help_; }
    void paint(QPainter& painter, const QWidget& host) const;
    // What the item shows, the same for the same part of a card drawn from another record.
    const std::string& key() const noexcept { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }
    // How far off its place it is drawn while it glides there.
    void setShift(QPointF shift) { shift_ = shift; }
    QRectF drawnFrame() const { return QRectF(frame_).translated(shift_); }
    // How much of it is seen while it fades in or out with a new record.
    void setOpacity(double opacity) { opacity_ = opacity; }
    double opacity() const noexcept { return opacity_; }
    // How it draws itself, which a picture of it can keep once it has gone.
    const Paint& painting() const noexcept { return paint_; }

private:
    CardDrawnItem(QSize hint, bool fills, Paint paint, QString help);

    QSize hint_;
    bool fills_;
    Paint paint_;
    QString help_;
    std::function<int(int)> heightForWidth_;
    mutable int lastWidth_ = -1;
    mutable int lastHeight_ = 0;
    QRect frame_;
    std::string key_;
    QPointF shift_;
    double opacity_ = 1;
};

} // namespace kestrove::app
