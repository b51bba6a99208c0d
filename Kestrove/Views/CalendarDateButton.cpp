/*
 * Shows an optional day on a button, with a clear button beside it, and lets a calendar in a
 * popover change it. A click runs open, the popover hands a choice to chosen, reportedDateChange
 * drops a choice that changes nothing, and the rest goes to the caller through change_. The
 * control does not alter day_ on a choice: the caller answers with setDay, which refreshes the
 * label, the accessible name and the clear button. popover_ is set just while a popover is open
 * and so also serves as the choosing state.
 */
#include "Kestrove/Views/CalendarDateButton.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Views/Presentation.h"

#include "Kestrove/Controls/DayCalendar.h"
#include "Kestrove/Controls/StyledButton.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "KestroveKit/Copy/CopyDates.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/DayText.h"
#include "Platform/Calendar.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

constexpr double symbolSize = 10.5;
constexpr double labelSpacing = 5;
constexpr double labelPadding = 6;
constexpr int labelHeight = 22;

// Stand-in for the shared ghost button at the small size.
QPushButton* ghostSmallButton(std::string_view title, QWidget* parent)
{
    auto* button = new StyledButton(GhostButtonStyle{ControlSize::small}, parent);
    button->setText(qt(title));
    return button;
}

QDate qDate(const CalendarDate& day) { return {day.year, day.month, day.day}; }

// The day and its calendar symbol on a rounded wash while hovered or choosing.
class DayButton final : public QAbstractButton {
public:
    explicit DayButton(QWidget* parent) : QAbstractButton(parent), hover_(new HoverFade(this, [this] { update(); }))
    {
        new FocusMarkOver(*this, 6);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void showDay(const std::optional<std::string>& day)
    {
        set_ = day.has_value();
        // The label lives in the button's own text, which sizeHint measures and paintEvent draws.
        // Its width changes with the day, and the size policy is fixed, so the layout has to be
        // told.
        setLiteralText(*this, QString::fromStdString(calendarDayText(day)));
        updateGeometry();
        update();
    }
    void setChoosing(bool choosing)
    {
        choosing_ = choosing;
        update();
    }
    bool washed() const { return choosing_ || hover_->isOn(); }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(labelFont());
        // Padding on both sides, symbol and gap take 12 + 10.5 + 5 = 27.5, so a text 60 wide gives
        // 87.5, rounded up to 88 so that the last letter is not cut.
        const double width = 2 * labelPadding + symbolSize + labelSpacing + metrics.horizontalAdvance(text());
        return {static_cast<int>(std::ceil(width)), labelHeight};
    }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        hover_->setOn(true);
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        hover_->setOn(false);
        QAbstractButton::leaveEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(rect());
        // While the popover is open the wash stays full, whatever the hover fade is doing;
        // otherwise it follows the fade's level.
        const double wash = choosing_ ? 1.0 : hover_->level();
        if (wash > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(resolve(P::hover, *this), wash));
            painter.drawRoundedRect(bounds, 5, 5);
        }
        const QRectF symbol(labelPadding, (bounds.height() - symbolSize) / 2, symbolSize, symbolSize);
        drawSymbol(painter, "calendar", symbol, resolve(P::text3, *this), 1.15);
        painter.setFont(labelFont());
        painter.setPen(resolve(set_ ? P::text1 : P::text3, *this));
        // The text starts at 6 + 10.5 + 5 = 21.5, the same sum that sizeHint allows for on the
        // left.
        const double x = symbol.right() + labelSpacing;
        painter.drawText(QRectF(x, 0, bounds.width() - x, bounds.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    // Shared by sizeHint and paintEvent, because a set day is drawn heavier and must be measured
    // in the same weight.
    QFont labelFont() const { return systemFont(12, set_ ? QFont::Medium : QFont::Normal); }

    HoverFade* hover_;
    bool set_ = false;
    bool choosing_ = false;
};

// The filled cross in an 18-point square that takes clicks everywhere.
class ClearDayButton final : public QAbstractButton {
public:
    explicit ClearDayButton(QWidget* parent) : QAbstractButton(parent)
    {
        new FocusMarkOver(*this, 6);
        setFixedSize(18, 18);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Centred in the square: 9 - 5.5 puts the 11-point glyph at 3.5 to 14.5 on both axes.
        const QRectF glyph(QRectF(rect()).center() - QPointF(5.5, 5.5), QSizeF(11, 11));
        drawSymbol(painter, "xmark.circle.fill", glyph, resolve(P::text3, *this));
    }
};

} // namespace

