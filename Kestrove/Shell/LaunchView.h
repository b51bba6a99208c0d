#pragma once

// What the main window shows while the app launches: the brand bullet over a row of split-flap
// tiles riffling while the workspace loads.

#include <QWidget>

namespace kestrove::app {

class LaunchView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int tileCount = 7;

    explicit LaunchView(QWidget* parent = nullptr);
    ~LaunchView() override;
};

} // namespace kestrove::app
