#pragma once

// The one card look of the decision panes: content padded on every side over a rounded surface
// with a 1-point hairline just inside its edge.

#include <QWidget>

class QVBoxLayout;

namespace kestrove::app {

class DecisionCard final : public QWidget {
public:
    DecisionCard(int padding, double radius, QWidget* parent = nullptr);

    // Where the card's content goes.
    QVBoxLayout* content() const noexcept { return content_; }
    double radius() const noexcept { return radius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* content_;
    double radius_;
};

} // namespace kestrove::app
