// What Orca is told of the staged screens, read from the screen reader's side of a real AT-SPI bus:
// Qt's bridge drops or changes some of what Qt's accessibility tree tells (values, alerts), which
// the audit of that tree cannot see. Runs under tests/support/with-atspi; elsewhere it skips, and
// its CTest case fails on a skip.

#include "Kestrove/Board/HiddenStages.h"
#include "Kestrove/ClientPortal/ClientProjects.h"
#include "Kestrove/Controls/DayCalendar.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Dashboard/RefreshButton.h"
#include "Kestrove/Navigation/Sidebar.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/ScreenReader.h"
#include "Kestrove/ReviewRun/ReviewRunEntry.h"
#include "Kestrove/Setup/NewProjectSheet.h"
#include "Kestrove/Settings/AIUsageSettings.h"
#include "Kestrove/Screenshots/ScreenshotScenes.h"
#include "Kestrove/Screenshots/ScreenshotSceneChoices.h"
#include "Kestrove/Screenshots/ScreenshotSteps.h"
#include "Kestrove/Screenshots/ScreenshotWorkspaceScenes.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/ClientPortal/ConcourseSettingsTestSupport.h"
#include "tests/Kestrove/Screenshots/ScreenshotSceneHarness.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QStyle>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace kestrove::test {
namespace {

bool atspiBusGiven()
{
    const char* given = std::getenv("KESTROVE_TEST_ATSPI");
    return given != nullptr && std::string_view(given) == "1";
}

// One element as the walker heard it.
struct BusElement {
    int depth = 0;
    std::string role;
    // As a screen reader says it.
    std::string spokenRole;
    std::string name;
    std::string description;
    std::set<std::string> states;
    std::vector<std::string> actions;
    // The key of each action ("" for none), as a screen reader finds the element's shortcut.
    std::vector<std::string> keys;
    // The names of the elements that label it, which a screen reader says for what it is.
    std::vector<std::string> labelledBy;
    // A table's rows and columns; none for any other element.
    std::optional<std::pair<int, int>> table;
    // Where a bar or slider stands, and its range's ends; none for an element without a value.
    std::optional<std::array<double, 3>> value;
    // Of a table's child, its column and that column's header, as a screen reader finds them.
    int column = -1;
    std::string columnHeader;

    bool has(const char* state) const { return states.count(state) != 0; }
};

std::ostream& operator<<(std::ostream& out, const BusElement& element)
{
    out << element.role << " \"" << element.name << "\"";
    for (const auto& label : element.labelledBy) out << " labelled \"" << label << "\"";
    if (!element.description.empty()) out << " (" << element.description << ")";
    out << " [";
    const char* separator = "";
    for (const auto& state : element.states) out << std::exchange(separator, " ") << state;
    out << "]";
    if (!element.actions.empty()) {
        out << " actions:";
        for (std::size_t index = 0; index < element.actions.size(); ++index) {
            out << " " << element.actions[index];
            if (index < element.keys.size() && !element.keys[index].empty()) out << " (" << element.keys[index] << ")";
        }
    }
    if (element.value)
        out << " value: " << (*element.value)[0] << " of " << (*element.value)[1] << ".." << (*element.value)[2];
    if (element.table) out << " rows: " << element.table->first << " columns: " << element.table->second;
    if (element.column >= 0) out << " column " << element.column << " \"" << element.columnHeader << "\"";
    return out;
}

// What the walker heard of one window, and of the event it waited for: the name of the element
// that told it, and what it told (1: shown, or the state on).
struct BusWindow {
    std::vector<BusElement> elements;
    std::string eventFrom;
    int detail = 0;
    // The characters a text change put in or took out.
    QString eventText;
    std::string error;

