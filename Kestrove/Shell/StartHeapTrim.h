#pragma once

// The start decodes every snapshot, lays out the first screen, builds the cards below it and plays
// the board's entrance, letting go of most of those buffers as it goes; the allocator keeps what
// it freed unless told. Once the window has shown its first frame, the first load has its outcome
// and the window has then drawn nothing for a while, the heap gives that back, once. The moment
// the first two hold, the start is settled: what waited for its end is told then.

#include "KestroveKit/Async/Executor.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class QWidget;

namespace kestrove::app {

class AppModel;

// Keeps large buffers (the pictures a fade draws from, each several MiB) in the heap, where by
// default each one is mapped afresh and its pages faulted in as it is drawn, then unmapped as it
// goes: a picture drawn again reuses the room the last one left. Called before any window.
void keepLargeBuffersInHeap();

class StartHeapTrim final : public QObject {
public:
    // The window drew no frame for this long: the start's work is over.
    static constexpr Duration quiet = std::chrono::milliseconds(500);
    // A window that keeps drawing (an endless animation) is trimmed this long after the outcome.
    static constexpr Duration latest = std::chrono::seconds(5);

    // `trim` gives the freed heap back; the allocator's own unless told. `settled`, when given,
    // runs once the start is settled. Goes with `window`.
    StartHeapTrim(AppModel& model, QWidget& window, std::function<void()> trim = {},
                  std::function<void()> settled = {});

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void settleIfDone();
    void waitForQuiet();
    void trimNow();

    QPointer<AppModel> model_;
    std::shared_ptr<Executor> executor_;
    std::function<void()> trim_;
    std::function<void()> settledThen_;
    bool framed_ = false;
    bool settled_ = false;
    TimerHandle quietTimer_;
    TimerHandle latestTimer_;
};

} // namespace kestrove::app
