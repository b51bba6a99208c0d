/*
 * Draws a text wrapped to the widget's width, cut with an ellipsis after a maximum number of lines
 * or first shrunk towards a smallest scale, and lets it be selected and copied. Heights, painting
 * and hit testing read one Measure for a width, got through measured(), so they agree on where the
 * lines break. The Measure comes from wrapping the text, choosing a scale and then trimming or
 * cutting the lines. The selection is a pair of offsets into the whole text, not into the drawn
 * lines; each line carries its start so that the two can be converted.
 */
#include "Kestrove/Controls/LimitedLines.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Look/KeptMeasures.h"
#include "Kestrove/Look/KeptTextLines.h"
#include "Kestrove/Platform/AccessibleActions.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrove::app {

LimitedLines::LimitedLines(QString text, QFont font, ThemedColor colour, int maxLines, QWidget* parent,
                           int preferredWidth)
    : QWidget(parent), text_(std::move(text)), colour_(colour), maxLines_(maxLines), preferredWidth_(preferredWidth)
{
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a layout would not ask heightForWidth(), and a narrow text would not get
    // the room for its extra lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text_);
    // Read as the text it draws, all of it, however many lines show.
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

void LimitedLines::setColour(ThemedColor colour)
{
    colour_ = colour;
    update();
}

void LimitedLines::setText(QString text)
{
    if (text == text_) return;
    text_ = std::move(text);
    forgetMeasures();
    // The offsets index the old text and could lie past the end of a shorter one.
    anchor_ = cursor_ = 0;
    setAccessibleName(text_);
    updateGeometry();
    update();
}

namespace {

QFont limitedLinesFont(QFont font, double scale)
{
    // A font sized in pixels reports a point size of -1, so its pixel size is scaled instead, to
    // whole pixels and at least 1: 13 at 0.5 gives 7.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * scale))));
    // Percentage spacing follows the font size by itself; an absolute one would stay wide between
    // smaller letters.
    if (font.letterSpacingType() == QFont::AbsoluteSpacing)
        font.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() * scale);
    return font;
}

// The x of the place `offset` of a drawn line.
double limitedLineX(const QString& shown, const QFont& font, int offset)
{
    // An offset past the end gives the full width; paintEvent() relies on this when it adds one
    // for an ellipsis that the line may not have.
    return QFontMetricsF(font).horizontalAdvance(shown.left(std::clamp(offset, 0, static_cast<int>(shown.size()))));
}

} // namespace

int LimitedLines::lineHeight() const
{
    // Lines are broken in one font and drawn in another, so the taller of the two sets the step.
    return std::max(lineHeight(font()), lineHeight(wrapFont()));
}

int LimitedLines::lineHeight(const QFont& font) const
{
    return QFontMetrics(font).lineSpacing() + lineGap_;
}

void LimitedLines::setMaxLines(int maxLines)
{
    if (maxLines == maxLines_) return;
    maxLines_ = maxLines;
    forgetMeasures();
    updateGeometry();
    update();
}

void LimitedLines::setLineGap(int gap)
{
    if (gap == lineGap_) return;
    lineGap_ = gap;
    updateGeometry();
    update();
}

void LimitedLines::setMinimumScale(double scale)
{
    // A scale of 1 means the text is not shrunk, and 0.1 keeps the font from vanishing.
    scale = std::clamp(scale, 0.1, 1.0);
    if (scale == minimumScale_) return;
    minimumScale_ = scale;
    forgetMeasures();
    updateGeometry();
    update();
}

void LimitedLines::setWrapsLike(std::optional<QFont> font)
{
    if (font == wrapsLike_) return;
    wrapsLike_ = std::move(font);
    forgetMeasures();
    updateGeometry();
    update();
}

QFont LimitedLines::wrapFont() const
{
    // The font that decides where lines break; the widget's own unless setWrapsLike() gave
    // another, in which case the text breaks as it would in that font.
    return wrapsLike_ ? *wrapsLike_ : font();
}

