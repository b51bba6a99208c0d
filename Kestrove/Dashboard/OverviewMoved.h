#pragma once

// "What moved" on a Project's overview page: the hub's lines, one row each in the server's order,
// under a heading that says whether they are new since the user last looked or only the latest.

#ifndef Q_MOC_RUN
#include "Kestrove/Dashboard/OverviewMovedModel.h"
#include "Kestrove/Controls/ControlButton.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "Platform/Calendar.h"
#include "KestroveKit/Async/Executor.h"
#include "Platform/Time.h"
#endif

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <string>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace kestrove::app {

class KeyedRows;

class AppModel;
class OverviewHeading;
class SymbolView;
class ThemedLabel;

// One move: the kind's badge, the headline with its detail, and how long ago. A click opens what
// the line names; a line that names nothing is drawn disabled.
class MovedRow final : public ControlButton<QAbstractButton> {
    Q_OBJECT

public:
    // The wash reaches this far beyond the content on either side.
    static constexpr int bleed = 8;
    static constexpr int rowHeight = 58;

    MovedRow(const HubLine& line, bool quiet, platform::Instant now, std::function<void()> open,
             QWidget* parent = nullptr);

    const MovedRowContent& content() const noexcept { return content_; }
    const HubLine& line() const noexcept { return line_; }
    bool quiet() const noexcept { return quiet_; }
    // The row's time is worked out again from `clock` whenever it is drawn.
    void setClock(std::function<platform::Instant()> clock);
    // Reads the clock now rather than at the next drawing.
    void refreshTime();
    // Another record of the row's line (its identity the same): the row takes its words in place.
    void setLine(const HubLine& line, bool quiet, platform::Instant now, std::function<void()> open);
    void setShowsHairline(bool shows);
    bool showsHairline() const noexcept { return hairline_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    ControlLook lookNow() const override;
    double cornerRadius() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showContent();

    HubLine line_;
    bool quiet_ = false;
    std::function<platform::Instant()> clock_;
    SymbolView* symbol_ = nullptr;
    ThemedLabel* kind_ = nullptr;
    ThemedLabel* headline_ = nullptr;
    ThemedLabel* detail_ = nullptr;
    QLabel* time_ = nullptr;
    MovedRowContent content_;
    std::function<void()> open_;
    bool hairline_ = false;
};

class OverviewMoved final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        // Only its id is read.
        ProjectDetail project;
        // Absent while not loaded or when the server gives none.
        std::optional<ProjectHub> hub;
        // The server offers no hub for this Project.
        bool unavailable = false;
        // False only when the Project is known to have no Tasks.
        bool hasTasks = true;
        platform::Instant now;
        // When given, the heading's and the rows' times are read from it as they are drawn, and
        // again at each minute, rather than from `now`.
        std::function<platform::Instant()> clock;
        platform::Calendar calendar = platform::Calendar::utc();
        std::function<void()> showTimeline;
    };

    // The heading and texts stand this far in from the panel's edges, where the rows' washes
    // reach; a host lines the panel up with its column by letting it out that much.
    static constexpr int bleed = MovedRow::bleed;

    OverviewMoved(AppModel& model, Inputs inputs, QWidget* parent = nullptr);
    ~OverviewMoved() override;

    // `animated` false inside an owner's layout motion, which then plays the rows' change with its own.
    void setInputs(Inputs inputs, bool animated = true);
    const Inputs& inputs() const noexcept { return inputs_; }

    // Opens the Task the line names, else its client request in this Project; else nothing.
    void openLine(const HubLine& line);

    OverviewHeading* heading() const noexcept { return heading_; }
    std::vector<MovedRow*> rows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild(bool animated);
    void showHeading(platform::Instant now);
    // Brings the times up to the clock, then again at the next minute.
    void followClock();

    AppModel& model_;
    Inputs inputs_;
    TimerHandle minute_;
    OverviewHeading* heading_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    // The rows, kept by their lines' ids, so that a row keeps its hover and focus while lines come
    // and go around it; then the message in their place.
    KeyedRows* rows_ = nullptr;
    QWidget* message_ = nullptr;
    // What the body was built from: a store change that leaves it the same keeps its rows, with
    // their hover, focus and a press under way.
    std::string shownBody_;
};

} // namespace kestrove::app
