#include "KestroveKit/Agents/SingleRun.h"

namespace kestrove {

namespace {

// Clears the running state when a job fails, so one failure does not block every later run.
struct RunningGuard {
    std::function<void()> release;
    ~RunningGuard()
    {
        if (release) release();
    }
};

} // namespace

Task<bool> runJobs(std::shared_ptr<SingleRun> self, bool keepIfBusy, SingleRun::Job job)
{
    {
        std::lock_guard lock(self->mutex_);
        if (self->running_) {
            if (keepIfBusy) self->again_ = std::move(job);
            co_return false;
        }
        self->running_ = true;
    }
    RunningGuard guard{[self] {
        std::lock_guard lock(self->mutex_);
        self->running_ = false;
        self->again_ = nullptr;
    }};
    while (job) {
        // A caller that stops waiting does not end the job: the next run would start beside it
        // (a second tool run beside the first) and a follow-up kept meanwhile would be lost.
        co_await unaffectedByCancellation(job());
        std::lock_guard lock(self->mutex_);
        job = std::exchange(self->again_, nullptr);
        if (!job) {
            self->running_ = false;
            guard.release = nullptr;
        }
    }
    co_return true;
}

std::shared_ptr<SingleRun> SingleRun::make()
{
    return std::shared_ptr<SingleRun>(new SingleRun());
}

Task<bool> SingleRun::run(bool keepIfBusy, Job job)
{
    return runJobs(shared_from_this(), keepIfBusy, std::move(job));
}

} // namespace kestrove
