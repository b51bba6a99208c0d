#pragma once

// What assistive technologies hear of a view beyond what Qt tells of it: named actions besides
// pressing it ("Move to Top"), whether it is the selected choice of a list, a button's role and
// press for a view that is not a button, that it reads as one element or as a heading, or not at
// all. The view keeps what it is: a button stays a button that presses, a label reads its text.
// Every answer is read from the view each time it is asked for.

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QAbstractButton;
class QKeySequence;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;

namespace kestrove::app {

struct AccessibleAction {
    QString name;
    std::function<void()> run;
};

class AccessibleActions final : public QObject {
public:
    using Source = std::function<std::vector<AccessibleAction>()>;

    // Gives `view` the actions `source` lists (replacing any it had), keeping what else it has.
    static AccessibleActions& attach(QWidget& view, Source source);
    // Those of `view`, made the first time.
    static AccessibleActions& on(QWidget& view);
    // Those of `view`; none without any.
    static AccessibleActions* of(const QObject& view);

    // What a selectable view stands for: one choice of several, a filter that is on or off, or an
    // item of a list (the cards of a board, whose selection may hold several; a Project's list
    // rows, whose one selection is where the keyboard is).
    enum class Choice { oneOfMany, onOff, amongSeveral };
    // Read as selectable, and as selected while `selected` says so: one of many reads as a radio
    // button checked while selected, on or off as a check box; a screen reader says either state
    // only of those roles, none of a push button's. One among several reads as an item of a list,
    // told selected and nothing otherwise (its press still opens what it shows): radio buttons
    // would say a choice that is not there, all checked at once or the rest "not checked".
    AccessibleActions& selectable(std::function<bool()> selected, Choice choice = Choice::oneOfMany);
    // Read as the item the keyboard is on while `current` says so: a row of `list`, which keeps the
    // focus itself while the arrows move its selection, as Qt reads an item view's current item.
    // Asked to take the focus, it gives it to the list, the selection staying where it is.
    AccessibleActions& currentWhile(std::function<bool()> current, QWidget& list);
    // Read as a button whose press runs `press` (a button's press clicks it without one).
    AccessibleActions& pressable(std::function<void()> press);
    // Read as one element of this role: none of the views inside it are read. Without an
    // accessible name of its own it says what they show, in order; the buttons inside it are its
    // actions, under their names.
    AccessibleActions& oneElement(QAccessible::Role role, QString value = {});
    // Of one element, `inner` is read on its own after it, not as part of it: a line the element
    // holds on screen that says something else (a route's confidence line under its stop).
    AccessibleActions& readsApart(QWidget& inner);
    // Its value, asked for each time it is read.
    AccessibleActions& valued(std::function<QString()> value);
    // Read as folding, unfolded while `unfolded` says so: a screen reader says "expanded" or
    // "collapsed".
    AccessibleActions& folds(std::function<bool()> unfolded);
    // Its name, asked for each time it is read: for a view whose words change on screen without
    // anyone naming it again. An accessible name set on the view still wins.
    AccessibleActions& named(std::function<QString()> name);
    // Read as this role, the views inside it read as they are. Read as a menu button
    // (QAccessible::ButtonMenu, here or as one element), it tells that it opens a menu, and its
    // press is offered as showing it.
    AccessibleActions& readAs(QAccessible::Role role);
    AccessibleActions& heading();
    // Says the count shown beside it after its own name, as the screen shows them together
    // ("Acceptance Criteria, 2"); the count is not read on its own. While the count is hidden or
    // shows no figure, it says its name alone.
    AccessibleActions& countedBy(QLabel& count);
    // Read as a group that holds the views inside it, which stay reachable one by one, named by its
    // accessible name (a board column and its cards). `saidInName` are the views inside whose words
    // that name already says (its heading, its count): they are not read again.
    AccessibleActions& group(std::initializer_list<QWidget*> saidInName = {});
    // Its tooltip is not told as its description: the views inside it tell what of it the screen
    // does not show them saying, in their own words (an owner row's help, whose role sentence its
    // caption tells, after the name the row has just read).
    AccessibleActions& helpToldInside();
    bool tellsHelpInside() const noexcept { return helpToldInside_; }
    // Its tooltip is not told as its description while `untold` says so: a help that names the
    // press ("Copy") beside a name that says the press is done ("Copied") would tell two states.
    AccessibleActions& helpUntoldWhile(std::function<bool()> untold);
    bool leavesHelpUntold() const { return helpUntoldWhile_ && helpUntoldWhile_(); }
    // Not read at all.
    AccessibleActions& hidden();
    // Not read while `hidden` says so (a page under an overlay that covers it).
    AccessibleActions& hiddenWhile(std::function<bool()> hidden);
    // Read as modal while `modal` says so (an overlay that covers the page).
    AccessibleActions& modalWhile(std::function<bool()> modal);
    // Read as busy while `busy` says so: a screen reader says that work goes on.
    AccessibleActions& busyWhile(std::function<bool()> busy);
    // How far a meter is filled, of its whole.
    struct Level {
        double value = 0;
        double whole = 0;
    };
    // Read as a meter filled to `level`, asked for each time it is read: a screen reader says how
    // full it is with its name, as the bar shows it, where the name alone leaves it to be worked out.
    AccessibleActions& measures(std::function<Level()> level);

