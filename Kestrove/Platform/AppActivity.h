#pragma once

#include <QObject>

namespace kestrove::app {

// Whether the application is the one the user works in (active) or not.
class AppActivity : public QObject {
    Q_OBJECT
public:
    bool isActive() const { return active_; }

signals:
    // Only when isActive() changes.
    void activeChanged(bool active);

protected:
    AppActivity(bool active, QObject* parent) : QObject(parent), active_(active) {}
    void setActiveState(bool active);

private:
    bool active_;
};

// From the application state the windowing system reports to Qt.
class QtAppActivity final : public AppActivity {
    Q_OBJECT
public:
    explicit QtAppActivity(QObject* parent = nullptr);
};

class ManualAppActivity final : public AppActivity {
    Q_OBJECT
public:
    explicit ManualAppActivity(bool active = true, QObject* parent = nullptr) : AppActivity(active, parent) {}
    void setActive(bool active) { setActiveState(active); }
};

} // namespace kestrove::app
