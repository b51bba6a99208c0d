/*
 * Checks the sheet that shows a week sign, first as a plain mapping from a state to what its face
 * shows, then as a live widget. The widget tests open the sheet on a model inside a workspace and
 * answer or refuse its week requests by hand through the test transport, with run() carrying the
 * work on after each step. The motion tests also set Reduce Motion before opening the sheet and
 * look at every frame of a change, so a fade has to be seen under way and not only at its end.
 */
#include "Kestrove/History/WeekSignSheet.h"

#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/History/WeekSignView.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/BusyHold.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/History/WeekSignTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QClipboard>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QEasingCurve>
#include <QTest>

#include <algorithm>
#include <functional>
#include <QVariantAnimation>

namespace kestrove::test {
namespace {

using app::WeekSignPlaceholder;
using app::WeekSignSheet;
using app::WeekSignSheetFace;
using app::WeekSignSheetState;

// A loaded week with one completed task, all dates counted from its first day: 2 March 2026 gives
// an end of 8 March, a today of 6 March and a completion on 3 March. The today stays inside the
// week even when weeksAgo is not 0, so a note such as "10 weeks ago" can only come from weeksAgo.
PersonalWeek week(std::int64_t weeksAgo, CalendarDate from, CalendarDate firstWeek)
{
    PersonalWeek made;
    made.from = from;
    made.to = from.addingDays(6);
    made.today = from.addingDays(4);
    made.weeksAgo = weeksAgo;
    // Where stepping back ends: a week whose own first day equals this one has no earlier week.
    made.firstWeek = firstWeek;
    made.person.name = "Maya Okafor";
    made.company.name = "Larkfield Software";
    PersonalWeek::Completed task;
    task.id = 7;
    task.identifier = "KV-7";
    task.title = "Send the brief";
    task.project.id = 1;
    task.completedOn = from.addingDays(1);
    made.completed = {task};
    return made;
}

// The fields not set here keep their defaults, so a state starts with names shown and nothing
// copied.
WeekSignSheetState sheetState(std::optional<PersonalWeek> week, bool loading = false,
                              std::optional<std::string> problem = std::nullopt)
{
    WeekSignSheetState state;
    state.week = std::move(week);
    state.loading = loading;
    state.problem = std::move(problem);
    return state;
}

TEST(WeekSignSheetFaceTest, PlaceholderStepperArrowsAndButtonsFollowTheState)
{
    constexpr CalendarDate monday{2026, 3, 2};
    constexpr CalendarDate earliest{2025, 9, 1};
    struct Case {
        const char* name;
        WeekSignSheetState state;
        WeekSignPlaceholder placeholder;
        // With no week loaded, the title and the note are a single space and not an empty text.
        std::string title;
        std::string note;
        bool warns;
        bool earlier;
        bool later;
        bool exports;
    };
    // Without a week this shows in the placeholder and the note stays blank; with a week on show
    // it takes the place of the stepper's note.
    const std::string problem = "Your week could not be loaded.";
    // A problem outranks loading while there is no week, so trying again does not bring the
    // loading text back. Once a week is there it stays through loading and failure and can still
    // be exported; loading only switches off both arrows. The current week has no later one and
    // the earliest week no earlier one.
    const std::vector<Case> cases{
        {"loading the first week", sheetState(std::nullopt, true), WeekSignPlaceholder::loading, " ", " ", false, false, false, false},
        {"first load failed", sheetState(std::nullopt, true, problem), WeekSignPlaceholder::problem, " ", " ", false, false, false, false},
        {"the current week", sheetState(week(0, monday, earliest)), WeekSignPlaceholder::none, "Mon 2 – Fri 6 March",
         "This week, so far", false, true, false, true},
        {"the earliest week", sheetState(week(2, earliest, earliest)), WeekSignPlaceholder::none, "Mon 1 – Fri 5 September",
         "Two weeks ago", false, false, true, true},
        {"loading another week", sheetState(week(10, monday, earliest), true), WeekSignPlaceholder::none, "Mon 2 – Fri 6 March",
         "10 weeks ago", false, false, false, true},
        {"another week failed", sheetState(week(1, monday, earliest), false, problem), WeekSignPlaceholder::none,
         "Mon 2 – Fri 6 March", problem, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WeekSignSheetFace face = app::weekSignSheetFace(c.state);
        EXPECT_EQ(face.placeholder, c.placeholder);
        EXPECT_EQ(face.content.has_value(), c.state.week.has_value());
        EXPECT_EQ(face.stepperTitle, c.title);
        EXPECT_EQ(face.stepperNote, c.note);
        EXPECT_EQ(face.noteWarns, c.warns);
        EXPECT_EQ(face.earlierEnabled, c.earlier);
        EXPECT_EQ(face.laterEnabled, c.later);
        EXPECT_EQ(face.exportEnabled, c.exports);
        EXPECT_EQ(face.copyLabel, "Copy image");
    }

    WeekSignSheetState copied = sheetState(week(0, monday, earliest));
    copied.copied = true;
    EXPECT_EQ(app::weekSignSheetFace(copied).copyLabel, "Copied");
    // The one task lies in one project, so hiding the names empties the rows and leaves "In one
    // Project" as the label.
    copied.showNames = false;
    const auto hidden = app::weekSignSheetFace(copied).content;
    EXPECT_TRUE(hidden->rows.empty());
    EXPECT_EQ(hidden->listLabel, "In one Project");

    // The step counts seven days from the first day of the week shown, not from today: 2 March
    // goes back to 23 February and on to 9 March. True means earlier.
    EXPECT_EQ(app::steppedWeekDay(week(0, monday, earliest), true), (CalendarDate{2026, 2, 23}));
    EXPECT_EQ(app::steppedWeekDay(week(1, monday, earliest), false), (CalendarDate{2026, 3, 9}));
}

// Opens a sheet on the workspace's model and plays the server for it. The helpers find widgets by
// object name, so a widget renamed in the sheet must be renamed in these tests too.
class WeekSignSheetTest : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
    }
    void TearDown() override
    {
        // The sheet was built on a reference to the model, so it has to go before the base class
        // takes the model down.
        sheet.reset();
        AppModelTest::TearDown();
    }

