#pragma once

// "See in Concourse ↗": a plain link-like button in one ink that runs its action and refuses a
// second start until one second after the action returned.

#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Design/RGBA.h"

#include <QAbstractButton>

#include <functional>
#include <memory>

namespace kestrove {
class Executor;
}

namespace kestrove::app {

class SeeInConcourseLink final : public QAbstractButton {
public:
    using Action = std::function<Task<void>()>;

    SeeInConcourseLink(std::shared_ptr<Executor> executor, double size, QWidget* parent = nullptr);

    void setInk(ThemedColor ink);
    void setAction(Action action);
    bool running() const noexcept { return *running_; }
    // Starts the action unless it is running.
    void run();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<Executor> executor_;
    Action action_;
    ThemedColor ink_;
    // Shared with the run, which may end after the link is gone.
    std::shared_ptr<bool> running_ = std::make_shared<bool>(false);
};

} // namespace kestrove::app
