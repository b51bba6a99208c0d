/*
 * Turns the brief's inputs into a plain look value and brings a row of stop widgets into line with
 * it. movementLineLook() does the deciding without touching a widget, and apply() compares its
 * result with the look held in look_, so a frame of the arrival costs only the parts that differ.
 * setInputs() stores the new look after apply() has run, because apply() needs the old one to
 * compare against. The track is painted by the line itself from look_, while each dot paints
 * itself and runs its own fade on top.
 */
#include "Kestrove/Brief/MovementLine.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace {

namespace MovementPalette {
namespace P = Tokens::Palette;
// These are references to themed tokens, not resolved colours: the painting code calls resolve()
// with the widget at hand each time it draws.
inline constexpr const ThemedColor& ink = P::text1;
inline constexpr const ThemedColor& greyLine = P::lineStrong;
inline constexpr const ThemedColor& secondary = P::text3;
inline constexpr const ThemedColor& faint = P::text4;
inline constexpr const ThemedColor& page = P::canvas;
} // namespace MovementPalette

constexpr double movementDotSize = 12;
constexpr double movementDotBorder = 3;
// Its height is also the least height of a count cell, so a stop without tiles takes as much room
// as one with them.
constexpr QSize movementEmptyCell{22, 32};

// Tiles needed for a count: 128 gives 3, 0 gives 1, and a negative count is taken as 0, so its
// minus sign never asks for a tile.
std::size_t movementDigits(std::int64_t count)
{
    return std::max<std::size_t>(1, std::to_string(std::max<std::int64_t>(0, count)).size());
}

// Picks one of four cells. An arrival frame over a count above 0 shows the frame's text; no frame
// and no movement shows a dimmed dash; no frame and a count above 0 shows the number. Everything
// else, such as a count of 0 in a known movement or a frame without a movement, falls through to
// the default empty cell.
MovementCountCell movementCountCell(const MovementLineInputs& inputs, std::int64_t count, const std::string& label,
                                    const MorningArrival::StopFrame* frame)
{
    MovementCountCell cell;
    cell.label = label;
    if (frame && inputs.moved && count > 0) {
        cell.kind = MovementCountCell::Kind::flap;
        cell.text = frame->cell.text;
        // The length comes from the final count, not from the frame's text, so a stop heading for
        // 12 holds two tiles through the whole arrival.
        cell.length = movementDigits(count);
        cell.dimmed = frame->cell.kind == MorningArrival::Cell::Kind::riffle;
        cell.visible = frame->cell.kind != MorningArrival::Cell::Kind::blank;
        // Only the text goes: kind and length stay set, which lets the hidden display keep the
        // width of its tiles.
        if (frame->cell.kind == MorningArrival::Cell::Kind::blank) cell.text.clear();
        // The final count is spoken from the start, whatever the tiles show in passing.
        cell.spoken = std::to_string(count);
    } else if (!frame && !inputs.moved) {
        cell.kind = MovementCountCell::Kind::flap;
        cell.text = "\u2013";
        cell.length = 1;
        cell.dimmed = true;
        cell.loading = inputs.loading;
        // The dash says nothing; a display without words of its own would read it.
        cell.spoken = std::string();
    } else if (!frame && count > 0) {
        cell.kind = MovementCountCell::Kind::flap;
        cell.text = std::to_string(count);
        cell.length = movementDigits(count);
        cell.loading = inputs.loading;
        cell.spoken = cell.text;
    }
    return cell;
}

} // namespace

BriefStageLook briefStageLook(StageCategory category)
{
    switch (category) {
    case StageCategory::backlog: return {Copy::stageCategoryName(category), "circle.dashed", Tone::neutral};
    case StageCategory::ready: return {Copy::stageCategoryName(category), "circle.dotted.circle", Tone::info};
    case StageCategory::inProgress: return {Copy::stageCategoryName(category), "play.circle", Tone::info};
    case StageCategory::review: return {Copy::stageCategoryName(category), "eye", Tone::attention};
    case StageCategory::complete: return {Copy::stageCategoryName(category), "checkmark.seal", Tone::positive};
    case StageCategory::unknown: break;
    }
    // Reached by `unknown` and by any value outside the enum; the empty name marks a category that
    // is no stop.
    return {{}, "circle.dashed", Tone::neutral};
}