    // Leaves the first request sent but unanswered, so the sheet is still loading when this
    // returns. A sheet from an earlier round is destroyed only after the new one has been built.
    WeekSignSheet& open()
    {
        sheet = std::make_unique<WeekSignSheet>(*model);
        sheet->show();
        run();
        return *sheet;
    }
    // Null when no descendant has both the name and the type.
    template <class W = QWidget> W* child(const char* name) const
    {
        return sheet->findChild<W*>(QLatin1String(name));
    }
    // Asks whether the widget would be seen if the sheet were, so a hidden parent in between
    // counts and the state of the window itself does not.
    bool shows(const char* name) const { return child(name) && child(name)->isVisibleTo(sheet.get()); }
    std::string text(const char* name) const { return child<QLabel>(name)->text().toStdString(); }
    // The latest request, answered or not; at least one must have been sent.
    std::string lastWeekURL() const { return transport->requests(HTTPMethod::get, "week").back().url; }
    // The assertion returns from this helper alone; the calling test goes on after it.
    void answer(const WeekFixture& fixture)
    {
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "week", 200, weekJSON(fixture)));
        run();
    }
    void refuse()
    {
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "week", 500));
        run();
    }

    std::unique_ptr<WeekSignSheet> sheet;
};

TEST_F(WeekSignSheetTest, StepsBackAndForwardThroughTheWeeksAndKeepsTheWeekWhenAStepFails)
{
    open();
    EXPECT_TRUE(shows("loadingText"));
    EXPECT_FALSE(child("share")->isEnabled());
    EXPECT_FALSE(child("copyImage")->isEnabled());
    // The opening request gives the time zone but no day; only a step names one.
    EXPECT_NE(lastWeekURL().find("time_zone=" + model->calendar().identifier()), std::string::npos);
    EXPECT_EQ(lastWeekURL().find("on="), std::string::npos);

    answer({});
    ASSERT_TRUE(shows("weekSignView"));
    EXPECT_EQ(text("stepperTitle"), "Mon 2 – Fri 6 March");
    EXPECT_EQ(text("stepperNote"), "This week, so far");
    EXPECT_TRUE(child("earlier")->isEnabled());
    EXPECT_FALSE(child("later")->isEnabled());
    EXPECT_TRUE(child("copyImage")->isEnabled());

    sheet->stepEarlier();
    run();
    EXPECT_NE(lastWeekURL().find("on=2026-02-23"), std::string::npos);
    EXPECT_FALSE(child("earlier")->isEnabled());
    // A second press while loading starts nothing.
    sheet->stepEarlier();
    run();
    // The opening and the first press; the second press added none.
    EXPECT_EQ(transport->requests(HTTPMethod::get, "week").size(), 2u);
    refuse();
    // The refused step changes the note alone: the dates and the sign are still those of the week
    // shown before.
    EXPECT_EQ(text("stepperTitle"), "Mon 2 – Fri 6 March");
    EXPECT_EQ(text("stepperNote"), "Your week could not be loaded.");
    EXPECT_TRUE(shows("warning"));
    // The glyph before the problem is not read alone; the problem says what is wrong.
    EXPECT_TRUE(unheardIn(*child("warning"), *sheet));
    EXPECT_TRUE(shows("weekSignView"));

    // The week shown is still that of 2 March, so the same step asks for 23 February once more.
    sheet->stepEarlier();
    run();
    EXPECT_NE(lastWeekURL().find("on=2026-02-23"), std::string::npos);
    WeekFixture last;
    last.from = "2026-02-23";
    last.to = "2026-03-01";
    last.today = "2026-03-06";
    last.completedOn = "2026-02-24";
    // This makes the note say "Last week" and switches the later arrow on.
    last.weeksAgo = 1;
    answer(last);
    EXPECT_EQ(text("stepperNote"), "Last week");
    EXPECT_FALSE(shows("warning"));
    EXPECT_TRUE(child("later")->isEnabled());
    auto* preview = child<app::WeekSignView>("weekSignView");
    EXPECT_EQ(preview->content().stops.front().date, (CalendarDate{2026, 2, 23}));

    sheet->stepLater();
    run();
    EXPECT_NE(lastWeekURL().find("on=2026-03-02"), std::string::npos);
}

