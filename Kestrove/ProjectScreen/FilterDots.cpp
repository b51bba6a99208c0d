#include "Kestrove/ProjectScreen/FilterDots.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Views/LabelViews.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>

#include <cmath>

namespace kestrove::app {

FilterDots::FilterDots(std::vector<RouteColour> colours, QWidget* parent) : QWidget(parent), colours_(std::move(colours))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

QSize FilterDots::sizeHint() const
{
    const double count = static_cast<double>(colours_.size());
    const double width = count * dotSize - std::max(0.0, count - 1) * overlap;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(dotSize)};
}

void FilterDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ring = resolve(Tokens::Palette::canvas, *this);
    double x = 0;
    for (RouteColour colour : colours_) {
        const QRectF frame(x, 0, dotSize, dotSize);
        LabelDot::paint(painter, frame, colour);
        // The ring lies inside the dot's edge so neighbours stay apart where they overlap.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ring, 1));
        painter.drawEllipse(frame.adjusted(0.5, 0.5, -0.5, -0.5));
        x += dotSize - overlap;
    }
}

QIcon filterDotIcon(RouteColour colour)
{
    return LabelDot::menuImage(colour);
}

} // namespace kestrove::app
