#pragma once

// A container that plays its layout changes. Every widget it holds glides from where it was drawn
// to the place the change gives it, one that goes leaves its picture fading where it stood while
// its room closes (cut at the edge of each card or clipping box around it that closes with it,
// never drawn past a card's edge, and whole over a plain holder's room; a container that draws
// nothing keeps its room for it until what glides in comes, and a card or window closing over it
// while it is seen waits at the size it was drawn with, what glides waiting too, until it is seen
// no more; a neighbour gliding across its room is drawn over nothing of it), one that comes fades
// in at its place, unseen under a neighbour still gliding away from there, and the container's own
// size follows the same curve, and so does every box inside it that holds widgets of its own, with
// the parts that fill it (a field's chrome): what glides in
// a box that shrinks is never cut off by it, and no edge inside it jumps. A container that grows
// where its size is not seen (it frames nothing, and nothing around follows it) never cuts off what
// comes in at its edge, rising included. A
// scrolled body inside that plays its own changes follows it too, and its scroll bar's range with
// it, and so does its scroll area where the area's own bounds fit it to the body. Under Reduce
// Motion nothing moves: what goes fades in its room, which closes once it has faded, and what
// comes fades in, after what goes where both do (so that it never fades in over what waits or out
// of the box's bounds), where it ends though a later change moves what waits, with what comes in
// it by an entrance of its own; but one that comes in the room of one that goes, of about its
// size, while all that stays stands where it was drawn, fades in there as that one fades out (a
// room it outgrows taking its new size at once), so the room is never seen empty between them;
// a change on an animation
// that keeps its curve plays on it as it would without, what comes and goes only fading (no shift).
// The layout is worked out once per change; the frames move
// pictures, offsets and the container's size, never laying the container out again. Places are
// taken in the window, so a container that moves with its change (one kept at the bottom of its
// owner) glides its widgets from where they were drawn all the same. A widget drawn through an
// effect of its own (a transition of its own), or one that comes with an entrance of its own, is
// left to it. Containers inside one another cooperate: a change made in one while a container
// around it plays joins that one's motion, which plays on from where everything is drawn to the
// new end, and a container that plays takes over the changes still playing inside it. What a
// container changed inside another's change holds glides within what that one moves, however deep
// that one follows, and in the window where that one leaves it standing.

#include "Kestrove/Controls/Motion.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QSize>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class QWidget;

namespace kestrove::app {

// How a container's changes play.
struct LayoutMotionOptions {
    // How far below the container its widgets are followed: 1 its own children, 2 theirs too.
    int depth = 1;
    // How a widget comes (from `from`) and goes (to `to`); none given, it only fades. One it
    // answers none for comes and goes without fading: it only takes or gives back its room.
    std::function<std::optional<ShiftFade>(const QWidget&)> transition = {};
    // Whether the container's size follows the curve; without, it takes its new size at once
    // (one whose owner keeps a going child's room itself).
    bool followsSize = true;
    // Whether its widgets glide in the container's own frame, a move of the container itself
    // being left to whatever moves it, which carries the pictures of what goes along; without, they
    // glide from where they were drawn in the window.
    bool ownFrame = false;
    // Whether a change in the turn the container is shown moves all the same, its widgets standing
    // where its layout has put them (a kept list, which lays itself out at once).
    bool movesOnceShown = false;
    // Whether a room given back inside one of its changes may close on that change's curve: its
    // glides are never cut short by a change of it made at once later in the same turn (a kept
    // list's, whose changes without motion leave its glides be).
    bool closesRoomsWithin = false;
};

class LayoutMotion final : public QObject {
    Q_OBJECT

public:
    using Options = LayoutMotionOptions;

    explicit LayoutMotion(QWidget& container, Options options = {});

