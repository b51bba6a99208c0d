/*
 * Nests a row of width-capped content and a trailing stretch in a vertical-only scroll area that
 * fills the owner, and returns the scroll area and the content for the caller to lay out in.
 */
#include "Kestrove/Views/LeadingPage.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include <QBoxLayout>
#include <QScrollArea>

namespace kestrove::app {

LeadingPage makeLeadingPage(QWidget& owner, const QString& name, int maxWidth, const QString& heardAs)
{
    // Becomes the owner's own layout, so the owner must not have one yet.
    auto* frame = new QVBoxLayout(&owner);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(&owner);
    scroll->setObjectName(name + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width; this is what lets the row below share out the pane.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    frame->addWidget(scroll);

    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(page);
    content->setObjectName(name + QStringLiteral("Content"));
    content->setMaximumWidth(maxWidth);
    // Only the content has a stretch factor, so it grows first: with maxWidth 640 in a 900 wide
    // pane it takes 640 and the stretch the other 260.
    row->addWidget(content, 1);
    row->addStretch(0);
    // The pane shows its own colour.
    setScrolledContent(*scroll, page, heardAs);
    layScrollBarOverContent(*scroll);
    stopOnlyWhileItScrolls(*scroll);
    return {scroll, content};
}

} // namespace kestrove::app
