/*
 * Builds and updates a dark panel on a task's code change, with title, flap tiles for the counts,
 * a table of files, a row for what lies beyond the table, and a caption underneath. New inputs go
 * through apply, which derives the content, compares it with what is held and keeps the widgets
 * that can stay. The layout of the tiles follows from the counts and the width the rule reports,
 * while turn_ decides which faces they show and signals refreshTiles when those change. Show,
 * hide, press and in-view events are handed to turn_.
 */
#include "Kestrove/ProjectPages/TimelineCodeCard.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleLink.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectPages/CodeCardTurn.h"
#include "Kestrove/ProjectPages/InView.h"
#include "Kestrove/ProjectPages/TimelineCodeCardModel.h"
#include "Kestrove/Views/TimelineLink.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/AccessibleElement.h"
#include "KestroveKit/Design/Tokens.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace kestrove::app {

namespace {

namespace CCM = CodeCardMeasures;

// Plain colours, not themed ones, since the panel looks the same on a light page and a dark one.
const QColor panelFill(0x14, 0x14, 0x14);
const QColor panelBorder(0x3A, 0x3B, 0x40);
const QColor rowRule(0x2A, 0x2B, 0x2F);
const QColor titleDot(0xF2, 0xC4, 0x3A);

QColor ink(CodeInk which)
{
    return toQColor(codeInkColour(which));
}

// Both halves of the themed colour are equal, so the ink does not change with the appearance.
ThemedColor fixedInk(CodeInk which)
{
    const RGBA colour = codeInkColour(which);
    return {colour, colour};
}

QFont cardTitleFont() { return spacedBrandFont(BrandFace::medium, 11, 2.42); }
QFont smallCapsFont() { return spacedBrandFont(BrandFace::medium, 10, 2.2); }
QFont commitFont()
{
    QFont font = systemFont(10.5, QFont::Normal, FontDesign::monospaced);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
}
QFont rowFont() { return systemFont(12.5, QFont::Normal, FontDesign::monospaced); }

ThemedLabel* inkLabel(const std::string& text, CodeInk which, const QFont& font, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), fixedInk(which), parent);
    label->setFont(font);
    return label;
}

// A 1-point rule along the top edge.
void drawTopRule(QPainter& painter, const QWidget& widget)
{
    painter.fillRect(QRectF(0, 0, widget.width(), 1), rowRule);
}

// A stretch of text in a single ink. middleCut returns these in drawing order, to be set end to
// end.
struct InkRun {
    QString text;
    QColor ink;
};

// `first` then `second` on one line, cut in the middle where it does not fit; each character keeps
// the ink of the part it came from.
std::vector<InkRun> middleCut(const QString& first, const QColor& firstInk, const QString& second,
                              const QColor& secondInk, const QFontMetricsF& metrics, double width)
{
    const QString whole = first + second;
    const QString shown = metrics.elidedText(whole, Qt::ElideMiddle, width);
    const auto inkAt = [&](qsizetype index) { return index < first.size() ? firstInk : secondInk; };
    std::vector<InkRun> runs;
    // Neighbouring pieces of the same ink are joined, so they are measured and drawn as one text.
    const auto add = [&runs](const QString& text, const QColor& colour) {
        if (text.isEmpty()) return;
        if (!runs.empty() && runs.back().ink == colour)
            runs.back().text += text;
        else
            runs.push_back({text, colour});
    };
    // `start` is the piece's place in the uncut text, so a piece that spans the seam is split
    // there. With a `first` of 4 characters, a piece of 5 that starts at 2 gives 2 characters in
    // the first ink and 3 in the second.
    const auto addFrom = [&](const QString& piece, qsizetype start) {
        const qsizetype split = std::clamp<qsizetype>(first.size() - start, 0, piece.size());
        add(piece.left(split), inkAt(start));
        add(piece.mid(split), secondInk);
    };
    // An uncut text may hold an ellipsis of its own, so the search runs only when the shown text
    // differs from the whole.
    const qsizetype ellipsis = shown == whole ? -1 : shown.indexOf(QChar(0x2026));
    if (ellipsis < 0) {
        addFrom(shown, 0);
        return runs;
    }
    const QString head = shown.left(ellipsis);
    const QString tail = shown.mid(ellipsis + 1);
    addFrom(head, 0);
    // The ellipsis takes the ink of the character before it, or that of the text's first character
    // when the head is empty.
    add(QString(QChar(0x2026)), inkAt(std::max<qsizetype>(head.size() - 1, 0)));
    // The tail's start is counted back from the end of the uncut text. With "src/ui/" and
    // "Window.cpp", 17 characters cut to "src/…w.cpp", the tail of 5 starts at 12, past the 7 of
    // the folder, and so is wholly in the second ink.
    addFrom(tail, whole.size() - tail.size());
    return runs;
}