    // Makes `change` to what the container lays out and plays it on `animation` (the reduced one
    // while Reduce Motion is on, read now, unless the animation keeps its curve). A hidden
    // container, or `animated` false, changes at once; made at once while a change of the
    // container still glides what it holds, it carries those glides on to the new places from where
    // they are drawn, on that change's curve.
    void play(const Animation& animation, const std::function<void()>& change, bool animated = true);
    // Makes `change`, which gives what the container holds another order, at once, with nothing
    // seen passing through anything else: pictures of what it held fade out where it stood, and
    // what it holds then fades in at its new place, each fade on half of `animation` (the reduced
    // one under Reduce Motion, where nothing moves either way). The container keeps the room it was
    // drawn in until the pictures have faded.
    void reorder(const Animation& animation, const std::function<void()>& change);
    // Whether a change is still moving the container's size, or a box's inside it.
    bool playing() const noexcept { return pinned_ || !boxes_.empty(); }
    // Whether a change's curve still runs, gliding or fading what the container holds.
    bool moving() const noexcept { return running_; }
    // The container at its last change's end at once.
    void finish();
    // Marks `widget` as going by a motion of its own (a kept list's leaving row): a change leaves
    // it where it is drawn and makes no picture of it; false takes the mark back.
    static void setLeavingByItself(QWidget& widget, bool leaving);
    // How `widget` comes and goes in place of what the container's options say.
    static void setTransition(QWidget& widget, const ShiftFade& transition);
    // While its look changes, `view` (what comes or goes) is drawn only where no neighbour gliding
    // across its room is drawn: what the layouts around it place beside it that glides, neither
    // coming nor going, up to its scroll area's page or window; `holder` (what held it) and what
    // holds that are looked into for what glides inside them.
    static void keepClearOfNeighbours(QWidget& view, const QWidget* holder = nullptr);
    // What glides into the room `widget` leaves as it goes, and the container's size, wait until its
    // picture has faded; under Reduce Motion a control beside it without a layout of its own keeps
    // the size it was drawn with till then too. For one that would be seen through what takes its
    // room (a see-through box), cut at that one's edge.
    static void setKeepsRoomUntilFaded(QWidget& widget);
    // `view` (the row of a kept list that asks it), whose entrance has just begun, waits unseen while
    // something is across its room in the changes playing around it (a neighbour gliding through
    // it, the growing edge of a box that holds it, the fading picture of what went there), then
    // comes in whole on its own curve. Under Reduce Motion, where nothing glides, it waits only for
    // the picture of what went in another box, lying over it as a change that stands still fades it.
    static void comeWhenClear(QWidget& view);
    // `view` paints nothing of its own, only the widgets it holds: waiting for the growing edge of a
    // box, it is clear once that edge has passed them.
    static void setDrawsOnlyParts(QWidget& view);
    // Lets `view` wait so while what holds it glides as well: it comes in on the way, moving with
    // what holds it as a whole (a block's part, whose neighbours glide across it inside the block).
    static void setWaitsCarried(QWidget& view);
    // Lets a widget without a layout of its own (a button whose title changes) follow the curve
    // to its new size, as the boxes inside do.
    static void setSizeFollows(QWidget& widget);
    // The size `widget` ends at: while a change around it takes it to another on the curve, that
    // one, and its own otherwise. What it draws to fit is fitted to it once, not on every frame.
    static QSize endSizeOf(const QWidget& widget);
    // The motion that plays the changes of the room `widget` takes: the nearest container above it
    // (its window too) that plays its layout changes and follows it that deep, when its parent's layout places it.
    static LayoutMotion* roomOf(const QWidget& widget);
    // Whether a container above `widget` is making a change or still plays one: a change made in
    // `widget` now joins that one's, which measures it whole and holds the layouts it goes through.
    static bool playsAround(const QWidget& widget);
    // The outermost container above `widget` making a change now (with `moving`, one that moves
    // what it holds); none outside one.
    static QWidget* changingAround(const QWidget& widget, bool moving = false);
    // The outermost container above `widget` making a change now that stands still, within the
    // nearest that keeps its curve: what that one moves at once, it glides; none outside one.
    static QWidget* standingAround(const QWidget& widget);
    // Whether a container above `below` is making a change that found `widget` drawn and fades
    // what goes: `widget` gone now leaves its picture fading where it stood, on that change's curve.
    static bool fadesGoing(const QWidget& widget, const QWidget& below);
    // How far a change made at once in this turn by a container around `widget` took it from where
    // it was drawn (none where nothing around has changed since): what stands still in it is seen
    // where it was drawn by holding it back that far.
    static QPointF movedSinceDrawn(const QWidget& widget);
    // Where a change being made around `widget`, or the turn it opened, found it drawn in its
    // window; none outside one.
    static std::optional<QRectF> drawnBefore(const QWidget& widget);
    // Where `widget` is drawn in its window now, its own glide and those of what holds it included.
    static QPointF drawnAt(const QWidget& widget);
    // How long what goes fading on `animation` takes to be too faint to be seen: what comes where it
    // stood may come in from then on.
    static double untilFaded(const Animation& animation);
    // Lays out at once what the container holds, as the next turn would: a change made at once
    // just before one that plays starts from where it stands.
    void layOutNow();
    int depth() const noexcept;
    // Whether the change being made is measured whole by a container around whose change moves and
    // lets rooms close within it: a room given back in it now closes on that one's curve.
    bool sizedAround() const noexcept { return changing_ && sizedAround_; }

signals:
    // The container took another size: on its way to the new one (each frame of a change that
    // resizes it), at a change's end, or at once: an owner that places it by hand places it again.
    void resized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Box {
        QPointer<QWidget> widget;
        QSize from;
        QSize to;
        // A scrolled body, which its scroll area sizes within its bounds, or one whose own bounds
        // (a fixed size) stop it: they are held on the way, and given back at the end.
        bool bounded = false;
        QSize minimum;
        QSize maximum;
    };
    struct Drawn {
        QPointer<QWidget> widget;
        QWidget* parent = nullptr;
        // Where it was drawn in its window.
        QRectF frame;
        // How it goes, asked before the change: one deleted by it cannot be asked after.
        std::optional<ShiftFade> transition;
    };

