#pragma once

// A Project's Task labels wherever Tasks appear: the dot in a label's colour, the badge on rows and
// signs, the chips that choose one label, and the items of a "Label" menu.

#include "KestroveKit/Records/TaskLabel.h"

#include <QAbstractButton>
#include <QIcon>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QPainter;
class QRectF;

namespace kestrove::app {

class HoverFade;

class LabelDot final : public QWidget {
public:
    LabelDot(RouteColour colour, qreal size, QWidget* parent = nullptr);

    // The dot as a menu icon: 12 points with an 8-point dot, in the colour itself in every menu
    // state; made once per colour and shared.
    static QIcon menuImage(RouteColour colour);
    static void paint(QPainter& painter, const QRectF& frame, RouteColour colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RouteColour colour_;
    qreal size_;
};

// The badge's measures in its two sizes.
struct LabelBadgeLook {
    double spacing = 6;
    double dotSize = 8;
    double fontSize = 12;
    double leadingPadding = 8;
    double trailingPadding = 9;
    double height = 22;

    friend bool operator==(const LabelBadgeLook&, const LabelBadgeLook&) = default;
};
LabelBadgeLook labelBadgeLook(bool compact);

// A label as a small capsule with its dot and name, never cut short.
class LabelBadge final : public QWidget {
public:
    LabelBadge(TaskLabel label, bool compact, QWidget* parent = nullptr);

    // Shows another label in place.
    void setLabel(TaskLabel label);
    const TaskLabel& label() const noexcept { return label_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TaskLabel label_;
    LabelBadgeLook look_;
};

// One chip of LabelChips.
class LabelChip final : public QAbstractButton {
public:
    LabelChip(TaskLabel label, QWidget* parent = nullptr);

    const TaskLabel& label() const noexcept { return label_; }
    // Eases into the chosen look unless `animated` is off.
    void setChosen(bool chosen, bool animated);
    // 0 not chosen ... 1 chosen, eased.
    double chosenLevel() const noexcept { return chosenLevel_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TaskLabel label_;
    HoverFade* hover_;
    double chosenLevel_ = 0;
};

// A wrapping row of chips, one per label, from which one label is chosen; chips never clear the
// choice.
class LabelChips final : public QWidget {
public:
    LabelChips(std::vector<TaskLabel> labels, QWidget* parent = nullptr);

    std::optional<std::int64_t> selection() const noexcept { return selection_; }
    // An id that no label has chooses no chip.
    void setSelection(std::optional<std::int64_t> labelId);
    // Told of every choice, also of the chip already chosen.
    void onSelect(std::function<void(std::int64_t)> select) { select_ = std::move(select); }
    const std::vector<LabelChip*>& chips() const noexcept { return chips_; }

private:
    std::vector<LabelChip*> chips_;
    std::optional<std::int64_t> selection_;
    std::function<void(std::int64_t)> select_;
};

// One checkable item per label, the current label checked. Picking the checked item does nothing:
// the menu cannot take a label off a Task.
void addLabelMenuItems(QMenu& menu, const std::vector<TaskLabel>& labels, const std::optional<TaskLabel>& current,
                       std::function<void(const TaskLabel&)> pick);

} // namespace kestrove::app
