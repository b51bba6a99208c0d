#pragma once

// The dot and one line of text that state the store's live connection: sample data, synced (live
// or by polling), offline, signed out or connecting. Shown at the foot of the sidebar.

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Store/ConnectionState.h"
#endif

#include <QWidget>

#include <string>
#include <string_view>

class QLabel;

namespace kestrove {
enum class TimeReference;
}

namespace kestrove::app {

class AppModel;

enum class ConnectionDot { grey, green, orange, blue };

struct ConnectionLineState {
    std::string text;
    ConnectionDot dot = ConnectionDot::grey;
    // The polling note while the line polls; empty otherwise.
    std::string tooltip;

    friend bool operator==(const ConnectionLineState&, const ConnectionLineState&) = default;
};

// Times are clock times only: UTC with its Z under Zulu time, else in the zone and locale given.
ConnectionLineState connectionLineState(bool isSample, const ConnectionState& connection, bool liveUnavailable,
                                        Duration pollWhileDown, TimeReference reference, std::string_view zone,
                                        std::string_view locale);
ConnectionLineState connectionLineState(const AppModel& model);

ThemedColor connectionDotColour(ConnectionDot dot);

class ConnectionLine final : public QWidget {
    Q_OBJECT

public:
    explicit ConnectionLine(AppModel& model, QWidget* parent = nullptr);

    const ConnectionLineState& state() const noexcept { return state_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    AppModel& model_;
    ConnectionLineState state_;
    QLabel* text_ = nullptr;
};

} // namespace kestrove::app
