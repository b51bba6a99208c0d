/*
 * Covers the setup stop where a first Project is made, from the pure functions that fill its
 * preview, through the preview card's colour motion and spoken line, to the whole page against a
 * scripted transport. In the page tests typing fills the form's fields, the fields drive the
 * preview and the button, and creating sends one POST that the test answers by hand. A success
 * records the Project in the setup progress and moves on, unless its folder can't be linked; a
 * refusal leaves the form as it was. Animations are stepped or watched, so their middle states can
 * be checked.
 */
#include "Kestrove/Setup/FirstProjectStop.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Setup/SetupPage.h"
#include "Kestrove/Setup/SetupView.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Setup/SetupSheetTestSupport.h"
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "Kestrove/Platform/BusyHold.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVariantAnimation>

#include <algorithm>
#include <memory>

namespace kestrove::test {
namespace {

// The root's last part, "site", is what the preview falls back to when no GitHub repository is
// given.
RepositoryFolder firstProjectTestFolder(std::optional<std::string> github, std::optional<std::string> remote)
{
    RepositoryFolder folder;
    folder.root = "/home/ada/code/site";
    folder.githubRepository = std::move(github);
    folder.remote = std::move(remote);
    return folder;
}

TEST(FirstProjectPreview, ThePreviewShowsWhatIsTypedOrTheCreatedProject)
{
    app::NewProjectFields fields;
    // Spaces alone count as no name, so the placeholder is expected, with a dash for the missing
    // key.
    fields.name = "   ";
    auto values = app::firstProjectPreview(fields, std::nullopt, "Ada");
    EXPECT_EQ(values, (app::BoardPreviewValues{"Project name", "\u2013", RouteColour::blue, "Ada", std::nullopt}));

    fields.name = " Website relaunch ";
    fields.key = "WR";
    fields.route = RouteColour::purple;
    fields.folder = firstProjectTestFolder("tovra/site", "git@github.com:tovra/site.git");
    // The folder is already set here, but it counts only once the work choice has code turned on.
    EXPECT_EQ(app::firstProjectPreview(fields, std::nullopt, "Ada").repository, std::nullopt) << "code is off";
    fields.workChoice.code = true;
    values = app::firstProjectPreview(fields, std::nullopt, "Ada");
    EXPECT_EQ(values, (app::BoardPreviewValues{"Website relaunch", "WR", RouteColour::purple, "Ada", "tovra/site"}));
    fields.folder = firstProjectTestFolder(std::nullopt, std::nullopt);
    EXPECT_EQ(app::firstProjectRepository(fields), "site") << "the folder's name without a GitHub repository";

    ProjectSummary created;
    created.id = 17;
    created.name = "Kestrel Vista";
    created.key = "KV";
    created.routeColour = RouteColour::green;
    // The fields still hold the typed name and purple, yet the created Project's name, key and
    // green win. The repository is the exception: it still comes from the fields, hence "site".
    values = app::firstProjectPreview(fields, created, "Ada");
    EXPECT_EQ(values, (app::BoardPreviewValues{"Kestrel Vista", "KV", RouteColour::green, "Ada", "site"}));

    SetupProgress setup;
    // The list alone is not enough: without a recorded project id there is no created Project.
    // With id 17 the entry is looked up by that id, and an id missing from the list gives nothing.
    EXPECT_EQ(app::firstProjectCreated(setup, {created}), std::nullopt);
    setup.projectId = 17;
    EXPECT_EQ(app::firstProjectCreated(setup, {created}), created);
    EXPECT_EQ(app::firstProjectCreated(setup, {}), std::nullopt) << "not in the store's list";
}

// The running change of `durationMs` under `owner`, driven by hand so no real time passes.
QVariantAnimation* firstProjectRunningChange(QObject& owner, int durationMs)
{
    // The duration tells one kind of change from another, so callers can ask for the 160 ms change
    // or the 120 ms one and take null to mean that none is running.
    for (auto* change : owner.findChildren<QVariantAnimation*>())
        if (change->state() == QAbstractAnimation::Running && change->duration() == durationMs) return change;
    return nullptr;
}

// Turns the design token into the QColor type that the preview reports, so the two can be compared
// exactly.
QColor firstProjectRoute(RouteColour route)
{
    return app::toQColor(Tokens::Route::color(route));
}

TEST(FirstProjectPreview, ThePreviewIsHeardAsOneLineWhateverItShows)
{
    app::BoardPreview preview({"Website relaunch", "WR", RouteColour::blue, "Ada", std::nullopt});
    for (const auto& repository : {std::optional<std::string>(), std::optional<std::string>("tovra/site")}) {
        preview.setValues({"Website relaunch", "WR", RouteColour::blue, "Ada", repository});
        const auto heard = accessibleRead(preview);
        // No children means a screen reader meets the card as one item, so its name has to carry
        // the key, the Project's name and the repository.
        EXPECT_EQ(heard.children, 0);
        EXPECT_TRUE(heard.name.startsWith(QStringLiteral("WR, Website relaunch, "))) << "the key its bullet shows" << heard;
        EXPECT_EQ(heard.name.endsWith(QStringLiteral(", tovra/site")), repository.has_value()) << heard;
    }
    // Nor is the dash that stands for a key not typed yet.
    preview.setValues({"Project name", "\u2013", RouteColour::blue, "Ada", std::nullopt});
    EXPECT_TRUE(accessibleRead(preview).name.startsWith(QStringLiteral("Project name, "))) << accessibleRead(preview);
}

TEST(BoardPreviewMotion, ANewRouteColourEasesInFromTheColourDrawnAndLands)
{
    app::BoardPreview preview({"Website relaunch", "WR", RouteColour::blue, "Ada", std::nullopt});
    const QColor blue = firstProjectRoute(RouteColour::blue);
    const QColor purple = firstProjectRoute(RouteColour::purple);
    EXPECT_EQ(preview.routeColour(), blue) << "the first colour is drawn at once";

    preview.setValues({"Website relaunch", "WR", RouteColour::purple, "Ada", std::nullopt});
    EXPECT_EQ(preview.routeColour(), blue) << "nothing changes at once";
    QVariantAnimation* change = firstProjectRunningChange(preview, 160);
    ASSERT_NE(change, nullptr);
    // 40 of 160 ms is a quarter of the way in time. Setting the time by hand makes the colour the
    // same on every run.
    change->setCurrentTime(40);
    const QColor partWay = preview.routeColour();
    EXPECT_NE(partWay, blue);
    EXPECT_NE(partWay, purple);
    // The strong ease-out has covered well over half the way after a quarter of the time.
    const double covered = (partWay.redF() - blue.redF()) / (purple.redF() - blue.redF());
    // The share is measured on the red channel: 0 is blue's red and 1 is purple's. It works only
    // while the two colours differ in red.
    EXPECT_GT(covered, 0.5);
    EXPECT_LT(covered, 1);

    // A change part way starts from the colour drawn and stops the first one.
    preview.setValues({"Website relaunch", "WR", RouteColour::blue, "Ada", std::nullopt});
    EXPECT_EQ(preview.routeColour(), partWay);
    QVariantAnimation* back = firstProjectRunningChange(preview, 160);
    ASSERT_NE(back, nullptr);
    // A fresh animation, not the old one turned round. Once it reaches 160 ms none of that length
    // may be left running, which also shows that the first was stopped.
    EXPECT_NE(back, change);
    back->setCurrentTime(160);
    EXPECT_EQ(preview.routeColour(), blue);
    EXPECT_EQ(firstProjectRunningChange(preview, 160), nullptr);

    preview.setValues({"Website", "WR", RouteColour::blue, "Ada", std::nullopt});
    EXPECT_EQ(firstProjectRunningChange(preview, 160), nullptr) << "only a new route animates";
    EXPECT_EQ(preview.routeColour(), blue);
}

TEST(BoardPreviewMotion, UnderReduceMotionTheColourEasesInAndOutOverAnEighthOfASecond)
{
    // Made before the preview, so the setting is in force when the card is built and outlives it.
    auto reduce = std::make_unique<app::ManualReduceMotion>(true, QApplication::instance());
    app::BoardPreview preview({"Website relaunch", "WR", RouteColour::blue, "Ada", std::nullopt});
    preview.setValues({"Website relaunch", "WR", RouteColour::purple, "Ada", std::nullopt});
    // The usual 160 ms change must not run as well; the 120 ms one takes its place.
    EXPECT_EQ(firstProjectRunningChange(preview, 160), nullptr);
    QVariantAnimation* change = firstProjectRunningChange(preview, 120);
    ASSERT_NE(change, nullptr);
    change->setCurrentTime(60);
    const QColor blue = firstProjectRoute(RouteColour::blue);
    const QColor purple = firstProjectRoute(RouteColour::purple);
    // An ease in and out is symmetric, so at 60 of 120 ms the red is the mean of both ends. The
    // tolerance leaves room for the rounding of colour channels.
    EXPECT_NEAR(preview.routeColour().redF(), (blue.redF() + purple.redF()) / 2, 0.02) << "half way";
    change->setCurrentTime(120);
    EXPECT_EQ(preview.routeColour(), purple);
}

// Puts an admin's workspace at the first Project stop before each test. The page itself is not
// built until show(), so a test can first install an announcer or a motion setting that must be
// there from the start.
class FirstProjectStopTest : public SetupSheetTest {
protected:
    std::unique_ptr<app::FirstProjectStop> stop;

