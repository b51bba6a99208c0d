/*
 * Builds the page that closes a review run and plays its finish. refresh() gathers session, store
 * and clocks into sign_, tells from the session's start time whether a new playing begins, and
 * lets rebuildBoard() fit the tiles to the sign. While a finish plays, tick() draws the frame for
 * the time gone by and books the next one, and endTimer_ tells the model when it is over; at rest
 * refresh() draws the final frame itself. Both go through drawFrame(), which needs sign_ and
 * tiles_ to describe the same board.
 */
#include "Kestrove/ReviewRun/ReviewRunEnd.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Model/ReviewRunSession.h"
#include "Kestrove/ReviewRun/KeyedLabel.h"
#include "Kestrove/Model/ReviewRunActions.h"
#include "Kestrove/ReviewRun/RunPageParts.h"
#include "Kestrove/Settings/RuledLabel.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Copy/CopyReviewRun.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/BriefSettings.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Calendar.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kestrove::app {

namespace Palette = Tokens::Palette;

namespace {

// About 60 frames a second. What a frame shows comes from the time gone by, so a late tick skips
// ahead and doesn't slow the playing.
constexpr auto frameInterval = std::chrono::milliseconds(16);

QFont statementFont(double size)
{
    QFont font = brandFont(BrandFace::bold, size);
    // The letters close up in proportion to the size: at 52 by 2.08.
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.04 * size);
    return font;
}

// The measure refresh() hands to statementLineWidth(). It uses the font StatementView paints with,
// letter spacing included, so that measured and painted words agree.
double wordWidth(std::string_view word, double size)
{
    return QFontMetricsF(statementFont(size)).horizontalAdvance(qt(word));
}

// How far below its place a statement word starts its rise.
constexpr int statementRise = 12;

