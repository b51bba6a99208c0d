#pragma once

// The app's departure-board clock: hours and minutes on split-flap tiles with a caption naming
// the time reference; a click switches every time in the app between local and Zulu time.

#include "Kestrove/Controls/FlapDisplay.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Async/Executor.h"
#include "Platform/Time.h"

#include <QAbstractButton>
#include <QColor>

#include <set>
#include <string>
#include <string_view>


namespace kestrove {
enum class TimeReference;
}

namespace kestrove::app {

class AppModel;
class ThemedLabel;

// What the clock shows at one instant in one reference.
struct ClockFace {
    std::string time;
    std::set<std::size_t> accentCells;
    // The tiles' label.
    std::string label;
    std::string caption;
    std::string help;
    std::string accessibleName;
    std::string accessibleHint;

    friend bool operator==(const ClockFace&, const ClockFace&) = default;
};
ClockFace clockFace(platform::Instant instant, TimeReference reference, std::string_view zoneId,
                    std::string_view locale);
// From `instant` to the start of the next minute.
Duration untilNextMinute(platform::Instant instant);

class KestroveClock final : public QAbstractButton {
    Q_OBJECT

public:
    enum class Arrangement { stacked, inline_ };

    // Caption point size: 9 beside the tiles, 8.5 under them.
    static double captionPoints(Arrangement arrangement);

    // The caption takes `captionColour` in the appearance the clock is shown in.
    KestroveClock(AppModel& model, FlapSize size, Arrangement arrangement, ThemedColor captionColour,
                  QWidget* parent = nullptr);
    ~KestroveClock() override;

    const ClockFace& face() const noexcept { return face_; }
    FlapDisplay& tiles() const noexcept { return *tiles_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw(bool fadeCaption = false);
    void scheduleMinute();

    AppModel& model_;
    FlapDisplay* tiles_ = nullptr;
    ThemedLabel* caption_ = nullptr;
    Arrangement arrangement_;
    ClockFace face_;
    TimerHandle minute_;
};

} // namespace kestrove::app
