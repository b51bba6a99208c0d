#include "tests/Kestrove/Platform/AccessibilityAudit.h"

#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/NamedInFull.h"
#include "Kestrove/Platform/TabOrder.h"
#include "Kestrove/Views/RefusalLine.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QTextStream>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocumentFragment>
#include <QWidget>


#include <gtest/gtest.h>
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <typeinfo>

namespace kestrove::test {
namespace {

// What the audit may pass over, and why. `element` is the view's type (any when empty), `name` a
// part of what it is named and `screen` a part of the picture's name (any when empty).
struct AuditException {
    AuditFault fault;
    std::string_view element;
    std::string_view name;
    std::string_view screen;
    std::string_view reason;
};

constexpr AuditException auditExceptions[] = {
    {AuditFault::emptyElement, "QAction", "", "", "a menu's separator, read by Qt as one, which a screen reader passes over"},
    {AuditFault::heardTwice, "ReviewRunView", "Review run", "review-run",
     "the run's page is a region named for the run, told as the focus comes into it; a stop's stage pill \"Review\" inside it is another word that the name happens to hold"},
    // A hold notice is a group named by all it says, told as the focus comes into it; where its
    // sentence tells what to do, the button that does it says those words again, as its action.
    {AuditFault::heardTwice, "HoldCallout", "Approve readiness to confirm", "",
     "the readiness hold's sentence tells to approve readiness, which its button \"Approve readiness\" does"},
    {AuditFault::heardTwice, "HoldCallout", "then approve again", "",
     "the reassessment hold's sentence tells to approve again, which its button \"Approve again\" does"},
    {AuditFault::heardTwice, "HoldCallout", "can now move to", "",
     "the approved notice's sentence tells that the Task can now move on, which its button \"Move to\" the stage does"},
    {AuditFault::unnamed, "IconButton", "", "controls",
     "the controls gallery's sample of a bare icon button, shown without its owner's name"},
    {AuditFault::focusNotMarked, "TaskImageViewer", "", "",
     "the image viewer covers the whole window while it is open and holds the keys that page its pictures: where the keyboard is, is the viewer itself"},
    {AuditFault::heardInCapitals, "QWidget", "Company admin", "",
     "the setup rail's account row, heard as all it shows, ends with its avatar's initials: a name's letters, spelt as shown"},
    {AuditFault::focusMarkCut, "StyledButton", "", "sign-in",
     "the sign-in form's buttons are read while the form still fades in over the arrival video it follows: their rings show whole once it is revealed"},
    {AuditFault::focusMarkCut, "DecisionRow", "", "toasts-",
     "a toast stands over the dashboard's list while it shows: the rows under it, their words and rings, are hidden as the toast is meant to"},
    {AuditFault::focusMarkCut, "", "", "knowledge-page-dropping",
     "the drop target covers the whole page while a file is dragged over it: every ring beneath it is hidden, and no key reaches the page meanwhile"},
    // Panes whose keys do more than scroll, or that hold the keyboard while nothing else there can.
    {AuditFault::stopScrollsNothing, "QScrollArea \"projectListScroll\"", "", "",
     "the Project list's keys move the selection through its rows and open a Task"},
    {AuditFault::stopScrollsNothing, "QScrollArea \"decisionsQueue\"", "", "",
     "the decisions queue's keys move through its items"},
    {AuditFault::stopScrollsNothing, "QScrollArea \"columnList\"", "", "",
     "a board column's list is where the keyboard stays in the column as a card or its notice goes"},
    {AuditFault::stopScrollsNothing, "QScrollArea \"taskPagePreviewScroll\"", "", "",
     "the Task page's preview holds no control: it holds the keyboard on the page until the Task comes"},
};

std::string auditTypeName(const QObject& object)
{
    const char* mangled = typeid(object).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    for (const std::string_view prefix : {"kestrove::app::", "kestrove::test::", "(anonymous namespace)::"})
        for (auto at = name.find(prefix); at != std::string::npos; at = name.find(prefix))
            name.erase(at, prefix.size());
    return name;
}

// Which view it is, for a finding at a view of no type of its own: its object name, or else its
// parent's type and name.
std::string auditWhereMade(const QObject* view)
{
    if (!view) return {};
    if (!view->objectName().isEmpty()) return "\"" + view->objectName().toStdString() + "\"";
    const QObject* parent = view->parent();
    if (!parent) return {};
    return "in " + auditTypeName(*parent) +
           (parent->objectName().isEmpty() ? std::string() : " \"" + parent->objectName().toStdString() + "\"");
}

QString auditSpoken(const QString& text)
{
    QString spoken = text.simplified();
    while (spoken.endsWith(QLatin1Char(':'))) spoken.chop(1);
    return spoken;
}

// Whether `text` opens with `lead` as a sentence or a part of its own ("Your week. Your week, as a
// sign." opens with "Your week"; "Your week, as a sign." does not).
bool auditOpensWith(const QString& text, const QString& lead)
{
    if (lead.isEmpty() || text.size() <= lead.size() || !text.startsWith(lead, Qt::CaseInsensitive)) return false;
    const QString rest = text.mid(lead.size());
    const QString stops = QStringLiteral(".?!:;");
    if (stops.contains(lead.back())) return rest.front().isSpace();
    return stops.contains(rest.front()) && (rest.size() == 1 || rest.at(1).isSpace());
}

// Whether `whole` says `part` as words of its own, not inside another word.
bool auditSaysWithin(const QString& whole, const QString& part, Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive)
{
    if (part.size() < 2 || whole.size() < part.size()) return false;
    for (qsizetype at = whole.indexOf(part, 0, sensitivity); at >= 0; at = whole.indexOf(part, at + 1, sensitivity)) {
        const bool startsWord = at == 0 || !whole.at(at - 1).isLetterOrNumber();
        const qsizetype end = at + part.size();
        const bool endsWord = end == whole.size() || !whole.at(end).isLetterOrNumber();
        if (startsWord && endsWord) return true;
    }
    return false;
}

// Whether `text` is a number and nothing else ("15", "1,204").
bool auditIsBareNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\d[\\d,.]*$"));
    return number.match(text).hasMatch();
}

// The element read just before `face` among its parent's, passing over those not shown.
QAccessibleInterface* auditReadBefore(QAccessibleInterface& face)
{
    QAccessibleInterface* parent = face.parent();
    if (!parent) return nullptr;
    for (int index = parent->indexOfChild(&face) - 1; index >= 0; --index)
        if (QAccessibleInterface* before = parent->child(index); before && before->isValid() && !before->state().invisible)
            return before;
    return nullptr;
}

// The element read just after `face` among its parent's, passing over those not shown.
QAccessibleInterface* auditReadAfter(QAccessibleInterface& face)
{
    QAccessibleInterface* parent = face.parent();
    if (!parent) return nullptr;
    for (int index = parent->indexOfChild(&face) + 1; index < parent->childCount(); ++index)
        if (QAccessibleInterface* after = parent->child(index); after && after->isValid() && !after->state().invisible)
            return after;
    return nullptr;
}

// Whether `text` is a list's figure and nothing else: "01", "2." (a count does not lead with a nought).
bool auditIsListFigure(const QString& text)
{
    static const QRegularExpression figure(QStringLiteral("^(0\\d+|\\d+\\.)$"));
    return figure.match(text).hasMatch();
}

// Whether `name` says `value`, a count of one figure ("3") as well.
bool auditSaysValue(const QString& name, const QString& value)
{
    // The dots drawn between a value's parts are read in a name as a run of its parts, a part the
    // name says already ("KV-18" of a stop titled "KV-18 Record work") heard there once.
    if (value.contains(QStringLiteral(" \u00B7 "))) {
        const QStringList parts = value.split(QStringLiteral(" \u00B7 "), Qt::SkipEmptyParts);
        return std::all_of(parts.begin(), parts.end(), [&name](const QString& part) { return auditSaysValue(name, part); });
    }
    if (value.size() >= 2) return auditSaysWithin(name, value);
    QString word;
    for (const QChar c : name + QLatin1Char(' ')) {
        if (c.isLetterOrNumber()) {
            word += c;
            continue;
        }
        if (word.compare(value, Qt::CaseInsensitive) == 0) return true;
        word.clear();
    }
    return false;
}

// Whether a description tells nothing that `words` do not: a hint that says more (a shortcut, what
// a press does) is no repeat, nor is an action's name that a sentence of the name happens to hold
// ("Answer" after "waits for your answer").
bool auditRepeats(const QString& words, const QString& description)
{
    // Other stops between the same words ("Copy branch name: x" after "Copy branch name, x") are
    // not heard as other words.
    const auto wordsAlone = [](const QString& text) {
        QString alone;
        for (const QChar c : text)
            alone += c.isLetterOrNumber() ? c : QLatin1Char(' ');
        return alone.simplified();
    };
    return words.compare(description, Qt::CaseInsensitive) == 0 ||
           auditSaysWithin(words, description, Qt::CaseSensitive) ||
           wordsAlone(words).compare(wordsAlone(description), Qt::CaseInsensitive) == 0;
}

// Whether `text` holds one of the Mac's modifier glyphs: ⌘ ⇧ ⌥ ⌃.
bool auditHoldsMacKeys(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == QChar(0x2318) || c == QChar(0x21E7) || c == QChar(0x2325) || c == QChar(0x2303);
    });
}

// The key `text` says as words: a chord of this platform's names ("Ctrl+F", "Ctrl+Shift+N"), a
// key named in brackets at its end ("Close (Esc)"), or one of `bound`, the keys the element tells
// as its shortcut.
QString auditKeyInWords(const QString& text, const QStringList& bound)
{
    static const QRegularExpression chord(QStringLiteral("\\b(?:(?:Ctrl|Alt|Shift|Meta)\\+)+[^\\s,;:)]+"));
    if (const QRegularExpressionMatch found = chord.match(text); found.hasMatch()) return found.captured();
    static const QRegularExpression bracketed(QStringLiteral("\\((\\w{2,})\\)$"));
    if (const QRegularExpressionMatch found = bracketed.match(text.trimmed()); found.hasMatch()) {
        // A key's own name, which Qt reads back as it is: not a figure, a code or a word.
        const QKeySequence key(found.captured(1), QKeySequence::PortableText);
        if (key.count() == 1 && key[0].key() != Qt::Key_unknown &&
            key.toString(QKeySequence::PortableText) == found.captured(1))
            return found.captured(1);
    }
    for (const QString& key : bound)
        if (!key.isEmpty() && auditSaysWithin(text, key, Qt::CaseSensitive)) return key;
    return {};
}