// Right-aligned on one line, shrunk to as little as 0.6 of its size to fit.
void drawShrinking(QPainter& painter, const QRectF& box, const QString& text, QFont font, const QColor& colour)
{
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural > box.width() && natural > 0) {
        // A text of 100 in a box of 80 is drawn at 0.8 of its size. One of 200 stops at 0.6, still
        // takes about 120, and is then elided below.
        const double scale = std::max(0.6, box.width() / natural);
        font.setPointSizeF(font.pointSizeF() * scale);
    }
    painter.setFont(font);
    painter.setPen(colour);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, shown);
}

// ---- Panel pieces --------------------------------------------------------------------------------

class CodePanel final : public QWidget {
public:
    explicit CodePanel(QWidget* card) : QWidget(card), card_(card)
    {
        // The panel itself is made dark, so the page's own appearance has to be read from the
        // card. That is what card_ is kept for.
        forceAppearance(*this, Appearance::dark);
        setMaximumWidth(static_cast<int>(CCM::maxWidth));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const QRectF box = QRectF(rect());
        shape.addRoundedRect(box, 10, 10);
        painter.fillPath(shape, panelFill);
        // The border shows only against a dark page.
        if (appearanceOf(*card_) == Appearance::dark) {
            QPainterPath inner;
            // The stroke is centred half a point inside the edge, and the radius drops by the same
            // half, from 10 to 9.5, so the border follows the fill's corners.
            inner.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
            painter.setPen(QPen(panelBorder, 1));
            painter.drawPath(inner);
        }
    }

private:
    QWidget* card_;
};

class CodeDot final : public QWidget {
public:
    explicit CodeDot(QWidget* parent) : QWidget(parent) { setFixedSize(7, 7); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(titleDot);
        painter.drawEllipse(QRectF(0, 0, 7, 7));
    }
};

// The white rule under the counts; its width is the inner column's.
class CodeRule final : public QWidget {
public:
    CodeRule(QWidget* parent, std::function<void(double)> measured) : QWidget(parent), measured_(std::move(measured))
    {
        setFixedHeight(2);
        // The rule takes the width the column gives it and asks for none, so the width it reports
        // is not shaped by a wish of its own.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), ink(CodeInk::white)); }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        measured_(width());
    }

private:
    std::function<void(double)> measured_;
};