std::string calendarDayText(const std::optional<std::string>& day)
{
    return day ? DayText::dayMonthYear(*day) : std::string(Copy::Dates::notSet);
}

std::string calendarAccessibleLabel(std::string_view name, const std::optional<std::string>& day)
{
    return std::string(name) + ", " + calendarDayText(day);
}

std::optional<CalendarDateChange> reportedDateChange(const std::optional<std::string>& day,
                                                     const CalendarDateChange& choice)
{
    if (const auto* set = std::get_if<CalendarDateChange::Set>(&choice.value)) {
        const auto chosen = DayText::normalized(set->text);
        const auto current = day ? DayText::normalized(*day) : std::nullopt;
        // Two texts that are no day, or the same day written twice, are no change.
        if (chosen == current) return std::nullopt;
        // Passed on as chosen; the normalized texts serve the comparison only.
        return choice;
    }
    // Only the presence of a day counts here, so a set text that is no day can still be cleared.
    if (!day) return std::nullopt;
    return choice;
}

CalendarDate popoverStartDay(const std::optional<std::string>& day, std::string_view today)
{
    if (day)
        if (const auto parsed = DayText::parse(*day)) return *parsed;
    // Reached without a day or with a text that does not parse. If today does not parse either, a
    // default CalendarDate is the last resort.
    return DayText::parse(today).value_or(CalendarDate{});
}

// Reads the clock at each call. The button calls it for each popover it opens, so one opened after
// midnight gets the new day.
std::string todayInCurrentZone()
{
    return DayText::text(std::chrono::system_clock::now(), platform::Calendar::current());
}

// Reports choices through choose_ and does not close itself on one; CalendarDateButton::chosen
// does that.
CalendarDatePopover::CalendarDatePopover(const std::optional<std::string>& day, const std::string& today,
                                         Choose choose, QWidget* parent)
    : QFrame(parent, Qt::Popup), choose_(std::move(choose))
{
    // Closing the popover also schedules its deletion, so whoever holds a pointer to it must let
    // go when it hides.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    // A click on a day (the set one too) or Return chooses it; the arrows only move through the days.
    auto* calendar = new DayCalendar(
        qDate(popoverStartDay(day, today)),
        [this](QDate date) { choose_(CalendarDateChange::set(DayText::compose(date.year(), date.month(), date.day()))); },
        this);
    calendar->setObjectName("calendar");
    column->addWidget(calendar);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* todayButton = ghostSmallButton(Copy::Dates::today, this);
    todayButton->setObjectName("todayButton");
    // Captures a copy of today, since the reference parameter may not outlive the constructor. A
    // popover left open past midnight therefore still sends the day it was opened with.
    connect(todayButton, &QPushButton::clicked, this, [this, today] { choose_(CalendarDateChange::set(today)); });
    row->addWidget(todayButton);
    if (day) {
        auto* clear = ghostSmallButton(Copy::Dates::clear, this);
        clear->setObjectName("clearButton");
        connect(clear, &QPushButton::clicked, this, [this] { choose_(CalendarDateChange::clear()); });
        row->addWidget(clear);
    }
    row->addStretch(1);
    column->addLayout(row);
}

void CalendarDatePopover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // Emptied before it is called, so the callback runs at most once however often the popover is
    // hidden, and it may set a new one while running.
    if (auto hidden = std::exchange(hidden_, nullptr)) hidden();
}

