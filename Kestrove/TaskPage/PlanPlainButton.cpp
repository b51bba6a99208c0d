/*
 * A button whose face is a row of child widgets: the row gives it its size, while the button
 * itself takes the mouse and keyboard. The text constructor builds on the plain one and adds a
 * single themed label.
 */
#include "Kestrove/TaskPage/PlanPlainButton.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/ControlText.h"

#include <QHBoxLayout>

namespace kestrove::app {

PlanPlainButton::PlanPlainButton(QWidget* parent) : QAbstractButton(parent), content_(new QHBoxLayout(this))
{
    new FocusMarkOver(*this, 6);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(0);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button but a click does not focus it, so clicking leaves the keyboard where
    // it was.
    setFocusPolicy(Qt::TabFocus);
}

PlanPlainButton::PlanPlainButton(const std::string& text, QFont font, ThemedColor colour, QWidget* parent)
    : PlanPlainButton(parent)
{
    new FocusMarkOver(*this, 6);
    auto* label = new ThemedLabel(qt(text), colour, this);
    label->setFont(font);
    addLabel(label);
    setAccessibleName(qt(text));
    setLiteralText(*this, qt(text));
}

void PlanPlainButton::addLabel(QWidget* widget, int stretch)
{
    // Without this the child would receive the press and the button would not click.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    content_->addWidget(widget, stretch, Qt::AlignVCenter);
}

QSize PlanPlainButton::sizeHint() const { return content_->sizeHint(); }

QSize PlanPlainButton::minimumSizeHint() const { return content_->minimumSize(); }

// QAbstractButton leaves this pure virtual; the empty body lets the children be all that shows.
void PlanPlainButton::paintEvent(QPaintEvent*) {}

} // namespace kestrove::app