// Stepping from the keyboard, the keyboard stays on the stepper: Try again that brings the week
// hands it to the arrows, a pressed arrow keeps it (heard busy) while its week loads, and one with
// no more weeks its way hands it to the other.
TEST_F(WeekSignSheetTest, TheKeyboardStaysOnTheStepperWhileWeeksLoad)
{
    open();
    // Only the active window has a focus widget, so the focus checks below would mean nothing
    // without this.
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    // A refused first load is what brings up the Try again button.
    refuse();
    auto* tryAgain = child<QAbstractButton>("tryAgain");
    auto* earlier = child<QAbstractButton>("earlier");
    auto* later = child<QAbstractButton>("later");
    // Focuses the button as the Tab key would and presses it with Space. run() sends the request
    // but leaves it open, so the checks after a press see the sheet loading.
    const auto press = [this](QAbstractButton* button) {
        button->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Space);
        run();
    };
    press(tryAgain);
    answer({});
    // The current week has no later one, so the earlier arrow is the one that can take the
    // keyboard.
    EXPECT_EQ(QApplication::focusWidget(), earlier);

    press(earlier);
    EXPECT_EQ(QApplication::focusWidget(), earlier);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(earlier)->state().busy);
    // Qt takes the focus from a widget that is disabled, so the pressed arrow only looks disabled
    // and is reported as busy. The other arrow does not hold the keyboard and is really disabled.
    EXPECT_FALSE(app::looksEnabled(*earlier));
    EXPECT_FALSE(later->isEnabled());
    // The week shown stays exportable meanwhile: Return still copies it.
    QTest::keyClick(earlier, Qt::Key_Return);
    EXPECT_TRUE(sheet->state().copied);
    WeekFixture last;
    last.from = "2026-02-23";
    last.to = "2026-03-01";
    last.weeksAgo = 1;
    answer(last);
    EXPECT_EQ(QApplication::focusWidget(), earlier);
    EXPECT_TRUE(app::looksEnabled(*earlier));
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(earlier)->state().busy);

    press(later);
    EXPECT_EQ(QApplication::focusWidget(), later);
    // The default fixture is the current week, so the arrow just pressed has nowhere further to go
    // and gives up the keyboard.
    answer({});
    EXPECT_FALSE(later->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), earlier);
    // The opening, Try again, one step back and one step forward.
    EXPECT_EQ(transport->requests(HTTPMethod::get, "week").size(), 4u);
}