// Paints the headings in columns whose widths come with them. The list is empty from build until
// apply hands over the first content.
class CodeHeadingRow final : public QWidget {
public:
    CodeHeadingRow(std::vector<CodeHeading> headings, QWidget* parent) : QWidget(parent), headings_(std::move(headings))
    {
        setFixedHeight(30);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Each row says its facts under their headings.
        AccessibleActions::on(*this).hidden();
    }
    void setHeadings(std::vector<CodeHeading> headings)
    {
        if (headings == headings_) return;
        headings_ = std::move(headings);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont font = smallCapsFont();
        painter.setFont(font);
        painter.setPen(ink(CodeInk::caption));
        double fixed = 0;
        for (const CodeHeading& heading : headings_) fixed += heading.width;
        // A heading without a width takes what the fixed ones leave: in a row of 400 with 160
        // fixed, it gets 240, and 0 where the fixed ones already fill the row. Such a column gets
        // the whole rest, so the row adds up to its width with one of them, not with two.
        const double fill = std::max(0.0, width() - fixed);
        const QFontMetricsF metrics(font);
        double x = 0;
        for (const CodeHeading& heading : headings_) {
            const double w = heading.width > 0 ? heading.width : fill;
            const QRectF box(x, 0, w, height());
            const QString text = metrics.elidedText(drawnInCapitals(heading.text), Qt::ElideRight, w);
            painter.drawText(box, (heading.trailing ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
            x += w;
        }
    }

private:
    std::vector<CodeHeading> headings_;
};

// One file of the table, painted whole: the area if there is one, folder and name cut in the
// middle, and the two counts at the right edge. It is read aloud as one element under
// facts_.spoken, so new facts must renew the accessible name as well as the drawing.
class CodeTableRow final : public QWidget {
public:
    CodeTableRow(CodeRowFacts facts, QWidget* parent) : QWidget(parent), facts_(std::move(facts))
    {
        setFixedHeight(36);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setAccessibleName(qt(facts_.spoken));
        readAsOneElement(*this);
    }
    void setFacts(CodeRowFacts facts)
    {
        if (facts == facts_) return;
        facts_ = std::move(facts);
        setAccessibleName(qt(facts_.spoken));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        drawTopRule(painter, *this);
        const QFont font = rowFont();
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        double x = 0;
        double right = width();
        // The count columns are reserved when both counts are present. With either one missing,
        // neither is drawn and the file's text gets their room.
        if (facts_.added && facts_.removed) right -= CCM::addedColumn + CCM::removedColumn;
        if (facts_.area) {
            painter.setPen(ink(CodeInk::muted));
            const QRectF box(x, 0, CCM::areaColumn, height());
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(qt(*facts_.area), Qt::ElideRight, CCM::areaColumn));
            x += CCM::areaColumn;
        }
        // In a narrow row the fixed columns can take more than there is, which would leave a
        // negative width for the cut.
        const double textWidth = std::max(0.0, right - CCM::fileTrailing - x);
        for (const InkRun& run : middleCut(qt(facts_.folder), ink(CodeInk::caption), qt(facts_.name),
                                           ink(CodeInk::white), metrics, textWidth)) {
            painter.setPen(run.ink);
            const double advance = metrics.horizontalAdvance(run.text);
            // The box is 1 wider than the text so that rounding does not clip its last character,
            // while x moves on by the advance alone and the next run joins without a gap.
            painter.drawText(QRectF(x, 0, advance + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, run.text);
            x += advance;
        }
        if (facts_.added && facts_.removed) {
            // Each count shrinks in its own box, so a long added count leaves the size of the
            // removed one alone.
            drawShrinking(painter, QRectF(right, 0, CCM::addedColumn, height()), qt(facts_.added->text), font,
                          ink(facts_.added->ink));
            drawShrinking(painter, QRectF(right + CCM::addedColumn, 0, CCM::removedColumn, height()),
                          qt(facts_.removed->text), font, ink(facts_.removed->ink));
        }
    }

private:
    CodeRowFacts facts_;
};

class CodeMoreRow final : public QWidget {
public:
    explicit CodeMoreRow(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(36);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawTopRule(painter, *this);
    }
};

// The tiles of one count, placed at their offsets: the group gaps are fractions of a point.
class CodeCountTiles final : public QWidget {
public:
    CodeCountTiles(const CountRiffle::Count& count, const CodeTilesLayout& layout,
                   const std::vector<CodeTileFace>& faces, QWidget* parent)
        : QWidget(parent)
        , size_(layout.size)
        , font_(systemFont(codeCountFontSize(layout.size), QFont::DemiBold, FontDesign::monospaced))
    {
        place(count, layout, faces);
    }

    // The count takes other places (a digit more or less): the tiles that stand turn to their new
    // faces as they would in place, flipping unless `atOnce`; those beyond come or go.
    void reshape(const CountRiffle::Count& count, const CodeTilesLayout& layout,
                 const std::vector<CodeTileFace>& faces, bool atOnce)
    {
        // A tile needs both a face and a place, so the shorter of the two lists decides how many
        // stay.
        const std::size_t wanted = std::min(faces.size(), codeTileOffsets(count, layout.measure).size());
        // Tiles are dropped from the right, so those that remain keep their index and their
        // widget. They are hidden at once because deleteLater waits for the event loop.
        while (cells_.size() > wanted) {
            FlapCell* gone = cells_.back();
            cells_.pop_back();
            gone->hide();
            gone->deleteLater();
        }
        // Faces come before places: the tiles that stand turn to their new faces first, then place
        // moves them and makes the missing ones, which start on their faces and need no flip.
        setFaces(faces, atOnce);
        place(count, layout, faces);
    }

    // `atOnce`: the tiles rest on the faces without a flip.
    void setFaces(const std::vector<CodeTileFace>& faces, bool atOnce = false)
    {
        // A tile already set to the wanted face with the same look is left alone, so a repeated
        // call does not start its flip over. Faces without a tile, and tiles without a face, are
        // passed over.
        for (std::size_t i = 0; i < faces.size() && i < cells_.size(); ++i) {
            FlapCell& cell = *cells_[i];
            FlapCell::Options wanted = options(faces[i]);
            const FlapCell::Options& had = cell.options();
            // A digit that lands on a letter is bright, the letter it turns from stays dim.
            // Landing at once stops a flip still running towards the same face.
            if (faces[i].character == cell.character() && had.dimmed == wanted.dimmed &&
                had.flipDuration == wanted.flipDuration && had.tint == wanted.tint && !(atOnce && cell.isFlipping()))
                continue;
            if (atOnce)
                cell.showAtOnce(faces[i].character, std::move(wanted));
            else
                cell.setCharacter(faces[i].character, std::move(wanted));
        }
    }

    std::vector<Character> characters() const
    {
        std::vector<Character> shown;
        for (const FlapCell* cell : cells_) shown.push_back(cell->character());
        return shown;
    }

private:
    // Each tile at its offset, those still missing made on their faces.
    void place(const CountRiffle::Count& count, const CodeTilesLayout& layout, const std::vector<CodeTileFace>& faces)
    {
        const std::vector<double> offsets = codeTileOffsets(count, layout.measure);
        for (std::size_t i = 0; i < faces.size() && i < offsets.size(); ++i) {
            // The places are walked in order, so a missing tile is the next one to append and
            // cells_ gets no gaps.
            if (i == cells_.size()) {
                cells_.push_back(new FlapCell(faces[i].character, options(faces[i]), this));
                // A child made after its parent came on screen stays hidden until it is shown
                // itself.
                if (isVisible()) cells_.back()->show();
            }
            // Each offset is rounded from its exact value, so errors do not add up along the row:
            // offsets of 20.4, 40.8 and 61.2 land on 20, 41 and 61.
            cells_[i]->move(static_cast<int>(std::lround(offsets[i])), 0);
        }
        // The width ends at the right edge of the last tile and is rounded up: a last offset of
        // 41.3 with tiles 18 wide gives 59.3, so 60.
        const double width = offsets.empty() ? 0 : offsets.back() + layout.measure.width;
        setFixedSize(static_cast<int>(std::ceil(width)),
                     static_cast<int>(std::ceil(measures(layout.size).tileHeight)) + 1);
    }

    FlapCell::Options options(const CodeTileFace& face) const
    {
        FlapCell::Options options;
        options.delay = 0;
        options.size = size_;
        options.dimmed = face.dimmed;
        options.flipDuration = face.flipDuration;
        if (face.tint) options.tint = ink(*face.tint);
        options.font = font_;
        return options;
    }

    FlapSize size_;
    QFont font_;
    // The tiles from left to right, owned by this widget as their parent. One index serves for the
    // tile, its face and its offset.
    std::vector<FlapCell*> cells_;
};

} // namespace

// ---- The counts row ------------------------------------------------------------------------------

class CodeCountsRow final : public QWidget {
public:
    explicit CodeCountsRow(QWidget* parent) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        box_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
        box_->setContentsMargins(0, 0, 0, 0);
        // Down to the tiles: a count that gains or loses a digit keeps the tiles that stay.
        motion_ = new LayoutMotion(*this, {3});
    }

