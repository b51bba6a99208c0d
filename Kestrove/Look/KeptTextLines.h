#pragma once

// Text drawn from a layout kept for it. QPainter::drawText lays a text out and shapes it afresh on
// every call, and shaping is most of what drawing a text costs; the views draw the same few names,
// counts, captions and wrapped notes at every paint.

#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstddef>

class QPainter;

namespace kestrove::app {

// Draws `text` in `area` as QPainter::drawText(area, flags, text) would, with the painter's font
// and pen. A plain text (no line break, tab or mnemonic mark, no justifying or wrapping anywhere),
// on one line or wrapped at word boundaries, is drawn from a layout kept for its text, font and,
// when it wraps, the width it wraps at (a bounded number, on the calling thread); any other text
// goes to QPainter::drawText.
void drawKeptText(QPainter& painter, const QRectF& area, int flags, const QString& text);
// Draws `text` on one line standing on `baseline` as QPainter::drawText(baseline, text) would, from
// the same kept layouts.
void drawKeptText(QPainter& painter, const QPointF& baseline, const QString& text);
// How many layouts are kept now.
std::size_t keptTextLineCount();

} // namespace kestrove::app
