#pragma once

// A list of rows kept by id in a layout that keeps its items in order: a vertical box, or a flow of
// chips. A refresh keeps the widget of every id that stays (so its focus, selection, typed text,
// open popovers and hover survive) and updates it in place, makes widgets only for new ids and lets
// the leaving ones go, with whatever was typed in them and not yet committed. The change moves: new
// rows fade in rising from below, leaving rows fade out where they stood while their room closes on
// the same curve (one the closing box would cut off fades outside it), seen only in what is left of
// their room as the rows that stay glide into it (gliding with their box as it glides, the ones
// it would cut off too), new rows unseen under one still gliding away from where they stand (or,
// where the list asks it, coming in once a leaving one still seen there has faded from sight),
// and rows that changed places glide there on the shared layout motion (one going down drawn under
// those it passes, so that their words never lie over each other),
// with the owner's widgets the change moves; under Reduce Motion rows only fade, on the short ease-in-out where the change
// does not keep its curve (a list that follows its record), the leaving ones fading where they
// stood, keeping their room until they have gone (outside the box where a change around took the
// box elsewhere meanwhile), while the rows listed stand still and the new ones wait unseen, taking
// no room, to fade in at their places once those have gone, as every row takes its new place; and on the
// change's own curve, rooms and glides included, where it does. The view decides what the rows show; this only keeps, places and
// animates them.

#include "Kestrove/Controls/Motion.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QBoxLayout;
class QLayout;
class QSpacerItem;
class QWidget;

namespace kestrove::app {

class LayoutMotion;

using RowKey = ArrivalKey;

std::vector<RowKey> rowKeys(const std::vector<std::int64_t>& ids);
// Keys for a list whose repeats are rows of their own (a file taken in twice): the first of an id
// keeps it, and each repeat is told apart by its turn, so that every key is one row.
std::vector<RowKey> distinctRowKeys(const std::vector<RowKey>& ids);

// How long `row`, coming in where one of `going` is still seen (where either is drawn now or
// ends), waits for that one to fade from sight on `animation`; 0 where none of them is seen there.
double waitForLeavingToFade(const QWidget& row, const std::vector<QWidget*>& going, const Animation& animation);

// How a list's rows move.
struct KeyedRowsMotion {
    // How a row comes (from `from`) and goes (to `to`).
    ShiftFade transition{QSizeF(0, 6), QSizeF(0, 0)};
    // The change, and the room a leaving row gives back; the short ease-in-out takes its place
    // under Reduce Motion unless it keeps its curve.
    Animation animation = Animation::gentle();
    // Rows for which this answers true (a section's label among the rows) only fade in and out.
    std::function<bool(const RowKey&)> fadesOnly = {};
    // How far below the box the glide follows: 2 for rows whose parts come and go in them (a card
    // whose steps open under it), each such part only fading where it is marked with a transition
    // of its own. Read as the list's first change plays.
    int depth = 1;
    // A row that comes in where a leaving one is still seen waits until that one has faded from
    // sight: for rows that slide away sideways as others drop in at their place, whose words would
    // lie over each other; elsewhere what comes fades in as what goes slides away.
    bool comesOnceLeavingFaded = false;
    // A leaving row keeps its room until it has faded, which then closes on the change's curve: for
    // a list that something outside any glide follows (a note under the column), which would pass
    // over the rows while they fade.
    bool leavingKeepsRoom = false;
    // A row that comes waits unseen while something is across its room (the box's growing edge, a
    // neighbour gliding through it, a leaving picture over it), then fades in whole: for a list in
    // a box of its own that grows around it, where it would be seen in strips.
    bool comesWhenClear = false;
    // The rows paint nothing of their own, only what they hold: waiting for a box's growing edge,
    // one is clear once the edge has passed its parts, its blank margins being cut unseen.
    bool rowsDrawOnlyParts = false;