// The header is one heading that says both its lines after the label the sheet is named by, which
// is heard once, as the sheet opens; none is read again alone.
TEST_F(WeekSignSheetTest, TheHeaderIsOneHeading)
{
    open();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sheet.get())->text(QAccessible::Name), QStringLiteral("Your week"));
    // Reading the children as well would say both lines a second time.
    EXPECT_EQ(accessibleReading(*child("header")),
              "heading: Your week, as a sign. Only you can open it., children not read");
}

TEST_F(WeekSignSheetTest, TurningNamesOffRedrawsThePreviewWithoutARequest)
{
    open();
    answer({});
    auto* preview = child<app::WeekSignView>("weekSignView");
    ASSERT_FALSE(preview->content().rows.empty());
    // Fetched once and asked again after the switch, so name and value have to follow the content
    // as it changes.
    auto* read = QAccessible::queryAccessibleInterface(preview);
    // Its text is heard in its name, after the sign's own.
    const auto heard = [&] { return "Your week, as a sign, " + preview->content().accessibilityText(); };
    EXPECT_EQ(read->text(QAccessible::Name).toStdString(), heard());
    EXPECT_EQ(read->text(QAccessible::Value).toStdString(), preview->content().accessibilityText());
    child<QAbstractButton>("showNames")->click();
    EXPECT_FALSE(sheet->state().showNames);
    EXPECT_TRUE(preview->content().rows.empty());
    EXPECT_EQ(read->text(QAccessible::Name).toStdString(), heard());
    EXPECT_EQ(read->text(QAccessible::Value).toStdString(), preview->content().accessibilityText());
    // With names off the credit counts the teammates and does not name them.
    EXPECT_EQ(preview->content().credit, "With two teammates, who reviewed.");
    // Still the opening request alone: both views are made from the week already held.
    EXPECT_EQ(transport->requests(HTTPMethod::get, "week").size(), 1u);
    // Set from elsewhere, the switch follows.
    sheet->setShowNames(true);
    EXPECT_TRUE(child<QAbstractButton>("showNames")->isChecked());
    EXPECT_FALSE(preview->content().rows.empty());
}

TEST_F(WeekSignSheetTest, AFailedFirstLoadOffersTryAgainAndKeepsSayingSoUntilALoadSucceeds)
{
    open();
    refuse();
    EXPECT_TRUE(shows("problemText"));
    EXPECT_FALSE(shows("loadingText"));
    EXPECT_EQ(text("stepperTitle"), " ");
    EXPECT_FALSE(child("earlier")->isEnabled());
    EXPECT_FALSE(child("save")->isEnabled());

    child<QAbstractButton>("tryAgain")->click();
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::get, "week").size(), 2u);
    // There is no week to step from, so the new try leaves out the day just as the opening did.
    EXPECT_EQ(lastWeekURL().find("on="), std::string::npos);
    // The new request is still open here, and the problem stays up until an answer brings a week.
    EXPECT_TRUE(shows("problemText"));
    answer({});
    EXPECT_TRUE(shows("weekSignView"));
    EXPECT_TRUE(child("save")->isEnabled());
}

