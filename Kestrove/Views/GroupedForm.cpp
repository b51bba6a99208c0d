/*
 * Builds and paints grouped settings forms. The section stacks its rows without gaps and draws
 * panel, border and separators itself, beneath the rows, reading each row's current motion offset
 * so that the lines travel with it. The radio paints its own mark and takes its checked state from
 * its owner alone. The free functions assemble rows, headers and footers that share one inset, so
 * their texts line up.
 */
#include "Kestrove/Views/GroupedForm.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Design/Tokens.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// The section's default separator inset has the same value, which makes the hairlines start where
// the row text does; change the two together.
constexpr int groupedRowInset = 12;
constexpr double groupedPanelRadius = 10;
constexpr int groupedRadioMark = 16;

} // namespace

void dropCardRowPart(QWidget* part)
{
    // A null part is accepted and does nothing.
    if (!part) return;
    // Comes before hide(), since Qt moves the focus by itself when a focused widget is hidden.
    handOnFocus(*part);
    // Until it is deleted, no lookup of the row's parts finds it.
    part->setObjectName({});
    part->hide();
    // Deletion waits for the event loop, so a signal handler of the part itself can still finish
    // after calling this.
    part->deleteLater();
}

LayoutMotion* cardRowsMotion(GroupedFormSection& card, int depth)
{
    // The widget asked about is ignored: every row gets the same shifts.
    return new LayoutMotion(card, {depth, [](const QWidget&) -> std::optional<ShiftFade> {
        return ShiftFade{QSizeF(0, 6), QSizeF(0, 0)};
    }});
}

GroupedFormSection::GroupedFormSection(QWidget* parent) : QWidget(parent)
{
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(0, 0, 0, 0);
    // Without a gap, a row's top edge is also the bottom edge of the one above, and one line there
    // parts the two.
    rows_->setSpacing(0);
}

void GroupedFormSection::addRow(QWidget* row)
{
    // The layout makes the row a child of the section, which then deletes it.
    rows_->addWidget(row);
}

void GroupedFormSection::setSeparators(int inset, bool strong)
{
    separatorInset_ = inset;
    strongSeparators_ = strong;
    update();
}

void GroupedFormSection::setBoxLook()
{
    // Nothing turns this back off, and while it is on, paintEvent() does not read the separator
    // settings.
    boxLook_ = true;
    update();
}

void GroupedFormSection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a unit so that the 1 wide pen covers whole pixels and stays inside the
    // widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (boxLook_) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), groupedPanelRadius, groupedPanelRadius);
        // The rules below run the full width; the clip cuts them off at the rounded corners.
        painter.setClipPath(shape);
        painter.fillPath(shape, resolve(P::sunken, *this));
        painter.setPen(QPen(resolve(P::line, *this), 1));
        painter.setBrush(Qt::NoBrush);
        for (int i = 0; i < rows_->count(); ++i) {
            const QWidget* row = rows_->itemAt(i)->widget();
            // Asks whether the row is hidden in relation to the section, so the answer holds even
            // while the section itself is not on screen.
            if (!row || !row->isVisibleTo(this)) continue;
            // Rounding and then adding a half keeps the line sharp in mid-glide: a top of 40 with
            // an offset of 3.4 gives 43.5, filling the pixel row from 43 to 44. Rows are painted
            // on top of this, so one that fills its own background covers its line.
            const double y = std::round(row->geometry().top() + motionLookOf(*row).offset.y()) + 0.5;
            painter.drawLine(QPointF(0, y), QPointF(width(), y));
        }
        // The radius shrinks with the half unit inset, so the border follows the curve of the
        // fill.
        painter.drawRoundedRect(frame, groupedPanelRadius - 0.5, groupedPanelRadius - 0.5);
        return;
    }
    painter.setPen(QPen(resolve(P::lineSoft, *this), 1));
    painter.setBrush(resolve(P::surface, *this));
    painter.drawRoundedRect(frame, groupedPanelRadius, groupedPanelRadius);
    // Hairlines between the rows shown, each going with its row as it glides.
    painter.setPen(QPen(resolve(strongSeparators_ ? P::line : P::lineSoft, *this), 1));
    // Counts shown rows only: with the first of three rows hidden, the second gets no line and the
    // third gets one.
    bool first = true;
    for (int i = 0; i < rows_->count(); ++i) {
        const QWidget* row = rows_->itemAt(i)->widget();
        if (!row || !row->isVisibleTo(this)) continue;
        if (!first) {
            const double y = std::round(row->geometry().top() + motionLookOf(*row).offset.y()) + 0.5;
            painter.drawLine(QPointF(separatorInset_, y), QPointF(width() - separatorInset_, y));
        }
        first = false;
    }
}

