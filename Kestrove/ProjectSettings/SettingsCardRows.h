#pragma once

// What the labels and fields cards share: the fading "ellipsis" menu of a row and sending a
// change through the Project settings sheet, whose window shows the refusal.

#include "KestroveKit/Async/Task.h"

#include <functional>
#include <string>

class QLineEdit;
class QToolButton;
class QWidget;

namespace kestrove::app {

class ProjectSettingsSheet;

// 22 by 22, no indicator, at 0.55 opacity until its row is hovered (setCardRowHovered).
QToolButton* cardRowMenuButton(const std::string& tooltip, const std::string& accessibleName, QWidget* parent);
void setCardRowHovered(QToolButton* menuButton, bool hovered);

// A frameless field on a clear ground that follows the appearance.
QLineEdit* cardLineEdit(double points, bool medium, QWidget* parent);

// Runs the store operation through the sheet's perform, then tells `done` (when given) the outcome.
void sendFromCard(ProjectSettingsSheet& sheet, std::function<Task<void>()> operation,
                  std::function<void(bool)> done = {});

} // namespace kestrove::app
