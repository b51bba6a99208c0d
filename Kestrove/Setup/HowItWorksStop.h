#pragma once

// The stop that shows the three places work reaches a person, each on a small sample card.

#include <QWidget>

class QLabel;

namespace kestrove::app {

class AppModel;

class HowItWorksStop final : public QWidget {
public:
    explicit HowItWorksStop(AppModel& model, QWidget* parent = nullptr);

private:
    void build();
    void refresh();

    AppModel& model_;
    QWidget* review_ = nullptr;
    QWidget* question_ = nullptr;
    QLabel* brief_ = nullptr;
};

} // namespace kestrove::app
