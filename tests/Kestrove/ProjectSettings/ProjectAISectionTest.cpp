/*
 * Checks the AI part of a Project's settings, first as the plain face that projectAISectionFace
 * computes, then as a live section on a test model, and last inside the settings sheet. The
 * section gets only the model and the Project's id, so a test puts a record in the store and the
 * section draws from there. A pressed switch sends a PATCH that the test transport holds until the
 * test answers it, which leaves the saving state open to inspection. The later tests store a
 * changed record while the section is on screen and watch focus, opacity and position as it
 * redraws.
 */
#include "Kestrove/ProjectSettings/ProjectAISection.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Knowledge/AgentAppsCard.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/FocusTold.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/KestroveKit/Records/ProjectFixtures.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Goes through JSON text and decodeJSON, so the record is built as one decoded from an answer
// would be. The role is then overwritten, and std::nullopt gives a Project in which the viewer has
// no role.
ProjectDetail projectAITestDetail(std::optional<ProjectRole> role = ProjectRole::lead)
{
    auto project = decodeJSON<ProjectDetail>(projectDetailFixture().dump());
    project.role = role;
    return project;
}

// Both values turn up in expectations: the name in the line under the switch, the id in the path
// companies/3/ai.
CompanyRef projectAITestCompany()
{
    CompanyRef company;
    company.id = 3;
    company.name = "Tovra";
    return company;
}

TEST(ProjectAISectionFace, TheAIRowFollowsTheProviderTheRoleAndTheMonth)
{
    struct Case {
        const char* name;
        bool available;
        std::int64_t jobs;
        std::optional<ProjectRole> role;
        bool hasCompany;
        bool switching;
        std::string detail;
        std::optional<std::string> thisMonth;
        bool enabled;
    };
    const std::string uses = "Agents on the server use Tovra\u2019s Claude key. Sources you exclude from AI are never sent.";
    const std::string noProvider =
        "Tovra has no AI provider yet. A company admin adds one in Settings \u203a AI and usage.";
    const std::string leadsSwitch = " The Project\u2019s lead or a company admin switches this.";
    // The provider picks the first sentence and whether there is a month, the role adds the second
    // sentence and disables the switch, and a change being saved disables the switch without
    // touching the text. A member with a provider thus gets uses + leadsSwitch, the month "12 jobs
    // · $3.25" and a disabled switch. The amount comes from the fixture, as the cases set only the
    // job count; with 0 jobs it is left out.
    const std::vector<Case> cases = {
        {"a lead with a provider", true, 12, ProjectRole::lead, true, false, uses, "12 jobs \u00b7 $3.25", true},
        {"one job", true, 1, ProjectRole::lead, true, false, uses, "1 job \u00b7 $3.25", true},
        {"no jobs: no amount", true, 0, ProjectRole::lead, true, false, uses, "No jobs yet", true},
        {"no provider: no month, still switchable", false, 12, ProjectRole::lead, true, false, noProvider,
         std::nullopt, true},
        {"a member", true, 12, ProjectRole::member, true, false, uses + leadsSwitch, "12 jobs \u00b7 $3.25", false},
        {"no role", false, 0, std::nullopt, true, false, noProvider + leadsSwitch, std::nullopt, false},
        {"no company chosen", true, 0, ProjectRole::lead, false, false,
         "Agents on the server use Your company\u2019s Claude key. Sources you exclude from AI are never sent.",
         "No jobs yet", true},
        {"while a change is saved", true, 0, ProjectRole::lead, true, true, uses, "No jobs yet", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = projectAITestDetail(c.role);
        project.ai->available = c.available;
        project.ai->jobs = c.jobs;
        // Without a company the face has no name to use and falls back to "Your company", as the
        // seventh case expects.
        const auto face = app::projectAISectionFace(
            project, c.hasCompany ? std::optional(projectAITestCompany()) : std::nullopt, c.switching);
        ASSERT_TRUE(face.ai);
        EXPECT_EQ(face.ai->label, "Let AI work on Kestrel Vista");
        EXPECT_EQ(face.ai->detail, c.detail);
        EXPECT_EQ(face.ai->thisMonth, c.thisMonth);
        EXPECT_EQ(face.ai->switchEnabled, c.enabled);
        EXPECT_TRUE(face.ai->on);
        EXPECT_TRUE(face.showsApps);
    }

    // The two parts are independent: a record without ai still shows the apps, and one without
    // agentApps still shows the AI group. The first is compared as a whole face, so a field that
    // changed unnoticed would fail it too.
    auto onlyApps = projectAITestDetail();
    onlyApps.ai.reset();
    EXPECT_EQ(app::projectAISectionFace(onlyApps, std::nullopt, false), (app::ProjectAISectionFace{std::nullopt, true}));
    auto onlyAI = projectAITestDetail();
    onlyAI.agentApps.reset();
    const auto face = app::projectAISectionFace(onlyAI, std::nullopt, false);
    EXPECT_TRUE(face.ai);
    EXPECT_FALSE(face.showsApps);
}

// Holds one section at a time over the model that AppModelTest sets up. The message guard is a
// member, so it exists before SetUp and outlasts TearDown, and a Qt warning at any point between
// fails the test.
class ProjectAISectionTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    std::unique_ptr<app::ProjectAISection> section;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
        model->store()->setCurrentCompany(projectAITestCompany());
    }
    void TearDown() override
    {
        // The section refers to the model, so it must go before the base class tears down. Widgets
        // handed to deleteLater are flushed next, while the model is still there, and the messages
        // are read last so that warnings raised during the teardown count as well.
        section.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
    // Stores the record before building the section, which looks it up by id 17. A test that shows
    // a second section resets the first one beforehand, since assigning here would build the new
    // one while the old one is still alive.
    void show(ProjectDetail project)
    {
        model->store()->storeProjectDetail(std::move(project));
        section = std::make_unique<app::ProjectAISection>(*model, 17);
        section->resize(640, 480);
        section->show();
        run();
    }
    // The body of a successful PATCH: the full fixture with only ai.enabled changed. Being the
    // full record, it also carries the agent apps, even if the Project on screen had none.
    std::string answer(bool aiOn)
    {
        auto project = projectDetailFixture();
        project["ai"]["enabled"] = aiOn;
        return json{{"project", project}}.dump();
    }
};