    void SetUp() override
    {
        SetupSheetTest::SetUp();
        enterWorkspace(9, 3, CompanyRole::admin);
        model->openSetup(SetupStop::firstProject);
        // A failed assertion in SetUp keeps the test body from running, so the tests can rely on
        // the setup standing at this stop.
        ASSERT_EQ(model->setupStop(), SetupStop::firstProject);
    }
    void TearDown() override
    {
        // The page was built on the model, so it goes before the base class takes down its own
        // state.
        stop.reset();
        SetupSheetTest::TearDown();
    }
    void show()
    {
        // The new page is built before the assignment destroys the one held until then. A test
        // that shows the stop twice resets it first, so that two pages never share the model.
        stop = std::make_unique<app::FirstProjectStop>(*model);
        stop->resize(1100, 800);
        stop->show();
        run();
    }
    void type(const QString& text) { QTest::keyClicks(stop->nameField()->lineEdit(), text); }
    // The create's reloads: the list holds the new Project, the overview is refused.
    void listCreated()
    {
        // The fixture's id is kept, so this entry and the body from created() stand for the same
        // Project. That match is needed for the created Project to be found in the list by its
        // recorded id.
        auto summary = projectDetailFixture();
        summary["name"] = "Website relaunch";
        summary["key"] = "WR";
        transport->answerAlways(HTTPMethod::get, "projects", HTTPResponse{200, nlohmann::json{{"projects", {summary}}}.dump()});
        // The refused overview shows that creating does not depend on that reload.
        transport->answerAlways(HTTPMethod::get, "overview", HTTPResponse{503, {}});
    }
    std::string created() const
    {
        auto project = projectDetailFixture();
        project["name"] = "Website relaunch";
        project["key"] = "WR";
        return nlohmann::json{{"project", project}}.dump();
    }
    // Finds a button by its exact text, leaving out those hidden within the stop. Null means there
    // is no such button on the page, which tests use to check that one is gone.
    QAbstractButton* button(const QString& text) const
    {
        // Handles pending events first, so the search sees the page after queued changes have
        // taken effect.
        QApplication::processEvents();
        for (auto* b : stop->findChildren<QAbstractButton*>())
            if (b->text() == text && b->isVisibleTo(stop.get())) return b;
        return nullptr;
    }
};

TEST_F(FirstProjectStopTest, TheFormDecidesWhenAProjectMayBeCreated)
{
    show();
    EXPECT_EQ(stop->preview()->routeColour(), firstProjectRoute(stop->fields().route))
        << "the suggested colour is there when the page opens";
    auto* swatches = stop->findChild<QWidget*>(QStringLiteral("routeColourPicker"));
    ASSERT_NE(swatches, nullptr);
    EXPECT_EQ(accessibleRead(*swatches).role, QAccessible::Grouping);
    EXPECT_EQ(accessibleRead(*swatches).name, QStringLiteral("Route colour")) << "the swatches' group, named by its title";
    EXPECT_EQ(stop->page()->heading().statement, "Tasks and agents gather on it.");
    EXPECT_FALSE(stop->primaryButton()->isEnabled());
    EXPECT_EQ(stop->keyHint()->text().toStdString(), "Two to six letters or digits. Tasks are numbered with it.");
    EXPECT_EQ(stop->keyHint()->colour(), Tokens::Palette::text3);
    // Three typed spaces are still a blank name: the button stays off and the preview keeps its
    // placeholders.
    type(QStringLiteral("   "));
    EXPECT_FALSE(stop->primaryButton()->isEnabled());
    EXPECT_EQ(stop->preview()->values().name, "Project name");
    EXPECT_EQ(stop->preview()->values().key, "\u2013");
    EXPECT_EQ(stop->preview()->values().lead, "Person");

    // One letter is below the minimum of two. The hint still shows the numbering it would give, in
    // upper case, and the warning is in its colour.
    stop->setKey(QStringLiteral("a"));
    EXPECT_EQ(stop->keyHint()->text().toStdString(), "Tasks are numbered A-1, A-2 and on.");
    EXPECT_EQ(stop->keyHint()->colour(), Tokens::Palette::attention);
    EXPECT_FALSE(stop->primaryButton()->isEnabled());
    // Return with an incomplete form creates nothing.
    QTest::keyClick(stop->nameField()->lineEdit(), Qt::Key_Return);
    run();
    EXPECT_TRUE(transport->requests(HTTPMethod::post, "projects").empty());
}

// A key that breaks the rule only colours the hint beside it: the key field tells the hint as its
// description while it warns, and the hint is read in its place otherwise.
TEST_F(FirstProjectStopTest, AKeyThatBreaksTheRuleIsHeardOnTheKeyField)
{
    show();
    QLineEdit* key = stop->keyField()->lineEdit();
    // Typed at the end of the key; none for Backspace.
    const struct Step {
        // Null stands for Backspace. The key goes from A to AB, back to A and then to nothing. A
        // is too short and warns; the empty key does not warn, it brings back the general hint.
        const char* typed;
        const char* hint;
        bool refused;
    } steps[] = {
        {"a", "Tasks are numbered A-1, A-2 and on.", true},
        {"b", "Tasks are numbered AB-1, AB-2 and on.", false},
        {nullptr, "Tasks are numbered A-1, A-2 and on.", true},
        {nullptr, "Two to six letters or digits. Tasks are numbered with it.", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.hint);
        if (step.typed)
            QTest::keyClicks(key, QString::fromLatin1(step.typed));
        else
            QTest::keyClick(key, Qt::Key_Backspace);
        EXPECT_EQ(stop->keyHint()->text().toStdString(), step.hint);
        EXPECT_EQ(accessibleRead(*key).description, step.refused ? QString::fromLatin1(step.hint) : QString());
        // A hint without accessible actions counts as not hidden. While the key field tells the
        // text as its description, the hint itself must be hidden, or it would be heard twice.
        const auto* hintRead = app::AccessibleActions::of(*stop->keyHint());
        EXPECT_EQ(hintRead && hintRead->isHidden(), step.refused) << "the hint is heard once";
    }
}

TEST_F(FirstProjectStopTest, CreatingRemembersTheProjectAnswersAndMovesOn)
{
    show();
    listCreated();
    type(QStringLiteral("Website relaunch"));
    // The key was never typed: the initials of the two words give WR.
    EXPECT_EQ(stop->fields().key, "WR") << "the key follows the name";
    ASSERT_TRUE(stop->primaryButton()->isEnabled());
    QTest::keyClick(stop->nameField()->lineEdit(), Qt::Key_Return);
    run();
    EXPECT_EQ(stop->primaryButton()->text(), QStringLiteral("Creating Project"));
    EXPECT_FALSE(stop->primaryButton()->isEnabled());
    // The request is still unanswered here, so this Return must be ignored; the count of one below
    // would otherwise be two.
    QTest::keyClick(stop->nameField()->lineEdit(), Qt::Key_Return);
    run();
    ASSERT_EQ(transport->requests(HTTPMethod::post, "projects").size(), 1u) << "a second Return creates nothing";
    const auto body = sentBody(HTTPMethod::post, "projects")["project"];
    EXPECT_EQ(body["name"], "Website relaunch");
    EXPECT_EQ(body["key"], "WR");
    // Nothing was entered for these two, so they are left out of the body rather than sent empty.
    EXPECT_FALSE(body.contains("brief"));
    EXPECT_FALSE(body.contains("category_id"));

    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects", 201, created()));
    run();
    // The id comes from the answer's body, and the recorded answer joins the name and key with a
    // middle dot.
    EXPECT_EQ(model->setup()->projectId, 17);
    EXPECT_EQ(model->setup()->answers.at("firstProject"), "Website relaunch \u00b7 WR");
    EXPECT_EQ(model->setupStop(), SetupStop::invite);
    EXPECT_TRUE(toastTexts().empty()) << "no toast";

    // Coming back: the created Project's preview and only Continue.
    model->openSetup(SetupStop::firstProject);
    // Dropping the old page first makes the new one build itself from the model alone, as on a
    // later visit.
    stop.reset();
    show();
    EXPECT_EQ(stop->page()->heading().statement, "Website relaunch is on the board.");
    // No name field is how the page shows that it has left the form for the created Project.
    EXPECT_EQ(stop->nameField(), nullptr);
    EXPECT_EQ(stop->preview()->values().key, "WR");
    EXPECT_EQ(button(QStringLiteral("Skip for now")), nullptr);
    ASSERT_NE(button(QStringLiteral("Continue")), nullptr);
    button(QStringLiteral("Continue"))->click();
    EXPECT_EQ(model->setupStop(), SetupStop::invite);
}

// How opaque `widget` is drawn in the stop: its own fade and those of what holds it.
double firstProjectDrawnOpacity(const QWidget& widget, const QWidget& stop)
{
    // Opacities multiply down the tree: a half faded widget in a half faded parent is drawn at
    // 0.25. The walk ends below the stop, whose own fade is not counted.
    double opacity = 1;
    for (const QWidget* at = &widget; at && at != &stop; at = at->parentWidget()) opacity *= app::motionLookOf(*at).opacity;
    return opacity;
}

TEST_F(FirstProjectStopTest, AFolderThatCannotBeLinkedKeepsTheStopWithItsNote)
{
    // Full motion is asked for, since the glide checked below is what this test watches.
    app::ManualReduceMotion reduce(false, QApplication::instance());
    show();
    listCreated();
    type(QStringLiteral("Website relaunch"));
    // With code on and no remote, the folder still names the repository in the preview but can't
    // be linked, which is what holds the stop here after the create.
    WorkPlaceChoice code;
    code.code = true;
    stop->setWork(code, firstProjectTestFolder(std::nullopt, std::nullopt));
    EXPECT_EQ(stop->preview()->values().repository, "site");
    stop->create();
    run();
    // The created Project takes the form's place with the journey's motion: the card stays drawn
    // whole as it glides to its place, the form fades where it stood and the note fades in.
    QWidget* const card = stop->preview();
    // Kept to compare after the change: the card and the button must be the same widgets, not new
    // ones that look alike.
    QWidget* const primary = stop->primaryButton();
    const int cardFrom = card->mapTo(stop.get(), QPoint()).x();
    std::vector<int> cardAt;
    bool formFades = false;
    bool noteFades = false;
    const auto found = watchChange(
        *stop, *executor,
        [&] {
            ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects", 201, created()));
            run();
        },
        [&] {
            // A failed assertion in this callback leaves only the callback, so the checks after
            // the watch still run.
            ASSERT_EQ(stop->preview(), card) << "the card is kept";
            EXPECT_EQ(firstProjectDrawnOpacity(*card, *stop), 1);
            // The place drawn is the layout's place plus the motion's offset. A card already laid
            // out at its goal but offset by 200 is still seen 200 to the right.
            cardAt.push_back(qRound(card->mapTo(stop.get(), QPoint()).x() + app::motionLookOf(*card).offset.x()));
            for (auto* picture : stop->content()->findChildren<QLabel*>(QStringLiteral("leavingPicture"))) {
                const double opacity = firstProjectDrawnOpacity(*picture, *stop);
                // Only a value clearly between the ends counts as fading, so a jump from 1 to 0
                // would not pass. Once seen, the flag stays set.
                formFades = formFades || (opacity > 0.05 && opacity < 0.95);
            }
            if (auto* note = stop->findChild<QWidget*>(QStringLiteral("firstProjectNote"))) {
                const double opacity = firstProjectDrawnOpacity(*note, *stop);
                noteFades = noteFades || (opacity > 0.05 && opacity < 0.95);
            }
        });
    EXPECT_EQ(found, std::vector<std::string>{});
    EXPECT_TRUE(formFades);
    EXPECT_TRUE(noteFades);
    // A start, an end and something between are the least that can show a glide. The check further
    // down looks for a place strictly between the two, which a jump would lack.
    ASSERT_GE(cardAt.size(), 3u);
    EXPECT_LT(cardAt.back(), cardFrom) << "alone, the card stands at the leading edge";
    EXPECT_TRUE(std::any_of(cardAt.begin(), cardAt.end(), [&](int x) { return x < cardFrom && x > cardAt.back(); }))
        << "it glides there";
    EXPECT_EQ(stop->primaryButton(), primary) << "the pressed button stays, now reading Continue";
    EXPECT_EQ(stop->nameField(), nullptr);
    EXPECT_EQ(stop->page()->heading().statement, "Website relaunch is on the board.");

    // The Project exists and its answer is stored, yet the stop waits so the note can be read.
    // Continue then moves on.
    EXPECT_EQ(model->setupStop(), SetupStop::firstProject) << "the answer is recorded without moving on";
    EXPECT_EQ(model->setup()->answers.at("firstProject"), "Website relaunch \u00b7 WR");
    EXPECT_EQ(stop->repositoryNote(), "This repository has no remote, so there are no pushes to record. Add one, "
                                      "then choose the folder again.");
    EXPECT_EQ(button(QStringLiteral("Skip for now")), nullptr);
    ASSERT_NE(button(QStringLiteral("Continue")), nullptr);
    button(QStringLiteral("Continue"))->click();
    EXPECT_EQ(model->setupStop(), SetupStop::invite);
}

// The note stands where the sheet would have shown its error toast, and the focus stays on the
// button that created: it is told as it comes, as a toast is.
TEST_F(FirstProjectStopTest, TheNoteOfAFolderThatCannotBeLinkedIsToldAsItComes)
{
    std::vector<QString> told;
    // Installed before the page is shown, so the comparison at the end covers everything told from
    // the opening on: the note, once, and nothing else.
    app::ScopedAnnouncer announcer([&told](QWidget*, const QString& text) { told.push_back(text); });
    show();
    listCreated();
    type(QStringLiteral("Website relaunch"));
    WorkPlaceChoice code;
    code.code = true;
    stop->setWork(code, firstProjectTestFolder(std::nullopt, std::nullopt));
    stop->create();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects", 201, created()));
    run();
    // Must hold before the note is read below, as reading an empty optional is undefined.
    ASSERT_TRUE(stop->repositoryNote());
    EXPECT_EQ(told, std::vector<QString>{QString::fromStdString(*stop->repositoryNote())});
}

TEST_F(FirstProjectStopTest, TheCardOpensAndClosesTheRepositoryLinesRoomAsTheFolderComesAndGoes)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    show();
    type(QStringLiteral("Website relaunch"));
    // The same widget is looked up again at the end, to show that the card was changed in place
    // and not rebuilt.
    const QWidget* name = stop->findChild<QWidget*>(QStringLiteral("boardPreviewName"));
    const int bare = stop->preview()->height();
    WorkPlaceChoice code;
    code.code = true;
    EXPECT_EQ(watchChange(*stop, *executor,
                          [&] { stop->setWork(code, firstProjectTestFolder("tovra/site", std::nullopt)); }),
              std::vector<std::string>{});
    EXPECT_GT(stop->preview()->height(), bare);
    // Turning code off and dropping the folder takes the repository line away, and the height must
    // return exactly to what it was.
    EXPECT_EQ(watchChange(*stop, *executor, [&] { stop->setWork({}, std::nullopt); }), std::vector<std::string>{});
    EXPECT_EQ(stop->preview()->height(), bare);
    EXPECT_EQ(stop->findChild<QWidget*>(QStringLiteral("boardPreviewName")), name) << "the card keeps its parts";
}

// Create Project pressed from the keyboard keeps the keyboard while the creation is out and after a
// refusal, for another try.
TEST_F(FirstProjectStopTest, CreatePressedFromTheKeyboardKeepsIt)
{
    show();
    type(QStringLiteral("Apollo"));
    stop->activateWindow();
    // Qt reports focus on a widget only in the active window, so the wait has to come before
    // setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(stop.get()));
    stop->primaryButton()->setFocus();
    QTest::keyClick(stop->primaryButton(), Qt::Key_Space);
    run();
    ASSERT_TRUE(stop->fields().creating);
    // Qt moves the focus on from a widget that is disabled while holding it. So focus and look are
    // checked apart: the button looks unavailable yet keeps the keyboard.
    EXPECT_TRUE(stop->primaryButton()->hasFocus());
    EXPECT_FALSE(app::looksEnabled(*stop->primaryButton()));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects", 422,
                                   R"({"error":{"code":"invalid","message":"Key APOLLO is taken."}})"));
    run();
    EXPECT_TRUE(stop->primaryButton()->hasFocus());
    EXPECT_TRUE(app::looksEnabled(*stop->primaryButton()));
}

