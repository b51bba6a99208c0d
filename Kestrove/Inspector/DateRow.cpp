#include "Kestrove/Inspector/DateRow.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DayCalendar.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyDates.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

QDate dateRowQDate(const CalendarDate& day) { return {day.year, day.month, day.day}; }

// The day as a plain text button.
class DateTextButton final : public QAbstractButton {
public:
    explicit DateTextButton(QWidget* parent) : QAbstractButton(parent)
    {
        new FocusMarkOver(*this, 4);
        setCursor(Qt::PointingHandCursor);
        setFont(systemFont(12));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setSet(bool set)
    {
        set_ = set;
        update();
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 1,
                static_cast<int>(std::ceil(metrics.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor ink = resolve(set_ ? P::text1 : P::text3, *this);
        if (isDown()) ink = withOpacity(ink, 0.6);
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    bool set_ = false;
};

// The filled cross that clears the date.
class DateClearButton final : public QAbstractButton {
public:
    explicit DateClearButton(QWidget* parent) : QAbstractButton(parent)
    {
        new FocusMarkOver(*this, 4);
        setFixedSize(16, 16);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF glyph(QRectF(rect()).center() - QPointF(5.5, 5.5), QSizeF(11, 11));
        drawSymbol(painter, "xmark.circle.fill", glyph, resolve(P::text3, *this));
    }
};

} // namespace

DatePickerPopover::DatePickerPopover(const DateRowModel& row, Chosen chosen, QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("datePicker"));
    setFrameShape(QFrame::StyledPanel);
    // Made before the popover takes its row's palette: Qt's calendar made inside a dark popover keeps a
    // light grid.
    calendar_ = new DayCalendar(
        dateRowQDate(row.opensOn()),
        [this, chosen = std::move(chosen)](QDate date) {
            // Closes first: a choice never leaves the popover open.
            hide();
            chosen(CalendarDate{date.year(), date.month(), date.day()});
        },
        this);
    // A window of its own: it takes the appearance its row shows.
    if (parent) setPalette(appPalette(appearanceOf(*parent)));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    auto* sign = new SignLabel(row.label, false, P::text2, 10, this);
    column->addWidget(sign);
    // Named by the row's label, heard once as it opens: its sign says it again in capitals.
    AccessibleActions::on(*this).readAs(QAccessible::Dialog);
    setAccessibleName(qt(row.label));
    AccessibleActions::on(*sign).hidden();
    calendar_->setObjectName(QStringLiteral("datePickerCalendar"));
    if (row.earliest) calendar_->setMinimumDate(dateRowQDate(*row.earliest));
    if (row.latest) calendar_->setMaximumDate(dateRowQDate(*row.latest));
    column->addWidget(calendar_);
}

// The popover saves a choice itself; the row only hears that it went.
Task<void> runDatePicker(QPointer<DateRow> row, QPointer<DatePickerPopover> popover)
{
    if (!row || !popover) co_return;
    co_await presentPopover(popover, row->dateButton(), PopoverEdge::leading);
    if (row) row->pickerClosed();
}

DateRow::DateRow(DateRowModel row, int labelWidth, std::optional<int> rowHeight, Commit commit,
                 std::shared_ptr<Executor> executor, QWidget* parent)
    : QWidget(parent), row_(std::move(row)), labelWidth_(labelWidth), commit_(std::move(commit)),
      executor_(std::move(executor))
{
    setObjectName(QStringLiteral("dateRow"));
    auto* across = new QHBoxLayout(this);
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(8);
    if (rowHeight) setMinimumHeight(*rowHeight);

    label_ = new ThemedLabel(QString(), P::text3, this);
    label_->setObjectName(QStringLiteral("dateLabel"));
    label_->setFont(systemFont(12));
    label_->setFixedWidth(labelWidth_);
    across->addWidget(label_, 0, rowHeight ? Qt::AlignVCenter : Qt::AlignTop);

    auto* cell = new QWidget(this);
    dateCell_ = new QGridLayout(cell);
    dateCell_->setContentsMargins(0, 0, 0, 0);
    dateCell_->setHorizontalSpacing(8);
    dateCell_->setVerticalSpacing(4);
    auto* button = new DateTextButton(cell);
    button->setObjectName(QStringLiteral("dateButton"));
    dateButton_ = button;
    connect(dateButton_, &QAbstractButton::clicked, this, [this] { openPicker(); });
    dateText_ = new ThemedLabel(QString(), P::text1, cell);
    dateText_->setObjectName(QStringLiteral("dateText"));
    dateText_->setFont(systemFont(12));
    pill_ = new StatusPill(std::string(Copy::Dates::pastDue), std::string("clock"), Tone::attention, false, true,
                           cell);
    pill_->setObjectName(QStringLiteral("pastDuePill"));
    dateCell_->addWidget(dateButton_, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    dateCell_->addWidget(dateText_, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    dateCell_->addWidget(pill_, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    across->addWidget(cell, 0, rowHeight ? Qt::AlignVCenter : Qt::AlignTop);
    across->addStretch(1);

    clearButton_ = new DateClearButton(this);
    clearButton_->setObjectName(QStringLiteral("clearDateButton"));
    connect(clearButton_, &QAbstractButton::clicked, this, [this] {
        if (row_.showsClear && commit_) commit_(DateChange::clear());
    });
    across->addWidget(clearButton_, 0, rowHeight ? Qt::AlignVCenter : Qt::AlignTop);
    apply();
    // The date's name begins with the row's label ("Start date: Not set"): the label is heard there,
    // not once more before it.
    nameByTitle(*label_, {dateButton_, dateText_});
}

QWidget* DateRow::dateText() const noexcept { return dateText_; }

void DateRow::setRow(DateRowModel row)
{
    if (row == row_) return;
    row_ = std::move(row);
    apply();
}

void DateRow::apply()
{
    label_->setText(qt(row_.label));
    label_->setToolTip(qt(row_.labelHelp));
    const QString text = qt(row_.dateText);
    dateButton_->setText(text);
    static_cast<DateTextButton*>(dateButton_)->setSet(row_.date.has_value());
    dateButton_->setToolTip(qt(row_.buttonHelp));
    dateButton_->setAccessibleName(qt(row_.accessibleLabel));
    dateButton_->setVisible(row_.editable);
    dateButton_->updateGeometry();
    dateText_->setText(text);
    dateText_->setColour(row_.date ? P::text1 : P::text3);
    dateText_->setAccessibleName(qt(row_.accessibleLabel));
    dateText_->setVisible(!row_.editable);
    // Where the note is only the label's help (the inspector), it is heard with the date: a screen
    // reader reads no text's tooltip.
    const bool noted = row_.labelHelp != row_.label;
    // The pill is text Tab never stops at: the date says it first, as the screen shows it beside it.
    const QString pastDue = row_.pastDue ? qt(Copy::Dates::pastDue) : QString();
    dateButton_->setAccessibleDescription(
        joinSpoken({pastDue, qt(row_.buttonHelp), noted ? qt(row_.labelHelp) : QString()}, QStringLiteral(". ")));
    dateText_->setAccessibleDescription(joinSpoken({pastDue, noted ? qt(row_.labelHelp) : QString()}, QStringLiteral(". ")));
    pill_->setVisible(row_.pastDue);
    // Clear goes with the date it cleared: the keyboard stays on the row, on its date, which now
    // says "Not set", rather than on whatever follows.
    if (!row_.showsClear) handOnFocus(*clearButton_, {row_.editable ? dateButton_ : nullptr});
    clearButton_->setVisible(row_.showsClear);
    clearButton_->setToolTip(qt(row_.clearHelp));
    clearButton_->setAccessibleName(qt(row_.clearHelp));
    placePill();
}

void DateRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePill();
}

QSize DateRow::minimumSizeHint() const
{
    QSize size = QWidget::minimumSizeHint();
    if (row_.pastDue && !stacked_) size.setWidth(size.width() - pill_->sizeHint().width() - 8);
    return size;
}

void DateRow::placePill()
{
    const QWidget* date = row_.editable ? static_cast<QWidget*>(dateButton_) : dateText_;
    const int clear = row_.showsClear ? clearButton_->sizeHint().width() + 8 : 0;
    // The row's spacing stands on both sides of the flexible space.
    const int needed = labelWidth_ + 8 + date->sizeHint().width() + 8 + pill_->sizeHint().width() + 8 + clear;
    const bool stacked = row_.pastDue && width() > 0 && needed > width();
    if (stacked == stacked_) return;
    stacked_ = stacked;
    updateGeometry();
    dateCell_->removeWidget(pill_);
    if (stacked_)
        dateCell_->addWidget(pill_, 1, 0, Qt::AlignLeft | Qt::AlignVCenter);
    else
        dateCell_->addWidget(pill_, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
}

void DateRow::openPicker()
{
    if (!row_.editable || picking_ || !executor_) return;
    picking_ = true;
    const auto current = row_.date;
    const auto commit = commit_;
    popover_ = new DatePickerPopover(
        row_,
        [current, commit](CalendarDate day) {
            if (const auto change = pickedChange(current, day); change && commit) commit(DateChange::set(*change));
        },
        this);
    spawn(executor_, runDatePicker(QPointer<DateRow>(this), QPointer<DatePickerPopover>(popover_)));
}

void DateRow::pickerClosed()
{
    picking_ = false;
    popover_ = nullptr;
}

} // namespace kestrove::app