TEST_F(ProjectAISectionTest, TheSwitchSavesOneFieldAndShowsOnlyTheStoredValue)
{
    show(projectAITestDetail());
    auto* aiSwitch = section->aiSwitch();
    ASSERT_NE(aiSwitch, nullptr);
    EXPECT_TRUE(aiSwitch->isChecked());
    ASSERT_NE(section->thisMonthValue(), nullptr);
    EXPECT_EQ(section->thisMonthValue()->text().toStdString(), "12 jobs \u00b7 $3.25");
    ASSERT_NE(section->appsCard(), nullptr);

    aiSwitch->click();
    run();
    EXPECT_TRUE(section->switchingAI());
    EXPECT_FALSE(section->aiSwitch()->isEnabled()) << "no second change while one is saved";
    EXPECT_TRUE(section->aiSwitch()->isChecked()) << "the stored value until the answer";
    // The request is still unanswered at this point. Its body must hold ai_enabled alone, so that
    // saving the switch cannot overwrite other fields of the Project.
    const auto sentBody = transport->heldRequest(HTTPMethod::patch, "projects/17");
    ASSERT_TRUE(sentBody);
    EXPECT_EQ(sentBody->body, std::optional<std::string>(R"({"project":{"ai_enabled":false}})"));
    // Calls the method directly, past the disabled control. The count stays at 1, so the section
    // itself refuses a second change while one is being saved.
    section->switchAI(true);
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, "projects/17"), 1u);

    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200, answer(false)));
    run();
    EXPECT_FALSE(section->switchingAI());
    EXPECT_TRUE(section->aiSwitch()->isEnabled());
    EXPECT_FALSE(section->aiSwitch()->isChecked());
    EXPECT_TRUE(toastTexts().empty()) << "no success toast";
    EXPECT_EQ(sent(HTTPMethod::get, "companies/3/ai"), 0u) << "no company AI record held, nothing reloaded";

    // A refusal: the toast tells, the switch shows the stored value again.
    section->aiSwitch()->click();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 422,
                                   R"({"error":{"code":"refused","message":"Not allowed here."}})"));
    run();
    EXPECT_FALSE(section->switchingAI());
    EXPECT_FALSE(section->aiSwitch()->isChecked());
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Not allowed here."});
}