// Return in the name field creates; the form then gives way to the created Project. A folder that
// could not be linked keeps the stop, and the keyboard lands on Continue, not back at the window's
// start, before the note is told: a focus moving after it would cut it short.
TEST_F(FirstProjectStopTest, ReturnInTheNameFieldLeavesTheKeyboardOnContinueOnceTheFormGoes)
{
    std::vector<QWidget*> focusAsTold;
    // Notes which widget has the focus at the moment of each announcement. Looking only at the end
    // would miss a focus that arrived after the note was told.
    app::ScopedAnnouncer announcer(
        [&focusAsTold](QWidget*, const QString&) { focusAsTold.push_back(QApplication::focusWidget()); });
    show();
    listCreated();
    type(QStringLiteral("Website relaunch"));
    WorkPlaceChoice code;
    code.code = true;
    stop->setWork(code, firstProjectTestFolder(std::nullopt, std::nullopt));
    stop->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(stop.get()));
    stop->nameField()->lineEdit()->setFocus();
    QTest::keyClick(stop->nameField()->lineEdit(), Qt::Key_Return);
    run();
    ASSERT_TRUE(stop->fields().creating);
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects", 201, created()));
    run();
    ASSERT_EQ(stop->nameField(), nullptr);
    ASSERT_TRUE(stop->repositoryNote());
    EXPECT_EQ(QApplication::focusWidget(), stop->primaryButton());
    // One entry means the note was told once, and its value means that Continue already had the
    // focus by then.
    EXPECT_EQ(focusAsTold, std::vector<QWidget*>{stop->primaryButton()});
}

