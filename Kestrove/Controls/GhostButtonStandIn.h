#pragma once

// Stand-in for the shared ghost button style at size small, until the button styles join.

#include <QString>

class QPushButton;
class QWidget;

namespace kestrove::app {

QPushButton* smallGhostButton(const QString& title, QWidget* parent);

} // namespace kestrove::app