// Works out the whole line from the inputs alone, so equal inputs give equal looks and setInputs()
// can compare them.
MovementLineLook movementLineLook(const MovementLineInputs& inputs)
{
    MovementLineLook look;
    const auto* frame = inputs.frame ? &*inputs.frame : nullptr;
    for (std::size_t i = 0; i < movementStops.size(); ++i) {
        const StageCategory category = movementStops[i];
        // A frame may carry fewer stops than the line; a stop beyond its end is treated as if
        // there were no frame.
        const auto* stopFrame = frame && frame->stops.size() > i ? &frame->stops[i] : nullptr;
        const std::int64_t count = inputs.moved ? inputs.moved->stageCounts.count(category) : 0;
        MovementStopLook& stop = look.stops[i];
        stop.category = category;
        stop.name = std::string(briefStageLook(category).stopName);
        stop.count = movementCountCell(inputs, count, Copy::Brief::stopArrivals(stop.name), stopFrame);
        if (stopFrame) {
            stop.dotLit = stopFrame->dotLit;
            stop.nameLit = stopFrame->nameLit;
        } else {
            // With a movement a stop is lit when something moved into it; without one, all such
            // stops are lit while loading and unlit otherwise.
            stop.dotLit = stop.nameLit = inputs.moved ? count != 0 : inputs.loading;
        }
        if (inputs.moved) {
            // The detail depends on the movement and not on the frame, so it reads in full while
            // the tiles are still turning.
            stop.detail = Copy::Brief::stageMoveLine(category, count, inputs.moved->agentStageCounts.count(category));
            stop.detailFaint = count == 0;
        }
    }
    if (frame) {
        // Clamped because paintEvent() multiplies the track's width by it: 1.2 would draw past the
        // last dot.
        look.litLine = std::clamp(frame->line, 0.0, 1.0);
        look.litOpacity = std::clamp(frame->lit, 0.0, 1.0);
        look.animatesDots = true;
    }
    return look;
}

// ---- The line ------------------------------------------------------------------------------------

MovementLine::MovementLine(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("movementLine"));
    // One group of its stops, each read as its count, name and detail: a stop named by its name
    // would say it twice.
    AccessibleActions::on(*this).group();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (std::size_t i = 0; i < stops_.size(); ++i) {
        Stop& stop = stops_[i];
        stop.column = new QWidget(this);
        auto* column = new QVBoxLayout(stop.column);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);

        stop.cell = new QWidget(stop.column);
        auto* cell = new QHBoxLayout(stop.cell);
        cell->setContentsMargins(0, 0, 0, 0);
        cell->setSpacing(0);
        FlapDisplayContent blank;
        blank.size = FlapSize::medium;
        stop.display = new FlapDisplay(std::move(blank), stop.cell);
        // Every column's dot sits at one height, whatever its count shows.
        stop.cell->setFixedHeight(std::max(stop.display->sizeHint().height(), movementEmptyCell.height()));
        stop.empty = new QWidget(stop.cell);
        stop.empty->setFixedSize(movementEmptyCell);
        AccessibleActions::on(*stop.empty).hidden();
        cell->addWidget(stop.display, 0, Qt::AlignLeading | Qt::AlignVCenter);
        cell->addWidget(stop.empty, 0, Qt::AlignLeading | Qt::AlignVCenter);
        // Takes up the spare width, so the tiles stay at the leading edge above the dot.
        cell->addStretch(1);
        column->addWidget(stop.cell);

        stop.dot = new MovementDot(stop.column);
        column->addWidget(stop.dot, 0, Qt::AlignLeading);

        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        stop.name = new ThemedLabel(QString(), MovementPalette::secondary, stop.column);
        stop.name->setFont(systemFont(13, QFont::DemiBold));
        stop.name->setElided(true);
        stop.detail = new ThemedLabel(QString(), MovementPalette::secondary, stop.column);
        stop.detail->setFont(systemFont(12));
        stop.detail->setElided(true);
        texts->addWidget(stop.name);
        texts->addWidget(stop.detail);
        column->addLayout(texts);
        column->addStretch(1);

        // Columns share the width equally; the last takes no more than ends the track at its dot.
        stop.column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        stop.column->setMinimumWidth(0);
        if (i + 1 == stops_.size()) stop.column->setMaximumWidth(static_cast<int>(MovementTrack::lastColumn));
        row->addWidget(stop.column, 1, Qt::AlignTop);
    }
    // Here the new look and the held one are the same object, so no comparison would find a
    // difference; `first` is what makes apply() set every part.
    look_ = movementLineLook(inputs_);
    apply(look_, true);
}

void MovementLine::setInputs(Inputs inputs)
{
    if (inputs == inputs_) return;
    inputs_ = std::move(inputs);
    MovementLineLook look = movementLineLook(inputs_);
    // Different inputs can still come to the same look. The inputs are already stored by then, so
    // inputs() is current either way.
    if (look == look_) return;
    apply(look, false);
    look_ = std::move(look);
}

