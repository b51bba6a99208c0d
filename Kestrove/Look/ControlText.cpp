#include "Kestrove/Look/ControlText.h"

#include "Kestrove/Look/WordlessText.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/KeptMeasures.h"
#include "Kestrove/Platform/BusyHold.h"
#include "KestroveKit/Design/Tokens.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QStyle>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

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

QString elidedText(const QFont& font, const QString& text, Qt::TextElideMode mode, double width)
{
    thread_local KeptMeasures<QString, QString> known;
    // The width in its shortest exact form, ahead of the text.
    return known.get(textMeasureKey(font, QString::number(width, 'g', 17) + QChar(0) + text, {static_cast<int>(mode)}),
                     [&] { return QFontMetricsF(font).elidedText(text, mode, width); });
}

// All that QLabel's measures read: the text and how it is set, the font (at the screen's
// resolution, which the label's font carries), the margins and frame around it, and its least
// width (QLabel measures its text laid out across it, so a text set off its side measures that wide).
struct MeasuredLabel::MeasureKey {
    QString text;
    QFont font;
    std::array<int, 17> shape{};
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
                       buddy() != nullptr ? 1 : 0, openExternalLinks() ? 1 : 0, logicalDpiY(), minimumWidth()}};
}

namespace {

// A rich or selectable text is laid out and drawn from a document, whose lines drop their shaped
// glyphs after each layout and paint unless told to keep them: the next paint shapes the whole text
// again. They are kept until the document lays its text out again (a new text, font or width),
// which shapes it anew.
void keepDocumentGlyphs(const QLabel& label)
{
    if (label.textFormat() == Qt::PlainText &&
        !(label.textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)))
        return;
    const auto* document = label.findChild<QTextDocument*>();
    if (!document) return;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (QTextLayout* layout = block.layout(); layout && !layout->cacheEnabled()) layout->setCacheEnabled(true);
}

} // namespace

QSize MeasuredLabel::sizeHint() const
{
    if (!measuredByText()) return QLabel::sizeHint();
    // A style sheet sets its font and margins as the label is polished.
    ensurePolished();
    thread_local KeptMeasures<MeasureKey, QSize> known;
    return known.get(measureKey(-1), [this] {
        keepDocumentGlyphs(*this);
        return QLabel::sizeHint();
    });
}

QSize MeasuredLabel::minimumSizeHint() const
{
    if (!measuredByText()) return QLabel::minimumSizeHint();
    ensurePolished();
    thread_local KeptMeasures<MeasureKey, QSize> known;
    return known.get(measureKey(-1), [this] {
        keepDocumentGlyphs(*this);
        return QLabel::minimumSizeHint();
    });
}

int MeasuredLabel::heightForWidth(int width) const
{
    if (!measuredByText()) return QLabel::heightForWidth(width);
    ensurePolished();
    thread_local KeptMeasures<MeasureKey, int> known;
    return known.get(measureKey(width), [this, width] {
        keepDocumentGlyphs(*this);
        return QLabel::heightForWidth(width);
    });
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

namespace {

constexpr const char* caretWidthProperty = "kestroveCaretWidth";

// An editor held from typing shows no caret (a line field's is the style's, which asks the same);
// its own width comes back with its input.
template <class Editor> void showCaretWhileTyped(Editor& editor, bool typed)
{
    const QVariant kept = editor.property(caretWidthProperty);
    if (!typed && !kept.isValid()) {
        editor.setProperty(caretWidthProperty, editor.cursorWidth());
        editor.setCursorWidth(0);
    } else if (typed && kept.isValid()) {
        editor.setProperty(caretWidthProperty, QVariant());
        editor.setCursorWidth(kept.toInt());
    }
}

} // namespace

void setTypedInk(QWidget& field, const QColor& ink)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(&field))
        showCaretWhileTyped(*plain, looksEnabled(field));
    else if (auto* rich = qobject_cast<QTextEdit*>(&field))
        showCaretWhileTyped(*rich, looksEnabled(field));
    // A field that keeps the keyboard while busy is drawn in its active colours.
    const QColor dimmed = resolve(Tokens::Palette::text4, field);
    const QColor shown = looksEnabled(field) ? ink : dimmed;
    const QPalette& now = field.palette();
    if (now.color(QPalette::Active, QPalette::Text) == shown && now.color(QPalette::Inactive, QPalette::Text) == shown &&
        now.color(QPalette::Disabled, QPalette::Text) == dimmed)
        return;
    QPalette palette = now;
    palette.setColor(QPalette::Active, QPalette::Text, shown);
    palette.setColor(QPalette::Inactive, QPalette::Text, shown);
    palette.setColor(QPalette::Disabled, QPalette::Text, dimmed);
    field.setPalette(palette);
}

namespace {

// What a label cut short shows of its text: the part kept before the ellipsis and the part after it.
struct CutTextRun {
    QString shown;
    qsizetype full = 0;
    qsizetype before = 0;
    qsizetype after = 0;
    bool cut = false;

