#pragma once

// One card as a board column holds it: the Task's card (or complete row), and, while a move of it
// is held, the hold callout under it, its body 2 points below the card's frame and its pointer
// reaching up into the gap. The card stays the same widget while the callout comes and goes.

#include <QGraphicsEffect>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace kestrove::app {

class HoldCallout;
struct Animation;

class BoardCardSlot final : public QWidget {
public:
    // Below the card's frame, down to the callout's body.
    static constexpr int calloutGap = 2;
    // The card and its callout stand this far inside the slot on either side: the room a shake
    // swings the card into, so that its frame is seen whole at the swing's reach.
    static constexpr int sideRoom = 4;

    // Takes `card`, whose frame ends `frameBottomInset` points above its own bottom edge; `width`
    // is the one the slot will be laid out at, when known.
    BoardCardSlot(std::int64_t taskId, QWidget* card, int frameBottomInset, QWidget* parent = nullptr, int width = 0);

    std::int64_t taskId() const noexcept { return taskId_; }
    QWidget* card() const noexcept { return card_; }
    HoldCallout* callout() const noexcept { return callout_; }
    // Takes `callout` (none removes the one shown).
    void setCallout(HoldCallout* callout);
    // Makes `change` to the callout shown (another notice in it): on screen its words cross-fade
    // while its frame follows on the standard motion, the slot taking its new room once, at the
    // start, for the cards below to glide there.
    void changeCallout(const std::function<void()>& change);

    // The height the slot needs at `width`; it keeps itself that high as its width changes, so the
    // column's list lays it out without asking.
    int neededHeight(int width) const;

    // The card took a new record in place: its frame grows or shrinks from the height it had on
    // `animation`, as the cards under it glide. While it shrinks the slot keeps the room it drew
    // below the list's place for it, so that the frame's edge is seen going up; under Reduce
    // Motion, or off screen, the new height is taken at once (under Reduce Motion, a shrink once
    // what went from the card has faded where it stood).
    void cardChanged(const Animation& animation, bool animated);
    // Called before the card takes a new record: until cardChanged the slot neither measures the
    // card nor lays it out, and the change starts from the height drawn now. A card half built
    // again (a part inside it laying itself out at once) would otherwise be taken at the height
    // of what it holds so far.
    void cardChanging();

    // Its column gives it `width` on `animation` (none: at once): its width follows the column's
    // and its height the same curve, to the one the card needs there. The card is laid out once at
    // its new width and drawn meanwhile from a picture of how it stood dissolving into one of how
    // it will stand; it stays shown over the slot's whole room meanwhile, so the pointer and
    // assistive technologies find it (what it holds is one element with it, so put away). A card that holds the focus, a notice, a change of its height
    // or a look of its own is laid out at each width instead. One asked for the width it is on its
    // way to goes on.
    void followWidth(int width, const Animation* animation);
    // Ends a change of width at once: the card stands shown at the width it was going to, so
    // that a new record it takes fades its marks on screen.
    void settleWidth();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    class GlideLook;
    // The glide's picture of the card now, at the card's size.
    QPixmap glidePicture() const;
    // Draws `picture` at `size` from the top-left, neither stretched nor squeezed: what the card
    // holds keeps its size, cut off where the card is smaller; the frame around it, `edges` wide,
    // stays whole at the card's edges.
    static void drawAtCardSize(QPainter& painter, const QPixmap& picture, const QMargins& edges, QSize size);
    // The room between `card`'s edges and what it holds, as laid out now.
    static QMargins contentMargins(const QWidget& card);
    // The card's width in a slot `width` wide.
    static int cardWidth(int width);
    int cardHeight(int width) const;
    // The card's frame as drawn now, in the middle of a change of its height too.
    double drawnHeight() const;
    int calloutTop(int width) const;
    void place();
    void fitHeight();

    // The frame of a notice that changes, or the picture of one that goes, following its curve
    // from the height it had to the one it takes: the callout is laid out once, at its new size,
    // and cut off at its edge meanwhile. Where it shrinks the slot keeps the room it drew, over the
    // cards below, which glide up with the edge.
    struct CalloutRoom {
        QPointer<QWidget> shown;
        int top = 0;
        int from = 0;
        int to = 0;
        double height = 0;
        // Under Reduce Motion the room stands until the fade has ended, and is then given back at once.
        bool stands = false;
        // Owns the running change.
        QObject* motion = nullptr;
    };
    void playCalloutRoom(QWidget& shown, int top, int from, int to);
    // Ends the change of the room where it is (`atEnd`: at its end) and lays the callout out again.
    void endCalloutRoom(bool atEnd);
    bool roomChanges() const noexcept { return calloutRoom_.has_value(); }

    std::int64_t taskId_;
    QWidget* card_;
    int frameBottomInset_;
    HoldCallout* callout_ = nullptr;
    std::optional<CalloutRoom> calloutRoom_;
    // The height drawn while the card shrinks; 0 at rest.
    int reach_ = 0;
    // Under Reduce Motion the list keeps the card's old room until what went has faded.
    bool roomStands_ = false;
    // Owns the running change of the card's height.
    QObject* heightMotion_ = nullptr;
    // From cardChanging to cardChanged: the height the card was drawn at.
    std::optional<double> drawnBefore_;
    // A change of width under way: the heights it goes between and the card's two pictures.
    struct WidthChange {
        int width = 0;
        int fromHeight = 0;
        int toHeight = 0;
        double progress = 0;
        QPixmap from;
        QPixmap to;
        // The room around what the card holds, the same in both pictures.
        QMargins edges;
        // Owns the running change.
        QObject* motion = nullptr;
        // Draws the card meanwhile; the card owns it.
        QPointer<QGraphicsEffect> look;
        // What the card holds, drawn in the pictures and put away meanwhile.
        std::vector<QPointer<QWidget>> inside;
    };
    std::optional<WidthChange> widthChange_;
};

} // namespace kestrove::app
