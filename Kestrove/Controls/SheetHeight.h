#pragma once

// A sheet of fixed width kept exactly as tall as its layout asks for at that width. Until the sheet
// has been shown, and as it shows, it takes that height at once. After, a change of what it shows
// plays through the sheet's layout motion: what comes fades in, what goes fades where it stood,
// what stands below glides, and the height follows the same curve (at once under Reduce Motion).
// A part that grows or shrinks by itself (a field whose text wraps to another line) plays the same way;
// while something inside moves (a glide of rows, a cross-fade), a layout request that leaves the
// height as it is plays nothing, and what moves goes on undisturbed. What changes while the height
// itself moves is measured as it asks, and again as the motion ends: the sheet goes on from where it
// is drawn to the height it then asks for.

#include "Kestrove/Controls/LayoutMotion.h"

#include <QObject>

#include <functional>

class QLayout;
class QWidget;

namespace kestrove::app {

class SheetHeight final : public QObject {
public:
    // `width` 0: the width the sheet has when it is measured.
    explicit SheetHeight(QWidget& sheet, int width = 0, LayoutMotionOptions options = {});

    // Makes `change` to what the sheet shows and takes the height it leaves, on `curve` once shown.
    // Changes made inside one another play as one.
    void change(const std::function<void()>& change, const Animation& curve = Animation::brisk());
    // The height the layout asks for, at once.
    void fit();
    // The sheet's own motion, for a change that measures the sheet itself.
    LayoutMotion& motion() noexcept { return *motion_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int wanted(const QLayout& layout) const;
    // Whether something inside the sheet moves or fades now.
    bool movesInside() const;
    // Whether the sheet's layout asks for another height, once what is inside it has settled.
    bool changesHeight();
    // Lays out at once every layout inside the sheet, the deepest first.
    void settleInside();
    // A layout request heard while the sheet's own height moves.
    void heardWhileMoving();
    // Measures the sheet on a later turn: on its motion's way while its layout may not hear of a
    // change, and once the motion has come to rest.
    void measureLater();
    void measureQueued();

    QWidget& sheet_;
    int width_ = 0;
    LayoutMotion* motion_ = nullptr;
    bool fitting_ = false;
    bool changing_ = false;
    // The height the last fit gave the sheet, which its motion runs to.
    int fitted_ = -1;
    // A request on the way left the height as it was: the held layout hears nothing more until it
    // is laid out again, so each frame measures what it holds.
    bool deaf_ = false;
    bool measureQueued_ = false;
};

} // namespace kestrove::app
