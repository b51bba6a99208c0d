#pragma once

// An accessibility audit of a staged screen, as web projects run axe on every page: it walks what
// Qt's accessibility tree exposes of a window and tells what a screen-reader or keyboard user would
// miss or hear wrong. The galleries and the screenshot mode hand it every screen they stage; what
// it may not fail on is listed, each with its reason, in the one table of its exceptions.

#include <QString>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace kestrove::test {

enum class AuditFault {
    // Takes focus or has an action, and is not named; a sheet, announced without a name; or a
    // filler that a click gives the focus to.
    unnamed,
    // Takes focus or has an action, and says nothing of what it is.
    noRole,
    // A text field without a name (a placeholder is no name).
    unnamedField,
    // Its name holds the text of a view inside it that is still read.
    heardTwice,
    // A text read beside a control named by the same words: the control's title, heard as a text
    // and again as the control's name.
    titleReadTwice,
    // Its description says again its name or a text read beside it: heard once more after the name.
    descriptionRepeats,
    // Its accessible toggle or press leaves it otherwise than a click does, or skips the click its
    // owner listens to.
    toggleIsNotAClick,
    // Checked (or not) on screen, and telling otherwise.
    stateNotTold,
    // An overlay covers the page and Tab still reaches the page beneath.
    pageUnderOverlay,
    // A container named but read as a filler, which screen readers pass over: its name, the words
    // that say what the controls inside it are for ("Show", "How to start"), is never heard.
    nameNotHeard,
    // One choice of several (its check is shared exclusively) read as a check box of its own.
    choiceReadAsCheck,
    // Told checked or selected, read as a push button: a screen reader says neither of a push
    // button, so which choice is current, or whether a filter is on, is never heard.
    choiceReadAsButton,
    // A bare number read right after a heading: the heading's count, heard on its own ("Waiting on
    // you", then "15") rather than with the heading it counts.
    countHeardApart,
    // A list's figure ("01", "2.") read as a text of its own beside the item it numbers: the item
    // is heard without its number, the number without its item.
    figureHeardApart,
    // A text of no words (a separating dot, a drawn symbol's character) read aloud as its
    // character's name; or a name ending in the mark drawn where a letter or a value is missing
    // ("Deliverable ?").
    symbolRead,
    // A mark (a person's avatar, a count's tiles) named by the words of a text beside it, both read.
    markReadTwice,
    // A key hint in the Mac's modifier glyphs ("⇧⌘N"): read as the glyphs' names, not as the keys
    // this platform presses.
    macKeysHeard,
    // Tells a value that Qt's bridge to AT-SPI drops (it has no value or text interface, as a
    // slider's or a field's) and its name does not say it: a screen reader never hears it.
    valueNotHeard,
    // A sheet announced by a heading of its own that is not its title: the words it opens with are
    // a label inside it, not what it asks or is about.
    sheetNotNamedByTitle,
    // Views a layout places one after another read in another order: a note under a control, or a
    // button beside a field, heard before it.
    readOutOfOrder,
    // Tells its fold as expanded or collapsed, and its name or description says it again
    // ("Clients, 3 Projects, folded"): a screen reader hears "folded ... collapsed".
    foldSaidTwice,
    // Views a layout places one after another reached by Tab in another order: a button beside a
    // field, or a row added above "Add another", reached after what stands after it.
    tabOutOfOrder,
    // Nameless, nothing read inside it, no focus, no text and no value: a painted rule, backdrop or
    // spacer that a screen reader still comes upon as an empty element.
    emptyElement,
    // Told as taking the focus, enabled and shown, with no action to take it: Qt's bridge to AT-SPI
    // gives an element the focus a screen reader asks for only through that action, so "focus
    // this" does nothing there (a day of a calendar other than the one the keyboard is on).
    focusNeverTaken,
    // Takes Tab and has no element of its own in the accessibility tree (it is inside a view read
    // as one element, or hidden): the keyboard lands where a screen reader hears nothing.
    focusUnseen,
    // A progress indicator turning on screen with no words beside it that are heard, and not heard
    // itself as busy and named: a screen reader is never told that something loads.
    busyUnheard,
    // A text shown inside an element read as one, or hidden, whose words nothing around it says: a
    // button named by a label that leaves out what it shows, a time or a count no one reads.
    shownNotHeard,
    // A key said as words of the name or description of a control or a row ("Search (Ctrl+F)",
    // "Ctrl+Backspace"): a screen reader reads it sign by sign, and says it once more where the
    // element tells it as the key binding of its action. Its key belongs in that binding alone.
    keyInWords,
    // Tells a key that the desktop keeps for itself (GNOME's window manager resizes the window on
    // Alt+F8): the key never reaches the app, and a user who presses it as told gets something else.
    keyTakenByDesktop,
    // Words told in capitals, as they are drawn ("PROJECTS", "WAITS ON YOU"): a voice spells out
    // capitals letter by letter. A code, a key or an acronym is no word.
    heardInCapitals,
    // Buttons of one name in two or more rows of a list, none telling its row in a description
    // ("Dismiss", "Client"): a screen reader hears the same verb on every row and not what it acts on.
    rowNotTold,
    // A text inside a sheet that says the words the sheet is named by: a screen reader announces
    // the sheet by them as it opens, then reads the title and hears them again.
    sheetNameReadAgain,
    // A nameless container telling a description: a screen reader passes over it as a filler, and
    // the help it carries (a section's note on the view around its rows) is never heard.
    descriptionNotHeard,
    // A dot drawn between the parts of a line told in its description ("Read · 2 possible
    // decisions found", a time's "Mon, Mar 9 · 7:40 AM"): a screen reader says "middle dot" between
    // the parts.
    dotInDescription,
    // A dot drawn between the parts of a table cell's text or of an action's name ("Acme · 2
    // people", "Copy reference KV-3 · v2"): a screen reader says "middle dot" between the parts.
    dotInName,
    // A dot drawn between the parts of a menu item's name ("Larkfield Software · Company admin"):
    // a screen reader says "middle dot" between the parts as the keyboard reaches the item.
    dotInMenuItem,
    // A menu item's help, shown as its tooltip (why it is greyed out), that it does not tell: Qt
    // tells a menu item's tooltip to no one, so a screen reader hears it greyed out and not why.
    menuHelpNotHeard,
    // A refusal the screen took away (mended while the keyboard stayed in its field), still told by
    // the window's announcement: a screen reader going over the window hears a refusal that no
    // longer holds.
    refusalToldAfterItWent,
    // Takes Tab and looks the same whether Tab brought the focus there or the focus is elsewhere:
    // a keyboard user cannot see where the keyboard is.
    focusNotMarked,
    // The ring Tab brings is not all shown: a view that holds it, flush with the control, cuts a
    // side off, or a view laid over it hides some of it.
    focusMarkCut,
    // The ring Tab brings runs through the control's words.
    focusMarkCrossesWords,
    // A scrolling pane Tab stops at while all it holds is in view: its keys scroll nothing, and a
    // screen reader hears the pane's name and nothing of what it holds.
    stopScrollsNothing,
};

