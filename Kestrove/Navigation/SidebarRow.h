#pragma once

// The sidebar's rows: a destination, a Project or a Deliverable with its count badge or trailing
// count; the route dots of a folded category; the hint in an empty category; and the control that
// shows and hides a Project's Deliverables.

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/RowButton.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/SharedEnums.h"
#endif

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFocusEvent;
class QKeyEvent;
class QLabel;
class QPainter;

namespace kestrove::app {

class CountBadge;
class SymbolView;

// Return and Enter press a sidebar control, as Space does.
bool pressesControl(const QKeyEvent& event);
// Takes the Return or Enter a sidebar control presses before the window's shortcuts see it (the
// default action of the page beside the sidebar); says whether it took it.
bool claimsPress(QEvent& event);
// Has Return and Enter press `button`, a control the sidebar holds that is none of its own.
void pressOnReturn(QAbstractButton& button);

// ---- Badge ---------------------------------------------------------------------------------------

// What the badge last settled on. A flipping count that falls to zero keeps a zero in view for
// the hold, so its digits can be seen to flip down.
class BadgeHold {
public:
    static constexpr double holdSeconds = 1.14;

    explicit BadgeHold(std::int64_t count) : last_(count) {}

    // True when the hold starts: a positive count fell to zero on a flipping badge with motion on.
    bool countChanged(std::int64_t old, std::int64_t now, bool flips, bool reduceMotion, bool flapMotion);
    // The hold's end, whenever it comes: nothing is held any more.
    void holdEnded() { last_ = 0; }

    bool visible(std::int64_t count, bool flips) const;
    std::optional<std::int64_t> last() const noexcept { return last_; }

private:
    std::optional<std::int64_t> last_;
};

// The count at the end of a row: shown while positive, or while a flipping count holds its zero.
class SidebarBadge final : public QWidget {
public:
    SidebarBadge(std::int64_t count, bool flips, QWidget* parent = nullptr);
    ~SidebarBadge() override;

    void setCount(std::int64_t count, bool flips);
    std::int64_t count() const noexcept { return count_; }
    bool showing() const;
    CountBadge& badge() const noexcept { return *badge_; }
    // Run once a held zero is let go, so that what the row says leaves its count with it.
    void setOnHoldEnded(std::function<void()> run) { onHoldEnded_ = std::move(run); }

    QSize sizeHint() const override;

private:
    struct Memory;
    // The hold task runs on whether or not the badge is still there.
    static Task<void> hold(std::shared_ptr<Memory> memory);
    void settle(bool animated);

    std::shared_ptr<Memory> memory_;
    std::int64_t count_;
    bool flips_;
    CountBadge* badge_ = nullptr;
    std::function<void()> onHoldEnded_;
};

// ---- Row -----------------------------------------------------------------------------------------

struct SidebarRowLook {
    // A system symbol at the row's start; without one the row's leading view stands there.
    std::optional<std::string> symbol;
    std::string title;
    bool selected = false;
    double indent = 0;
    std::optional<std::int64_t> badge;
    bool badgeFlips = false;
    // Shown only without a badge.
    std::optional<std::string> trailingText;
    // The row's tooltip and the spoken form of the trailing text.
    std::optional<std::string> trailingMeaning;

    friend bool operator==(const SidebarRowLook&, const SidebarRowLook&) = default;
};

// A destination, Project or Deliverable: 30 points high, the whole row a button.
class SidebarRow final : public RowButton {
    Q_OBJECT

public:
    // `leading` (may be null) stands in the symbol's 18-point column and keeps its own clicks.
    SidebarRow(const SidebarRowLook& look, GlideNamespace* selection, QWidget* leading = nullptr,
               QWidget* parent = nullptr);

    // A change of the selection shows on `selectionChange` (see RowButton::setSelected), else at once.
    void apply(const SidebarRowLook& look, const Animation* selectionChange = nullptr);
    const SidebarRowLook& look() const noexcept { return look_; }
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    QWidget* leading() const noexcept { return leading_; }
    SidebarBadge* badge() const noexcept { return badge_; }
    QLabel* titleLabel() const noexcept { return title_; }
    QLabel* trailingLabel() const noexcept { return trailing_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLeading();
    // Its title, then the count or trailing text as shown now.
    void tellName();

    SidebarRowLook look_;
    std::function<void()> action_;
    QWidget* leading_ = nullptr;
    SymbolView* symbol_ = nullptr;
    QLabel* title_ = nullptr;
    SidebarBadge* badge_ = nullptr;
    QLabel* trailing_ = nullptr;
    QWidget* content_ = nullptr;
};

// ---- Expand control ------------------------------------------------------------------------------

// The Project's route dot while its Deliverables are hidden, a chevron in its colour while shown.
class ExpandControl final : public QAbstractButton {
    Q_OBJECT

public:
    ExpandControl(RouteColour route, std::string projectName, bool expanded, QWidget* parent = nullptr);

    // A change of `expanded` turns the chevron on `turning`.
    void apply(RouteColour route, std::string projectName, bool expanded,
               const Animation& turning = Animation::standard());
    bool expanded() const noexcept { return expanded_; }

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RouteColour route_;
    std::string name_;
    bool expanded_;
    // 0 shows the dot, 1 the chevron.
    double turn_;
};

// ---- Symbol button -------------------------------------------------------------------------------

// A plain button that is only its symbol, centred in its frame: no bezel and no wash of its own;
// the whole frame takes clicks. Tab reaches it; a click does not leave the focus on it.
class SymbolButton final : public QAbstractButton {
    Q_OBJECT

public:
    SymbolButton(std::string symbol, double size, double weight, ThemedColor colour, QSize frame,
                 QWidget* parent = nullptr);

    void setSymbol(std::string symbol);
    void setColour(ThemedColor colour);
    const std::string& symbol() const noexcept { return symbol_; }

    QSize sizeHint() const override { return frame_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    std::string symbol_;
    double size_;
    double weight_;
    ThemedColor colour_;
    QSize frame_;
    FocusShown focusShown_;
};

// ---- Folded routes and the empty hint ------------------------------------------------------------

struct FoldedRoutesLook {
    std::vector<RouteColour> dots;
    // "+8": the routes beyond the first four.
    std::optional<std::string> more;

    friend bool operator==(const FoldedRoutesLook&, const FoldedRoutesLook&) = default;
};
FoldedRoutesLook foldedRoutes(const std::vector<RouteColour>& routes);

class FoldedRoutes final : public QWidget {
public:
    explicit FoldedRoutes(const std::vector<RouteColour>& routes, QWidget* parent = nullptr);
    const FoldedRoutesLook& look() const noexcept { return look_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FoldedRoutesLook look_;
};

// "Drag a Project here" beside a dashed circle, in a row's place.
class EmptyCategoryHint final : public QWidget {
public:
    explicit EmptyCategoryHint(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrove::app