TEST_F(WeekSignSheetTest, CopiedShowsUntilOnePointSixSecondsAfterTheLastCopy)
{
    std::vector<QString> heard;
    app::ScopedAnnouncer announcer([&heard](QWidget*, const QString& text) { heard.push_back(text); });
    open();
    answer({});
    auto* copy = child<QAbstractButton>("copyImage");
    // Return presses the copy button.
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    EXPECT_TRUE(sheet->state().copied);
    EXPECT_EQ(copy->text(), QStringLiteral("Copied"));
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    ASSERT_FALSE(copied->formats().isEmpty());
    EXPECT_EQ(copied->formats().front(), QStringLiteral("image/png"));
    EXPECT_FALSE(copied->hasText());

    // With copies at 0 and 1 second, the label still says Copied at 2 seconds, when the first
    // copy's 1.6 seconds are over, and goes back at 2.6. Each copy therefore starts the wait anew.
    advance(std::chrono::seconds(1));
    EXPECT_TRUE(sheet->copyImage());
    advance(std::chrono::seconds(1));
    EXPECT_TRUE(sheet->state().copied);
    advance(std::chrono::milliseconds(600));
    EXPECT_FALSE(sheet->state().copied);
    EXPECT_EQ(copy->text(), QStringLiteral("Copy image"));
    // One for each copy, though the label did not change at the second.
    EXPECT_EQ(heard, (std::vector<QString>{QStringLiteral("Copied"), QStringLiteral("Copied")}));

    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(WeekSignSheetTest, CopyImageCrossFadesToCopiedAndBack)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        // Made before the sheet opens, so the sheet has the setting from its first frame; it ends
        // with this round of the loop.
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        open();
        answer({});
        auto* copy = child<app::StyledButton>("copyImage");
        // Loading the week and enabling the button must not leave a fade running, or the checks
        // below could catch that one instead.
        EXPECT_FALSE(app::labelFadeOf(*copy));
        // Expects just one animation, with the length and curve that motion() gives for this
        // setting, then looks at the fade part of the way and at its end. The button has its new
        // text from the start; the old words live on only in the fade.
        const auto expectFade = [&](const QString& from, const QString& to) {
            const auto* fading = copy->findChild<QObject*>(QStringLiteral("labelFade"));
            ASSERT_TRUE(fading);
            const auto animations = fading->findChildren<QVariantAnimation*>();
            ASSERT_EQ(animations.size(), 1);
            const auto& wanted = app::motion(app::Animation::quick(), reduce);
            EXPECT_EQ(animations.front()->duration(), app::durationMs(wanted));
            EXPECT_EQ(animations.front()->easingCurve(), app::easingCurve(wanted));
            stepMotions(*copy, 0.5);
            const auto fade = app::labelFadeOf(*copy);
            ASSERT_TRUE(fade);
            EXPECT_EQ(fade->from, from);
            EXPECT_EQ(copy->text(), to);
            EXPECT_GT(fade->progress, 0.0);
            EXPECT_LT(fade->progress, 1.0);
            stepMotions(*copy, 1);
            EXPECT_FALSE(app::labelFadeOf(*copy));
            EXPECT_EQ(copy->text(), to);
        };
        ASSERT_TRUE(sheet->copyImage());
        expectFade(QStringLiteral("Copy image"), QStringLiteral("Copied"));
        // Delivers the pending deferred deletions, so the object of the first fade is gone before
        // findChild looks for the second one by the same name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The full 1.6 seconds after the only copy in this round, when the label turns back.
        advance(std::chrono::milliseconds(1600));
        expectFade(QStringLiteral("Copied"), QStringLiteral("Copy image"));
    }
}

TEST_F(WeekSignSheetTest, WithoutSplitFlapMotionThePreviewShowsItsCountsAtOnce)
{
    AnimationClock clock{*executor};
    for (const bool motion : {true, false}) {
        SCOPED_TRACE(motion);
        // Built by hand and not by open(), because flap motion and its executor have to be set
        // before the sheet is shown.
        sheet = std::make_unique<WeekSignSheet>(*model);
        app::setFlapMotionEnabled(*sheet, motion);
        app::setMotionExecutor(*sheet, executor);
        sheet->show();
        run();
        answer({});
        const auto revealed = child<app::WeekSignView>("weekSignView")->revealed();
        ASSERT_TRUE(revealed);
        // 0 is a reveal that has not yet begun, and a value above 1 lies past its end. Without
        // motion the sign has to be past the end as soon as the week arrives.
        if (motion)
            EXPECT_DOUBLE_EQ(*revealed, 0);
        else
            EXPECT_GT(*revealed, 1);
    }
}