void MovementLine::showEvent(QShowEvent* event)
{
    everShown_ = true;
    QWidget::showEvent(event);
}

// Brings the widgets from look_ to `look`. Each part is guarded by its own comparison, and only
// changes that can alter sizes or visibility ask for a new layout at the end.
void MovementLine::apply(const MovementLineLook& look, bool first)
{
    bool relayout = false;
    for (std::size_t i = 0; i < stops_.size(); ++i) {
        const MovementStopLook& want = look.stops[i];
        const MovementStopLook& had = look_.stops[i];
        Stop& stop = stops_[i];

        if (first || want.count != had.count) {
            const bool flap = want.count.kind == MovementCountCell::Kind::flap;
            if (flap) {
                FlapDisplayContent content;
                content.value = want.count.text;
                content.length = want.count.length;
                content.size = FlapSize::medium;
                content.loading = want.count.loading;
                content.dimmed = want.count.dimmed;
                content.label = want.count.label;
                content.spoken = want.count.spoken;
                // Compared with what the display holds, not with the previous look: a stop that
                // went empty leaves its display hidden with the old content, which may already be
                // the content wanted now.
                const auto& now = stop.display->content();
                if (first || now.value != content.value || now.length != content.length ||
                    now.loading != content.loading || now.dimmed != content.dimmed || now.label != content.label ||
                    now.spoken != content.spoken) {
                    if (everShown_) {
                        stop.display->setContent(std::move(content));
                    } else {
                        auto* fresh = new FlapDisplay(std::move(content), stop.cell);
                        // replaceWidget() hands back the old layout item, which the caller owns,
                        // and leaves the old widget alive; both have to be deleted, and the
                        // pointer moved on before the code below uses it.
                        delete stop.cell->layout()->replaceWidget(stop.display, fresh);
                        delete stop.display;
                        stop.display = fresh;
                    }
                }
            }
            const bool displayShown = flap && want.count.visible;
            // A blank arrival cell keeps the tiles' place; an empty area stands in where there are none.
            const bool keepsPlace = flap && !want.count.visible;
            // Read after a possible replacement, since a fresh display starts with a policy of its
            // own.
            QSizePolicy policy = stop.display->sizePolicy();
            if (first || policy.retainSizeWhenHidden() != keepsPlace) {
                policy.setRetainSizeWhenHidden(keepsPlace);
                stop.display->setSizePolicy(policy);
                relayout = true;
            }
            // isVisibleTo() asks whether the display would show if its cell did. isVisible() would
            // be false for everything until the page is on screen, and would report a change each
            // time.
            if (first || stop.display->isVisibleTo(stop.cell) != displayShown) {
                stop.display->setVisible(displayShown);
                relayout = true;
            }
            // The empty area should show exactly when there are no tiles, so the two values being
            // equal means it is in the wrong state.
            if (first || stop.empty->isVisibleTo(stop.cell) == flap) {
                stop.empty->setVisible(!flap);
                relayout = true;
            }
        }

        // Dots fade only between two frames of the arrival: the arrival's blank board, which takes
        // the place of what the line showed before it, stands at once.
        if (first || want.dotLit != had.dotLit)
            stop.dot->setLit(want.dotLit, !first && look.animatesDots && look_.animatesDots);

        if (first || want.name != had.name) {
            stop.name->setText(qt(want.name));
        }
        if (first || want.nameLit != had.nameLit)
            stop.name->setColour(want.nameLit ? MovementPalette::ink : MovementPalette::secondary);

        if (first || want.detail != had.detail) {
            // Without a detail the old text stays in the label, which is hidden just below.
            if (want.detail) {
                stop.detail->setText(qt(*want.detail));
                // A narrow column cuts the line short; the whole of it stays a pointer away.
                stop.detail->setToolTip(qt(*want.detail));
            }
            if (first || want.detail.has_value() != had.detail.has_value()) {
                stop.detail->setVisible(want.detail.has_value());
                relayout = true;
            }
        }
        if (first || want.detailFaint != had.detailFaint)
            stop.detail->setColour(want.detailFaint ? MovementPalette::faint : MovementPalette::secondary);
    }
    // Only the lit stretch is drawn by this widget. update() merely schedules the painting, so it
    // happens after setInputs() has stored the new look.
    if (first || look.litLine != look_.litLine || look.litOpacity != look_.litOpacity) update();
    if (relayout) updateGeometry();
}