    std::string tree() const
    {
        std::ostringstream out;
        for (const auto& element : elements) out << std::string(std::size_t(element.depth) * 2, ' ') << element << "\n";
        return out.str();
    }
    // The elements of the subtree at `index`, itself first.
    std::vector<const BusElement*> subtree(std::size_t index) const
    {
        std::vector<const BusElement*> found{&elements[index]};
        for (std::size_t next = index + 1; next < elements.size() && elements[next].depth > elements[index].depth; ++next)
            found.push_back(&elements[next]);
        return found;
    }
};

BusElement busElement(const QJsonObject& told)
{
    BusElement element;
    element.depth = told.value("depth").toInt();
    element.role = told.value("role").toString().toStdString();
    element.spokenRole = told.value("spoken_role").toString().toStdString();
    element.name = told.value("name").toString().toStdString();
    element.description = told.value("description").toString().toStdString();
    for (const auto& state : told.value("states").toArray()) element.states.insert(state.toString().toStdString());
    for (const auto& action : told.value("actions").toArray()) element.actions.push_back(action.toString().toStdString());
    for (const auto& key : told.value("keys").toArray()) element.keys.push_back(key.toString().toStdString());
    for (const auto& label : told.value("labelled_by").toArray())
        element.labelledBy.push_back(label.toString().toStdString());
    if (const QJsonArray table = told.value("table").toArray(); table.size() == 2)
        element.table = std::pair{table.at(0).toInt(), table.at(1).toInt()};
    if (const QJsonArray value = told.value("value").toArray(); value.size() == 3)
        element.value = std::array{value.at(0).toDouble(), value.at(1).toDouble(), value.at(2).toDouble()};
    element.column = told.value("column").toInt(-1);
    element.columnHeader = told.value("column_header").toString().toStdString();
    return element;
}

// Runs the walker over `window` while the event loop answers the bus. With `awaited` (the walker's
// "--notification WORDS", "--state-change STATE --source NAME" or "--property-change PROPERTY
// --source NAME"), the walker first waits for that event, and `act` is run once it listens, again
// until it is heard: the app learns that someone listens only as the registry's word of it arrives.
BusWindow runWalker(const QStringList& arguments, const std::function<void()>& act)
{
    BusWindow heard;
    QProcess walker;
    walker.start(qEnvironmentVariable("KESTROVE_ATSPI_WALKER"), arguments);
    if (!walker.waitForStarted(10000)) {
        heard.error = "the walker did not start: " + walker.errorString().toStdString();
        return heard;
    }
    // The walker has its own patience; this only bounds a walker that hangs.
    const QDeadlineTimer bound(120000);
    // Wakes the wait below to look at the bound and announce again.
    QTimer wake;
    wake.start(100);
    QByteArray output;
    bool listening = false;
    bool notified = false;
    QDeadlineTimer actAgain;
    while (walker.state() != QProcess::NotRunning && !bound.hasExpired()) {
        // Not an event loop of its own: what views handed to deleteLater waits for the scene's.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        output += walker.readAllStandardOutput();
        listening = listening || output.contains("{\"listening\": true}");
        notified = notified || output.contains("{\"event\": ");
        if (listening && !notified && act && actAgain.hasExpired()) {
            act();
            actAgain = QDeadlineTimer(300);
        }
    }
    if (walker.state() != QProcess::NotRunning) {
        walker.kill();
        walker.waitForFinished(5000);
        heard.error = "the walker did not end within 120 s";
    }
    output += walker.readAllStandardOutput();
    const std::string errors = walker.readAllStandardError().toStdString();
    for (const QByteArray& line : output.split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        const QJsonObject told = QJsonDocument::fromJson(line).object();
        if (told.contains("error"))
            heard.error = told.value("error").toString().toStdString();
        else if (told.contains("event")) {
            heard.eventFrom = told.value("name").toString().toStdString();
            heard.detail = told.value("detail").toInt();
            heard.eventText = told.value("text").toString();
        } else if (told.contains("role"))
            heard.elements.push_back(busElement(told));
    }
    if (heard.error.empty() && (walker.exitStatus() != QProcess::NormalExit || walker.exitCode() != 0))
        heard.error = "the walker failed: " + errors;
    return heard;
}

BusWindow hearOnBus(QWidget& window, const QStringList& awaited = {}, const std::function<void()>& act = {})
{
    // Found by its name and where it is: a tooltip's window may be named alike.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&window);
    const QRect at = face->rect();
    QStringList arguments{QStringLiteral("--pid"), QString::number(QCoreApplication::applicationPid()),
                          QStringLiteral("--window"), face->text(QAccessible::Name), QStringLiteral("--extents"),
                          QString::number(at.x()), QString::number(at.y()), QString::number(at.width()),
                          QString::number(at.height())};
    return runWalker(arguments << awaited, act);
}

// What the walker heard as the element named `name` took the focus, which `act` gives it: the
// elements holding it, the outermost first, down to it.
BusWindow hearFocusOnBus(const QString& name, const std::function<void()>& act)
{
    return runWalker({QStringLiteral("--pid"), QString::number(QCoreApplication::applicationPid()),
                      QStringLiteral("--focus"), name},
                     act);
}

// One element of Qt's tree, in the order the bridge hands it on: what the audit read.
struct QtElement {
    int depth = 0;
    QAccessibleInterface* face = nullptr;
    std::string type;
};

std::string qtTypeName(const QObject* object)
{
    if (!object) return {};
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*object).name();
    std::free(demangled);
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

void walkQt(QAccessibleInterface* face, int depth, std::vector<QtElement>& out)
{
    out.push_back({depth, face, qtTypeName(face->object())});
    for (int index = 0; index < face->childCount(); ++index)
        if (QAccessibleInterface* child = face->child(index)) walkQt(child, depth + 1, out);
}

// A control: a stop of the Tab order or an element with an action. The bridge calls focusable
// what takes the focus from a click alone (to catch a paste), which Tab passes over, and gives
// every focusable element a SetFocus action and an element with a value a step up and down.
bool busControl(const BusElement& element, const QtElement& told)
{
    const auto* widget = qobject_cast<const QWidget*>(told.face->object());
    if (element.has("focusable") && (!widget || (widget->focusPolicy() & Qt::TabFocus))) return true;
    return std::any_of(element.actions.begin(), element.actions.end(), [](const std::string& action) {
        return action != "SetFocus" && action != "Increase" && action != "Decrease";
    });
}

// Roles that tell a listener nothing of what an element is or does.
bool saysNothing(const std::string& role)
{
    return role == "filler" || role == "unknown" || role == "invalid" || role == "redundant object";
}

// Controls the bus may leave unnamed or without a role, and why.
struct BusException {
    std::string_view type;
    std::string_view reason;
};
constexpr BusException busExceptions[] = {
    {"QScrollArea", "a scroll area takes the focus to scroll by keys, as the audit excuses; its content is read"},
};

bool excused(const std::string& type)
{
    return std::any_of(std::begin(busExceptions), std::end(busExceptions),
                       [&type](const BusException& exception) { return exception.type == type; });
}

// Each control that is shown is named and says what it is; each element is named as Qt's tree
// names it, and tells the same fold, check and modality; nothing but what a modal overlay holds
// (and the menu bar) is reachable while it is up.
void expectHeardAsQtTells(const std::string& screen, const BusWindow& heard, QWidget& window)
{
    std::vector<QtElement> told;
    walkQt(QAccessible::queryAccessibleInterface(&window), 0, told);
    // The bridge hands on Qt's tree as it is: element by element, the same shape.
    std::size_t same = 0;
    while (same < told.size() && same < heard.elements.size() && told[same].depth == heard.elements[same].depth) ++same;
    ASSERT_TRUE(same == told.size() && same == heard.elements.size())
        << screen << ": the bus told " << heard.elements.size() << " elements, Qt's tree has " << told.size()
        << "; they part at element " << same << ", heard "
        << (same < heard.elements.size() ? testing::PrintToString(heard.elements[same]) : std::string("nothing"))
        << ", expected " << (same < told.size() ? told[same].type : std::string("nothing"));
    std::optional<std::size_t> modal;
    for (std::size_t index = 0; index < told.size(); ++index) {
        const BusElement& bus = heard.elements[index];
        QAccessibleInterface& face = *told[index].face;
        const QAccessible::State state = face.state();
        const std::string expected = face.text(QAccessible::Name).toStdString();
        const std::string where = screen + ", " + told[index].type + ": heard " + testing::PrintToString(bus);
        EXPECT_EQ(bus.name, expected) << where << "\nexpected the name Qt's tree tells";
        std::vector<std::string> labels;
        for (const auto& [label, relation] : face.relations(QAccessible::Label))
            labels.push_back(label->text(QAccessible::Name).toStdString());
        EXPECT_EQ(bus.labelledBy, labels) << where << "\nexpected labelled as Qt's tree tells";
        if (bus.has("showing") && busControl(bus, told[index]) && index > 0 && !excused(told[index].type)) {
            EXPECT_FALSE(QString::fromStdString(bus.name).trimmed().isEmpty()) << where << "\nexpected a name";
            EXPECT_FALSE(saysNothing(bus.role)) << where << "\nexpected a role that says what it is";
        }
        if (state.expandable) {
            EXPECT_TRUE(bus.has("expandable")) << where << "\nexpected it to fold";
            EXPECT_EQ(bus.has("expanded"), bool(state.expanded)) << where << "\nexpected expanded: " << state.expanded;
            EXPECT_EQ(bus.has("collapsed"), !state.expanded) << where << "\nexpected collapsed: " << !state.expanded;
        }
        if (state.checkable) {
            EXPECT_EQ(bus.has("checked"), bool(state.checked)) << where << "\nexpected checked: " << state.checked;
        }
        // A button that opens a menu is heard as one, and opened by showing its menu.
        if (face.role() == QAccessible::ButtonMenu) {
            EXPECT_EQ(bus.spokenRole, "button menu") << where;
            EXPECT_NE(std::find(bus.actions.begin(), bus.actions.end(), "ShowMenu"), bus.actions.end()) << where;
        }
        // A picker's press shows its choices, as a combo box's does.
        if (face.role() == QAccessible::ComboBox)
            EXPECT_NE(std::find(bus.actions.begin(), bus.actions.end(), "ShowMenu"), bus.actions.end()) << where;
        EXPECT_EQ(bus.has("modal"), bool(state.modal)) << where << "\nexpected modal: " << state.modal;
        // A value Qt's tree tells is heard where it stands.
        if (QAccessibleValueInterface* value = face.valueInterface()) {
            EXPECT_TRUE(bus.value) << where << "\nexpected its value";
            if (bus.value) EXPECT_NEAR((*bus.value)[0], value->currentValue().toDouble(), 1e-6) << where;
        }
        // Each action's key is heard as Qt tells it: its key binding, else the element's accelerator.
        for (std::size_t action = 0; action < bus.actions.size() && action < bus.keys.size(); ++action) {
            QStringList keys;
            if (QAccessibleActionInterface* actions = face.actionInterface())
                keys = actions->keyBindingsForAction(QString::fromStdString(bus.actions[action]));
            if (keys.isEmpty() && !face.text(QAccessible::Accelerator).isEmpty()) keys << face.text(QAccessible::Accelerator);
            EXPECT_EQ(bus.keys[action], keys.join(QLatin1Char(';')).toStdString())
                << where << "\nexpected the key of " << bus.actions[action] << " that Qt's tree tells";
        }
        if (bus.has("modal") && bus.has("showing")) modal = index;
    }
    if (!modal) return;
    const std::vector<const BusElement*> inside = heard.subtree(*modal);
    for (std::size_t index = 1; index < heard.elements.size(); ++index) {
        const BusElement& bus = heard.elements[index];
        if (bus.role == "menu bar") index = heard.subtree(index).size() + index - 1;
        else if (bus.has("showing") && busControl(bus, told[index]) && std::find(inside.begin(), inside.end(), &bus) == inside.end())
            ADD_FAILURE() << screen << ": heard " << bus << " under the overlay " << heard.elements[*modal];
    }
}

// What one staged screen must tell besides: an element of this role whose name holds `words`,
// with these states and without those.
struct Expected {
    std::string_view screen;
    std::string_view role;
    std::string words;
    std::vector<std::string_view> states;
    std::vector<std::string_view> notStates;
    // The key it tells as its shortcut, for one of its actions alone, which its name does not say;
    // none when empty.
    std::string key = {};
    // Where it stands in a range of 0 to 100, which a bar is heard by; none when not given.
    std::optional<double> level = std::nullopt;
};

void expectTold(const BusWindow& heard, const Expected& expected)
{
    for (const auto& element : heard.elements) {
        if (element.role != expected.role || element.name.find(expected.words) == std::string::npos) continue;
        for (const auto state : expected.states)
            EXPECT_TRUE(element.has(std::string(state).c_str())) << expected.screen << ": heard " << element
                                                                 << "\nexpected it " << state;
        for (const auto state : expected.notStates)
            EXPECT_FALSE(element.has(std::string(state).c_str())) << expected.screen << ": heard " << element
                                                                  << "\nexpected it not " << state;
        if (!expected.key.empty()) {
            std::vector<std::string> keys;
            std::copy_if(element.keys.begin(), element.keys.end(), std::back_inserter(keys),
                         [](const std::string& key) { return !key.empty(); });
            EXPECT_EQ(keys, std::vector<std::string>{expected.key}) << expected.screen << ": heard " << element;
            EXPECT_EQ(element.name.find(expected.key), std::string::npos) << expected.screen << ": heard " << element;
        }
        if (expected.level) {
            EXPECT_TRUE(element.value) << expected.screen << ": heard " << element << "\nexpected a value";
            if (element.value) {
                EXPECT_NEAR((*element.value)[0], *expected.level, 1e-6) << expected.screen << ": heard " << element;
                EXPECT_EQ((*element.value)[1], 0) << expected.screen << ": heard " << element;
                EXPECT_EQ((*element.value)[2], 100) << expected.screen << ": heard " << element;
            }
        }
        return;
    }
    std::ostringstream alike;
    for (const auto& element : heard.elements)
        if (element.role == expected.role) alike << "\n  " << element;
    ADD_FAILURE() << expected.screen << ": heard no " << expected.role << " saying \"" << expected.words
                  << "\"; the " << expected.role << " elements heard:" << alike.str();
}

const std::vector<Expected>& expectedScreens()
{
    static const std::vector<Expected> screens = {
        // A field is named by its title; a password field says it is one.
        {"01-sign-in-light", "text", "Email address", {"showing", "editable"}, {}},
        {"01-sign-in-light", "password text", "Password", {"showing", "editable"}, {}},
        // The eye is a button named for what its press does, not a box ticked while the text shows.
        {"01-sign-in-light", "push button", "Show password", {"showing"}, {"checked"}},
        // A card says its label, title and deliverable, and whether it is among those selected: an
        // item of a selection that may hold several, not one radio button of a group.
        {"04-board-refused-move-light", "list item", "KV-59, Label: Agent work, Show who reviewed a Task on its card, Deliverable A", {"showing"}, {}},
        // A Project's list row is an item of the list, not a radio button the rest call "not checked".
        {"15-list-by-status-light", "list item", "KV-41, Keyboard shortcuts for moving cards", {"showing", "selectable"},
         {"checkable", "checked"}},
        // A sidebar row is an item of its list, the place shown selected, the others not "not checked".
        {"02-overview-light", "list item", "Dashboard", {"showing", "selected"}, {"checkable", "checked"}},
        {"02-overview-light", "list item", "Daily brief", {"showing"}, {"checkable", "selected"}},
        // A fold tells whether it is open.
        {"06-task-light", "push button", "Hide 7 steps", {"showing", "expandable", "expanded"}, {"collapsed"}},
        {"20-task-images-light", "push button", "Show 7 steps", {"showing", "expandable", "collapsed"}, {"expanded"}},
        // The image viewer is modal over the page.
        {"21-image-viewer-light", "dialog", "backlog-per-person.png, KV-24, 1 of 3", {"showing", "modal"}, {}},
        // The command bar's results are heard, the highlighted one selected.
        {"07-command-bar-light", "list item", "Take as Execution Owner", {"showing", "selected"}, {}},
        // A row's key is heard as its shortcut; the footer's keys are a list of what each does.
        {"07-command-bar-light", "list item", "New Project\u2026", {"showing"}, {}, "Ctrl+Shift+N"},
        {"07-command-bar-light", "list item", "Up Down: move", {"showing"}, {}},
        // The field that keeps the focus tells the key that closes the bar; a keyed button tells its
        // key for its press, not for its focusing too.
        {"07-command-bar-light", "text", "Search Tasks, Projects and actions", {"showing"}, {}, "Esc"},
        // The inspector's toggle tells whether the inspector shows, as the menu command's check does.
        {"06-task-light", "check box", "Inspector", {"showing", "checked"}, {}, "Ctrl+Alt+I"},
        // A switch tells its state; the sign's preview says its words in its name.
        {"35-your-week-as-a-sign-light", "check box", "Show names", {"showing", "checked"}, {}},
        // A sheet holds the keyboard over its window.
        {"35-your-week-as-a-sign-light", "dialog", "Your week", {"showing", "modal"}, {}},
        {"35-your-week-as-a-sign-light", "image", "Your week, as a sign, Maya Okafor", {"showing"}, {}},
        {"16-settings-general-light", "check box", "Animate changing numbers", {"showing"}, {"checked"}},
        // The Settings window tells the tab of its pane chosen, as a screen reader says of a choice.
        {"36-settings-concourse-light", "radio button", "Concourse", {"showing", "checked"}, {}},
        {"36-settings-concourse-light", "radio button", "General", {"showing"}, {"checked"}},
        // The mode shown is the chosen one of the picker; a heading says its count with it.
        {"33-project-overview-light", "radio button", "Overview", {"showing", "checked"}, {}},
        {"06-task-light", "heading", "Acceptance Criteria, 2", {"showing"}, {}},
        {"13-decisions-taken-over-light", "heading", "Waiting on you, 15", {"showing"}, {}},
        // The Concourse page's client Projects are a table; a Project's switch tells it open.
        {"36-settings-concourse-light", "table", "", {"showing"}, {}},
        {"36-settings-concourse-light", "check box", "Open Kestrel Vista to Harbour Hotels", {"showing", "checked"}, {}},
        // The dashboard's signals are one choice: the chosen one checked, the others heard not chosen.
        {"02-overview-light", "radio button", "Decisions, 15, waiting on you", {"showing", "checked"}, {}},
        {"02-overview-light", "radio button", "In Review, 1, awaiting review", {"showing"}, {"checked"}},
        // The month's spend is a bar filled to its share of the cap, its words its name.
        {"20-settings-ai-light", "progress bar", "$7.42 of $50 this month.", {"showing"}, {}, {}, 14.84},
    };
    return screens;
}

class ScreenshotBusTest : public ScreenshotSceneTest {
protected:
    void TearDown() override
    {
        // Back to the witness every test has: the audit of Qt's tree.
        app::setScreenshotWitness([](QWidget& window, const std::string& name) {
            auditStagedScreen(window, QString::fromStdString(name));
        });
        ScreenshotSceneTest::TearDown();
    }
};

// The sign-in screens, a Project's screens and the Settings panes, staged as the screenshot mode
// stages them, read over the bus: what Orca hears is what Qt's tree tells and what the screen
// shows. KESTROVE_ATSPI_DUMP=FOLDER writes each staged screen as heard.
TEST_F(ScreenshotBusTest, OrcaHearsWhatTheStagedScreensShow)
{
    if (!atspiBusGiven()) GTEST_SKIP() << "runs under tests/support/with-atspi";
    const QString dump = qEnvironmentVariable("KESTROVE_ATSPI_DUMP");
    std::set<std::string> walked;
    app::setScreenshotWitness([&](QWidget& window, const std::string& name) {
        auditStagedScreen(window, QString::fromStdString(name));
        const bool expected = std::any_of(expectedScreens().begin(), expectedScreens().end(),
                                          [&name](const Expected& screen) { return screen.screen == name; });
        if (!expected && dump.isEmpty()) return;
        const BusWindow heard = hearOnBus(window);
        walked.insert(name);
        const int failures = testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        EXPECT_EQ(heard.error, "") << name;
        if (heard.error.empty()) expectHeardAsQtTells(name, heard, window);
        for (const auto& screen : expectedScreens())
            if (screen.screen == name) expectTold(heard, screen);
        if (testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failures)
            ADD_FAILURE() << "what the bus told of " << name << ":\n" << heard.tree();
        if (!dump.isEmpty()) {
            QFile file(dump + QStringLiteral("/") + QString::fromStdString(name) + QStringLiteral(".txt"));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.fileName().toStdString();
            file.write(QByteArray::fromStdString(heard.tree()));
        }
    });
    model->signOut();
    play(app::stageSignInScreens(pass(Appearance::light)));
    play(app::stageOverviewScreens(pass(Appearance::light)));
    play(model->store()->loadOverview());
    const auto project = app::screenshotGuestProject(model->store()->overview());
    ASSERT_TRUE(project);
    play(app::stageProjectScreens(pass(Appearance::light), *project));
    play(app::stageSettingsPaneScreens(pass(Appearance::light)));
    // The Concourse pane is no scene of the mode; the walk opens it as the mode opens a pane.
    play(app::photographSettingsPane(pass(Appearance::light), app::SettingsTab::concourse, "36-settings-concourse-"));
    for (const auto& screen : expectedScreens())
        EXPECT_TRUE(walked.count(std::string(screen.screen))) << screen.screen << " was never staged";

    // An announcement is a notification that comes on screen with its words, which Orca speaks.
    const QString words = QStringLiteral("Moved to Done");
    const BusWindow heard = hearOnBus(*mainWindow, {QStringLiteral("--notification"), words},
                                      [&] { app::announce(mainWindow.get(), words); });
    ASSERT_EQ(heard.error, "");
    EXPECT_EQ(heard.eventFrom, words.toStdString());
    expectHeardAsQtTells("after an announcement", heard, *mainWindow);
    expectTold(heard, {"after an announcement", "notification", "Moved to Done", {"showing"}, {}});
}

// A Project's row tells whether its Deliverables show, and tells it as they come and go, as Orca
// hears the row the keyboard is on fold.
TEST_F(ScreenshotBusTest, AProjectRowIsHeardUnfoldingAndFolding)
{
    if (!atspiBusGiven()) GTEST_SKIP() << "runs under tests/support/with-atspi";
    play(model->store()->loadOverview());
    const auto& projects = model->store()->overview()->projects;
    const auto withDeliverables = std::find_if(projects.begin(), projects.end(),
                                               [](const auto& project) { return !project.deliverables.empty(); });
    ASSERT_NE(withDeliverables, projects.end());
    auto* sidebar = mainWindow->findChild<app::Sidebar*>();
    ASSERT_NE(sidebar, nullptr);
    sidebar->refreshNow();
    QWidget* row = sidebar->shown("row-project-" + std::to_string(withDeliverables->id));
    ASSERT_NE(row, nullptr);
    const QString name = QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name);
    for (const char* change : {"unfolds", "folds"}) {
        SCOPED_TRACE(change);
        const bool expanded = sidebar->expanded().contains(withDeliverables->id);
        BusWindow heard =
            hearOnBus(*mainWindow, {QStringLiteral("--state-change"), QStringLiteral("expanded"), QStringLiteral("--source"), name},
                      [&] {
                          if (sidebar->expanded().contains(withDeliverables->id) == expanded) {
                              sidebar->toggleExpanded(withDeliverables->id);
                              sidebar->refreshNow();
                          }
                      });
        ASSERT_EQ(heard.error, "");
        EXPECT_EQ(heard.eventFrom, name.toStdString());
        EXPECT_EQ(heard.detail, expanded ? 0 : 1);
        // Once the lines that went have left the screen, the row tells the same as Qt's tree.
        settleGallery(*executor, 50);
        heard = hearOnBus(*mainWindow);
        ASSERT_EQ(heard.error, "");
        expectHeardAsQtTells(std::string("a Project's row that ") + change, heard, *mainWindow);
        expectTold(heard, {change, "list item", name.toStdString(), {"showing", "expandable", expanded ? "collapsed" : "expanded"}, {}});
    }
}