void LimitedLines::forgetMeasures()
{
    measures_.clear();
}

void LimitedLines::changeEvent(QEvent* event)
{
    // Kept measures are looked up by width alone and hold a font, so they would go on showing the
    // old one.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) forgetMeasures();
    QWidget::changeEvent(event);
}

// All a text's lines at a width depend on.
struct LimitedLines::MeasureKey {
    QString text;
    QFont font;
    QFont wrapFont;
    int width = 0;
    int maxLines = 0;
    double minimumScale = 1;
    bool operator==(const MeasureKey& other) const
    {
        return width == other.width && maxLines == other.maxLines && minimumScale == other.minimumScale &&
               text == other.text && font == other.font && wrapFont == other.wrapFont;
    }
    friend size_t qHash(const MeasureKey& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.text, key.font, key.wrapFont, key.width, key.maxLines, key.minimumScale);
    }
};

// Looks first among this widget's own widths, then in a store that all these widgets on the thread
// share, so equal texts can share a Measure. The reference points at what `measures_` holds: don't
// count on it after forgetMeasures() or after measuring other widths.
const LimitedLines::Measure& LimitedLines::measured(int width) const
{
    const auto found = std::find_if(measures_.begin(), measures_.end(),
                                    [width](const auto& measure) { return measure->width == width; });
    if (found != measures_.end()) return **found;
    // At most four widths are kept, and the one added first goes, even if it was used last.
    if (measures_.size() >= 4) measures_.erase(measures_.begin());
    thread_local KeptMeasures<MeasureKey, std::shared_ptr<const Measure>> known;
    measures_.push_back(known.get(MeasureKey{text_, font(), wrapFont(), width, maxLines_, minimumScale_},
                                  [&] { return std::make_shared<const Measure>(measure(width)); }));
    return *measures_.back();
}

LimitedLines::Measure LimitedLines::measure(int width) const
{
    Measure measure;
    measure.width = width;
    // Laid out at any width it fits on one line, a text is that one line: a layout pass asks the
    // height for the width the size hint offers and again for the one it gives, and each layout
    // shapes the text afresh.
    if (fitsOnOneLine(width)) {
        measure.font = font();
        measure.lineStep = lineHeight();
        int lead = 0;
        while (lead < text_.size() && text_.at(lead).isSpace()) ++lead;
        // Spaces at the ends are not drawn, but `lead` keeps offsets true to the text: "  ab " is
        // shown as "ab" with start 2 and length 2.
        const QString trimmed = text_.trimmed();
        measure.lines.push_back({trimmed, lead, static_cast<int>(trimmed.size())});
        return measure;
    }
    std::vector<Wrapped> wrapped;
    // Has to come before linesIn(): it fills `wrapped` with the breaks that belong to the scale it
    // returns. Both fonts are then scaled alike, so the drawn lines match those breaks.
    const double scale = fittingScale(width, measure.runsOn, wrapped);
    measure.font = scale < 1 ? limitedLinesFont(font(), scale) : font();
    const QFont wrapsIn = scale < 1 ? limitedLinesFont(wrapFont(), scale) : wrapFont();
    measure.lineStep = std::max(lineHeight(measure.font), lineHeight(wrapsIn));
    measure.lines = linesIn(measure.font, width, wrapped);
    return measure;
}

QFont LimitedLines::fontAt(int width) const
{
    return measured(width).font;
}

namespace {

// Counts the calls of wrap() on this thread, the costly step that the kept measures and the
// one-line shortcut spare.
thread_local std::size_t limitedLinesWraps = 0;

} // namespace

std::size_t LimitedLines::wrapsMade()
{
    return limitedLinesWraps;
}

bool LimitedLines::fitsOnOneLine(int width) const
{
    // Empty text or no width takes the longer path, where nothing is wrapped and no lines come
    // out, so the height is 0.
    if (text_.isEmpty() || width <= 0) return false;
    // A break or tab the layout reads its own way.
    for (const QChar c : text_)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return textAdvance(wrapFont(), text_) <= width;
}