// The keys `face` tells as the shortcuts of its actions.
QStringList auditBoundKeys(QAccessibleInterface& face)
{
    QStringList keys;
    if (QAccessibleActionInterface* acting = face.actionInterface())
        for (const QString& action : acting->actionNames()) keys += acting->keyBindingsForAction(action);
    if (const QString accelerator = face.text(QAccessible::Accelerator); !accelerator.isEmpty()) keys << accelerator;
    return keys;
}

// Whether GNOME, the desktop a screen reader's user runs Orca on, keeps `key` for itself: the
// window manager's own keys as it ships them, and every chord with Super, which the shell takes.
bool auditDesktopTakes(const QString& key)
{
    const QKeySequence told(key, QKeySequence::NativeText);
    if (told.count() != 1 || told[0].key() == Qt::Key_unknown) return false;
    if (told[0].keyboardModifiers() & Qt::MetaModifier) return true;
    static const QStringList taken{
        QStringLiteral("Alt+F2"), QStringLiteral("Alt+F4"), QStringLiteral("Alt+F5"), QStringLiteral("Alt+F6"),
        QStringLiteral("Alt+F7"), QStringLiteral("Alt+F8"), QStringLiteral("Alt+F10"), QStringLiteral("Shift+Alt+F6"),
        QStringLiteral("Alt+Tab"), QStringLiteral("Shift+Alt+Tab"), QStringLiteral("Alt+Esc"), QStringLiteral("Shift+Alt+Esc"),
        QStringLiteral("Alt+Space"), QStringLiteral("Ctrl+Alt+Tab"), QStringLiteral("Ctrl+Alt+Esc"),
        QStringLiteral("Ctrl+Alt+Up"), QStringLiteral("Ctrl+Alt+Down"), QStringLiteral("Ctrl+Alt+Left"),
        QStringLiteral("Ctrl+Alt+Right"), QStringLiteral("Ctrl+Alt+Del"),
    };
    return std::any_of(taken.begin(), taken.end(), [&](const QString& each) {
        return QKeySequence(each, QKeySequence::PortableText) == told;
    });
}

// The word of `text` that says a fold is open or shut, which an expandable element's state says.
QString auditFoldWord(const QString& text)
{
    for (const QLatin1String word : {QLatin1String("folded"), QLatin1String("unfolded"), QLatin1String("expanded"),
                                     QLatin1String("collapsed")})
        if (auditSaysWithin(text, word)) return word;
    return {};
}

bool auditIsWindowRole(QAccessible::Role role)
{
    return role == QAccessible::Window || role == QAccessible::Dialog || role == QAccessible::Application ||
           role == QAccessible::ToolTip || role == QAccessible::PopupMenu || role == QAccessible::AlertMessage;
}

// A view's protected signal count, read through a type that may name it.
struct AuditSignalReceivers final : QObject {
    static int of(const QObject& sender, const char* signal)
    {
        return (sender.*(&AuditSignalReceivers::receivers))(signal);
    }
};

bool auditClickIsHeard(const QAbstractButton& button)
{
    if (AuditSignalReceivers::of(button, SIGNAL(clicked(bool))) > 0) return true;
    if (const QButtonGroup* group = button.group())
        return AuditSignalReceivers::of(*group, SIGNAL(idClicked(int))) > 0 ||
               AuditSignalReceivers::of(*group, SIGNAL(buttonClicked(QAbstractButton*))) > 0;
    return false;
}

// The buttons one check state is shared with: its group's, or its auto-exclusive siblings.
std::vector<QAbstractButton*> auditCheckSharers(QAbstractButton& button)
{
    std::vector<QAbstractButton*> sharers{&button};
    if (QButtonGroup* group = button.group()) {
        for (QAbstractButton* other : group->buttons())
            if (other != &button) sharers.push_back(other);
    } else if (button.autoExclusive() && button.parentWidget()) {
        for (QObject* child : button.parentWidget()->children())
            if (auto* other = qobject_cast<QAbstractButton*>(child); other && other != &button && other->autoExclusive())
                sharers.push_back(other);
    }
    return sharers;
}

// Holds the signals of a button and of those it shares its check state with, and puts their check
// states back as they were.
class AuditHeldChecks {
public:
    explicit AuditHeldChecks(QAbstractButton& button) : sharers_(auditCheckSharers(button)), group_(button.group())
    {
        if (group_) blockers_.emplace_back(std::make_unique<QSignalBlocker>(group_));
        for (QAbstractButton* sharer : sharers_) {
            blockers_.emplace_back(std::make_unique<QSignalBlocker>(sharer));
            checked_.push_back(sharer->isChecked());
        }
    }
    void restore()
    {
        const bool exclusive = group_ && group_->exclusive();
        if (group_) group_->setExclusive(false);
        std::vector<bool> autoExclusive;
        for (QAbstractButton* sharer : sharers_) {
            autoExclusive.push_back(sharer->autoExclusive());
            sharer->setAutoExclusive(false);
        }
        for (std::size_t index = 0; index < sharers_.size(); ++index) sharers_[index]->setChecked(checked_[index]);
        for (std::size_t index = 0; index < sharers_.size(); ++index) sharers_[index]->setAutoExclusive(autoExclusive[index]);
        if (group_) group_->setExclusive(exclusive);
    }

private:
    std::vector<QAbstractButton*> sharers_;
    QButtonGroup* group_;
    std::vector<std::unique_ptr<QSignalBlocker>> blockers_;
    std::vector<bool> checked_;
};

// A field, or a view that takes focus or has an action. Taking focus counts where the keyboard
// gives it: a view that takes it only from a click (to catch a paste) is no stop of the Tab order.
bool auditIsControl(QAccessibleInterface& face)
{
    if (face.role() == QAccessible::EditableText) return true;
    const QAccessible::State state = face.state();
    const auto* widget = qobject_cast<const QWidget*>(face.object());
    if (widget ? bool(widget->focusPolicy() & Qt::TabFocus) && state.focusable : bool(state.focusable)) return true;
    if (QAccessibleActionInterface* acting = face.actionInterface()) {
        QStringList actions = acting->actionNames();
        actions.removeAll(QAccessibleActionInterface::setFocusAction());
        return !actions.isEmpty();
    }
    return false;
}

// A label's words as a screen reader would hear them, its markup left out.
QString auditLabelText(const QLabel& label)
{
    return Qt::mightBeRichText(label.text()) ? QTextDocumentFragment::fromHtml(label.text()).toPlainText() : label.text();
}

// Its words with one space where any run of stops and signs stood between them: "Review, 14:02"
// says "14 02" as "14:02" does.
QString auditWordsAlone(const QString& text)
{
    QString words;
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            words += c;
        else if (!words.isEmpty() && !words.endsWith(QLatin1Char(' ')))
            words += QLatin1Char(' ');
    }
    return words.trimmed();
}

// Whether `told` says each of the words of `words`, a caption that puts them otherwise ("NO CODE ·
// LAST 30 DAYS" under "12 Tasks finished in the last 30 days have no code on record") as well.
bool auditSaysEveryWord(const QString& told, const QString& words)
{
    const QStringList each = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return !each.isEmpty() && std::all_of(each.begin(), each.end(), [&told](const QString& word) {
        return auditSaysValue(told, word);
    });
}

// The prompt an empty field shows, in its place; none while it holds text.
QString auditShownPrompt(const QObject* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field)) {
        if (!line->text().isEmpty()) return {};
        if (!line->placeholderText().isEmpty()) return line->placeholderText().simplified();
        // A prompt a text of its own draws over the empty field, in its place.
        for (const auto* drawn : line->findChildren<const QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (drawn->isVisibleTo(line) && !drawn->text().simplified().isEmpty()) return drawn->text().simplified();
        return {};
    }
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(field)) {
        if (!lines->document()->isEmpty()) return {};
        if (!lines->placeholderText().isEmpty()) return lines->placeholderText().simplified();
        // A prompt a text of its own draws over the empty page, in its place.
        for (const auto* drawn : lines->viewport()->findChildren<const QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (drawn->isVisibleTo(lines) && !drawn->text().simplified().isEmpty()) return drawn->text().simplified();
        return {};
    }
    return {};
}

// All that `view`'s element tells: its name, its value and its description.
QString auditToldBy(QWidget& view)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&view);
    if (!face) return {};
    // Its key too, which a screen reader says as its shortcut.
    return face->text(QAccessible::Name) + QLatin1Char(' ') + face->text(QAccessible::Value) + QLatin1Char(' ') +
           face->text(QAccessible::Description) + QLatin1Char(' ') + auditBoundKeys(*face).join(QLatin1Char(' '));
}

class AccessibilityWalk {
public:
    explicit AccessibilityWalk(QWidget& window) : window_(window) {}

    std::vector<AuditFinding> run()
    {
        std::vector<Named> ancestors;
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window_);
        walk(root, ancestors, 0);
        std::vector<QAccessibleInterface*> chain;
        walkTitles(root, chain);
        walkMarks(root, chain);
        walkSheets(root);
        walkOrder(root);
        walkReadNext(root);
        walkRows(root);
        // As the next press of Tab finds it.
        app::orderTabAsPressed(window_);
        const std::vector<QWidget*> reached = tabSequence();
        if (reached.size() > 1) walkTabOrder(window_, reached);
        walkFocusSeen(reached);
        walkStillPanes(reached);
        walkShownTexts();
        walkSpinners();
        walkToldRefusals();
        walkOverlays(window_);
        walkMenus();
        // Last: it moves the focus, which a refusal's announcement, among others, goes with.
        walkFocusMarked(reached);
        return std::move(findings_);
    }

