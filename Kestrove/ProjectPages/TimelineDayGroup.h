#pragma once

// One day of a Project's timeline: a heading column (the day's stamp, title and counts) beside
// the day's entries and, under them, its small fixes. Entries are kept by Task id, so new inputs
// reach the entry views already shown.

#ifndef Q_MOC_RUN
#include "Kestrove/ProjectPages/ProjectTimelineModel.h"
#include "Kestrove/ProjectPages/TimelineSharing.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"
#endif

#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QFont;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class KeyedRows;
class TimelineEntryView;
class TimelineSmallFixes;

// The rows of the timeline share their leading column and the room after it.
inline constexpr int timelineLabelColumn = 200;
inline constexpr int timelineColumnSpacing = 40;

// A rule `height` high across the widget's top edge.
void paintTimelineTopRule(QWidget& widget, double height, ThemedColor colour);
// The small monospaced capitals of the day stamp and the empty state's kicker.
QFont timelineKickerFont();
// A row's layout: its leading column and the rest, padded `top` and `bottom`.
QHBoxLayout* timelineRowLayout(QWidget& row, int top, int bottom);
// The leading column of a row, added to it: a symbol, then `label`.
QWidget* addTimelineLeadingColumn(QWidget& row, QHBoxLayout& layout, const char* symbol, double symbolSize,
                                  ThemedColor symbolColour, QWidget* label);

struct TimelineDayGroupInputs {
    TimelineDay day;
    platform::Instant now;
    platform::Calendar calendar = platform::Calendar::utc();
    TimeReference reference = TimeReference::local;
    std::optional<TimelineSharing> sharing;
};

class TimelineDayGroup final : public QWidget {
    Q_OBJECT

public:
    TimelineDayGroup(AppModel& model, TimelineDayGroupInputs inputs, QWidget* parent = nullptr);

    void setInputs(TimelineDayGroupInputs inputs);
    const TimelineDayGroupInputs& inputs() const noexcept { return inputs_; }
    const DayGroupTexts& texts() const noexcept { return texts_; }
    // The day's entry views, in order.
    std::vector<TimelineEntryView*> entries() const;
    // None for a day without small fixes.
    TimelineSmallFixes* smallFixes() const noexcept { return small_; }

    static constexpr int entriesMaximumWidth = 720;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

    AppModel& model_;
    TimelineDayGroupInputs inputs_;
    DayGroupTexts texts_;
    QLabel* stamp_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* counts_ = nullptr;
    QVBoxLayout* entriesColumn_ = nullptr;
    KeyedRows* entries_ = nullptr;
    TimelineSmallFixes* small_ = nullptr;
};

} // namespace kestrove::app
