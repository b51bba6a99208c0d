/*
 * Draws the small marks of a task card: rows of symbols and texts, the pull request and discovered
 * markers built on them, and a counter for small changes. Measuring and painting go through the
 * same piece widths, so a row's size hint matches what it draws. A marker hands its pieces to
 * MarkRow, and drawnCount decides at paint time how many of them fit. The pull request marker
 * first works out its look as a plain value, which it compares with the last one to skip needless
 * updates. Markers and counter each read as a single static text to assistive technologies.
 */
#include "Kestrove/Views/CardMarkers.h"

#include "Kestrove/Look/KeptTextLines.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyHistory.h"
#include "KestroveKit/Copy/CopyPullRequests.h"
#include "KestroveKit/Copy/CopyTaskCard.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <array>
#include <cmath>

namespace kestrove::app {

// ---- MarkRow

MarkPiece MarkPiece::symbol(std::string name, double size, ThemedColor colour, double weight, double frameWidth)
{
    MarkPiece piece;
    piece.kind = Kind::symbol;
    piece.content = std::move(name);
    piece.colour = colour;
    piece.symbolSize = size;
    piece.symbolWeight = weight;
    piece.frameWidth = frameWidth;
    return piece;
}

MarkPiece MarkPiece::text(std::string text, QFont font, ThemedColor colour)
{
    MarkPiece piece;
    piece.kind = Kind::text;
    piece.content = std::move(text);
    piece.font = std::move(font);
    piece.colour = colour;
    return piece;
}

namespace {

double markPieceWidth(const MarkPiece& piece)
{
    const double own = piece.kind == MarkPiece::Kind::symbol
                           ? piece.symbolSize
                           : textAdvance(piece.font, qt(piece.content));
    // The frame width is a minimum: a 9-point symbol in a frame of 12 takes 12, while one of 14
    // keeps its 14.
    return std::max(own, piece.frameWidth);
}

double markPieceHeight(const MarkPiece& piece)
{
    return piece.kind == MarkPiece::Kind::symbol ? piece.symbolSize : QFontMetricsF(piece.font).height();
}

} // namespace

MarkRow::MarkRow(std::vector<MarkPiece> pieces, double spacing, double minHeight, QWidget* parent)
    : QWidget(parent), pieces_(std::move(pieces)), spacing_(spacing), minHeight_(minHeight)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MarkRow::setPieces(std::vector<MarkPiece> pieces)
{
    pieces_ = std::move(pieces);
    updateGeometry();
    update();
}

// Width of the first `count` pieces with the gaps between them; a count past the end is capped.
// Pieces of 10, 20 and 30 with spacing 3 give 33 for two and 66 for three.
double MarkRow::widthOf(std::size_t count) const
{
    double width = 0;
    for (std::size_t i = 0; i < count && i < pieces_.size(); ++i) width += (i ? spacing_ : 0) + markPieceWidth(pieces_[i]);
    return width;
}

QSize MarkRow::sizeHint() const
{
    const QSizeF size = markPiecesSize(pieces_, spacing_, minHeight_);
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

// Gaps are added only between pieces, so an empty list gives width 0 and the minimum height. The
// tallest piece sets the height once it exceeds that minimum.
QSizeF markPiecesSize(const std::vector<MarkPiece>& pieces, double spacing, double minHeight)
{
    double width = 0;
    double height = minHeight;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        width += (i ? spacing : 0) + markPieceWidth(pieces[i]);
        height = std::max(height, markPieceHeight(pieces[i]));
    }
    return {width, height};
}

void paintMarkPieces(QPainter& painter, const QRectF& frame, const std::vector<MarkPiece>& pieces, double spacing,
                     std::size_t count, const QWidget& shownIn)
{
    // The painter belongs to the caller, so its font, pen and hints are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double height = frame.height();
    double x = frame.left();
    for (std::size_t i = 0; i < count && i < pieces.size(); ++i) {
        const auto& piece = pieces[i];
        const double width = markPieceWidth(piece);
        const QColor colour = resolve(piece.colour, shownIn);
        if (piece.kind == MarkPiece::Kind::symbol) {
            // Centred in the piece's width, which may be wider than the symbol: 9 in a frame of 12
            // leaves 1.5 on each side.
            const QRectF box(x + (width - piece.symbolSize) / 2, frame.top() + (height - piece.symbolSize) / 2,
                             piece.symbolSize, piece.symbolSize);
            drawSymbol(painter, piece.content, box, colour, piece.symbolWeight);
        } else {
            painter.setFont(piece.font);
            painter.setPen(colour);
            // The box is one point wider than the measured text, so rounding does not cut it. The
            // next piece does not move, as x advances by the measured width alone.
            drawKeptText(painter, QRectF(x, frame.top(), width + 1, height), Qt::AlignLeft | Qt::AlignVCenter,
                         qt(piece.content));
        }
        x += width + spacing;
    }
    painter.restore();
}

void MarkRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintMarkPieces(painter, QRectF(rect()), pieces_, spacing_, drawnCount(), *this);
}

// ---- Pull request marker

const PullRequestStandingStyle& pullRequestStandingStyle(PullRequestStanding standing)
{
    // Indexed by the enum's numeric value, so the entries must keep the order of
    // PullRequestStanding, and a new standing needs its entry at the same position.
    static const std::array<PullRequestStandingStyle, 8> styles{{
        {"arrow.triangle.merge", "Merged", Tone::positive},
        {"xmark.circle", "Closed", Tone::neutral},
        {"circle.dashed", "Draft", Tone::neutral},
        {"exclamationmark.octagon", "Checks failing", Tone::error},
        {"exclamationmark.bubble", "Changes requested", Tone::attention},
        {"checkmark.circle", "Approved", Tone::positive},
        {"clock", "Checks running", Tone::info},
        {"arrow.triangle.pull", "Open", Tone::neutral},
    }};
    return styles[static_cast<std::size_t>(standing)];
}

