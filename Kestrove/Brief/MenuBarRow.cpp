#include "Kestrove/Brief/MenuBarRow.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/SelectionHighlight.h"

#include <QHBoxLayout>

namespace kestrove::app {

MenuBarRow::MenuBarRow(int height, std::function<void()> action, QWidget* parent) : QAbstractButton(parent)
{
    new FocusMarkOver(*this, 6);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(height);
    body_ = new QWidget(this);
    body_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 0, 6, 0);
    outer->setSpacing(0);
    outer->addWidget(body_);
    label_ = new QHBoxLayout(body_);
    label_->setContentsMargins(0, 0, 0, 0);
    label_->setSpacing(8);
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    hoverHighlight(*this, 6, false);
}

QSize MenuBarRow::sizeHint() const { return {layout()->sizeHint().width(), height()}; }

QSize MenuBarRow::minimumSizeHint() const { return {layout()->minimumSize().width(), height()}; }

// The hover highlight draws the row's ground; the label draws itself.
void MenuBarRow::paintEvent(QPaintEvent*) {}

} // namespace kestrove::app