private:
    struct Named {
        QAccessibleInterface* face;
        QString name;
        bool reported = false;
        // What it tells after its name, heard as the focus comes into it.
        QString description = {};
        bool describedAgain = false;
    };

    void add(AuditFault fault, QAccessibleInterface& face, std::string detail = {})
    {
        QObject* object = face.object();
        findings_.push_back({fault, object ? auditTypeName(*object) : std::string("(no view)"),
                             face.text(QAccessible::Name).simplified().toStdString(), std::move(detail)});
    }
    void add(AuditFault fault, QWidget& widget, std::string detail)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
        findings_.push_back({fault, auditTypeName(widget),
                             face ? face->text(QAccessible::Name).simplified().toStdString() : std::string(),
                             std::move(detail)});
    }

    void walk(QAccessibleInterface* face, std::vector<Named>& ancestors, int depth)
    {
        if (!face || !face->isValid() || depth > 200) return;
        const QAccessible::State state = face->state();
        if (state.invisible) {
            if (QObject* object = face->object()) unread_.insert(object);
            return;
        }
        if (QObject* object = face->object()) read_.insert(object);
        const QAccessible::Role role = face->role();
        const QString name = auditSpoken(face->text(QAccessible::Name));
        const bool control = auditIsControl(*face);
        const bool field = role == QAccessible::EditableText;

        if (field && name.isEmpty())
            add(AuditFault::unnamedField, *face);
        else if (control && name.isEmpty() && !auditIsWindowRole(role))
            add(AuditFault::unnamed, *face);
        else if (role == QAccessible::Dialog && name.isEmpty())
            add(AuditFault::unnamed, *face, "a sheet announced without a name");
        else if (state.focusable && name.isEmpty() && role == QAccessible::Client)
            add(AuditFault::unnamed, *face, "a filler a click gives the focus to, where a screen reader hears nothing");
        if (control && (role == QAccessible::NoRole || role == QAccessible::Client))
            add(AuditFault::noRole, *face);
        if (state.focusable && !state.disabled &&
            !(face->actionInterface() &&
              face->actionInterface()->actionNames().contains(QAccessibleActionInterface::setFocusAction())))
            add(AuditFault::focusNeverTaken, *face);
        if (field)
            if (const QString prompt = auditShownPrompt(face->object()); !prompt.isEmpty() &&
                !auditSaysEveryWord(auditWordsAlone(name + QLatin1Char(' ') + face->text(QAccessible::Description)),
                                    auditWordsAlone(prompt)))
                add(AuditFault::shownNotHeard, *face, "its prompt \"" + prompt.toStdString() + "\" is never heard");
        if (role == QAccessible::StaticText && !name.isEmpty() &&
            std::none_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); }))
            add(AuditFault::symbolRead, *face);
        // A mark drawn where a letter or a value is still missing ("Deliverable ?", "Owner \u2014"),
        // heard at the end of a name, is read by its character's name; a sign within a sentence
        // ("Type @ to choose") or closing a code ("{ \"project\": \"KV\" }") is read as meant.
        const auto marksMissing = [](QChar c) { return QStringLiteral("?-\u2013\u2014\u2026").contains(c); };
        if (const QString last = name.section(QLatin1Char(' '), -1);
            last.size() < name.size() && !last.isEmpty() && std::all_of(last.begin(), last.end(), marksMissing))
            add(AuditFault::symbolRead, *face,
                "ends in \"" + last.toStdString() + "\" where a letter or value is missing");
        if (role == QAccessible::Client && !name.isEmpty() && !control && holdsShownChild(*face))
            add(AuditFault::nameNotHeard, *face, "read as a filler");
        if (role == QAccessible::Client && name.isEmpty() && !control)
            if (const QString description = auditSpoken(face->text(QAccessible::Description)); !description.isEmpty())
                add(AuditFault::descriptionNotHeard, *face, "read as a filler, telling \"" + description.toStdString() + "\"");
        // What a field holds is what its user typed.
        for (const QAccessible::Text text : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
            if (text == QAccessible::Value && field) {
                continue;
            } else if (const QString shouted = auditWordsInCapitals(face->text(text)); !shouted.isEmpty()) {
                add(AuditFault::heardInCapitals, *face, "says \"" + shouted.toStdString() + "\"");
                break;
            }
        if (!name.isEmpty())
            for (Named& ancestor : ancestors)
                if (!ancestor.reported && auditSaysWithin(ancestor.name, name)) {
                    ancestor.reported = true;
                    QObject* object = face->object();
                    add(AuditFault::heardTwice, *ancestor.face,
                        "holds \"" + name.toStdString() + "\" of " +
                            (object ? auditTypeName(*object) : std::string("a part")) + ", read on its own");
                }
        // A group's description is heard as the focus comes into it, then again where a text inside
        // it says the same words.
        if (!name.isEmpty() && role == QAccessible::StaticText && !control)
            for (Named& ancestor : ancestors)
                if (!ancestor.describedAgain && !ancestor.description.isEmpty() &&
                    auditRepeats(auditSpoken(name), ancestor.description)) {
                    ancestor.describedAgain = true;
                    add(AuditFault::descriptionRepeats, *ancestor.face,
                        "its description says again the text \"" + auditSpoken(name).toStdString() + "\" read inside it");
                }
        if (const QString description = auditSpoken(face->text(QAccessible::Description));
            !description.isEmpty() && !name.isEmpty()) {
            // A part of a line set apart by dots ("Note · Feb 27") is heard on its own.
            const QStringList parts = description.split(QStringLiteral(" \u00B7 "), Qt::SkipEmptyParts);
            const auto said = std::find_if(parts.begin(), parts.end(),
                                           [&](const QString& part) { return parts.size() > 1 && auditRepeats(name, part); });
            if (auditRepeats(name, description))
                add(AuditFault::descriptionRepeats, *face, "its description says \"" + description.toStdString() + "\" again");
            else if (auditOpensWith(description, auditSpoken(name) + QLatin1Char('.')))
                add(AuditFault::descriptionRepeats, *face, "its description opens with its name again, as a sentence");
            else if (said != parts.end())
                add(AuditFault::descriptionRepeats, *face, "its description says \"" + said->toStdString() + "\" of its name again");
        }
        if (const QString description = face->text(QAccessible::Description).simplified();
            description.contains(QStringLiteral(" \u00B7 ")))
            add(AuditFault::dotInDescription, *face, "its description says \"" + description.toStdString() + "\"");
        // Every name is heard without the dots drawn between its parts: a cell's text, an action's
        // name, a row's or a heading's words.
        if (const QString said = face->text(QAccessible::Name).simplified(); said.contains(QStringLiteral(" \u00B7 ")))
            add(AuditFault::dotInName, *face,
                (face->tableCellInterface() || role == QAccessible::Cell || role == QAccessible::ColumnHeader ? "its cell says \""
                                                                                                           : "its name says \"") +
                    said.toStdString() + "\"");
        if (QAccessibleActionInterface* acting = face->actionInterface())
            for (const QString& action : acting->actionNames())
                if (action.simplified().contains(QStringLiteral(" \u00B7 "))) {
                    add(AuditFault::dotInName, *face, "it offers the action \"" + action.simplified().toStdString() + "\"");
                    break;
                }
        // A text is heard as the screen shows it: a sentence that names a key says it so.
        if (control || role == QAccessible::ListItem) {
            const QStringList bound = auditBoundKeys(*face);
            for (const QAccessible::Text text : {QAccessible::Name, QAccessible::Description})
                if (const QString key = auditKeyInWords(face->text(text), bound); !key.isEmpty()) {
                    add(AuditFault::keyInWords, *face,
                        "says \"" + key.toStdString() + "\" in its " + (text == QAccessible::Name ? "name" : "description") +
                            (bound.isEmpty() ? std::string(", and tells no key") : std::string(", and tells it as its key")));
                    break;
                }
        }
        for (const QString& key : auditBoundKeys(*face))
            if (auditDesktopTakes(key)) {
                add(AuditFault::keyTakenByDesktop, *face, "tells \"" + key.toStdString() + "\" as its key");
                break;
            }
        for (const QAccessible::Text text : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
            if (const QString said = face->text(text); auditHoldsMacKeys(said)) {
                add(AuditFault::macKeysHeard, *face, "says \"" + said.simplified().toStdString() + "\"");
                break;
            }
        // A fold told as expanded or collapsed is heard through its state.
        if (const QString value = auditSpoken(face->text(QAccessible::Value));
            !value.isEmpty() && !face->valueInterface() && !face->textInterface() && !state.expandable &&
            !auditSaysValue(name, value))
            add(AuditFault::valueNotHeard, *face, "tells \"" + value.toStdString() + "\" as a value alone");
        if (state.expandable)
            for (const QAccessible::Text text : {QAccessible::Name, QAccessible::Description})
                if (const QString word = auditFoldWord(face->text(text)); !word.isEmpty()) {
                    add(AuditFault::foldSaidTwice, *face, "says \"" + word.toStdString() + "\" beside its state");
                    break;
                }
        if (role == QAccessible::StaticText && auditIsBareNumber(name))
            if (QAccessibleInterface* heading = auditReadBefore(*face); heading && heading->role() == QAccessible::Heading)
                add(AuditFault::countHeardApart, *face,
                    "read after the heading \"" + auditSpoken(heading->text(QAccessible::Name)).toStdString() + "\"");
        if (role == QAccessible::StaticText && auditIsListFigure(name))
            if (QAccessibleInterface* item = auditReadAfter(*face); item && !item->text(QAccessible::Name).isEmpty())
                add(AuditFault::figureHeardApart, *face,
                    "read before \"" + auditSpoken(item->text(QAccessible::Name)).toStdString() + "\"");
        if (role == QAccessible::Button && (state.checked || state.selected))
            add(AuditFault::choiceReadAsButton, *face, state.checked ? "told checked" : "told selected");
        if (auto* button = qobject_cast<QAbstractButton*>(face->object())) checkButton(*face, *button, state);
        // A sheet that keeps the keyboard from the window beneath it: a screen reader that is not
        // told so still reads on into that window.
        if (const auto* sheet = qobject_cast<const QWidget*>(face->object());
            sheet && sheet->isWindow() && sheet->isModal() && !state.modal)
            add(AuditFault::stateNotTold, *face, "shown modal, not told modal");
        if (name.isEmpty() && !control && !state.focusable && !auditIsWindowRole(role) && !holdsShownChild(*face) &&
            !tellsWords(*face))
            add(AuditFault::emptyElement, *face, auditWhereMade(face->object()));

        const bool named = !name.isEmpty() && !auditIsWindowRole(role);
        if (named) ancestors.push_back({face, name, false, auditSpoken(face->text(QAccessible::Description))});
        for (int index = 0; index < face->childCount(); ++index) walk(face->child(index), ancestors, depth + 1);
        if (named) ancestors.pop_back();
    }

    static bool shown(QAccessibleInterface* face) { return face && face->isValid() && !face->state().invisible; }

    // A text or a value it tells, besides its name.
    static bool tellsWords(QAccessibleInterface& face)
    {
        if (!face.text(QAccessible::Value).trimmed().isEmpty() || face.valueInterface()) return true;
        QAccessibleTextInterface* text = face.textInterface();
        return text && !text->text(0, text->characterCount()).trimmed().isEmpty();
    }

    static bool holdsShownChild(QAccessibleInterface& face)
    {
        for (int index = 0; index < face.childCount(); ++index)
            if (shown(face.child(index))) return true;
        return false;
    }

    // The controls within `levels` of `face`, `face` itself included (a group of choices is named
    // by its title as a control is), and the views there that tell a description.
    struct Beside {
        std::vector<QAccessibleInterface*> controls;
        std::vector<QAccessibleInterface*> described;
    };
    static void collectBeside(QAccessibleInterface* face, int levels, Beside& into)
    {
        if (!shown(face)) return;
        if ((auditIsControl(*face) || face->role() == QAccessible::Grouping) &&
            !auditSpoken(face->text(QAccessible::Name)).isEmpty())
            into.controls.push_back(face);
        if (!auditSpoken(face->text(QAccessible::Description)).isEmpty()) into.described.push_back(face);
        if (levels == 0) return;
        for (int index = 0; index < face->childCount(); ++index) collectBeside(face->child(index), levels - 1, into);
    }

    // A line of views side by side, or a group: what stands anywhere in it stands beside a text in it.
    static bool isRowOrGroup(QAccessibleInterface& face)
    {
        if (face.role() == QAccessible::Grouping) return true;
        const auto* view = qobject_cast<const QWidget*>(face.object());
        const auto* line = view ? qobject_cast<const QBoxLayout*>(view->layout()) : nullptr;
        return line && (line->direction() == QBoxLayout::LeftToRight || line->direction() == QBoxLayout::RightToLeft);
    }

    // A text and a control of the same name side by side: the text is read, then the control says
    // it again; or a view whose description says again a text beside it. Beside means within a few
    // levels of the text's parent, as a field's frame holds it, or anywhere in the row or group the
    // text stands in, however deep either stands (a title over its note, beside the switch it names).
    void walkTitles(QAccessibleInterface* face, std::vector<QAccessibleInterface*>& chain)
    {
        if (!shown(face) || chain.size() > 200) return;
        if (!chain.empty() && face->role() == QAccessible::StaticText && !auditIsControl(*face)) titleBeside(*face, chain);
        chain.push_back(face);
        for (int index = 0; index < face->childCount(); ++index) walkTitles(face->child(index), chain);
        chain.pop_back();
    }

    void titleBeside(QAccessibleInterface& text, const std::vector<QAccessibleInterface*>& chain)
    {
        const QString words = auditSpoken(text.text(QAccessible::Name));
        if (words.isEmpty()) return;
        QAccessibleInterface* parent = chain.back();
        int levels = 3;
        for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
            QAccessibleInterface* around = *at;
            if (auditIsWindowRole(around->role()) || auditIsControl(*around)) break;
            if (isRowOrGroup(*around)) {
                parent = around;
                levels = std::numeric_limits<int>::max();
                break;
            }
        }
        // Once for all the texts in it: a group may hold many.
        const auto [found, first] = beside_.try_emplace({parent, levels});
        Beside& beside = found->second;
        if (first)
            for (int index = 0; index < parent->childCount(); ++index) collectBeside(parent->child(index), levels, beside);
        // Named by it, or by what it does with it ("Open the picture larger: The Backlog").
        const auto named = std::find_if(beside.controls.begin(), beside.controls.end(), [&](QAccessibleInterface* control) {
            const QString name = auditSpoken(control->text(QAccessible::Name));
            return name.compare(words, Qt::CaseInsensitive) == 0 || name.endsWith(QStringLiteral(": ") + words, Qt::CaseInsensitive);
        });
        if (named != beside.controls.end()) {
            QObject* control = (*named)->object();
            add(AuditFault::titleReadTwice, text,
                "beside " + (control ? auditTypeName(*control) : std::string("a control")) + " of that name");
        }
        const auto repeats = std::find_if(beside.described.begin(), beside.described.end(), [&](QAccessibleInterface* holder) {
            return holder != &text && auditRepeats(words, auditSpoken(holder->text(QAccessible::Description)));
        });
        if (repeats != beside.described.end())
            add(AuditFault::descriptionRepeats, **repeats,
                "its description says again the text \"" + words.toStdString() + "\" of " +
                    (text.object() ? auditTypeName(*text.object()) : std::string("a text")) + " read beside it");
    }

    static bool holdsText(QAccessibleInterface* face, const QString& words, const QAccessibleInterface* besides, int levels)
    {
        if (!shown(face) || face == besides) return false;
        if (face->role() == QAccessible::StaticText &&
            auditSpoken(face->text(QAccessible::Name)).compare(words, Qt::CaseInsensitive) == 0)
            return true;
        if (levels == 0) return false;
        for (int index = 0; index < face->childCount(); ++index)
            if (holdsText(face->child(index), words, besides, levels - 1)) return true;
        return false;
    }

    // What makes rows of one box alike: the view's type and what it is read as, the name its maker
    // gave a plain view. A plain view without a name is any container, of no shape.
    static std::pair<std::string, int> auditRowShape(QAccessibleInterface& face)
    {
        const QObject* object = face.object();
        if (!object) return {};
        std::string type = auditTypeName(*object);
        if (type == "QWidget" || type == "QFrame") {
            if (object->objectName().isEmpty()) return {};
            type += " " + object->objectName().toStdString();
        }
        return {type, int(face.role())};
    }

    // The buttons and links `face` holds that tell no description, outside a named group, by name,
    // each with the first of them; a name met in two or more of the rows of a box of repeated rows
    // `face` is, is found there: a list or table, whatever its rows, or any box, of its rows of one
    // shape.
    std::map<QString, QAccessibleInterface*> walkRows(QAccessibleInterface* face)
    {
        std::map<QString, QAccessibleInterface*> held;
        if (!shown(face)) return held;
        const QAccessible::Role role = face->role();
        if ((role == QAccessible::Button || role == QAccessible::CheckBox || role == QAccessible::Link) &&
            auditIsControl(*face) &&
            auditSpoken(face->text(QAccessible::Description)).isEmpty())
            if (const QString name = auditSpoken(face->text(QAccessible::Name)); !name.isEmpty()) held.emplace(name, face);
        const bool list = role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree;
        // A box of repeated rows holds rows alone, all of one shape, one under another. A window's
        // own views are a gallery's samples or a screen's parts, and so are views side by side.
        const auto* view = qobject_cast<const QWidget*>(face->object());
        bool rowsAlike = list || (face->childCount() >= 2 && !(view && view->isWindow()));
        QRect above;
        for (int index = 0; index < face->childCount() && !list && rowsAlike; ++index) {
            QAccessibleInterface* row = face->child(index);
            rowsAlike = row && face->child(0) && !auditRowShape(*row).first.empty() &&
                        auditRowShape(*row) == auditRowShape(*face->child(0));
            if (!rowsAlike || !shown(row)) continue;
            rowsAlike = above.isNull() || row->rect().top() > above.bottom();
            above = row->rect();
        }
        std::map<QString, int> rows;
        for (int index = 0; index < face->childCount(); ++index)
            for (const auto& [name, button] : walkRows(face->child(index))) {
                if (++rows[name] == 2 && rowsAlike)
                    add(AuditFault::rowNotTold, *held.at(name), "on more than one row, none told which");
                held.emplace(name, button);
            }
        // A row read as a group named by what it stands for tells its buttons which row they act on
        // as the focus comes into it (a question and its Answer).
        if (role == QAccessible::Grouping && !auditSpoken(face->text(QAccessible::Name)).isEmpty()) held.clear();
        return held;
    }

    // A sheet named by one of its headings while a larger one, its title, stands in it.
    void walkSheets(QAccessibleInterface* face)
    {
        if (!shown(face)) return;
        if (face->role() == QAccessible::Dialog) {
            std::vector<QAccessibleInterface*> headings;
            std::vector<QAccessibleInterface*> unread;
            for (int index = 0; index < face->childCount(); ++index)
                collectHeadings(face->child(index), headings, unread);
            const QString name = auditSpoken(face->text(QAccessible::Name));
            const auto size = [](QAccessibleInterface* heading) {
                // A font sized in pixels has no point size: its line's height tells which is larger.
                return QFontMetricsF(static_cast<QWidget*>(heading->object())->font()).height();
            };
            const auto namesIt = [&](QAccessibleInterface* heading) {
                return auditSpoken(heading->text(QAccessible::Name)).compare(name, Qt::CaseInsensitive) == 0;
            };
            // The title that names it is not read again: it may be among the unread.
            QAccessibleInterface* named = nullptr;
            for (const auto* among : {&headings, &unread})
                if (const auto found = std::find_if(among->begin(), among->end(), namesIt); !named && found != among->end())
                    named = *found;
            if (!name.isEmpty())
                for (int index = 0; index < face->childCount(); ++index) findNameReadAgain(face->child(index), name);
            if (!name.isEmpty() && named)
                for (QAccessibleInterface* heading : headings)
                    if (size(heading) > size(named)) {
                        add(AuditFault::sheetNotNamedByTitle, *face,
                            "its title \"" + auditSpoken(heading->text(QAccessible::Name)).toStdString() +
                                "\" is a larger heading");
                        break;
                    }
        }
        for (int index = 0; index < face->childCount(); ++index) walkSheets(face->child(index));
    }

    // The headings drawn by a label, short of a sheet inside this one: those shown, and the labels
    // not read.
    static void collectHeadings(QAccessibleInterface* face, std::vector<QAccessibleInterface*>& into,
                                std::vector<QAccessibleInterface*>& unread)
    {
        if (!face || !face->isValid() || face->role() == QAccessible::Dialog) return;
        if (!shown(face)) {
            if (qobject_cast<QLabel*>(face->object())) unread.push_back(face);
            return;
        }
        if (face->role() == QAccessible::Heading && qobject_cast<QLabel*>(face->object())) into.push_back(face);
        for (int index = 0; index < face->childCount(); ++index) collectHeadings(face->child(index), into, unread);
    }

    // A text read inside a sheet, short of a sheet inside it, that says the sheet's name, whole or
    // as the sentence it opens with.
    void findNameReadAgain(QAccessibleInterface* face, const QString& name)
    {
        if (!shown(face) || face->role() == QAccessible::Dialog) return;
        if (face->role() == QAccessible::StaticText || face->role() == QAccessible::Heading) {
            const QString text = auditSpoken(face->text(QAccessible::Name));
            if (text.compare(name, Qt::CaseInsensitive) == 0)
                add(AuditFault::sheetNameReadAgain, *face, "after the sheet's name");
            else if (auditOpensWith(text, name))
                add(AuditFault::sheetNameReadAgain, *face, "opening with the sheet's name");
        }
        for (int index = 0; index < face->childCount(); ++index) findNameReadAgain(face->child(index), name);
    }

    // A named mark with nothing inside it, and a text of its words within its parent's parent.
    void walkMarks(QAccessibleInterface* face, std::vector<QAccessibleInterface*>& chain)
    {
        if (!shown(face) || chain.size() > 200) return;
        const QAccessible::Role role = face->role();
        // A text that tells a value (a count on tiles) is a mark too, and so is a painted view read
        // as the text it shows (an avatar says its person).
        const bool painted = face->object() && !qobject_cast<QLabel*>(face->object());
        const bool mark = role == QAccessible::Client || role == QAccessible::Graphic ||
                          (role == QAccessible::StaticText && (painted || !face->text(QAccessible::Value).isEmpty()));
        // Beside: within the parent's parent, a few levels down, short of the window's own rows.
        if (mark && chain.size() >= 3 && !holdsShownChild(*face) && !auditIsControl(*face))
            if (const QString name = auditSpoken(face->text(QAccessible::Name)); !name.isEmpty())
                if (holdsText(chain[chain.size() - 2], name, face, 2))
                    add(AuditFault::markReadTwice, *face, "beside a text of that name");
        chain.push_back(face);
        for (int index = 0; index < face->childCount(); ++index) walkMarks(face->child(index), chain);
        chain.pop_back();
    }

    // A control whose description says the words of the text read next after it (a field telling
    // its refusal, over the refusal's own line under it): a screen reader reading on hears them
    // twice in a row.
    void walkReadNext(QAccessibleInterface* root)
    {
        std::vector<QAccessibleInterface*> read;
        std::vector<std::size_t> after;
        const std::function<void(QAccessibleInterface*)> lineUp = [&](QAccessibleInterface* face) {
            if (!shown(face) || read.size() > 100000) return;
            const std::size_t at = read.size();
            read.push_back(face);
            after.push_back(0);
            for (int index = 0; index < face->childCount(); ++index) lineUp(face->child(index));
            after[at] = read.size();
        };
        lineUp(root);
        for (std::size_t index = 0; index < read.size(); ++index) {
            QAccessibleInterface& face = *read[index];
            const QString description = auditSpoken(face.text(QAccessible::Description));
            if (description.isEmpty() || !auditIsControl(face)) continue;
            std::size_t next = after[index];
            while (next < read.size() && auditSpoken(read[next]->text(QAccessible::Name)).isEmpty()) ++next;
            if (next == read.size() || read[next]->role() != QAccessible::StaticText || auditIsControl(*read[next]))
                continue;
            const QString words = auditSpoken(read[next]->text(QAccessible::Name));
            if (auditRepeats(words, description) || (words.count(QLatin1Char(' ')) >= 2 && auditSaysWithin(description, words)))
                add(AuditFault::descriptionRepeats, face,
                    "its description says \"" + words.toStdString() + "\", the text read right after it");
        }
    }

    // Views a box layout lines up, or a split view's panes, read in another order than they stand.
    void walkOrder(QAccessibleInterface* face)
    {
        if (!shown(face)) return;
        if (auto* container = qobject_cast<QWidget*>(face->object())) {
            if (const std::optional<std::vector<QWidget*>> along = app::viewsAlongLayout(*container);
                along && along->size() > 1) {
                const std::vector<QObject*> laid(along->begin(), along->end());
                std::vector<QObject*> read;
                for (int index = 0; index < face->childCount(); ++index)
                    if (QAccessibleInterface* child = face->child(index); shown(child) && child->object() &&
                        std::find(laid.begin(), laid.end(), child->object()) != laid.end())
                        read.push_back(child->object());
                std::vector<QObject*> expected;
                for (QObject* view : laid)
                    if (std::find(read.begin(), read.end(), view) != read.end()) expected.push_back(view);
                const auto [readAt, laidAt] = std::mismatch(read.begin(), read.end(), expected.begin());
                if (readAt != read.end()) {
                    const auto said = [](QObject* view) {
                        QAccessibleInterface* part = QAccessible::queryAccessibleInterface(view);
                        const QString name = part ? auditSpoken(part->text(QAccessible::Name)) : QString();
                        return auditTypeName(*view) + (name.isEmpty() ? std::string() : " \"" + name.toStdString() + "\"");
                    };
                    add(AuditFault::readOutOfOrder, *face,
                        said(*readAt) + " is read before " + said(*laidAt) + ", which stands before it");
                }
            }
        }
        for (int index = 0; index < face->childCount(); ++index) walkOrder(face->child(index));
    }

    // The views Tab gives the focus to, one press after another from the window's start, as Qt's
    // Tab goes: along the focus chain to the next view shown and enabled that takes Tab, itself or
    // through its focus proxy, which then has the focus.
    std::vector<QWidget*> tabSequence() const
    {
        std::vector<QWidget*> reached;
        QWidget* from = &window_;
        const std::size_t most = std::size_t(window_.findChildren<QWidget*>().size()) + 1;
        while (reached.size() < most) {
            QWidget* next = nullptr;
            for (QWidget* at = from->nextInFocusChain(); at && at != from; at = at->nextInFocusChain()) {
                QWidget* taker = at;
                while (taker->focusProxy()) taker = taker->focusProxy();
                // Forward, Qt passes over a view inside the one its focus goes to.
                if (at == &window_ || !(taker->focusPolicy() & Qt::TabFocus) || (taker != at && taker->isAncestorOf(at)) ||
                    taker == from || at->window() != &window_ || !at->isVisibleTo(&window_) || !at->isEnabled())
                    continue;
                next = taker;
                break;
            }
            if (!next || (!reached.empty() && next == reached.front())) break;
            const bool again = std::find(reached.begin(), reached.end(), next) != reached.end();
            reached.push_back(next);
            if (again) break;
            from = next;
        }
        return reached;
    }

    // Views Tab gives the focus to that the walk of the tree never met.
    void walkFocusSeen(const std::vector<QWidget*>& reached)
    {
        // Under a modal overlay only its own views take Tab (whether the page's do is another check).
        const std::vector<QWidget*> modal = shownModals();
        for (QWidget* stop : reached) {
            if (read_.contains(stop)) continue;
            if (underModal(modal, *stop)) continue;
            QWidget* holder = stop->parentWidget();
            while (holder && !read_.contains(holder)) holder = holder->parentWidget();
            if (holder && focusHeardOn(*stop, *holder)) continue;
            add(AuditFault::focusUnseen, *stop,
                holder ? "inside " + auditTypeName(*holder) + ", which is read without it" : "read nowhere");
        }
    }

    void walkStillPanes(const std::vector<QWidget*>& reached)
    {
        for (QWidget* stop : reached) {
            const auto* pane = qobject_cast<QScrollArea*>(stop);
            if (!pane || pane->verticalScrollBar()->maximum() > 0 || pane->horizontalScrollBar()->maximum() > 0) continue;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(stop);
            findings_.push_back({AuditFault::stopScrollsNothing, auditTypeName(*stop) + " " + auditWhereMade(stop),
                                 face ? face->text(QAccessible::Name).simplified().toStdString() : std::string(), {}});
        }
    }

    // Tab stops drawn the same with the focus Tab brings as with the focus elsewhere. A stop is
    // drawn in its parent, with a margin, so that a mark around it counts; with no focus in the
    // window at all, so that a neighbour's mark going is no change of the stop's.
    void walkFocusMarked(const std::vector<QWidget*>& reached)
    {
        if (reached.empty()) return;
        const std::vector<QWidget*> modal = shownModals();
        // Focus events reach only the active window's views.
        const QPointer<QWidget> wasActive = QApplication::activeWindow();
        if (wasActive != &window_) QApplication::setActiveWindow(&window_);
        const QPointer<QWidget> before = window_.focusWidget();
        auto* beforeLine = qobject_cast<QLineEdit*>(before.data());
        const int beforeCursor = beforeLine ? beforeLine->cursorPosition() : 0;
        const int beforeSelection = beforeLine ? beforeLine->selectionStart() : -1;
        const int beforeSelected = beforeLine ? beforeLine->selectionLength() : 0;
        const std::set<QWidget*> stops(reached.begin(), reached.end());
        const QImage asItWas = before ? drawnAround(framing(*before, stops)) : QImage();
        bool markedBefore = false;
        std::set<QWidget*> drawn;
        for (QWidget* stop : reached) {
            if (underModal(modal, *stop) || !stop->isVisible() || drawnInMotion(*stop) || !wholeInItsHolders(*stop) ||
                !drawn.insert(stop).second)
                continue;
            QWidget& frame = framing(*stop, stops);
            if (QWidget* now = window_.focusWidget()) now->clearFocus();
            QImage away = drawnAround(frame);
            const QImage frameAway = frame.grab().toImage();
            const std::vector<const app::ControlFade*> looks = looksAround(frame);
            std::set<const app::ControlFade*> runningBefore;
            for (const app::ControlFade* fade : looks)
                if (fade->running()) runningBefore.insert(fade);
            stop->setFocus(Qt::TabFocusReason);
            if (!stop->hasFocus()) continue;
            QImage marked = drawnAround(frame);
            const std::vector<QWidget*> marks = marksShown();
            // A ring standing out further than the stop's parent is drawn where it stands.
            if (QWidget* out = outermostHost(frame, marks); out != frame.parentWidget()) {
                stop->clearFocus();
                away = drawnAround(frame, out, marks);
                stop->setFocus(Qt::TabFocusReason);
                marked = drawnAround(frame, out, marks);
            }
            if (stop == before) markedBefore = asItWas != away;
            if (marked == away && !markFadingIn(looks, runningBefore))
                add(AuditFault::focusNotMarked, *stop, auditWhereMade(stop));
            else if (marked != away)
                walkRing(*stop, frame, frameAway, marks);
        }
        if (QWidget* now = window_.focusWidget()) now->clearFocus();
        // The focus goes back as it was brought, so that its mark shows as it did.
        if (before) before->setFocus(markedBefore ? Qt::TabFocusReason : Qt::MouseFocusReason);
        if (beforeLine) {
            beforeLine->setCursorPosition(beforeCursor);
            if (beforeSelection >= 0) beforeLine->setSelection(beforeSelection, beforeSelected);
        }
        if (wasActive != &window_) QApplication::setActiveWindow(wasActive);
    }

    // Whether `view` is drawn through a picture that fades or slides in or out, held as it was as
    // the motion began: it is judged once it rests.
    // A stop its holders cut (a toolbar's button past the toolbar's edge while the page's column
    // glides to its width) is not all drawn: its mark is judged where it is seen whole.
    static bool wholeInItsHolders(const QWidget& view)
    {
        QRect own(QPoint(), view.size());
        for (const QWidget* at = &view; at->parentWidget() && !at->isWindow(); at = at->parentWidget()) {
            own.translate(at->pos());
            // In each holder's room, the stop itself, not the holder between (a scrolled list's
            // content reaches past its viewport).
            if (!at->parentWidget()->rect().contains(own)) return false;
        }
        return true;
    }

    static bool drawnInMotion(const QWidget& view)
    {
        for (const QWidget* at = &view; at != nullptr; at = at->parentWidget())
            if (app::motionLookOf(*at) != app::MotionLook{}) return true;
        return false;
    }

    // The view that draws `stop`'s edge: the stop, or a holder that frames it closely and holds no
    // other Tab stop (a field's body, ringed around the editor inside its padding).
    static QWidget& framing(QWidget& stop, const std::set<QWidget*>& stops)
    {
        constexpr int closely = 12;
        const QRect own(stop.mapToGlobal(QPoint()), stop.size());
        QWidget* frame = &stop;
        for (QWidget* holder = stop.parentWidget(); holder && !holder->isWindow(); holder = holder->parentWidget()) {
            const QRect held(holder->mapToGlobal(QPoint()), holder->size());
            if (own.left() - held.left() > closely || own.top() - held.top() > closely ||
                held.right() - own.right() > closely || held.bottom() - own.bottom() > closely)
                break;
            if (std::any_of(stops.begin(), stops.end(),
                            [&](QWidget* other) { return other != &stop && holder->isAncestorOf(other); }))
                break;
            frame = holder;
        }
        return *frame;
    }

    // The fades of the looks that `frame` and its holder draw (a field's ring, a body).
    static std::vector<const app::ControlFade*> looksAround(const QWidget& frame)
    {
        std::vector<const app::ControlFade*> fades;
        for (const QWidget* owner : {&frame, static_cast<const QWidget*>(frame.parentWidget())})
            for (const QObject* held : owner ? owner->children() : QObjectList())
                if (const auto* fade = dynamic_cast<const app::ControlFade*>(held)) fades.push_back(fade);
        return fades;
    }

    // Whether a look about the stop set off as the focus came: a field's ring fading in is its
    // mark, not yet drawn in the frame the focus arrives in.
    static bool markFadingIn(const std::vector<const app::ControlFade*>& fades,
                             const std::set<const app::ControlFade*>& runningBefore)
    {
        return std::any_of(fades.begin(), fades.end(), [&](const app::ControlFade* fade) {
            return fade->running() && !runningBefore.contains(fade);
        });
    }

    // What `view` and a small margin about it look like, as its parent draws them; or as `in`, a
    // view further out, draws them and the marks standing out there.
    static QImage drawnAround(QWidget& view, QWidget* in = nullptr, const std::vector<QWidget*>& marks = {})
    {
        constexpr int margin = 4;
        QWidget* parent = in ? in : view.parentWidget();
        if (!parent) return view.grab().toImage();
        QRect room = QRect(view.mapTo(parent, QPoint()), view.size()).adjusted(-margin, -margin, margin, margin);
        for (QWidget* mark : marks)
            if (parent->isAncestorOf(mark)) room |= QRect(mark->mapTo(parent, QPoint()), mark->size());
        return parent->grab(room).toImage();
    }

    // The focus marks laid over controls that are shown.
    std::vector<QWidget*> marksShown() const
    {
        std::vector<QWidget*> shown;
        for (QWidget* view : window_.findChildren<QWidget*>())
            if (dynamic_cast<app::FocusMarkOver*>(view) && view->isVisible()) shown.push_back(view);
        return shown;
    }

    // The view that draws `frame` and every mark shown around it: its parent, or a holder further
    // out where a mark stands out past the parent.
    static QWidget* outermostHost(QWidget& frame, const std::vector<QWidget*>& marks)
    {
        QWidget* out = frame.parentWidget();
        for (QWidget* mark : marks) {
            QWidget* host = mark->parentWidget();
            if (out && host && host != out && host->isAncestorOf(out) && (host == &frame || host->isAncestorOf(&frame)))
                out = host;
        }
        return out;
    }

    // The ring Tab brought to `stop`, as `frame` and the marks laid over controls draw it: all of
    // it shown in the window, and none of it over the words `frame` draws. A scrolling pane's words
    // are what it holds, passing under its edges as it scrolls.
    void walkRing(QWidget& stop, QWidget& frame, const QImage& frameAway, const std::vector<QWidget*>& marks)
    {
        // Tab selects all of a field's text, drawn over its words in the colour of the focus: the
        // selection is no ring, and is put back as it was.
        auto* line = qobject_cast<QLineEdit*>(&stop);
        const int selected = line && line->hasSelectedText() ? line->selectionStart() : -1;
        const int selectedLength = line ? line->selectionLength() : 0;
        if (selected >= 0) line->deselect();
        const auto reselect = qScopeGuard([&] {
            if (selected >= 0) line->setSelection(selected, selectedLength);
        });
        std::vector<QPoint> hidden;
        std::vector<QPoint> ink = focusInkOf(window_, frame, frameAway, &hidden);
        for (QWidget* mark : marks) {
            if (frame.isAncestorOf(mark)) continue;
            const std::vector<QPoint> more = focusInkOf(window_, *mark, QImage(), &hidden);
            ink.insert(ink.end(), more.begin(), more.end());
        }
        const auto sides = [](const std::vector<QPoint>& points, const QRect& around) {
            std::set<std::string> cut;
            for (const QPoint& at : points) {
                if (at.x() <= around.left()) cut.insert("left");
                if (at.x() >= around.right()) cut.insert("right");
                if (at.y() <= around.top()) cut.insert("top");
                if (at.y() >= around.bottom()) cut.insert("bottom");
            }
            std::string told;
            for (const std::string& side : cut) told += (told.empty() ? "" : ", ") + side;
            return told;
        };
        QRect inkRoom;
        for (const QPoint& at : ink) inkRoom |= QRect(at, QSize(1, 1));
        if (!hidden.empty())
            add(AuditFault::focusMarkCut, stop,
                auditWhereMade(&stop) + ": " + std::to_string(hidden.size()) + " of " + std::to_string(ink.size()) +
                    " px of its ring not shown (" + sides(hidden, inkRoom) + ")");
        if (qobject_cast<QAbstractScrollArea*>(&stop) || ink.empty()) return;
        const QPoint origin = frame.mapTo(&window_, QPoint());
        std::size_t crossing = 0;
        for (const QRectF& words : wordsDrawnBy(frame)) {
            const QRectF placed = words.translated(origin);
            crossing += std::count_if(ink.begin(), ink.end(), [&](const QPoint& at) {
                return placed.contains(QPointF(at) + QPointF(0.5, 0.5));
            });
        }
        if (crossing > 0)
            add(AuditFault::focusMarkCrossesWords, stop,
                auditWhereMade(&stop) + ": " + std::to_string(crossing) + " px of its ring over its words");
    }

    // The items of the menus the window's views hold, shown or not (a filter button's menu, a
    // submenu), and of the window if it is a menu: each is heard by its name as it opens. A menu
    // that fills itself as it opens is filled first, as it would be.
    void walkMenus()
    {
        QList<QMenu*> menus = window_.findChildren<QMenu*>();
        if (auto* self = qobject_cast<QMenu*>(&window_)) menus.push_back(self);
        for (QMenu* menu : menus) {
            if (!menu->isVisible()) emit menu->aboutToShow();
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(menu);
            for (int index = 0; read && index < read->childCount(); ++index) {
                QAccessibleInterface* item = read->child(index);
                if (!item || item->role() != QAccessible::MenuItem) continue;
                const QString name = item->text(QAccessible::Name);
                if (name.contains(QChar(0x00B7)))
                    add(AuditFault::dotInMenuItem, *item, "a menu " + auditWhereMade(menu));
                // A tooltip the menu shows over the item is help of its own unless the item's
                // words say it (Qt's tooltip of an item without one is its text).
                auto* action = qobject_cast<QAction*>(item->object());
                if (!action || !menu->toolTipsVisible()) continue;
                QString tip = action->toolTip();
                if (Qt::mightBeRichText(tip)) tip = QTextDocumentFragment::fromHtml(tip).toPlainText();
                tip = auditWordsAlone(tip);
                if (!tip.isEmpty() && !auditWordsAlone(name).contains(tip, Qt::CaseInsensitive) &&
                    !auditWordsAlone(item->text(QAccessible::Description)).contains(tip, Qt::CaseInsensitive))
                    add(AuditFault::menuHelpNotHeard, *item, "\"" + tip.toStdString() + "\", a menu " + auditWhereMade(menu));
            }
        }
    }

    // Each shown text inside an element read as one (a button, a row heard as one element), that
    // element's name or one holding it says: what it shows is heard, its words hidden or not.
    void walkShownTexts()
    {
        for (QLabel* label : window_.findChildren<QLabel*>()) {
            if (read_.contains(label) || label->window() != &window_ || !label->isVisibleTo(&window_)) continue;
            const QString words = auditWordsAlone(auditLabelText(*label));
            if (words.isEmpty()) continue;
            QWidget* holder = label->parentWidget();
            // A button inside an element is heard as one of its actions, by its name.
            bool action = false;
            // A view inside it named in full (a card's change mark named by its sentence), heard by that name.
            QWidget* namedWhole = nullptr;
            for (; holder && !read_.contains(holder); holder = holder->parentWidget()) {
                if (qobject_cast<QAbstractButton*>(holder) && auditSaysValue(auditWordsAlone(auditToldBy(*holder)), words))
                    action = true;
                if (app::isNamedInFull(*holder)) namedWhole = holder;
            }
            // One whose name says all it is leaves out what it shows ("Drop files here" in a drop zone named "Add source").
            if (!holder || action || !auditReadsAsOne(*holder) || app::isNamedInFull(*holder)) continue;
            if (namedWhole && !namedWhole->accessibleName().isEmpty() &&
                auditSaysEveryWord(auditWordsAlone(auditToldBy(*holder)), auditWordsAlone(namedWhole->accessibleName())))
                continue;
            // Said by the element, or by one holding it (a group named by its title).
            bool said = false;
            for (QWidget* around = holder; around && !said; around = around->isWindow() ? nullptr : around->parentWidget())
                said = read_.contains(around) && auditSaysEveryWord(auditWordsAlone(auditToldBy(*around)), words);
            if (said) continue;
            const QString holderName = auditSpoken(QAccessible::queryAccessibleInterface(holder)->text(QAccessible::Name));
            findings_.push_back({AuditFault::shownNotHeard, auditTypeName(*label), words.toStdString(),
                                 "inside " + auditTypeName(*holder) +
                                     (holderName.isEmpty() ? std::string() : " \"" + holderName.toStdString() + "\"") +
                                     ", which does not say it"});
        }
    }

    // The window's announcement, while it is still heard, tells no refusal its line has left, by
    // itself or with the page around it, and that no other line shows.
    void walkToldRefusals()
    {
        const auto* told = window_.findChild<QLabel*>(QStringLiteral("kestroveAnnouncements"), Qt::FindDirectChildrenOnly);
        if (!told || !told->isVisible()) return;
        // It declares no type of its own to Qt: found by the C++ type.
        std::vector<const app::RefusalLine*> lines;
        for (const QWidget* view : window_.findChildren<QWidget*>())
            if (const auto* line = dynamic_cast<const app::RefusalLine*>(view)) lines.push_back(line);
        for (const app::RefusalLine* line : lines) {
            const QString message = line->message();
            if (message.isEmpty() || line->isVisibleTo(&window_) || !told->accessibleName().contains(message))
                continue;
            const bool standing = std::any_of(lines.begin(), lines.end(), [this, &message](const app::RefusalLine* other) {
                return other->isVisibleTo(&window_) && other->message() == message;
            });
            if (!standing)
                findings_.push_back({AuditFault::refusalToldAfterItWent, auditTypeName(*line), message.toStdString(),
                                     "its line is gone, the window's announcement still tells it"});
        }
    }

    // A button, or a view read as one element: the views inside it are its words, not read apart.
    static bool auditReadsAsOne(const QWidget& view)
    {
        // A menu button or a picker shows its choice, which its name or value says in its own words.
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&view));
            face && (face->role() == QAccessible::ButtonMenu || face->role() == QAccessible::ComboBox))
            return false;
        if (qobject_cast<const QAbstractButton*>(&view)) return true;
        const app::AccessibleActions* traits = app::AccessibleActions::of(view);
        return traits && !traits->readsChildren();
    }

    std::vector<QWidget*> shownModals() const
    {
        std::vector<QWidget*> modal;
        for (QWidget* view : window_.findChildren<QWidget*>())
            if (const app::AccessibleActions* traits = app::AccessibleActions::of(*view);
                traits && traits->isModal() && view->isVisibleTo(&window_))
                modal.push_back(view);
        return modal;
    }

    static bool underModal(const std::vector<QWidget*>& modal, const QWidget& view)
    {
        return !modal.empty() && std::none_of(modal.begin(), modal.end(),
                                              [&view](QWidget* overlay) { return overlay->isAncestorOf(&view); });
    }

    // Each turning spinner is heard as busy, or the words beside it that say what goes on are, or
    // the element it stands in (a button, a tile read as one element) speaks for it. A page under a
    // modal overlay is silent while the overlay is up, its spinners with it.
    void walkSpinners()
    {
        const std::vector<QWidget*> modal = shownModals();
        for (QWidget* view : window_.findChildren<QWidget*>()) {
            auto* spinner = dynamic_cast<app::ProgressSpinner*>(view);
            if (!spinner || !spinner->isVisible() || !spinner->turning() || spinner->window() != &window_) continue;
            if (underModal(modal, *spinner)) continue;
            if (read_.contains(spinner)) {
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(spinner);
                if (!face->state().busy || auditSpoken(face->text(QAccessible::Name)).isEmpty())
                    add(AuditFault::busyUnheard, *spinner, "read, but not as busy and named");
                continue;
            }
            const QObject* seen = spinner;
            while (seen && !read_.contains(const_cast<QObject*>(seen)) && !unread_.contains(const_cast<QObject*>(seen)))
                seen = seen->parent();
            // An element read as one stands for it.
            if (!seen || read_.contains(const_cast<QObject*>(seen))) continue;
            QWidget* words = spinner->saidByShown();
            if (!words || !read_.contains(words))
                add(AuditFault::busyUnheard, *spinner,
                    seen == spinner ? std::string("not read, and no words heard beside it")
                                    : "inside " + auditTypeName(*seen) + ", which is not read");
        }
    }

    // Whether the focus on `stop` is told on `holder`, the element it stands inside: a screen
    // reader then hears the element as where the keyboard is.
    bool focusHeardOn(QWidget& stop, QWidget& holder) const
    {
        // A window under an open menu has no focus to tell: the same views are audited where it is
        // active.
        if (!window_.isActiveWindow()) return true;
        const QPointer<QWidget> before = window_.focusWidget();
        stop.setFocus(Qt::TabFocusReason);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&holder);
        const bool heard = stop.hasFocus() && face && face->state().focused;
        if (before)
            before->setFocus(Qt::OtherFocusReason);
        else
            stop.clearFocus();
        return heard;
    }

    // Views a box layout lines up that Tab reaches in another order than they stand.
    void walkTabOrder(QWidget& container, const std::vector<QWidget*>& reached)
    {
        if (const std::optional<std::vector<QWidget*>> along = app::viewsAlongLayout(container); along && along->size() > 1) {
            std::size_t stands = 0;
            QWidget* before = nullptr;
            for (QWidget* stop : reached) {
                const auto holder = std::find_if(along->begin(), along->end(),
                                                 [stop](QWidget* view) { return view == stop || view->isAncestorOf(stop); });
                if (holder == along->end()) continue;
                const auto at = std::size_t(holder - along->begin());
                if (before && at < stands) {
                    const auto said = [](QWidget* view) {
                        QAccessibleInterface* part = QAccessible::queryAccessibleInterface(view);
                        const QString name = part ? auditSpoken(part->text(QAccessible::Name)) : QString();
                        return auditTypeName(*view) + (name.isEmpty() ? std::string() : " \"" + name.toStdString() + "\"");
                    };
                    add(AuditFault::tabOutOfOrder, container,
                        "Tab reaches " + said(before) + " before " + said(stop) + ", which stands before it");
                    break;
                }
                stands = at;
                before = stop;
            }
        }
        for (QObject* child : container.children())
            if (auto* view = qobject_cast<QWidget*>(child); view && !view->isWindow() && view->isVisibleTo(&window_))
                walkTabOrder(*view, reached);
    }

    void checkButton(QAccessibleInterface& face, QAbstractButton& button, const QAccessible::State& state)
    {
        if (!button.isCheckable()) return;
        if (!state.checkable || bool(state.checked) != button.isChecked())
            add(AuditFault::stateNotTold, face,
                std::string("shows ") + (button.isChecked() ? "checked" : "unchecked") + ", tells " +
                    (state.checkable ? (state.checked ? "checked" : "unchecked") : "nothing"));
        const bool exclusive = button.autoExclusive() || (button.group() && button.group()->exclusive());
        if (exclusive && face.role() != QAccessible::RadioButton && !state.selectable)
            add(AuditFault::choiceReadAsCheck, face,
                "shares its check with the others of its group, read as " +
                    std::string(qAccessibleRoleString(face.role())));
        QAccessibleActionInterface* acting = face.actionInterface();
        if (!acting || !button.isEnabled()) return;
        const QStringList names = acting->actionNames();
        const QString action = names.contains(QAccessibleActionInterface::toggleAction())
                                   ? QAccessibleActionInterface::toggleAction()
                                   : names.contains(QAccessibleActionInterface::pressAction())
                                         ? QAccessibleActionInterface::pressAction()
                                         : QString();
        if (action.isEmpty()) return;
        QPointer<QAbstractButton> alive(&button);
        AuditHeldChecks held(button);
        acting->doAction(action);
        if (!alive) return;
        const bool byAction = button.isChecked();
        held.restore();
        button.click();
        const bool byClick = button.isChecked();
        held.restore();
        if (byAction != byClick)
            add(AuditFault::toggleIsNotAClick, face,
                std::string("its ") + action.toStdString() + " leaves it " + (byAction ? "checked" : "unchecked") +
                    ", a click " + (byClick ? "checked" : "unchecked"));
        else if (action == QAccessibleActionInterface::toggleAction() && auditClickIsHeard(button) &&
                 std::string_view(typeid(face).name()).find("QAccessibleButton") != std::string_view::npos)
            add(AuditFault::toggleIsNotAClick, face, "Qt's toggle skips the click its owner listens to");
    }

    // An overlay: a shown view outside its parent's layout that covers nearly all of the parent,
    // over views of the page stacked beneath it.
    void walkOverlays(QWidget& parent)
    {
        const QList<QObject*> children = parent.children();
        for (qsizetype index = 0; index < children.size(); ++index) {
            auto* child = qobject_cast<QWidget*>(children[index]);
            if (!child || child->isWindow() || !child->isVisible()) continue;
            walkOverlays(*child);
            if (index == 0 || !coversParent(parent, *child)) continue;
            std::vector<QWidget*> beneath;
            for (qsizetype lower = 0; lower < index; ++lower)
                if (auto* page = qobject_cast<QWidget*>(children[lower]); page && !page->isWindow() && page->isVisible())
                    collectTabStops(*page, beneath);
            if (!beneath.empty()) checkOverlay(*child, beneath);
        }
    }

    static bool coversParent(const QWidget& parent, const QWidget& child)
    {
        // A see-through mark that takes no input (a drop outline, a flight) covers nothing.
        if (child.testAttribute(Qt::WA_TransparentForMouseEvents)) return false;
        if (parent.layout() && parent.layout()->indexOf(&child) >= 0) return false;
        const QRect area = parent.rect();
        if (area.width() < 200 || area.height() < 200) return false;
        const QRect covered = child.geometry().intersected(area);
        return qint64(covered.width()) * covered.height() * 10 >= qint64(area.width()) * area.height() * 9;
    }

    bool takesTab(const QWidget& widget) const
    {
        return widget.isVisibleTo(&window_) && widget.isEnabled() && (widget.focusPolicy() & Qt::TabFocus) &&
               !widget.focusProxy() && widget.window() == &window_;
    }

    void collectTabStops(QWidget& view, std::vector<QWidget*>& into) const
    {
        if (takesTab(view)) into.push_back(&view);
        for (QWidget* inside : view.findChildren<QWidget*>())
            if (takesTab(*inside)) into.push_back(inside);
    }

    void checkOverlay(QWidget& overlay, const std::vector<QWidget*>& beneath)
    {
        std::vector<QWidget*> own;
        collectTabStops(overlay, own);
        if (own.empty()) {
            add(AuditFault::pageUnderOverlay, overlay,
                "takes no focus, while Tab reaches " + auditTypeName(*beneath.front()) + " beneath it");
            return;
        }
        const QPointer<QWidget> before = window_.focusWidget();
        own.front()->setFocus(Qt::TabFocusReason);
        const std::set<QWidget*> page(beneath.begin(), beneath.end());
        std::size_t presses = 0;
        for (QWidget* window = window_.focusWidget(); window && presses < beneath.size() + own.size() + 2; ++presses) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(window, &tab);
            window = window_.focusWidget();
            if (window && page.contains(window)) {
                add(AuditFault::pageUnderOverlay, overlay, "Tab goes on to " + auditTypeName(*window) + " beneath it");
                break;
            }
        }
        if (before)
            before->setFocus(Qt::OtherFocusReason);
        else if (QWidget* now = window_.focusWidget())
            now->clearFocus();
    }

    QWidget& window_;
    std::vector<AuditFinding> findings_;
    std::map<std::pair<QAccessibleInterface*, int>, Beside> beside_;
    // The views the walk of the tree read, and those it came upon not read.
    std::set<QObject*> read_;
    std::set<QObject*> unread_;
};