// Another week, or a step the server refuses, changes the stepper's words: the old ones fade out
// where they stood as the new ones fade in, and the warning glyph fades in before the problem as
// the problem glides aside for it (under Reduce Motion it takes its place as the glyph has come).
TEST_F(WeekSignSheetTest, TheStepperCrossFadesItsWordsAndTheWarningComesInItsRoom)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduced, QApplication::instance());
        open();
        answer({});
        QCoreApplication::processEvents();
        auto* title = child<QLabel>("stepperTitle");
        auto* note = child<QLabel>("stepperNote");
        QWidget* warning = child("warning");
        // What was seen over all frames of one change: a flag stays set once one frame has shown
        // it, and noteAt keeps the note's drawn position in each frame.
        struct Seen {
            bool titleFades = false;
            bool noteFades = false;
            bool warningBetween = false;
            std::vector<int> noteAt;
        };
        // Makes the change and looks at every frame that follows. The list that watchChange
        // returns has to be empty as well.
        const auto watch = [&](const std::function<void()>& change) {
            Seen seen;
            const auto found = watchChange(
                *sheet, *executor, change,
                [&] {
                    seen.titleFades = seen.titleFades || app::fadingTextOf(*title);
                    seen.noteFades = seen.noteFades || app::fadingTextOf(*note);
                    // A hidden glyph counts as fully clear. Only values strictly between 0.1 and
                    // 0.9 count as fading, so a glyph that jumps from unseen to solid does not
                    // pass.
                    const double glyph = warning->isVisible() ? drawnOpacity(*warning) : 0;
                    seen.warningBetween = seen.warningBetween || (glyph > 0.1 && glyph < 0.9);
                    seen.noteAt.push_back(drawnPart(*note).drawn.x());
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            return seen;
        };

        // The request is left open here, so that the refusal can be the change under watch.
        sheet->stepEarlier();
        run();
        // The opening's and the step's motions have played: the watch sees the refusal's alone.
        stepMotions(*sheet, 1);
        const Seen refused = watch([&] { refuse(); });
        EXPECT_EQ(text("stepperNote"), "Your week could not be loaded.");
        EXPECT_TRUE(refused.noteFades) << "the note's old words fade out";
        EXPECT_TRUE(refused.warningBetween) << "the glyph fades in";
        ASSERT_GE(refused.noteAt.size(), 3U);
        const int aside = refused.noteAt.back() - refused.noteAt.front();
        EXPECT_GT(aside, 0) << "the problem stands after the glyph";
        // The largest move between two neighbouring frames. If the note ends 20 pixels aside, no
        // frame may move it by more than 10, which a jump in one go would break.
        int longest = 0;
        for (std::size_t frame = 1; frame < refused.noteAt.size(); ++frame)
            longest = std::max(longest, std::abs(refused.noteAt[frame] - refused.noteAt[frame - 1]));
        // Under Reduce Motion the note must not have moved in the second frame; only its final
        // place, checked above, is different.
        if (reduced)
            EXPECT_EQ(refused.noteAt[1], refused.noteAt.front()) << "it stands while the glyph fades in";
        else
            EXPECT_LE(longest * 2, aside) << "it glides aside, never more than half its way in a frame";

        // The refused step left the week as it was, so this asks for the week of 23 February
        // again.
        sheet->stepEarlier();
        run();
        WeekFixture last;
        last.from = "2026-02-23";
        last.to = "2026-03-01";
        last.today = "2026-03-06";
        last.completedOn = "2026-02-24";
        last.weeksAgo = 1;
        const Seen stepped = watch([&] { answer(last); });
        EXPECT_EQ(text("stepperNote"), "Last week");
        EXPECT_TRUE(stepped.titleFades) << "the week's dates cross-fade";
        EXPECT_TRUE(stepped.noteFades);
        // The sheet goes while this round's Reduce Motion setting still exists.
        sheet.reset();
    }
}


