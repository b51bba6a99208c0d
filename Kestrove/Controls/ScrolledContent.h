#pragma once

class QScrollArea;
class QWidget;

namespace kestrove::app {

// Puts `content` in `area` so that what lies behind both (the page's or the sheet's own ground)
// shows through: a scroll area fills its viewport with the window colour, and `setWidget` turns
// the content's own filling on again, so clearing it before that call does nothing.
void setScrolledContent(QScrollArea& area, QWidget* content);

} // namespace kestrove::app