// A hidden stage's peek, a window of its own, is heard as its stage and what that holds as it
// opens: the focus comes into it on "Show column", where the screen reader heard nothing of it
// until Tab went in.
TEST(ScreenshotBus, AHiddenStagesPeekIsHeardWithWhatItHoldsAsItOpens)
{
    if (!atspiBusGiven()) GTEST_SKIP() << "runs under tests/support/with-atspi";
    const Stage review{71, "Review", StageCategory::review, 0};
    app::HiddenStripInput input;
    input.stages = {review};
    for (std::int64_t id : {1, 2, 3}) {
        TaskSummary task;
        task.id = id;
        task.number = id;
        task.identifier = "KV-" + std::to_string(id);
        task.title = "Task " + std::to_string(id);
        task.stage = review;
        input.tasks.push_back(task);
    }
    auto executor = std::make_shared<ManualExecutor>();
    app::HiddenStageDrag drag{[] { return false; }, [] { return std::vector<std::int64_t>{}; },
                              [](const QMimeData&, std::function<void(std::int64_t)>) { return false; }};
    app::HiddenStrip strip(input, drag, {}, executor);
    strip.setWindowTitle(QStringLiteral("Hidden stages"));
    strip.show();
    strip.activateWindow();
    app::HiddenRow* row = strip.rows().at(0);
    // Opened afresh each time, until the walker that listens hears it.
    const BusWindow heard = hearFocusOnBus(QStringLiteral("Show column"), [&] {
        row->setPeeking(false);
        executor->runUntilIdle();
        row->click();
        executor->runUntilIdle();
    });
    ASSERT_EQ(heard.error, "");
    EXPECT_EQ(heard.eventFrom, "Show column");
    ASSERT_FALSE(heard.elements.empty());
    EXPECT_EQ(heard.elements.front().role, "dialog") << heard.tree();
    EXPECT_EQ(heard.elements.front().name, "Review") << heard.tree();
    EXPECT_EQ(heard.elements.front().description, "3 Tasks, hidden on your board") << heard.tree();
    EXPECT_EQ(heard.elements.back().name, "Show column") << heard.tree();
    row->setPeeking(false);
    executor->runUntilIdle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The client Projects are told as the table they show: its headers first, then each row's cells,
// each in its column under its header, the controls inside them; where Orca was told a group per
// row and no header at all.
TEST_F(ScreenshotBusTest, TheClientProjectsAreToldAsATableOfHeadedColumns)
{
    if (!atspiBusGiven()) GTEST_SKIP() << "runs under tests/support/with-atspi";
    app::ClientProjects section(*model, twoClientProjects());
    section.setWindowTitle(QStringLiteral("Client Projects"));
    section.resize(720, 320);
    section.show();
    settleGallery(*executor, 5);
    const BusWindow heard = hearOnBus(section);
    ASSERT_EQ(heard.error, "");
    expectHeardAsQtTells("the client Projects", heard, section);
    const auto table = std::find_if(heard.elements.begin(), heard.elements.end(),
                                    [](const BusElement& element) { return element.role == "table"; });
    ASSERT_NE(table, heard.elements.end()) << heard.tree();
    EXPECT_EQ(table->table, (std::pair{2, 5})) << heard.tree();
    // Each of the table's children: its role, its name or the name of the control inside it, and
    // the header Orca says with it.
    struct Told {
        std::string role;
        std::string words;
        std::string header;
    };
    std::vector<Told> told;
    const auto inside = heard.subtree(std::size_t(table - heard.elements.begin()));
    for (std::size_t index = 1; index < inside.size(); ++index) {
        const BusElement& child = *inside[index];
        if (child.depth != table->depth + 1) continue;
        const bool holds = index + 1 < inside.size() && inside[index + 1]->depth > child.depth;
        told.push_back({child.role, holds ? inside[index + 1]->name : child.name, child.columnHeader});
    }
    const std::vector<Told> expected = {
        {"table column header", "Project", "Project"},
        {"table column header", "Client", "Client"},
        {"table column header", "Waiting on the team", "Waiting on the team"},
        {"table column header", "Open", "Open"},
        {"table cell", "Heron Deck", "Project"},
        // Drawn "Tern Ferries · 1 person", heard without the dot.
        {"table cell", "Tern Ferries, 1 person", "Client"},
        {"table cell", "Nothing", "Waiting on the team"},
        {"table cell", "Open Heron Deck to Tern Ferries", "Open"},
        {"table cell", "Client", ""},
        {"table cell", "Kestrel Vista", "Project"},
        {"table cell", "Gull Hotels, 3 people", "Client"},
        {"table cell", "1 request to read", "Waiting on the team"},
        {"table cell", "Open Kestrel Vista to Gull Hotels", "Open"},
        {"table cell", "Client", ""},
    };
    ASSERT_EQ(told.size(), expected.size()) << heard.tree();
    for (std::size_t index = 0; index < told.size(); ++index) {
        EXPECT_EQ(told[index].role, expected[index].role) << index << "\n" << heard.tree();
        EXPECT_EQ(told[index].words, expected[index].words) << index << "\n" << heard.tree();
        EXPECT_EQ(told[index].header, expected[index].header) << index << "\n" << heard.tree();
    }
}

// The refresh button is heard busy while its spinner turns, and says so after its name; it tells
// Orca as it begins and as it ends.
TEST_F(ScreenshotBusTest, TheRefreshButtonIsHeardBusyWhileItsSpinnerTurns)
{
    if (!atspiBusGiven()) GTEST_SKIP() << "runs under tests/support/with-atspi";
    QWidget window;
    window.setWindowTitle(QStringLiteral("Refreshing"));
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new app::RefreshButton(*model, &window));
    window.show();
    for (const bool busy : {true, false}) {
        SCOPED_TRACE(busy ? "begins" : "ends");
        // Told afresh each time, until the walker that listens hears it.
        const BusWindow heard = hearOnBus(window, {QStringLiteral("--state-change"), QStringLiteral("busy"),
                                                   QStringLiteral("--source"), QStringLiteral("Refresh")},
                                          [&] {
                                              model->store()->setActiveRequests(busy ? 0 : 1);
                                              model->store()->setActiveRequests(busy ? 1 : 0);
                                          });
        ASSERT_EQ(heard.error, "");
        EXPECT_EQ(heard.eventFrom, "Refresh");
        expectHeardAsQtTells(busy ? "refreshing" : "refreshed", heard, window);
        const auto button = std::find_if(heard.elements.begin(), heard.elements.end(),
                                         [](const BusElement& element) { return element.name == "Refresh"; });
        ASSERT_NE(button, heard.elements.end()) << heard.tree();
        EXPECT_EQ(button->role, "push button");
        EXPECT_EQ(button->has("busy"), busy) << *button;
        // The key its tooltip shows is heard as its shortcut, not in its description again.
        EXPECT_EQ(button->description, busy ? "Loading" : "") << *button;
        ASSERT_FALSE(button->keys.empty()) << *button;
        EXPECT_EQ(button->keys.front(), "Ctrl+R") << *button;
    }
}

