#pragma once

// One stage column of a Project board: the stage's stop on the Project's route, a header (name,
// note, arrivals, new-Task button) and a scrolling list of whatever cards the board puts there.
// The column keeps no state of its own: the board applies a new input on every change of its own.

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "Kestrove/Route/RouteKestrove.h"
#include "KestroveKit/Records/Stage.h"
#endif

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace kestrove::app {

class ControlFade;
class EdgeScroller;
struct Animation;
class IconButton;
class ThemedLabel;

// ---- Column --------------------------------------------------------------------------------------

// What the board decides for one column.
struct BoardColumnInput {
    Stage stage;
    RouteColour route = RouteColour::unknown;
    // The number at the route stop.
    std::int64_t count = 0;
    // A drag from another column is over it.
    bool isTargeted = false;
    // The board shows this stage on another screen's request.
    bool isFocused = false;
    // An empty Ready column, drawn narrow.
    bool isSlim = false;
    std::optional<std::string> note;
    // Cards that arrived since the user last looked.
    std::int64_t arrivals = 0;
    // The column offers the new-Task button.
    bool offersAdd = false;

    friend bool operator==(const BoardColumnInput&, const BoardColumnInput&) = default;
};

struct BoardColumnLook {
    std::string name;
    ThemedColor nameColour;
    // Empty: no tooltip.
    std::string nameHelp;
    std::optional<std::string> note;
    // "+3" and its help; none without arrivals.
    std::optional<std::string> arrivalsBadge;
    std::string arrivalsHelp;
    // The new-Task button's tooltip; none without the button.
    std::optional<std::string> addHelp;
    std::optional<std::string> emptyText;
    // Behind and around the column while a drag or the board's focus lights it up.
    ThemedColor wash;
    double borderOpacity = 0;
    double borderWidth = 1;
    std::string accessibleLabel;

    friend bool operator==(const BoardColumnLook&, const BoardColumnLook&) = default;
};

BoardColumnLook boardColumnLook(const BoardColumnInput& input);

// Makes `box` `width` wide; on `animation` (none: at once) its width follows the curve from
// `from` (the width it has now when negative). `held` (what the box holds, when given) keeps the
// wider of the two widths less `heldMargins` meanwhile: it is laid out once and cut off at the
// box's edge. Under Reduce Motion the width is taken at once. `motion` owns the
// running change; one asked for the width it is already on its way to goes on.
void followBoardWidth(QWidget& box, int width, const Animation* animation, int from, QWidget* held, int heldMargins,
                      QPointer<QObject>& motion);

class BoardColumn final : public QWidget {
    Q_OBJECT

public:
    // The wash reaches this far beyond the column's frame on every side without taking room: the
    // widget is that much larger than the column, so neighbours 16 points apart just touch.
    static constexpr int bleed = 8;
    static constexpr double cornerRadius = 12;
    // The list is this much wider than the column on each side, the whole bleed: its cards keep
    // room around their frame for their shadow and for a shake's swing, their frames lining up with
    // the column's.
    static constexpr int cardOutset = bleed;

    // `scroller` is the board's, shared by all its columns; `add` runs the new-Task button.
    BoardColumn(const BoardColumnInput& input, std::shared_ptr<EdgeScroller> scroller, std::function<void()> add,
                QWidget* parent = nullptr);
    ~BoardColumn() override;

    void apply(const BoardColumnInput& input);
    void setAdd(std::function<void()> add) { add_ = std::move(add); }
    // The list's cards, top to bottom. The column takes them; cards it held before and no longer
    // lists are deleted, unless they were given another parent meanwhile. `spaceAbove` (one per
    // card, or none) and `spaceBelow` keep the room of the cards not built there.
    void setCards(const std::vector<QWidget*>& cards, const std::vector<int>& spaceAbove = {}, int spaceBelow = 0);
    // What holds the room above the card at `index` (at cards().size(): below the last card);
    // none where no room is kept.
    QWidget* spaceAt(std::size_t index) const;
    // Between the list's items (8 unless set): items that keep room around their frame need less.
    void setCardSpacing(int spacing);
    // The column's whole width, bleed included; on `animation` (none: at once) it follows the
    // curve from `from` (the width it has now when negative). A column that comes (from 0) or goes
    // (to 0) keeps its cards at their whole width, cut off at its edge, rather than laying them
    // out at each frame.
    void setWidth(int width, const Animation* animation = nullptr, int from = -1);

    const BoardColumnInput& input() const noexcept { return input_; }
    const BoardColumnLook& look() const noexcept { return look_; }
    // "board-column-<stage id>": the column's own coordinate space, in which its cards lie.
    std::string space() const;
    QScrollArea& list() const noexcept { return *list_; }
    const std::vector<QWidget*>& cards() const noexcept { return cards_; }
    IconButton* addButton() const noexcept { return addButton_; }
    RouteKestrove& stop() const noexcept { return *stop_; }
    ThemedLabel& nameLabel() const noexcept { return *name_; }
    ThemedLabel* emptyLabel() const noexcept { return empty_; }
    // The arrivals badge is shown (it may still be fading).
    bool showsArrivals() const;
    ControlFade& lightFade() const noexcept { return *light_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ArrivalsBadge;

    void registerWithScroller();
    void reportArea();

    BoardColumnInput input_;
    BoardColumnLook look_;
    std::shared_ptr<EdgeScroller> scroller_;
    std::function<void()> add_;
    RouteKestrove* stop_ = nullptr;
    ThemedLabel* name_ = nullptr;
    ThemedLabel* note_ = nullptr;
    ArrivalsBadge* arrivals_ = nullptr;
    IconButton* addButton_ = nullptr;
    QScrollArea* list_ = nullptr;
    QVBoxLayout* cardsLayout_ = nullptr;
    ThemedLabel* empty_ = nullptr;
    std::vector<QWidget*> cards_;
    // Kept for the next pass: the ones in use, by the card they stand above.
    std::vector<QWidget*> spaces_;
    std::vector<QWidget*> spaceAt_;
    ControlFade* light_ = nullptr;
    QPointer<QObject> widthMotion_;
};

} // namespace kestrove::app
