#pragma once

// How a page puts its buttons into the window's toolbar: at the trailing end, pushed there by a
// flexible spacer, in the page's own order and look.

#include <vector>

class QAction;
class QToolBar;
class QWidget;

namespace kestrove::app {

class PageActions {
public:
    // The page's toolbar buttons, already built, in order.
    explicit PageActions(std::vector<QWidget*> actions);

    // Appends the spacer, then the actions; the toolbar takes ownership of them. The toolbar's
    // action of each, in order: a page shows or hides an item through it.
    std::vector<QAction*> addTo(QToolBar& toolbar) const;

private:
    std::vector<QWidget*> actions_;
};

} // namespace kestrove::app