// The statement, word by word: each word fades and rises in by its own progress. The box keeps
// the rise's room under its last line, so a word on its way up is drawn whole, descenders too.
class StatementView final : public QWidget {
public:
    explicit StatementView(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("statement"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        AccessibleActions::on(*this).heading();
    }
    // Called for each frame drawn. `progress` has one entry per word, counted through all lines in
    // reading order. The height depends on the lines and the size but not on the progress, so the
    // words rise without moving what lies below.
    void setContent(std::vector<std::string> lines, double size, std::vector<double> progress)
    {
        lines_ = std::move(lines);
        size_ = size;
        progress_ = std::move(progress);
        QStringList joined;
        for (const auto& line : lines_) joined << qt(line);
        // The whole statement is told at once, however far its words have risen.
        setAccessibleName(joined.join(QLatin1Char(' ')));
        setFixedHeight(static_cast<int>(std::ceil(QFontMetricsF(statementFont(size_)).lineSpacing() * lines_.size())) +
                       statementRise);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont font = statementFont(size_);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        const double spacing = 0.24 * size_;
        // Runs on from line to line without a restart, because `progress` is counted that way.
        std::size_t index = 0;
        for (std::size_t line = 0; line < lines_.size(); ++line) {
            const QColor ink = resolve(line == 0 ? Palette::text1 : Palette::text3, *this);
            double x = 0;
            const double baseline = metrics.ascent() + metrics.lineSpacing() * static_cast<double>(line);
            for (const std::string& word : statementWords({lines_[line]})) {
                // A word without an entry is drawn in full and in its place.
                const double progress = index < progress_.size() ? progress_[index] : 1;
                painter.setOpacity(progress);
                painter.setPen(ink);
                // At progress 0.25 a word is a quarter opaque and 12 * 0.75 = 9 below its
                // baseline; at 1 it stands on it.
                painter.drawText(QPointF(x, baseline + statementRise * (1 - progress)), qt(word));
                x += std::ceil(metrics.horizontalAdvance(qt(word))) + spacing;
                ++index;
            }
        }
    }

private:
    std::vector<std::string> lines_;
    double size_ = 52;
    std::vector<double> progress_;
};

// The board's dark plate.
class BoardFace final : public QWidget {
public:
    explicit BoardFace(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("boardFace")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(Palette::runEndBoard, *this));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

// The room a part rises through, kept under it at rest so that nothing below moves.
constexpr int endPartRise = 6;

// Opacity and a rise of 6 points by a progress from 0 to 1, drawn over the part's place: the page
// is laid out once, not at every frame.
void fadeRise(QWidget& part, double progress)
{
    // Clamped, so a progress beyond either end can't push the part past its place. 0.5 gives half
    // opacity and an offset of 3.
    const double shown = std::clamp(progress, 0.0, 1.0);
    setMotionLook(part, {shown, QPointF(0, endPartRise * (1 - shown))});
}

struct TileFace {
    Character character;
    FlapCell::Options options;
};

// A tile's face in a frame: the row's own character where the frame has none; a riffling digit is
// dimmed and flips fast.
TileFace tileFace(const ReviewRunFinish::Frame& frame, const ReviewRunBoard& board, std::size_t r, std::size_t c,
                  FlapCell::Options options)
{
    // A frame may have fewer rows or cells than the board, so both indexes are checked before the
    // frame is read. The board itself is read unchecked: r and c must lie within it.
    const bool haveRow = r < frame.cells.size() && c < frame.cells[r].size();
    const bool passing = r < frame.passing.size() && c < frame.passing[r].size() && frame.passing[r][c];
    options.flipDuration = passing ? 0.08 : 0.24;
    // A row's cells are its word followed by its count, so an index from the word's length on is a
    // digit. Passing letters flip fast too, but keep their full ink.
    options.dimmed = passing && c >= board.rows[r].word.size();
    return {haveRow ? frame.cells[r][c] : board.rows[r].cells()[c], std::move(options)};
}

} // namespace

// Builds the parts from top to bottom, then connects the signals, and calls refresh() last, since
// that writes into nearly all of the widgets made here.
ReviewRunEnd::ReviewRunEnd(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), watch_(new StoreWatch(model, this))
{
    setObjectName(QStringLiteral("reviewRunEnd"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = runScrollArea(this);
    outer->addWidget(scroll);
    QVBoxLayout* sign = nullptr;
    auto* holder = leadingColumn(scroll, sign, QMargins(56, 28, 56, 40));
    QWidget* signWidget = sign->parentWidget();
    setScrolledContent(*scroll, holder, qt(Copy::ReviewRun::end));

    auto* headerPart = new QWidget(signWidget);
    auto* headerLayout = new QVBoxLayout(headerPart);
    // The bottom margin is the room fadeRise() shifts the part into; without it the lowered part
    // would be cut off at its own edge.
    headerLayout->setContentsMargins(0, 0, 0, endPartRise);
    header_ = new RuledLabel("Waiting on you", true, nullptr, headerPart);
    asOf_ = new ThemedLabel(QString(), Palette::text3, header_);
    asOf_->setObjectName(QStringLiteral("asOf"));
    QFont asOfFont = systemFont(11, QFont::Medium, FontDesign::monospaced);
    asOfFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    asOf_->setFont(asOfFont);
    header_->setTrailing(asOf_);
    headerLayout->addWidget(header_);
    sign->addWidget(headerPart);
    sign->addSpacing(34);

    boardView_ = new QWidget(signWidget);
    boardView_->setObjectName(QStringLiteral("endBoard"));
    auto* boardOuter = new QHBoxLayout(boardView_);
    boardOuter->setContentsMargins(0, 0, 0, endPartRise);
    auto* board = new BoardFace(boardView_);
    boardRows_ = new QVBoxLayout(board);
    boardOuter->addWidget(board, 0);
    // Takes up the spare width, so the plate stays as wide as its tiles, at the left.
    boardOuter->addStretch(1);
    sign->addWidget(boardView_);
    sign->addSpacing(26);

    statement_ = new StatementView(signWidget);
    sign->addWidget(statement_);
    // The statement's box already ends in 12 of empty room, so 20 more make the gap 32.
    sign->addSpacing(32 - statementRise);

    wayOn_ = new QWidget(signWidget);
    wayOn_->setObjectName(QStringLiteral("wayOn"));
    auto* way = new QHBoxLayout(wayOn_);
    way->setContentsMargins(0, 0, 0, endPartRise);
    way->setSpacing(24);
    nextBrief_ = new ThemedLabel(QString(), Palette::text3, wayOn_);
    nextBrief_->setObjectName(QStringLiteral("nextBrief"));
    nextBrief_->setFont(systemFont(13));
    way->addWidget(nextBrief_);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    undo_ = new KeyedButton(SecondaryButtonStyle{}, std::string(Copy::ReviewRun::undoLast), "\u2318Z", Palette::text3,
                            1, wayOn_);
    undo_->setObjectName(QStringLiteral("endUndo"));
    back_ = new KeyedButton(PrimaryButtonStyle{}, std::string(Copy::ReviewRun::backToBrief), "\u21A9",
                            Palette::onAccent, 0.55, wayOn_);
    back_->setObjectName(QStringLiteral("backToBrief"));
    // Return from anywhere in the window, not only with the button focused.
    makeDefaultAction(*back_);
    buttons->addWidget(undo_);
    buttons->addWidget(back_);
    way->addLayout(buttons);
    way->addStretch(1);
    sign->addWidget(wayOn_);
    sign->addStretch(1);

    // The handlers hold the model weakly and do nothing once it has gone.
    QPointer<AppModel> owner(&model_);
    connect(undo_, &QAbstractButton::clicked, this, [owner] {
        if (owner) takeBackReviewRunStop(*owner);
    });
    connect(back_, &QAbstractButton::clicked, this, [owner] {
        if (owner) owner->navigate(Destination::brief());
    });
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::reviewRun) refresh();
    });
    // Other store changes don't redraw the page. If refresh() comes to depend on another store
    // property, it has to be added here.
    connect(watch_, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::receivedInbox || property == StoreProperty::briefSettings ||
            property == StoreProperty::sendingInboxKeys || property == StoreProperty::connection)
            refresh();
    });
    refresh();
}

