#pragma once

// A Project's Timeline: what was finished or put in review, newest first and grouped by day, with
// the line where the last reading ended, the work coming next above it and "Earlier" at the foot.
// It loads the timeline (the store marks it read), honours the person and status choices the
// Project screen owns, and redraws from the store's timeline whoever changed it.

#ifndef Q_MOC_RUN
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/ProjectPages/ProjectTimelineModel.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "Platform/Time.h"
#endif

#include <QPointer>
#include <QScrollArea>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace kestrove {
class WorkspaceStore;
}

namespace kestrove::app {

class AppModel;
class KeyedRows;
class LayoutMotion;
class KeyedTaskBase;
class ProgressSpinner;
class TimelineComingNext;
class TimelineEmpty;
class TimelineLink;

class ProjectTimelineView final : public QScrollArea {
    Q_OBJECT

public:
    ProjectTimelineView(AppModel& model, ProjectDetail project, TimelineChoices choices, QWidget* parent = nullptr);
    ~ProjectTimelineView() override;

    // Another Project's id starts a new load; what the store holds for it shows at once.
    void setProject(ProjectDetail project);
    const ProjectDetail& project() const noexcept { return project_; }
    // The owner wrote the choices: read them again.
    void choicesChanged();

    // The Timeline mode's one-line summary, from the store's timeline of the Project.
    static std::string summaryLine(std::int64_t projectId, platform::Instant now, const AppModel& model);

    TimelinePageState pageState() const noexcept { return state_; }
    bool failed() const noexcept { return failed_; }
    bool loadingEarlier() const noexcept { return loadingEarlier_; }
    platform::Instant now() const noexcept { return now_; }
    // The load steps again, as "Try again" runs them.
    void tryAgain();
    void loadEarlier();

    // What shows, for tests: each none while it does not.
    QWidget* loadingRow() const;
    QWidget* failedRow() const;
    TimelineComingNext* comingNext() const noexcept { return comingNext_; }
    TimelineEmpty* emptyState() const noexcept { return empty_; }
    QWidget* listMessage() const;
    QWidget* foot() const;
    TimelineLink* earlierLink() const;
    ProgressSpinner* earlierSpinner() const;
    // The day groups and the marker, in order, with the ids of their sections.
    const std::vector<std::string>& rowIds() const noexcept { return rowIds_; }
    QWidget* row(const std::string& id) const;

    static constexpr int contentMaximumWidth = 1208;

private:
    void recompute();
    void finishLoad(bool loaded);
    void earlierEnded();
    void scheduleMinute();
    QWidget* makeStateRow(bool failedRow);
    QWidget* makeMessage(const TimelineListMessage& message);
    void buildFoot();

    // The page may be gone when the store answers.
    static Task<void> runLoad(std::shared_ptr<WorkspaceStore> store, QPointer<ProjectTimelineView> page,
                              std::int64_t projectId);
    static Task<void> runEarlier(std::shared_ptr<WorkspaceStore> store, QPointer<ProjectTimelineView> page,
                                 std::int64_t projectId);

    AppModel& model_;
    ProjectDetail project_;
    TimelineChoices choices_;
    TimelinePageState state_ = TimelinePageState::loading;
    bool failed_ = false;
    bool loadingEarlier_ = false;
    platform::Instant now_;
    TimerHandle minute_;
    KeyedTaskBase* load_ = nullptr;

    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* loadingRow_ = nullptr;
    QWidget* failedRow_ = nullptr;
    TimelineComingNext* comingNext_ = nullptr;
    TimelineEmpty* empty_ = nullptr;
    std::optional<TimelineListMessage> messageShown_;
    QVBoxLayout* head_ = nullptr;
    KeyedRows* sections_ = nullptr;
    std::vector<std::string> rowIds_;
    std::vector<RowKey> rowKeys_;
    QWidget* foot_ = nullptr;
    TimelineLink* earlier_ = nullptr;
    ProgressSpinner* earlierSpinner_ = nullptr;
    LayoutMotion* footMotion_ = nullptr;
};

} // namespace kestrove::app
