#pragma once

// The dashed panel at the top of the knowledge rail that invites new sources: a click asks for
// files. It takes no drop itself; files dropped anywhere on the page are the page's.

#include <QAbstractButton>

#include <functional>

namespace kestrove::app {

class HoverFade;

class RailDropZone final : public QAbstractButton {
public:
    explicit RailDropZone(std::function<void()> add, QWidget* parent = nullptr);

    bool hovered() const noexcept { return hovered_; }
    // 0 at rest ... 1 hovered, eased.
    double hoverLevel() const noexcept;

    static constexpr int verticalInset = 22;
    static constexpr int sideInset = 16;
    static constexpr int spacing = 10;
    static constexpr int textSpacing = 2;
    static constexpr double radius = 10;
    static constexpr double borderWidth = 1.5;
    static constexpr double dash = 5;
    static constexpr double gap = 4;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void setHovered(bool hovered);

    bool hovered_ = false;
    HoverFade* fade_ = nullptr;
};

} // namespace kestrove::app
