#pragma once

class QScrollArea;
class QWidget;

namespace kestrove::app {

// Puts `content` in `area` so that what lies behind both (the page's or the sheet's own ground)
// shows through: a scroll area fills its viewport with the window colour, and `setWidget` turns
// the content's own filling on again, so clearing it before that call does nothing.
void setScrolledContent(QScrollArea& area, QWidget* content);

// Lets `area` show or hide its scroll bars for what its content holds now, in this pass: Qt does it
// on the next turn, so a change of content that brings or takes away a scroll bar would be drawn for
// a frame at the width it had, and then take or give back the bar's room.
void takeScrollBarsRoomNow(QScrollArea& area);

} // namespace kestrove::app
