#pragma once

// A view laid over the whole page beneath it, as the image viewer and the command bar are: while it
// covers the page, Tab and Shift-Tab go round its own views only, and the views beneath it (its
// parent's other children) are not read by assistive technologies, which read it as modal. One
// that is leaving stops covering at once, while it still fades out, and gives the keyboard focus
// back to the view that had it before it came.

#include <QPointer>
#include <QWidget>

namespace kestrove::app {

class CoveringOverlay : public QWidget {
public:
    explicit CoveringOverlay(QWidget* parent = nullptr);

    // Shown and not stopped.
    bool covers() const noexcept { return !stopped_ && !isHidden(); }
    // The page beneath is reached and read again; the focus inside the overlay goes back to the
    // view that had it before, or nowhere when that view is gone or hidden.
    void stopCovering();

    // Whether an overlay that covers the page stands over `view` among its siblings.
    static bool covered(const QWidget& view);

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    class SiblingWatch;

    void coverSiblings();
    void tellSiblings(bool covered);

    void giveFocusBack();
    // The view of its own Tab (or Shift-Tab) goes to from the focus, round its views; none without one.
    QWidget* nextStop(bool next);

    SiblingWatch* watch_ = nullptr;
    QPointer<QWidget> focusBefore_;
    bool stopped_ = false;
};

} // namespace kestrove::app