// The Review run's entry is heard with the shortcut its tag shows as its key, and the tag is not
// heard as a text of its own.
TEST(ScreenshotBus, TheReviewRunEntryIsHeardWithItsShortcut)
{
    if (!atspiBusGiven()) GTEST_SKIP() << "runs under tests/support/with-atspi";
    QWidget window;
    window.setWindowTitle(QStringLiteral("Review"));
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new app::ReviewRunEntry(2, [] {}, &window));
    window.resize(420, 60);
    window.show();
    const BusWindow heard = hearOnBus(window);
    ASSERT_EQ(heard.error, "");
    expectHeardAsQtTells("the Review run's entry", heard, window);
    const auto entry = std::find_if(heard.elements.begin(), heard.elements.end(),
                                    [](const BusElement& element) { return element.role == "push button"; });
    ASSERT_NE(entry, heard.elements.end()) << heard.tree();
    EXPECT_EQ(entry->name, "Review 2 in a row") << heard.tree();
    ASSERT_FALSE(entry->keys.empty()) << *entry;
    EXPECT_EQ(entry->keys.front(), "Ctrl+Shift+R") << *entry;
    for (const auto& element : heard.elements)
        EXPECT_EQ(element.name.find("Ctrl"), std::string::npos) << "heard the tag: " << element;
}

