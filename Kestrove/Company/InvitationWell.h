#pragma once

// The well the invitation sheets' lists sit in.

#include <QWidget>

namespace kestrove::app {

// The sunken fill inside a hairline edge, rounded by `radius`.
class InvitationWell final : public QWidget {
public:
    explicit InvitationWell(double radius, QWidget* parent = nullptr) : QWidget(parent), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double radius_;
};

} // namespace kestrove::app
