#pragma once

// The line under the record's headline that counts the proposals waiting for a decision and
// leads to "Waiting on you": a dashed circle, the count, and the way there at the right edge,
// which darkens while the pointer is over the line.

#include <QAbstractButton>

#include <functional>
#include <string>

namespace kestrove::app {

class HoverFade;

class ProposalsWaitingLine final : public QAbstractButton {
public:
    ProposalsWaitingLine(int count, std::function<void()> open, QWidget* parent = nullptr);

    const std::string& waitingText() const noexcept { return waiting_; }
    bool hovered() const noexcept { return hovered_; }
    // 0 at rest ... 1 hovered, eased.
    double hoverLevel() const noexcept;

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
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void setHovered(bool hovered);
    double linkWidth() const;

    std::string waiting_;
    bool hovered_ = false;
    HoverFade* fade_ = nullptr;
};

} // namespace kestrove::app