// A picker is heard as a combo box for what its label says, its choice its name and value as it
// changes: the bridge carries no value of a button, and a name that held both was heard again as
// the value.
TEST(ScreenshotBus, APickerIsHeardWithItsChoice)
{
    if (!atspiBusGiven()) GTEST_SKIP() << "runs under tests/support/with-atspi";
    QWidget window;
    window.setWindowTitle(QStringLiteral("Weekly update"));
    auto* column = new QVBoxLayout(&window);
    auto* picker = new QPushButton(QStringLiteral("Monday"), &window);
    picker->setAccessibleName(QStringLiteral("Weekly update day"));
    app::readAsPicker(*picker);
    column->addWidget(picker);
    window.show();
    for (const char* day : {"Monday", "Tuesday"}) {
        picker->setText(QString::fromUtf8(day));
        const BusWindow heard = hearOnBus(window);
        ASSERT_EQ(heard.error, "");
        expectHeardAsQtTells(day, heard, window);
        expectTold(heard, {day, "combo box", day, {"showing", "focusable"}, {}});
        const auto combo = std::find_if(heard.elements.begin(), heard.elements.end(),
                                        [](const BusElement& element) { return element.role == "combo box"; });
        ASSERT_NE(combo, heard.elements.end()) << heard.tree();
        EXPECT_EQ(combo->name, day) << heard.tree();
        EXPECT_EQ(combo->labelledBy, std::vector<std::string>{"Weekly update day"}) << heard.tree();
    }
}