    // The motion of a list framed by a box of its own that grows and shrinks around it (a settings
    // card's rows): what comes at its bottom fades in whole, never in strips at the box's edge.
    static KeyedRowsMotion framed()
    {
        KeyedRowsMotion motion;
        motion.comesWhenClear = true;
        motion.rowsDrawOnlyParts = true;
        return motion;
    }
};

class KeyedRows final : public QObject {
    Q_OBJECT

public:
    using Motion = KeyedRowsMotion;

    // The rows are the items of `layout` from `first` on; the items before them, and after them,
    // are the owner's. In a box a leaving row's room closes over the motion and a new row's opens;
    // elsewhere they change at once.
    explicit KeyedRows(QLayout& layout, int first = 0, Motion motion = {});
    ~KeyedRows() override;

    using Make = std::function<QWidget*(const RowKey& id, std::size_t index)>;
    // True when `row` now shows the change; false has it made again in its place, without motion.
    using Update = std::function<bool(const RowKey& id, QWidget& row, std::size_t index)>;

    // The list becomes `ids`, an id listed again after its first place left out (the index that
    // `make` and `update` get is the place in `ids`): `update` runs for every kept row, `make` for
    // every new one. The first list, a hidden list and `animated` false change without motion.
    void setRows(const std::vector<RowKey>& ids, const Make& make, const Update& update = {}, bool animated = true);

    // The rows listed now, in order; leaving ones are not among them.
    const std::vector<QWidget*>& rows() const noexcept { return rows_; }
    QWidget* row(const RowKey& id) const;
    template <class Row> Row* rowAs(const RowKey& id) const { return static_cast<Row*>(row(id)); }
    // The rows still fading out.
    std::vector<QWidget*> leaving() const;
    const std::vector<RowKey>& ids() const noexcept { return ids_; }

    // Drops every row at once (the owner is about to show something else in their place).
    void clear();
    // The rows the last change made wait unseen while something is across their room (the growing
    // edge of their box), then fade in whole: for an owner that plays the list's change in a motion
    // of its own around the box, which measures that change only once it has made it.
    void comeWhenClear();
    // How the next changes move.
    void setMotion(Motion motion) { motion_ = std::move(motion); }
    // The box (the layout's widget, holding nothing but the rows) shows while it holds a row,
    // listed or fading out: shown before its first row comes, hidden once the last has gone. Where a
    // container around plays its layout changes (a popup panel that fits itself to what it shows
    // too), the box comes and goes in it, on one curve: the last rows fade where they stood while
    // their room and the space beside the box close together. Elsewhere it is hidden once its last
    // row has faded where it stood and its room closed. Given a `holder` of the box (a section that
    // shows nothing else then), the holder comes and goes in its place.
    void hidesEmptyBox(QWidget* holder = nullptr);

private:
    void putAt(int at, QWidget& row);
    void list(const std::vector<RowKey>& ids, const Make& make, const Update& update, bool animated);
    void play(bool moves, const std::function<void()>& change);
    void place(const std::vector<RowKey>& ids, const Make& make, const Update& update, bool animated);
    void takeOut(const RowKey& id, QWidget& row, bool animated, bool reduce);
    void forget(const RowKey& id, QWidget& gone);
    bool isHeldBack(const QWidget& row) const;
    // Shows the rows held back and fades them in; false where none was held.
    bool bringInHeldBack();
    // Holds back the rows this turn's change made, for rows that go in another list changed
    // within the same change around.
    void holdBackMade(const QWidget& around);
    // Once none of its rows fades any more, the lists changed with it bring in what they held back.
    void stopFadingWith();
    // What this list held back for the other lists comes in, unless its own rows still fade.
    void stopWaiting();
    // Whether rows of a list other than `except`, changed within `around`'s change, still fade.
    static bool fadesWithin(const QWidget& around, const KeyedRows* except);
    // Whether what this list held back waits for rows that go in the other lists.
    bool isWaitingWith() const { return waitsWith_ && fadesWithin(*waitsWith_, this); }
    // Whether the change showed or hid the box itself; false leaves the rest to `setRows`.
    bool changeBox(const std::vector<RowKey>& ids, const Make& make, const Update& update, bool animated);
    // Lets go of the rows the box went with.
    void dropRows();
    void hideIfEmpty();
    // What comes and goes with the rows: the holder, else the box.
    QWidget* emptyBox() const;
    // Gives the focus that `leaving` held (at its `place` among what Tab reaches in it) to the
    // nearest row that stays, after it first, in the order `before`; else to what follows the list.
    void handOnFocus(QWidget& leaving, std::size_t place, const std::vector<QWidget*>& before,
                     const std::map<QWidget*, QWidget*>& remadeAs);
    int slackIndex() const;
    void giveBackRoom(int height);
    // Closes the room the rows that left kept, on the change's curve.
    void closeRoom(int room);
    // Sets the room the box keeps for the rows that left, as it closes.
    std::function<void(double)> closingRoom();
    // Where the box, closing by `room`, would cut off the leaving `row`, it fades where it stood,
    // outside the box, in its place.
    // `keepsRoom`: standing still, it keeps its room in the box meanwhile.
    void standIn(QWidget& row, int room, bool keepsRoom = false);
    void dropStandIn(QWidget& row);
    // Gives back the room a leaving row standing in outside the box kept; false where it kept none.
    bool dropKeptRoom(const QWidget* row);
    ShiftFade transitionOf(const RowKey& id) const;

