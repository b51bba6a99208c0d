#pragma once

// What the invitation sheets share: the well their lists sit in, and fitting a sheet to the
// height of what it shows at its fixed width.

#include <QWidget>

class QDialog;
class QLayout;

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

// Fixes the sheet at `width` and at the height its layout asks for there.
void fitInvitationSheet(QDialog& sheet, QLayout& layout, int width);

} // namespace kestrove::app
