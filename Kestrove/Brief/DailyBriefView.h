#pragma once

// The Daily brief page: its sign, the movement line, the numbered sections, the legend and the
// closing line, one scrolling departure board. It loads the brief itself when it appears and,
// on the first appearance of a day, plays the morning arrival.

#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Design/MorningArrival.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QScrollArea;
class QToolBar;
class QVBoxLayout;

namespace kestrove {
struct DailyBrief;
}

namespace kestrove::app {

class AppModel;
struct DailyBriefInputs;
struct DailyBriefPage;
class KestroveSign;
class KeyedRows;
class LayoutMotion;
class KeyedTaskBase;
class MorningArrivalPlayer;
class MovementLine;

class DailyBriefView final : public QWidget {
public:
    // The five stage categories on the movement line.
    static constexpr int arrivalStops = 5;
    // The page's column, padding included.
    static constexpr int columnWidth = 1240;
    // The arrival's frames are drawn this often while it plays.
    static constexpr Duration frameInterval = std::chrono::milliseconds(16);

    explicit DailyBriefView(AppModel& model, QWidget* parent = nullptr);
    ~DailyBriefView() override;

    // The refresh button, in the window's page toolbar.
    void addPageActions(QToolBar& toolbar);

    const DailyBriefPage& page() const noexcept { return *page_; }
    MorningArrivalPlayer& player() const noexcept { return *player_; }
    const std::optional<std::string>& arrivalDay() const noexcept { return arrivalDay_; }
    bool pageShown() const noexcept { return pageShown_; }
    // The arrival's frame drawn last; none while it does not play.
    const std::optional<MorningArrival::Frame>& frame() const noexcept { return frame_; }
    KestroveSign* sign() const noexcept { return sign_; }
    // The movement line's place; a cut of the arrival replaces it.
    QWidget* movementLine() const noexcept { return movement_; }
    MovementLine* movement() const noexcept { return line_; }
    QWidget* content() const noexcept { return column_; }
    QScrollArea* scrollArea() const noexcept { return scroll_; }

    // Draws the arrival's frame at this moment; the frame loop calls it.
    void drawArrivalFrame();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend Task<void> dailyBriefLoad(QPointer<DailyBriefView> view);

    void appear();
    void disappear();
    void recompute(bool rebuild = false);
    // Anew: a sign made again, in the appearance shown now.
    void rebuildTop(bool anew);
    void rebuildBody();
    void replaceMovementLine();
    void showMovement();
    void followRun();
    void fadeIn();
    void inboxChanged();
    DailyBriefInputs inputs() const;

    AppModel& model_;
    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    QVBoxLayout* stack_ = nullptr;
    QWidget* top_ = nullptr;
    QVBoxLayout* topStack_ = nullptr;
    QWidget* bodyHost_ = nullptr;
    QWidget* body_ = nullptr;
    // The body's sections, legend and closing line, kept while what they show stays.
    KeyedRows* bodyRows_ = nullptr;
    LayoutMotion* bodyMotion_ = nullptr;
    LayoutMotion* topMotion_ = nullptr;
    KestroveSign* sign_ = nullptr;
    QWidget* movement_ = nullptr;
    MovementLine* line_ = nullptr;
    int movementIdentity_ = -1;

    std::unique_ptr<DailyBriefPage> page_;
    std::unique_ptr<DailyBrief> shownBrief_;
    bool built_ = false;
    std::unique_ptr<MorningArrivalPlayer> player_;
    std::optional<std::string> arrivalDay_;
    bool pageShown_ = true;
    std::optional<MorningArrival::Frame> frame_;
    TaskHandle<void> frames_;
    KeyedTaskBase* load_ = nullptr;
    // The inbox's generatedAt last seen; a change reloads the brief.
    std::optional<std::optional<platform::Instant>> inboxGeneratedAt_;
};

} // namespace kestrove::app