struct AuditFinding {
    AuditFault fault;
    // The view's type, "CategoryHeader", and what it is named.
    std::string element;
    std::string name;
    std::string detail;
};

// What the audit finds in `window` and the views inside it, excused or not. A checkable control is
// toggled and clicked with its signals held and is left as it was; an overlay's Tab order is walked,
// each Tab stop is drawn with the focus and without, and the focus is put back.
std::vector<AuditFinding> auditAccessibility(QWidget& window);

// The findings the exceptions do not excuse on `screen`.
std::vector<AuditFinding> unexcused(std::vector<AuditFinding> findings, std::string_view screen);

// Audits `window` as the screen a gallery or the screenshot mode stages under `picture` (its file
// name, the appearance in it or not): once per screen a test stages, since both appearances show
// the same views. An unexcused finding fails the running test.
void auditStagedScreen(QWidget& window, const QString& picture);
// The same for every shown window.
void auditShownScreens(const QString& picture);

// The first words of `told` in capitals, or nothing. A word in capitals has two letters or more and
// no small one; it is heard so when it stands beside another with only spaces between ("WAITS ON
// YOU"), or alone unless it is a code or a key. Codes and keys pass: a word holding a digit or
// joined by hyphens ("KV-18", "B3NO-7RTZ", "ABCD-EFGH"), a staged Project's key ("KV") and the
// acronyms listed ("PR", "AI", "UTC", "JPEG"); a short word does not ("NEW", "ADD").
QString auditWordsInCapitals(const QString& told);

std::ostream& operator<<(std::ostream& out, const AuditFinding& finding);

} // namespace kestrove::test
