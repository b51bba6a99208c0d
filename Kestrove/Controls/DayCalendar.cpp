#include "Kestrove/Controls/DayCalendar.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleCurrent.h"
#include "Kestrove/Platform/AccessibleTable.h"
#include "KestroveKit/Copy/CopyDates.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace kestrove::app {

namespace {

// Qt's calendar holds its grid and its title's two buttons under names of its own.
QToolButton* titleButton(const QCalendarWidget& calendar, const char* name)
{
    return calendar.findChild<QToolButton*>(QLatin1String(name));
}

int firstDayRow(const QCalendarWidget& calendar)
{
    return calendar.horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
}

int firstDayColumn(const QCalendarWidget& calendar)
{
    return calendar.verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
}

QString monthText(const QCalendarWidget& calendar)
{
    const QToolButton* month = titleButton(calendar, "qt_calendar_monthbutton");
    const QToolButton* year = titleButton(calendar, "qt_calendar_yearbutton");
    if (month && year) return month->text() + QLatin1Char(' ') + year->text();
    return calendar.locale().standaloneMonthName(calendar.monthShown()) + QLatin1Char(' ') +
           QString::number(calendar.yearShown());
}

// The grid shows six weeks from the week the month begins in, a day of the month before always
// first: the days of the first week past the 7th belong to that month, and those of the last two
// weeks before the 15th to the month after.
QDate shownDay(const QCalendarWidget& calendar, const QModelIndex& cell)
{
    if (!cell.isValid()) return {};
    const int week = cell.row() - firstDayRow(calendar);
    if (week < 0 || cell.column() < firstDayColumn(calendar)) return {};
    bool number = false;
    const int day = calendar.locale().toInt(cell.data(Qt::DisplayRole).toString(), &number);
    if (!number) return {};
    QDate month(calendar.yearShown(), calendar.monthShown(), 1);
    if (week == 0 && day > 7)
        month = month.addMonths(-1);
    else if (week >= 4 && day < 15)
        month = month.addMonths(1);
    return {month.year(), month.month(), day};
}

QString spokenDay(const QCalendarWidget& calendar, QDate day)
{
    return calendar.locale().toString(day, QLocale::LongFormat);
}

// Qt numbers the children of an item view's table as its own table reads them, a place for its
// header row and column first (hidden in a calendar), also when it tells where the focus went.
constexpr int headerPlaces = 1;

// One place of the grid: a day, a weekday's heading, or a place of the hidden header.
class DayCellAccessible final : public QAccessibleInterface,
                                public QAccessibleTableCellInterface,
                                public QAccessibleActionInterface {
public:
    DayCellAccessible(QTableView& grid, int row, int column) : grid_(&grid), row_(row), column_(column) {}

    bool isValid() const override { return calendar() != nullptr && (hidden() || index().isValid()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        const QAccessibleInterface* table = parent();
        return table ? table->window() : nullptr;
    }
    QAccessibleInterface* parent() const override { return grid_ ? QAccessible::queryAccessibleInterface(grid_) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        const QCalendarWidget* shown = calendar();
        if (kind != QAccessible::Name || !shown || hidden()) return {};
        if (heading()) {
            // The row of weekdays shows the short names of the days under them.
            const int weekday = (shown->firstDayOfWeek() - 1 + modelColumn() - firstDayColumn(*shown)) % 7 + 1;
            return shown->locale().dayName(weekday, QLocale::LongFormat);
        }
        const QDate day = shownDay(*shown, index());
        return day.isValid() ? spokenDay(*shown, day) : index().data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!grid_ || hidden()) return {};
        const QRect cell = grid_->visualRect(index());
        return {grid_->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
    }
    QAccessible::Role role() const override
    {
        if (hidden() && column_ < headerPlaces) return QAccessible::RowHeader;
        return hidden() || heading() ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        if (hidden() || !grid_->isVisible()) state.invisible = true;
        if (hidden() || heading()) return state;
        if (!enabled()) {
            state.disabled = true;
            return state;
        }
        state.selectable = true;
        state.selected = isSelected();
        keyboard().tell(state);
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // A day stands under no heading of its own: its name says its weekday.
    bool isSelected() const override
    {
        return !hidden() && grid_ && grid_->selectionModel() && grid_->selectionModel()->isSelected(index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_ - headerPlaces; }
    int rowIndex() const override { return calendar() ? modelRow() - firstDayRow(*calendar()) : modelRow(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // A day is chosen as a click on it chooses it; the one the keyboard is on takes the focus too.
    QStringList actionNames() const override
    {
        return isValid() && !hidden() && !heading() && enabled() ? keyboard().actions({pressAction()}) : QStringList{};
    }
    void doAction(const QString& name) override
    {
        if (!actionNames().contains(name) || keyboard().run(name)) return;
        if (name != pressAction()) return;
        QCalendarWidget* shown = calendar();
        const QDate day = shownDay(*shown, index());
        if (!day.isValid()) return;
        shown->setSelectedDate(day);
        emit shown->clicked(day);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QCalendarWidget* calendar() const { return grid_ ? qobject_cast<QCalendarWidget*>(grid_->parentWidget()) : nullptr; }
    int modelRow() const { return row_ - headerPlaces; }
    int modelColumn() const { return column_ - headerPlaces; }
    bool hidden() const { return row_ < headerPlaces || column_ < headerPlaces; }
    QModelIndex index() const
    {
        if (!grid_ || !grid_->model() || hidden()) return {};
        return grid_->model()->index(modelRow(), modelColumn());
    }
    bool heading() const { return !hidden() && calendar() && modelRow() < firstDayRow(*calendar()); }
    bool enabled() const { return index().flags() & Qt::ItemIsEnabled; }
    // The grid keeps the focus as its arrows move the day it is on, which the calendar selects.
    ItemFocus keyboard() const { return {grid_.data(), grid_ && grid_->currentIndex() == index()}; }

    QPointer<QTableView> grid_;
    int row_;
    int column_;
};

// The grid of days: a table named by the month it shows, whose cells are the places of Qt's
// grid (a new month keeps them), so that the focus Qt tells as the arrows move lands on the day
// the keyboard is on.
class DayGridAccessible final : public QAccessibleWidget, public CellTableInterface {
public:
    DayGridAccessible(QTableView* grid, QCalendarWidget* calendar)
        : QAccessibleWidget(grid, QAccessible::Table), calendar_(calendar)
    {
    }
    ~DayGridAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && calendar_ && grid()->accessibleName().isEmpty()) return monthText(*calendar_);
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return (modelRows() + headerPlaces) * places(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) return nullptr;
        return place(index / places(), index % places());
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child) return -1;
        for (auto place = cells_.constBegin(); place != cells_.constEnd(); ++place)
            if (QAccessible::accessibleInterface(place.value()) == child)
                return place.key().first * places() + place.key().second;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QModelIndex at = grid()->indexAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? cellOf(at) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = grid()->currentIndex();
        return grid()->hasFocus() && current.isValid() ? cellOf(current) : nullptr;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The table of days, its weekdays' row apart.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
        return cellOf(grid()->model()->index(row + headingRows(), column));
    }
    int columnCount() const override { return modelColumns(); }
    int rowCount() const override { return std::max(0, modelRows() - headingRows()); }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> selected;
        if (const QItemSelectionModel* selection = grid()->selectionModel())
            for (const QModelIndex& index : selection->selectedIndexes())
                if (QAccessibleInterface* chosen = cellOf(index)) selected << chosen;
        return selected;
    }
    QString columnDescription(int column) const override
    {
        const QAccessibleInterface* heading =
            headingRows() > 0 && grid()->model() ? cellOf(grid()->model()->index(0, column)) : nullptr;
        return heading ? heading->text(QAccessible::Name) : QString();
    }

private:
    QTableView* grid() const { return static_cast<QTableView*>(widget()); }
    int modelRows() const { return grid()->model() ? grid()->model()->rowCount() : 0; }
    int modelColumns() const { return grid()->model() ? grid()->model()->columnCount() : 0; }
    int places() const { return modelColumns() + headerPlaces; }
    int headingRows() const { return calendar_ ? firstDayRow(*calendar_) : 0; }

    QAccessibleInterface* cellOf(const QModelIndex& index) const
    {
        return index.isValid() ? place(index.row() + headerPlaces, index.column() + headerPlaces) : nullptr;
    }
    QAccessibleInterface* place(int row, int column) const
    {
        const std::pair at{row, column};
        if (const auto found = cells_.constFind(at); found != cells_.constEnd())
            return QAccessible::accessibleInterface(found.value());
        auto* made = new DayCellAccessible(*grid(), row, column);
        cells_.insert(at, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    QPointer<QCalendarWidget> calendar_;
    mutable QHash<std::pair<int, int>, QAccessible::Id> cells_;
};

// The calendar: a group of the month arrows' bar over the grid, read in that order.
class DayCalendarAccessible final : public QAccessibleWidget {
public:
    explicit DayCalendarAccessible(QCalendarWidget* calendar) : QAccessibleWidget(calendar, QAccessible::Grouping) {}

    int childCount() const override { return static_cast<int>(parts().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<QWidget*> shown = parts();
        if (index < 0 || index >= static_cast<int>(shown.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(shown[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<QWidget*> shown = parts();
        for (std::size_t index = 0; index < shown.size(); ++index)
            if (child && child->object() == shown[index]) return static_cast<int>(index);
        return -1;
    }

private:
    std::vector<QWidget*> parts() const
    {
        std::vector<QWidget*> shown;
        for (const char* name : {"qt_calendar_navigationbar", "qt_calendar_calendarview"})
            if (auto* part = widget()->findChild<QWidget*>(QLatin1String(name)); part && !part->isHidden()) shown.push_back(part);
        return shown;
    }
};

// Every grid of Qt's calendar: the interface is asked for while the calendar is still being made.
QAccessibleInterface* dayGridFactory(const QString& type, QObject* object)
{
    // The calendar holds the arrows and the grid: a group, where Qt makes it a table with no rows
    // around the table of days, a table in a table to a screen reader.
    if (type == QLatin1String(DayCalendar::staticMetaObject.className()))
        if (auto* calendar = qobject_cast<DayCalendar*>(object)) return new DayCalendarAccessible(calendar);
    if (type != QLatin1String("QCalendarView")) return nullptr;
    auto* grid = qobject_cast<QTableView*>(object);
    auto* calendar = grid ? qobject_cast<QCalendarWidget*>(grid->parentWidget()) : nullptr;
    return calendar ? new DayGridAccessible(grid, calendar) : nullptr;
}

} // namespace

DayCalendar::DayCalendar(QDate opensOn, Chosen chosen, QWidget* parent)
    : QCalendarWidget(parent), grid_(findChild<QTableView*>()),
      previous_(titleButton(*this, "qt_calendar_prevmonth")), next_(titleButton(*this, "qt_calendar_nextmonth"))
{
    static const bool readable = [] {
        QAccessible::installFactory(dayGridFactory);
        return true;
    }();
    (void)readable;
    // Qt keeps the first reading it made, which the first calendar may have asked for before the
    // grid's was installed.
    if (QAccessibleInterface* made = grid_ ? QAccessible::queryAccessibleInterface(grid_) : nullptr;
        made && !dynamic_cast<DayGridAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this);
        made && made->role() != QAccessible::Grouping)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    setAccessibleName(qt(Copy::Dates::calendar));
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setSelectedDate(opensOn);
    if (previous_) previous_->setAccessibleName(qt(Copy::Dates::previousMonth));
    if (next_) next_->setAccessibleName(qt(Copy::Dates::nextMonth));
    // The grid's name follows the month it shows.
    connect(this, &QCalendarWidget::currentPageChanged, this, [this] {
        if (!grid_ || !QAccessible::isActive()) return;
        QAccessibleEvent renamed(grid_, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    });
    if (chosen) {
        const auto choose = [chosen = std::move(chosen)](QDate day) {
            if (day.isValid()) chosen(day);
        };
        connect(this, &QCalendarWidget::clicked, this, choose);
        connect(this, &QCalendarWidget::activated, this, choose);
    }
}

QString DayCalendar::shownMonthText() const { return monthText(*this); }

QString DayCalendar::dayText(QDate day) const { return spokenDay(*this, day); }

QDate DayCalendar::dayAt(const QModelIndex& cell) const { return shownDay(*this, cell); }

} // namespace kestrove::app
