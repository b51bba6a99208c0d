#include "Kestrove/Look/KeptTextLines.h"

#include "Kestrove/Look/KeptMeasures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace kestrove::app {
namespace {

constexpr int keptLineMnemonics = Qt::TextShowMnemonic | Qt::TextHideMnemonic;
constexpr int keptLineFlags = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextSingleLine |
                              Qt::TextDontClip | Qt::TextExpandTabs | Qt::TextForceLeftToRight |
                              Qt::TextIncludeTrailingSpaces | Qt::TextWordWrap | keptLineMnemonics;

// Tabs, mnemonics and line breaks change what is drawn, and a text set right to left is set by
// its own rules: such texts are drawn as they are asked for.
bool drawsAsKeptLine(const QPainter& painter, int flags, const QString& text)
{
    // Qt::AlignBaseline shares its bit with Qt::TextSingleLine, which drawText reads as the latter.
    if ((flags & ~keptLineFlags) != 0 || (flags & Qt::AlignJustify)) return false;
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

// A line that does not wrap is laid out at no width limit, as QPainter lays it out.
constexpr qreal unlimitedWidth = 0x01000000;

// A text laid out once at a line width, its lines placed one under another as QPainter places them.
struct KeptLine {
    struct Placed {
        qreal top = 0;
        qreal bottom = 0;
        qreal naturalWidth = 0;
        qreal advance = 0;
    };

    KeptLine(const QString& text, const QFont& font, qreal lineWidth) : layout(text, font)
    {
        layout.setCacheEnabled(true);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        layout.setTextOption(option);
        const qreal leading = QFontMetricsF(font).leading();
        qreal height = -leading;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            // Each line stands on a whole pixel.
            height = std::ceil(height + leading);
            line.setPosition(QPointF(0, height));
            // Not QTextLine::height(), which rounds up: a painted text stands on its unrounded height.
            const qreal top = height;
            height += line.ascent() + line.descent();
            lines.push_back({top, height, line.naturalTextWidth(), line.horizontalAdvance()});
        }
        layout.endLayout();
    }

    QTextLayout layout;
    std::vector<Placed> lines;
};

// A layout is the text's in the painter's font as resolved for its device (one font is as many
// pixels as the device's resolution makes its points, and glyphs are placed on its pixels), at the
// width it wraps at.
struct KeptLineKey {
    QString text;
    QFont font;
    int dpi = 0;
    qreal ratio = 1;
    qreal lineWidth = unlimitedWidth;
    bool operator==(const KeptLineKey& other) const
    {
        return dpi == other.dpi && ratio == other.ratio && lineWidth == other.lineWidth && text == other.text &&
               font == other.font;
    }
    friend size_t qHash(const KeptLineKey& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.text, key.font, key.dpi, key.ratio, key.lineWidth);
    }
};

// Bounded in count and in the length of their texts together: a wrapped note may be long.
using KeptLines = KeptMeasures<KeptLineKey, std::shared_ptr<const KeptLine>, 1500, qsizetype{1} << 17>;

KeptLines& keptLines()
{
    thread_local KeptLines kept;
    return kept;
}

const KeptLine& keptLine(const QPainter& painter, const QString& text, qreal lineWidth)
{
    const QPaintDevice* device = painter.device();
    KeptLineKey key{text, painter.font(), device ? device->logicalDpiY() : 0, device ? device->devicePixelRatioF() : 1,
                    lineWidth};
    // The store keeps the line it hands out until a later line finds it full.
    return *keptLines().get(std::move(key),
                            [&] { return std::make_shared<const KeptLine>(text, painter.font(), lineWidth); });
}

} // namespace

std::size_t keptTextLineCount()
{
    return static_cast<std::size_t>(keptLines().size());
}

void drawKeptText(QPainter& painter, const QRectF& area, int flags, const QString& text)
{
    if (!drawsAsKeptLine(painter, flags, text)) {
        painter.drawText(area, flags, text);
        return;
    }
    const bool wraps = flags & Qt::TextWordWrap;
    const KeptLine& kept = keptLine(painter, text, wraps ? std::max<qreal>(0, area.width()) : unlimitedWidth);
    const bool dontClip = flags & Qt::TextDontClip;
    // What QPainter lays out ends with the first line that reaches the bottom of a clipped area.
    std::size_t count = 0;
    qreal width = 0;
    for (const auto& line : kept.lines) {
        ++count;
        width = std::max(width, line.naturalWidth);
        if (!dontClip && line.bottom >= area.height()) break;
    }
    const qreal height = count == 0 ? 0 : kept.lines[count - 1].bottom;
    qreal top = 0;
    if (flags & Qt::AlignBottom)
        top = area.height() - height;
    else if (flags & Qt::AlignVCenter)
        top = (area.height() - height) / 2;
    // Left is the default; AlignAbsolute makes no difference left to right.
    qreal boundsLeft = 0;
    if (flags & Qt::AlignRight)
        boundsLeft = area.width() - width;
    else if (flags & Qt::AlignHCenter)
        boundsLeft = (area.width() - width) / 2;
    const QRectF bounds(area.x() + boundsLeft, area.y() + top, width, height);
    const bool clips = !dontClip && !area.contains(bounds);
    if (clips) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
    }
    for (std::size_t index = 0; index < count; ++index) {
        qreal left = 0;
        if (flags & Qt::AlignRight)
            left = area.width() - kept.lines[index].advance;
        else if (flags & Qt::AlignHCenter)
            left = (area.width() - kept.lines[index].advance) / 2;
        kept.layout.lineAt(static_cast<int>(index)).draw(&painter, QPointF(area.x() + left, area.y() + top));
    }
    if (clips) painter.restore();
}

void drawKeptText(QPainter& painter, const QPointF& baseline, const QString& text)
{
    if (!drawsAsKeptLine(painter, 0, text)) {
        painter.drawText(baseline, text);
        return;
    }
    const KeptLine& kept = keptLine(painter, text, unlimitedWidth);
    const QTextLine line = kept.layout.lineAt(0);
    line.draw(&painter, QPointF(baseline.x(), baseline.y() - line.ascent()));
}

} // namespace kestrove::app
