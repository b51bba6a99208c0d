#pragma once

// The small circular mark of a Task on its way to the timeline: a filled amber disc while it is in
// Review, a ring while it is in progress.

#ifndef Q_MOC_RUN
#include "Kestrove/ProjectPages/TimelineComingNextModel.h"
#endif

#include <QWidget>

namespace kestrove::app {

class ComingNextMark final : public QWidget {
    Q_OBJECT

public:
    ComingNextMark(ComingNextItem item, double size, QWidget* parent = nullptr);

    const ComingNextItem& item() const noexcept { return item_; }
    double markSize() const noexcept { return size_; }
    ComingNextMarkLook look() const { return comingNextMarkLook(item_, size_); }
    void setItem(ComingNextItem item);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ComingNextItem item_;
    double size_;
};

} // namespace kestrove::app