// Tab on the AI switch tells what it does and whose key it uses, as the line under its title
// shows, heard once; a member's disabled switch leaves that line (why it cannot be used) to be
// read where it stands, before the switch it is about is told again.
TEST_F(ProjectAISectionTest, TheSwitchTellsTheLineUnderItsTitleOnce)
{
    for (const auto role : {ProjectRole::lead, ProjectRole::member}) {
        SCOPED_TRACE(role == ProjectRole::lead ? "a lead" : "a member");
        show(projectAITestDetail(role));
        const QString line = section->aiDetail()->text();
        ASSERT_FALSE(line.isEmpty());
        // For a lead the line becomes the switch's description and its label is hidden from the
        // accessible tree, so it is heard once. For a member it is the other way round: the
        // description is empty and the label stays readable.
        const auto heard = accessibleRead(*section->aiSwitch());
        const auto lineHeard = accessibleRead(*section->aiDetail());
        if (role == ProjectRole::lead) {
            EXPECT_EQ(heard.description, line);
            EXPECT_TRUE(lineHeard.hidden) << "heard with the switch, not again";
        } else {
            EXPECT_EQ(heard.description, QString());
            EXPECT_FALSE(lineHeard.hidden);
        }
        section.reset();
    }
}

TEST_F(ProjectAISectionTest, AMemberSeesTheSwitchDisabledAndAnAppSwitchSavesItsKey)
{
    auto project = projectAITestDetail(ProjectRole::member);
    show(project);
    EXPECT_FALSE(section->aiSwitch()->isEnabled());
    EXPECT_TRUE(section->aiDetail()->text().toStdString().ends_with(" The Project\u2019s lead or a company admin switches this."));
    // A direct call gets past the disabled switch, yet nothing is sent: the role is checked in the
    // section as well as shown by the control.
    section->switchAI(false);
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, "projects/17"), 0u);

    section.reset();
    show(projectAITestDetail());
    // Only the flipped app's key is sent, nested under agent_apps, so the other apps' settings are
    // not part of the request.
    section->appsCard()->flip("figma", false);
    run();
    const auto request = transport->heldRequest(HTTPMethod::patch, "projects/17");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->body, std::optional<std::string>(R"({"project":{"agent_apps":{"figma":false}}})"));
}

TEST_F(ProjectAISectionTest, TheAppSwitchesFollowTheRoleAsTheStoreChanges)
{
    show(projectAITestDetail(ProjectRole::member));
    ASSERT_NE(section->appsCard(), nullptr);
    ASSERT_NE(section->appsCard()->switchFor("figma"), nullptr);
    EXPECT_FALSE(section->appsCard()->switchFor("figma")->isEnabled());
    // No widget is touched here. Storing a record with another role must be enough to enable the
    // switches, and storing the member's record again must disable them.
    model->store()->storeProjectDetail(projectAITestDetail(ProjectRole::lead));
    run();
    EXPECT_TRUE(section->aiSwitch()->isEnabled());
    EXPECT_TRUE(section->appsCard()->switchFor("figma")->isEnabled()) << "made lead, the apps switch too";
    model->store()->storeProjectDetail(projectAITestDetail(ProjectRole::member));
    run();
    EXPECT_FALSE(section->appsCard()->switchFor("figma")->isEnabled());
}

TEST_F(ProjectAISectionTest, OnlyWhatTheRecordCarriesShows)
{
    auto project = projectAITestDetail();
    project.ai.reset();
    show(project);
    EXPECT_EQ(section->aiSwitch(), nullptr);
    EXPECT_NE(section->appsCard(), nullptr);

    auto withAI = projectAITestDetail();
    withAI.agentApps.reset();
    withAI.ai->available = false;
    // The same live section goes from apps alone to AI alone, so one stored record both adds a
    // group and removes the card.
    model->store()->storeProjectDetail(withAI);
    run();
    ASSERT_NE(section->aiSwitch(), nullptr);
    EXPECT_EQ(section->appsCard(), nullptr);
    EXPECT_EQ(section->thisMonthValue(), nullptr) << "no provider, no month";
    EXPECT_TRUE(section->aiSwitch()->isEnabled()) << "a lead switches AI on before a provider exists";
}

// Answers that bring the apps card the section did not show.
struct RedrawingAnswer {
    const char* name;
    bool available;
    bool apps;
};
// The section starts with a provider but no apps. The answer is the full fixture, so it brings the
// card in the same redraw that turns the switch off.
constexpr RedrawingAnswer redrawingAnswers[] = {{"the apps card comes", true, false}};

