#pragma once

// A view's own work, tied to its display: a task that starts on the app's executor when the view
// is shown, starts again (the old run cancelled) when its key changes, and is cancelled when the
// view hides or goes away. Work that must outlive the view is spawned on its own instead, holding
// shared state or a QPointer.

#include "KestroveKit/Async/TaskHandle.h"

#include <QObject>

#include <functional>
#include <memory>
#include <utility>

class QWidget;

namespace kestrove::app {

enum class KeyedTaskStart {
    // On every display and on every change of the key while displayed.
    onDisplay,
    // Only on a change of the key while displayed; showing the view starts nothing.
    onKeyChangeOnly,
};

// The part that does not depend on the key. A child of its view (deleted with it); a minimised
// window still counts as displayed, a hidden view or one hidden with its parent does not.
class KeyedTaskBase : public QObject {
public:
    ~KeyedTaskBase() override;

    // The run started last and not yet ended (nor cancelled).
    bool running() const;
    // The run started last; empty before any.
    const TaskHandle<void>& handle() const noexcept { return run_; }

protected:
    KeyedTaskBase(QWidget& view, std::shared_ptr<Executor> executor, KeyedTaskStart start);
    // Called once the subclass is complete: starts at once when the view is already displayed.
    void attach();
    void keyChanged();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    virtual Task<void> makeRun() = 0;
    void shown();
    void hidden();
    void restart();
    void stop();

    QWidget& view_;
    std::weak_ptr<Executor> executor_;
    KeyedTaskStart start_;
    bool displayed_ = false;
    TaskHandle<void> run_;
};

// `run(key)` makes the task; it is a plain function or a lambda calling a coroutine function with
// values (never a capturing lambda that is itself a coroutine). Keys compare with ==.
template<class K> class KeyedTask final : public KeyedTaskBase {
public:
    using Run = std::function<Task<void>(K)>;

    KeyedTask(QWidget& view, std::shared_ptr<Executor> executor, K key, Run run,
              KeyedTaskStart start = KeyedTaskStart::onDisplay)
        : KeyedTaskBase(view, std::move(executor), start), key_(std::move(key)), run_(std::move(run))
    {
        attach();
    }

    const K& key() const noexcept { return key_; }
    void setKey(K key)
    {
        if (key == key_) return;
        key_ = std::move(key);
        keyChanged();
    }

private:
    Task<void> makeRun() override { return run_(key_); }

    K key_;
    Run run_;
};

// Waits like sleepFor, but a cancellation ends the wait early instead of throwing: for steps that
// go on after their view has left. Check isCancelled() afterwards where the step must stop.
Task<void> sleepIgnoringCancellation(Duration delay);

} // namespace kestrove::app
