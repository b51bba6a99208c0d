/*
 * Draws a wrapping headline that acts as a button: a left click released inside it, or Space,
 * Return or Enter, runs the given action. Entering and leaving the label set a hover flag and ask
 * for a repaint, and painting then lays the text out a second time to find where each line's
 * underline goes. A mouse press only records state; the action waits for the release.
 */
#include "Kestrove/ProjectPages/TimelineHeadline.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace kestrove::app {

QFont timelineHeadlineFont() { return spacedBrandFont(BrandFace::bold, 30, -1.05); }

TimelineHeadline::TimelineHeadline(std::string text, std::function<void()> action, QWidget* parent)
    : ThemedLabel(QString(), Tokens::Palette::text1, parent), action_(std::move(action))
{
    new FocusMarkOver(*this, 4);
    setFont(timelineHeadlineFont());
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Reached with Tab; a click runs the action without moving the focus here.
    setFocusPolicy(Qt::TabFocus);
    setHeadline(std::move(text));
}

void TimelineHeadline::setHeadline(std::string text)
{
    text_ = std::move(text);
    setText(qt(text_));
    setAccessibleName(qt(text_));
}

void TimelineHeadline::paintEvent(QPaintEvent* event)
{
    ThemedLabel::paintEvent(event);
    if (!hovering_) return;
    // The label's own breaks: word wrap at the width of its contents.
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QRect area = contentsRect();
    double y = area.top();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // At least 1, so that a label squeezed to no width still gives the layout a usable line
        // width.
        line.setLineWidth(std::max(1, area.width()));
        line.setPosition(QPointF(area.left(), y));
        y += line.height();
    }
    layout.endLayout();
    QPainter painter(this);
    const QFontMetricsF metrics(font());
    const double thickness = std::max(1.0, metrics.lineWidth());
    const QColor ink = resolve(Tokens::Palette::text3, *this);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // With a line top of 36, an ascent of 29 and an underline position of 3, the rule starts
        // at 68.
        const double baseline = line.y() + line.ascent() + metrics.underlinePos();
        // The natural width ends the rule with the words, so a short last line gets a short rule.
        painter.fillRect(QRectF(area.left(), baseline, line.naturalTextWidth(), thickness), ink);
    }
}

void TimelineHeadline::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    ThemedLabel::enterEvent(event);
}

void TimelineHeadline::leaveEvent(QEvent* event)
{
    setHovering(false);
    ThemedLabel::leaveEvent(event);
}

void TimelineHeadline::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void TimelineHeadline::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the headline before letting go cancels the click, and so does releasing another
    // button.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    // Runs last, with the press already cleared, so no member is touched after the action returns.
    if (click && action_) action_();
}

void TimelineHeadline::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (action_) action_();
        event->accept();
        return;
    }
    ThemedLabel::keyPressEvent(event);
}

void TimelineHeadline::setHovering(bool hovering)
{
    hovering_ = hovering;
    update();
}

} // namespace kestrove::app