    // Shows the counts. Tiles that stand as they stood take the new faces, flipping to them unless
    // `atOnce`; a count that gains or loses tiles keeps those that stay, the one that comes or goes
    // fading as the row follows its new width. Other tiles or arrangements are built anew.
    void show(const std::vector<CodeCountFacts>& counts, const CodeTilesLayout& layout,
              const std::vector<std::vector<CodeTileFace>>& faces, bool atOnce)
    {
        // For each count, the offsets of the tiles that will really stand, cut to the number of
        // its faces. Comparing them with places_ tells a change of digits from a change of shape.
        std::vector<std::vector<double>> places;
        for (std::size_t c = 0; c < counts.size() && c < faces.size(); ++c) {
            places.push_back(codeTileOffsets(counts[c].count, layout.measure));
            places.back().resize(std::min(places.back().size(), faces[c].size()));
        }
        // A first showing, another layout or another number of counts needs new widgets. layout_
        // and places_ are renewed here too, because the next call is compared with them.
        if (!built_ || layout != layout_ || places.size() != places_.size()) {
            build(counts, layout, faces);
            built_ = true;
            layout_ = layout;
            places_ = std::move(places);
            return;
        }
        // A count that goes from two digits to three has one more offset, so the row is reshaped
        // and moves. One whose offsets stay the same just gets new faces.
        const bool reshaped = places != places_;
        // Holds this call's locals by reference, so it has to run before show returns, whether
        // called directly or by play.
        const auto change = [&] {
            const QLocale locale;
            // build makes one column for each entry of places_, and places has just been found to
            // have the same length, so c is within counts and faces as well.
            for (std::size_t c = 0; c < columns_.size(); ++c) {
                columns_[c].column->setAccessibleName(qt(counts[c].spoken));
                readAsOneElement(*columns_[c].column, qt(spokenCountValue(counts[c].count.value, locale)));
                setCapitalsText(*columns_[c].caption, counts[c].caption);
                if (places[c] != places_[c])
                    columns_[c].tiles->reshape(counts[c].count, layout, faces[c], atOnce);
                else
                    columns_[c].tiles->setFaces(faces[c], atOnce);
            }
            places_ = places;
        };
        if (reshaped)
            motion_->play(Animation::standard(), change, !atOnce);
        else
            change();
    }

