#pragma once

// The Daily brief's split-flap clock, which is also the switch between local and Zulu time, and
// the note line of the brief's sign: the clock, then an optional short text.

#include "KestroveKit/Async/Executor.h"
#include "Platform/Time.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove {
enum class TimeReference;
}

namespace kestrove::app {

class AppModel;
class FlapDisplay;
class ThemedLabel;

// What the clock shows at one refresh.
struct BriefClockFace {
    std::string hours;
    std::string minutes;
    // The "Z" shows; under local time it keeps its room unseen.
    bool zulu = false;
    std::string accessibleName;
    std::string accessibleHint;
    std::string help;

    friend bool operator==(const BriefClockFace&, const BriefClockFace&) = default;
};
// In screenshot mode the clock always reads 07:42.
BriefClockFace briefClockFace(platform::Instant instant, TimeReference reference, std::string_view zoneId,
                              bool screenshotMode);

class BriefClock final : public QAbstractButton {
    Q_OBJECT

public:
    explicit BriefClock(AppModel& model, QWidget* parent = nullptr);
    ~BriefClock() override;

    const BriefClockFace& face() const noexcept { return face_; }
    FlapDisplay& hours() const noexcept { return *hours_; }
    FlapDisplay& minutes() const noexcept { return *minutes_; }
    ThemedLabel& zulu() const noexcept { return *zulu_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void redraw();
    void scheduleMinute();

    AppModel& model_;
    FlapDisplay* hours_ = nullptr;
    FlapDisplay* minutes_ = nullptr;
    ThemedLabel* zulu_ = nullptr;
    BriefClockFace face_;
    TimerHandle minute_;
};

// The clock and, when there is one, the note's text on the same baseline.
class BriefSignNote final : public QWidget {
public:
    BriefSignNote(AppModel& model, std::optional<std::string> text, QWidget* parent = nullptr);

    BriefClock& clock() const noexcept { return *clock_; }
    const std::optional<std::string>& text() const noexcept { return text_; }
    // `words`, given, plays how a note that stays takes new words (a cross-fade on the sign's
    // curve); without, they change at once.
    void setText(std::optional<std::string> text,
                 const std::function<void(QWidget&, const std::function<void()>&)>& words = {});

private:
    BriefClock* clock_ = nullptr;
    std::optional<std::string> text_;
};

} // namespace kestrove::app