GroupedFormRadio::GroupedFormRadio(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setText(text);
    setFont(systemFont(13));
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the radio, while a click leaves the focus where it is.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(text);
    // Its check is the one the owner shows; a screen reader hears one choice of several, checked
    // or not, whose toggle is a click.
    setCheckable(true);
    AccessibleActions::on(*this).readAs(QAccessible::RadioButton);
}

void GroupedFormRadio::setSelected(bool selected)
{
    // The way the check changes: nextCheckState() is empty, so a click emits its signal without
    // touching the mark.
    setChecked(selected);
}

QSize GroupedFormRadio::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The same numbers as in paintEvent(): 3 before the mark, 16 for it, 8 of gap, then the text
    // from 27 on and 6 after it. A text 50 wide gives 83.
    return {3 + groupedRadioMark + 8 + metrics.horizontalAdvance(text()) + 6,
            std::max(groupedRadioMark, metrics.height()) + 6};
}

void GroupedFormRadio::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.45);
    // Room on the leading side for the focus mark.
    const QRectF mark(3.5, (height() - groupedRadioMark) / 2.0 + 0.5, groupedRadioMark - 1, groupedRadioMark - 1);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(P::accent, *this));
        painter.drawEllipse(mark);
        painter.setBrush(resolve(P::onAccent, *this));
        const double dot = 6;
        painter.drawEllipse(QRectF(mark.center().x() - dot / 2, mark.center().y() - dot / 2, dot, dot));
    } else {
        // The pointer can still be noted as over a disabled radio, so the hover colour asks for
        // both.
        painter.setPen(QPen(resolve(hovered_ && isEnabled() ? P::text3 : P::lineStrong, *this), 1));
        painter.setBrush(resolve(P::sunken, *this));
        painter.drawEllipse(mark);
    }
    if (focusShown_(*this)) paintFocusMark(painter, *this, QRectF(rect()), 6);
    painter.setPen(resolve(P::text1, *this));
    painter.setFont(font());
    painter.drawText(QRectF(3 + groupedRadioMark + 8, 0, width() - groupedRadioMark - 11, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

void GroupedFormRadio::focusInEvent(QFocusEvent* event)
{
    focusShown_.focusIn(*event);
    QAbstractButton::focusInEvent(event);
}

void GroupedFormRadio::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void GroupedFormRadio::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

QWidget* groupedFormRow(const QString& label, QWidget* control, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(groupedRowInset, 9, groupedRowInset, 9);
    line->setSpacing(12);
    auto* text = new ThemedLabel(label, P::text1, row);
    text->setFont(systemFont(13));
    // The stretch of 1 against 0 gives spare width to the label and keeps the control at its own
    // width.
    line->addWidget(text, 1, Qt::AlignVCenter);
    control->setParent(row);
    line->addWidget(control, 0, Qt::AlignVCenter | Qt::AlignRight);
    nameByTitle(*text, *control);
    return row;
}

QWidget* groupedFormRow(QWidget* leading, QWidget* control, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(groupedRowInset, 10, groupedRowInset, 10);
    line->setSpacing(16);
    // The row becomes the parent of both widgets and deletes them with itself. Unlike the form
    // above, this one makes no nameByTitle() call, as its leading side need not be a label.
    leading->setParent(row);
    line->addWidget(leading, 1, Qt::AlignTop);
    control->setParent(row);
    line->addWidget(control, 0, Qt::AlignTop | Qt::AlignRight);
    return row;
}

ThemedLabel* groupedFormHeader(const QString& text, QWidget* parent)
{
    auto* header = new ThemedLabel(text, P::text1, parent);
    header->setFont(systemFont(13, QFont::DemiBold));
    header->setContentsMargins(groupedRowInset, 0, groupedRowInset, 0);
    // A section's title: a screen reader goes from section to section by it.
    AccessibleActions::on(*header).heading();
    return header;
}

ThemedLabel* groupedFormFooter(const QString& text, QWidget* parent)
{
    auto* footer = new ThemedLabel(text, P::text3, parent);
    footer->setFont(systemFont(11.5));
    // Wrapping makes the footer's height depend on the width it is given.
    footer->setWordWrap(true);
    footer->setContentsMargins(groupedRowInset, 0, groupedRowInset, 0);
    return footer;
}

} // namespace kestrove::app
