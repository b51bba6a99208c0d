#pragma once

// The row style of list and sidebar rows: the caller's content over a hover or press wash, with the
// selection highlight behind a chosen row that slides between the rows of one list.

#include "Kestrove/Controls/ControlButton.h"
#include "Kestrove/Platform/AccessibleActions.h"

#include <QPointer>

#include <optional>
#include <vector>

class QVariantAnimation;

namespace kestrove::app {

struct Animation;
class RowButton;

// The rows of one list whose selection highlight slides from row to row. Positions are kept in
// the coordinates of `space`, a widget that holds the rows.
class GlideNamespace final : public QObject {
public:
    explicit GlideNamespace(QWidget& space);

    // The highlight's frame while it slides, in `space`'s coordinates; none when it rests.
    std::optional<QRectF> sliding() const { return sliding_; }
    const QWidget& space() const noexcept { return space_; }
    // The highlight slides on `animation` instead of the standard state change.
    void setAnimation(const Animation& animation) { choice_ = &animation; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class RowButton;
    void join(RowButton& row, double radius);
    void leave(RowButton& row);
    // `row` became selected: slide from the last selected row unless `slide` is false.
    void selected(RowButton& row, bool slide);
    QRectF frameOf(const RowButton& row) const;
    // Whether `row` is drawn fading, by its own look or one of its holders'.
    bool drawnFaded(const QWidget& row) const;
    // Whether the space draws the highlight of `row`, a glide having ended on it as it fades in.
    bool carries(const RowButton& row) const;
    // How far `row` is drawn off its place in the space by the motion looks it and its holders
    // are drawn with.
    QPointF drawnShiftOf(const QWidget& row) const;
    void repaintRows();

    QWidget& space_;
    std::vector<QPointer<RowButton>> rows_;
    QPointer<RowButton> last_;
    QPointer<RowButton> target_;
    // The row a glide ended on while it still fades in.
    QPointer<RowButton> carried_;
    std::optional<QRectF> sliding_;
    std::optional<QRectF> drawn_;  // the sliding frame the rows were last asked to draw
    QRectF from_;
    QRectF to_;
    QVariantAnimation* animation_ = nullptr;
    const Animation* choice_ = nullptr;
    double radius_ = 7;
};

struct RowButtonStyle {
    bool selected = false;
    double radius = 7;
    GlideNamespace* glide = nullptr;
    // Stands for one row of a list that may be the selected one, read as selectable: a row that
    // only acts is a plain button.
    bool choice = true;
    // What its choice is read as: an item of the list, told selected while it is the one shown and
    // nothing otherwise, its press opening it (a sidebar's place, a request, a decision). Read as
    // radio buttons, every other row of the list would be heard "not checked", and a row would
    // offer no press, only a toggle.
    AccessibleActions::Choice reads = AccessibleActions::Choice::amongSeveral;
};

// The fill under a row: the press wash while pressed, else the hover wash while hovered and not
// selected, else clear. The selection highlight goes over it.
ControlLook rowButtonLook(bool pressed, bool hovered, bool selected);

class RowButton : public ControlButton<QAbstractButton> {
    Q_OBJECT

public:
    explicit RowButton(RowButtonStyle style, QWidget* parent = nullptr);

    // The row's label, centred; its colours and font are the caller's. The row takes its clicks.
    void setContent(QWidget* content);
    QWidget* content() const noexcept { return content_; }

    bool selected() const noexcept { return style_.selected; }
    // With `change`, the highlight fades in or out over it where it does not glide; without, it
    // shows or goes at once.
    void setSelected(bool selected, const Animation* change = nullptr);
    // How much of the row's own highlight shows: 0 ... 1.
    double highlightLevel() const noexcept { return highlight_; }
    // For a row on its way out of its list: it draws its own highlight from now on.
    void leaveGlide();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    ControlLook lookNow() const override;
    double cornerRadius() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    RowButtonStyle style_;
    QWidget* content_ = nullptr;
    double highlight_ = 0;
    QPointer<QObject> highlightChange_;
};

} // namespace kestrove::app
