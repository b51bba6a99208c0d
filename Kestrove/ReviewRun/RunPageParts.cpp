/*
 * Builds two empty scaffolds for a page: a frameless area that scrolls vertically, and a holder
 * with a width-limited column whose layout the caller gets back through a reference and fills.
 */
#include "Kestrove/ReviewRun/RunPageParts.h"

#include "Kestrove/Controls/ScrolledContent.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrove::app {

QScrollArea* runScrollArea(QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    layScrollBarOverContent(*scroll);
    stopOnlyWhileItScrolls(*scroll);
    return scroll;
}

QWidget* leadingColumn(QWidget* parent, QVBoxLayout*& column, QMargins margins)
{
    auto* holder = new QWidget(parent);
    holder->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget(holder);
    inner->setMaximumWidth(800);
    column = new QVBoxLayout(inner);
    column->setContentsMargins(margins);
    column->setSpacing(0);
    // The column takes the width up to its maximum and the stretch gets what remains: a holder
    // 1000 wide leaves 200 empty at the trailing side.
    row->addWidget(inner, 1);
    row->addStretch(0);
    return holder;
}

} // namespace kestrove::app
