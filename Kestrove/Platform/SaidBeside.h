#pragma once

// A person's mark (an avatar, an agent's mark) is named by the person, and often stands beside a
// text that says the name: read both and the name is heard twice.

#include <QString>

#include <functional>

class QWidget;

namespace kestrove::app {

// Whether a shown label beside `view` (within its parent or its parent's parent) has a text that
// `says` holds true of.
bool labelBeside(const QWidget& view, const std::function<bool(const QString& text)>& says);

// Whether a shown label beside `view` says `words`, alone or within a sentence.
bool saidBeside(const QWidget& view, const QString& words);

// `view` is not read while a label beside it says its name.
void hideWhileSaidBeside(QWidget& view);

} // namespace kestrove::app
