#pragma once

// A sheet is announced by its name as it opens ("Invite your client."), and the heading read after
// it often opens with those words and goes on ("Invite your client. 1 person from Larkfield can see
// it now."): read whole, it says the name twice in a row. It is heard from its next part instead.

class QString;
class QWidget;

namespace kestrove::app {

// `words` without `sheetName` where they open with it as a sentence or a part of their own ("Your
// week. Your week, as a sign." after "Your week"); else `words` as they are.
QString afterSheetName(const QString& words, const QString& sheetName);

// Names `heading`, which shows `words`, by them as heard after the name of the sheet it stands in;
// called once it stands in the sheet, and again as its words or the sheet's name change.
void nameSheetHeading(QWidget& heading, const QString& words);

} // namespace kestrove::app
