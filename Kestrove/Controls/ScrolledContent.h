#pragma once

class QScrollArea;
class QString;
class QWidget;

namespace kestrove::app {

// A scroll area takes the keys that scroll what it holds, so it is a Tab stop of its own. Qt reads
// it as a nameless filler, which a screen reader passes over; named, it is read as a pane that says
// what it holds (`heardAs`: the page's title as shown outside it, or the word for the region it
// scrolls; a text it holds is not repeated, or that text would be heard twice).
void nameScrollStop(QScrollArea& area, const QString& heardAs);

// Puts `content` in `area`, named as above (left unnamed when `heardAs` is empty: an area that takes
// no keys, its owner scrolling it, is no stop), so that what lies behind both (the page's or the
// sheet's own ground) shows through: a scroll area fills its viewport with the window colour, and
// `setWidget` turns the content's own filling on again, so clearing it before that call does nothing.
void setScrolledContent(QScrollArea& area, QWidget* content, const QString& heardAs);

// A pane is a Tab stop only while there is something to scroll, since its keys then scroll it;
// where its content fits, Tab goes straight on to the controls it holds, or past it, where it
// stopped on a pane that did nothing and was heard as an empty pane. Only a pane whose keys do more
// than scroll (a list that moves a selection) stays a stop throughout.
void stopOnlyWhileItScrolls(QScrollArea& area);

// Lets `area` show or hide its scroll bars for what its content holds now, in this pass: Qt does it
// on the next turn, so a change of content that brings or takes away a scroll bar would be drawn for
// a frame at the width it had, and then take or give back the bar's room.
void takeScrollBarsRoomNow(QScrollArea& area);

// Lays `area`'s vertical scroll bar over the trailing side of its view, where the content keeps a
// margin at least the bar's width, instead of beside it: the content is laid out at the whole width
// of the view whether the bar shows or not, so a change that brings or takes away the bar moves
// nothing beside it, whichever turn Qt shows or hides the bar on, and the margins stay even where
// nothing scrolls. A style whose bars already lie over the content is left as it is.
void layScrollBarOverContent(QScrollArea& area);

// The room a bar laid over `area`'s content takes at its trailing side: the least margin the content
// keeps there, and on the leading side too, so that it stands as far from either side where nothing
// scrolls.
int laidOverBarRoom(const QScrollArea& area);

// The bar's room and a clear band beside it: the margin a list keeps at either side where its rows
// end in words or buttons at their trailing edge, which would otherwise touch the bar.
int clearOfLaidOverBar(const QScrollArea& area);

} // namespace kestrove::app
