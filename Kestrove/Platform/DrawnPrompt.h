#pragma once

// A prompt the app draws over an empty field itself, in place of Qt's placeholder, is heard as Qt
// tells a placeholder: as the field's description while it shows.

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace kestrove::app {

// `prompt`, a label drawn over the empty `field`, is told with the field, unless the field's name
// says it already, and is not read itself.
void promptDrawnBy(QLineEdit& field, QLabel& prompt);

// The words of the prompt drawn over `field` while it shows; none otherwise.
QString drawnPrompt(const QWidget& field);

} // namespace kestrove::app
