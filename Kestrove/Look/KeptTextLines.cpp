#include "Kestrove/Look/KeptTextLines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <memory>

namespace kestrove::app {
namespace {

constexpr int keptLineMnemonics = Qt::TextShowMnemonic | Qt::TextHideMnemonic;
constexpr int keptLineFlags = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextSingleLine |
                              Qt::TextDontClip | Qt::TextExpandTabs | Qt::TextForceLeftToRight |
                              Qt::TextIncludeTrailingSpaces | keptLineMnemonics;

// Tabs, mnemonics and line breaks change what is drawn, and a text set right to left is set by
// its own rules: such texts are drawn as they are asked for.
bool drawsAsKeptLine(const QPainter& painter, int flags, const QString& text)
{
    if ((flags & ~keptLineFlags) != 0 || (flags & (Qt::AlignJustify | Qt::AlignBaseline))) return false;
    if (!(flags & Qt::TextForceLeftToRight) && painter.layoutDirection() == Qt::RightToLeft) return false;
    if (text.isEmpty() || text.front().isSpace()) return false;
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9c) || c == QChar::LineSeparator ||
            (c == u'&' && (flags & keptLineMnemonics)))
            return false;
        switch (c.direction()) {
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirES:
        case QChar::DirET:
        case QChar::DirCS:
        case QChar::DirNSM:
        case QChar::DirBN:
        case QChar::DirWS:
        case QChar::DirON:
            break;
        default:
            return false;
        }
    }
    return true;
}

// A line laid out once at no width limit, as QPainter lays out one that does not wrap.
struct KeptLine {
    KeptLine(const QString& text, const QFont& font) : layout(text, font)
    {
        layout.setCacheEnabled(true);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        // Not QTextLine::height(), which rounds up: a painted text stands on its unrounded height.
        height = line.ascent() + line.descent();
        naturalWidth = line.naturalTextWidth();
        advance = line.horizontalAdvance();
    }

    QTextLayout layout;
    qreal height = 0;
    qreal naturalWidth = 0;
    qreal advance = 0;
};

// A line's layout is the text's in the painter's font as resolved for its device: one font is as
// many pixels as the device's resolution makes its points, and glyphs are placed on its pixels.
struct KeptLineKey {
    QString text;
    QFont font;
    int dpi = 0;
    qreal ratio = 1;
    bool operator==(const KeptLineKey& other) const
    {
        return dpi == other.dpi && ratio == other.ratio && text == other.text && font == other.font;
    }
    friend size_t qHash(const KeptLineKey& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.text, key.font, key.dpi, key.ratio);
    }
};

struct KeptLines {
    static constexpr int most = 1500;
    QHash<KeptLineKey, std::shared_ptr<KeptLine>> lines;
};

KeptLines& keptLines()
{
    thread_local KeptLines kept;
    return kept;
}

KeptLine& keptLine(const QPainter& painter, const QString& text)
{
    KeptLines& kept = keptLines();
    const QPaintDevice* device = painter.device();
    KeptLineKey key{text, painter.font(), device ? device->logicalDpiY() : 0, device ? device->devicePixelRatioF() : 1};
    if (const auto found = kept.lines.constFind(key); found != kept.lines.constEnd()) return **found;
    if (kept.lines.size() >= KeptLines::most) kept.lines.clear();
    return **kept.lines.insert(std::move(key), std::make_shared<KeptLine>(text, painter.font()));
}

} // namespace

std::size_t keptTextLineCount()
{
    return static_cast<std::size_t>(keptLines().lines.size());
}

void drawKeptText(QPainter& painter, const QRectF& area, int flags, const QString& text)
{
    if (!drawsAsKeptLine(painter, flags, text)) {
        painter.drawText(area, flags, text);
        return;
    }
    const KeptLine& line = keptLine(painter, text);
    qreal top = 0;
    if (flags & Qt::AlignBottom)
        top = area.height() - line.height;
    else if (flags & Qt::AlignVCenter)
        top = (area.height() - line.height) / 2;
    // Left is the default; AlignAbsolute makes no difference left to right.
    qreal left = 0;
    qreal boundsLeft = 0;
    if (flags & Qt::AlignRight) {
        left = area.width() - line.advance;
        boundsLeft = area.width() - line.naturalWidth;
    } else if (flags & Qt::AlignHCenter) {
        left = (area.width() - line.advance) / 2;
        boundsLeft = (area.width() - line.naturalWidth) / 2;
    }
    const QRectF bounds(area.x() + boundsLeft, area.y() + top, line.naturalWidth, line.height);
    const bool clips = !(flags & Qt::TextDontClip) && !area.contains(bounds);
    if (clips) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
    }
    line.layout.draw(&painter, QPointF(area.x() + left, area.y() + top));
    if (clips) painter.restore();
}

} // namespace kestrove::app
