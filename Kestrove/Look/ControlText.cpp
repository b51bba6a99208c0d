#include "Kestrove/Look/ControlText.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/AppFonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStyle>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <array>
#include <optional>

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

namespace {

// Measures kept by key, up to a bound on their count and on the length of the texts in their
// keys together (a label's whole text is in its key); past it they are all let go.
template <class Key, class Value>
class KeptMeasures {
public:
    template <class Compute>
    Value get(Key key, const Compute& compute)
    {
        if (const auto found = kept_.constFind(key); found != kept_.constEnd()) return *found;
        const Value value = compute();
        const qsizetype length = textLength(key);
        if (kept_.size() >= mostKept || keptLength_ + length > mostKeptLength) {
            kept_.clear();
            keptLength_ = 0;
        }
        keptLength_ += length;
        kept_.insert(std::move(key), value);
        return value;
    }

private:
    static qsizetype textLength(const QString& key) { return key.size(); }
    template <class Other>
    static qsizetype textLength(const Other& key)
    {
        return key.text.size();
    }

    static constexpr qsizetype mostKept = 4096;
    static constexpr qsizetype mostKeptLength = qsizetype{1} << 19;
    QHash<Key, Value> kept_;
    qsizetype keptLength_ = 0;
};

// The font's key names its family, size, weight and style: all that its widths depend on. Writing
// it prints the size through a double's shortest form, which costs more than the lookup it keys,
// and a screen measures in a handful of fonts: the last few keys are kept. Fonts that compare
// equal have the same key.
const QString& fontKey(const QFont& font)
{
    struct Kept {
        QFont font;
        QString key;
    };
    thread_local std::array<std::optional<Kept>, 8> kept;
    thread_local std::size_t next = 0;
    for (const auto& entry : kept)
        if (entry && entry->font == font) return entry->key;
    auto& slot = kept[next];
    next = (next + 1) % kept.size();
    slot = Kept{font, font.key()};
    return slot->key;
}

} // namespace

QString textMeasureKey(const QFont& font, const QString& text, std::initializer_list<int> shape)
{
    QString key = fontKey(font);
    for (const int value : shape) {
        key += QChar(0);
        key += QString::number(value);
    }
    key += QChar(0);
    key += text;
    return key;
}

double textAdvance(const QFont& font, const QString& text)
{
    thread_local KeptMeasures<QString, double> known;
    return known.get(textMeasureKey(font, text), [&] { return QFontMetricsF(font).horizontalAdvance(text); });
}

int keptMeasure(QString key, const std::function<int()>& measure)
{
    thread_local KeptMeasures<QString, int> known;
    return known.get(std::move(key), measure);
}

QString elidedText(const QWidget& widget, const QString& text, Qt::TextElideMode mode, int width)
{
    thread_local KeptMeasures<QString, QString> known;
    return known.get(textMeasureKey(widget.font(), text, {width, static_cast<int>(mode), widget.logicalDpiY()}),
                     [&] { return widget.fontMetrics().elidedText(text, mode, width); });
}

// All that QLabel's measures read: the text and how it is set, the font (at the screen's
// resolution, which the label's font carries), the margins and frame around it.
struct MeasuredLabel::MeasureKey {
    QString text;
    QFont font;
    std::array<int, 16> shape{};
    bool operator==(const MeasureKey& other) const
    {
        return shape == other.shape && text == other.text && font == other.font;
    }
    friend size_t qHash(const MeasureKey& key, size_t seed = 0)
    {
        seed = qHash(key.text, seed);
        seed = qHash(key.font, seed);
        for (const int value : key.shape) seed = qHash(value, seed);
        return seed;
    }
};

bool MeasuredLabel::measuredByText() const
{
    // Setting a picture, pixmap or movie clears the text, and a text clears them.
    return !text().isEmpty();
}

MeasuredLabel::MeasureKey MeasuredLabel::measureKey(int width) const
{
    const QMargins margins = contentsMargins();
    return MeasureKey{text(),
                      font(),
                      {width, static_cast<int>(textFormat()), wordWrap() ? 1 : 0, static_cast<int>(alignment()),
                       indent(), margin(), margins.left(), margins.top(), margins.right(), margins.bottom(),
                       frameWidth(), static_cast<int>(layoutDirection()), static_cast<int>(textInteractionFlags()),
                       buddy() != nullptr ? 1 : 0, openExternalLinks() ? 1 : 0, logicalDpiY()}};
}

QSize MeasuredLabel::sizeHint() const
{
    if (!measuredByText()) return QLabel::sizeHint();
    // A style sheet sets its font and margins as the label is polished.
    ensurePolished();
    thread_local KeptMeasures<MeasureKey, QSize> known;
    return known.get(measureKey(-1), [this] { return QLabel::sizeHint(); });
}

QSize MeasuredLabel::minimumSizeHint() const
{
    if (!measuredByText()) return QLabel::minimumSizeHint();
    ensurePolished();
    thread_local KeptMeasures<MeasureKey, QSize> known;
    return known.get(measureKey(-1), [this] { return QLabel::minimumSizeHint(); });
}

int MeasuredLabel::heightForWidth(int width) const
{
    if (!measuredByText()) return QLabel::heightForWidth(width);
    ensurePolished();
    thread_local KeptMeasures<MeasureKey, int> known;
    return known.get(measureKey(width), [this, width] { return QLabel::heightForWidth(width); });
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
    : MeasuredLabel(parent), colour_(colour)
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
    const QString shown = elidedText(*this, text(), elideMode_, area.width());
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
    QSize size = MeasuredLabel::minimumSizeHint();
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
