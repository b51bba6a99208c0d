/*
 * Tests a dashboard row at two levels: the functions that turn an inbox item, two flags and a time
 * into words, an action kind and colours, and the live widget in a shown window. The plain tests
 * call decisionRowContent and decisionRowLook directly. The fixture's tests add rows to one
 * column, call showActive before they send input, and read the outcome through accessibility, the
 * fade, the opened counter or screen pixels. The time is handed in as a fixed instant, so an age
 * such as "3 hr. ago" comes from the test's own numbers. Animated tests step a manual executor and
 * clock frame by frame.
 */
#include "Kestrove/Dashboard/DecisionRow.h"
#include "Kestrove/Dashboard/OverviewMoved.h"

#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Brief/BriefTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Dashboard/OverviewPanelsTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/support/TestTime.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QKeySequence>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kestrove::test {
namespace {

using namespace std::chrono;
using app::DecisionRow;
using app::DecisionRowAction;

// The dashboard's rows that open what they name show where the keyboard is, as every button does.
TEST(DashboardRows, ShowTheFocusMarkOnlyFromTheKeyboard)
{
    const Instant now = at("2026-03-05T10:00:00Z");
    const struct {
        const char* name;
        // Each factory parents its row to the window it is given, so Qt deletes the row with that
        // window and the table owns no widget.
        std::function<QWidget*(QWidget&)> make;
    } rows[] = {
        {"decision row",
         [now](QWidget& window) {
             // With both flags false the row holds no button of its own, so the mark is looked for
             // on the row itself.
             return new DecisionRow(briefInboxItem("k", InboxKind::review, 3, now), false, false, [] {}, now, &window);
         }},
        {"what moved",
         [now](QWidget& window) {
             return new app::MovedRow(hubLine(HubLineKind::review, "2026-03-05T09:00:00Z", 4), false, now, [] {},
                                      &window);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        expectFocusMarkOnlyFromTheKeyboardIn(row.make);
    }
}

TEST(DecisionRowContent, TheProjectLineTheAgeAndTheActionFollowTheItemAndFlags)
{
    const Instant now = at("2026-03-05T10:00:00Z");
    // Three hours before ten o'clock is seven, which must read as "3 hr. ago", and the number 17
    // must come back as "APP-17".
    InboxItem withTask = briefInboxItem("d-1", InboxKind::decisionRequest, 17, now - hours(3));
    withTask.actionLabel = "Decide";
    // The locale is passed explicitly, so the wording of the age does not follow the language of
    // the machine.
    const auto content = app::decisionRowContent(withTask, false, false, now, "en_US");
    EXPECT_EQ(content.symbol, "questionmark.bubble");
    EXPECT_EQ(content.tone, app::Tone::info);
    EXPECT_EQ(content.title, "Title of d-1");
    EXPECT_EQ(content.projectName, "Arrivals");
    EXPECT_EQ(content.route, RouteColour::blue);
    EXPECT_EQ(content.identifier, "APP-17");
    EXPECT_EQ(content.detail, "Detail of d-1");
    EXPECT_EQ(content.age, "3 hr. ago");
    EXPECT_EQ(content.actionLabel, "Decide");

    // An item about no Task names none; the detail still follows.
    const auto noTask =
        app::decisionRowContent(briefInboxItem("c-1", InboxKind::clientRequest, std::nullopt), false, false, now, "en_US");
    EXPECT_EQ(noTask.identifier, std::nullopt);
    EXPECT_EQ(noTask.detail, "Detail of c-1");

    // The offset is added to now, so a positive one lies in the future. Thirty seconds ahead and
    // 59 seconds back both read "just now", while five minutes back gets a number.
    struct Case {
        seconds offset;
        const char* age;
    };
    for (const Case& c : {Case{seconds(30), "just now"}, Case{seconds(-59), "just now"}, Case{minutes(-5), "5 min. ago"}})
        EXPECT_EQ(app::decisionRowContent(briefInboxItem("a", InboxKind::review, 1, now + c.offset), false, false, now,
                                          "en_US")
                      .age,
                  c.age)
            << c.offset.count();

    // The four rows are the full table of the two flags. Primary wins over secondaryButton, so
    // true with true still gives primaryButton, and the label is what remains when both are false.
    struct Flags {
        bool primary;
        bool secondaryButton;
        DecisionRowAction action;
    };
    for (const Flags& f : {Flags{true, false, DecisionRowAction::primaryButton},
                           Flags{true, true, DecisionRowAction::primaryButton},
                           Flags{false, true, DecisionRowAction::secondaryButton},
                           Flags{false, false, DecisionRowAction::label}})
        EXPECT_EQ(app::decisionRowContent(withTask, f.primary, f.secondaryButton, now, "en_US").action, f.action);
}

TEST(DecisionRowContent, OnlyANonPrimaryRowShowsTheHoverWash)
{
    namespace P = Tokens::Palette;
    // The arguments are hovered, then primary. Hovering washes a row only when the second is
    // false; the ink of such a row moves from text2 to text1 with the same hover.
    EXPECT_EQ(app::decisionRowLook(true, false).fill, app::ControlPalette::hoverWash);
    EXPECT_EQ(app::decisionRowLook(true, true).fill, app::ControlPalette::clear);
    EXPECT_EQ(app::decisionRowLook(false, false).fill, app::ControlPalette::clear);
    EXPECT_EQ(app::decisionRowLook(true, false).ink, P::text1);
    EXPECT_EQ(app::decisionRowLook(false, false).ink, P::text2);
}

class DecisionRowView : public ::testing::Test {
protected:
    // Declared before the window, so it is constructed first and still exists while the window and
    // its rows are destroyed.
    QtMessageGuard qtMessages;
    QWidget window;
    // Constructing the layout with the window as parent installs it there and leaves its deletion
    // to the window, so the window has to be declared first.
    QVBoxLayout* column = new QVBoxLayout(&window);
    int opened = 0;
    const Instant now = at("2026-03-05T10:00:00Z");

    // Rows made here share the item and the time and differ only in their flags, so a difference
    // between two rows comes from the flags. The callback captures the fixture, which outlives the
    // rows because the window that owns them is its member.
    DecisionRow* row(bool primary, bool secondaryButton)
    {
        auto* made = new DecisionRow(briefInboxItem("k", InboxKind::review, 3, now), primary, secondaryButton,
                                     [this] { ++opened; }, now, &window);
        column->addWidget(made);
        return made;
    }
    // Call this after adding the rows: the width is fixed, but the height is the layout's hint for
    // the rows present at that moment.
    void showActive()
    {
        window.resize(720, window.sizeHint().height());
        window.show();
        QApplication::setActiveWindow(&window);
        // Activation arrives asynchronously, so it is waited for before keys are sent. A failed
        // ASSERT returns from this helper only; the calling test still runs its next line.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Runs after the test body and before the members are destroyed, so it judges the Qt messages
    // of the body, not those of taking the window down.
    void TearDown() override { EXPECT_TRUE(qtMessages.takeMessages().empty()); }
};

// The row is one button that says all it shows, not only its title, with its action as the hint,
// heard there once: its name does not say it too.
TEST_F(DecisionRowView, TheRowSaysAllItShows)
{
    // The list is built in full before the first pass, so all three rows are in the column when
    // the window is sized. Their flags cover the label, the primary button and the secondary
    // button.
    for (auto* made : {row(false, false), row(true, false), row(false, true)}) {
        showActive();
        const AccessibleRead read = accessibleRead(*made);
        EXPECT_EQ(read.role, QAccessible::Button);
        // The labels and the button inside are not exposed as children, so a screen reader meets
        // one control instead of its pieces.
        EXPECT_EQ(read.children, 0);
        const auto& content = made->content();
        EXPECT_EQ(read.description, QString::fromStdString(content.actionLabel));
        for (const std::string& shown : {content.title, content.projectName, content.detail, content.age})
            EXPECT_TRUE(read.name.contains(QString::fromStdString(shown))) << read << " lacks " << shown;
        // Only the end of the name is checked, so a title or detail that happens to contain the
        // action's word does not fail the test.
        EXPECT_FALSE(read.name.endsWith(QString::fromStdString(", " + content.actionLabel))) << read;
        // Its button, not read, is no second stop of Tab: the row is the one the keyboard reaches.
        EXPECT_TRUE(made->focusPolicy() & Qt::TabFocus);
        if (QWidget* button = made->actionButton()) EXPECT_FALSE(button->focusPolicy() & Qt::TabFocus);
    }
}

// A detail that is a sentence of its own is heard as one: its age after it begins the next, never
// a lower-case word after its full stop.
TEST_F(DecisionRowView, AnAgeAfterADetailSentenceIsHeardAsASentenceOfItsOwn)
{
    // 72 hours ahead reads "in 3 days", an age that starts with a lower-case letter and so makes
    // the capital testable.
    InboxItem item = briefInboxItem("k", InboxKind::question, 3, now + std::chrono::hours(72));
    item.detail = "Claude Code asks on KV-17 and waits for your answer.";
    auto* made = new DecisionRow(item, false, false, [] {}, now, &window);
    column->addWidget(made);
    showActive();
    // The content keeps the lower-case age; the capital appears only in the accessible name, where
    // the age follows the detail's full stop.
    ASSERT_EQ(made->content().age, "in 3 days");
    const AccessibleRead read = accessibleRead(*made);
    EXPECT_TRUE(read.name.endsWith(QStringLiteral("waits for your answer. In 3 days"))) << read;
}

// All three rows add to one counter, so its running total shows that each press opens once: 1
// after the plain row, 2 after the secondary button, 3 after Return, and still 3 once the primary
// row is hidden.
TEST_F(DecisionRowView, TheRowAndItsButtonEachOpenOnceAndOnlyThePrimaryAnswersReturn)
{
    auto* primary = row(true, false);
    auto* secondary = row(false, true);
    auto* plain = row(false, false);
    showActive();

    ASSERT_NE(primary->actionButton(), nullptr);
    ASSERT_NE(secondary->actionButton(), nullptr);
    EXPECT_EQ(plain->actionButton(), nullptr);
    EXPECT_TRUE(app::isDefaultAction(*primary->actionButton()));
    EXPECT_FALSE(app::isDefaultAction(*secondary->actionButton()));
    EXPECT_EQ(primary->actionButton()->text(), "Open");
    EXPECT_EQ(primary->accessibleDescription(), "Open");

    QTest::mouseClick(plain, Qt::LeftButton, {}, QPoint(plain->width() / 2, plain->height() / 2));
    EXPECT_EQ(opened, 1);
    QTest::mouseClick(secondary->actionButton(), Qt::LeftButton);
    EXPECT_EQ(opened, 2) << "the button's click does not reach the row as well";

    // The key goes to the window and not to a row, so the press has to find the primary button as
    // the window's default action.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(opened, 3);
    // Hiding leaves the row and its button alive, so visibility is all that differs between the
    // two presses of Return.
    primary->hide();
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(opened, 3) << "a hidden row's button is nobody's default";
}

// Return presses the primary row's button, which is not read: the row, heard in its place, tells
// the key while it is primary, and no other row tells one.
TEST_F(DecisionRowView, OnlyThePrimaryRowTellsReturnAsTheKeyOfItsPress)
{
    auto* primary = row(true, false);
    auto* secondary = row(false, true);
    auto* plain = row(false, false);
    showActive();
    // Built in the platform's native form, since the name or symbol shown for Return differs
    // between systems.
    const QString returnKey = QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText);
    EXPECT_EQ(pressKeys(*primary), QStringList{returnKey});
    EXPECT_EQ(pressKeys(*secondary), QStringList{});
    EXPECT_EQ(pressKeys(*plain), QStringList{});

    // The item and the time stay as they were, so the change of key comes from the primary flag
    // alone: one row loses it and the plain one gains it.
    primary->showItem(briefInboxItem("k", InboxKind::review, 3, now), false, now);
    EXPECT_EQ(pressKeys(*primary), QStringList{}) << "a row no longer primary tells no key";
    plain->showItem(briefInboxItem("k", InboxKind::review, 3, now), true, now);
    EXPECT_EQ(pressKeys(*plain), QStringList{returnKey});
}

TEST_F(DecisionRowView, HoveringAPlainRowWashesItAndBrightensItsActionButNotThePrimarys)
{
    auto* primary = row(true, false);
    auto* plain = row(false, false);
    showActive();
    for (auto* target : {primary, plain}) {
        // The event is sent straight to the row, so the hover does not depend on where the real
        // pointer stands.
        QEnterEvent enter(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), target->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(target, &enter);
    }
    // The target is where the fade is heading, so it can be checked at once, without playing
    // frames.
    EXPECT_EQ(primary->fade().target().fill, app::ControlPalette::clear);
    EXPECT_EQ(plain->fade().target().fill, app::ControlPalette::hoverWash);
    EXPECT_EQ(plain->fade().target().ink, Tokens::Palette::text1);
    // The target would be the same if the colours jumped; a running fade shows that they move
    // there over time.
    EXPECT_TRUE(plain->fade().running().has_value()) << "the wash fades in";
}

// A newer record of the item keeps the row's words and its button, with the pointer over them, and
// changes what they say in place, as a user sees nothing made again; a Task line that goes leaves
// nothing of it, and only another kind of action is another control.
TEST_F(DecisionRowView, ANewerRecordOfTheItemChangesTheRowsWordsInPlace)
{
    ManualExecutor executor;
    auto* made = row(false, true);
    showActive();
    // A QPointer turns null when its widget is deleted, so a button that was made again is noticed
    // below instead of leaving a dangling pointer.
    const QPointer<app::StyledButton> button = made->actionButton();
    ASSERT_TRUE(button);
    QEnterEvent enter(QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), button->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(button, &enter);
    QPointer<QLabel> title;
    // The title is found by its old text once, before the change; from then on the pointer follows
    // the widget, whatever it says.
    for (auto* label : made->findChildren<QLabel*>())
        if (label->text() == QString::fromStdString(made->content().title)) title = label;
    ASSERT_TRUE(title);

    // The key is still "k", so this is the same item, but it has lost its Task number and the
    // "APP-3" label must go.
    InboxItem newer = briefInboxItem("k", InboxKind::review, std::nullopt, now);
    newer.title = "Title of k before the board meets";
    EXPECT_EQ(watchChange(window, executor, [&] { made->showItem(newer, false, now); }), std::vector<std::string>{});
    ASSERT_TRUE(button && title);
    EXPECT_EQ(made->actionButton(), button.data());
    EXPECT_TRUE(button->hovered()) << "the button keeps its hover";
    EXPECT_EQ(title->text(), QString::fromStdString(newer.title));
    QStringList shown;
    // A hidden label may still hold its old text, so only labels that would show within the row
    // are collected.
    for (auto* label : made->findChildren<QLabel*>())
        if (label->isVisibleTo(made)) shown << label->text();
    EXPECT_FALSE(shown.contains(QStringLiteral("APP-3"))) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(shown.contains(QString::fromStdString(made->content().detail)));

    made->showItem(newer, true, now);
    // Widgets released with deleteLater go only when this event is delivered. Sending it now makes
    // the check on the title notice a label that was merely waiting to be deleted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(made->actionButton(), nullptr);
    EXPECT_TRUE(app::isDefaultAction(*made->actionButton())) << "the first row's action is the primary one";
    EXPECT_EQ(made->actionButton()->text(), QString::fromStdString(newer.actionLabel));
    EXPECT_TRUE(title) << "the words stay as the action changes";
}

// A row that becomes the first, or stops being it, keeps its one button: the plain look and the
// primary one cross-fade in the button's place as it glides to its new width, never two buttons
// side by side.
TEST_F(DecisionRowView, AButtonTurningPrimaryOrBackCrossFadesItsLooksInOnePlace)
{
    // Reduced motion is held off here, because the test needs a cross-fade with frames to look at.
    app::ManualReduceMotion moving(false, QApplication::instance());
    ManualExecutor executor;
    AnimationClock clock{executor};
    auto* made = row(false, true);
    showActive();
    const QPointer<app::StyledButton> button = made->actionButton();
    ASSERT_TRUE(button);
    for (const bool primary : {true, false}) {
        SCOPED_TRACE(primary ? "to primary" : "back");
        made->showItem(briefInboxItem("k", InboxKind::review, 3, now), primary, now);
        int seen = 0;
        // Twenty frames of 16 ms play 320 ms in each direction, and the checks run on each frame,
        // so a second button that appears only midway is caught too.
        for (int frame = 0; frame < 20; ++frame) {
            playFrame(executor, clock, std::chrono::milliseconds(16));
            ASSERT_EQ(made->actionButton(), button.data()) << "frame " << frame;
            int buttons = 0;
            for (auto* shown : made->findChildren<app::StyledButton*>()) buttons += shown->isVisible() ? 1 : 0;
            EXPECT_EQ(buttons, 1) << "frame " << frame;
            // The old look is there only for part of the run. While it is visible, both looks must
            // be drawn over the same part, so neither sticks out as the width changes.
            if (QWidget* old = app::fadingTextOf(*button); old && old->isVisible()) {
                ++seen;
                EXPECT_EQ(drawnPart(*old).drawn, drawnPart(*button).drawn) << "frame " << frame;
            }
        }
        // More than one frame is asked for, so a look that flashes up once does not pass as a
        // fade.
        EXPECT_GT(seen, 1) << "the old look fades out on the button";
        EXPECT_EQ(app::isDefaultAction(*button), primary);
        // The trailing symbol belongs to the primary look: it must be present after the first pass
        // and gone after the second.
        EXPECT_EQ(button->trailingSymbol().empty(), !primary);
    }
}

// What the screen shows of a plain row's action as the pointer comes and goes: its words brighten
// to the primary ink on the hover's curve and back, with the wash.
TEST_F(DecisionRowView, APlainRowsActionBrightensOnScreenAsItIsHovered)
{
    ManualExecutor executor;
    AnimationClock clock(executor);
    auto* plain = row(false, false);
    showActive();
    QLabel* action = nullptr;
    for (auto* label : plain->findChildren<QLabel*>())
        if (label->text() == QString::fromStdString(plain->content().actionLabel)) action = label;
    ASSERT_NE(action, nullptr);
    // The darkest point of the action's words on the screen.
    const auto ink = [&] {
        // The grabbed image is in device pixels and the label's geometry in logical ones, so both
        // position and size are scaled. At a ratio of 2, a label at (10, 5) starts at pixel (20,
        // 10).
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        const QRect area(action->mapTo(&window, QPoint(0, 0)) * shown.devicePixelRatio(),
                         action->size() * shown.devicePixelRatio());
        // Starts at white and keeps the lowest grey found, so a smaller result means stronger ink.
        int darkest = 255;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) darkest = std::min(darkest, qGray(shown.pixel(x, y)));
        return darkest;
    };
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) playFrame(executor, clock, 16ms);
    };
    const auto pointer = [&](bool over) {
        if (over) {
            QEnterEvent enter(QPointF(5, 5), plain->mapToGlobal(QPointF(5, 5)), plain->mapToGlobal(QPointF(5, 5)));
            QApplication::sendEvent(plain, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(plain, &leave);
        }
    };
    frames(2);
    const int rest = ink();
    pointer(true);
    frames(2);
    const int midway = ink();
    frames(12);
    const int hovered = ink();
    // Lower is darker, so the brightened words give the smaller number. The margin of 20 grey
    // levels demands a clear step: from 110 at rest, the hovered ink must fall below 90.
    EXPECT_LT(hovered, rest - 20) << "the primary ink stands out from the secondary one";
    EXPECT_LT(midway, rest) << "on its way";
    EXPECT_GT(midway, hovered);
    pointer(false);
    frames(2);
    EXPECT_GT(ink(), hovered) << "on its way back";
    frames(12);
    // Fourteen frames after the pointer left, the grey must equal the resting one exactly, with no
    // trace of the hover.
    EXPECT_EQ(ink(), rest);
}

} // namespace
} // namespace kestrove::test
