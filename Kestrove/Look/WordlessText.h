#pragma once

// A text of no words (a separating dot, a bullet, a dash standing for a count not yet known) is
// drawn for the eye: a screen reader would say the character's name.

#include <QString>

class QLabel;

namespace kestrove::app {

bool saysWords(const QString& text);

// `label` is not read while its text holds no words.
void hideWhileWordless(QLabel& label);

} // namespace kestrove::app
