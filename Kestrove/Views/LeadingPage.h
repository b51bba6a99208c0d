#pragma once

// A pane's page that scrolls down only, its content kept at the leading edge and no wider than a
// reading width however wide the pane grows.

#include <QString>

class QScrollArea;
class QWidget;

namespace kestrove::app {

struct LeadingPage {
    QScrollArea* scroll = nullptr;
    // Lay the page out in this; it is at most `maxWidth` wide.
    QWidget* content = nullptr;
};

// Fills `owner` with the scrolling page; `name` names the scroll area ("<name>Scroll") and the
// content ("<name>Content") for tests and style rules, `heardAs` the page as a screen reader hears it.
LeadingPage makeLeadingPage(QWidget& owner, const QString& name, int maxWidth, const QString& heardAs);

} // namespace kestrove::app
