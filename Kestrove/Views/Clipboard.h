#pragma once

// The desktop's clipboard, in plain text: the one place the views write to it and tests read it.

#include <string>
#include <string_view>

namespace kestrove::app::Clipboard {

// Replaces whatever the clipboard held with `text` as plain text only.
void copyPlainText(std::string_view text);

// The clipboard's plain text; empty when it holds none.
std::string plainText();

} // namespace kestrove::app::Clipboard
