#pragma once

// The desktop's clipboard, in plain text: the one place the views write to it and tests read it.

#include <string>
#include <string_view>

namespace kestrove::app::Clipboard {

// Replaces whatever the clipboard held with `text` as plain text only.
void copyPlainText(std::string_view text);

// The clipboard's plain text; empty when it holds none.
std::string plainText();

// Replaces whatever the clipboard held with a picture: "image/png" first, then "image/tiff" when
// the TIFF form can be made (the copy counts without it). False, and the clipboard untouched, for
// bytes that are no PNG.
bool copyPNGImage(const std::string& png);

} // namespace kestrove::app::Clipboard