ReviewRunEnd::~ReviewRunEnd() { stopTimers(); }

// Drops the next frame and the booked end of the playing together: when the session is gone, when
// a new playing takes over, when the playing has stopped and when the page is destroyed.
void ReviewRunEnd::stopTimers()
{
    frameTimer_.cancel();
    endTimer_.cancel();
}

void ReviewRunEnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the width goes into the sign, so a change of height alone, which a refresh may itself
    // cause, doesn't lead to another refresh.
    if (std::abs(width() - pageWidth_) >= 1) {
        pageWidth_ = width();
        refresh();
    }
}

void ReviewRunEnd::refresh()
{
    const auto& session = model_.reviewRun();
    // Without a session there is nothing to work the sign out from; the page keeps what it last
    // showed, but its timers stop.
    if (!session) {
        stopTimers();
        return;
    }
    const auto& store = model_.store();
    // There may be no store, or no inbox in it yet; the "as of" time is then the present moment.
    const auto inbox = store ? store->inbox() : std::nullopt;
    const platform::Instant now = model_.wallClock()->now();
    EndSignInputs inputs;
    inputs.stillWaits = endStillWaits(*session, reviewRunStillWaits(model_, session->run));
    inputs.pageWidth = pageWidth_;
    inputs.measure = [](std::string_view line, double size) {
        return statementLineWidth(std::string(line), size, &wordWidth);
    };
    inputs.asOf = inbox ? inbox->generatedAt : now;
    if (store && store->briefSettings()) inputs.nextBrief = store->briefSettings()->nextAt;
    inputs.now = now;
    // All that follows reads sign_, so it is worked out before the timers are set and the board is
    // built.
    sign_ = reviewRunEndSign(*session, inputs, model_.calendar());
    setCapitalsText(*asOf_, sign_.asOf);
    nextBrief_->setText(sign_.nextBrief ? qt(*sign_.nextBrief) : QString());
    nextBrief_->setVisible(sign_.nextBrief.has_value());
    undo_->setEnabled(sign_.canUndo);

    const auto startedAt = session->finish.startedAt();
    // The start time is what identifies a playing. A refresh in the middle of one finds the time
    // it already has in playing_ and lets it run on.
    const bool starts = startedAt && startedAt != playing_;
    if (starts) {
        // A new playing: drawn from its first frame on the model's clock, ended when it has run.
        stopTimers();
        playing_ = startedAt;
        // Time is counted from the moment this page takes the playing up, on the executor's clock,
        // and not from the session's start time. The page thus begins at the first frame even when
        // it opens later.
        playingSince_ = model_.executor()->now();
        // Makes the first frame at rest after this playing land at once; drawing that frame sets
        // the flag again, and from then on changed counts flip.
        stoodStill_ = false;
        QPointer<AppModel> owner(&model_);
        const auto total = std::chrono::duration<double>(sign_.finish.end());
        // The start time goes along with the call, so the model is told which playing is meant.
        endTimer_ = model_.executor()->postAfter(std::chrono::duration_cast<Duration>(total),
                                                 [owner, at = *startedAt] {
                                                     if (owner) endReviewRunFinish(*owner, at);
                                                 });
    } else if (!startedAt) {
        stopTimers();
        // With both cleared, the final frame is drawn at rest, and the next start time counts as a
        // new playing.
        playingSince_.reset();
        playing_.reset();
    }
    // At rest the time is the finish's end, which gives the final frame.
    const double time = playingSince_ ? secondsBetween(*playingSince_, model_.executor()->now()) : sign_.finish.end();
    // Tiles built now stand on this moment's faces: none flips from the final sign to it.
    const bool built = rebuildBoard(sign_.finish.frame(time));
    if (starts) {
        // The board already built shows the final counts: the first frame replaces them unseen.
        tick(true);
        return;
    }
    // The sign a key or click stopped rests on its faces without a flip; on a sign that stood
    // still already, a count that changes turns its tiles to the new one.
    if (!playingSince_) drawFrame(sign_.finish.frame(time), time, built || !std::exchange(stoodStill_, true));
}

