#pragma once

// The runs of words a widget paints, measured: a label cut to fit paints a narrower run than its
// whole words, whatever clips it afterwards.

#include <QGraphicsEffect>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include <vector>

namespace kestrove::test {

class WordRunsEngine final : public QPaintEngine {
public:
    WordRunsEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { widths.push_back(item.width()); }
    Type type() const override { return QPaintEngine::User; }

    std::vector<double> widths;
};

class WordRunsDevice final : public QPaintDevice {
public:
    explicit WordRunsDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    std::vector<double> widths() const { return engine.widths; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        case PdmDevicePixelRatio: return 1;
        default: return 96;
        }
    }

private:
    QSize size_;
    mutable WordRunsEngine engine;
};

// The width of every run of words `widget` paints now, in the order painted; an effect that draws
// it (a fade's picture) is passed by, to read what the widget itself paints under it.
inline std::vector<double> paintedWordRuns(QWidget& widget)
{
    WordRunsDevice device(widget.size());
    QGraphicsEffect* effect = widget.graphicsEffect();
    const bool enabled = effect && effect->isEnabled();
    if (enabled) effect->setEnabled(false);
    widget.render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    if (enabled) effect->setEnabled(true);
    return device.widths();
}

} // namespace kestrove::test