CalendarDateButton::CalendarDateButton(std::optional<std::string> day, std::string name, std::string help,
                                       std::string clearHelp, Change change, QWidget* parent)
    : QWidget(parent), day_(std::move(day)), name_(std::move(name)), change_(std::move(change)),
      today_(todayInCurrentZone)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Kept in the header as a plain QAbstractButton because DayButton is local to this file. The
    // static_casts below rely on this being the one place that sets it.
    calendarButton_ = new DayButton(this);
    calendarButton_->setObjectName("calendarButton");
    calendarButton_->setToolTip(QString::fromStdString(help));
    calendarButton_->setAccessibleDescription(QString::fromStdString(help));
    connect(calendarButton_, &QAbstractButton::clicked, this, [this] { open(); });
    clearButton_ = new ClearDayButton(this);
    clearButton_->setObjectName("clearDayButton");
    clearButton_->setToolTip(QString::fromStdString(clearHelp));
    clearButton_->setAccessibleName(QString::fromStdString(clearHelp));
    connect(clearButton_, &QAbstractButton::clicked, this, [this] {
        // This path does not pass through reportedDateChange, so it makes the same check itself:
        // no day, no clear.
        if (day_) change_(CalendarDateChange::clear());
    });
    row->addWidget(calendarButton_, 0, Qt::AlignVCenter);
    row->addWidget(clearButton_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // Needs both buttons to exist, so it comes last.
    refresh();
}

// The children are destroyed by the QWidget base, after this class's members are gone, so their
// callbacks must be emptied here. It goes through all children because popover_ no longer points
// to a popover that has closed.
CalendarDateButton::~CalendarDateButton()
{
    // Closed popovers may wait for their deletion; none may call back into a button going away.
    for (auto* child : children())
        if (auto* popover = dynamic_cast<CalendarDatePopover*>(child)) popover->setHidden(nullptr);
}

// Does not call change_, so the caller can use it from within its change handler. A popover
// already open keeps the day it started from.
void CalendarDateButton::setDay(std::optional<std::string> day)
{
    day_ = std::move(day);
    refresh();
}

void CalendarDateButton::refresh()
{
    static_cast<DayButton*>(calendarButton_)->showDay(day_);
    calendarButton_->setAccessibleName(QString::fromStdString(calendarAccessibleLabel(name_, day_)));
    clearButton_->setVisible(day_.has_value());
}

void CalendarDateButton::open()
{
    if (popover_) return;
    // Made anew each time, so the calendar starts from the current day.
    popover_ = new CalendarDatePopover(day_, today_(), [this](const CalendarDateChange& choice) { chosen(choice); },
                                       this);
    popover_->setObjectName("calendarPopover");
    // Closed by a click outside as well as by a choice.
    popover_->setHidden([this, opened = popover_] {
        // Compares with the popover this callback was made for, so a late hide of an old one
        // cannot reset the state of a newer one. It also returns early when chosen has already
        // cleared popover_.
        if (popover_ != opened) return;
        popover_ = nullptr;
        static_cast<DayButton*>(calendarButton_)->setChoosing(false);
    });
    static_cast<DayButton*>(calendarButton_)->setChoosing(true);
    showPopover(*popover_, calendarButton_);
}

void CalendarDateButton::chosen(const CalendarDateChange& choice)
{
    // Any choice closes the popover first.
    if (popover_) {
        // Cleared before close(), which hides the popover and runs the callback from open; that
        // then finds no match and leaves the rest to this method. The deletion waits for the event
        // loop, so the popover whose click is still being handled, and the choice it passed,
        // outlive this call.
        auto* closing = std::exchange(popover_, nullptr);
        closing->close();
        static_cast<DayButton*>(calendarButton_)->setChoosing(false);
    }
    // Reported last, when the control is back in its resting state. day_ still holds the old day
    // here, which the comparison needs.
    if (const auto report = reportedDateChange(day_, choice)) change_(*report);
}

} // namespace kestrove::app