bool auditExcuses(const AuditException& exception, const AuditFinding& finding, std::string_view screen)
{
    return exception.fault == finding.fault && (exception.element.empty() || exception.element == finding.element) &&
           finding.name.find(exception.name) != std::string::npos && screen.find(exception.screen) != std::string_view::npos;
}

// "board-dark.png" and "board-light.png" are one screen.
std::string auditScreenOf(const QString& picture)
{
    QString screen = picture;
    if (screen.endsWith(QLatin1String(".png"))) screen.chop(4);
    for (const QLatin1String appearance : {QLatin1String("dark"), QLatin1String("light")})
        if (screen.endsWith(appearance)) {
            screen.chop(appearance.size());
            break;
        }
    while (screen.endsWith(QLatin1Char('-'))) screen.chop(1);
    return screen.toStdString();
}

} // namespace

std::vector<AuditFinding> auditAccessibility(QWidget& window)
{
    return AccessibilityWalk(window).run();
}

std::vector<AuditFinding> unexcused(std::vector<AuditFinding> findings, std::string_view screen)
{
    std::erase_if(findings, [&](const AuditFinding& finding) {
        return std::any_of(std::begin(auditExceptions), std::end(auditExceptions),
                           [&](const AuditException& exception) { return auditExcuses(exception, finding, screen); });
    });
    return findings;
}

