/*
 * Shows a set of counts, each with its titles and, above zero, a button that leads to the work
 * counted. setInputs stores new inputs and calls rebuild, which turns them into cell contents, has
 * KeyedRows match those to the standing cells by id, and then picks a row or a column from the
 * width. Kept cells change in place through setContent, so a count can turn on its tiles. A click
 * comes back through run to one of three methods that steer the AppModel. When nothing counts, the
 * quiet line stands in the cells' place.
 */
#include "Kestrove/Dashboard/OverviewNumbers.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "KestroveKit/Design/Tokens.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace PO = Copy::ProjectOverview;

namespace {

// Room on either side of a rule, after the last cell of a wide row, and between a cell's titles
// and its button.
constexpr int cellPadding = 32;
// Gap between cells stacked in a column; in a wide row the slots carry the room themselves.
constexpr int narrowSpacing = 16;

// The "0" of a count with nothing behind it, in a dashed slot the size of one tile.
class EmptyNumberSlot final : public QWidget {
public:
    explicit EmptyNumberSlot(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("emptyNumberSlot"));
        setFixedSize(34, NumberCell::cellHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(resolve(P::lineStrong, *this), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Dash lengths are in pen widths, so at width 1 this is 3 on and 3 off.
        pen.setDashPattern({3, 3});
        painter.setPen(pen);
        // The half-pixel inset keeps the whole 1-wide line inside the widget: across 34, its
        // centre runs from 0.5 to 33.5 and it inks 0 to 34.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Tokens::Radius::r3,
                                Tokens::Radius::r3);
        painter.setFont(brandFont("HaasGrotTextTrial-75Bold", 28));
        painter.setPen(resolve(P::text4, *this));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("0"));
    }
};

// The rule between two cells of the row.
class NumberDivider final : public QWidget {
public:
    explicit NumberDivider(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("numberDivider"));
        setFixedSize(1, NumberCell::cellHeight);
        // The rule is decoration, so assistive technology is not told of it.
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), resolve(P::line, *this));
    }
};

