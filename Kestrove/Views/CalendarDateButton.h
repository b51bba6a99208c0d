#pragma once

// A compact day control: the day (or "Not set") on a button that opens a calendar in a popover,
// and a small clear button while a day is set. The caller owns the day and hears each real
// change.

#include <QAbstractButton>
#include <QFrame>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove {
struct CalendarDate;
struct CalendarDateChange;
} // namespace kestrove

namespace kestrove::app {

class HoverFade;

// ---- Decisions

// The day as "5 Jan 2027", a text that is no day unchanged, "Not set" without a day.
std::string calendarDayText(const std::optional<std::string>& day);
// "<name>, <day text>".
std::string calendarAccessibleLabel(std::string_view name, const std::optional<std::string>& day);
// What the button reports of a choice in the popover: a day only when it is another day than the
// current one, a clear only while a day is set.
std::optional<CalendarDateChange> reportedDateChange(const std::optional<std::string>& day,
                                                     const CalendarDateChange& choice);
// The day the calendar opens on: `day` when it is a day, else today.
CalendarDate popoverStartDay(const std::optional<std::string>& day, std::string_view today);

// Today's day text in the user's zone.
using TodayText = std::function<std::string()>;
std::string todayInCurrentZone();

// ---- Views

class CalendarDatePopover final : public QFrame {
public:
    using Choose = std::function<void(const CalendarDateChange&)>;

    CalendarDatePopover(const std::optional<std::string>& day, const std::string& today, Choose choose,
                        QWidget* parent = nullptr);
    // Runs when the popover goes away, by a choice or by a click outside it.
    void setHidden(std::function<void()> hidden) { hidden_ = std::move(hidden); }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    Choose choose_;
    std::function<void()> hidden_;
};

class CalendarDateButton final : public QWidget {
public:
    using Change = std::function<void(const CalendarDateChange&)>;

    CalendarDateButton(std::optional<std::string> day, std::string name, std::string help, std::string clearHelp,
                       Change change, QWidget* parent = nullptr);
    ~CalendarDateButton() override;

    // How far it stands out towards the leading side of its place, so that its day lines up with
    // plain text above and below it: its holder lays it out so (LeadingPull).
    static constexpr int leadingPull = 6;

    // The caller's new day.
    void setDay(std::optional<std::string> day);
    // Tests fix today.
    void setTodayText(TodayText today) { today_ = std::move(today); }

    bool choosing() const noexcept { return popover_ != nullptr; }
    CalendarDatePopover* popover() const noexcept { return popover_; }
    QAbstractButton* calendarButton() const noexcept { return calendarButton_; }
    // Hidden while no day is set.
    QAbstractButton* clearButton() const noexcept { return clearButton_; }

private:
    void open();
    void chosen(const CalendarDateChange& choice);
    void refresh();

    std::optional<std::string> day_;
    std::string name_;
    Change change_;
    TodayText today_;
    QAbstractButton* calendarButton_;
    QAbstractButton* clearButton_;
    CalendarDatePopover* popover_ = nullptr;
};

} // namespace kestrove::app
