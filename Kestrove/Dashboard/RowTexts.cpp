/*
 * Builds labels that let the pointer through, and shows or hides one by whether its text is there.
 */
#include "Kestrove/Dashboard/RowTexts.h"

namespace kestrove::app {

ThemedLabel* rowText(const std::string& text, const ThemedColor& colour, const QFont& font, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void showOptionalText(ThemedLabel& label, const std::optional<std::string>& text)
{
    label.setText(qt(text.value_or(std::string())));
    // Only nullopt hides the label; an empty string that is present leaves it visible.
    label.setVisible(text.has_value());
}

} // namespace kestrove::app
