#pragma once

#include "KestroveKit/Async/Task.h"

#include <functional>
#include <memory>
#include <mutex>

namespace kestrove {

// Runs one repeating job at most once at a time. A request that arrives during a run is dropped,
// or kept as the one follow-up run (the last one kept wins). Hold it by shared_ptr.
class SingleRun : public std::enable_shared_from_this<SingleRun> {
public:
    using Job = std::function<Task<void>()>;

    static std::shared_ptr<SingleRun> make();

    // True when this call ran the job and every follow-up kept meanwhile; false at once when a
    // run was going on (the job then kept for later when keepIfBusy, else dropped). Cancelling
    // the caller does not reach the jobs: it still waits for its job and every follow-up.
    // A job that fails ends the run: the failure is passed on and a kept follow-up is dropped,
    // so the next call starts afresh.
    Task<bool> run(bool keepIfBusy, Job job);

private:
    SingleRun() = default;
    friend Task<bool> runJobs(std::shared_ptr<SingleRun> self, bool keepIfBusy, Job job);

    std::mutex mutex_;
    bool running_ = false;
    Job again_;
};

} // namespace kestrove
