/*
 * Shows one completed task as an identifier beside a wrapping title, with an optional arrival time
 * in the accent colour. Construction and later updates both go through setRecord, which rebuilds
 * the text, the identifier's width and the accessible name. Hover changes only the title's ink,
 * through a fade that calls back on its steps, and selection changes only the painted highlight
 * and what is reported to assistive technology.
 */
#include "Kestrove/Board/CompleteRow.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "KestroveKit/Copy/CopyBoardChanges.h"
#include "KestroveKit/Design/Tokens.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace kestrove::app {

std::string completeRowArrival(const std::optional<platform::Instant>& arrivedAt, platform::Instant now,
                               const platform::Calendar& calendar)
{
    // No arrival gives an empty string. Otherwise the text begins with a space, so callers can
    // append it straight to the title.
    if (!arrivedAt) return {};
    return " " + Copy::BoardChanges::arrivedAt(*arrivedAt, now, calendar);
}

CompleteRow::CompleteRow(const TaskSummary& task, int identifierWidth, bool isSelected,
                         std::optional<platform::Instant> arrivedAt, platform::Instant now,
                         const platform::Calendar& calendar, QWidget* parent)
    : QWidget(parent), selected_(isSelected)
{
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    // The margins come to 6 + 2 = 8 at the sides and 2 + 3 = 5 above and below, which leaves the
    // highlight its room inside the widget.
    row->setContentsMargins(highlightOutsetX + paddingX, highlightOutsetY + paddingY, highlightOutsetX + paddingX,
                            highlightOutsetY + paddingY);
    row->setSpacing(8);
    auto* identifier = identifier_ = new IdentifierText(task.identifier, Tokens::Palette::text3, this);
    identifier->setElided(true);
    title_ = new QLabel(this);
    title_->setFont(systemFont(12));
    title_->setWordWrap(true);
    title_->setTextFormat(Qt::RichText);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QFontMetricsF titleMetrics(title_->font());
    // Caps the title at three lines, rounded up: a line spacing of 15.2 gives 45.6, so 46.
    title_->setMaximumHeight(static_cast<int>(std::ceil(titleMetrics.lineSpacing() * 3)));
    title_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // The identifier sits on the title's first baseline.
    const double drop = titleMetrics.ascent() - QFontMetricsF(identifier->font()).ascent();
    // With ascents of 12 for the title and 10 for the identifier, the identifier moves down by 2.
    // A negative difference becomes 0.
    identifier->setContentsMargins(0, std::max(0, static_cast<int>(std::lround(drop))), 0, 0);
    row->addWidget(identifier, 0, Qt::AlignTop);
    row->addWidget(title_, 1, Qt::AlignTop);
    // Must exist before setRecord runs below, since refreshing the ink reads the fade's level.
    hoverFade_ = new HoverFade(this, [this] { refreshTitleInk(); });
    AccessibleActions::on(*this).oneElement(QAccessible::Button)
        .selectable([this] { return selected_; }, AccessibleActions::Choice::amongSeveral);
    setRecord(task, identifierWidth, arrivedAt, now, calendar);
}

void CompleteRow::setRecord(const TaskSummary& task, int identifierWidth, std::optional<platform::Instant> arrivedAt,
                            platform::Instant now, const platform::Calendar& calendar)
{
    titleText_ = task.title;
    arrival_ = completeRowArrival(arrivedAt, now, calendar);
    identifier_->setIdentifier(task.identifier);
    if (identifier_->minimumWidth() != identifierWidth || identifier_->maximumWidth() != identifierWidth)
        identifier_->setFixedWidth(identifierWidth);
    refreshTitle();
    setAccessibleName(qt(task.identifier + ", " + titleText_ + arrival_));
}

void CompleteRow::setSelected(bool selected)
{
    // The flag changes before the notice goes out, because the accessible state is read back
    // through a callback that returns this flag.
    if (selected_ == selected) return;
    selected_ = selected;
    AccessibleActions::selectionChanged(*this);
    update();
}

// The label reads its text as rich text, so title and arrival are both escaped; otherwise a title
// containing angle brackets could be taken for formatting. Equal text is not set again, which
// spares the label a new layout.
void CompleteRow::refreshTitle()
{
    // The title takes the label's own ink; the arrival keeps the accent's.
    QString html = qt(titleText_).toHtmlEscaped();
    if (!arrival_.empty()) {
        html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                    .arg(resolve(Tokens::Palette::accentInk, *this).name(QColor::HexArgb),
                         qt(arrival_).toHtmlEscaped());
    }
    if (title_->text() != html) title_->setText(html);
    refreshTitleInk();
}

void CompleteRow::refreshTitleInk()
{
    const QColor ink =
        mixedColour(resolve(Tokens::Palette::text2, *this), resolve(Tokens::Palette::text1, *this), hoverFade_->level());
    // Skips the palette change when the ink already matches, as when a record is refreshed while
    // the hover level stands still.
    if (title_->palette().color(title_->foregroundRole()) == ink) return;
    QPalette palette = title_->palette();
    palette.setColor(title_->foregroundRole(), ink);
    title_->setPalette(palette);
}

void CompleteRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    hovered_ = true;
    hoverFade_->setOn(true);
}

void CompleteRow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovered_ = false;
    hoverFade_->setOn(false);
}

void CompleteRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The accent colour is written into the text itself, so a palette change has to rebuild the
    // text and not just the ink. Inking the label changes the label's palette, not this row's, so
    // it does not lead back here.
    if (event->type() == QEvent::PaletteChange) refreshTitle();
}

void CompleteRow::paintEvent(QPaintEvent*)
{
    if (!selected_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSelectionHighlight(painter, QRectF(rect()), 8, *this);
}

} // namespace kestrove::app
