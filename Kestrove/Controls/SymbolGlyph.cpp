#include "Kestrove/Controls/SymbolGlyph.h"

#include "Kestrove/Controls/Appearance.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kestrove::app {

namespace {

constexpr std::array<std::string_view, 7> drawn{"calendar", "xmark.circle.fill", "arrow.right", "terminal",
                                                 "checkmark", "exclamationmark.triangle", "clock"};

} // namespace

bool hasSymbolArt(std::string_view name)
{
    return std::find(drawn.begin(), drawn.end(), name) != drawn.end();
}

void drawSymbol(QPainter& painter, std::string_view name, const QRectF& box, const QColor& colour, double weight)
{
    const double side = std::min(box.width(), box.height());
    if (side <= 0) return;
    const QRectF r(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    // Art on a 1-unit square.
    const auto at = [&r](double x, double y) { return QPointF(r.left() + x * r.width(), r.top() + y * r.height()); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, std::max(1.0, side * 0.09 * weight), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (name == "calendar") {
        painter.drawRoundedRect(QRectF(at(0.1, 0.18), at(0.9, 0.9)), side * 0.12, side * 0.12);
        painter.drawLine(at(0.1, 0.4), at(0.9, 0.4));
        painter.drawLine(at(0.32, 0.08), at(0.32, 0.26));
        painter.drawLine(at(0.68, 0.08), at(0.68, 0.26));
    } else if (name == "xmark.circle.fill") {
        QPainterPath disc;
        disc.addEllipse(QRectF(at(0.04, 0.04), at(0.96, 0.96)));
        QPainterPath cross;
        QPainterPathStroker stroker;
        stroker.setWidth(side * 0.1 * weight);
        stroker.setCapStyle(Qt::RoundCap);
        QPainterPath lines;
        lines.moveTo(at(0.34, 0.34));
        lines.lineTo(at(0.66, 0.66));
        lines.moveTo(at(0.66, 0.34));
        lines.lineTo(at(0.34, 0.66));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPath(disc.subtracted(stroker.createStroke(lines)));
    } else if (name == "arrow.right") {
        painter.drawLine(at(0.1, 0.5), at(0.88, 0.5));
        painter.drawLine(at(0.58, 0.2), at(0.88, 0.5));
        painter.drawLine(at(0.58, 0.8), at(0.88, 0.5));
    } else if (name == "terminal") {
        painter.drawRoundedRect(QRectF(at(0.06, 0.14), at(0.94, 0.86)), side * 0.1, side * 0.1);
        painter.drawLine(at(0.24, 0.36), at(0.4, 0.5));
        painter.drawLine(at(0.24, 0.64), at(0.4, 0.5));
        painter.drawLine(at(0.5, 0.66), at(0.72, 0.66));
    } else if (name == "checkmark") {
        painter.drawPolyline(std::array{at(0.14, 0.54), at(0.4, 0.8), at(0.86, 0.22)}.data(), 3);
    } else if (name == "exclamationmark.triangle") {
        painter.drawPolygon(std::array{at(0.5, 0.08), at(0.95, 0.9), at(0.05, 0.9)}.data(), 3);
        painter.drawLine(at(0.5, 0.36), at(0.5, 0.6));
        painter.drawPoint(at(0.5, 0.75));
    } else if (name == "clock") {
        painter.drawEllipse(QRectF(at(0.08, 0.08), at(0.92, 0.92)));
        painter.drawPolyline(std::array{at(0.5, 0.26), at(0.5, 0.5), at(0.68, 0.62)}.data(), 3);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(at(0.3, 0.3), at(0.7, 0.7)));
    }
    painter.restore();
}

SymbolView::SymbolView(std::string name, double size, ThemedColor colour, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), size_(size), colour_(colour)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setWeight(double weight)
{
    weight_ = weight;
    update();
}

QSize SymbolView::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawSymbol(painter, name_, QRectF(rect()), resolve(colour_, *this), weight_);
}

QString symbolGlyph(std::string_view systemSymbol)
{
    static constexpr std::array<std::pair<std::string_view, std::u16string_view>, 12> glyphs{{
        {"checkmark.circle", u"\u2713"},
        {"exclamationmark.circle", u"!"},
        {"exclamationmark.octagon", u"\u26A0"},
        {"info.circle", u"\u24D8"},
        {"circle.dashed", u"\u25CC"},
        {"xmark", u"\u2715"},
        {"wifi.slash", u"\u2300"},
        {"shippingbox", u"\u25A3"},
        {"lock", u"\u26BF"},
        {"person.2.fill", u"\u25CF"},
        {"arrow.clockwise", u"\u21BB"},
        {"at", u"@"},
    }};
    for (const auto& [name, glyph] : glyphs)
        if (name == systemSymbol) return QString::fromUtf16(glyph.data(), static_cast<qsizetype>(glyph.size()));
    return QStringLiteral("\u2022");
}

} // namespace kestrove::app