namespace {

// Each screen once a test, since both appearances show the same views. Not once a run: which of
// two tests that stage a screen of one name comes first depends on the run's order and shards.
bool auditFirstTime(const std::string& screen)
{
    static std::set<std::pair<std::string, std::string>> audited;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return audited.emplace(test ? std::string(test->test_suite_name()) + "." + test->name() : std::string(), screen).second;
}

void auditDumpFace(QAccessibleInterface* face, int depth, QTextStream& out)
{
    if (!face || !face->isValid() || depth > 200) return;
    const QAccessible::State state = face->state();
    out << QString(depth * 2, QLatin1Char(' '));
    QObject* object = face->object();
    out << (object ? QString::fromStdString(auditTypeName(*object)) : QStringLiteral("-")) << " r" << int(face->role());
    if (state.invisible) out << " INVISIBLE";
    out << " n=\"" << face->text(QAccessible::Name).simplified() << "\"";
    if (const QString v = face->text(QAccessible::Value); !v.isEmpty()) out << " v=\"" << v.simplified() << "\"";
    if (const QString d = face->text(QAccessible::Description); !d.isEmpty()) out << " d=\"" << d.simplified() << "\"";
    if (state.focusable) out << " focusable";
    if (state.checkable) out << (state.checked ? " checked" : " unchecked");
    if (state.selectable) out << (state.selected ? " selected" : " selectable");
    if (state.disabled) out << " disabled";
    if (state.modal) out << " modal";
    if (state.busy) out << " busy";
    if (state.expandable) out << (state.expanded ? " expanded" : " collapsed");
    if (state.focused) out << " focused";
    if (QAccessibleActionInterface* acting = face->actionInterface()) out << " a=[" << acting->actionNames().join(QLatin1Char(',')) << "]";
    out << "\n";
    if (state.invisible) return;
    for (int index = 0; index < face->childCount(); ++index) auditDumpFace(face->child(index), depth + 1, out);
}

void auditWindowAs(QWidget& window, const std::string& screen)
{
    if (const QString folder = qEnvironmentVariable("KESTROVE_A11Y_DUMP"); !folder.isEmpty()) {
        QFile file(folder + QLatin1Char('/') + QString::fromStdString(screen) + QLatin1String(".txt"));
        if (file.open(QIODevice::Append | QIODevice::Text)) {
            QTextStream out(&file);
            auditDumpFace(QAccessible::queryAccessibleInterface(&window), 0, out);
        }
    }
    for (const AuditFinding& finding : unexcused(auditAccessibility(window), screen))
        ADD_FAILURE() << "accessibility of " << screen << ": " << finding;
}

} // namespace