// A cell in its place in the row: the rule before it and the room after it follow the row's
// arrangement.
class NumberSlot final : public QWidget {
public:
    // Takes the cell over as its child, so removing the slot removes the cell with it.
    NumberSlot(NumberCell* cell, QWidget* parent) : QWidget(parent), cell_(cell)
    {
        setObjectName(QStringLiteral("numberSlot"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row_ = new QHBoxLayout(this);
        row_->setContentsMargins(0, 0, 0, 0);
        row_->setSpacing(cellPadding);
        divider_ = new NumberDivider(this);
        row_->addWidget(divider_, 0, Qt::AlignVCenter);
        cell->setParent(this);
        row_->addWidget(cell, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }
    NumberCell& cell() const { return *cell_; }
    // Wide, every cell but the first follows a rule and each has room after it; narrow, neither.
    void arrange(bool wide, bool first)
    {
        // A hidden rule takes its layout spacing with it, so a cell without one starts at the
        // slot's left edge.
        divider_->setVisible(wide && !first);
        row_->setContentsMargins(0, 0, wide ? cellPadding : 0, 0);
    }

private:
    NumberCell* cell_;
    QHBoxLayout* row_;
    NumberDivider* divider_;
};

FlapDisplayContent numberFlaps(const NumberCellContent& content)
{
    FlapDisplayContent flaps;
    flaps.value = std::to_string(content.count);
    flaps.size = FlapSize::board;
    flaps.label = content.title;
    return flaps;
}

} // namespace

// ---- NumberCell ----------------------------------------------------------------------------------

NumberCell::NumberCell(NumberCellContent content, std::function<void()> action, QWidget* parent)
    : QWidget(parent), content_(std::move(content)), action_(std::move(action))
{
    setObjectName(QStringLiteral("numberCell"));
    setFixedHeight(cellHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(14);
    titles_ = new QWidget(this);
    auto* titles = new QVBoxLayout(titles_);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(2);
    title_ = sheetLabel(content_.title, "numberTitle", systemFont(15), P::text1, titles_);
    titles->addWidget(title_);
    detail_ = sheetLabel(content_.detail, "numberDetail", systemFont(12), P::text3, titles_);
    titles->addWidget(detail_);
    AccessibleActions::on(*titles_).oneElement(QAccessible::StaticText);
    row_->addWidget(titles_, 0, Qt::AlignVCenter);
    // There is no earlier count here, so `first` is what makes a cell at zero build its empty
    // slot.
    applyContent(content_.count >= 1, true);
}

void NumberCell::setContent(NumberCellContent content)
{
    if (content == content_) return;
    // Read before the move below replaces the old count; applyContent needs it to tell a crossing
    // of zero from a plain change of text.
    const bool wasCounted = content_.count >= 1;
    content_ = std::move(content);
    applyContent(wasCounted, false);
}

// Brings the widgets in line with content_. The number widget is swapped when the count crosses
// zero and otherwise kept; texts and colours are set each time; the button exists just while the
// count is above zero.
void NumberCell::applyContent(bool wasCounted, bool first)
{
    const bool counted = content_.count >= 1;
    // Children added to a parent already on screen stay hidden until shown, so the new ones below
    // are shown by hand in that case.
    const bool shown = isVisible();
    const auto drop = [](QWidget* widget) {
        if (!widget) return;
        widget->hide();
        widget->deleteLater();
    };
    // The count is said by the titles beside it; it turns its tiles while it stays above zero.
    if (counted && display_) {
        // With the title unchanged, the value alone is sent to the tiles; a new title changes
        // their label too and needs the whole content.
        if (display_->content().label == content_.title)
            display_->setValue(std::to_string(content_.count));
        else
            display_->setContent(numberFlaps(content_));
    } else if (counted || first || wasCounted) {
        // Reached when the cell is made and when the count crosses zero. From 3 to 0 the tiles go
        // and the slot comes, from 0 to 2 the reverse; from 0 to 0 with new texts this branch is
        // skipped and the slot stays.
        drop(display_);
        drop(slot_);
        // The dropped widgets live on until the event loop deletes them, so the pointers are
        // cleared now to keep later calls off them.
        display_ = nullptr;
        slot_ = nullptr;
        QWidget* count = nullptr;
        if (counted)
            count = display_ = new FlapDisplay(numberFlaps(content_), this);
        else
            count = slot_ = new EmptyNumberSlot(this);
        AccessibleActions::on(*count).hidden();
        // Index 0 keeps the number ahead of the titles, which are already in the row.
        row_->insertWidget(0, count, 0, Qt::AlignVCenter);
        if (shown) count->show();
    }

    title_->setText(qt(content_.title));
    title_->setFont(systemFont(15, counted ? QFont::DemiBold : QFont::Medium));
    title_->setColour(counted ? P::text1 : P::text3);
    detail_->setText(qt(content_.detail));
    titles_->setAccessibleName(qt(content_.spoken()));

    if (counted && !button_) {
        button_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, this);
        button_->setObjectName(QStringLiteral("numberButton"));
        connect(button_, &QAbstractButton::clicked, this, [this] {
            if (action_) action_();
        });
        // The row already puts 14 between the titles and the button, so 32 - 14 = 18 more gives
        // the full cellPadding.
        row_->addSpacing(cellPadding - row_->spacing());
        row_->addWidget(button_, 0, Qt::AlignVCenter);
        if (shown) button_->show();
    } else if (!counted && button_) {
        // The room before it goes with it.
        const int at = row_->indexOf(button_);
        // The later item goes first, so `at - 1` still points at the spacer added just before the
        // button. Taking an item out frees the layout's entry, not the widget, which is dropped
        // below.
        delete row_->takeAt(at);
        delete row_->takeAt(at - 1);
        drop(button_);
        button_ = nullptr;
    }
    // A kept button gets its style and text again, since new content may change either.
    if (button_) {
        if (content_.primary)
            button_->applyStyle(PrimaryButtonStyle{ControlSize::small});
        else
            button_->applyStyle(SecondaryButtonStyle{ControlSize::small});
        button_->setText(qt(content_.button));
    }
    // The panel measures cells by their size hints, which a new number, text or button can change.
    updateGeometry();
}

// ---- OverviewNumbers -------------------------------------------------------------------------

OverviewNumbers::OverviewNumbers(AppModel& model, Inputs inputs, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("overviewNumbers"));
    layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    quiet_ = new QWidget(this);
    quiet_->setObjectName(QStringLiteral("numbersQuietRow"));
    auto* quietRow = new QHBoxLayout(quiet_);
    quietRow->setContentsMargins(0, 0, 0, 0);
    quietRow->setSpacing(8);
    auto* symbol = new SymbolView("circle.dashed", 13, P::text3, quiet_);
    quietRow->addWidget(symbol, 0, Qt::AlignVCenter);
    quietRow->addWidget(sheetLabel(PO::nothingWaitsOrBlocked, "numbersQuiet", systemFont(13), P::text3, quiet_, true), 1,
                        Qt::AlignVCenter);
    layout_->addWidget(quiet_, 1);
    // The cells, identified by their ids, then the room they leave.
    cells_ = new KeyedRows(*layout_, 1);
    layout_->addStretch(0);
    // Which cells stand, their widths and whether they stand in a row or a column change on one
    // curve, the rules and the room around them with them; inside a cell, the tiles and the empty
    // slot fade into each other as its count crosses zero, the titles beside them gliding over.
    motion_ = new LayoutMotion(*this, {3});
    // The first fill plays no motion. It must come last, since rebuild uses quiet_, cells_ and
    // motion_.
    rebuild(false);
}

OverviewNumbers::~OverviewNumbers() = default;

void OverviewNumbers::setInputs(Inputs inputs, bool animated)
{
    inputs_ = std::move(inputs);
    rebuild(animated);
}

// Reviews are run together, ahead of other waiting work. Without any, the front item opens, which
// is the oldest as forProject sorts them. With neither, nothing happens.
void OverviewNumbers::openWaiting()
{
    const auto reviews = inputs_.content.reviews();
    if (!reviews.empty())
        model_.startReviewRun(reviews);
    else if (!inputs_.content.waitingItems.empty())
        model_.openInboxItem(inputs_.content.waitingItems.front());
}

void OverviewNumbers::showBlocked()
{
    // The id and the focus are copied so that the edits below hold their own values and do not
    // read inputs_ while the model is changing.
    const std::int64_t id = inputs_.project.id;
    const std::optional<StageCategory> focus = inputs_.content.blockedFocus;
    model_.revealProject(id);
    model_.editProjectModes([id](auto& modes) { modes[id] = ProjectMode::board; });
    model_.editBoardFocus([id, focus](auto& foci) {
        if (focus)
            foci[id] = *focus;
        else
            foci.erase(id);
    });
    // Navigation comes last, once the mode and the focus for this Project are in place.
    model_.navigate(Destination::project(id));
}

void OverviewNumbers::readRequests()
{
    const std::int64_t id = inputs_.project.id;
    model_.revealProject(id);
    model_.editProjectModes([id](auto& modes) { modes[id] = ProjectMode::requests; });
    // The board's focus has no use in the requests mode and is cleared.
    model_.editBoardFocus([id](auto& foci) { foci.erase(id); });
    model_.navigate(Destination::project(id));
}

void OverviewNumbers::run(NumberAction action)
{
    switch (action) {
    case NumberAction::openWaiting: openWaiting(); break;
    case NumberAction::showBlocked: showBlocked(); break;
    case NumberAction::readRequests: readRequests(); break;
    }
}

std::vector<NumberCell*> OverviewNumbers::cells() const
{
    std::vector<NumberCell*> cells;
    // The cast holds because the factory in rebuild makes nothing but NumberSlot rows.
    for (QWidget* slot : cells_->rows()) cells.push_back(&static_cast<NumberSlot*>(slot)->cell());
    return cells;
}

void OverviewNumbers::rebuild(bool animated)
{
    const bool quiet = inputs_.content.quiet();
    // The callbacks given to setRows borrow this local vector, so they have to run before rebuild
    // returns.
    const std::vector<NumberCellContent> contents =
        quiet ? std::vector<NumberCellContent>() : numberCells(inputs_.content, inputs_.now, inputs_.calendar);
    std::vector<RowKey> ids;
    for (const NumberCellContent& content : contents) ids.emplace_back(content.id);
    // The quiet line and the cells take each other's place in the panel's change: the cells that go
    // fade where they stood as the line fades in, and the height follows the curve.
    motion_->play(
        Animation::standard(),
        [&] {
            quiet_->setVisible(quiet);
            cells_->setRows(
                ids,
                [this, &contents](const RowKey&, std::size_t index) -> QWidget* {
                    // Copied into the click handler, which outlives `contents`. A kept cell keeps
                    // the handler it was made with; that works because numberCells gives each id
                    // one fixed action.
                    const NumberAction action = contents[index].action;
                    auto* slot = new NumberSlot(new NumberCell(contents[index], [this, action] { run(action); }), this);
                    // It rises in as a kept row does, whichever motion plays the change.
                    LayoutMotion::setTransition(*slot, KeyedRowsMotion{}.transition);
                    return slot;
                },
                [&contents](const RowKey&, QWidget& slot, std::size_t index) {
                    static_cast<NumberSlot&>(slot).cell().setContent(contents[index]);
                    return true;
                },
                false);
            // Run on every rebuild, since new slots need their rule and margin set. A width of 0
            // means no room has been given yet, and counts as wide.
            arrange(wideWidth() <= width() || width() == 0);
        },
        animated);
}

// The width the row needs, which must match what NumberSlot::arrange lays out. Cells of 150 and
// 120 need (150 + 32) + (120 + 32 + 33) = 367, where 33 is the second cell's rule and the room
// after it. It adds up the cells' own hints, because a slot's hint depends on how it is arranged
// now.
int OverviewNumbers::wideWidth() const
{
    int total = 0;
    const auto shown = cells();
    for (std::size_t i = 0; i < shown.size(); ++i)
        total += shown[i]->sizeHint().width() + cellPadding + (i > 0 ? cellPadding + 1 : 0);
    return total;
}

void OverviewNumbers::arrange(bool wide)
{
    wide_ = wide;
    // The quiet line runs across at any width; wide_ still records what was asked for.
    const bool across = wide || quiet();
    layout_->setDirection(across ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    layout_->setSpacing(across ? 0 : narrowSpacing);
    const auto& placed = cells_->rows();
    for (std::size_t i = 0; i < placed.size(); ++i) {
        static_cast<NumberSlot*>(placed[i])->arrange(wide, i == 0);
        layout_->setAlignment(placed[i], Qt::AlignLeft | Qt::AlignVCenter);
    }
    updateGeometry();
}

QSize OverviewNumbers::minimumSizeHint() const
{
    // With no cells to measure, the layout's own minimum for the quiet line applies.
    if (quiet()) return QWidget::minimumSizeHint();
    int width = 0;
    // The widest cell, not the sum: a minimum as wide as the row would stop the panel from
    // shrinking far enough to stack.
    for (const NumberCell* cell : cells()) width = std::max(width, cell->sizeHint().width());
    return {width, NumberCell::cellHeight};
}

void OverviewNumbers::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = wideWidth() <= width();
    // Rearranges just when the fit flips, so an ordinary resize does not ask for a new layout.
    if (wide != wide_ && !quiet()) arrange(wide);
}

} // namespace kestrove::app