// An index past the last stop throws std::out_of_range. Until the line is first shown, apply() may
// replace a display, so a reference taken before then can go stale.
FlapDisplay& MovementLine::countDisplay(std::size_t index) const { return *stops_.at(index).display; }
QWidget& MovementLine::countArea(std::size_t index) const { return *stops_.at(index).empty; }
const MovementDot& MovementLine::dot(std::size_t index) const { return *stops_.at(index).dot; }
ThemedLabel& MovementLine::nameLabel(std::size_t index) const { return *stops_.at(index).name; }
ThemedLabel& MovementLine::detailLabel(std::size_t index) const { return *stops_.at(index).detail; }

// Draws the grey track and the lit stretch over it. Child widgets paint after their parent, so the
// dots cover the track where they meet it.
void MovementLine::paintEvent(QPaintEvent*)
{
    const MovementDot& first = *stops_.front().dot;
    // Follows the first dot's real position. With a 32-point cell and 12 of spacing the dot starts
    // at 44, its middle is at 50 and the track's top at 48.5, the same as the fallback.
    const double middle = first.mapTo(this, QPointF(0, first.height() / 2.0)).y();
    const double top = std::isfinite(middle) ? middle - MovementTrack::height / 2 : MovementTrack::top;
    const double trackWidth = std::max(0.0, width() - MovementTrack::leading - MovementTrack::trailing);
    if (trackWidth <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double radius = MovementTrack::height / 2;
    painter.setBrush(resolve(MovementPalette::greyLine, *this));
    painter.drawRoundedRect(QRectF(MovementTrack::leading, top, trackWidth, MovementTrack::height), radius, radius);
    // Half of a 330-point track lights 165 points from the leading end; outside the arrival
    // litLine is empty and the track stays grey.
    if (look_.litLine && *look_.litLine > 0 && look_.litOpacity > 0) {
        painter.setOpacity(look_.litOpacity);
        painter.setBrush(resolve(MovementPalette::ink, *this));
        painter.drawRoundedRect(QRectF(MovementTrack::leading, top, trackWidth * *look_.litLine, MovementTrack::height),
                                radius, radius);
    }
}

// ---- The dot -------------------------------------------------------------------------------------

MovementDot::MovementDot(QWidget* parent) : QWidget(parent)
{
    setFixedSize(static_cast<int>(movementDotSize), static_cast<int>(movementDotSize));
    // The stop's name and count say what its dot shows.
    AccessibleActions::on(*this).hidden();
}

void MovementDot::setLit(bool lit, bool animated)
{
    // Only a dot already settled at the wanted level is left alone. An unanimated call during a
    // fade to the same state goes on, and cuts the fade short.
    if (lit == lit_ && !animated && litness_ == (lit ? 1.0 : 0.0)) return;
    lit_ = lit;
    // Raised for unanimated changes too, so steps of a fade still running find their number
    // outdated and cannot overwrite the new level.
    const int fade = ++fade_;
    const double to = lit ? 1 : 0;
    if (!animated) {
        litness_ = to;
        update();
        return;
    }
    // Starts from the present level rather than from 0 or 1, so a dot turned back halfway through
    // a fade does not jump.
    animate(this, motion(Animation::quick(), reducesMotion()), 0, litness_, to, [this, fade](double level) {
        if (fade != fade_) return;
        litness_ = level;
        update();
    });
}

QSize MovementDot::sizeHint() const
{
    return {static_cast<int>(movementDotSize), static_cast<int>(movementDotSize)};
}

void MovementDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor grey = resolve(MovementPalette::greyLine, *this);
    const QColor ink = resolve(MovementPalette::ink, *this);
    const double t = std::clamp(litness_, 0.0, 1.0);
    // Blends each channel, alpha included, in a straight line: a red of 0.8 in the grey and 0.2 in
    // the ink gives 0.5 at half litness.
    const QColor ring = QColor::fromRgbF(static_cast<float>(grey.redF() + (ink.redF() - grey.redF()) * t),
                                         static_cast<float>(grey.greenF() + (ink.greenF() - grey.greenF()) * t),
                                         static_cast<float>(grey.blueF() + (ink.blueF() - grey.blueF()) * t),
                                         static_cast<float>(grey.alphaF() + (ink.alphaF() - grey.alphaF()) * t));
    // The pen straddles the outline, so the circle is drawn 1.5 in and 9 across; the 3-point ring
    // then fills the 12-point widget to its edge without being clipped.
    const double inset = movementDotBorder / 2;
    const QRectF circle(inset, inset, movementDotSize - movementDotBorder, movementDotSize - movementDotBorder);
    // The page's colour inside the ring hides the track running behind the dot.
    painter.setBrush(resolve(MovementPalette::page, *this));
    painter.setPen(QPen(ring, movementDotBorder));
    painter.drawEllipse(circle);
}

} // namespace kestrove::app
