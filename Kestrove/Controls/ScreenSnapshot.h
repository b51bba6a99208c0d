#pragma once

#include <QPixmap>
#include <QWidget>

namespace kestrove::app {

// A screen drawn once, standing in its place while it fades out: nothing of the live tree paints
// under the fade, whatever effects its pages carry.
class ScreenSnapshot final : public QWidget {
    Q_OBJECT

public:
    // How the picture is taken: `drawn` draws the screen's tree again; `shown` copies what its
    // window shows of it, which costs no paint of a screen about to go (drawn all the same when the
    // window holds no picture of it); `children` draws only the children of a screen that draws
    // nothing itself, and the picture covers them, not the whole screen: a window-sized picture,
    // and blending it at every frame of the fade, for the few widgets it shows; `part` draws a
    // part of a view again as `partPicture` does.
    enum class Picture { drawn, shown, children, part };

    // A picture of `screen` as it looks now, at its device pixel ratio.
    ScreenSnapshot(QWidget& screen, QWidget* parent, Picture picture = Picture::drawn);

    double opacity() const noexcept { return opacity_; }
    void setOpacity(double opacity);
    // A part of the opacity taken away (a picture kept from being seen more than when it was taken,
    // as what holds it fades in); drawn at opacity() times this.
    double dimming() const noexcept { return dimming_; }
    void setDimming(double dimming);
    // About its centre.
    double scale() const noexcept { return scale_; }
    void setScale(double scale);
    // Where the picture stands, in the snapshot's coordinates.
    QRect pictureArea() const;
    // Stands the picture at `at` in the snapshot: one resized to follow what it shows is cut at its edges.
    void setPictureAt(QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint at_;
    QPixmap pixmap_;
    double opacity_ = 1;
    double dimming_ = 1;
    double scale_ = 1;
};

struct Animation;

// A picture of `leaving` as it looks now, laid over its place in `parent`, that fades out on
// `animation` (Reduce Motion is the caller's choice) and then goes.
ScreenSnapshot* fadeOutSnapshot(QWidget& leaving, QWidget& parent, const Animation& animation,
                                ScreenSnapshot::Picture picture = ScreenSnapshot::Picture::drawn);

// What `view` draws of itself and its children, on no ground where it paints none: a part laid
// over its owner's ground fades on that ground, not on a box of the window's colour.
QPixmap partPicture(QWidget& view);

// What `view`'s window shows of it now, copied from the window's backing store once the paints due
// have run; drawn again when the window holds no picture of it (not exposed, not a raster store).
QPixmap shownPicture(QWidget& view);

// What `window` last drew in `area` (in its own coordinates), as its backing store holds it; null
// where the window holds no picture (not exposed, not a raster store, the area beyond it). It
// serves for a widget already gone, whose place is all that is left of it.
QPixmap shownArea(const QWidget& window, const QRect& area);

} // namespace kestrove::app
