#pragma once

// The text of a source as the reader shows it: wrapped onto as many lines as it needs, with extra
// space between lines, selectable and copyable with the mouse.

#include "Kestrove/Look/ControlText.h"

#include <string>

namespace kestrove::app {

class ReadingText final : public ThemedLabel {
public:
    ReadingText(const std::string& text, const QFont& font, ThemedColor colour, double lineSpacing,
                QWidget* parent = nullptr);

    // The text as given, without the markup that spaces its lines.
    const std::string& plainText() const noexcept { return plain_; }
    void setPlainText(const std::string& text);

private:
    std::string plain_;
    int lineHeight_ = 0;
};

} // namespace kestrove::app