// Finds only where lines start and how long they are, as offsets into the text. A word is broken
// inside only when it doesn't fit on a line by itself. With a maximum of 3 it stops after 4 lines;
// with 0 or less it goes through the whole text.
std::vector<LimitedLines::Wrapped> LimitedLines::wrap(const QFont& font, int width) const
{
    ++limitedLinesWraps;
    std::vector<Wrapped> lines;
    QTextLayout layout(text_, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // One line past the last shown tells that it runs on; a line is shaped as it is laid out.
    const auto most = maxLines_ > 0 ? static_cast<std::size_t>(maxLines_) + 1 : std::numeric_limits<std::size_t>::max();
    while (lines.size() < most) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The width must be set before the length is read, as it decides how much text the line
        // takes.
        line.setLineWidth(width);
        lines.push_back({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return lines;
}

// Tries full size, then the smallest scale, and only if the text runs over at the first and fits
// at the second searches between them. On return `wrapped` holds the breaks for the returned
// scale, and `runsOn` tells whether the text is still too long there. A search costs nine wraps in
// all.
double LimitedLines::fittingScale(int width, bool& runsOn, std::vector<Wrapped>& wrapped) const
{
    const QFont full = wrapFont();
    runsOn = false;
    if (text_.isEmpty() || width <= 0) return 1;
    wrapped = wrap(full, width);
    if (maxLines_ <= 0) return 1;
    const auto runsOnIn = [this](const std::vector<Wrapped>& lines) { return static_cast<int>(lines.size()) > maxLines_; };
    runsOn = runsOnIn(wrapped);
    if (minimumScale_ >= 1 || !runsOn) return 1;
    wrapped = wrap(limitedLinesFont(full, minimumScale_), width);
    runsOn = runsOnIn(wrapped);
    if (runsOn) return minimumScale_;
    // The largest size between the two at which the whole text fits.
    double fits = minimumScale_;
    double runs = 1;
    // `fits` is a scale seen to fit and `runs` one seen to run over. From 0.5 the first try is
    // 0.75; if that fits, 0.875 is next, else 0.625. Seven halvings bring the two within about
    // 0.004.
    for (int step = 0; step < 7; ++step) {
        const double middle = (fits + runs) / 2;
        auto lines = wrap(limitedLinesFont(full, middle), width);
        if (runsOnIn(lines)) {
            runs = middle;
        } else {
            fits = middle;
            wrapped = std::move(lines);
        }
    }
    return fits;
}

int LimitedLines::heightForWidth(int width) const
{
    const Measure& shown = measured(width);
    const auto count = static_cast<int>(shown.lines.size());
    // The gap lies between lines, not below the last: 3 lines with a step of 20 and a gap of 4
    // take 56.
    return count == 0 ? 0 : count * shown.lineStep - lineGap_;
}

bool LimitedLines::runsOn(int width) const
{
    return measured(width).runsOn;
}

QSize LimitedLines::sizeHint() const
{
    // Rounding may go down, 200.4 to 200, which would wrap a text that should stay on one line;
    // the 2 extra make up for it.
    const int width = std::min(qRound(textAdvance(wrapFont(), text_)) + 2, preferredWidth_);
    return {width, heightForWidth(width)};
}

QSize LimitedLines::minimumSizeHint() const
{
    return {40, lineHeight() - lineGap_};
}

std::vector<QString> LimitedLines::layOut(int width) const
{
    std::vector<QString> shown;
    // lines() returns a copy, so moving the strings out leaves the kept measure whole.
    for (auto& line : lines(width)) shown.push_back(std::move(line.shown));
    return shown;
}

std::vector<LimitedLines::Line> LimitedLines::lines(int width) const
{
    return measured(width).lines;
}

// Turns breaks into drawn lines. For the first `length` characters of a line, character i of
// `shown` is character `start` + i of the text, which painting and hit testing count on.
std::vector<LimitedLines::Line> LimitedLines::linesIn(const QFont& font, int width,
                                                      const std::vector<Wrapped>& wrapped) const
{
    std::vector<Line> lines;
    if (text_.isEmpty() || width <= 0) return lines;
    for (const Wrapped& line : wrapped) {
        // With a maximum of 0 this compares with -1 and is not met, so no line is cut.
        if (static_cast<int>(lines.size()) == maxLines_ - 1) {
            // The last allowed line takes the rest of the text, cut with an ellipsis.
            const QString rest = text_.mid(line.start);
            const QString cut = QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            // A text that ends in an ellipsis of its own and fits is not taken for a cut one. The
            // added ellipsis is left out of the length: "Hello wor…" shows 10 characters and
            // counts 9.
            const bool elided = cut != rest && cut.endsWith(QChar(0x2026));
            lines.push_back({cut, line.start, static_cast<int>(cut.size()) - (elided ? 1 : 0)});
            break;
        }
        const QString piece = text_.mid(line.start, line.length);
        int lead = 0;
        while (lead < piece.size() && piece.at(lead).isSpace()) ++lead;
        const QString trimmed = piece.trimmed();
        lines.push_back({trimmed, line.start + lead, static_cast<int>(trimmed.size())});
    }
    return lines;
}

void LimitedLines::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Measure& measure = measured(width());
    const QFont shownFont = measure.font;
    painter.setFont(shownFont);
    const auto shown = measure.lines;
    const QFontMetrics metrics(shownFont);
    const int from = std::min(anchor_, cursor_);
    const int to = std::max(anchor_, cursor_);
    for (std::size_t index = 0; index < shown.size(); ++index) {
        const Line& line = shown[index];
        const double top = static_cast<double>(index) * measure.lineStep;
        const QPointF baseline(0, top + metrics.ascent());
        painter.setPen(resolve(colour_, *this));
        drawKeptText(painter, baseline, line.shown);
        if (from == to) continue;
        const int begin = std::max(from, line.start);
        const bool last = index + 1 == shown.size();
        // Selected to the end of the text, the cut is selected too: so is the ellipsis.
        const int end = std::min(to, line.start + line.length) + (last && to >= static_cast<int>(text_.size()) ? 1 : 0);
        if (begin >= end) continue;
        const double left = limitedLineX(line.shown, shownFont, begin - line.start);
        const double right = limitedLineX(line.shown, shownFont, end - line.start);
        const QRectF band(left, top, right - left, metrics.lineSpacing());
        painter.fillRect(band, palette().color(QPalette::Highlight));
        painter.save();
        painter.setClipRect(band);
        painter.setPen(palette().color(QPalette::HighlightedText));
        // The whole line is drawn again, clipped to the band, so the selected letters fall exactly
        // on those beneath; a piece drawn alone could be shaped or spaced differently.
        drawKeptText(painter, baseline, line.shown);
        painter.restore();
    }
}

void LimitedLines::setSelectable(bool selectable)
{
    if (selectable == selectable_) return;
    selectable_ = selectable;
    anchor_ = cursor_ = 0;
    setCursor(selectable ? Qt::IBeamCursor : Qt::ArrowCursor);
    // Focus by click is what lets the copy and select-all keys reach this widget.
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
    setContextMenuPolicy(selectable ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    update();
}

QString LimitedLines::selectedText() const
{
    const int from = std::min(anchor_, cursor_);
    const int to = std::max(anchor_, cursor_);
    // Dragging backwards leaves the cursor before the anchor: 8 and 3 give the 5 characters from
    // 3. They come from the full text, so parts hidden by the cut are included.
    return text_.mid(from, to - from);
}

void LimitedLines::selectAll()
{
    if (!selectable_) return;
    anchor_ = 0;
    cursor_ = static_cast<int>(text_.size());
    update();
}

int LimitedLines::offsetAt(QPointF point) const
{
    const Measure& measure = measured(width());
    const QFont shownFont = measure.font;
    const auto& shown = measure.lines;
    if (shown.empty()) return 0;
    // Rows are counted by the line step: y 45 with a step of 20 is row 2. The cast rounds towards
    // zero, so a point just above the widget still falls in the first row.
    const int index = static_cast<int>(point.y() / std::max(1, measure.lineStep));
    if (index < 0) return 0;
    if (index >= static_cast<int>(shown.size())) return static_cast<int>(text_.size());
    const Line& line = shown[static_cast<std::size_t>(index)];
    // Past the ellipsis of the last line lies the rest of the text.
    const bool last = index + 1 == static_cast<int>(shown.size());
    if (last && line.length < line.shown.size() && point.x() >= limitedLineX(line.shown, shownFont, line.length))
        return static_cast<int>(text_.size());
    int offset = 0;
    // Goes to the nearest gap between characters: with letters 10 wide, x 14 is past the middle of
    // the first (5) but not of the second (15), giving offset 1.
    while (offset < line.length) {
        const double middle = (limitedLineX(line.shown, shownFont, offset) + limitedLineX(line.shown, shownFont, offset + 1)) / 2;
        if (point.x() < middle) break;
        ++offset;
    }
    return line.start + offset;
}

void LimitedLines::copy() const
{
    const QString selected = selectedText();
    // With nothing selected the clipboard keeps what it had.
    if (!selected.isEmpty()) QApplication::clipboard()->setText(selected);
}

void LimitedLines::mousePressEvent(QMouseEvent* event)
{
    if (!selectable_ || event->button() != Qt::LeftButton) {
        // The base class ignores the event, so it goes on to the parent, and a text that isn't
        // selectable doesn't swallow clicks.
        QWidget::mousePressEvent(event);
        return;
    }
    anchor_ = cursor_ = offsetAt(event->position());
    update();
}

void LimitedLines::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no button of its own, so the held ones are asked.
    if (!selectable_ || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    cursor_ = offsetAt(event->position());
    update();
}

void LimitedLines::mouseReleaseEvent(QMouseEvent* event)
{
    if (!selectable_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Where the platform has a separate selection clipboard, as X11 does, it is filled once the
    // drag ends rather than at each move.
    if (QClipboard* clipboard = QApplication::clipboard(); clipboard->supportsSelection() && anchor_ != cursor_)
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void LimitedLines::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!selectable_ || event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The word under the pointer.
    const int at = offsetAt(event->position());
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text_);
    words.setPosition(at);
    // In "one two", offset 5 gives 4 and 7, the word "two". An offset already on a boundary is
    // kept, as stepping back would take in the piece before it.
    const int before = words.isAtBoundary() ? at : static_cast<int>(words.toPreviousBoundary());
    // The step back may have moved the finder, so it is put back before looking ahead.
    words.setPosition(at);
    const int after = static_cast<int>(words.toNextBoundary());
    anchor_ = std::max(0, before);
    // At the end of the text there is no next boundary and the finder returns -1.
    cursor_ = after < 0 ? static_cast<int>(text_.size()) : after;
    update();
}

void LimitedLines::keyPressEvent(QKeyEvent* event)
{
    if (selectable_ && event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (selectable_ && event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LimitedLines::contextMenuEvent(QContextMenuEvent* event)
{
    if (!selectable_) {
        QWidget::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    QAction* copying = menu.addAction(QStringLiteral("Copy"), this, [this] { copy(); });
    copying->setEnabled(anchor_ != cursor_);
    menu.addAction(QStringLiteral("Select All"), this, [this] { selectAll(); });
    // exec() returns only once the menu has closed, so the menu can live on the stack and its
    // actions still find the widget's selection.
    menu.exec(event->globalPos());
}

void LimitedLines::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The menu that copies it takes the focus for a moment.
    if (event->reason() == Qt::PopupFocusReason) return;
    anchor_ = cursor_ = 0;
    update();
}

} // namespace kestrove::app
