#pragma once

// "See in Concourse ↗": a plain text button that runs an asynchronous action, then stays disabled
// for one more second so a second press cannot open the page twice; and the same guard on a button
// with the portal's arch.

#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractButton>
#include <QFont>
#include <QPointer>

#include <functional>
#include <memory>

namespace kestrove {
class Executor;
}

namespace kestrove::app {

// A running flag that links of one screen share, so that they run one at a time.
class ConcourseRunning final : public QObject {
    Q_OBJECT

public:
    bool running() const noexcept { return running_; }
    void setRunning(bool running);

signals:
    void runningChanged();

private:
    bool running_ = false;
};

class SeeInConcourseLink final : public QAbstractButton {
    Q_OBJECT

public:
    using Action = std::function<Task<void>()>;

    SeeInConcourseLink(double size, QFont::Weight weight, ThemedColor ink, ThemedColor hoverInk,
                       QWidget* parent = nullptr);

    // The action runs on `executor`, as does the second's wait after it.
    void setAction(std::shared_ptr<Executor> executor, Action action)
    {
        executor_ = std::move(executor);
        action_ = std::move(action);
    }
    // One ink at rest and under the pointer.
    void setInk(ThemedColor ink)
    {
        ink_ = ink;
        hoverInk_ = ink;
        update();
    }
    // Runs under `shared` in place of the link's own flag.
    void setSharedRunning(std::shared_ptr<ConcourseRunning> shared);
    bool running() const noexcept { return shared_ ? shared_->running() : running_; }
    bool hovering() const noexcept { return hovering_; }
    // How far the ink has gone to the hover ink: 0 at rest, 1 under the pointer.
    double hoverLevel() const noexcept { return hoverLevel_; }
    // Ends the running state; the link may be gone by then.
    void finishRunning();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void press();
    void setHovering(bool hovering);

    ThemedColor ink_;
    ThemedColor hoverInk_;
    std::shared_ptr<Executor> executor_;
    Action action_;
    std::shared_ptr<ConcourseRunning> shared_;
    bool running_ = false;
    bool hovering_ = false;
    double hoverLevel_ = 0;
    // Owns the running change of hoverLevel_.
    QPointer<QObject> hoverMotion_;
};

// "See in Concourse" beside the arch, on a small rounded control.
class SeeInConcourseButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit SeeInConcourseButton(QWidget* parent = nullptr);

    void setAction(std::shared_ptr<Executor> executor, SeeInConcourseLink::Action action)
    {
        executor_ = std::move(executor);
        action_ = std::move(action);
    }
    bool running() const noexcept { return running_; }
    void finishRunning();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void press();

    std::shared_ptr<Executor> executor_;
    SeeInConcourseLink::Action action_;
    bool running_ = false;
};

} // namespace kestrove::app