// The placeholder gives way to what comes in its place by a fade: "Loading your week" to the problem
// and its Try again, and the placeholder to the sign once the week has come, each fading out where
// it stood as the other fades in, with Reduce Motion on as well.
TEST_F(WeekSignSheetTest, ThePlaceholderFadesToTheProblemAndToTheSign)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduced, QApplication::instance());
        open();
        QCoreApplication::processEvents();
        // Leaves out values near either end, so a widget that is swapped without a fade is not
        // taken for one that fades.
        const auto between = [](double opacity) { return opacity > 0.1 && opacity < 0.9; };
        // The part that comes in is looked up by name in each frame and counts only while visible.
        // What leaves is followed through a picture of it, which some frames may not have.
        const auto watch = [&](const std::function<void()>& change, const char* coming) {
            bool goneSeen = false;
            bool comingSeen = false;
            const auto found = watchChange(
                *sheet, *executor, change,
                [&] {
                    if (QWidget* picture = seenLeavingPicture(*sheet)) goneSeen = goneSeen || between(drawnOpacity(*picture));
                    if (QWidget* view = child(coming); view && view->isVisible())
                        comingSeen = comingSeen || between(drawnOpacity(*view));
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_TRUE(goneSeen) << "what stood there fades out";
            EXPECT_TRUE(comingSeen) << coming << " fades in";
        };
        watch([&] { refuse(); }, "problemText");
        EXPECT_TRUE(shows("tryAgain"));
        // The problem stays up while the new try loads, so the next change fades from the problem
        // straight to the sign.
        sheet->tryAgain();
        run();
        watch([&] { answer({}); }, "weekSignView");
        EXPECT_TRUE(shows("weekSignView"));
        sheet.reset();
    }
}

// The placeholder and the sign are both drawn on the sign's dark ground: as one gives way to the
// other that ground stays as dark, the card's lighter fill never showing through the two half-faded
// pictures.
TEST_F(WeekSignSheetTest, TheSignFadesInOverThePlaceholderWithoutTheCardShowingThrough)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduced, QApplication::instance());
        open();
        QCoreApplication::processEvents();
        QWidget* placeholder = child("placeholder");
        ASSERT_TRUE(placeholder && placeholder->isVisible());
        // The placeholder's place in the sheet's own coordinates, taken while it is still showing;
        // every frame is cut to this rectangle.
        const QRect preview(placeholder->mapTo(sheet.get(), QPoint(0, 0)), placeholder->size());
        std::vector<QImage> frames;
        const auto found = watchChange(
            *sheet, *executor, [&] { answer({}); },
            [&] { frames.push_back(sheet->grab(preview).toImage().convertToFormat(QImage::Format_RGB32)); }, reduced);
        EXPECT_EQ(found, std::vector<std::string>{});
        ASSERT_TRUE(shows("weekSignView"));
        // The first and last frames are the two ends to compare with, so at least one more is
        // needed to see anything in between.
        ASSERT_GE(frames.size(), 3U);
        const QImage& first = frames.front();
        const QImage& last = frames.back();
        // How much lighter than either end a frame shows the ground both ends show, at its middle
        // (what moves inside the sign and the placeholder's spinner aside).
        std::vector<int> lighter;
        for (const QImage& frame : frames) {
            // Only pixels that are dark at both ends count, with a grey of at most 48 out of 255.
            // A pixel that goes from 20 to 30 and shows 45 on the way is 15 too light.
            std::vector<int> excess;
            for (int y = 0; y < first.height(); ++y)
                for (int x = 0; x < first.width(); ++x) {
                    const int before = qGray(first.pixel(x, y));
                    const int after = qGray(last.pixel(x, y));
                    if (before <= 48 && after <= 48) excess.push_back(qGray(frame.pixel(x, y)) - std::max(before, after));
                }
            // More than half of the preview must be dark at both ends, or the middle value would
            // not speak for the ground. It also makes sure that the list is not empty before its
            // middle is read.
            ASSERT_GT(excess.size(), std::size_t(first.width() * first.height() / 2));
            // Puts the median in its place without sorting the rest. The card showing through
            // would lighten the whole ground and raise it, while a moving tile touches too few
            // pixels to do so.
            std::nth_element(excess.begin(), excess.begin() + excess.size() / 2, excess.end());
            lighter.push_back(excess[excess.size() / 2]);
        }
        // The lightest frame decides: the middle of the ground may be at most 4 grey steps lighter
        // than the lighter end.
        EXPECT_LE(*std::max_element(lighter.begin(), lighter.end()), 4) << ::testing::PrintToString(lighter);
        sheet.reset();
    }
}

} // namespace
} // namespace kestrove::test