// A switch that takes no press tells its note after its name, as one that does: the bridge hands a
// dimmed control's description on, and the note, which stands before the switch, is not shown on
// its own where it would sound as the row above's.
TEST(ScreenshotBus, ADimmedSwitchIsHeardWithItsNote)
{
    if (!atspiBusGiven()) GTEST_SKIP() << "runs under tests/support/with-atspi";
    QWidget window;
    window.setWindowTitle(QStringLiteral("Agent apps"));
    auto* row = new QHBoxLayout(&window);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Figma"), &window);
    auto* note = new QLabel(QStringLiteral("Last recorded yesterday, on KV-24"), &window);
    texts->addWidget(title);
    texts->addWidget(note);
    row->addLayout(texts, 1);
    auto* toggle = new app::KestroveSwitch(QString(), &window);
    row->addWidget(toggle);
    app::nameByTitle(*title, *toggle);
    app::describeByLine(*note, *toggle);
    toggle->setEnabled(false);
    window.show();
    const BusWindow heard = hearOnBus(window);
    ASSERT_EQ(heard.error, "");
    expectHeardAsQtTells("a dimmed switch", heard, window);
    const auto told = std::find_if(heard.elements.begin(), heard.elements.end(),
                                   [](const BusElement& element) { return element.name == "Figma"; });
    ASSERT_NE(told, heard.elements.end()) << heard.tree();
    EXPECT_EQ(told->description, "Last recorded yesterday, on KV-24") << heard.tree();
    EXPECT_FALSE(told->has("enabled")) << heard.tree();
    for (const auto& element : heard.elements)
        EXPECT_FALSE(element.name == "Last recorded yesterday, on KV-24" && element.has("showing")) << heard.tree();
}

