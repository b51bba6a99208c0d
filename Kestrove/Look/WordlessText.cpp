/*
 * Counts a text as words once it holds a letter or digit, and keeps a label hidden from screen
 * readers until then.
 */
#include "Kestrove/Look/WordlessText.h"

#include "Kestrove/Platform/AccessibleActions.h"

#include <QLabel>

#include <algorithm>

namespace kestrove::app {

bool saysWords(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

void hideWhileWordless(QLabel& label)
{
    AccessibleActions::on(label).hiddenWhile([&label] { return !saysWords(label.text()); });
}

} // namespace kestrove::app
