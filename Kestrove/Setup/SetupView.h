#pragma once

// The setup journey's screen: the rail beside the page of the stop on screen.

#include "KestroveKit/Records/SetupProgress.h"

#include <QPointer>
#include <QWidget>

namespace kestrove::app {

class AppModel;
class SetupRail;

// The view of a stop, made anew each time the stop comes on screen.
QWidget* makeSetupStopView(SetupStop stop, AppModel& model, QWidget* parent);

class SetupView final : public QWidget {
public:
    SetupView(AppModel& model, SetupStop stop, QWidget* parent = nullptr);

    SetupStop stop() const noexcept { return stop_; }
    // The old page fades out while the new one fades in, rising 10 points into place.
    void setStop(SetupStop stop);
    SetupRail* rail() const noexcept { return rail_; }
    QWidget* page() const noexcept { return page_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    AppModel& model_;
    SetupStop stop_;
    SetupRail* rail_ = nullptr;
    QWidget* pageArea_ = nullptr;
    QPointer<QWidget> page_;
};

} // namespace kestrove::app
