#pragma once

// The restart offers of an update that waits for quit: the sidebar's card and the menu-bar
// panel's row. Both install the newest pending update at the moment of the click.

#include <QWidget>

#include <string>

class QLabel;
class QPushButton;

namespace kestrove::app {

class AppUpdater;

class UpdateCard final : public QWidget {
    Q_OBJECT

public:
    UpdateCard(AppUpdater& updater, const std::string& version, QWidget* parent = nullptr);
    // A later update: the card shows its version in place.
    void setVersion(const std::string& version);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppUpdater& updater_;
    QLabel* title_ = nullptr;
    QLabel* version_ = nullptr;
};

class UpdateRow final : public QWidget {
    Q_OBJECT

public:
    UpdateRow(AppUpdater& updater, const std::string& version, QWidget* parent = nullptr);
    void setVersion(const std::string& version);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppUpdater& updater_;
    QLabel* version_ = nullptr;
};

} // namespace kestrove::app