void auditStagedScreen(QWidget& window, const QString& picture)
{
    const std::string screen = auditScreenOf(picture);
    if (window.isVisible() && auditFirstTime(screen)) auditWindowAs(window, screen);
}

void auditShownScreens(const QString& picture)
{
    const std::string screen = auditScreenOf(picture);
    if (!auditFirstTime(screen)) return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) auditWindowAs(*window, screen);
}

QString auditWordsInCapitals(const QString& told)
{
    // Spelt as their makers say them, or said as words: acronyms, units and zones the screens show.
    static const QStringList acronyms = {
        QStringLiteral("AI"),  QStringLiteral("AM"),   QStringLiteral("API"),  QStringLiteral("CLI"),
        QStringLiteral("CSV"), QStringLiteral("GB"),   QStringLiteral("GIF"),  QStringLiteral("HEIC"),
        QStringLiteral("HTTP"), QStringLiteral("HTTPS"), QStringLiteral("ID"), QStringLiteral("JPEG"),
        QStringLiteral("JSON"), QStringLiteral("KB"),  QStringLiteral("MB"),   QStringLiteral("MCP"),
        QStringLiteral("OK"),  QStringLiteral("PDF"),  QStringLiteral("PM"),   QStringLiteral("PNG"),
        QStringLiteral("PR"),  QStringLiteral("QA"),   QStringLiteral("README"), QStringLiteral("SRT"),
        QStringLiteral("SVG"),
        QStringLiteral("TIFF"), QStringLiteral("URL"), QStringLiteral("UTC"),
    };
    // The keys of the Projects the screens stage, heard letter by letter as a key is.
    static const QStringList projectKeys = {
        QStringLiteral("AB"),  QStringLiteral("AP"),  QStringLiteral("APP"), QStringLiteral("GD"),
        QStringLiteral("HB"),  QStringLiteral("HG"),  QStringLiteral("HHB"), QStringLiteral("KES"),
        QStringLiteral("KV"),  QStringLiteral("LB"),  QStringLiteral("LOB"), QStringLiteral("NSH"),
        QStringLiteral("OPS"), QStringLiteral("SIG"), QStringLiteral("WEB"), QStringLiteral("WR"),
    };
    struct Word {
        QString text;
        qsizetype start;
        qsizetype end;
    };
    std::vector<Word> words;
    const auto inWord = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('\'') || c == QChar(0x2019);
    };
    for (qsizetype at = 0; at < told.size();) {
        if (!inWord(told.at(at)) || !told.at(at).isLetterOrNumber()) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < told.size() && inWord(told.at(end))) ++end;
        words.push_back({told.mid(at, end - at), at, end});
        at = end;
    }
    // A code of hyphen-joined capitals ("ABCD-EFGH") is spelt out as it should be.
    const auto inCapitals = [](const QString& word) {
        if (word.contains(QLatin1Char('-'))) return qsizetype(0);
        qsizetype letters = 0;
        for (const QChar c : word) {
            if (c.isDigit() || c.isLower()) return qsizetype(0);
            if (c.isLetter()) ++letters;
        }
        return letters >= 2 ? letters : 0;
    };
    for (std::size_t index = 0; index < words.size(); ++index) {
        if (inCapitals(words[index].text) == 0) continue;
        std::size_t last = index;
        while (last + 1 < words.size() && inCapitals(words[last + 1].text) > 0 &&
               told.mid(words[last].end, words[last + 1].start - words[last].end).trimmed().isEmpty())
            ++last;
        if (last > index || !(acronyms.contains(words[index].text) || projectKeys.contains(words[index].text)))
            return told.mid(words[index].start, words[last].end - words[index].start);
        index = last;
    }
    return {};
}

