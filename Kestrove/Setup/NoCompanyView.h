#pragma once

// What the workspace's detail shows while the person has no current company: a card that offers
// starting a company or joining one with a code. Each button only asks for its sheet.

#include <QWidget>

namespace kestrove::app {

class AppModel;
class StyledButton;

class NoCompanyView final : public QWidget {
    Q_OBJECT

public:
    explicit NoCompanyView(AppModel& model, QWidget* parent = nullptr);

    QWidget* card() const noexcept { return card_; }
    StyledButton* startButton() const noexcept { return start_; }
    StyledButton* joinButton() const noexcept { return join_; }

    static constexpr int cardWidth = 440;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool appeared_ = false;
    QWidget* card_ = nullptr;
    StyledButton* start_ = nullptr;
    StyledButton* join_ = nullptr;
};

} // namespace kestrove::app
