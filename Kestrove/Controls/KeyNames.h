#pragma once

// Key hints in this platform's names: the Mac's modifier glyphs (⌘ ⇧ ⌥ ⌃) become the words the
// menus use (Ctrl, Shift, Alt), in Qt's order, joined with "+". Every key hint passes through it.

#include <QKeySequence>

#include <string>
#include <string_view>

class QWidget;

namespace kestrove::app {

// `text` with every Mac chord in it spelled for this platform: "⇧⌘N" gives "Ctrl+Shift+N"; text
// without one comes back as it is.
std::string platformKeyNames(std::string_view text);

// `text` as a screen reader should say it: the platform's chords, and the keys shown as glyphs
// ("↩", "⌫", "⎋", "↑") by name. "⌘↩" gives "Ctrl+Enter", "↩" gives "Enter", "↑↓" gives "Up Down".
std::string spokenKeyNames(std::string_view text);

// The key `text` shows ("⌘↩", "→", "Esc") as the key sequence it stands for, to tell it as a
// control's key.
QKeySequence keySequenceOf(std::string_view text);

// Shows `help` in this platform's names as `control`'s tooltip, and tells the key it gives in
// brackets at its end ("Refresh (⌘R)") as the control's key, which a screen reader says with it.
void setKeyedToolTip(QWidget& control, std::string_view help);

// The words of `help` without the key it gives in brackets at its end: "Refresh (⌘R)" gives
// "Refresh". What names a control whose key is told as its shortcut.
std::string helpWithoutKey(std::string_view help);

// The key `text` shows when it shows nothing else, as this platform names a key pressed with a
// modifier ("Ctrl+Shift+N"); empty for any other text ("KV", "In review", "Ctrl+N to add").
QKeySequence chordShownBy(const QString& text);

// A modifier or lock key (Qt::Key): holding one is no key press of its own.
bool isModifierKey(int key);

} // namespace kestrove::app
