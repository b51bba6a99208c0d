/*
 * Keeps the symbol and tone last set and works out fill and ink at each paint against the
 * appearance the widget shows, so no resolved colour is stored.
 */
#include "Kestrove/Controls/ToneDisc.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/SymbolGlyph.h"

#include <QPainter>

namespace kestrove::app {

ToneDisc::ToneDisc(int diameter, double symbolSide, QWidget* parent) : QWidget(parent), symbolSide_(symbolSide)
{
    setFixedSize(diameter, diameter);
}

void ToneDisc::setLook(std::string symbol, Tone tone)
{
    symbol_ = std::move(symbol);
    tone_ = tone;
    update();
}

void ToneDisc::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolve(toneFill(tone_), *this));
    painter.drawEllipse(QRectF(rect()));
    // The symbol is centred: 12 across on a disc of 28, it starts (28 - 12) / 2 = 8 in.
    drawSymbol(painter, symbol_,
               QRectF((width() - symbolSide_) / 2, (height() - symbolSide_) / 2, symbolSide_, symbolSide_),
               resolve(toneColor(tone_), *this), 1.3);
}

} // namespace kestrove::app
