#pragma once

// The small fixes of one timeline day: a counted heading and one line per fix.

#ifndef Q_MOC_RUN
#include "Kestrove/ProjectPages/TimelineSharing.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"
#endif

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QAbstractButton;
class QLabel;

namespace kestrove::app {

class AppModel;
class KeyedRows;
class TimelineShareControls;
struct SmallFixesLook;

// The parts of one small-fix row, for tests and the rows' own wiring.
struct SmallFixRowParts {
    std::int64_t taskId = 0;
    QWidget* row = nullptr;
    // The whole line when the entry is credited; null otherwise.
    QAbstractButton* opener = nullptr;
    QLabel* headline = nullptr;
    QLabel* identifier = nullptr;
    // Null without sharing or without a share.
    TimelineShareControls* share = nullptr;
};

struct TimelineSmallFixesInputs {
    std::vector<TimelineEntry> entries;
    std::optional<TimelineSharing> sharing;
    platform::Instant now;
    platform::Calendar calendar = platform::Calendar::utc();
};

class TimelineSmallFixes final : public QWidget {
    Q_OBJECT

public:
    TimelineSmallFixes(AppModel& model, TimelineSmallFixesInputs inputs, QWidget* parent = nullptr);
    ~TimelineSmallFixes() override;

    // New inputs for the same day; the Tasks whose stop-sharing request runs stay remembered.
    void setInputs(TimelineSmallFixesInputs inputs);
    const TimelineSmallFixesInputs& inputs() const noexcept { return inputs_; }
    const SmallFixesLook& look() const noexcept;

    QLabel* headingLabel() const noexcept { return heading_; }
    const std::vector<SmallFixRowParts>& rows() const noexcept { return rows_; }

    void openTask(std::int64_t taskId);
    void requestShare(std::int64_t taskId);
    // Once at a time per Task; fixes of other Tasks can be stopped meanwhile.
    void stopSharing(std::int64_t taskId);
    bool stopping(std::int64_t taskId) const { return stopping_.contains(taskId); }
    // Called by a stop this view started, while the view lives.
    void stopEnded(std::int64_t taskId);

private:
    void refresh();
    // Keeps the row of every Task that stays; `before`, the look shown, plays the change.
    void rebuild(const SmallFixesLook* before = nullptr);

    AppModel& model_;
    TimelineSmallFixesInputs inputs_;
    std::set<std::int64_t> stopping_;
    std::unique_ptr<SmallFixesLook> look_;
    QLabel* heading_ = nullptr;
    QPointer<QWidget> list_;
    KeyedRows* rowsList_ = nullptr;
    std::vector<SmallFixRowParts> rows_;
};

} // namespace kestrove::app