// A calendar is heard as the month and the days it shows, its arrows by the way they turn, and the
// day the arrows reach by its whole date, where Orca heard bare numbers and unnamed buttons.
TEST(ScreenshotBus, ACalendarIsHeardAsTheDaysItShows)
{
    if (!atspiBusGiven()) GTEST_SKIP() << "runs under tests/support/with-atspi";
    QWidget window;
    window.setWindowTitle(QStringLiteral("Due date"));
    auto* column = new QVBoxLayout(&window);
    auto* calendar = new app::DayCalendar(QDate(2026, 3, 3), {}, &window);
    calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    column->addWidget(calendar);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    BusWindow heard = hearOnBus(window);
    ASSERT_EQ(heard.error, "");
    expectHeardAsQtTells("a calendar", heard, window);
    expectTold(heard, {"a calendar", "push button", "Previous month", {"showing"}, {}});
    expectTold(heard, {"a calendar", "push button", "Next month", {"showing"}, {}});
    expectTold(heard, {"a calendar", "table cell", "Tuesday, 3 March 2026", {"showing", "selected"}, {}});
    const auto table = std::find_if(heard.elements.begin(), heard.elements.end(),
                                    [](const BusElement& element) { return element.table.has_value(); });
    ASSERT_NE(table, heard.elements.end()) << heard.tree();
    EXPECT_EQ(table->name, "March 2026") << heard.tree();
    EXPECT_EQ(table->table, (std::pair{6, 7})) << heard.tree();
    // Told afresh each time, until the walker that listens hears it.
    heard = hearFocusOnBus(QStringLiteral("Wednesday, 4 March 2026"), [&] {
        calendar->setSelectedDate(QDate(2026, 3, 3));
        calendar->grid()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(calendar->grid(), Qt::Key_Right);
    });
    ASSERT_EQ(heard.error, "");
    EXPECT_EQ(heard.eventFrom, "Wednesday, 4 March 2026");
    ASSERT_FALSE(heard.elements.empty());
    EXPECT_EQ(heard.elements.back().role, "table cell") << heard.tree();
}