// Adds the steps for pressing the switch from the keyboard: show and focus, then press and answer,
// then close. They run in that order, and closing between rounds leaves nothing of one section for
// the next.
class ProjectAIRedrawTest : public ProjectAISectionTest {
protected:
    // Shows the section for `answer`'s Project with the keyboard on the switch, ready to press.
    void showWithTheKeyboardOnTheSwitch(const RedrawingAnswer& answer)
    {
        auto project = projectAITestDetail();
        project.ai->available = answer.available;
        if (!answer.apps) project.agentApps.reset();
        show(project);
        // QApplication::focusWidget() reports a widget only in the active window, so the section
        // has to be active before focus means anything.
        QApplication::setActiveWindow(section.get());
        ASSERT_TRUE(section->isActiveWindow());
        ASSERT_TRUE(section->aiSwitch());
        section->aiSwitch()->setFocus(Qt::TabFocusReason);
    }
    // Space on the switch, and the answer lands and draws the section anew.
    void pressTheSwitchAndAnswer()
    {
        QTest::keyClick(section->aiSwitch(), Qt::Key_Space);
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200, answer(false)));
        run();
        // Deletes widgets the redraw has given up, then handles whatever those deletions queued.
        // Focus read after this has settled and cannot belong to a widget about to vanish.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    void closeSection()
    {
        section.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The switch pressed from the keyboard, and the answer brings the card: the keyboard is on the
// switch, read with its new state.
TEST_F(ProjectAIRedrawTest, TheKeyboardStaysOnTheSwitchWhenTheAnswerRedrawsTheSection)
{
    for (const RedrawingAnswer& c : redrawingAnswers) {
        SCOPED_TRACE(c.name);
        showWithTheKeyboardOnTheSwitch(c);
        pressTheSwitchAndAnswer();
        ASSERT_TRUE(section->thisMonthValue());
        ASSERT_TRUE(section->appsCard());
        // Asked for again after the redraw, so the checks hold for the switch now on screen,
        // whether or not it is the one that was pressed.
        auto* now = section->aiSwitch();
        ASSERT_TRUE(now);
        EXPECT_EQ(QApplication::focusWidget(), now);
        EXPECT_EQ(accessibleRead(*now).name, QStringLiteral("Let AI work on Kestrel Vista"));
        const QAccessible::State state = QAccessible::queryAccessibleInterface(now)->state();
        EXPECT_TRUE(state.checkable);
        EXPECT_FALSE(state.checked);
        EXPECT_FALSE(state.disabled);
        closeSection();
    }
}

using ScreenshotBusProjectAIRedraw = OverScreenReaderBus<ProjectAIRedrawTest>;

// Over a real AT-SPI bus: the switch keeps the keyboard, so nothing is told as focused anew.
TEST_F(ScreenshotBusProjectAIRedraw, TheSwitchIsNotToldAgain)
{
    for (const RedrawingAnswer& c : redrawingAnswers) {
        SCOPED_TRACE(c.name);
        showWithTheKeyboardOnTheSwitch(c);
        // Records the objects announced as focused while the lambda runs. The focus was set before
        // this, so an empty list means the redraw itself announced none.
        const auto told = focusToldWhile([&] { pressTheSwitchAndAnswer(); });
        EXPECT_EQ(told, std::vector<QObject*>{});
        closeSection();
    }
}

// A provider that comes or goes brings or takes the "This month" row in the group that stays: the
// switch keeps the keyboard, the row fades in or out as the group's height follows the curve.
TEST_F(ProjectAIRedrawTest, TheMonthsRowComesAndGoesInTheGroupThatStays)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        // At its own height in a window, as in the sheet's column.
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->addStretch(1);
        window.resize(640, 480);
        // The window is the section's parent, but the unique_ptr owns it. Declared after the
        // window, this guard runs before the window is destroyed, also when an ASSERT returns
        // early. Without it the window would delete the section first and the unique_ptr would
        // delete it a second time.
        const auto closes = qScopeGuard([this] { closeSection(); });
        auto project = projectAITestDetail();
        project.ai->available = false;
        model->store()->storeProjectDetail(project);
        section = std::make_unique<app::ProjectAISection>(*model, 17, &window);
        column->insertWidget(0, section.get());
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        run();
        ASSERT_TRUE(section->aiSwitch());
        section->aiSwitch()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(section->thisMonthValue(), nullptr);
        // A QPointer turns null when its widget is deleted, so the check after the change can tell
        // that the group and the switch are the same objects as before, with no dangling pointer.
        const QPointer<QWidget> group = section->findChild<QWidget*>(QStringLiteral("projectAIGroup"));
        const QPointer<app::KestroveSwitch> aiSwitch = section->aiSwitch();
        ASSERT_TRUE(group && aiSwitch);
        // The second round starts from what the first one left: the row appears, then the same row
        // has to go.
        for (const bool available : {true, false}) {
            SCOPED_TRACE(available ? "the provider comes" : "the provider goes");
            project.ai->available = available;
            std::vector<double> heights;
            double leastSeen = 1;
            // The first lambda makes the change and the second takes samples while it plays out.
            // The month's row is looked up by name at each sample, because it may not exist yet or
            // may be gone already.
            const auto found = watchChange(
                window, *executor, [&] { model->store()->storeProjectDetail(project); },
                [&] {
                    if (group) heights.push_back(group->height());
                    if (auto* month = section->findChild<QWidget*>(QStringLiteral("projectAIThisMonth"));
                        month && month->isVisible())
                        leastSeen = std::min(leastSeen, drawnOpacity(*month));
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            ASSERT_TRUE(group && aiSwitch) << "the group and its switch stay";
            EXPECT_EQ(section->aiSwitch(), aiSwitch.data());
            EXPECT_EQ(QApplication::focusWidget(), aiSwitch.data());
            EXPECT_EQ(section->thisMonthValue() != nullptr, available);
            if (available) {
                EXPECT_EQ(section->thisMonthValue()->text().toStdString(), "12 jobs \u00b7 $3.25");
                EXPECT_LT(leastSeen, 1) << "the row fades in";
            }
            // Three samples at least, so there is something between the first height and the last.
            // The group must end taller when the provider comes, and must not when it goes; the
            // path between them is checked only with motion on.
            ASSERT_GE(heights.size(), 3U);
            EXPECT_EQ(heights.back() > heights.front(), available);
            if (!reduced) EXPECT_TRUE(glidesAlong(heights)) << ::testing::PrintToString(heights);
        }
    }
}

// The AI group or the apps card that comes or goes does so beside what stays: the keyboard stays
// on the switch it was on, what comes fades in, what goes fades where it stood, and the section's
// neighbour below glides to its new place (under Reduce Motion it only waits for the fades).
struct ComingAndGoing {
    const char* name;
    bool aiBefore, appsBefore;
    bool aiAfter, appsAfter;
};
// The columns read AI and apps before, then AI and apps after. In the first three rows the focused
// control stays. In the last two the AI switch holds the keyboard and goes, so focus must move to
// the card. Each row starts with at least one part shown, which the choice of the focused control
// relies on, and no row brings both parts at once.
constexpr ComingAndGoing comingAndGoing[] = {
    {"the apps card comes", true, false, true, true},
    {"the apps card goes", true, true, true, false},
    {"the AI group comes", false, true, true, true},
    {"the AI group goes", true, true, false, true},
    {"the AI group goes, the card comes", true, false, false, true},
};

TEST_F(ProjectAIRedrawTest, TheGroupAndTheCardComeAndGoBesideWhatStays)
{
    for (const bool reduced : {false, true}) {
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        for (const ComingAndGoing& c : comingAndGoing) {
            SCOPED_TRACE(std::string(c.name) + (reduced ? ", Reduce Motion" : ""));
            QWidget window;
            window.resize(640, 900);
            const auto closes = qScopeGuard([this] { closeSection(); });
            // Starts from the full fixture and takes parts away, so the records before and after
            // differ in nothing but those two parts.
            const auto record = [](bool ai, bool apps) {
                auto project = projectAITestDetail();
                if (!ai) project.ai.reset();
                if (!apps) project.agentApps.reset();
                return project;
            };
            model->store()->storeProjectDetail(record(c.aiBefore, c.appsBefore));
            section = std::make_unique<app::ProjectAISection>(*model, 17, &window);
            QWidget* below = withNeighbourBelow(window, *section, 40);
            window.show();
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            run();
            const QPointer<app::KestroveSwitch> aiSwitch = section->aiSwitch();
            const QPointer<app::AgentAppsCard> card = section->appsCard();
            // The keyboard on the AI switch, else on the card's first.
            QWidget* keyboard = aiSwitch ? static_cast<QWidget*>(aiSwitch.data()) : card->switchFor("figma");
            ASSERT_TRUE(keyboard);
            keyboard->setFocus(Qt::TabFocusReason);
            // Held weakly, since in the rows where the AI group goes this widget may be deleted
            // during the change.
            const QPointer<QWidget> focused = keyboard;

            std::vector<double> belowAt;
            double leastSeen = 1;
            bool pictureSeen = false;
            const auto found = watchChange(
                window, *executor, [&] { model->store()->storeProjectDetail(record(c.aiAfter, c.appsAfter)); },
                [&] {
                    belowAt.push_back(below->y());
                    // Stays true once a picture of the leaving part has been seen in any sample,
                    // since by the last sample it may have faded out.
                    pictureSeen = pictureSeen || seenLeavingPicture(window);
                    // Picks the part that is arriving, the switch for the AI group or else the
                    // card. The condition below skips rows where nothing arrives, so a card that
                    // merely stays is not measured. The lowest opacity starts at 1, and any sample
                    // below that proves a fade.
                    QWidget* coming = c.aiAfter && !c.aiBefore ? static_cast<QWidget*>(section->aiSwitch())
                                                               : section->appsCard();
                    if ((c.aiAfter && !c.aiBefore) || (c.appsAfter && !c.appsBefore))
                        if (coming && coming->isVisible()) leastSeen = std::min(leastSeen, drawnOpacity(*coming));
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_EQ(section->aiSwitch() != nullptr, c.aiAfter);
            EXPECT_EQ(section->appsCard() != nullptr, c.appsAfter);
            if (c.aiBefore && c.aiAfter) EXPECT_EQ(section->aiSwitch(), aiSwitch.data()) << "the switch stays";
            if (c.appsBefore && c.appsAfter) EXPECT_EQ(section->appsCard(), card.data()) << "the card stays";
            // If the focused control survived, focus must not have moved. If it is gone or hidden,
            // focus must have landed on something else inside the section instead of being lost.
            if (focused && focused->isVisible())
                EXPECT_EQ(QApplication::focusWidget(), focused.data()) << "the keyboard stays where it was";
            else
                EXPECT_TRUE(QApplication::focusWidget() && section->isAncestorOf(QApplication::focusWidget()))
                    << "the keyboard goes on to what stays";
            if ((c.aiAfter && !c.aiBefore) || (c.appsAfter && !c.appsBefore)) EXPECT_LT(leastSeen, 1) << "fades in";
            if ((c.aiBefore && !c.aiAfter) || (c.appsBefore && !c.appsAfter))
                EXPECT_TRUE(pictureSeen) << "what goes fades where it stood";
            if (!reduced) EXPECT_TRUE(glidesAlong(belowAt)) << ::testing::PrintToString(belowAt);
        }
    }
}

// In the settings sheet the section keeps "a change is being saved" in the sheet's state.
TEST_F(ProjectAISectionTest, InTheSheetTheSwitchingStateIsTheSheets)
{
    model->store()->storeProjectDetail(projectAITestDetail());
    QWidget window;
    // The sheet builds its own section, so the fixture's section pointer stays empty in this test.
    auto* sheet = new app::ProjectSettingsSheet(*model, 17, app::ProjectSettingsSection::ai, 1, &window);
    sheet->open();
    run();
    EXPECT_EQ(sheet->sections().back(), app::ProjectSettingsSection::ai);
    // The cast gives null if the sheet shows another section's body, so this also checks that the
    // sheet opened on the AI section.
    auto* body = dynamic_cast<app::ProjectAISettingsBody*>(sheet->body());
    ASSERT_NE(body, nullptr);
    body->section()->aiSwitch()->click();
    run();
    // The flag is read from the sheet, not from the section, and it must be cleared there once the
    // answer has landed.
    EXPECT_TRUE(sheet->state().switchingAI);
    EXPECT_FALSE(body->section()->aiSwitch()->isEnabled());
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200, answer(false)));
    run();
    EXPECT_FALSE(sheet->state().switchingAI);
    EXPECT_FALSE(body->section()->aiSwitch()->isChecked());
    // Deleting the sheet takes it out of the window's children, so the window does not delete it
    // again when it goes out of scope.
    delete sheet;
}

} // namespace
} // namespace kestrove::test
