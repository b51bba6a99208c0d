#pragma once

// The label of the app's menu-bar item: the product mark and the number of things waiting on the
// user, which turns over like a split-flap tile when the number changes or an agent hands work
// off. The turn is six discrete frames, one every 0.04 s on the executor's clock.

#include "KestroveKit/Async/Executor.h"
#include "Platform/Time.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QFont;

namespace kestrove::app {

// What the scene passes the label.
struct MenuBarLabelInputs {
    std::int64_t count = 0;
    std::optional<platform::Instant> handedOffAt;
    bool animates = false;
    friend bool operator==(const MenuBarLabelInputs&, const MenuBarLabelInputs&) = default;
};

// One frame of the label: the number on show and the vertical scales of the mark and the number.
struct MenuBarLabelFrame {
    std::int64_t shown = 0;
    double kSquash = 1;
    double countSquash = 1;
    friend bool operator==(const MenuBarLabelFrame&, const MenuBarLabelFrame&) = default;
};

// Where the image's parts go, in points: 18 high, the mark then (with a number) 3 points and the
// text; both squash about the horizontal centre line.
struct MenuBarLabelLayout {
    static constexpr double height = 18;
    static constexpr double gap = 3;
    static constexpr double symbolSize = 15;

    double width = 0;
    QRectF mark;
    // Empty below 1.
    QString text;
    QRectF number;

    friend bool operator==(const MenuBarLabelLayout&, const MenuBarLabelLayout&) = default;
};
MenuBarLabelLayout menuBarLabelLayout(const MenuBarLabelFrame& frame, const QFont& font);
// The number's face: monospaced digits at the menu bar's standard size.
QFont menuBarLabelFont();

// The template image of a frame: the mark (a disc with the letter cut out) and the number, in
// `ink` on a clear ground, at `pixelRatio` pixels per point.
QImage menuBarLabelImage(const MenuBarLabelFrame& frame, const QColor& ink, double pixelRatio = 2);

struct MenuBarLabelState;

class MenuBarLabel final {
public:
    // `changed` runs whenever the frame changes.
    MenuBarLabel(std::shared_ptr<Executor> executor, std::function<void()> changed);
    ~MenuBarLabel();
    MenuBarLabel(const MenuBarLabel&) = delete;
    MenuBarLabel& operator=(const MenuBarLabel&) = delete;

    // The first call is the label's first showing: it watches the count once with equal values.
    void setInputs(const MenuBarLabelInputs& inputs);
    const MenuBarLabelInputs& inputs() const noexcept;

    MenuBarLabelFrame frame() const;
    // Follows the count at once, also while a turn still shows the old number.
    std::string accessibilityLabel() const;

    const std::optional<std::int64_t>& held() const noexcept;
    const std::optional<std::int64_t>& latest() const noexcept;
    std::int64_t turns() const noexcept;
    bool turning() const noexcept;

private:
    void countChanged(std::int64_t from, std::int64_t to);
    void handedOffChanged(const std::optional<platform::Instant>& from, const std::optional<platform::Instant>& to);
    bool moves() const;
    void startTurn(std::int64_t from, bool mark, Duration delay);

    std::shared_ptr<Executor> executor_;
    std::shared_ptr<MenuBarLabelState> state_;
    bool shown_ = false;
};

} // namespace kestrove::app