    void setFaces(const std::vector<std::vector<CodeTileFace>>& faces, bool atOnce)
    {
        // Faces beyond the tiles that stand are dropped. A count that grows gets its new tile from
        // show, not from here.
        for (std::size_t c = 0; c < faces.size() && c < columns_.size(); ++c) columns_[c].tiles->setFaces(faces[c], atOnce);
    }

    std::vector<std::vector<Character>> characters() const
    {
        std::vector<std::vector<Character>> shown;
        for (const Column& column : columns_) shown.push_back(column.tiles->characters());
        return shown;
    }

private:
    // The widgets of one count. `column` is the parent of the other two, so deleting it takes them
    // along and leaves these pointers dangling until columns_ is cleared.
    struct Column {
        QWidget* column = nullptr;
        ThemedLabel* caption = nullptr;
        CodeCountTiles* tiles = nullptr;
    };

    void build(const std::vector<CodeCountFacts>& counts, const CodeTilesLayout& layout,
               const std::vector<std::vector<CodeTileFace>>& faces)
    {
        // takeAt hands over the layout item but not its widget, so each is deleted by itself. The
        // stretch at the end is an item without a widget.
        while (QLayoutItem* item = box_->takeAt(0)) {
            if (QWidget* widget = item->widget()) delete widget;
            delete item;
        }
        columns_.clear();
        box_->setDirection(layout.stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        box_->setSpacing(static_cast<int>(layout.stacked ? CCM::stackedSpacing : CountRiffle::countSpacing));
        const QLocale locale;
        // Stops at the shorter list, as show does for its places, so columns_ and places_ keep the
        // same length.
        for (std::size_t c = 0; c < counts.size() && c < faces.size(); ++c) {
            auto* column = new QWidget(this);
            column->setAccessibleName(qt(counts[c].spoken));
            readAsOneElement(*column, qt(spokenCountValue(counts[c].count.value, locale)));
            auto* stack = new QVBoxLayout(column);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(10);
            auto* tiles = new CodeCountTiles(counts[c].count, layout, faces[c], column);
            stack->addWidget(tiles, 0, Qt::AlignLeft);
            // Where the captions are wider than the tiles and the row is tight, they give way.
            auto* caption = inkLabel({}, CodeInk::caption, smallCapsFont(), column);
            setCapitalsText(*caption, counts[c].caption);
            caption->setElided(true);
            stack->addWidget(caption, 0, Qt::AlignLeft);
            box_->addWidget(column, 0, Qt::AlignLeft | Qt::AlignTop);
            columns_.push_back({column, caption, tiles});
        }
        // Takes up the spare room, so the counts stay packed at the start of the row.
        box_->addStretch(1);
    }

    QBoxLayout* box_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    std::vector<Column> columns_;
    bool built_ = false;
    CodeTilesLayout layout_;
    std::vector<std::vector<double>> places_;
};

// ---- The card ------------------------------------------------------------------------------------

namespace {

// A table row is the file it names; a name listed twice is told apart by its turn.
std::vector<RowKey> codeTableRowKeys(const std::vector<CodeRowFacts>& rows)
{
    std::vector<RowKey> keys;
    // The line break keeps the area apart from the path: area "a" with path "bc" and area "ab"
    // with path "c" would otherwise share the key "abc".
    for (const CodeRowFacts& row : rows) keys.emplace_back(row.area.value_or(std::string()) + '\n' + row.folder + row.name);
    return distinctRowKeys(keys);
}

} // namespace

TimelineCodeCard::TimelineCodeCard(AppModel& model, TimelineCodeCardInputs inputs, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , inputs_(std::move(inputs))
    , content_(std::make_unique<TimelineCodeCardContent>())
    , tilesLayout_(std::make_unique<CodeTilesLayout>())
    , innerWidth_(CCM::initialInnerWidth)
{
    // turn_ gets its surroundings as functions, not values, so whenever it asks it gets the card's
    // present parents, motion setting and inputs. They hold `this`, and turn_ is a child of the
    // card.
    CodeCardTurnHost host;
    host.clock = [this] { return motionExecutor(*this); };
    host.motion = [this] { return TimelineCardMotion::find(*this); };
    host.still = [this] { return flapMotionStill(*this); };
    host.key = [this] { return codeCardTurnKey(model_.store(), inputs_.entry.taskId); };
    turn_ = new CodeCardTurn(std::move(host), this);
    connect(turn_, &CodeCardTurn::tilesChanged, this, &TimelineCodeCard::refreshTiles);
    new InView(*this, [turn = turn_](bool visible) { turn->report(visible); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // build makes the widgets that apply fills, so it has to come first. The first apply does not
    // animate the extra row, because built_ is still false.
    build();
    moreMotion_ = new LayoutMotion(*this, {2});
    apply();
}

// Defined here, where the types held by the unique_ptr members are complete, as their deletion
// needs.
TimelineCodeCard::~TimelineCodeCard() = default;

void TimelineCodeCard::setInputs(TimelineCodeCardInputs inputs)
{
    inputs_ = std::move(inputs);
    apply();
}

void TimelineCodeCard::build()
{
    // The constructor has just installed this layout as a QVBoxLayout, which the cast relies on.
    auto* column = static_cast<QVBoxLayout*>(layout());
    panel_ = new CodePanel(this);
    inner_ = new QVBoxLayout(panel_);
    inner_->setSpacing(0);

    header_ = new QWidget(panel_);
    readAsOneElement(*header_);
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(0);
    headerRow->addWidget(new CodeDot(header_), 0, Qt::AlignVCenter);
    headerRow->addSpacing(10);
    // In a narrow window the title gives way before the panel does.
    auto* title = inkLabel({}, CodeInk::white, cardTitleFont(), header_);
    title->setElided(true);
    title_ = title;
    headerRow->addWidget(title, 1, Qt::AlignVCenter);
    // The row's spacing on both sides of a space of at least 12.
    headerRow->addSpacing(10 + 12 + 10);
    commits_ = inkLabel({}, CodeInk::muted, commitFont(), header_);
    headerRow->addWidget(commits_, 0, Qt::AlignVCenter);
    inner_->addWidget(header_);
    inner_->addSpacing(20);

    counts_ = new CodeCountsRow(panel_);
    inner_->addWidget(counts_);
    inner_->addSpacing(24);
    // The rule spans the inner column, so its width is the room the counts have. Its callback uses
    // content_, tilesLayout_, turn_ and counts_, all of which exist by now.
    inner_->addWidget(new CodeRule(panel_, [this](double width) { setInnerWidth(width); }));

    headings_ = new CodeHeadingRow({}, panel_);
    inner_->addWidget(headings_);
    auto* table = new QWidget(panel_);
    table->setObjectName(QStringLiteral("codeTableRows"));
    table_ = table;
    auto* tableRows = new QVBoxLayout(table);
    tableRows->setContentsMargins(0, 0, 0, 0);
    tableRows->setSpacing(0);
    tableRows_ = new KeyedRows(*tableRows);
    inner_->addWidget(table);
    column->addWidget(panel_);

    auto* caption = new ThemedLabel(QString(), Tokens::Palette::text3, this);
    caption->setFont(systemFont(13));
    caption->setWordWrap(true);
    caption_ = caption;
    column->addWidget(caption);
}

void TimelineCodeCard::apply()
{
    // What depends on a comparison with the old content is worked out before content_ is
    // overwritten. From then on the lambdas below read the new content through content_.
    const TimelineCodeCardContent content = timelineCodeCardContent(inputs_.entry, inputs_.code);
    const bool countsChanged = !built_ || content.counts != content_->counts;
    // The row comes or goes with the files beyond the table; new counts read in the row that stands,
    // so the link keeps the pointer and the keyboard.
    const bool moreChanged = !built_ || content.more.has_value() != content_->more.has_value();
    const std::optional<CodeMoreFacts> moreBefore = content_->more;
    // The row comes or goes fading as the panel's room follows it, what stands below gliding.
    const bool moreMoves = built_ && moreChanged && isVisible();
    *content_ = content;
    built_ = true;

    const auto inset = [this] {
        inner_->setContentsMargins(static_cast<int>(CCM::sideInset), 24, static_cast<int>(CCM::sideInset),
                                   static_cast<int>(content_->bottomInset));
    };
    // When the extra row comes or goes, the bottom inset changes inside the motion together with
    // buildMore, so the panel goes to its new height in one movement and does not jump first.
    if (!moreMoves) inset();
    header_->setAccessibleName(qt(content.headerSpoken));
    setCapitalsText(*title_, content.title);
    setCapitalsText(*commits_, content.commits);
    static_cast<CodeHeadingRow*>(headings_)->setHeadings(content.headings);
    // Rows are matched by file. A file that stays can have moved to another index or have new
    // counts, so its facts are looked up again by the index it has now.
    tableRows_->setRows(
        codeTableRowKeys(content.rows),
        [this](const RowKey&, std::size_t index) -> QWidget* {
            return new CodeTableRow(content_->rows[index], table_);
        },
        [this](const RowKey&, QWidget& row, std::size_t index) {
            static_cast<CodeTableRow&>(row).setFacts(content_->rows[index]);
            return true;
        });
    if (moreMoves) {
        moreMotion_->play(Animation::standard(), [&] {
            inset();
            buildMore();
        });
    } else if (moreChanged) {
        buildMore();
    } else if (content.more) {
        // Reached when a row stood before and one stands now, so moreBefore has a value, and the
        // sentence, the link and their motion exist. Words that did not change are not faded.
        const Animation& words = motion(Animation::standard(), reducesMotion());
        if (content.more->sentence != moreBefore->sentence)
            crossFadeText(*moreSentence_, qt(content.more->sentence), words);
        // A count with a digit more or less widens or narrows the link: it follows on the curve.
        if (content.more->link != moreBefore->link)
            moreRowMotion_->play(Animation::standard(), [&] {
                crossFadeWords(*link_, [&] { link_->setLabel(content.more->link); }, words);
            });
        link_->setToolTip(qt(content.more->help));
        link_->setAccessibleName(qt(content.more->spoken));
    }
    caption_->setText(qt(content.caption));

    // No frozen tiles and an empty list of them stay distinct: an empty list still gives `frozen`
    // a value. Each string becomes one row, with a Character for each char in it.
    std::optional<CodeTileRows> frozen;
    if (inputs_.frozen) {
        frozen.emplace();
        for (const std::vector<std::string>& row : *inputs_.frozen)
            frozen->emplace_back(row.begin(), row.end());
    }
    // turn_ has to know the new counts before showCounts below, which asks it for the tiles to
    // show.
    turn_->setInputs(riffleCounts(content.counts), inputs_.isNew, std::move(frozen));
    // With the same counts the layout stands, and the faces are left to turn_ and its signal.
    if (!countsChanged) return;
    *tilesLayout_ = codeTilesLayout(riffleCounts(content.counts), innerWidth_);
    showCounts(false);
}

void TimelineCodeCard::buildMore()
{
    // New inputs may come while the old link's click is still being handled.
    if (more_) {
        more_->hide();
        more_->deleteLater();
        more_ = nullptr;
    }
    // These belong to the old row and go with it, so they are cleared even when no new row
    // follows. Until the deferred deletion runs, the old link still exists but is no longer
    // reachable from here.
    link_ = nullptr;
    moreSentence_ = nullptr;
    moreRowMotion_ = nullptr;
    if (!content_->more) return;
    const CodeMoreFacts& facts = *content_->more;
    more_ = new CodeMoreRow(panel_);
    auto* moreRow = new QHBoxLayout(more_);
    // The top margin of 1 keeps the words and the link off the rule painted along the row's top
    // edge.
    moreRow->setContentsMargins(0, 1, 0, 0);
    moreRow->setSpacing(12);
    auto* sentence = inkLabel(facts.sentence, CodeInk::muted, systemFont(12), more_);
    sentence->setElided(true);
    moreSentence_ = sentence;
    moreRow->addWidget(sentence, 1);
    // With the row's spacing on both sides: a space of at least 12 between them.
    moreRow->addSpacing(12);
    link_ = new TimelineLink(facts.link, std::nullopt, fixedInk(CodeInk::white), 12, more_);
    link_->setToolTip(qt(facts.help));
    link_->setAccessibleName(qt(facts.spoken));
    readAsLink(*link_);
    // The link takes the mouse press itself, so the card's mousePressEvent does not see it. turn_
    // is told from here, ahead of the click that opens the task.
    connect(link_, &QAbstractButton::pressed, turn_, &CodeCardTurn::tapped);
    // The id is read at the click, so a row that was kept through new inputs opens the task they
    // name.
    connect(link_, &QAbstractButton::clicked, this, [this] { model_.openTask(inputs_.entry.taskId); });
    moreRow->addWidget(link_, 0, Qt::AlignVCenter);
    LayoutMotion::setSizeFollows(*link_);
    moreRowMotion_ = new LayoutMotion(*more_);
    inner_->addWidget(more_);
    more_->show();
}

// Expects tilesLayout_ to have been chosen for the counts now in content_, so a caller that
// changes either must renew the layout first.
void TimelineCodeCard::showCounts(bool atOnce)
{
    counts_->show(content_->counts, *tilesLayout_, codeTileFaces(riffleCounts(content_->counts), turn_->shownTiles()),
                  atOnce);
}

// Called from the rule's resize, in the middle of a layout pass. The width is kept even when the
// arrangement stays the same, because apply lays out the next counts with it. Returning on an
// equal layout spares the tiles a rebuild at each small resize, and stops a rebuild from setting
// off another through the resize it causes.
void TimelineCodeCard::setInnerWidth(double width)
{
    innerWidth_ = width;
    const CodeTilesLayout layout = codeTilesLayout(riffleCounts(content_->counts), innerWidth_);
    if (layout == *tilesLayout_) return;
    *tilesLayout_ = layout;
    showCounts(false);
}

// The counts and their places stand, so the new faces go straight to the tiles without a
// comparison or a move of the row.
void TimelineCodeCard::refreshTiles(bool atOnce)
{
    counts_->setFaces(codeTileFaces(riffleCounts(content_->counts), turn_->shownTiles()), atOnce);
}

std::vector<std::vector<Character>> TimelineCodeCard::tileCharacters() const
{
    return counts_->characters();
}

void TimelineCodeCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The page around the card decides whether a turn waits: the tiles show that at once.
    showCounts(true);
    // Comes after the tiles have been set at rest, so a turn that begins here starts from the
    // faces on show.
    turn_->appeared();
}

void TimelineCodeCard::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    turn_->disappeared();
}

// A press on the card outside the link counts as a tap for turn_. The event is accepted so that it
// does not go on to the parent widgets.
void TimelineCodeCard::mousePressEvent(QMouseEvent* event)
{
    turn_->tapped();
    event->accept();
}

// Taken like the press, since QWidget would ignore the release and let it pass to the parent.
void TimelineCodeCard::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

} // namespace kestrove::app
