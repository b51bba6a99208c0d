#include "Kestrove/Look/ControlText.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/AppFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStyle>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace kestrove::app {

QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont systemFont(double points, QFont::Weight weight, FontDesign design)
{
    QFont font(appFamily(design == FontDesign::monospaced));
    font.setStyleHint(design == FontDesign::monospaced ? QFont::Monospace : QFont::SansSerif);
    // Fractional pixel sizes go through points at the screen's logical resolution.
    const auto* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    font.setPointSizeF(points * 72.0 / dpi);
    font.setWeight(weight);
    return font;
}

double textAdvance(const QFont& font, const QString& text)
{
    // The font's key names its family, size, weight and style: all that its widths depend on.
    thread_local QHash<QString, double> known;
    constexpr qsizetype mostKept = 4096;
    QString key = font.key();
    key += QChar(0);
    key += text;
    if (const auto found = known.constFind(key); found != known.constEnd()) return *found;
    if (known.size() >= mostKept) known.clear();
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    known.insert(std::move(key), advance);
    return advance;
}

QFont brandTitleFont() { return brandFont("HaasGrotTextTrial-65Medium", 15); }

QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

void setInk(QWidget& widget, const QColor& colour)
{
    if (widget.palette().color(QPalette::WindowText) == colour && widget.palette().color(QPalette::ButtonText) == colour)
        return;
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget.setPalette(palette);
}

ThemedLabel::ThemedLabel(const QString& text, ThemedColor colour, QWidget* parent)
    : QLabel(parent), colour_(colour)
{
    // Names and messages from outside reach these labels: they never read as markup. A label
    // that shows the app's own markup asks for rich text and escapes what it inserts.
    setTextFormat(Qt::PlainText);
    setText(text);
    // Inside a button a label would otherwise take the button's text role, not the one set here.
    setForegroundRole(QPalette::WindowText);
    applyColour();
}

void ThemedLabel::setColour(ThemedColor colour)
{
    colour_ = colour;
    applyColour();
}

// The appearance may change with a forced ancestor, which sends no event: the colour is checked
// whenever the label draws.
void ThemedLabel::paintEvent(QPaintEvent* event)
{
    applyColour();
    if (!elided_) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), elideMode_, area.width());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

void ThemedLabel::setElided(bool elided, Qt::TextElideMode mode)
{
    if (elided_ == elided && elideMode_ == mode) return;
    elided_ = elided;
    elideMode_ = mode;
    if (elided) setWordWrap(false);
    updateGeometry();
    update();
}

QSize ThemedLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    if (elided_) size.setWidth(std::min(size.width(), fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) * 2));
    return size;
}

void ThemedLabel::applyColour()
{
    const QColor wanted = resolve(colour_, *this);
    if (palette().color(QPalette::WindowText) == wanted) return; // our own change comes back here
    QPalette changed = palette();
    changed.setColor(QPalette::WindowText, wanted);
    changed.setColor(QPalette::Text, wanted);
    setPalette(changed);
}

ThemedLabel* sheetLabel(std::string_view text, const char* name, const QFont& font, ThemedColor colour,
                        QWidget* parent, bool wraps)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setWordWrap(wraps);
    return label;
}

} // namespace kestrove::app
