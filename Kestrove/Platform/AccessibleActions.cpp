#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AnswersReturn.h"
#include "Kestrove/Platform/ScreenReaderPress.h"
#include "Kestrove/Platform/AccessibleLink.h"
#include "Kestrove/Platform/AccessibleCurrent.h"
#include "Kestrove/Platform/AccessibleRow.h"

#include "Kestrove/Platform/AccessibleFocus.h"
#include "Kestrove/Platform/AccessibleTable.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/DrawnPrompt.h"
#include "Kestrove/Platform/NamedInFull.h"
#include "Kestrove/Platform/SaidBeside.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QValidator>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <typeinfo>
#include <utility>
#include <vector>

namespace kestrove::app {
namespace {

// The controls screen readers are pressing, innermost last: a menu a press shows runs its own
// loop, in which the item chosen opens what the press leads to.
std::vector<QPointer<QWidget>>& controlsBeingPressed()
{
    static std::vector<QPointer<QWidget>> pressed;
    return pressed;
}

// The menu a screen reader's press showed, open while its items are chosen one press later, and
// the control it was shown from.
struct MenuPressedOpen {
    QPointer<QWidget> menu;
    QPointer<QWidget> from;
};

MenuPressedOpen& menuPressedOpen()
{
    static MenuPressedOpen shown;
    return shown;
}

class ScreenReaderPress final {
public:
    explicit ScreenReaderPress(QWidget& control) : popupBefore_(QApplication::activePopupWidget())
    {
        controlsBeingPressed().emplace_back(&control);
    }
    ~ScreenReaderPress()
    {
        QPointer<QWidget> control = controlsBeingPressed().back();
        controlsBeingPressed().pop_back();
        if (QWidget* popup = QApplication::activePopupWidget(); popup && popup != popupBefore_ && control)
            menuPressedOpen() = {popup, control};
    }
    ScreenReaderPress(const ScreenReaderPress&) = delete;
    ScreenReaderPress& operator=(const ScreenReaderPress&) = delete;

private:
    QPointer<QWidget> popupBefore_;
};

// A checkable button reads as Qt reads it: one choice of several when its check is shared
// exclusively, a check box otherwise.
QAccessible::Role checkRole(const QAbstractButton& button)
{
    if (qobject_cast<const QCheckBox*>(&button)) return QAccessible::CheckBox;
    if (qobject_cast<const QRadioButton*>(&button)) return QAccessible::RadioButton;
    return button.autoExclusive() || (button.group() && button.group()->exclusive()) ? QAccessible::RadioButton
                                                                                     : QAccessible::CheckBox;
}

// A choice, whatever else it is read as: a screen reader says whether a button is the one chosen,
// or on, only of a radio button or a check box.
QAccessible::Role choiceRole(const AccessibleActions& traits)
{
    switch (traits.choice()) {
    case AccessibleActions::Choice::onOff: return QAccessible::CheckBox;
    case AccessibleActions::Choice::amongSeveral: return QAccessible::ListItem;
    case AccessibleActions::Choice::oneOfMany: break;
    }
    return QAccessible::RadioButton;
}

// The role Qt's own interface gives these views, unless the view's traits say another.
QAccessible::Role traitsRole(const QWidget& view, const AccessibleActions& traits)
{
    if (traits.role()) return *traits.role() == QAccessible::Button && traits.selected() ? choiceRole(traits) : *traits.role();
    if (qobject_cast<const QCheckBox*>(&view)) return QAccessible::CheckBox;
    if (qobject_cast<const QRadioButton*>(&view)) return QAccessible::RadioButton;
    if (traits.selected()) return choiceRole(traits);
    if (const auto* button = qobject_cast<const QAbstractButton*>(&view); button && button->isCheckable())
        return checkRole(*button);
    if (traits.press() || qobject_cast<const QAbstractButton*>(&view)) return QAccessible::Button;
    if (qobject_cast<const QLabel*>(&view)) return QAccessible::StaticText;
    return QAccessible::Client;
}

bool endsWithStop(const QString& text)
{
    static const QString stops = QStringLiteral(".!?:;,\u2026");
    return !text.isEmpty() && stops.contains(text.back());
}

// Whether `text` ends a sentence: a full stop, a question or an exclamation mark, but not the dot
// of an abbreviation ("3 hr.", "e.g."), a short word in lower case or one with dots inside.
bool endsSentence(const QString& text)
{
    if (text.isEmpty() || !QStringLiteral(".!?").contains(text.back())) return false;
    if (text.back() != QLatin1Char('.')) return true;
    const QString word = text.chopped(1).section(QLatin1Char(' '), -1);
    if (word.contains(QLatin1Char('.'))) return false;
    return word.size() > 3 || word != word.toLower();
}

// `part` as it is read after the end of a sentence: as the start of one. A word in lower case
// alone is raised ("in 3 days"); one that keeps capitals inside ("iOS") is left as written.
QString startingSentence(const QString& part)
{
    if (part.isEmpty() || !part.front().isLower()) return part;
    const QString word = part.section(QLatin1Char(' '), 0, 0);
    if (word != word.toLower()) return part;
    return part.front().toUpper() + part.mid(1);
}

} // namespace

QString joinSpoken(const QStringList& parts, const QString& separator)
{
    QString joined;
    for (const QString& part : parts) {
        if (part.isEmpty()) continue;
        if (joined.isEmpty()) {
            joined = part;
        } else if (endsSentence(joined)) {
            joined += QLatin1Char(' ') + startingSentence(part);
        } else {
            joined += (endsWithStop(joined) ? QStringLiteral(" ") : separator) + part;
        }
    }
    return joined;
}

QString withoutDrawnDots(const QString& name)
{
    // The angle drawn between the steps of a way there ("Settings › Agents") is no word either.
    static const QRegularExpression dot(QStringLiteral("\\s+[\u00B7\u203A]\\s+"));
    if (!name.contains(QChar(0x00B7)) && !name.contains(QChar(0x203A))) return name;
    const QStringList parts = name.split(dot, Qt::SkipEmptyParts);
    return parts.size() > 1 ? joinSpoken(parts, QStringLiteral(", ")) : name;
}

namespace {

QString accessibleLabelText(const QLabel& label)
{
    return Qt::mightBeRichText(label.text()) ? QTextDocumentFragment::fromHtml(label.text()).toPlainText()
                                             : label.text();
}

// A button's text as read: "&&" is an ampersand, a single '&' marks the shortcut, as Qt reads it.
QString withoutMnemonic(const QString& text)
{
    QString read;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) read += text.at(++i);
            continue;
        }
        read += text.at(i);
    }
    return read;
}

} // namespace

QString heardAs(QWidget& element)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&element);
    if (!face) return {};
    return joinSpoken({face->text(QAccessible::Name).simplified(), face->text(QAccessible::Description).simplified()},
                      QStringLiteral(". "));
}

QString nameWithValue(const QString& name, const QString& value)
{
    const QString said = value.simplified();
    if (said.isEmpty() || saysWords(name, said)) return name;
    if (name.simplified().isEmpty()) return said;
    // A value set apart by dots that leads with what the name says already (the "KV-18" of a stop
    // titled "KV-18 Record work") is heard from its next part. Only its lead: a later part the name
    // happens to hold as a word (a Project named Harbour beside "Harbour login") is another thing.
    static const QRegularExpression drawnDot(QStringLiteral("\\s+\u00B7\\s+"));
    QStringList parts = said.split(drawnDot, Qt::SkipEmptyParts);
    if (parts.size() > 1 && saysWords(name, parts.front())) parts.removeFirst();
    return joinSpoken({name, parts.join(QStringLiteral(" \u00B7 "))}, QStringLiteral(", "));
}