    QLayout& layout_;
    // Glides what stays, the rows and the owner's widgets beside them; made with the first list.
    LayoutMotion* glide_ = nullptr;
    // The leaving rows standing in outside the box, to follow its glide once the change has been
    // played.
    std::vector<std::function<void()>> following_;
    // The kept rows the change being made takes down past others, with those: drawn under them.
    std::vector<std::pair<QPointer<QWidget>, std::vector<QPointer<QWidget>>>> crossing_;
    // The rows a change made, to come in once it has been played.
    std::vector<std::pair<QPointer<QWidget>, RowKey>> entering_;
    // While the box goes with its last rows, the rows dropped at once stay drawn in it until the
    // motion around has pictured it.
    bool keepsDropped_ = false;
    std::vector<QPointer<QWidget>> dropped_;
    QBoxLayout* box_;
    int first_;
    Motion motion_;
    bool listed_ = false;
    bool hidesEmptyBox_ = false;
    QPointer<QWidget> holder_;
    std::vector<RowKey> ids_;
    std::vector<QWidget*> rows_;
    // The rows the last change made.
    std::vector<QPointer<QWidget>> made_;
    std::map<RowKey, QPointer<QWidget>> leaving_;
    // Listed rows that wait hidden for the leaving ones to fade (see place).
    std::vector<QPointer<QWidget>> heldBack_;
    // Standing still, lists changed within one change of a container around (that container) come
    // in together: what comes in any waits for what goes in all. The container this turn's change
    // was made within, the one whose lists' leaving rows those held back wait for, and the one
    // within which this list's leaving rows fade.
    QPointer<const QWidget> changedWithin_;
    QPointer<const QWidget> waitsWith_;
    QPointer<const QWidget> fadesWith_;
    // The leaving rows the box would cut off, which fade outside it.
    std::map<QWidget*, QPointer<QWidget>> standIns_;
    // The rooms kept in the box for those that stand in outside it as they fade.
    std::map<const QWidget*, QSpacerItem*> keptRooms_;
    QSpacerItem* slack_ = nullptr;
    // The room the change being played gives back.
    int roomToClose_ = 0;
    // Counts the changes that gave back room: a closing that waited for a motion around starts
    // only for the last.
    int closings_ = 0;
    // Where the layout placed its items before the change (a change of its items forgets it).
    QRect laidOut_;
};

} // namespace kestrove::app
