#pragma once

// The line under the record's headline that counts the proposals waiting for a decision and
// leads to "Waiting on you": a dashed circle, the count, and the way there at the right edge,
// which darkens while the pointer is over the line.

#include "Kestrove/Controls/ControlButton.h"

#include <functional>
#include <string>

namespace kestrove::app {

class ProposalsWaitingLine final : public ControlButton<QAbstractButton> {
public:
    ProposalsWaitingLine(int count, std::function<void()> open, QWidget* parent = nullptr);

    // Another count, in the line that stands.
    void setCount(int count);
    int count() const noexcept { return count_; }
    const std::string& waitingText() const noexcept { return waiting_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int sideInset = 14;
    static constexpr int verticalInset = 12;
    static constexpr int spacing = 12;
    static constexpr int minimumGap = 12;
    static constexpr int linkSpacing = 6;
    static constexpr double iconSize = 13;
    static constexpr double arrowSize = 10;
    static constexpr double radius = 8;

protected:
    // A raised card, and the way there in the primary ink, while the pointer is over it.
    ControlLook lookNow() const override;
    double cornerRadius() const override { return radius; }
    void paintEvent(QPaintEvent* event) override;

private:
    double linkWidth() const;

    int count_ = 0;
    std::string waiting_;
};

} // namespace kestrove::app