bool saysWords(const QString& name, const QString& words)
{
    if (words.isEmpty()) return false;
    for (qsizetype at = name.indexOf(words, 0, Qt::CaseInsensitive); at >= 0;
         at = name.indexOf(words, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + words.size();
        if ((at == 0 || !name.at(at - 1).isLetterOrNumber()) && (end == name.size() || !name.at(end).isLetterOrNumber()))
            return true;
    }
    return false;
}

namespace {

QString spokenWords(const QString& text);
QString wordsAlone(const QString& text);

} // namespace

QString foldName(const QString& name)
{
    static const QStringList foldWords = {QStringLiteral("folded"), QStringLiteral("unfolded"),
                                          QStringLiteral("expanded"), QStringLiteral("collapsed")};
    QStringList kept;
    for (const QString& piece : name.split(QLatin1Char(',')))
        if (!foldWords.contains(wordsAlone(piece), Qt::CaseInsensitive)) kept << piece.trimmed();
    return kept.size() == name.count(QLatin1Char(',')) + 1 ? name : joinSpoken(kept, QStringLiteral(", "));
}

namespace {

QString spokenWords(const QString& text)
{
    QString words = (Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text).simplified();
    while (words.endsWith(QLatin1Char(':'))) words.chop(1);
    return words;
}

// Its words with one space where any run of stops and signs stood between them.
QString wordsAlone(const QString& text)
{
    QString words;
    for (const QChar c : spokenWords(text)) {
        if (c.isLetterOrNumber())
            words += c;
        else if (!words.isEmpty() && !words.endsWith(QLatin1Char(' ')))
            words += QLatin1Char(' ');
    }
    return words.trimmed();
}

constexpr const char* namedInFullMark = "kestroveNamedInFull";

// `text` heard after words that say some of it: a text of parts set apart by dots ("Local time ·
// UTC" under a clock named "Local time, 10:00 AM", "Note · Feb 27" beside a row named "Pricing
// thoughts, Note") adds only the parts `isSaid` leaves out.
QString partsLeft(const QString& text, const std::function<bool(const QString&)>& isSaid)
{
    static const QRegularExpression dots(QStringLiteral("\\s*[\u00B7\u2022]\\s*"));
    const QStringList parts = text.split(dots, Qt::SkipEmptyParts);
    if (parts.size() < 2) return text;
    QStringList left;
    for (const QString& part : parts)
        if (!isSaid(part)) left << part;
    return left.size() == parts.size() ? text : joinSpoken(left, QStringLiteral(", "));
}

// What a view tells of itself after its name: the description given to it, or else its tooltip,
// as Qt reads one, unless the tooltip only says again what the name says (an icon button's
// tooltip is its name; an elided text's tooltip is the whole text) or what a text beside it says
// (a disabled button's help that the line beside it gives), or what a view holding it tells as
// its own (a heading's help, told by the group the focus comes into). Of a description or tooltip
// of parts set apart by dots, the parts the name says are not told again.
QString ownDescription(const QWidget& view, const QString& name)
{
    const QString nameWords = wordsAlone(name);
    const auto saidByName = [&nameWords](const QString& part) { return saysWords(nameWords, wordsAlone(part)); };
    if (!view.accessibleDescription().isEmpty())
        return partsLeft(view.accessibleDescription(), saidByName);
    if (const auto* traits = AccessibleActions::of(view);
        traits && (traits->tellsHelpInside() || traits->leavesHelpUntold()))
        return {};
    // The key a tooltip shows in brackets ("Refresh (Ctrl+R)") is told as the view's key.
    const QString key = toldKey(view).toString(QKeySequence::NativeText);
    QString shownTip = view.toolTip();
    if (!key.isEmpty()) shownTip.replace(QStringLiteral(" (") + key + QLatin1Char(')'), QString());
    const QString tip = spokenWords(shownTip);
    // Its stops may differ ("Copy branch name: x" beside "Copy branch name, x"): the words are heard.
    if (tip.isEmpty() || saysWords(nameWords, wordsAlone(tip))) return {};
    // So may their order ("~5860 tokens of 8000" on a bar heard "Context size, 5860 of 8000 tokens").
    const QStringList tipWords = wordsAlone(tip).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (std::all_of(tipWords.begin(), tipWords.end(), [&nameWords](const QString& word) { return saysWords(nameWords, word); }))
        return {};
    if (labelBeside(view, [&tip](const QString& text) { return saysWords(spokenWords(text), tip); })) return {};
    // A tip that leads with words the name says, set off by a colon ("Open on GitHub: <address>"
    // beside "Pull request 42, Open on GitHub"), is heard from after the colon.
    if (const qsizetype colon = tip.indexOf(QStringLiteral(": "));
        colon > 0 && saysWords(nameWords, wordsAlone(tip.left(colon))))
        return partsLeft(tip.mid(colon + 2), saidByName);
    // A tip that opens with the name as a sentence of its own ("New Task. It starts in Backlog …")
    // is heard from its next sentence: the name was heard just before it.
    if (const QString lead = spokenWords(name) + QStringLiteral(". ");
        !nameWords.isEmpty() && tip.size() > lead.size() && tip.startsWith(lead, Qt::CaseInsensitive))
        return partsLeft(tip.mid(lead.size()), saidByName);
    for (const QWidget* holder = view.parentWidget(); holder; holder = holder->isWindow() ? nullptr : holder->parentWidget())
        if (spokenWords(holder->accessibleDescription()) == tip) return {};
    // A nameless holder is read as a filler: its tooltip is heard through the views it holds, when
    // they tell it ("Also waiting on ..." and the rest of the tip as that line's description, or
    // after a link's own).
    if (nameWords.isEmpty()) {
        QStringList told;
        for (const QWidget* inside : view.findChildren<const QWidget*>()) {
            if (!inside->isVisibleTo(&view)) continue;
            if (const auto* label = qobject_cast<const QLabel*>(inside))
                told << (label->accessibleName().isEmpty() ? label->text() : label->accessibleName());
            told << inside->accessibleDescription();
        }
        if (saysWords(wordsAlone(told.join(QLatin1Char(' '))), wordsAlone(tip))) return {};
    }
    return partsLeft(shownTip, saidByName);
}

constexpr const char* namingTitleMark = "kestroveNamingTitle";

// The title shown beside a control that names it (nameByTitle), kept with the control.
class NamingTitle final : public QObject {
public:
    NamingTitle(QLabel& title, QWidget& control) : QObject(&control), title_(&title)
    {
        setObjectName(QString::fromLatin1(namingTitleMark));
    }
    const QLabel* title() const { return title_; }

private:
    QPointer<QLabel> title_;
};

// The help of the title that names `control`, while the title is not read: a pointer over the
// title shows it, and a screen reader, which never comes upon the title, hears it with the control.
QString titleHelp(const QWidget& control)
{
    for (const QObject* child : control.children()) {
        const auto* naming =
            child->objectName() == QLatin1String(namingTitleMark) ? dynamic_cast<const NamingTitle*>(child) : nullptr;
        const QLabel* title = naming ? naming->title() : nullptr;
        if (!title) continue;
        const auto* traits = AccessibleActions::of(*title);
        const QString help = spokenWords(title->toolTip());
        if (!traits || !traits->isHidden() || wordsAlone(help) == wordsAlone(title->text())) return {};
        return title->toolTip();
    }
    return {};
}

// What a view tells after its name: its own description, and the help of a title naming it that
// is not read, unless that says again what the name or its own description says; of a help in
// parts ("Estimate · Number. …" beside a field named "Estimate"), the parts the name says are not.
// The dots drawn between the parts left ("Mon, Mar 9 · 7:40 AM") are heard as a run of the parts,
// as in a name.
QString toldDescription(const QWidget& view, const QString& name)
{
    const QString own = ownDescription(view, name);
    const QString nameWords = wordsAlone(name);
    const QString help = partsLeft(titleHelp(view), [&nameWords](const QString& part) {
        return saysWords(nameWords, wordsAlone(part));
    });
    const QString helpWords = wordsAlone(help);
    if (helpWords.isEmpty() || saysWords(nameWords, helpWords) || saysWords(wordsAlone(own), helpWords))
        return withoutDrawnDots(own);
    return withoutDrawnDots(joinSpoken({own, help}, QStringLiteral(". ")));
}

// What the views inside `view` say, in the order they are read: each shown view that is read says
// its name; a view without one says what the views inside it show. A view not read says nothing.
// A button says the words it shows: its name, which may say what it does ("Copy branch name,
// kes-41"), is the action the element offers for it.
// Whether `view`, inside the one element `root`, is read on its own instead of as part of it.
bool readApartFrom(const QWidget& root, const QWidget& view)
{
    const auto* traits = AccessibleActions::of(root);
    return traits && traits->isReadApart(view);
}

// The outermost element that reads `view` apart, as the view's parent where it stands deeper
// inside it (a step's chip inside its line): a screen reader finds it where the element lists it.
QAccessibleInterface* parentReadingApart(const QWidget& view)
{
    if (view.isWindow()) return nullptr;
    QWidget* reading = nullptr;
    for (QWidget* up = view.parentWidget(); up; up = up->isWindow() ? nullptr : up->parentWidget())
        if (const auto* traits = AccessibleActions::of(*up); traits && traits->isReadApart(view)) reading = up;
    return reading && reading != view.parentWidget() ? QAccessible::queryAccessibleInterface(reading) : nullptr;
}

// The outermost element read as one that holds `inner` unread, none when `inner` is read itself:
// its name is what a screen reader hears while the keyboard is on `inner`.
QWidget* oneElementHolding(const QWidget& inner)
{
    QWidget* holding = nullptr;
    std::vector<const QWidget*> path{&inner};
    for (QWidget* up = inner.parentWidget(); up && !path.back()->isWindow(); up = up->parentWidget()) {
        if (const auto* traits = AccessibleActions::of(*up)) {
            const auto apart = std::find_if(path.begin(), path.end(),
                                            [traits](const QWidget* view) { return traits->isReadApart(*view); });
            // A view read apart is read itself, and an element read as one inside it still holds
            // `inner` (a route's confidence line, which holds its time).
            if (apart != path.end()) {
                if (holding && holding != *apart && !(*apart)->isAncestorOf(holding)) holding = nullptr;
            } else if (!traits->readsChildren()) {
                holding = up;
            }
        }
        path.push_back(up);
    }
    return holding;
}

constexpr const char* focusHeardAsElementMark = "kestroveFocusHeardAsElement";
constexpr const char* pressOfferedMark = "kestrovePressOfferedByElement";

// The element read as one whose focus `inner` is heard as, none when it is read itself.
QWidget* elementHeardFor(const QWidget& inner)
{
    return inner.property(focusHeardAsElementMark).toBool() ? oneElementHolding(inner) : nullptr;
}

// The view inside `element` heard as it through which Tab comes into it, none where Tab does not.
QWidget* tabStopInside(const QWidget& element)
{
    for (QWidget* view : element.findChildren<QWidget*>())
        if ((view->focusPolicy() & Qt::TabFocus) && view->isEnabled() && view->isVisibleTo(&element) &&
            elementHeardFor(*view) == &element)
            return view;
    return nullptr;
}

bool takesTabInside(const QWidget& element) { return tabStopInside(element) != nullptr; }

// The views inside `element` heard as it whose press it offers as one of its actions ("Read the
// hand-off"), those shown and enabled: a screen reader speaks no action, so the element tells
// their words, and reads as folding where one folds.
std::vector<const QWidget*> offeredPresses(const QWidget& element)
{
    std::vector<const QWidget*> presses;
    for (const QWidget* view : element.findChildren<QWidget*>())
        if (view->property(pressOfferedMark).toBool() && view->isEnabled() && view->isVisibleTo(&element) &&
            elementHeardFor(*view) == &element)
            presses.push_back(view);
    return presses;
}

QString offeredPressWords(const QWidget& element)
{
    QStringList words;
    for (const QWidget* press : offeredPresses(element))
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(press)))
            words << face->text(QAccessible::Name);
    return joinSpoken(words, QStringLiteral(". "));
}

// The fold of a press `element` offers, none when none folds.
const std::function<bool()>* offeredFold(const QWidget& element)
{
    for (const QWidget* press : offeredPresses(element))
        if (const auto* traits = AccessibleActions::of(*press); traits && traits->expanded()) return &traits->expanded();
    return nullptr;
}

void collectShownNames(const QWidget& view, const QWidget& root, QStringList& texts)
{
    for (QWidget* child : childViewsAsRead(view)) {
        if (!child->isVisibleTo(&root) || readApartFrom(root, *child)) continue;
        const auto* traits = AccessibleActions::of(*child);
        if (traits && traits->isHidden()) continue;
        // A button whose press the element offers as its action ("Read the hand-off") is heard as
        // that action: in the name too, it would be heard twice.
        if (child->property(pressOfferedMark).toBool()) continue;
        QString said;
        if (const auto* button = qobject_cast<const QAbstractButton*>(child); button && !button->text().isEmpty())
            said = withoutMnemonic(button->text()).simplified();
        else if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child))
            said = face->text(QAccessible::Name).simplified();
        // A view that says again what one before it said (an avatar beside its person's name) is
        // heard once.
        if (said.isEmpty())
            collectShownNames(*child, root, texts);
        else if (std::any_of(said.begin(), said.end(), [](QChar c) { return c.isLetterOrNumber(); }) &&
                 !texts.contains(said, Qt::CaseInsensitive))
            texts << said;
    }
}

// The texts the labels inside `view` show, in the order they are read: of those shown and read,
// short of the buttons (heard as actions) and the views read apart. A view's own name is no text
// it shows (a display named "Code, first half").
void collectShownTexts(const QWidget& view, const QWidget& root, QStringList& texts)
{
    for (QWidget* child : childViewsAsRead(view)) {
        if (!child->isVisibleTo(&root) || readApartFrom(root, *child) || qobject_cast<const QAbstractButton*>(child))
            continue;
        if (const auto* traits = AccessibleActions::of(*child); traits && traits->isHidden()) continue;
        // A view named in full (a change mark named by its sentence) shows what its name says; the
        // pieces of its words it draws inside are no texts of their own.
        if (isNamedInFull(*child) && !qobject_cast<const QLabel*>(child)) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
            const QString shown = face ? face->text(QAccessible::Name).simplified() : QString();
            if (std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.isLetterOrNumber(); }) &&
                !texts.contains(shown, Qt::CaseInsensitive))
                texts << shown;
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(child)) {
            // As the label is heard: words drawn in capitals are named as written.
            const QString shown =
                (label->accessibleName().isEmpty() ? accessibleLabelText(*label) : label->accessibleName()).simplified();
            if (std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.isLetterOrNumber(); }) &&
                !texts.contains(shown, Qt::CaseInsensitive))
                texts << shown;
        } else {
            collectShownTexts(*child, root, texts);
        }
    }
}