    // Reads every view made from here on through these traits, a button holding views as one
    // button: called as soon as the application exists, since a view keeps the interface it was
    // first read with, and Qt's own reads a button's label again and a hidden view aloud.
    static void install();

    // Tells assistive technologies listening that `view`'s selected state may have changed.
    static void selectionChanged(QWidget& view);
    // Tells them that the keyboard is now on `view`, read as current: a screen reader reads it as
    // it reads a view that took the focus.
    static void currentChanged(QWidget& view);
    // Tells them that `view`, read as folding, has just unfolded or folded.
    static void foldChanged(QWidget& view);
    // Tells them that `view`, read as busy while something says so, has just begun or ended.
    static void busyChanged(QWidget& view);
    // Tells them that `view`, read as a meter, now stands at another level.
    static void levelChanged(QWidget& view);

    std::vector<AccessibleAction> actions() const { return source_ ? source_() : std::vector<AccessibleAction>{}; }
    QStringList names() const;
    // Runs the action of that name; false when the view has none.
    bool run(const QString& name) const;

    const std::function<bool()>& selected() const noexcept { return selected_; }
    Choice choice() const noexcept { return choice_; }
    const std::function<bool()>& expanded() const noexcept { return expanded_; }
    const std::function<void()>& press() const noexcept { return press_; }
    std::optional<QAccessible::Role> role() const noexcept { return role_; }
    bool readsChildren() const noexcept { return readsChildren_; }
    // The views inside it read on their own, those still there.
    std::vector<QWidget*> readApart() const;
    bool isReadApart(const QWidget& inner) const;
    bool isHidden() const { return hidden_ || (hiddenWhile_ && hiddenWhile_()); }
    bool isModal() const { return modalWhile_ && modalWhile_(); }
    bool isCurrent() const { return currentWhile_ && currentWhile_(); }
    // The list that keeps the focus for it while it is current.
    QWidget* currentIn() const { return currentIn_; }
    bool isBusy() const { return busyWhile_ && busyWhile_(); }
    const std::function<Level()>& level() const noexcept { return level_; }
    QString value() const { return liveValue_ ? liveValue_() : value_; }
    QString name() const { return liveName_ ? liveName_() : QString(); }
    // `name` with the count beside it, as `countedBy` says.
    QString withCount(const QString& name) const;

    ~AccessibleActions() override;

private:
    explicit AccessibleActions(QWidget& view);
    // The view's interface, made before it had these, is made again.
    void remake();