// A menu item shown with a dot drawn between its parts is heard as its parts as the keyboard comes
// to it, inside the menu that holds it: what Orca says as it lands there.
TEST(ScreenshotBus, AMenuItemIsHeardWithoutTheDotDrawnInIt)
{
    if (!atspiBusGiven()) GTEST_SKIP() << "runs under tests/support/with-atspi";
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000)) << "Qt's bridge to AT-SPI stayed off";
    QWidget window;
    window.setWindowTitle(QStringLiteral("Filter"));
    window.resize(320, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QMenu menu(&window);
    QAction* all = app::addLiteralMenuItem(menu, QStringLiteral("All Deliverables"));
    QAction* item = app::addLiteralMenuItem(menu, QStringLiteral("A \u00B7 Board and capture"));
    item->setCheckable(true);
    menu.popup(window.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // The arrow comes to it afresh each time, until the walker that listens hears it.
    const BusWindow heard = hearFocusOnBus(QStringLiteral("A, Board and capture"), [&] {
        menu.setActiveAction(all);
        QTest::keyClick(&menu, Qt::Key_Down);
    });
    ASSERT_EQ(menu.activeAction(), item);
    menu.hide();
    ASSERT_EQ(heard.error, "");
    EXPECT_EQ(heard.eventFrom, "A, Board and capture");
    ASSERT_GE(heard.elements.size(), 2u) << heard.tree();
    EXPECT_NE(heard.elements.back().role.find("menu item"), std::string::npos) << heard.tree();
    EXPECT_EQ(heard.elements.back().name, "A, Board and capture") << heard.tree();
    EXPECT_EQ(heard.elements[heard.elements.size() - 2].role, "popup menu") << heard.tree();
}

// A key that breaks the rule is heard as it is typed: Orca is told that the key field's
// description changed, and hears the rule in it, where the screen only turns a symbol.
TEST_F(ScreenshotBusTest, AKeyThatBreaksTheRuleIsHeardAsItIsTyped)
{
    if (!atspiBusGiven()) GTEST_SKIP() << "runs under tests/support/with-atspi";
    app::NewProjectSheet sheet(*model, std::nullopt);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    QLineEdit* key = sheet.keyField()->lineEdit();
    key->setFocus(Qt::TabFocusReason);
    // Typed afresh each time, until the walker that listens hears it.
    const BusWindow heard = hearOnBus(sheet, {QStringLiteral("--property-change"), QStringLiteral("accessible-description"),
                                              QStringLiteral("--source"), QStringLiteral("Key")},
                                      [&] {
                                          key->selectAll();
                                          QTest::keyClicks(key, QStringLiteral("ab"));
                                          QTest::keyClick(key, Qt::Key_Backspace);
                                      });
    ASSERT_EQ(heard.error, "");
    EXPECT_EQ(heard.eventFrom, "Key");
    expectTold(heard, {"a refused key", "text", "Key", {"showing", "focused"}, {}});
    const auto field = std::find_if(heard.elements.begin(), heard.elements.end(),
                                    [](const BusElement& element) { return element.name == "Key"; });
    ASSERT_NE(field, heard.elements.end()) << heard.tree();
    EXPECT_EQ(field->description, "2 to 6 letters or digits, starting with a letter. Task identifiers start with it.")
        << *field;
}

// A key typed into its masked field, or emptied from it once saved, reaches the bus as the dots
// the screen shows: anything listening on the desktop's bus would otherwise read the key.
TEST_F(ScreenshotBusTest, AKeyInItsMaskedFieldReachesTheBusOnlyAsDots)
{
    if (!atspiBusGiven()) GTEST_SKIP() << "runs under tests/support/with-atspi";
    const QString secret = QStringLiteral("sk-ant-api03-Wq7zPl");
    struct Case {
        const char* change;
        std::function<void(QLineEdit&)> act;
    };
    const Case cases[] = {
        {"insert", [&](QLineEdit& key) { key.clear(); key.insert(secret); }},
        {"delete", [&](QLineEdit& key) { key.setText(secret); key.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        QWidget window;
        window.setWindowTitle(QStringLiteral("AI and usage"));
        auto* column = new QVBoxLayout(&window);
        CompanyRef company;
        company.id = 7;
        company.name = "Larkfield Software";
        company.role = CompanyRole::admin;
        column->addWidget(new app::SetUpCard(*model, company, &window));
        window.resize(720, 420);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto* key = window.findChild<QLineEdit*>(QStringLiteral("aiSetUpKey"));
        ASSERT_TRUE(key);
        key->setFocus(Qt::TabFocusReason);
        // Changed afresh each time, until the walker that listens hears it.
        const BusWindow heard = hearOnBus(window, {QStringLiteral("--text-change"), QString::fromLatin1(c.change),
                                                   QStringLiteral("--source"), QStringLiteral("API key")},
                                          [&] { c.act(*key); });
        ASSERT_EQ(heard.error, "");
        EXPECT_EQ(heard.eventFrom, "API key");
        const QChar dot(key->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, key));
        EXPECT_EQ(heard.eventText.toStdString(), QString(secret.size(), dot).toStdString());
    }
}

// A screen reader the desktop has on is known from its setting on the bus, the one Qt's bridge
// reads before it reaches the accessibility bus a turn of the event loop later: the launch, which
// asks before that turn whether the arrival video may play, hears it and keeps the video off.
TEST(ScreenshotBus, TheDesktopsScreenReaderSettingIsReadAtOnce)
{
    if (!atspiBusGiven()) GTEST_SKIP() << "runs under tests/support/with-atspi";
    const auto setOnBus = [](bool on) {
        QProcess send;
        send.start(QStringLiteral("dbus-send"),
                   {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.a11y.Bus"),
                    QStringLiteral("/org/a11y/bus"), QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                    QStringLiteral("string:org.a11y.Status"), QStringLiteral("string:ScreenReaderEnabled"),
                    on ? QStringLiteral("variant:boolean:true") : QStringLiteral("variant:boolean:false")});
        ASSERT_TRUE(send.waitForFinished(5000));
        ASSERT_EQ(send.exitCode(), 0) << send.readAllStandardError().toStdString();
    };
    const auto before = app::desktopScreenReaderEnabled();
    ASSERT_TRUE(before.has_value()) << "the bus's accessibility status did not answer";
    for (const bool on : {true, false}) {
        setOnBus(on);
        EXPECT_EQ(app::desktopScreenReaderEnabled(), std::optional<bool>(on));
    }
    setOnBus(*before);
}

} // namespace
} // namespace kestrove::test
