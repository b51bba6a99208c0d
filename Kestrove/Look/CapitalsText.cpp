#include "Kestrove/Look/CapitalsText.h"

#include "Kestrove/Look/ControlText.h"
#include "Platform/Text.h"

#include <QLabel>

namespace kestrove::app {

void setCapitalsText(QLabel& label, std::string_view words)
{
    label.setText(qt(platform::uppercased(words)));
    label.setAccessibleName(qt(words));
}

} // namespace kestrove::app
