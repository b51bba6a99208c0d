/*
 * Lays out and paints the week sign in its own fixed units, the width and height in
 * WeekSignMeasure, whatever size it is shown at. fitWeekSignBody first wraps the texts and settles
 * how many rows to show; paintWeekSign then draws header, route, list, credits and footer from
 * that result. bodyHeight adds up the same constants by which the paint functions move down, so a
 * change to one must be made in the other. renderWeekSign paints at full size with the counts
 * landed, while WeekSignView scales the painter and passes on the time since its flips began.
 */
#include "Kestrove/History/WeekSignView.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/FlapFace.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/MotionFrames.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Copy/CopyWeekSign.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kestrove::app {
namespace {

namespace WSM = WeekSignMeasure;

// Long past the last flip: every count at rest.
constexpr double longPastTheFlips = 1e9;

// Spacing of the body's column and of its parts.
constexpr double sectionGap = 52;
constexpr double topRowHeight = 28;
constexpr double topRuleGap = 20;
constexpr double topRuleHeight = 6;
constexpr double headerGap = 34;
constexpr double countRowHeight = 56;
constexpr double cellGap = 18;
constexpr double ringSide = 26;
constexpr double ringStroke = 6;
constexpr double weekdayHeight = 30;
constexpr double captionHeight = 26;
// From the top of the count tiles to the foot of the caption: 56 + 18 + 26 + 18 + 30 + 2 + 26 =
// 176. paintRoute places its parts by the same steps, and paintWeekSign moves down by this sum.
constexpr double routeHeight = countRowHeight + cellGap + ringSide + cellGap + weekdayHeight + 2 + captionHeight;
constexpr double headingHeight = 22;
constexpr double headingGap = 12;
constexpr double rowHeight = 54;
constexpr double dotSide = 20;
constexpr double identifierSlot = 126;
// The dot, a gap, the identifier's slot and a gap: 20 + 18 + 126 + 18 = 182. The slot is fixed, so
// titles line up whatever the identifier's length.
constexpr double titleIndent = dotSide + 18 + identifierSlot + 18;
constexpr double countsTop = 18;
constexpr double countHeight = 30;
// The step from one credit line to the next, counted in bodyHeight and taken in paintCredits.
constexpr double creditPitch = 32;
constexpr double footerHeight = 34;
constexpr double tileGap = 4;

// Every colour of the sign, fixed in both appearances.
QColor ground() { return toQColor(Tokens::Palette::signBoard.dark); }
QColor ink() { return toQColor(Tokens::Palette::signText.dark); }
QColor grey() { return toQColor(RGBA("#B5B5B5", 1)); }
QColor white(double alpha) { return toQColor(RGBA("#FFFFFF", alpha)); }

QFont signFont(std::string_view face, double size, double tracking = 0)
{
    QFont font = brandFont(face, size);
    // A tracking of zero leaves the spacing the font came with.
    if (tracking != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

QFont monoFont(double size, double tracking = 0)
{
    QFont font(appFamily(true));
    // Should the family be missing, the hint steers Qt towards another fixed-pitch font.
    font.setStyleHint(QFont::Monospace);
    // setPixelSize takes an int, so a fraction is cut off: 19.6 would give 19.
    font.setPixelSize(static_cast<int>(size));
    if (tracking != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

// fitWeekSignBody wraps with this font and paintHeader draws with it. If the two differed, a line
// found to fit could run past the edge.
QFont headlineFont() { return signFont(BrandFace::bold, WSM::headlineSize, WSM::headlineKern); }
QFont creditFont() { return signFont(BrandFace::roman, 22); }

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString trimmedBlanks(const QString& text)
{
    // For "  ab " start stops at 2 and end at 4, which gives "ab". A text of blanks alone ends
    // with start equal to end and gives an empty string.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start])) ++start;
    while (end > start && isBlank(text[end - 1])) --end;
    return text.mid(start, end - start);
}

// How many UTF-16 units from `offset` fit on one line.
qsizetype suggestedBreak(const QString& text, qsizetype offset, const QFont& font, double width)
{
    // Lays out the rest of the text from offset and asks for a single line, so signLines can walk
    // through a text break by break.
    QTextLayout layout(text.mid(offset), font);
    QTextOption option;
    // Breaks between words where it can, and inside a word that is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Remains 0 if Qt gives no line; signLines raises that to 1.
    qsizetype length = 0;
    if (line.isValid()) {
        line.setLineWidth(width);
        length = line.textLength();
    }
    layout.endLayout();
    return length;
}

double bodyHeight(const WeekSignContent& content, std::size_t lines, std::size_t rows, bool more,
                  const std::vector<int>& creditLines)
{
    // The fixed part is 28 + 20 + 6 + 34 = 88. Each line of headline or subline adds headlineSize,
    // the same step paintHeader takes.
    double height = topRowHeight + topRuleGap + topRuleHeight + headerGap + WSM::headlineSize * static_cast<double>(lines);
    // The gap counts even without stops, because paintWeekSign adds it in both cases. With stops
    // the two come to 52 + 176 = 228.
    height += sectionGap + (content.stops.empty() ? 0 : routeHeight);
    if (content.listLabel) {
        // Gap and heading take 52 + 22 + 12 = 86. Three rows and a closing line add 4 * 54 = 216,
        // so such a list takes 302.
        height += sectionGap + headingHeight + headingGap;
        if (!content.rows.empty())
            height += rowHeight * static_cast<double>(rows) + (more ? rowHeight : 0);
        else
            height += countsTop + (content.projectCounts.empty() ? 0 : countHeight);
    }
    if (!creditLines.empty()) {
        height += sectionGap;
        // A text wrapped to two lines takes 64. The max leaves room for one line even at a count
        // of zero.
        for (const int count : creditLines) height += std::max(creditPitch, creditPitch * count);
    }
    return height;
}

// Used both to count the credit lines and to draw them, so the texts and their order agree. Either
// text may be absent.
std::vector<QString> creditTexts(const WeekSignContent& content)
{
    std::vector<QString> texts;
    if (content.credit) texts.push_back(qt(*content.credit));
    if (content.reviewed) texts.push_back(qt(*content.reviewed));
    return texts;
}

// ---- Painting ----------------------------------------------------------------------------------

void drawLine(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& colour,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, static_cast<int>(alignment | Qt::TextSingleLine), text);
}

// One line cut at the end to `width`.
void drawElided(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& colour)
{
    // Measured with the font it is drawn in; a text that fits the width comes back unchanged.
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width());
    drawLine(painter, box, shown, font, colour);
}

double naturalWidth(const QString& text, const QFont& font) { return QFontMetricsF(font).horizontalAdvance(text); }

void hairline(QPainter& painter, double x, double y, double width)
{
    painter.fillRect(QRectF(x, y, width, 1), white(0.14));
}

void dot(QPainter& painter, const QPointF& centre, RouteColour route)
{
    // Without a pen the circle is just dotSide across; an outline would widen it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(Tokens::Route::color(route)));
    painter.drawEllipse(centre, dotSide / 2, dotSide / 2);
}

// A count tile of the sign's flap size: blank until its flip, at rest once it has landed.
void drawCountTile(QPainter& painter, const QRectF& box, const QString& digit, std::optional<double> revealed,
                   double delay)
{
    // revealed is the time since the counts began to show, or empty while they are hidden; delay
    // is how long after that this tile starts its flip.
    const auto& measure = measures(FlapSize::sign);
    FlapFace face;
    face.box = box;
    face.radius = measure.cornerRadius;
    face.font = flapFont(FlapSize::sign);
    face.ink = toQColor(Tokens::Palette::flapText.dark);
    face.top = toQColor(Tokens::Palette::flapFace.dark);
    face.bottom = toQColor(Tokens::Palette::flapFaceDim.dark);
    face.seam = toQColor(Tokens::Palette::flapSeam.dark);
    face.seamHeight = 1;
    face.edge = QColor(255, 255, 255, 15);

    const std::string blank = " ";
    const std::string shown = digit.toStdString();
    // Three cases follow: an empty value leaves the tile blank, a time before settlesAfter is
    // still flipping, and a later one has landed. A huge time such as longPastTheFlips therefore
    // gives the finished digit.
    const bool flipping = revealed && *revealed < FlapFlip::settlesAfter(delay, WSM::flip);
    const bool landed = revealed && !flipping;
    painter.save();
    // The shadow falls outside the tile, so it is drawn before the clip goes on. The restore at
    // the end lifts that clip for the next tile.
    face.drawShadow(painter);
    face.clipToTile(painter);
    // The upper half holds the new digit from the first moment of the flip, with the falling blank
    // flap drawn over it. The lower half stays blank until the digit's own lower flap has come
    // down.
    face.drawHalf(painter, revealed ? shown : blank, true, face.top);
    face.drawHalf(painter, landed ? shown : blank, false, face.bottom);
    if (flipping) {
        const auto angles = FlapFlip::anglesAt(*revealed, delay, WSM::flip);
        if (FlapFlip::showsFall(angles.fall)) face.drawTurned(painter, blank, true, angles.fall, 0.45, 0);
        if (FlapFlip::showsLand(angles.land)) face.drawTurned(painter, shown, false, angles.land, 0.45, 0);
    }
    // Drawn last, so the seam and edge also lie over the turning flaps.
    face.drawSeamAndEdge(painter);
    painter.restore();
}

double paintHeader(QPainter& painter, const WeekSignContent& content, const WeekSignBody& body, double y)
{
    const QFont nameFont = signFont(BrandFace::medium, 21, 4.62);
    const QFont dateFont = monoFont(19, 1.14);
    const QString date = drawnInCapitals(content.dateRange);
    // Capped, so that a very long date does not begin to the left of the padding.
    const double dateWidth = std::min(naturalWidth(date, dateFont), WSM::contentWidth);
    // The date keeps its width; the name gives way first.
    const double nameWidth = std::max(0.0, WSM::contentWidth - dateWidth - 24);
    // Name and date differ in font and size, so both stand on one baseline, placed by the taller
    // ascent.
    const double baseline = y + std::max(QFontMetricsF(nameFont).ascent(), QFontMetricsF(dateFont).ascent());
    painter.setPen(ink());
    painter.setFont(nameFont);
    painter.drawText(QPointF(WSM::padding, baseline),
                     QFontMetricsF(nameFont).elidedText(drawnInCapitals(content.name), Qt::ElideRight, nameWidth));
    painter.setPen(grey());
    painter.setFont(dateFont);
    painter.drawText(QPointF(WSM::padding + WSM::contentWidth - dateWidth, baseline), date);
    y += topRowHeight + topRuleGap;
    painter.fillRect(QRectF(WSM::padding, y, WSM::contentWidth, topRuleHeight), ink());
    y += topRuleHeight + headerGap;

    const QFont font = headlineFont();
    painter.setFont(font);
    for (const WeekSignLine& line : body.lines) {
        // fitWeekSignBody marks the subline's lines as faint; the headline's lines take the full
        // ink.
        painter.setPen(line.faint ? white(0.45) : ink());
        // Given a point, drawText takes it as the baseline, which is put at 0.9 of the line's
        // height. The next line follows after headlineSize, the step bodyHeight counts.
        painter.drawText(QPointF(WSM::padding, y + 0.9 * WSM::headlineSize), line.text);
        y += WSM::headlineSize;
    }
    return y;
}

void paintRoute(QPainter& painter, const WeekSignContent& content, std::optional<double> revealed, double y)
{
    // One width for each stop, in order. x moves on by them, so a stop's tiles, ring and words
    // share the same left edge.
    const auto widths = stopCellWidths(content.stops.size());
    const QFont landedDay = signFont(BrandFace::bold, 24);
    const QFont otherDay = signFont(BrandFace::medium, 24);
    const QFont caption = signFont(BrandFace::roman, 19);
    const auto& tile = measures(FlapSize::sign);
    double x = WSM::padding;
    for (std::size_t i = 0; i < content.stops.size(); ++i) {
        const WeekSignStop& stop = content.stops[i];
        const bool landed = stop.emphasis == WeekSignEmphasis::landed;
        // A stop that has not landed shows no tiles, but the height of their row is still kept, so
        // the rings stay on one level.
        if (landed) {
            const QString digits = QString::number(stop.count);
            // The digits of one count share a delay and flip together. The index counts stops of
            // every emphasis, so the third stop starts after 2 * stopStagger even if the second
            // shows no count.
            const double delay = static_cast<double>(i) * WSM::stopStagger;
            double tileX = x;
            for (const QChar digit : digits) {
                drawCountTile(painter, QRectF(tileX, y, tile.tileWidth, tile.tileHeight), QString(digit), revealed,
                              delay);
                tileX += tile.tileWidth + tileGap;
            }
        }
        const double markTop = y + countRowHeight + cellGap;
        painter.setRenderHint(QPainter::Antialiasing);
        // The line runs from this ring's right edge to the next ring's left edge, so the last stop
        // has none. It is 4 high and starts (26 - 4) / 2 = 11 below the ring's top, which centres
        // it.
        if (i + 1 < content.stops.size())
            painter.fillRect(QRectF(x + ringSide, markTop + (ringSide - 4) / 2, widths[i] - ringSide, 4), white(0.2));
        const QColor ring = landed ? ink() : stop.emphasis == WeekSignEmphasis::moved ? white(0.55) : white(0.3);
        painter.setPen(QPen(ring, ringStroke));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the box shrinks by 3 on each side, half the stroke of
        // 6, and the ring's outer edge stays 26 across.
        painter.drawEllipse(QRectF(x, markTop, ringSide, ringSide).adjusted(ringStroke / 2, ringStroke / 2,
                                                                             -ringStroke / 2, -ringStroke / 2));
        const double textTop = markTop + ringSide + cellGap;
        // Weekday and caption keep their natural width, as on a board.
        drawLine(painter, QRectF(x, textTop, 400, weekdayHeight), qt(stop.weekday), landed ? landedDay : otherDay,
                 landed ? ink() : grey());
        drawLine(painter, QRectF(x, textTop + weekdayHeight + 2, 400, captionHeight),
                 stop.caption.empty() ? QStringLiteral(" ") : qt(stop.caption), caption, grey());
        x += widths[i];
    }
}

// content.listLabel must be set, as it is read without a check; paintWeekSign makes sure of that.
// Returns the y below the list, where the credits go on.
double paintList(QPainter& painter, const WeekSignContent& content, const WeekSignBody& body, double y)
{
    drawLine(painter, QRectF(WSM::padding, y, WSM::contentWidth, headingHeight), drawnInCapitals(*content.listLabel),
             signFont(BrandFace::medium, 16, 3.52), grey());
    y += headingHeight + headingGap;
    // Tests content.rows, as bodyHeight does, and not the fitted body.rows. If the fit leaves no
    // rows, the closing line still shows here instead of the project counts.
    if (!content.rows.empty()) {
        const QFont identifier = monoFont(19);
        const QFont title = signFont(BrandFace::medium, 24);
        const QFont trailing = signFont(BrandFace::roman, 19);
        for (const WeekSignRow& row : body.rows) {
            hairline(painter, WSM::padding, y, WSM::contentWidth);
            dot(painter, QPointF(WSM::padding + dotSide / 2, y + rowHeight / 2), row.route);
            const double idX = WSM::padding + dotSide + 18;
            drawElided(painter, QRectF(idX, y, identifierSlot, rowHeight), qt(row.identifier), identifier, grey());
            const QString end = qt(row.trailing);
            const double endWidth = naturalWidth(end, trailing);
            const double titleX = WSM::padding + titleIndent;
            // What the indent, the trailing text and a gap of 18 leave over. A trailing text 100
            // wide leaves contentWidth - 300, and a very long one leaves 0 instead of a negative
            // width.
            const double titleWidth = std::max(0.0, WSM::contentWidth - titleIndent - endWidth - 18);
            drawElided(painter, QRectF(titleX, y, titleWidth, rowHeight), qt(row.title), title, ink());
            // One unit wider than measured, so that rounding does not clip the last letter.
            drawLine(painter, QRectF(WSM::padding + WSM::contentWidth - endWidth, y, endWidth + 1, rowHeight), end,
                     trailing, grey());
            y += rowHeight;
        }
        if (body.more) {
            // The closing line has no dot or identifier, so it and its hairline start where the
            // titles do.
            hairline(painter, WSM::padding + titleIndent, y, WSM::contentWidth - titleIndent);
            drawLine(painter, QRectF(WSM::padding + titleIndent, y, WSM::contentWidth - titleIndent, rowHeight),
                     qt(*body.more), signFont(BrandFace::roman, 22), grey());
            y += rowHeight;
        }
        return y;
    }
    // Without rows, one line of project dots and counts takes their place.
    hairline(painter, WSM::padding, y, WSM::contentWidth);
    y += countsTop;
    const QFont count = signFont(BrandFace::medium, 24);
    double x = WSM::padding;
    for (const WeekSignProjectCount& project : content.projectCounts) {
        dot(painter, QPointF(x + dotSide / 2, y + countHeight / 2), project.route);
        // One entry takes 20 + 12, the number's width and 44, so a number 28 wide puts the next
        // dot 104 further on.
        x += dotSide + 12;
        const QString number = QString::number(project.count);
        const double width = naturalWidth(number, count);
        drawLine(painter, QRectF(x, y, width + 1, countHeight), number, count, ink());
        x += width + 44;
    }
    // Together with countsTop this is the height bodyHeight reckons for a list without rows.
    return y + (content.projectCounts.empty() ? 0 : countHeight);
}

void paintCredits(QPainter& painter, const WeekSignContent& content, double y)
{
    const QFont font = creditFont();
    for (const QString& text : creditTexts(content)) {
        // Wrapped again with the same font, kern and width that fitWeekSignBody used for
        // creditLines. Other values here would give a different number of lines from the one the
        // height was settled with.
        for (const QString& line : signLines(text, font, 0, WSM::contentWidth)) {
            drawLine(painter, QRectF(WSM::padding, y, WSM::contentWidth, creditPitch), line, font, grey());
            y += creditPitch;
        }
    }
}

void paintFooter(QPainter& painter, const WeekSignContent& content)
{
    // Works out to height - padding - 34, so the footer stands on the lower padding however long
    // the body is.
    const double top = WSM::padding + (WSM::height - 2 * WSM::padding) - footerHeight;
    const QFont brand = signFont(BrandFace::bold, 30, -0.9);
    const QString word = QStringLiteral("Kestrove");
    const double wordWidth = naturalWidth(word, brand);
    drawLine(painter, QRectF(WSM::padding, top, wordWidth + 2, footerHeight), word, brand, ink());
    const double bullet = 28;
    // (34 - 28) / 2 = 3 centres the mark in the footer's height.
    paintKBullet(painter, QRectF(WSM::padding + wordWidth + 4, top + (footerHeight - bullet) / 2, bullet, bullet),
                 std::nullopt);
    const double companyX = WSM::padding + wordWidth + 4 + bullet + 24;
    const QFont company = signFont(BrandFace::roman, 20);
    // The company name gets the room to the right of the mark, is cut to it, and is set against
    // the right edge.
    const QString name = QFontMetricsF(company).elidedText(qt(content.company), Qt::ElideRight,
                                                           WSM::padding + WSM::contentWidth - companyX);
    drawLine(painter, QRectF(companyX, top, WSM::padding + WSM::contentWidth - companyX, footerHeight), name, company,
             grey(), Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

std::vector<QString> signLines(const QString& text, const QFont& font, double kern, double width)
{
    // Gives one empty line instead of none, so an empty text still takes a line's height.
    if (text.isEmpty()) return {text};
    QFont measuring = font;
    // Replaces whatever spacing the font carries, so a caller has to pass the kern it draws with:
    // headlineKern for the headline, 0 for the credits.
    measuring.setLetterSpacing(QFont::AbsoluteSpacing, kern);
    std::vector<QString> lines;
    for (qsizetype offset = 0; offset < text.size();) {
        // Takes at least one unit each time; a break of 0 would otherwise keep the loop going for
        // ever.
        const qsizetype count = std::max<qsizetype>(1, suggestedBreak(text, offset, measuring, width));
        lines.push_back(trimmedBlanks(text.mid(offset, count)));
        // Moves on by the untrimmed count, so blanks at a break are used up there and are not
        // measured again.
        offset += count;
    }
    return lines;
}

WeekSignBody fitWeekSignBody(const WeekSignContent& content)
{
    WeekSignBody body;
    const QFont font = headlineFont();
    for (const QString& line : signLines(qt(content.headline), font, WSM::headlineKern, WSM::contentWidth))
        body.lines.push_back({line, false});
    // The subline follows at the headline's size and differs in being faint, so it is wrapped with
    // the same font and counts as ordinary lines in the height.
    if (content.subline)
        for (const QString& line : signLines(qt(*content.subline), font, WSM::headlineKern, WSM::contentWidth))
            body.lines.push_back({line, true});
    for (const QString& text : creditTexts(content))
        body.creditLines.push_back(static_cast<int>(signLines(text, creditFont(), 0, WSM::contentWidth).size()));

    // The limits are tried in the order given, up to the first that fits. With heights of 900, 850
    // and 800 against a room of 860, the second is taken. The body is written at each try, so if
    // none fits the last one stays, and paintWeekSign clips what runs over.
    const auto limits = content.rowCounts();
    for (std::size_t i = 0; i < limits.size(); ++i) {
        auto fitted = content.fittedRows(limits[i], Copy::WeekSign::signCopy());
        const double height =
            bodyHeight(content, body.lines.size(), fitted.rows.size(), fitted.closing.has_value(), body.creditLines);
        // Moved out after bodyHeight has read the number of rows and whether there is a closing
        // line.
        body.rows = std::move(fitted.rows);
        body.more = std::move(fitted.closing);
        body.limit = limits[i];
        body.height = height;
        if (height <= WSM::bodyHeight) break;
    }
    return body;
}

std::vector<double> stopCellWidths(std::size_t stops, double width)
{
    if (stops == 0) return {};
    const double last = std::min(WSM::lastStopWidth, width);
    // Also keeps the division below away from stops - 1 = 0.
    if (stops == 1) return {last};
    // The last stop has a width of its own and the others share the rest equally. With a width of
    // 900 and a last stop of 100, five stops would get four cells of 200 and one of 100.
    std::vector<double> widths(stops, (width - last) / static_cast<double>(stops - 1));
    widths.back() = last;
    return widths;
}

void paintWeekSign(QPainter& painter, const WeekSignContent& content, const WeekSignBody& body,
                   std::optional<double> revealed)
{
    painter.save();
    const QRectF sign(0, 0, WSM::width, WSM::height);
    painter.setClipRect(sign);
    painter.fillRect(sign, ground());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Anything past the body's box is clipped there, never over the footer.
    painter.save();
    painter.setClipRect(QRectF(0, 0, WSM::width, WSM::padding + WSM::bodyHeight));
    double y = paintHeader(painter, content, body, WSM::padding);
    // Added with or without stops, just as bodyHeight counts it.
    y += sectionGap;
    if (!content.stops.empty()) {
        paintRoute(painter, content, revealed, y);
        y += routeHeight;
    }
    if (content.listLabel) y = paintList(painter, content, body, y + sectionGap);
    if (!body.creditLines.empty()) paintCredits(painter, content, y + sectionGap);
    painter.restore();

    // Drawn after the inner restore, which lifts the body's clip; under that clip the footer would
    // be cut away.
    paintFooter(painter, content);
    painter.restore();
}

QImage renderWeekSign(const WeekSignContent& content)
{
    QImage image(WSM::width, WSM::height, QImage::Format_RGB32);
    // An image whose memory could not be had is null and cannot be painted on. It goes back as it
    // is, and the caller can tell by isNull.
    if (image.isNull()) return image;
    image.fill(ground());
    QPainter painter(&image);
    // A still picture has no flips, so it is painted at a time when each count has landed.
    paintWeekSign(painter, content, fitWeekSignBody(content), longPastTheFlips);
    return image;
}

// ---- The widget --------------------------------------------------------------------------------

WeekSignView::WeekSignView(WeekSignContent content, bool countsShown, double scale, QWidget* parent)
    : QWidget(parent), content_(std::move(content)), body_(fitWeekSignBody(content_)), scale_(scale)
{
    // body_ was fitted from content_ and not from the parameter, which has been moved from by
    // then.
    setObjectName(QStringLiteral("weekSignView"));
    setFixedSize(sizeHint());
    setAccessibleName(qt(content_.accessibilityText()));
    // Has to exist before setCountsShown, which uses frames_ as soon as the value changes.
    frames_ = MotionFrames::repainting(*this);
    setCountsShown(countsShown);
}

WeekSignView::~WeekSignView() = default;

void WeekSignView::setContent(WeekSignContent content)
{
    // Equal content skips the wrapping and fitting as well as the repaint.
    if (content == content_) return;
    content_ = std::move(content);
    // paintEvent reads content_ and body_ together, so the body is fitted again before the next
    // paint.
    body_ = fitWeekSignBody(content_);
    setAccessibleName(qt(content_.accessibilityText()));
    update();
}

void WeekSignView::setCountsShown(bool shown)
{
    // Asking for the value already set does not start the flips over.
    if (shown == countsShown_) return;
    countsShown_ = shown;
    // Ends a run that is still going, as when the counts are hidden in mid-flip.
    frames_->halt();
    // Without motion the counts are simply there.
    if (shown && !flapMotionStill(*this)) {
        // One stagger more than the last stop needs: of 5 stops the last starts after 4 *
        // stopStagger, while this allows for 5. The frames therefore outlast the last flip.
        const double last = static_cast<double>(content_.stops.size()) * WSM::stopStagger;
        frames_->play(FlapFlip::settlesAfter(last, WSM::flip));
    }
    update();
}

std::optional<double> WeekSignView::revealed() const
{
    // Gives the cases drawCountTile tells apart: empty while hidden, the elapsed time while the
    // frames run, and a time past each flip once they have ended or when none were played.
    if (!countsShown_) return std::nullopt;
    return frames_->playing() ? frames_->elapsed() : longPastTheFlips;
}

void WeekSignView::setCornerRadius(double radius)
{
    cornerRadius_ = radius;
    update();
}

QSize WeekSignView::sizeHint() const
{
    return {static_cast<int>(std::lround(WSM::width * scale_)), static_cast<int>(std::lround(WSM::height * scale_))};
}

void WeekSignView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on the painter works in the sign's own units, so the view uses the same layout as
    // renderWeekSign.
    painter.scale(scale_, scale_);
    if (cornerRadius_ > 0) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0, 0, WSM::width, WSM::height), cornerRadius_, cornerRadius_);
        painter.setClipPath(shape);
    }
    paintWeekSign(painter, content_, body_, revealed());
}

} // namespace kestrove::app