// The name given to one element, then what the views inside it show that the name does not say:
// a stop named "Ready, 3 Tasks" says the Tasks listed under it too, as the screen shows them. The
// buttons inside it are heard as its actions.
QString namedWithShown(const QString& name, const QWidget& element)
{
    if (isNamedInFull(element)) return name;
    const auto* traits = AccessibleActions::of(element);
    // Whether a view inside is read asks the element's name again (a help line it tells as its
    // description): asked while it is being made, it is the name given.
    static std::set<const QWidget*> naming;
    if (!naming.insert(&element).second) return name;
    const std::unique_ptr<const QWidget, void (*)(const QWidget*)> named(&element, [](const QWidget* done) {
        naming.erase(done);
    });
    QStringList texts;
    collectShownTexts(element, element, texts);
    QStringList said{name};
    // What its description tells is heard there.
    const QString told = wordsAlone(name + QLatin1Char(' ') + element.accessibleDescription() + QLatin1Char(' ') +
                                    (traits ? traits->value() : QString()));
    // A caption whose every word it says already ("NO CODE · LAST 30 DAYS" under "12 Tasks finished
    // in the last 30 days have no code on record") adds nothing.
    const auto saysEveryWord = [&told](const QString& text) {
        const QStringList words = wordsAlone(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return std::all_of(words.begin(), words.end(), [&told](const QString& word) { return saysWords(told, word); });
    };
    const auto isSaid = [&](const QString& text) { return saysWords(told, wordsAlone(text)) || saysEveryWord(text); };
    for (const QString& text : texts)
        if (!isSaid(text)) said << partsLeft(text, isSaid);
    return joinSpoken(said, QStringLiteral(", "));
}

// The buttons inside one element, which it offers as its own actions under their names.
std::vector<std::pair<QString, QAbstractButton*>> innerButtons(const QWidget& root)
{
    std::vector<std::pair<QString, QAbstractButton*>> buttons;
    for (auto* button : root.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&root) || !button->isEnabled()) continue;
        // One heard as the element that does what the element's own action does is not offered twice.
        if (button->property(focusHeardAsElementMark).toBool() && !button->property(pressOfferedMark).toBool()) continue;
        // A popover opened from the element is a window of its own, read on its own.
        bool unread = false;
        for (const QWidget* at = button; at && at != &root; at = at->parentWidget())
            if (const auto* traits = AccessibleActions::of(*at);
                at->isWindow() || (traits && traits->isHidden()) || readApartFrom(root, *at))
                unread = true;
        if (unread) continue;
        const QString name =
            withoutDrawnDots(button->accessibleName().isEmpty() ? withoutMnemonic(button->text()) : button->accessibleName());
        if (!name.isEmpty()) buttons.emplace_back(name, button);
    }
    return buttons;
}

// `made`, views inside `container` in the order they were made, in the order they are read: the
// views its layouts line up go along them, each with the views made just before it that they do
// not place (a field's halo beneath the field); those made after the last stay last.
template <typename View>
std::vector<View*> alongLayout(const QWidget& container, std::vector<View*> made)
{
    // Most views hold one view or none, which no layout reorders: asked of every view of a window
    // as its Tab is ordered, their layouts are not walked.
    if (made.size() < 2) return made;
    const std::optional<std::vector<QWidget*>> along = viewsAlongLayout(container);
    if (!along) return made;
    // Each made view's place among them, found by its address: a window's Tab is ordered by
    // walking all of its views, and a long list's rows would be searched for one by one. A few
    // views are looked through as they stand.
    constexpr std::size_t fewViews = 16;
    std::vector<std::pair<const QObject*, std::size_t>> places;
    if (made.size() > fewViews) {
        places.reserve(made.size());
        for (std::size_t index = 0; index < made.size(); ++index) places.emplace_back(made[index], index);
        std::sort(places.begin(), places.end());
    }
    const auto placeOf = [&places, &made](const QObject* view) -> std::optional<std::size_t> {
        if (places.empty()) {
            const auto found = std::find(made.begin(), made.end(), view);
            if (found == made.end()) return std::nullopt;
            return static_cast<std::size_t>(found - made.begin());
        }
        const auto found = std::lower_bound(places.begin(), places.end(), std::make_pair(view, std::size_t(0)));
        if (found == places.end() || found->first != view) return std::nullopt;
        return found->second;
    };
    // Which made views a layout places (1 once found, 2 once put in order), and where the views
    // made just before each placed one, and placed by no layout, begin.
    struct AlongPlace {
        char held = 0;
        std::size_t runStart = 0;
    };
    std::vector<AlongPlace> placed(made.size());
    std::size_t heldCount = 0;
    for (QWidget* view : *along)
        if (const auto at = placeOf(view); at && !placed[*at].held) {
            placed[*at].held = 1;
            ++heldCount;
        }
    if (heldCount < 2) return made;
    std::size_t start = 0;
    for (std::size_t index = 0; index < made.size(); ++index) {
        if (!placed[index].held) continue;
        placed[index].runStart = start;
        start = index + 1;
    }
    std::vector<View*> ordered;
    ordered.reserve(made.size());
    for (QWidget* view : *along) {
        const auto at = placeOf(view);
        if (!at || placed[*at].held != 1) continue;
        placed[*at].held = 2;
        ordered.insert(ordered.end(), made.begin() + static_cast<std::ptrdiff_t>(placed[*at].runStart),
                       made.begin() + static_cast<std::ptrdiff_t>(*at) + 1);
    }
    ordered.insert(ordered.end(), made.begin() + static_cast<std::ptrdiff_t>(start), made.end());
    return ordered;
}

// The views inside `face`'s widget in the order they are read: Qt reads them in the order they
// were made, so a note made before the control above it, or a row added under a button, would be
// heard out of place.
std::vector<QObject*> readingOrder(const QAccessibleWidget& face, const QWidget& view)
{
    std::vector<QObject*> made;
    for (int index = 0; index < face.QAccessibleWidget::childCount(); ++index)
        if (QAccessibleInterface* child = face.QAccessibleWidget::child(index)) made.push_back(child->object());
    return alongLayout(view, std::move(made));
}

QAccessibleInterface* childInReadingOrder(const QAccessibleWidget& face, const QWidget& view, int index)
{
    const std::vector<QObject*> order = readingOrder(face, view);
    return index >= 0 && std::size_t(index) < order.size() ? QAccessible::queryAccessibleInterface(order[std::size_t(index)])
                                                           : nullptr;
}

int indexInReadingOrder(const QAccessibleWidget& face, const QWidget& view, const QAccessibleInterface* child)
{
    if (!child) return -1;
    const std::vector<QObject*> order = readingOrder(face, view);
    const auto found = std::find(order.begin(), order.end(), child->object());
    return found == order.end() ? -1 : int(found - order.begin());
}

// A window that keeps the keyboard from the windows beneath it while it is up (a sheet over its
// window): Qt tells no one that it does.
bool holdsTheKeyboard(const QWidget& view)
{
    return view.isWindow() && view.isModal();
}

// A title shown in a sheet that says the words the sheet is named by: the sheet is announced by
// them as it opens, and the title read after would say them again. The sheet is the nearest view
// around it read as a dialog, a window or a frame laid over one.
bool saysItsSheetsName(const QWidget& view, const QString& name)
{
    if (!qobject_cast<const QLabel*>(&view) || view.isWindow() || view.focusPolicy() != Qt::NoFocus) return false;
    const QString words = wordsAlone(name);
    if (words.isEmpty()) return false;
    for (QWidget* up = view.parentWidget(); up; up = up->isWindow() ? nullptr : up->parentWidget()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(up);
        if (!face || face->role() != QAccessible::Dialog) continue;
        return wordsAlone(face->text(QAccessible::Name)).compare(words, Qt::CaseInsensitive) == 0;
    }
    return false;
}

// The one of `actions` that a control's key runs: its press (or the menu its press shows), else its
// toggle; none when it offers neither. Qt's bridge gives an element's accelerator to each action
// that tells no key, its focusing among them, so a key told as the accelerator too is heard twice:
// it is told as the binding of this action alone, and as the accelerator only without one.
QString keyedAction(const QStringList& actions)
{
    for (const QString& name : {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::showMenuAction(),
                                QAccessibleActionInterface::toggleAction()})
        if (actions.contains(name)) return name;
    return {};
}

constexpr const char* pickerLabelMark = "kestrovePickerLabel";

// The label that tells what a picker is for, while its name says the choice it shows: Qt's bridge
// carries no value of a button, and Orca hears a combo box's name as its value and the label that
// labels it as what it is for ("Role for Theo Quill, combo box, Company member"), as Qt reads its
// own combo boxes on Linux. No view shows the label apart, so no one holds it among its children;
// it lives as long as the mark the picker holds.
class PickerLabelAccessible final : public QAccessibleInterface {
public:
    PickerLabelAccessible(QObject& mark, QWidget& picker) : mark_(&mark), picker_(&picker) {}