// Draws the frame for the time gone by and books itself again until the finish has run. During a
// playing refresh() leaves the drawing to this chain, so a changed sign appears with the next
// tick.
void ReviewRunEnd::tick(bool atOnce)
{
    if (!playingSince_) return;
    const double elapsed = secondsBetween(*playingSince_, model_.executor()->now());
    drawFrame(sign_.finish.frame(elapsed), elapsed, atOnce);
    // Checked after drawing, so the last frame is shown before the chain ends.
    if (elapsed >= sign_.finish.end()) return;
    QPointer<ReviewRunEnd> page(this);
    frameTimer_ = model_.executor()->postAfter(frameInterval, [page] {
        if (page) page->tick();
    });
}

// Gives true only when the tiles were built anew, in which case they already stand on the faces of
// `frame`. The tiles of a board that kept its shape are left for drawFrame() to turn.
bool ReviewRunEnd::rebuildBoard(const ReviewRunFinish::Frame& frame)
{
    const ReviewRunBoard& board = sign_.finish.board();
    if (builtBoard_ == board && builtSize_ == sign_.board) return false;
    // New counts of the same width: the rows stay, and say their new counts.
    const bool sameShape = builtBoard_ && builtSize_ == sign_.board && builtBoard_->rows.size() == board.rows.size() &&
                           std::ranges::equal(builtBoard_->rows, board.rows, [](const auto& was, const auto& is) {
                               return was.cells().size() == is.cells().size();
                           });
    // A count going from 12 to 15 in the same number of cells keeps its tiles, so they can flip to
    // the new digits; a row that needs one cell more or less has the whole board rebuilt.
    if (sameShape) {
        // Stored even though no widget is replaced, so the next call compares with the counts now
        // in force.
        builtBoard_ = board;
        for (std::size_t r = 0; r < board.rows.size(); ++r)
            boardLines_[r]->setAccessibleName(qt(Copy::ReviewRun::boardRowLabel(board.rows[r].label, board.rows[r].count)));
        return false;
    }
    builtBoard_ = board;
    builtSize_ = sign_.board;
    // The tiles are children of their row and go with it, so tiles_ is emptied too, before
    // anything can reach a deleted cell.
    for (auto* line : boardLines_) delete line;
    boardLines_.clear();
    tiles_.clear();
    while (auto* item = boardRows_->takeAt(0)) delete item;
    const auto& size = endBoardTileSizes()[sign_.board];
    const FlapSize flap = endBoardFlapSize(sign_.board);
    const int inset = static_cast<int>(size.inset);
    boardRows_->setContentsMargins(inset, inset, inset, inset);
    // Size 0 has its rows 6 apart, size 1 has them 4 apart and the others 3.
    boardRows_->setSpacing(sign_.board == 0 ? 6 : sign_.board == 1 ? 4 : 3);
    QWidget* face = boardRows_->parentWidget();
    for (std::size_t r = 0; r < board.rows.size(); ++r) {
        const auto& row = board.rows[r];
        // Each row reads as its label and its count, not tile by tile.
        auto* rowView = new QWidget(face);
        rowView->setObjectName(QStringLiteral("endBoardRow"));
        rowView->setAccessibleName(qt(Copy::ReviewRun::boardRowLabel(row.label, row.count)));
        AccessibleActions::on(*rowView).oneElement(QAccessible::StaticText);
        auto* line = new QHBoxLayout(rowView);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(static_cast<int>(size.countSpacing));
        // Word and count have a layout each, so that countSpacing falls only between the two,
        // while the tiles within each stand `gap` apart.
        auto* word = new QHBoxLayout();
        word->setSpacing(static_cast<int>(std::round(size.gap)));
        auto* number = new QHBoxLayout();
        number->setSpacing(static_cast<int>(std::round(size.gap)));
        std::vector<FlapCell*> cells;
        const auto all = row.cells();
        for (std::size_t c = 0; c < all.size(); ++c) {
            FlapCell::Options options;
            options.size = flap;
            const TileFace face = tileFace(frame, board, r, c, options);
            auto* cell = new FlapCell(face.character, face.options, rowView);
            cell->setFixedWidth(static_cast<int>(std::round(size.width)));
            (c < row.word.size() ? word : number)->addWidget(cell);
            cells.push_back(cell);
        }
        line->addLayout(word);
        line->addLayout(number);
        line->addStretch(1);
        boardRows_->addWidget(rowView);
        // Both lists grow together: boardLines_[r] and tiles_[r] belong to row r of the board.
        boardLines_.push_back(rowView);
        tiles_.push_back(std::move(cells));
    }
    return true;
}

