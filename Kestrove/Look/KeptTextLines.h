#pragma once

// One line of text drawn from a layout kept for it. QPainter::drawText lays a text out and shapes
// it afresh on every call, and shaping is most of what drawing a short text costs; the views draw
// the same few names, counts and captions at every paint.

#include <QRectF>
#include <QString>

#include <cstddef>

class QPainter;

namespace kestrove::app {

// Draws `text` in `area` as QPainter::drawText(area, flags, text) would, with the painter's font
// and pen. A plain line (no line break, tab or mnemonic mark, no wrapping or justifying) is drawn from
// a layout kept for its text and font (a bounded number, on the calling thread); any other text
// goes to QPainter::drawText.
void drawKeptText(QPainter& painter, const QRectF& area, int flags, const QString& text);
// How many lines are kept now.
std::size_t keptTextLineCount();

} // namespace kestrove::app