    bool isValid() const override { return mark_ && picker_; }
    QObject* object() const override { return mark_; }
    QWindow* window() const override
    {
        QAccessibleInterface* face = pickerFace();
        return face ? face->window() : nullptr;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QAccessibleInterface* face = pickerFace();
        if (!face || !(match & QAccessible::Labelled)) return {};
        return {{face, QAccessible::Labelled}};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return pickerFace(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // Its words are the picker's own name, which the picker tells as the words it is labelled by.
    QString text(QAccessible::Text kind) const override
    {
        QAccessibleInterface* face = pickerFace();
        return face && kind == QAccessible::Name ? face->text(QAccessible::UserText) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        QAccessibleInterface* face = pickerFace();
        return face ? face->rect() : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !picker_ || !picker_->isVisible();
        return state;
    }

private:
    QAccessibleInterface* pickerFace() const
    {
        return picker_ ? QAccessible::queryAccessibleInterface(picker_.data()) : nullptr;
    }

    QPointer<QObject> mark_;
    QPointer<QWidget> picker_;
};

// The label element `picker` was given; none without one.
QAccessibleInterface* pickerLabelOf(const QWidget& picker)
{
    QObject* mark = picker.findChild<QObject*>(QString::fromLatin1(pickerLabelMark), Qt::FindDirectChildrenOnly);
    return mark ? QAccessible::queryAccessibleInterface(mark) : nullptr;
}

class TraitsAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    TraitsAccessible(QWidget* view, const AccessibleActions& traits)
        : QAccessibleWidget(view, traitsRole(*view, traits))
    {
    }

    // A meter carries its level as a value, which the bridge hands on as the bar's share.
    void* interface_cast(QAccessible::InterfaceType kind) override
    {
        if (kind == QAccessible::ValueInterface && traits() && traits()->level())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(kind);
    }
    QVariant currentValue() const override { return traits() && traits()->level() ? traits()->level()().value : 0.0; }
    // Shown, not set: a meter tells how far it is filled.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return traits() && traits()->level() ? traits()->level()().whole : 0.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return QVariant(); }

    // Read each time: a button may become checkable after its interface was made.
    QAccessible::Role role() const override
    {
        const auto* extra = traits();
        if (!extra) return QAccessibleWidget::role();
        const QAccessible::Role own = traitsRole(*widget(), *extra);
        // A screen reader tells no expanded or collapsed state of text: an element read as text
        // that folds by a press inside it (a hand-off step's "Read the hand-off") is heard as the
        // button that press is, which carries it.
        if (own == QAccessible::StaticText && !extra->readsChildren() && !extra->expanded() && offeredFold(*widget()))
            return QAccessible::Button;
        return own;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (traits() && traits()->isHidden()) return {};
        // Qt's bridge to AT-SPI carries a value only for a view with a value or a text interface,
        // which these have not: the screen reader hears the value only in the name.
        // A fold is heard as expanded or collapsed instead, and only so.
        if (kind == QAccessible::Name) {
            if (!pickerFor().isEmpty()) return withoutDrawnDots(text(QAccessible::Value));
            const QString own = traits() ? traits()->withCount(ownName()) : ownName();
            return withoutDrawnDots(traits() && traits()->expanded() ? foldName(own)
                                                                     : nameWithValue(own, text(QAccessible::Value)));
        }
        if (kind == QAccessible::Value && traits())
            if (const QString value = traits()->value(); !value.isEmpty()) return value;
        if (kind == QAccessible::UserText) return pickerFor();
        if (kind == QAccessible::Description) {
            const QString told = toldDescription(*widget(), text(QAccessible::Name));
            // What a press inside offers is heard with the element, as a button's name is.
            const QString press = readsChildren() ? QString() : offeredPressWords(*widget());
            if (press.isEmpty() || saysWords(wordsAlone(told), wordsAlone(press))) return told;
            return joinSpoken({press, told}, QStringLiteral(". "));
        }
        if (kind == QAccessible::Accelerator && pressable())
            if (const QKeySequence key = toldKey(*widget()); !key.isEmpty())
                return keyedAction(actionNames()).isEmpty() ? key.toString(QKeySequence::NativeText) : QString();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const auto* extra = traits();
        if ((extra && extra->isHidden()) || saysItsSheetsName(*widget(), text(QAccessible::Name))) {
            state.invisible = true;
            state.focusable = false;
            return state;
        }
        if (const auto* button = button_()) {
            state.pressed = button->isDown();
            if (button->isCheckable()) {
                state.checkable = true;
                state.checked = button->isChecked();
            }
        }
        // A choice is told checked while selected, the state its role is heard by; an element read
        // as text (the current stop of a route) is only selected, not "not checked" everywhere else.
        if (extra && extra->selected()) {
            state.selectable = true;
            state.selected = extra->selected()();
            if (const QAccessible::Role heard = role();
                heard == QAccessible::RadioButton || heard == QAccessible::CheckBox) {
                state.checkable = true;
                state.checked = state.selected;
            }
        }
        if ((extra && extra->isModal()) || holdsTheKeyboard(*widget())) state.modal = true;
        if (extra && extra->isCurrent()) {
            state.focusable = true;
            state.focused = true;
        }
        // The keyboard on a view inside heard as the element is on the element: the view is not read.
        if (extra && !extra->readsChildren()) {
            if (takesTabInside(*widget())) state.focusable = true;
            if (const QWidget* focus = QApplication::focusWidget(); focus && elementHeardFor(*focus) == widget())
                state.focused = true;
        }
        const std::function<bool()>* fold = extra && extra->expanded() ? &extra->expanded() : nullptr;
        if (!fold && extra && !extra->readsChildren()) fold = offeredFold(*widget());
        if (fold) {
            state.expandable = true;
            state.expanded = (*fold)();
            state.collapsed = !state.expanded;
        }
        if (opensMenu()) state.hasPopup = true;
        if ((extra && extra->isBusy()) || heldBusy(*widget())) state.busy = true;
        return state;
    }

    QAccessibleInterface* parent() const override
    {
        if (QAccessibleInterface* reading = parentReadingApart(*widget())) return reading;
        return QAccessibleWidget::parent();
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto related = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Label) && !pickerFor().isEmpty())
            if (QAccessibleInterface* label = pickerLabelOf(*widget())) related.append({label, QAccessible::Label});
        return related;
    }
    int childCount() const override
    {
        return readsChildren() ? QAccessibleWidget::childCount() : int(apart().size());
    }
    QAccessibleInterface* child(int index) const override
    {
        if (readsChildren()) return childInReadingOrder(*this, *widget(), index);
        const std::vector<QWidget*> views = apart();
        return index >= 0 && std::size_t(index) < views.size() ? QAccessible::queryAccessibleInterface(views[std::size_t(index)])
                                                               : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (readsChildren()) return indexInReadingOrder(*this, *widget(), child);
        const std::vector<QWidget*> views = apart();
        const auto found = child ? std::find(views.begin(), views.end(), child->object()) : views.end();
        return found == views.end() ? -1 : int(found - views.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (readsChildren()) return QAccessibleWidget::childAt(x, y);
        for (QWidget* view : apart())
            if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view); face && face->rect().contains(x, y))
                return face;
        return nullptr;
    }

    QStringList actionNames() const override
    {
        const auto* extra = traits();
        if (extra && extra->isHidden()) return {};
        QStringList names;
        // A press that opens a menu is offered as showing it, as Qt offers a button's menu; a choice
        // is chosen by its toggle alone, as Qt offers it.
        if (pressable() && !(toggles() && role() == QAccessible::RadioButton))
            names << (opensMenu() ? showMenuAction() : pressAction());
        if (toggles()) names << toggleAction();
        names += QAccessibleWidget::actionNames();
        if (extra) names += extra->names();
        if (!readsChildren())
            for (const auto& [name, button] : innerButtons(*widget()))
                if (!names.contains(name)) names << name;
        // Told as taking Tab, or as where the keyboard is in a list, it takes the focus when asked,
        // as every other control does.
        if (tabStopOffered() || currentIn()) names << setFocusAction();
        names.removeDuplicates();
        return focusActionLast(std::move(names));
    }

    QStringList keyBindingsForAction(const QString& name) const override
    {
        const QKeySequence key = pressable() ? toldKey(*widget()) : QKeySequence();
        if (!key.isEmpty() && name == keyedAction(actionNames())) return {key.toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(name);
    }

    void doAction(const QString& name) override
    {
        const ScreenReaderPress pressing(*widget());
        const auto* extra = traits();
        // A toggle is a click: the owner that hears the click decides what the button shows.
        const bool press = name == (opensMenu() ? showMenuAction() : pressAction());
        if ((press && pressable()) || (name == toggleAction() && toggles())) {
            if (!looksEnabled(*widget())) return;
            if (extra && extra->press())
                extra->press()();
            else if (auto* button = button_())
                button->click();
            return;
        }
        if (name == setFocusAction() && tabStopOffered()) {
            if (QWidget* stop = tabStopInside(*widget())) stop->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (name == setFocusAction() && currentIn()) {
            ItemFocus{currentIn(), true}.run(name);
            return;
        }
        if (extra && extra->run(name)) return;
        if (!readsChildren())
            for (const auto& [inner, button] : innerButtons(*widget()))
                if (inner == name) {
                    const ScreenReaderPress pressingInner(*button);
                    button->click();
                    return;
                }
        QAccessibleWidget::doAction(name);
    }

private:
    // Of a picker given a label, what it is for, which the label tells while its name says the
    // choice it shows; empty where the choice is all it has to say.
    QString pickerFor() const
    {
        if (role() != QAccessible::ComboBox || !pickerLabelOf(*widget())) return {};
        const QString choice = withoutDrawnDots(text(QAccessible::Value));
        const QString own = withoutDrawnDots(traits() ? traits()->withCount(ownName()) : ownName());
        return choice.isEmpty() || own == choice ? QString() : own;
    }

    QString ownName() const
    {
        // One element says what the views inside it show, besides the name it is given.
        // A picker or a menu button shows its choice, which its name or value says.
        const auto given = [this](const QString& name) {
            const QAccessible::Role shown = role();
            return readsChildren() || shown == QAccessible::ComboBox || shown == QAccessible::ButtonMenu
                       ? name
                       : namedWithShown(name, *widget());
        };
        if (!widget()->accessibleName().isEmpty()) return given(widget()->accessibleName());
        if (const QString live = traits() ? traits()->name() : QString(); !live.isEmpty()) return given(live);
        if (const auto* button = button_(); button && !button->text().isEmpty()) return withoutMnemonic(button->text());
        if (const auto* label = qobject_cast<const QLabel*>(widget())) return accessibleLabelText(*label);
        // One element without a name of its own says what the views inside it show.
        if (!readsChildren()) {
            QStringList texts;
            collectShownNames(*widget(), *widget(), texts);
            return joinSpoken(texts, QStringLiteral(", "));
        }
        return QAccessibleWidget::text(QAccessible::Name);
    }

    const AccessibleActions* traits() const { return AccessibleActions::of(*widget()); }
    // Those of the views inside it read on their own that are shown.
    std::vector<QWidget*> apart() const
    {
        std::vector<QWidget*> views;
        if (const auto* extra = traits(); extra && !extra->isHidden())
            for (QWidget* view : extra->readApart())
                if (view->isVisibleTo(widget())) views.push_back(view);
        return views;
    }
    QAbstractButton* button_() const { return qobject_cast<QAbstractButton*>(widget()); }
    // Whether the keyboard comes onto it through a view inside heard as it, not onto itself.
    bool tabStopOffered() const
    {
        const auto* extra = traits();
        return extra && !extra->readsChildren() && widget()->focusPolicy() == Qt::NoFocus && widget()->isEnabled() &&
               takesTabInside(*widget());
    }
    // The list that keeps the focus for it while the keyboard is on it there, it taking none itself.
    QWidget* currentIn() const
    {
        const auto* extra = traits();
        return extra && extra->isCurrent() && widget()->focusPolicy() == Qt::NoFocus ? extra->currentIn() : nullptr;
    }
    bool pressable() const { return (traits() && traits()->press()) || button_(); }
    // A picker's press shows its menu of choices, as Qt offers a combo box's.
    bool opensMenu() const { return role() == QAccessible::ButtonMenu || role() == QAccessible::ComboBox; }
    bool toggles() const { return button_() && button_()->isCheckable(); }
    // A button's views are its label, said in its name: it is one element whatever its traits.
    bool readsChildren() const
    {
        const auto* extra = traits();
        if (button_()) return false;
        return !extra || (extra->readsChildren() && !extra->isHidden());
    }
};

// A button is read as one button: the views inside it (its words, a mark) are its label, said in
// its name, and not read again one by one; a tooltip that says its name again is not told as well.
// A button with a menu offers to show it. Every answer is read from the button when asked, so a
// button read before it turned checkable (or joined a group) reads as one made after: a check box
// or a choice whose toggle does what a click does.
class LabelledButtonAccessible final : public QAccessibleWidget {
public:
    explicit LabelledButtonAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QAccessible::Role role() const override
    {
        if (menu()) return QAccessible::ButtonMenu;
        return button().isCheckable() ? checkRole(button()) : QAccessible::Button;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) return withoutDrawnDots(shownName());
        if (kind == QAccessible::Description) return toldDescription(button(), text(QAccessible::Name));
        if (kind == QAccessible::Accelerator)
            return keyedAction(actionNames()).isEmpty() ? toldKey(button()).toString(QKeySequence::NativeText) : QString();
        return QAccessibleWidget::text(kind);
    }

    QString shownName() const
    {
        // A menu button shows its choice, which its name says.
        if (!widget()->accessibleName().isEmpty())
            return menu() ? widget()->accessibleName() : namedWithShown(widget()->accessibleName(), button());
        if (!button().text().isEmpty()) return withoutMnemonic(button().text());
        QStringList texts;
        collectShownNames(button(), button(), texts);
        return joinSpoken(texts, QStringLiteral(", "));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button().isDown();
        state.busy = heldBusy(button());
        if (const auto* push = qobject_cast<const QPushButton*>(&button())) state.defaultButton = push->isDefault();
        if (menu()) state.hasPopup = true;
        if (button().isCheckable()) {
            state.checkable = true;
            state.checked = button().isChecked();
            if (const auto* box = qobject_cast<const QCheckBox*>(&button()))
                state.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
        }
        return state;
    }
    QAccessibleInterface* parent() const override
    {
        if (QAccessibleInterface* reading = parentReadingApart(*widget())) return reading;
        return QAccessibleWidget::parent();
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // A button inside it is one of its actions, under its name.
    QStringList actionNames() const override
    {
        QStringList names;
        if (button().isCheckable()) names << toggleAction();
        // A choice is chosen by its toggle alone, as Qt offers it.
        if ((!menu() || splitMenu()) && role() != QAccessible::RadioButton) names << pressAction();
        if (menu()) names << showMenuAction();
        names += QAccessibleWidget::actionNames();
        for (const auto& [name, inner] : innerButtons(button()))
            if (!names.contains(name)) names << name;
        return focusActionLast(std::move(names));
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (const QKeySequence key = toldKey(button()); !key.isEmpty() && name == keyedAction(actionNames()))
            return {key.toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
    void doAction(const QString& name) override
    {
        const ScreenReaderPress pressing(button());
        // A toggle does what a click does, so that the button's owner hears it.
        if (name == pressAction() || (name == toggleAction() && button().isCheckable()) ||
            (name == showMenuAction() && menu())) {
            if (!looksEnabled(button())) return;
            if (name == showMenuAction()) {
                if (auto* push = qobject_cast<QPushButton*>(&button()))
                    push->showMenu();
                else if (auto* tool = qobject_cast<QToolButton*>(&button()))
                    tool->showMenu();
            } else {
                button().click();
            }
            return;
        }
        for (const auto& [inner, innerButton] : innerButtons(button()))
            if (inner == name) {
                const ScreenReaderPress pressingInner(*innerButton);
                innerButton->click();
                return;
            }
        QAccessibleWidget::doAction(name);
    }

private:
    QAbstractButton& button() const { return *static_cast<QAbstractButton*>(widget()); }
    QMenu* menu() const
    {
        if (const auto* push = qobject_cast<const QPushButton*>(&button())) return push->menu();
        if (const auto* tool = qobject_cast<const QToolButton*>(&button())) return tool->menu();
        return nullptr;
    }
    // A tool button whose menu opens from its arrow presses as well.
    bool splitMenu() const
    {
        const auto* tool = qobject_cast<const QToolButton*>(&button());
        return tool && tool->popupMode() == QToolButton::MenuButtonPopup;
    }
};

// A view Qt would read as a bare widget, or a label: read as Qt reads it, but for a tooltip that
// only says its name again.
class PlainAccessible final : public QAccessibleWidget {
public:
    PlainAccessible(QWidget* view, QAccessible::Role role) : QAccessibleWidget(view, role) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (holdsTheKeyboard(*widget())) state.modal = true;
        if (!state.invisible && (saysNothing() || saysItsSheetsName(*widget(), text(QAccessible::Name)))) {
            state.invisible = true;
            state.focusable = false;
        }
        return state;
    }

    QAccessibleInterface* child(int index) const override { return childInReadingOrder(*this, *widget(), index); }
    int indexOfChild(const QAccessibleInterface* child) const override { return indexInReadingOrder(*this, *widget(), child); }

    // A named view that paints what it shows (a pill, an avatar, a meter) is read as that text: as
    // a bare pane, screen readers pass over it.
    QAccessible::Role role() const override
    {
        const QAccessible::Role role = QAccessibleWidget::role();
        if (role != QAccessible::Client || widget()->accessibleName().isEmpty()) return role;
        for (const QObject* child : widget()->children())
            if (const auto* view = qobject_cast<const QWidget*>(child); view && !view->isWindow() &&
                                                                        view->isVisibleTo(widget()) &&
                                                                        !(AccessibleActions::of(*view) &&
                                                                          AccessibleActions::of(*view)->isHidden()))
                return role;
        return QAccessible::StaticText;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            if (!widget()->accessibleName().isEmpty()) return withoutDrawnDots(widget()->accessibleName());
            if (const auto* label = qobject_cast<const QLabel*>(widget())) return withoutDrawnDots(accessibleLabelText(*label));
        }
        if (kind == QAccessible::Description) return toldDescription(*widget(), text(QAccessible::Name));
        return QAccessibleWidget::text(kind);
    }

private:
    // A bare view (a spacer, an empty slot), a view that lays out or holds views none of which is
    // read, or a label showing no words, nameless and taking no focus: a screen reader would come upon an
    // empty element. A view that paints what it shows says whether it decorates.
    bool saysNothing() const
    {
        const QWidget& view = *widget();
        const bool bare = typeid(view) == typeid(QWidget) || typeid(view) == typeid(QFrame);
        const bool holds = view.layout() || std::any_of(view.children().begin(), view.children().end(), [](const QObject* child) {
            return child->isWidgetType() && !static_cast<const QWidget*>(child)->isWindow();
        });
        if ((!bare && !holds && !qobject_cast<const QLabel*>(&view)) || view.focusPolicy() != Qt::NoFocus ||
            !text(QAccessible::Name).trimmed().isEmpty())
            return false;
        for (int index = 0; index < QAccessibleWidget::childCount(); ++index)
            if (QAccessibleInterface* inside = QAccessibleWidget::child(index); inside && !inside->state().invisible)
                return false;
        return true;
    }
};

// A key a field takes beside its typing, offered as one of the field's actions: what
// `pressesBeside` or `tellFieldKey` gave it. Nameless (its button gone), it is not offered.
class FieldKey final : public QObject {
public:
    FieldKey(QLineEdit& field, std::function<QString()> name, const QKeySequence& key, std::function<void()> run)
        : QObject(&field), name_(std::move(name)), key_(key), run_(std::move(run))
    {
    }
    ~FieldKey() override { delete shortcut_.data(); }
    QString name() const { return name_(); }
    const QKeySequence& key() const noexcept { return key_; }
    void run() const { run_(); }
    // The key is bound here, not by the field's own key handling.
    void bind(QLineEdit& field)
    {
        shortcut_ = new QShortcut(key_, &field, [this] { run(); }, Qt::WidgetShortcut);
    }

private:
    std::function<QString()> name_;
    QKeySequence key_;
    std::function<void()> run_;
    QPointer<QShortcut> shortcut_;
};

// The field's keys that are offered, in the order they were given.
std::vector<const FieldKey*> fieldKeys(const QWidget& field)
{
    std::vector<const FieldKey*> keys;
    for (QObject* child : field.children())
        if (auto* key = dynamic_cast<FieldKey*>(child); key && !key->name().isEmpty()) keys.push_back(key);
    return keys;
}

const FieldKey* fieldKeyNamed(const QWidget& field, const QString& name)
{
    for (const FieldKey* key : fieldKeys(field))
        if (key->name() == name) return key;
    return nullptr;
}

// A key given again replaces what it ran.
FieldKey& giveFieldKey(QLineEdit& field, std::function<QString()> name, const QKeySequence& key, std::function<void()> run)
{
    std::vector<FieldKey*> given;
    for (QObject* child : field.children())
        if (auto* held = dynamic_cast<FieldKey*>(child); held && held->key() == key) given.push_back(held);
    for (FieldKey* held : given) delete held;
    // A field that takes Return keeps it while busy, rather than letting it on to its sheet.
    if (key == QKeySequence(Qt::Key_Return) || key == QKeySequence(Qt::Key_Enter)) answersReturnItself(field);
    return *new FieldKey(field, std::move(name), key, std::move(run));
}

constexpr const char* drawnPromptProperty = "kestroveDrawnPrompt";

// The prompt `field` shows while empty: its placeholder, or the text drawn over it in its place.
QString shownFieldPrompt(const QLineEdit& field)
{
    if (!field.placeholderText().isEmpty()) return field.placeholderText();
    const auto* drawn = qobject_cast<const QLabel*>(field.property(drawnPromptProperty).value<QObject*>());
    return drawn && drawn->isVisibleTo(&field) ? drawn->text() : QString();
}

// A text field read as Qt reads one, but for its prompt: Qt tells a placeholder as the field's
// description whether it shows or not, so a field named by its prompt hears it twice and a field
// that holds text hears a prompt no longer on screen. The prompt is told only while it shows and
// the name does not say it already.
class FieldAccessible final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    explicit FieldAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType kind) override
    {
        if (kind == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (kind == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(kind);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value) {
            if (field().echoMode() == QLineEdit::Normal) return field().text();
            if (field().echoMode() == QLineEdit::NoEcho) return {};
            const QChar mask(field().style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &field()));
            return QString(field().text().size(), mask);
        }
        if (kind == QAccessible::Description) {
            // The prompt it shows, then the help line under it (`describeByLine`), as the screen
            // shows them.
            const QString name = text(QAccessible::Name);
            const QString told = toldDescription(field(), name);
            const QString prompt = shownFieldPrompt(field());
            if (!field().text().isEmpty() || saysWords(spokenWords(name), spokenWords(prompt)) ||
                saysWords(spokenWords(told), spokenWords(prompt)))
                return told;
            return joinSpoken({prompt, told}, QStringLiteral(". "));
        }
        return QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind != QAccessible::Value) {
            QAccessibleWidget::setText(kind, text);
            return;
        }
        if (heldBusy(field())) return;
        QString typed = text;
        int at = 0;
        if (field().validator() && field().validator()->validate(typed, at) != QValidator::Acceptable) return;
        field().setText(typed);
    }

    // The keys it takes beside typing are among its actions, under their names.
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        for (const FieldKey* key : fieldKeys(field())) names << key->name();
        return names;
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (const FieldKey* key = fieldKeyNamed(field(), name)) return {key->key().toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
    void doAction(const QString& name) override
    {
        if (const FieldKey* key = fieldKeyNamed(field(), name)) {
            key->run();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !field().isReadOnly();
        state.readOnly = field().isReadOnly();
        state.passwordEdit = field().echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        state.busy = heldBusy(field());
        return state;
    }

    // What it reads of its text.
    void selection(int index, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (index != 0 || !field().hasSelectedText()) return;
        *startOffset = field().selectionStart();
        *endOffset = *startOffset + field().selectionLength();
    }
    int selectionCount() const override { return field().hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int index) override
    {
        if (index == 0) field().deselect();
    }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        if (index == 0) field().setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return field().cursorPosition(); }
    void setCursorPosition(int position) override { field().setCursorPosition(position); }
    // A secret's text is not read out.
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset || field().echoMode() != QLineEdit::Normal) return {};
        return field().text().mid(startOffset, endOffset - startOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
        if (!readsOut(startOffset, endOffset)) return {};
        return QAccessibleTextInterface::textBeforeOffset(at(offset), boundary, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
        if (!readsOut(startOffset, endOffset)) return {};
        return QAccessibleTextInterface::textAfterOffset(at(offset), boundary, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        if (!readsOut(startOffset, endOffset)) return {};
        return QAccessibleTextInterface::textAtOffset(at(offset), boundary, startOffset, endOffset);
    }
    int characterCount() const override { return int(field().text().size()); }
    // The character's box on screen, measured from where the cursor stands.
    QRect characterRect(int offset) const override
    {
        const QString shown = field().displayText();
        if (offset < 0 || offset >= shown.size()) return {};
        const QFontMetrics metrics(field().font());
        const QRect cursor = field().inputMethodQuery(Qt::ImCursorRectangle).toRectF().toRect();
        const int x = cursor.left() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(field().cursorPosition()));
        const QRect box(x, cursor.top(), metrics.horizontalAdvance(shown.mid(offset, 1)), metrics.height());
        return box.translated(field().mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return field().cursorPositionAt(field().mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        field().setCursorPosition(endIndex);
        field().setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // What it edits; nothing while it is busy.
    void deleteText(int startOffset, int endOffset) override
    {
        if (!heldBusy(field())) field().setText(field().text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override
    {
        if (!heldBusy(field())) field().setText(field().text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (!heldBusy(field())) field().setText(field().text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit& field() const { return *static_cast<QLineEdit*>(widget()); }
    // -2 stands for the cursor.
    int at(int offset) const { return offset == -2 ? cursorPosition() : offset; }
    bool readsOut(int* startOffset, int* endOffset) const
    {
        if (field().echoMode() == QLineEdit::Normal) return true;
        *startOffset = *endOffset = -1;
        return false;
    }
};

QAccessibleInterface* traitsFactory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    // A table's heading or cell is read as one, whatever else it has.
    if (QAccessibleInterface* table = tableAccessible(object)) return table;
    if (const auto* traits = AccessibleActions::of(*object))
        return new TraitsAccessible(static_cast<QWidget*>(object), *traits);
    if (auto* button = qobject_cast<QAbstractButton*>(object)) return new LabelledButtonAccessible(button);
    if (auto* field = qobject_cast<QLineEdit*>(object)) return new FieldAccessible(field);
    // Qt's own reading of these is its bare one (a label's says its text), which tells a tooltip
    // that repeats the name.
    // Qt reads a view by the first of its own classes it derives from.
    const QMetaObject* type = object->metaObject();
    while (type && !QByteArray(type->className()).startsWith('Q')) type = type->superClass();
    if (type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject)
        return new PlainAccessible(static_cast<QWidget*>(object), QAccessible::Client);
    // A sheet is read as Qt reads a dialog, its views in the order its layout places them.
    if (type == &QDialog::staticMetaObject) return new PlainAccessible(static_cast<QWidget*>(object), QAccessible::Dialog);
    if (type == &QSplitter::staticMetaObject)
        return new PlainAccessible(static_cast<QWidget*>(object), QAccessible::Splitter);
    // A scroll area named for the keys it takes is a stop of its own: Qt reads it as a bare
    // filler, which a screen reader passes over.
    if (type == &QScrollArea::staticMetaObject && !static_cast<QWidget*>(object)->accessibleName().isEmpty())
        return new PlainAccessible(static_cast<QWidget*>(object), QAccessible::Pane);
    if (type == &QLabel::staticMetaObject) {
        auto* label = static_cast<QLabel*>(object);
        if (label->pixmap().isNull() && !label->movie()) return new PlainAccessible(label, QAccessible::StaticText);
    }
    return nullptr;
}

} // namespace

namespace {

// Qt tells that the keyboard is on the view that has it; the element is told after Qt's own word,
// so that it is the one heard.
void tellFocusOfElements()
{
    static QPointer<QApplication> watched;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || watched == application) return;
    watched = application;
    QObject::connect(application, &QApplication::focusChanged, application, [](QWidget*, QWidget* now) {
        QWidget* element = now ? elementHeardFor(*now) : nullptr;
        if (!element) return;
        QTimer::singleShot(0, element, [element] {
            const QWidget* focus = QApplication::focusWidget();
            if (focus && elementHeardFor(*focus) == element) AccessibleActions::currentChanged(*element);
        });
    });
}

// Hears what Qt tells, for the elements read as one that say what the views inside them show.
void hearChangesForShownWords(QAccessibleEvent* event);
QAccessible::UpdateHandler& handlerBeforeShownWords();

} // namespace

void AccessibleActions::install()
{
    // After the application's own factories, so that it is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(traitsFactory);
        handlerBeforeShownWords() = QAccessible::installUpdateHandler(hearChangesForShownWords);
        return true;
    }();
    (void)installed;
}

namespace {

// Each view's traits, by the view they stand for: asked of every view an assistive technology or
// the traits' own reading meets, most of which have none, looking among a view's children would
// cost more than the answer. Left to the end of the process, as views may outlive static storage.
QHash<const QObject*, AccessibleActions*>& traitsByView()
{
    static auto* const byView = new QHash<const QObject*, AccessibleActions*>;
    return *byView;
}

} // namespace

AccessibleActions::AccessibleActions(QWidget& view) : QObject(&view), view_(view)
{
    install();
    traitsByView().insert(&view, this);
}

AccessibleActions::~AccessibleActions()
{
    traitsByView().remove(&view_);
}

AccessibleActions& AccessibleActions::on(QWidget& view)
{
    if (auto* existing = of(view)) return *existing;
    auto* traits = new AccessibleActions(view);
    traits->remake();
    return *traits;
}

AccessibleActions& AccessibleActions::attach(QWidget& view, Source source)
{
    AccessibleActions& traits = on(view);
    traits.source_ = std::move(source);
    return traits;
}

AccessibleActions* AccessibleActions::of(const QObject& view)
{
    return traitsByView().value(&view);
}

void AccessibleActions::remake()
{
    // Qt keeps the first interface it made for a view: one made before would hide these traits,
    // and its role is fixed when it is made.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&view_);
        made && (!dynamic_cast<TraitsAccessible*>(made) || made->role() != traitsRole(view_, *this)))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

AccessibleActions& AccessibleActions::countedBy(QLabel& count)
{
    count_ = &count;
    on(count).hidden();
    return *this;
}

QString AccessibleActions::withCount(const QString& name) const
{
    const auto* count = qobject_cast<const QLabel*>(count_.data());
    if (!count || count->isHidden()) return name;
    const QString figure = count->text().simplified();
    if (std::none_of(figure.begin(), figure.end(), [](QChar c) { return c.isLetterOrNumber(); })) return name;
    return name.isEmpty() ? figure : joinSpoken({name, figure}, QStringLiteral(", "));
}

AccessibleActions& AccessibleActions::selectable(std::function<bool()> selected, Choice choice)
{
    selected_ = std::move(selected);
    choice_ = choice;
    remake();
    return *this;
}

AccessibleActions& AccessibleActions::currentWhile(std::function<bool()> current, QWidget& list)
{
    currentWhile_ = std::move(current);
    currentIn_ = &list;
    return *this;
}

AccessibleActions& AccessibleActions::pressable(std::function<void()> press)
{
    press_ = std::move(press);
    remake();
    return *this;
}

namespace {

// A one element named by what it shows is composed each time it is read: the labels inside tell
// their new words, which are not read, so the element tells its own. A screen reader keeps the
// name it was told, and the element may not paint while its words change (a picture of it is
// drawn while a motion plays, or it is covered), so it compares its words in the turn a view
// inside it tells a change, and when it paints or shows for words nothing inside tells (a name
// asked of its owner). Only while a screen reader listens.
class ShownWordsTeller final : public QObject {
public:
    explicit ShownWordsTeller(QWidget& element) : QObject(&element), element_(element)
    {
        setObjectName(QStringLiteral("shownWordsTeller"));
        element.installEventFilter(this);
        tellersByElement().insert(&element, this);
    }

    ~ShownWordsTeller() override { tellersByElement().remove(&element_); }

    static void watch(QWidget& element)
    {
        if (tellersByElement().contains(&element)) return;
        new ShownWordsTeller(element);
    }

    // Told before Qt hands `event` on: the elements read as one that hold the view it is about
    // compare their words once this turn's changes are done.
    static void heard(const QAccessibleEvent& event)
    {
        if (!mayReword(event.type()) || tellersByElement().isEmpty()) return;
        const QObject* object = event.object();
        if (!object || !object->isWidgetType()) return;
        const auto* view = static_cast<const QWidget*>(object);
        for (QWidget* up = view->isWindow() ? nullptr : view->parentWidget(); up;
             up = up->isWindow() ? nullptr : up->parentWidget())
            if (ShownWordsTeller* teller = tellersByElement().value(up)) teller->tellSoon();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Heard from when it shows: words changed before its first paint are told then.
        if (watched == &element_ && (event->type() == QEvent::Paint || event->type() == QEvent::Show))
            tellIfReworded();
        return QObject::eventFilter(watched, event);
    }

private:
    static QHash<const QWidget*, ShownWordsTeller*>& tellersByElement()
    {
        static auto* const byElement = new QHash<const QWidget*, ShownWordsTeller*>;
        return *byElement;
    }

    static bool mayReword(QAccessible::Event type)
    {
        switch (type) {
        case QAccessible::NameChanged:
        case QAccessible::ValueChanged:
        case QAccessible::TextUpdated:
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::ObjectShow:
        case QAccessible::ObjectHide:
            return true;
        default:
            return false;
        }
    }

    // Several labels change together (a title and its count): the element tells its words once.
    void tellSoon()
    {
        if (pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending_ = false;
                tellIfReworded();
            },
            Qt::QueuedConnection);
    }

    void tellIfReworded()
    {
        // A name of its own tells its change itself.
        if (!QAccessible::isActive() || !element_.accessibleName().isEmpty()) {
            said_.reset();
            return;
        }
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&element_);
        if (!face) return;
        std::pair<QString, QString> now{face->text(QAccessible::Name), face->text(QAccessible::Value)};
        if (!said_) {
            said_ = std::move(now);
            return;
        }
        const bool renamed = now.first != said_->first;
        const bool revalued = now.second != said_->second;
        said_ = std::move(now);
        if (renamed) {
            QAccessibleEvent event(&element_, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
        // Without a value of its own to read, its value is heard in the name, told above.
        if (revalued && face->valueInterface()) {
            QAccessibleValueChangeEvent event(&element_, said_->second);
            QAccessible::updateAccessibility(&event);
        }
    }

    QWidget& element_;
    std::optional<std::pair<QString, QString>> said_;
    bool pending_ = false;
};

// A change of a table's rows handed to the platform once more: Qt brings the table's own reading
// up to date with it before any handler, which was done when it was first told and would move
// the headings' places twice. Qt asks the event for what it is about first to decide that, and
// hears nothing there; the platform, asking next, hears it.
class TableChangePassedOn final : public QAccessibleTableModelChangeEvent {
public:
    TableChangePassedOn(QAccessibleInterface* table, const QAccessibleTableModelChangeEvent& told)
        : QAccessibleTableModelChangeEvent(table, told.modelChangeType())
    {
        setFirstRow(told.firstRow());
        setLastRow(told.lastRow());
        setFirstColumn(told.firstColumn());
        setLastColumn(told.lastColumn());
    }

    QAccessibleInterface* accessibleInterface() const override
    {
        if (!askedOnce_) {
            askedOnce_ = true;
            return nullptr;
        }
        return QAccessibleTableModelChangeEvent::accessibleInterface();
    }

private:
    mutable bool askedOnce_ = false;
};

QAccessible::UpdateHandler& handlerBeforeShownWords()
{
    static QAccessible::UpdateHandler before = nullptr;
    return before;
}

// Hands a change on as Qt would have: to the handler installed before, or to the platform, which
// Qt tells itself while none is.
void passOnAsQtWould(QAccessibleEvent* event);

// What a masked field shows of `text`: a dot a character, or nothing when it shows nothing.
QString maskedAsShown(const QLineEdit& field, const QString& text)
{
    if (field.echoMode() == QLineEdit::NoEcho) return {};
    const QChar mask(field.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &field));
    return QString(text.size(), mask);
}

// Qt tells the characters typed into or taken out of a masked field as they are, and the bridge
// puts them on the desktop's bus for any listener: a secret goes on only as the dots it shows.
bool passedOnMasked(QAccessibleEvent* event)
{
    const auto* field = qobject_cast<const QLineEdit*>(event->object());
    if (!field || field->echoMode() == QLineEdit::Normal) return false;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto& told = *static_cast<QAccessibleTextInsertEvent*>(event);
        QAccessibleTextInsertEvent masked(event->object(), told.changePosition(), maskedAsShown(*field, told.textInserted()));
        masked.setCursorPosition(told.cursorPosition());
        if (!masked.textInserted().isEmpty()) passOnAsQtWould(&masked);
        return true;
    }
    case QAccessible::TextRemoved: {
        const auto& told = *static_cast<QAccessibleTextRemoveEvent*>(event);
        QAccessibleTextRemoveEvent masked(event->object(), told.changePosition(), maskedAsShown(*field, told.textRemoved()));
        masked.setCursorPosition(told.cursorPosition());
        if (!masked.textRemoved().isEmpty()) passOnAsQtWould(&masked);
        return true;
    }
    case QAccessible::TextUpdated: {
        const auto& told = *static_cast<QAccessibleTextUpdateEvent*>(event);
        QAccessibleTextUpdateEvent masked(event->object(), told.changePosition(), maskedAsShown(*field, told.textRemoved()),
                                          maskedAsShown(*field, told.textInserted()));
        masked.setCursorPosition(told.cursorPosition());
        if (!masked.textRemoved().isEmpty() || !masked.textInserted().isEmpty()) passOnAsQtWould(&masked);
        return true;
    }
    default:
        return false;
    }
}

// Sees every change Qt tells while a screen reader listens, then hands it on.
void hearChangesForShownWords(QAccessibleEvent* event)
{
    ShownWordsTeller::heard(*event);
    if (passedOnMasked(event)) return;
    passOnAsQtWould(event);
}

void passOnAsQtWould(QAccessibleEvent* event)
{
    if (const QAccessible::UpdateHandler before = handlerBeforeShownWords()) {
        before(event);
        return;
    }
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(nullptr);
    if (event->type() == QAccessible::TableModelChanged) {
        if (QAccessibleInterface* table = event->accessibleInterface()) {
            TableChangePassedOn again(table, *static_cast<QAccessibleTableModelChangeEvent*>(event));
            QAccessible::updateAccessibility(&again);
        }
    } else {
        QAccessible::updateAccessibility(event);
    }
    QAccessible::installUpdateHandler(current);
}

} // namespace

AccessibleActions& AccessibleActions::oneElement(QAccessible::Role role, QString value)
{
    role_ = role;
    readsChildren_ = false;
    value_ = std::move(value);
    remake();
    ShownWordsTeller::watch(view_);
    return *this;
}

AccessibleActions& AccessibleActions::readsApart(QWidget& inner)
{
    if (!isReadApart(inner)) apart_.emplace_back(&inner);
    return *this;
}

std::vector<QWidget*> AccessibleActions::readApart() const
{
    std::vector<QWidget*> views;
    for (const QPointer<QWidget>& view : apart_)
        if (view && view_.isAncestorOf(view)) views.push_back(view);
    return views;
}

bool AccessibleActions::isReadApart(const QWidget& inner) const
{
    return std::any_of(apart_.begin(), apart_.end(), [&inner](const QPointer<QWidget>& view) { return view == &inner; });
}

AccessibleActions& AccessibleActions::valued(std::function<QString()> value)
{
    liveValue_ = std::move(value);
    return *this;
}

AccessibleActions& AccessibleActions::folds(std::function<bool()> unfolded)
{
    expanded_ = std::move(unfolded);
    return *this;
}

AccessibleActions& AccessibleActions::named(std::function<QString()> name)
{
    liveName_ = std::move(name);
    return *this;
}

AccessibleActions& AccessibleActions::readAs(QAccessible::Role role)
{
    role_ = role;
    remake();
    return *this;
}

AccessibleActions& AccessibleActions::heading()
{
    role_ = QAccessible::Heading;
    remake();
    return *this;
}

AccessibleActions& AccessibleActions::group(std::initializer_list<QWidget*> saidInName)
{
    role_ = QAccessible::Grouping;
    readsChildren_ = true;
    for (QWidget* said : saidInName)
        if (said) on(*said).hidden();
    remake();
    return *this;
}

AccessibleActions& AccessibleActions::helpToldInside()
{
    helpToldInside_ = true;
    return *this;
}

AccessibleActions& AccessibleActions::helpUntoldWhile(std::function<bool()> untold)
{
    helpUntoldWhile_ = std::move(untold);
    return *this;
}

AccessibleActions& AccessibleActions::hidden()
{
    hidden_ = true;
    return *this;
}

AccessibleActions& AccessibleActions::hiddenWhile(std::function<bool()> hidden)
{
    hiddenWhile_ = std::move(hidden);
    return *this;
}

AccessibleActions& AccessibleActions::modalWhile(std::function<bool()> modal)
{
    modalWhile_ = std::move(modal);
    return *this;
}

AccessibleActions& AccessibleActions::busyWhile(std::function<bool()> busy)
{
    busyWhile_ = std::move(busy);
    return *this;
}

AccessibleActions& AccessibleActions::measures(std::function<Level()> level)
{
    level_ = std::move(level);
    remake();
    return *this;
}

namespace {

ScopedStateListener::Listener& stateListenerNow()
{
    static ScopedStateListener::Listener listener;
    return listener;
}

void tellStateChanged(QWidget& view, const QAccessible::State& changed)
{
    if (const auto& listener = stateListenerNow()) listener(view, changed);
    if (!QAccessible::isActive()) return;
    QAccessibleStateChangeEvent event(&view, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

ScopedStateListener::ScopedStateListener(Listener listener)
    : previous_(std::exchange(stateListenerNow(), std::move(listener)))
{
}

ScopedStateListener::~ScopedStateListener() { stateListenerNow() = std::move(previous_); }

void AccessibleActions::selectionChanged(QWidget& view)
{
    // Qt's bridge hands on a change of a check, which a choice's selection is told as.
    QAccessible::State changed;
    changed.selected = true;
    changed.checked = true;
    tellStateChanged(view, changed);
}

namespace {

// Qt's bridge to AT-SPI hands on no change of a fold or of being busy, which Orca hears on the
// element it is on: it is sent as the bridge sends a change of a check, on the bridge's connection
// to the accessibility bus and from the path it gives the element.
void tellStateOnBus(QWidget& view, const QString& state, bool (*on)(const QAccessible::State&))
{
    QDBusConnection bus(QStringLiteral("a11y"));
    QAccessibleInterface* face = QAccessible::isActive() ? QAccessible::queryAccessibleInterface(&view) : nullptr;
    if (!face || !bus.isConnected()) return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(face)),
        QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    signal << state << int(on(face->state()) ? 1 : 0) << 0 << QVariant::fromValue(QDBusVariant(0)) << QVariantMap();
    bus.send(signal);
}

} // namespace

void AccessibleActions::foldChanged(QWidget& view)
{
    // A press inside one element folds the element it is heard as.
    if (QWidget* element = elementHeardFor(view)) foldChanged(*element);
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    tellStateChanged(view, changed);
    tellStateOnBus(view, QStringLiteral("expanded"), [](const QAccessible::State& state) { return bool(state.expanded); });
}

void AccessibleActions::levelChanged(QWidget& view)
{
    const auto* traits = of(view);
    if (!QAccessible::isActive() || !traits || !traits->level()) return;
    QAccessibleValueChangeEvent event(&view, traits->level()().value);
    QAccessible::updateAccessibility(&event);
}

void AccessibleActions::busyChanged(QWidget& view)
{
    QAccessible::State changed;
    changed.busy = true;
    tellStateChanged(view, changed);
    tellStateOnBus(view, QStringLiteral("busy"), [](const QAccessible::State& state) { return bool(state.busy); });
}

QWidget* controlScreenReaderPresses()
{
    const auto& pressed = controlsBeingPressed();
    if (!pressed.empty()) return pressed.back().data();
    const MenuPressedOpen& shown = menuPressedOpen();
    QWidget* popup = QApplication::activePopupWidget();
    return popup && popup == shown.menu ? shown.from.data() : nullptr;
}

void readAsCurrentWhileSelected(QWidget& row, QWidget& list, std::function<bool()> selected)
{
    AccessibleActions::on(row).currentWhile(
        [list = QPointer<QWidget>(&list), selected = std::move(selected)] { return list && list->hasFocus() && selected(); },
        list);
}

void ItemFocus::tell(QAccessible::State& state) const
{
    state.focusable = current && list;
    state.focused = state.focusable && list->hasFocus();
}

QStringList ItemFocus::actions(QStringList names) const
{
    if (current && list) names << QAccessibleActionInterface::setFocusAction();
    return focusActionLast(std::move(names));
}

bool ItemFocus::run(const QString& action) const
{
    if (action != QAccessibleActionInterface::setFocusAction() || !current || !list) return false;
    if (!list->hasFocus()) list->setFocus(Qt::OtherFocusReason);
    return true;
}

namespace {

// Hears the focus come into a list, for its teller.
class FocusInWatch final : public QObject {
public:
    FocusInWatch(QWidget& list, std::function<void()> cameIn) : QObject(&list), cameIn_(std::move(cameIn))
    {
        list.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) cameIn_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> cameIn_;
};

} // namespace

CurrentRowTeller::~CurrentRowTeller() { delete watcher_.data(); }

void CurrentRowTeller::watch(QWidget& list)
{
    if (list_ == &list) return;
    delete watcher_.data();
    list_ = &list;
    watcher_ = new FocusInWatch(list, [this] { focusCameIn(); });
}

void CurrentRowTeller::focusCameIn()
{
    owed_ = true;
    // Qt tells the list as having the focus only after the list has taken it: the row follows.
    QTimer::singleShot(0, watcher_.data(), [this] {
        if (!owed_) return;
        owed_ = false;
        if (list_ && list_->hasFocus() && key_ && row_) AccessibleActions::currentChanged(*row_);
    });
}

void CurrentRowTeller::selectionIs(QWidget& list, const std::optional<std::string>& key, QWidget* row)
{
    watch(list);
    if (key && !row) return;
    // The same row shown by another view, the one told gone or given over to another row: a screen
    // reader still on that one would read what it shows now.
    if (told_ && key == key_ && row == row_) return;
    told_ = true;
    key_ = key;
    row_ = row;
    if (list.hasFocus()) {
        owed_ = false;
        AccessibleActions::currentChanged(row ? *row : list);
    }
}

void AccessibleActions::currentChanged(QWidget& view)
{
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(&view, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void focusHeardAsElement(QWidget& inner, HeardPress press)
{
    inner.setProperty(focusHeardAsElementMark, true);
    inner.setProperty(pressOfferedMark, press == HeardPress::offered);
    tellFocusOfElements();
}

void elementHeardChanged(QWidget& inner)
{
    if (QWidget* element = elementHeardFor(inner)) {
        QAccessibleEvent event(element, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

QStringList focusActionLast(QStringList names)
{
    if (names.removeAll(QAccessibleActionInterface::setFocusAction()) > 0)
        names << QAccessibleActionInterface::setFocusAction();
    return names;
}

QStringList AccessibleActions::names() const
{
    QStringList names;
    // Offered by the words a screen reader says of it, as a name is heard.
    for (const auto& action : actions()) names << withoutDrawnDots(action.name);
    return names;
}

bool AccessibleActions::run(const QString& name) const
{
    for (const auto& action : actions())
        if (action.name == name || withoutDrawnDots(action.name) == name) {
            if (action.run) action.run();
            return true;
        }
    return false;
}

void readAsSelectable(QWidget& view, std::function<bool()> selected, AccessibleActions::Choice choice)
{
    AccessibleActions::on(view).selectable(std::move(selected), choice);
}

void readAsPicker(QAbstractButton& picker)
{
    AccessibleActions::on(picker).oneElement(QAccessible::ComboBox).valued([&picker] {
        return withoutMnemonic(picker.text());
    });
    if (pickerLabelOf(picker)) return;
    auto* mark = new QObject(&picker);
    mark->setObjectName(QString::fromLatin1(pickerLabelMark));
    QAccessible::registerAccessibleInterface(new PickerLabelAccessible(*mark, picker));
}

void opensMenuOnClick(QAbstractButton& button, std::function<void()> show)
{
    QObject::connect(&button, &QAbstractButton::clicked, &button, [show = std::move(show)] { show(); });
    AccessibleActions::on(button).readAs(QAccessible::ButtonMenu);
}

QWidget* paintedText(QWidget& painter, const QString& text, QAccessible::Role role)
{
    auto* standIn = new QWidget(&painter);
    standIn->setObjectName(QStringLiteral("paintedText"));
    standIn->setAttribute(Qt::WA_TransparentForMouseEvents);
    standIn->setAttribute(Qt::WA_NoSystemBackground);
    standIn->setAccessibleName(text);
    AccessibleActions::on(*standIn).oneElement(role);
    return standIn;
}

namespace {

constexpr const char* toldKeyProperty = "kestroveToldKey";

} // namespace

void tellKey(QWidget& control, const QKeySequence& key)
{
    control.setProperty(toldKeyProperty, QVariant::fromValue(key));
}

void tellKey(QWidget& control, const QKeySequence& key, QWidget& shown)
{
    tellKey(control, key);
    AccessibleActions::on(shown).hidden();
}

QKeySequence toldKey(const QWidget& control)
{
    if (const QKeySequence told = control.property(toldKeyProperty).value<QKeySequence>(); !told.isEmpty()) return told;
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->shortcut();
    return {};
}

void pressesBeside(QLineEdit& field, QAbstractButton& button, const QKeySequence& key)
{
    QPointer<QAbstractButton> beside(&button);
    giveFieldKey(
        field, [beside] { return beside ? beside->accessibleName() : QString(); }, key,
        [beside] {
            if (beside && beside->isEnabled()) beside->click();
        })
        .bind(field);
    tellKey(button, key);
}

void tellFieldKey(QLineEdit& field, const QString& name, const QKeySequence& key, std::function<void()> run)
{
    giveFieldKey(field, [name] { return name; }, key, std::move(run));
}

namespace {

class ShiftF10Menus final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* view = qobject_cast<QWidget*>(watched);
        if (!view || key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
            return false;
        // Asked of the view the key came to, whose request goes on to the views around it as the
        // menu key's does: not again of each view round the focus as the key passes on to it.
        if (const QWidget* focus = view->window()->focusWidget(); focus && focus != view && view->isAncestorOf(focus))
            return false;
        if (!view->isEnabled()) return false;
        // Where Qt places the menu key's request: the insertion point of a field, a view's middle.
        const QPoint at = view->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, view->mapToGlobal(at), key->modifiers());
        QApplication::sendEvent(view, &request);
        if (!request.isAccepted()) return false;
        key->accept();
        return true;
    }
};

} // namespace

void openMenusByShiftF10()
{
    static QPointer<ShiftF10Menus> menus;
    if (menus || !qApp) return;
    menus = new ShiftF10Menus(qApp);
    qApp->installEventFilter(menus);
}

void readAsLink(QWidget& link) { AccessibleActions::on(link).readAs(QAccessible::Link); }

void toggleByClicking(QAbstractButton& button)
{
    // The traits' interface offers the toggle and runs it as a click.
    AccessibleActions::on(button);
}

namespace {

QString titleWords(const QLabel& title) { return spokenWords(title.text()); }

} // namespace

void nameByTitle(QLabel& title, QWidget& control) { nameByTitle(title, {&control}); }

void nameByTitle(QLabel& title, std::initializer_list<QWidget*> controls)
{
    std::vector<QPointer<QWidget>> named;
    for (QWidget* control : controls) {
        // What it says of itself (a button's text) is a name of its own; a text beside its title
        // is the title's value ("Email address, maya@larkfield.example"), whenever it is set.
        const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        if (auto* value = qobject_cast<QLabel*>(control); value && control->accessibleName().isEmpty())
            AccessibleActions::on(*control).named([at = &title, value] {
                return nameWithValue(titleWords(*at), spokenWords(value->text()));
            });
        // A picker's words are its choice, not a name of its own.
        else if (control->accessibleName().isEmpty() &&
                 (!face || face->text(QAccessible::Name).isEmpty() || face->role() == QAccessible::ComboBox))
            control->setAccessibleName(titleWords(title));
        const auto kept = control->findChildren<QObject*>(QString::fromLatin1(namingTitleMark), Qt::FindDirectChildrenOnly);
        if (std::none_of(kept.begin(), kept.end(), [&title](const QObject* mark) {
                const auto* naming = dynamic_cast<const NamingTitle*>(mark);
                return naming && naming->title() == &title;
            }))
            new NamingTitle(title, *control);
        named.emplace_back(control);
    }
    AccessibleActions::on(title).hiddenWhile([at = &title, named = std::move(named)] {
        return std::any_of(named.begin(), named.end(), [at](const QPointer<QWidget>& control) {
            if (!control || !control->isVisibleTo(at->window())) return false;
            // A picker says the title in the label it is labelled by, its name saying its choice.
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control.data());
            return face && (saysWords(face->text(QAccessible::Name), titleWords(*at)) ||
                            saysWords(face->text(QAccessible::UserText), titleWords(*at)));
        });
    });
}

namespace {

// The controls a line describes, kept with the line.
class DescribedControls final : public QObject {
public:
    explicit DescribedControls(QLabel& line) : QObject(&line) {}
    std::vector<QPointer<QWidget>> controls;
};

// `line` is not read while one of the controls it describes (`control` among them; a row's title
// may tell each of its buttons), shown, says its words in its description, disabled or not: Orca
// reads a dimmed control's description with it, while a note read in its own place, which often
// stands before the control, sounds as if it belonged to what is read before it.
void hiddenWhileDescribed(QLabel& line, QWidget& control)
{
    DescribedControls* described = nullptr;
    for (QObject* child : line.children())
        if (auto* kept = dynamic_cast<DescribedControls*>(child)) described = kept;
    if (!described) {
        described = new DescribedControls(line);
        AccessibleActions::on(line).hiddenWhile([at = &line, described] {
            return std::any_of(described->controls.begin(), described->controls.end(), [at](const QPointer<QWidget>& told) {
                if (!told || !told->isVisibleTo(at->window())) return false;
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(told.data());
                return face && saysWords(spokenWords(face->text(QAccessible::Description)), titleWords(*at));
            });
        });
    }
    if (std::find(described->controls.begin(), described->controls.end(), &control) == described->controls.end())
        described->controls.emplace_back(&control);
}

} // namespace

void namedInFull(QWidget& element) { element.setProperty(namedInFullMark, true); }

bool isNamedInFull(const QWidget& element) { return element.property(namedInFullMark).toBool(); }

void promptDrawnOver(QLineEdit& field, QLabel& drawn)
{
    // Kept by the field as a guarded pointer's object: a property holds no ownership.
    field.setProperty(drawnPromptProperty, QVariant::fromValue<QObject*>(&drawn));
    QObject::connect(&drawn, &QObject::destroyed, &field, [field = &field] { field->setProperty(drawnPromptProperty, {}); });
    AccessibleActions::on(drawn).hidden();
}

void describeByLine(QLabel& line, QWidget& control)
{
    if (control.accessibleDescription().isEmpty()) control.setAccessibleDescription(titleWords(line));
    hiddenWhileDescribed(line, control);
}

void describeRefusalByLine(QLabel& line, QWidget& control, bool refused)
{
    const QString told = refused ? titleWords(line) : QString();
    if (control.accessibleDescription() != told) control.setAccessibleDescription(told);
    hiddenWhileDescribed(line, control);
}

void describeByRow(QWidget& control, QLabel& title)
{
    describeByRow(control, titleWords(title));
    hiddenWhileDescribed(title, control);
}

void describeByRow(QWidget& control, QLabel& title, const QString& help)
{
    describeByRow(control, joinSpoken({titleWords(title), help}, QStringLiteral(". ")));
    hiddenWhileDescribed(title, control);
}

void describeByRow(QWidget& control, const QString& title)
{
    if (control.accessibleDescription() != title) control.setAccessibleDescription(title);
}

namespace {

constexpr const char* inOrderProperty = "kestrovePlacesInOrder";

// The views `layout` lines up inside `container`, directly or through the layouts inside it, in
// the order the screen shows them; false where a layout inside places views otherwise.
bool laidInLine(const QLayout& layout, const QWidget& container, std::vector<QWidget*>& views)
{
    const auto* box = qobject_cast<const QBoxLayout*>(&layout);
    if (!box && !layout.property(inOrderProperty).toBool()) return false;
    std::vector<QWidget*> line;
    for (int index = 0; index < layout.count(); ++index) {
        QLayoutItem* item = layout.itemAt(index);
        if (QWidget* view = item->widget()) {
            if (view->parentWidget() == &container) line.push_back(view);
        } else if (const QLayout* inner = item->layout(); inner && !laidInLine(*inner, container, line)) {
            return false;
        }
    }
    if (box && (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop))
        std::reverse(line.begin(), line.end());
    views.insert(views.end(), line.begin(), line.end());
    return true;
}

} // namespace

void placesItemsInOrder(QLayout& layout)
{
    layout.setProperty(inOrderProperty, true);
}

std::optional<std::vector<QWidget*>> viewsAlongLayout(const QWidget& container)
{
    std::vector<QWidget*> views;
    // A split view lowers each pane it takes, so the last one made is read first.
    if (const auto* split = qobject_cast<const QSplitter*>(&container)) {
        for (int index = 0; index < split->count(); ++index)
            if (QWidget* pane = split->widget(index); pane && pane->parentWidget() == &container) views.push_back(pane);
        return views;
    }
    if (!container.layout() || !laidInLine(*container.layout(), container, views)) return std::nullopt;
    return views;
}

std::vector<QWidget*> childViewsAsRead(const QWidget& container)
{
    std::vector<QWidget*> made;
    const QObjectList& children = container.children();
    made.reserve(static_cast<std::size_t>(children.size()));
    for (QObject* object : children)
        if (object->isWidgetType() && !static_cast<QWidget*>(object)->isWindow())
            made.push_back(static_cast<QWidget*>(object));
    return alongLayout(container, std::move(made));
}

namespace {

constexpr const char* promptNameProperty = "kestrovePromptName";

void nameByPrompt(QWidget& field, const QString& prompt)
{
    const QString given = field.property(promptNameProperty).toString();
    if (!field.accessibleName().isEmpty() && field.accessibleName() != given) return;
    field.setProperty(promptNameProperty, prompt);
    field.setAccessibleName(prompt);
}

} // namespace

void setFieldPrompt(QLineEdit& field, const QString& prompt)
{
    field.setPlaceholderText(prompt);
    nameByPrompt(field, prompt);
}

namespace {

// Qt tells no prompt of a field of several lines: it is told here as a line field's is, after the
// name while it shows and the name does not say it, before the field's own description, which is
// kept.
class LinesPromptTelling final : public QObject {
public:
    explicit LinesPromptTelling(QPlainTextEdit& field) : QObject(&field), field_(field)
    {
        setObjectName(QStringLiteral("linesPromptTelling"));
        connect(&field, &QPlainTextEdit::textChanged, this, [this] { tell(); });
        field.installEventFilter(this);
    }

    static LinesPromptTelling& of(QPlainTextEdit& field)
    {
        for (QObject* child : field.children())
            if (auto* telling = dynamic_cast<LinesPromptTelling*>(child)) return *telling;
        return *new LinesPromptTelling(field);
    }

    void tell()
    {
        const QString current = field_.accessibleDescription();
        if (current != told_) own_ = current;
        const QString prompt = spokenWords(field_.placeholderText());
        const bool shows = !prompt.isEmpty() && field_.toPlainText().isEmpty() &&
                           !saysWords(spokenWords(field_.accessibleName()), prompt) && !saysWords(spokenWords(own_), prompt);
        told_ = shows ? joinSpoken({prompt, own_}, QStringLiteral(". ")) : own_;
        if (current != told_) field_.setAccessibleDescription(told_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A name or description given after the prompt is seen before the field is read.
        if (watched == &field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::Show)) tell();
        return QObject::eventFilter(watched, event);
    }

private:
    QPlainTextEdit& field_;
    QString own_;
    QString told_;
};

} // namespace

void setFieldPrompt(QPlainTextEdit& field, const QString& prompt)
{
    field.setPlaceholderText(prompt);
    nameByPrompt(field, prompt);
    LinesPromptTelling::of(field).tell();
}

} // namespace kestrove::app