TEST_F(FirstProjectStopTest, ARefusalKeepsTheFormAndSkipCreatesNothing)
{
    show();
    type(QStringLiteral("Apollo"));
    stop->create();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects", 422,
                                   R"({"error":{"code":"invalid","message":"Key APOLLO is taken."}})"));
    run();
    // The server's own message is what the toast says.
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Key APOLLO is taken."});
    EXPECT_EQ(stop->nameField()->text(), QStringLiteral("Apollo"));
    EXPECT_EQ(stop->primaryButton()->text(), QStringLiteral("Create Project"));
    EXPECT_TRUE(stop->primaryButton()->isEnabled());
    // No id recorded and the stop unchanged: a refused create leaves no trace in the setup
    // progress, so it can be tried again or skipped.
    EXPECT_EQ(model->setup()->projectId, std::nullopt);
    EXPECT_EQ(model->setupStop(), SetupStop::firstProject);

    button(QStringLiteral("Skip for now"))->click();
    EXPECT_EQ(model->setupStop(), SetupStop::invite);
    // The one request is the refused create from above; skipping added none.
    EXPECT_EQ(transport->requests(HTTPMethod::post, "projects").size(), 1u);
}

} // namespace
} // namespace kestrove::test

namespace kestrove::test {
namespace {

// Based on the plain sheet fixture, because FirstProjectStopTest enters an ordinary workspace in
// its SetUp and this test needs the sample data instead.
class FirstProjectStopSampleTest : public SetupSheetTest {};

// The sample workspace refuses every write: the stop stays as it was and says why.
TEST_F(FirstProjectStopSampleTest, TheSampleDataRefusesTheCreateInPlace)
{
    enterSampleData();
    model->openSetup(SetupStop::firstProject);
    // A local here, so the page is gone before the fixture's TearDown runs.
    app::FirstProjectStop stop(*model);
    stop.resize(1100, 800);
    stop.show();
    run();
    stop.setName(QStringLiteral("Website relaunch"));
    stop.create();
    // The test gives no answer by hand, so the refusal has to arrive by itself within these
    // rounds.
    for (int round = 0; round < 5; ++round) run();
    ASSERT_EQ(toastTexts().size(), 1u);
    EXPECT_FALSE(toastTexts().front().empty());
    // The page must leave its creating state after the refusal, or the button would stay off and
    // the typed name could not be sent again.
    EXPECT_FALSE(stop.fields().creating);
    EXPECT_TRUE(stop.primaryButton()->isEnabled());
    EXPECT_EQ(stop.nameField()->text(), QStringLiteral("Website relaunch"));
    EXPECT_EQ(stop.createdProject(), std::nullopt);
}

} // namespace
} // namespace kestrove::test
