#pragma once

#include "KestroveKit/Async/Executor.h"

#include <QObject>

#include <memory>

namespace kestrove::app {

// When the user last gave input (key, pointer, wheel, touch, pen), on the executor's clock.
class InputActivity {
public:
    virtual ~InputActivity() = default;
    virtual TimePoint lastInput() const = 0;
};

// Notes every input event the application receives, through an event filter on the
// application object. Until the first one, the time it was created counts as the last input.
class EventFilterInputActivity final : public QObject, public InputActivity {
public:
    explicit EventFilterInputActivity(std::shared_ptr<Executor> clock);

    TimePoint lastInput() const override { return lastInput_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<Executor> clock_;
    TimePoint lastInput_;
};

class ManualInputActivity final : public InputActivity {
public:
    explicit ManualInputActivity(TimePoint lastInput = {}) : lastInput_(lastInput) {}
    TimePoint lastInput() const override { return lastInput_; }
    void setLastInput(TimePoint at) { lastInput_ = at; }

private:
    TimePoint lastInput_;
};

} // namespace kestrove::app