// Brings tiles, parts and statement to one moment of the finish. With `atOnce` the tiles take
// their faces without a flip.
void ReviewRunEnd::drawFrame(const ReviewRunFinish::Frame& frame, double time, bool atOnce)
{
    frame_ = frame;
    const ReviewRunBoard& board = sign_.finish.board();
    for (std::size_t r = 0; r < tiles_.size(); ++r) {
        for (std::size_t c = 0; c < tiles_[r].size(); ++c) {
            FlapCell* cell = tiles_[r][c];
            // Starts from the options the cell has, so only the flip duration and the dimming can
            // change; the size stays.
            TileFace face = tileFace(frame, board, r, c, cell->options());
            const bool differs = face.character != cell->character() ||
                                 face.options.flipDuration != cell->options().flipDuration ||
                                 face.options.dimmed != cell->options().dimmed;
            if (atOnce) {
                // A tile still in mid-flip is settled as well, even when it is already turning to
                // the right face.
                if (differs || cell->isFlipping()) cell->showAtOnce(std::move(face.character), std::move(face.options));
            } else if (differs) {
                // Reached only for a tile whose face or options changed, so the many frames in
                // which a tile stays the same leave its running flip alone.
                cell->setCharacter(std::move(face.character), std::move(face.options));
            }
        }
    }
    // The header comes in twice as fast as the board: at a board progress of 0.3 it is at 0.6, and
    // from 0.5 on it is fully there. The part that moves is the header's parent, which has the
    // room for the rise.
    fadeRise(*header_->parentWidget(), std::min(1.0, frame.board * 2));
    fadeRise(*boardView_, frame.board);
    fadeRise(*wayOn_, frame.wayOn);
    std::vector<double> progress;
    // Split by statementWords(), as in StatementView's painting, so that entry i belongs to the
    // i-th word painted.
    const auto words = static_cast<std::int64_t>(statementWords(sign_.lines).size());
    for (std::int64_t i = 0; i < words; ++i) progress.push_back(sign_.finish.wordProgress(i, time));
    static_cast<StatementView*>(statement_)->setContent(sign_.lines, sign_.statementSize, std::move(progress));
}

} // namespace kestrove::app
