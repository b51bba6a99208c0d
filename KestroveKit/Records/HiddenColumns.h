#pragma once

#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskSummary.h"

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

namespace kestrove {

// One person's hidden columns of one Project's board. Stages are passed in board order and the
// rules keep it. At least one column always shows: a set that would hide them all hides none.
struct HiddenColumns {
    std::unordered_set<std::int64_t> stageIds;

    std::vector<Stage> visibleStages(const std::vector<Stage>& stages) const;
    std::vector<Stage> hiddenStages(const std::vector<Stage>& stages) const;
    bool isHidden(const Stage& stage, const std::vector<Stage>& stages) const;
    // The stage shows and is not the only one showing.
    bool canHide(std::int64_t stageId, const std::vector<Stage>& stages) const;
    // Only when canHide holds.
    void hide(const Stage& stage, const std::vector<Stage>& stages);
    void show(const Stage& stage) { stageIds.erase(stage.id); }
    void showAll() noexcept { stageIds.clear(); }
    // Without the ids of stages that no longer exist.
    HiddenColumns pruned(const std::vector<Stage>& stages) const;

    // The set in force: a pending change, else the server's list when it is used and present,
    // else the locally kept set, else nothing hidden.
    static HiddenColumns resolve(const std::optional<HiddenColumns>& showing,
                                 const std::optional<std::vector<std::int64_t>>& serverList, bool useServer,
                                 const std::optional<HiddenColumns>& local);
    // A local set is sent once to a server that keeps lists but has never saved this board.
    static bool shouldMigrate(bool serverKeepsList, const std::optional<Instant>& boardSavedAt,
                              const std::optional<HiddenColumns>& local);
    // How many of `tasks` stand in the stage and have their id in `ids`.
    static std::int64_t countInStage(std::int64_t stageId, const std::vector<TaskSummary>& tasks,
                                     const std::unordered_set<std::int64_t>& ids);

    friend bool operator==(const HiddenColumns&, const HiddenColumns&) = default;
};

// Shows a change at once while changes reach the server one at a time: at most one send in flight
// per Project, and changes made meanwhile fold into the newest, which is sent next.
struct HiddenColumnsOutbox {
    // What the board shows while a change is pending.
    std::optional<HiddenColumns> showing;
    bool sending = false;
    // The newest set changed during a send.
    std::optional<HiddenColumns> waiting;

    // Records a change; returns the set to send now, or none while a send is in flight.
    std::optional<HiddenColumns> begin(HiddenColumns set);
    // After a send ended, successfully or not: the set to send next, or none (then idle).
    std::optional<HiddenColumns> finish();
    bool isIdle() const noexcept { return !sending; }

    friend bool operator==(const HiddenColumnsOutbox&, const HiddenColumnsOutbox&) = default;
};

} // namespace kestrove