std::ostream& operator<<(std::ostream& out, const AuditFinding& finding)
{
    static const std::map<AuditFault, const char*> faults = {
        {AuditFault::unnamed, "not named"},
        {AuditFault::noRole, "no role"},
        {AuditFault::unnamedField, "text field not named"},
        {AuditFault::heardTwice, "heard twice"},
        {AuditFault::valueNotHeard, "value not heard"},
        {AuditFault::titleReadTwice, "title read twice"},
        {AuditFault::descriptionRepeats, "description repeats"},
        {AuditFault::toggleIsNotAClick, "toggle is not a click"},
        {AuditFault::stateNotTold, "state not told"},
        {AuditFault::pageUnderOverlay, "page under overlay"},
        {AuditFault::nameNotHeard, "name not heard"},
        {AuditFault::choiceReadAsCheck, "choice read as a check box"},
        {AuditFault::choiceReadAsButton, "choice read as a push button"},
        {AuditFault::countHeardApart, "count heard apart from its heading"},
        {AuditFault::figureHeardApart, "figure heard apart from its item"},
        {AuditFault::symbolRead, "symbol read"},
        {AuditFault::markReadTwice, "mark read twice"},
        {AuditFault::macKeysHeard, "Mac keys heard"},
        {AuditFault::sheetNotNamedByTitle, "sheet not named by its title"},
        {AuditFault::readOutOfOrder, "read out of order"},
        {AuditFault::foldSaidTwice, "fold said twice"},
        {AuditFault::tabOutOfOrder, "Tab out of order"},
        {AuditFault::emptyElement, "empty element"},
        {AuditFault::focusNeverTaken, "focus never taken"},
        {AuditFault::focusUnseen, "focus unseen"},
        {AuditFault::busyUnheard, "busy unheard"},
        {AuditFault::shownNotHeard, "shown, not heard"},
        {AuditFault::heardInCapitals, "heard in capitals"},
        {AuditFault::keyInWords, "key in words"},
        {AuditFault::keyTakenByDesktop, "key taken by the desktop"},
        {AuditFault::rowNotTold, "row not told"},
        {AuditFault::sheetNameReadAgain, "sheet's name read again"},
        {AuditFault::descriptionNotHeard, "description not heard"},
        {AuditFault::dotInDescription, "dot in description"},
        {AuditFault::dotInName, "dot in name"},
        {AuditFault::dotInMenuItem, "dot in menu item"},
        {AuditFault::menuHelpNotHeard, "menu item's help not heard"},
        {AuditFault::refusalToldAfterItWent, "refusal told after it went"},
        {AuditFault::focusNotMarked, "focus not marked"},
        {AuditFault::focusMarkCut, "focus mark cut"},
        {AuditFault::focusMarkCrossesWords, "focus mark crosses its words"},
        {AuditFault::stopScrollsNothing, "Tab stop scrolls nothing"},
    };
    out << faults.at(finding.fault) << ": " << finding.element << " \"" << finding.name << "\"";
    if (!finding.detail.empty()) out << " (" << finding.detail << ")";
    return out;
}

} // namespace kestrove::test