    QWidget& view_;
    Source source_;
    std::function<bool()> selected_;
    Choice choice_ = Choice::oneOfMany;
    std::function<bool()> expanded_;
    std::function<void()> press_;
    std::optional<QAccessible::Role> role_;
    bool readsChildren_ = true;
    bool hidden_ = false;
    bool helpToldInside_ = false;
    std::function<bool()> hiddenWhile_;
    std::function<bool()> helpUntoldWhile_;
    std::function<bool()> modalWhile_;
    std::function<bool()> currentWhile_;
    QPointer<QWidget> currentIn_;
    std::function<bool()> busyWhile_;
    std::function<Level()> level_;
    std::vector<QPointer<QWidget>> apart_;
    QPointer<QWidget> count_;
    QString value_;
    std::function<QString()> liveValue_;
    std::function<QString()> liveName_;
};

// `parts` read as one run of words, `separator` between them ("Due today, 3 Tasks"), except that a
// part ending in its own stop ("Handed off the work.") is followed by a space alone: a reader says
// "work. With", not "work., With"; after the end of a sentence the next part begins one ("answer.
// In 3 days"), never a lower-case word after a full stop.
QString joinSpoken(const QStringList& parts, const QString& separator);

// A name, a cell's text, an action's or a menu item's name as heard: the dots drawn between its
// parts ("Acme · 2 people"), and the angle between the steps of a way there ("Settings › Agents"),
// are no word, which a screen reader says as "middle dot" or "right single angle quote"; the parts
// are read as a run ("Acme, 2 people").
QString withoutDrawnDots(const QString& name);

// What a screen reader hears as the name of a view whose `value` AT-SPI does not carry (one with
// no value or text interface): the name, then the value ("Weekly update day, Monday"), the value
// alone when nameless, the name alone when it says the value already.
QString nameWithValue(const QString& name, const QString& value);

// What a screen reader says of `element` as the keyboard comes to it: its name, then its
// description (what it offers besides: a toast's "Try again"). Words for an announcement of an
// element that comes on screen, which then says what the element will say when reached.
QString heardAs(QWidget& element);

// What a fold whose state tells it expanded or collapsed is named: `name` without the pieces that
// say so again ("Clients, 3 Projects, folded" is heard "Clients, 3 Projects", collapsed).
QString foldName(const QString& name);

// Whether `text` says `words` as words of its own, in any case: "Maya Okafor invited you." says
// "Maya Okafor"; "Mayan" does not say "Maya".
bool saysWords(const QString& text, const QString& words);

// A button (or button-like view) standing for one choice of a list, or for a filter that is on or
// off: `selected` is asked each time.
void readAsSelectable(QWidget& view, std::function<bool()> selected,
                      AccessibleActions::Choice choice = AccessibleActions::Choice::oneOfMany);

// A text `painter` draws itself, heard where it is drawn: a view of no look of its own inside
// `painter`, read as `role` and named `text`. Its owner places it over the text.
QWidget* paintedText(QWidget& painter, const QString& text, QAccessible::Role role = QAccessible::StaticText);

// A button that opens a menu of choices and shows the chosen one: read as a combo box whose name
// and value are the choice it shows, labelled by its accessible name (what it is for), as Qt reads
// its own combo boxes here: Orca says "Role for Theo Quill, combo box, Company member", where a
// name that held both was heard again as the value.
void readAsPicker(QAbstractButton& picker);

// A button whose click opens a menu beside it: `show` pops the menu up whenever it is clicked
// (Space and Return included), and the button reads as a menu button, so a screen reader says
// that it opens a menu and offers its press as showing it. Without this, a button that pops a menu
// only in its click handler is heard as one that acts at once.
void opensMenuOnClick(QAbstractButton& button, std::function<void()> show);

// A checkable button whose toggle, asked for by an assistive technology, clicks it as a press
// does: Qt's own toggle flips it without a click, behind the back of an owner that decides what
// it shows. It reads as a check box (a radio button when auto-exclusive) unless it is read as a
// selectable choice.
void toggleByClicking(QAbstractButton& button);

// Names `control` by the title shown beside it (a field's, a switch's or a picker's label) unless
// it has a name of its own, and hides the title while the control's name says its words: the
// title is heard once, as the control's name, not as a text and again as the name.
void nameByTitle(QLabel& title, QWidget& control);
// The same for the one of `controls` that shows, where they take turns in one place (a date's
// button, or its text where it cannot be changed).
void nameByTitle(QLabel& title, std::initializer_list<QWidget*> controls);

// Tells `key` as the key of `control`'s press, as Qt tells a button's own shortcut: its key binding
// and accelerator, which a screen reader says with it. For a key that a QShortcut or the window's
// key handling binds, which Qt ties to no control. `shown`, a tag or cap that shows the key beside
// or inside the control, is not read: the control tells its key.
void tellKey(QWidget& control, const QKeySequence& key);
void tellKey(QWidget& control, const QKeySequence& key, QWidget& shown);
// The key `control` tells: the one told, else a button's own shortcut.
QKeySequence toldKey(const QWidget& control);
// `key`, pressed in `field`, presses `button` beside it, which takes no focus (a password field's
// eye): the field offers the button's press as an action under its name, the key its binding.
void pressesBeside(QLineEdit& field, QAbstractButton& button, const QKeySequence& key);
// `key`, which `field` takes itself, runs `run` (Esc in the command bar's field closes the bar): the
// field offers it as an action under `name`, the key its binding, as a keyed button tells its key.
void tellFieldKey(QLineEdit& field, const QString& name, const QKeySequence& key, std::function<void()> run);

// Shift+F10 asks the view the keyboard is on for its menu from here on, as the menu key does: many
// keyboards have no menu key, and Qt turns that key alone into the request. A view that shows no
// menu leaves the key as it was. Called as soon as the application exists.
void openMenusByShiftF10();

// Gives `control` the help line shown beside it (a switch's note) as its description, and hides
// the line while the control tells it: the help is heard once, after the control it is about,
// whether or not the control takes a press.
void describeByLine(QLabel& line, QWidget& control);
// Of a note beside `control` that only turns to a warning while what was typed breaks its rule
// (a key's hint, whose words stay as they were): the control tells the note's words as its
// description while `refused`, and none otherwise, as a refused field tells why. A screen reader
// speaks a description that comes to the control it is on, so the refusal is heard as it is
// typed; the note is read in its place while the control does not tell it.
void describeRefusalByLine(QLabel& line, QWidget& control, bool refused);

// The views inside `container` that its box layouts line up, directly or through the layouts
// inside them, or a split view's panes, in the order the screen shows them; none where another
// kind of layout (a grid, a stack) places some, whose order is no line to read along. Views are
// read in this order, and Tab goes through them in it.
std::optional<std::vector<QWidget*>> viewsAlongLayout(const QWidget& container);

// Tells that `layout`, which is no box layout, places its items one after another in the order it
// holds them, as a row that wraps does: a line to read along.
void placesItemsInOrder(QLayout& layout);

// The views inside `container` (none that is a window of its own) in the order they are read:
// those its layouts line up go along them, each after the views made just before it that they do
// not place (a field's halo beneath the field), and those made after the last stay last; all in
// the order they were made where no line places them.
std::vector<QWidget*> childViewsAsRead(const QWidget& container);

// Shows `prompt` in the empty field and names the field by it: Qt reads no placeholder as a name,
// and a field without a title has no other. A name given to the field otherwise stays.
void setFieldPrompt(QLineEdit& field, const QString& prompt);
void setFieldPrompt(QPlainTextEdit& field, const QString& prompt);

// Hears every change of state a view tells (a fold opened or folded, a choice selected, work
// begun) while it lives, whether or not an assistive technology listens, which Qt's own events
// reach only while one does: for tests, to observe what a screen reader is told.
class ScopedStateListener {
public:
    using Listener = std::function<void(QWidget& view, const QAccessible::State& changed)>;
    explicit ScopedStateListener(Listener listener);
    ~ScopedStateListener();
    ScopedStateListener(const ScopedStateListener&) = delete;
    ScopedStateListener& operator=(const ScopedStateListener&) = delete;

private:
    Listener previous_;
};

} // namespace kestrove::app