    // Ends the change at once; `keepingTurn`, a change later in the same turn still moves from
    // where the turn found everything drawn.
    void finish(bool keepingTurn);
    std::optional<ShiftFade> transitionOf(const QWidget& widget) const;
    LayoutMotion* runningAround() const;
    // The widget a change made inside this one's change glides in the frame of: the deepest of
    // those from `inner` up that this one follows, and so moves itself.
    QWidget* followedFrameOf(QWidget& inner) const;
    // Whether the change being made glides `widget`, one it follows, from where it was drawn.
    bool glidesFollowed(QWidget& widget) const;
    void pin(QSize size);
    void holdBoxes(std::vector<Box> boxes);
    void sizeBoxes(double progress);
    void release();
    // Draws what the container uncovers as it grows from `was` once the boxes above give it room.
    void drawUncovered(QSize was);
    // Whether a window's contents grew while its size is held (a line whose words wrap anew): let
    // go, its layout would take it past the change's end at once.
    bool outgrown() const;
    // Follows such contents from where everything is drawn, on the change's curve.
    void followOutgrown();
    // Opens the turn with what is drawn now, as a change would, one not made yet.
    void rememberDrawn();
    void endTurn();
    // What went is pictured by this container: the changes being made around it picture it no more.
    void claimPicture(QWidget* gone);
    // Fades in what waited for the fade of what went.
    void comeIn();
    // How long from now something this change moves stays across `view`'s room; `atPlace` set where
    // its own shift would carry it past an edge it waits for.
    double acrossFor(const QWidget& view, bool& atPlace) const;
    // What came inside by an entrance of its own while this one made its change waits till its
    // room is clear.
    void comeWhenClearWithin();

    QWidget& container_;
    Options options_;
    bool changing_ = false;
    // The change being made moves, its sizes on the curve.
    bool changeMoves_ = false;
    bool sizedAround_ = false;
    // From a change that moves to the end of its curve.
    bool running_ = false;
    // The change being played was made at once inside a running one: what it brings or takes comes
    // or goes at once.
    bool atOnce_ = false;
    Animation animation_;
    // The container inside whose change is joining this one's.
    const QWidget* joining_ = nullptr;
    // What the first change of this turn found drawn: nothing is drawn again before the turn
    // ends, so a later change of the same turn moves from there, and what went then is gone.
    bool turn_ = false;
    std::map<QWidget*, Drawn> turnBefore_;
    // The widgets between the container and those inside that played as the turn began.
    std::set<const QWidget*> turnHolders_;
    std::set<QWidget*> turnGone_;
    // What the change being made follows below its depth: the widgets down to the containers inside.
    std::set<const QWidget*> changeHolders_;
    // Where the change being made found what it follows drawn.
    const std::map<QWidget*, Drawn>* changeBefore_ = nullptr;
    QSize turnSize_;
    QPointF turnAt_;
    // The widget the turn's first change glided within, and where it was drawn.
    const QWidget* turnFrame_ = nullptr;
    QPointF turnFrameAt_;
    // The changes made inside the one being made while it moves, each measured again at its end.
    struct Nested {
        QPointer<LayoutMotion> motion;
        Animation animation;
    };
    std::vector<Nested> nested_;
    // A change made inside the one being made left a picture whose room is kept until it has faded.
    bool keepsRoomWithin_ = false;
    // A change made within the one being made, whose size this window takes, left what went fading.
    bool fadesWithin_ = false;
    bool justShown_ = false;
    bool pinned_ = false;
    // A change or its end sizes the container: it tells of the size it leaves once done.
    bool sizing_ = false;
    bool followQueued_ = false;
    bool staticContents_ = false;
    Qt::Orientations axes_;
    QSize target_;
    // The size the container's size follows the curve from, and how long the curve waits first.
    QSize pinFrom_;
    double wait_ = 0;
    // The size the container is pinned at now: a bound other than it was set by the owner.
    QSize pinnedAt_;
    QSize minimum_;
    QSize maximum_;
    // The boxes inside whose size follows the change, deepest last, and the layouts held meanwhile.
    std::vector<Box> boxes_;
    std::vector<QPointer<QWidget>> held_;
    // What the container uncovered as it grew that the boxes above did not let be seen yet.
    QRegion uncovered_;
    std::vector<QPointer<QWidget>> waiting_;
    // The pictures of what went that have not yet faded.
    std::vector<QPointer<QWidget>> fading_;
    // A new order on its way: the pictures of the old one fading, what waits to fade in after
    // them, and the least size the container had before it.
    std::vector<QPointer<QWidget>> reorderPictures_;
    std::vector<QPointer<QWidget>> reordered_;
    std::optional<QSize> reorderMinimum_;
    void endReorderPictures();
};

} // namespace kestrove::app