    // The text's place for a place in what is shown: inside or after the ellipsis is past what it hides.
    qsizetype fullIndex(qsizetype shownIndex) const
    {
        if (!cut || shownIndex <= before) return std::min(shownIndex, full);
        return full - (shown.size() - shownIndex);
    }
    // What is shown of the text's [start, end): the ellipsis stands for any part it hides.
    std::pair<qsizetype, qsizetype> shownRange(qsizetype start, qsizetype end) const
    {
        const auto toShown = [this](qsizetype index, bool isEnd) -> qsizetype {
            if (!cut) return std::min(index, shown.size());
            if (index <= before) return index;
            if (index >= full - after) return shown.size() - (full - index);
            return isEnd ? before + 1 : before;
        };
        return {toShown(start, false), toShown(end, true)};
    }
};

CutTextRun cutTextRun(const QString& text, const QString& shown)
{
    CutTextRun run{shown, text.size(), shown.size(), 0, false};
    if (shown == text) return run;
    const QChar ellipsis(0x2026);
    for (qsizetype at = shown.indexOf(ellipsis); at >= 0; at = shown.indexOf(ellipsis, at + 1)) {
        const qsizetype after = shown.size() - at - 1;
        if (at + after < text.size() && text.startsWith(QStringView(shown).left(at)) &&
            text.endsWith(QStringView(shown).mid(at + 1)))
            return {shown, text.size(), at, after, true};
    }
    return run;
}

bool selectsCutText(const ThemedLabel& label)
{
    return label.elided() && (label.textInteractionFlags() & Qt::TextSelectableByMouse);
}

// Lays what a cut label shows out on one line, where the label draws it; returns where the line starts.
QPointF layOutCutText(QTextLayout& layout, const QLabel& label, const QString& shown)
{
    layout.setText(shown);
    layout.setFont(label.font());
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(label.layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<int>::max() / 4);
    line.setPosition({0, 0});
    layout.endLayout();
    const QRectF area = label.contentsRect();
    const Qt::Alignment align = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    const double width = line.naturalTextWidth();
    const double height = line.height();
    double x = area.left();
    if (align & Qt::AlignRight)
        x = area.right() + 1 - width;
    else if (align & Qt::AlignHCenter)
        x = area.left() + (area.width() - width) / 2;
    double y = area.top();
    if (align & Qt::AlignBottom)
        y = area.bottom() + 1 - height;
    else if (align & Qt::AlignVCenter)
        y = area.top() + (area.height() - height) / 2;
    return {x, y};
}

// A drag over a label cut short selects in its whole text: across the ellipsis it takes what the
// ellipsis hides, and Copy copies that.
class CutTextSelector final : public QObject {
public:
    explicit CutTextSelector(ThemedLabel& label) : QObject(&label), label_(label) { label.installEventFilter(this); }
    // Where the label cuts its text.
    Qt::TextElideMode mode = Qt::ElideRight;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only the mouse's events: others reach it while the label is taken down.
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        if (!selectsCutText(label_)) return false;
        switch (type) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            anchor_ = indexAt(mouse->position());
            select(*anchor_, *anchor_);
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!anchor_ || !(mouse->buttons() & Qt::LeftButton)) return false;
            select(*anchor_, indexAt(mouse->position()));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !anchor_) return false;
            anchor_.reset();
            // As Qt's own labels do: a selection is the desktop's primary selection.
            QClipboard* clipboard = QGuiApplication::clipboard();
            if (clipboard->supportsSelection() && label_.hasSelectedText())
                clipboard->setText(label_.selectedText(), QClipboard::Selection);
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            selectWordAt(indexAt(mouse->position()));
            return true;
        }
        default: return false;
        }
    }

private:
    qsizetype indexAt(const QPointF& position) const
    {
        const QString text = label_.text();
        const CutTextRun run = cutTextRun(text, elidedText(label_, text, mode, label_.contentsRect().width()));
        QTextLayout layout;
        const QPointF origin = layOutCutText(layout, label_, run.shown);
        return run.fullIndex(layout.lineAt(0).xToCursor(position.x() - origin.x()));
    }
    void select(qsizetype anchor, qsizetype at)
    {
        label_.setSelection(static_cast<int>(std::min(anchor, at)), static_cast<int>(std::abs(at - anchor)));
        label_.update();
    }
    void selectWordAt(qsizetype index)
    {
        const QString text = label_.text();
        const auto inWord = [&text](qsizetype at) {
            return at >= 0 && at < text.size() && text.at(at).isLetterOrNumber();
        };
        qsizetype start = index;
        qsizetype end = index;
        while (inWord(start - 1)) --start;
        while (inWord(end)) ++end;
        if (start == end && end < text.size()) ++end;
        select(start, end);
    }

    ThemedLabel& label_;
    std::optional<qsizetype> anchor_;
};

} // namespace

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
    if (!text.isEmpty() && !saysWords(text)) hideWhileWordless(*this);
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
        keepDocumentGlyphs(*this);
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = elidedText(*this, text(), elideMode_, area.width());
    if (!selectsCutText(*this)) {
        style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                              looksEnabled(*this), shown, foregroundRole());
        return;
    }
    // A selectable cut text draws its selection itself: QLabel would draw it on the whole text.
    const CutTextRun run = cutTextRun(text(), shown);
    QTextLayout layout;
    const QPointF origin = layOutCutText(layout, *this, shown);
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        const qsizetype start = selectionStart();
        const auto [from, to] = run.shownRange(start, start + selectedText().size());
        QTextLayout::FormatRange selection;
        selection.start = static_cast<int>(from);
        selection.length = static_cast<int>(to - from);
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        if (selection.length > 0) selections.push_back(selection);
    }
    painter.setPen(palette().color(looksEnabled(*this) ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.setClipRect(area);
    layout.draw(&painter, origin, selections);
}

void ThemedLabel::setElided(bool elided, Qt::TextElideMode mode)
{
    if (elided_ == elided && elideMode_ == mode) return;
    elided_ = elided;
    elideMode_ = mode;
    if (elided) setWordWrap(false);
    CutTextSelector* selector = nullptr;
    for (QObject* child : children())
        if (auto* found = dynamic_cast<CutTextSelector*>(child)) selector = found;
    if (elided && !selector) selector = new CutTextSelector(*this);
    if (selector) selector->mode = mode;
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
    // Disabled, or inside a control held busy, its words take the ink every unavailable control's
    // words take.
    const QColor wanted = resolve(looksEnabled(*this) ? colour_ : Tokens::Palette::text4, *this);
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
