#pragma once

class QLabel;
class QLineEdit;

namespace kestrove::app {

// `drawn`, a text of its own over the empty `field`, shows the field's prompt in its place: the
// field tells it as Qt tells a placeholder, as its description while it shows, unless its name
// says it already. `drawn` itself is not read.
void promptDrawnOver(QLineEdit& field, QLabel& drawn);

} // namespace kestrove::app