PullRequestMarkerLook pullRequestMarkerLook(const TaskCode& code)
{
    PullRequestMarkerLook look;
    const auto number = pullRequestNumber(code);
    // Without a number the general pull request wording takes its place, so the second piece is
    // not left out.
    look.numberText = number ? "#" + std::to_string(*number) : std::string(Copy::History::pullRequest);
    // Nothing observed means no standing to show: the look gets a neutral symbol and no word, and
    // the marker has just two pieces.
    if (!code.observed) {
        look.symbol = "arrow.triangle.pull";
        look.symbolColour = Tokens::Palette::text2;
        look.wordColour = Tokens::Palette::text2;
        look.help = Copy::TaskCard::pullRequestLinked(pullRequestLabel(code));
        return look;
    }
    // The call is qualified because the variable being declared already hides the function of the
    // same name in its own initializer.
    const auto standing = kestrove::standing(*code.observed);
    const auto& style = pullRequestStandingStyle(standing);
    look.symbol = std::string(style.symbol);
    look.symbolColour = toneColor(style.tone);
    look.word = std::string(style.word);
    look.wordColour = toneColor(style.tone);
    look.help = Copy::PullRequests::line(code.observed->number, standing);
    return look;
}

namespace {

// Symbol and number come first and the optional word last. minimumSizeHint and drawnCount count on
// this order when they keep the first two pieces.
std::vector<MarkPiece> pullRequestPieces(const PullRequestMarkerLook& look)
{
    std::vector<MarkPiece> pieces{
        MarkPiece::symbol(look.symbol, 10.5, look.symbolColour),
        MarkPiece::text(look.numberText, systemFont(10.5, QFont::Medium, FontDesign::monospaced),
                        Tokens::Palette::text2),
    };
    if (look.word) pieces.push_back(MarkPiece::text(*look.word, systemFont(10.5, QFont::Medium), look.wordColour));
    return pieces;
}

} // namespace

PullRequestMarker::PullRequestMarker(const TaskCode& code, QWidget* parent)
    : MarkRow({}, 3, 0, parent)
{
    // Gives up its word before anything else on the card's top row gives way.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
    setCode(code);
}

void PullRequestMarker::setCode(const TaskCode& code)
{
    auto look = pullRequestMarkerLook(code);
    // The check for pieces lets the constructor's first call through even if the look equals the
    // default one; otherwise the row would stay empty.
    if (look == look_ && !pieces().empty()) return;
    look_ = std::move(look);
    setPieces(pullRequestPieces(look_));
    setToolTip(qt(look_.help));
    setAccessibleName(qt(look_.help));
}

QSize PullRequestMarker::minimumSizeHint() const
{
    // Room for symbol and number, the least the layout may shrink the marker to. sizeHint still
    // asks for all pieces, so the word returns when there is space.
    return {static_cast<int>(std::ceil(widthOf(2))), sizeHint().height()};
}

std::size_t PullRequestMarker::drawnCount() const
{
    // The word is drawn whole or not at all. For pieces 90.4 wide, a widget of 90 still draws all,
    // as 90.5 >= 90.4, while one of 89 draws two. The half point absorbs the rounding to whole
    // widths.
    return width() + 0.5 >= widthOf(pieces().size()) ? pieces().size() : 2;
}

// ---- Discovered marker

DiscoveredMarker::DiscoveredMarker(bool showsWord, QWidget* parent) : MarkRow({}, 3, 0, parent)
{
    std::vector<MarkPiece> pieces{MarkPiece::symbol("binoculars", showsWord ? 9 : 9.5, Tokens::Palette::text3)};
    if (showsWord)
        pieces.push_back(MarkPiece::text(std::string(Copy::TaskCard::discovered), systemFont(10.5),
                                         Tokens::Palette::text3));
    setPieces(std::move(pieces));
    setToolTip(qt(Copy::TaskCard::discoveredHelp(showsWord)));
    // The name is the word even when only the symbol is drawn, so the marker reads the same in
    // both forms.
    setAccessibleName(qt(Copy::TaskCard::discovered));
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

// ---- Small-changes counter

SmallChangesCounter::SmallChangesCounter(const Maintenance& maintenance, bool showsLabel, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    FlapDisplayContent content;
    content.value = Copy::TaskCard::smallChangesValue(maintenance.smallChanges, maintenance.capacity);
    content.size = FlapSize::small;
    content.label = std::string(Copy::TaskCard::smallChangesDisplayLabel);
    display_ = new FlapDisplay(std::move(content), this);
    row->addWidget(display_, 0, Qt::AlignVCenter);
    if (showsLabel) {
        auto* words = new ThemedLabel(qt(Copy::TaskCard::smallChangesWords), Tokens::Palette::text3, this);
        words->setFont(systemFont(10.5));
        row->addWidget(words, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
    // Has to follow the creation of display_, whose value it compares. It also supplies the
    // tooltip and the accessible name.
    setMaintenance(maintenance);
}

void SmallChangesCounter::setMaintenance(const Maintenance& maintenance)
{
    auto value = Copy::TaskCard::smallChangesValue(maintenance.smallChanges, maintenance.capacity);
    // The display is touched only when its value differs, while the spoken texts are set on each
    // call.
    if (display_->content().value != value) display_->setValue(std::move(value));
    const auto spoken = Copy::Agents::smallChanges(maintenance.smallChanges, maintenance.capacity);
    setToolTip(qt(spoken));
    setAccessibleName(qt(spoken));
}

} // namespace kestrove::app
