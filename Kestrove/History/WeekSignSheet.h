#pragma once

// The sheet that shows the member's week as a sign: a live preview on the left; on the right the
// week stepper back through earlier weeks, the "Show names" switch and the buttons that share,
// save or copy the picture.

#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Records/CalendarDate.h"
#include "KestroveKit/Records/PersonalWeek.h"
#include "KestroveKit/Records/WeekSign.h"

#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QStackedWidget;

namespace kestrove::app {

class AppModel;
class IconButton;
class KestroveSwitch;
class LayoutMotion;
class StyledButton;
class ThemedLabel;
class WeekSignView;

// The sheet's state; a new presentation starts from these values.
struct WeekSignSheetState {
    std::optional<PersonalWeek> week;
    bool loading = false;
    std::optional<std::string> problem;
    bool showNames = true;
    bool copied = false;

    friend bool operator==(const WeekSignSheetState&, const WeekSignSheetState&) = default;
};

enum class WeekSignPlaceholder { none, loading, problem };

// What the sheet shows for a state.
struct WeekSignSheetFace {
    // Derived afresh from the week and the switch; none before a week has loaded.
    std::optional<WeekSignContent> content;
    WeekSignPlaceholder placeholder = WeekSignPlaceholder::loading;
    std::string stepperTitle;
    // The week's note, or the problem of a later load with the warning symbol.
    std::string stepperNote;
    bool noteWarns = false;
    bool earlierEnabled = false;
    bool laterEnabled = false;
    bool exportEnabled = false;
    std::string copyLabel;

    friend bool operator==(const WeekSignSheetFace&, const WeekSignSheetFace&) = default;
};

WeekSignSheetFace weekSignSheetFace(const WeekSignSheetState& state);

// The day whose week an arrow loads: seven days before (earlier) or after the shown week's first.
CalendarDate steppedWeekDay(const PersonalWeek& week, bool earlier);

class WeekSignSheet final : public QDialog {
    Q_OBJECT

public:
    explicit WeekSignSheet(AppModel& model, QWidget* parent = nullptr);
    ~WeekSignSheet() override;

    const WeekSignSheetState& state() const noexcept { return state_; }
    const WeekSignSheetFace& face() const noexcept { return face_; }

    void stepEarlier();
    void stepLater();
    void tryAgain();
    void setShowNames(bool on);
    void share();
    void save();
    // True when the picture went on the clipboard; "Copied" then shows for 1.6 s.
    bool copyImage();

    // Loads (a day's week, or the current one) into the sheet, whatever the sheet became meanwhile.
    struct Loads;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void update(WeekSignSheetState state);
    void showFace();
    void showPreview();
    void load(std::optional<CalendarDate> day);

    AppModel& model_;
    WeekSignSheetState state_;
    WeekSignSheetFace face_;
    bool appeared_ = false;
    TaskHandle<void> appearance_;
    TimerHandle copiedReset_;

    QStackedWidget* preview_ = nullptr;
    WeekSignView* sign_ = nullptr;
    QWidget* placeholder_ = nullptr;
    QWidget* loadingBox_ = nullptr;
    QWidget* problemBox_ = nullptr;
    ThemedLabel* stepperTitle_ = nullptr;
    ThemedLabel* stepperNote_ = nullptr;
    // The stepper's words cross-fade, the warning fading in and out as the problem glides aside.
    LayoutMotion* stepperMotion_ = nullptr;
    // What the preview shows (the sign, the loading words, the problem) fades to what comes next.
    LayoutMotion* previewMotion_ = nullptr;
    ThemedLabel* warning_ = nullptr;
    IconButton* earlier_ = nullptr;
    IconButton* later_ = nullptr;
    KestroveSwitch* showNames_ = nullptr;
    QWidget* exports_ = nullptr;
    StyledButton* copy_ = nullptr;
};

} // namespace kestrove::app
