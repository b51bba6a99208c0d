#include "Kestrove/Shell/StartHeapTrim.h"

#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QEvent>
#include <QWidget>

#include <malloc.h>

#include <utility>

namespace kestrove::app {

void keepLargeBuffersInHeap()
{
    // The largest thresholds the allocator would reach by itself, set at once: a fixed mapping
    // threshold leaves the trimming one at its least, which would hand each freed picture back
    // to the system at once. The heap is trimmed once the start is over.
    constexpr int largestMapped = 32 * 1024 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, largestMapped);
    ::mallopt(M_TRIM_THRESHOLD, 2 * largestMapped);
}

StartHeapTrim::StartHeapTrim(AppModel& model, QWidget& window, std::function<void()> trim,
                             std::function<void()> settled)
    : QObject(&window), model_(&model), executor_(model.executor()), trim_(std::move(trim)),
      settledThen_(std::move(settled))
{
    if (!trim_) trim_ = [] { ::malloc_trim(0); };
    // Every repaint of the window, whichever of its widgets it covers, comes as one update request.
    window.installEventFilter(this);
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::connection) settleIfDone();
    });
}

bool StartHeapTrim::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint) {
        if (!framed_) {
            framed_ = true;
            settleIfDone();
        } else if (settled_) {
            waitForQuiet();
        }
    }
    return false;
}

void StartHeapTrim::settleIfDone()
{
    if (settled_ || !framed_ || !model_) return;
    if (const auto& store = model_->store(); store && store->connection().isConnecting()) return;
    settled_ = true;
    if (settledThen_) std::exchange(settledThen_, {})();
    QPointer<StartHeapTrim> self(this);
    latestTimer_ = executor_->postAfter(latest, [self] {
        if (self) self->trimNow();
    });
    waitForQuiet();
}

void StartHeapTrim::waitForQuiet()
{
    quietTimer_.cancel();
    QPointer<StartHeapTrim> self(this);
    quietTimer_ = executor_->postAfter(quiet, [self] {
        if (self) self->trimNow();
    });
}

void StartHeapTrim::trimNow()
{
    quietTimer_.cancel();
    latestTimer_.cancel();
    if (auto* window = qobject_cast<QWidget*>(parent())) window->removeEventFilter(this);
    trim_();
    deleteLater();
}

} // namespace kestrove::app
