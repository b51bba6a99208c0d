#pragma once

// Shows the first of several arrangements, in order of preference, whose ideal size (size hint)
// fits the room it is given along the axes it checks; the last one when none fits. The others are
// hidden. It asks for the first arrangement's ideal size and can shrink to the last one's minimum.

#include <QSize>
#include <QWidget>

#include <vector>

class QLayout;

namespace kestrove::app {

// The index of the first ideal size that fits `room` along `axes`; the last index when none fits
// (-1 when there are none).
int firstFittingIndex(const std::vector<QSize>& ideals, QSize room, Qt::Orientations axes);

class FirstFit final : public QWidget {
public:
    explicit FirstFit(Qt::Orientations axes = Qt::Horizontal, QWidget* parent = nullptr);

    // In order of preference; the container takes the widget (or a plain widget holding the layout).
    void addArrangement(QWidget* arrangement);
    void addArrangement(QLayout* arrangement);

    int count() const { return static_cast<int>(arrangements_.size()); }
    QWidget* arrangement(int index) const;
    // The arrangement shown, -1 without any.
    int currentIndex() const noexcept { return current_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int choose(QSize room) const;
    void arrange();

    Qt::Orientations axes_;
    std::vector<QWidget*> arrangements_;
    int current_ = -1;
};

} // namespace kestrove::app
