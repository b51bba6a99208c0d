#pragma once

// The stop that shows the three places work reaches a person, each on a small sample card.

#include <QWidget>

namespace kestrove::app {

class AppModel;
class StoreWatch;

class HowItWorksStop final : public QWidget {
public:
    explicit HowItWorksStop(AppModel& model, QWidget* parent = nullptr);

private:
    void rebuild();

    AppModel& model_;
    QWidget* page_ = nullptr;
};

} // namespace kestrove::app
