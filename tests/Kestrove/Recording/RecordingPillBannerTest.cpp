/*
 * Drives the recording pill, its popover, the work place banner, the tiles and the repository link
 * section as real Qt widgets, and checks what they show, what the keyboard and a screen reader
 * get, and what lands in the shared model. A test builds a Project, hands it to a widget, acts
 * through clicks, keys or setters, then reads back the widget, the model's sheet and recording
 * state, or the request sent. Project 17 ties these together: the sheet, the request path, the
 * recorded folders, the skipped set and the arrivals are all checked under that id. Pointers found
 * by lookup are mostly asserted before use, since ASSERT leaves the test where EXPECT would go on
 * to a null dereference.
 */
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Recording/RecordingSignalPill.h"
#include "Kestrove/Recording/RepositoryLinkSection.h"
#include "Kestrove/Recording/WorkPlaceBanner.h"
#include "Kestrove/Recording/WorkPlaceTiles.h"
#include "KestroveKit/Records/MacRecording.h"
#include "KestroveKit/Copy/CopyWorkPlace.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/Kestrove/Recording/RecordingTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace kestrove::test {
namespace {

using Tile = WorkPlaceChoice::Tile;

// Builds the Project seen by a member. Tests that need another role, or one that cannot answer
// from here, change the returned copy before handing it to a widget.
ProjectDetail projectWith(WorkAnswer answer, std::optional<std::string> remote)
{
    return kestrelProject(answer, std::move(remote), ProjectRole::member);
}

// Searches the whole tree under the given widget by object name, so a button nested in a panel is
// found too. It gives nullptr when there is none, which some tests rely on to show that a button
// is absent; callers that click must know that it exists.
QAbstractButton* button(QWidget& in, const char* name)
{
    return in.findChild<QAbstractButton*>(QLatin1String(name));
}

// Adds nothing to the base fixture and only gives these tests their own suite name. GoogleTest
// constructs a new fixture object for each test, so what one test skips or records in its
// fixture's model does not reach the next.
class RecordingPillBannerTest : public RecordingFlowTest {};

TEST_F(RecordingPillBannerTest, ThePillShowsNothingForAGuestAndOpensThePopoverWithChange)
{
    auto guest = projectWith(WorkAnswer::notAsked, std::nullopt);
    guest.role = ProjectRole::guest;
    app::RecordingSignalPill pill(*model, guest);
    // For a guest the outer widget exists but holds no inner pill. The same outer widget gains one
    // when the Project changes to a member's, so callers have to ask for pill() again after
    // setProject.
    EXPECT_EQ(pill.pill(), nullptr);

    pill.setProject(projectWith(WorkAnswer::notAsked, std::nullopt));
    ASSERT_NE(pill.pill(), nullptr);
    EXPECT_EQ(pill.pill()->line(), QStringLiteral("Not recording"));
    EXPECT_EQ(pill.pill()->toolTip(), QStringLiteral("Not recording"));
    pill.show();
    pill.pill()->click();
    ASSERT_TRUE(pill.pill()->isOpen());
    QWidget* shown = nullptr;
    // The popover is a window of its own and not a child of the pill, so it is looked up among the
    // application's top level widgets. The visibility check keeps out a popover that still exists
    // but has been closed.
    for (auto* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("recordingPopover") && widget->isVisible()) shown = widget;
    ASSERT_NE(shown, nullptr);
    // Its mark is not read: the line beside it says what it shows.
    auto* mark = shown->findChild<QWidget*>(QStringLiteral("recordingMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(unheardIn(*mark, *shown));
    auto* change = button(*shown, "change");
    ASSERT_NE(change, nullptr);
    change->click();
    // Change does two things in one click: it closes the popover and puts the sheet for Project 17
    // on the model.
    EXPECT_FALSE(pill.pill()->isOpen());
    EXPECT_EQ(model->sheet(), app::WorkspaceSheet{app::WorkspaceSheet::WhereWorkHappens{17}});
}

// Opened from the keyboard, the popover is heard as a dialog named by the pill, the keyboard is on
// its first control (or on the popover itself without one), and back on the pill once it closes.
TEST_F(RecordingPillBannerTest, ThePopoverTakesTheFocusAndGivesItBackToThePill)
{
    // The two rounds differ only in canAnswer: with it the popover has a change button to take the
    // focus, without it the popover must take the focus itself.
    for (const bool canChange : {true, false}) {
        SCOPED_TRACE(canChange ? "with Change" : "without a control");
        auto project = projectWith(WorkAnswer::notAsked, std::nullopt);
        project.work->canAnswer = canChange;
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* pill = new app::RecordingSignalPill(*model, project, &window);
        column->addWidget(pill);
        window.show();
        // Qt gives a focus widget only within an active window, so the window has to be active
        // before the focus checks below mean anything. The wait is asserted so that a window that
        // never activates fails here and not as a puzzling focus error later.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_NE(pill->pill(), nullptr);
        pill->pill()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pill->pill(), Qt::Key_Space);
        ASSERT_TRUE(pill->pill()->isOpen());
        // Asking for the active popup, and not just a visible widget, also shows that the popover
        // is the one Qt sends keys to.
        QWidget* shown = QApplication::activePopupWidget();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->objectName(), QStringLiteral("recordingPopover"));
        const QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(shown);
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->role(), QAccessible::Dialog);
        EXPECT_EQ(heard->text(QAccessible::Name),
                  QAccessible::queryAccessibleInterface(pill->pill())->text(QAccessible::Name));
        // Two empty names would pass the equality check above, so the name is also required to
        // hold something.
        EXPECT_FALSE(heard->text(QAccessible::Name).isEmpty());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), canChange ? button(*shown, "change") : shown);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(pill->pill()->isOpen());
        // Focus may come back only after events have run, so this spins the event loop until it
        // does, for at most two seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == pill->pill(); }, 2000));
    }
}

TEST_F(RecordingPillBannerTest, AnOpenPopoverFollowsTheProjectAndGoesWithThePill)
{
    // Starts from a member's Project with no remote that cannot be answered from here, so both the
    // change button and the code line are missing at first and can be seen to arrive later.
    auto project = kestrelProject(WorkAnswer::notAsked, std::nullopt, ProjectRole::member, false);
    app::RecordingSignalPill pill(*model, project);
    pill.show();
    ASSERT_NE(pill.pill(), nullptr);
    pill.pill()->click();
    // Looks the popover up anew at each call, so the same helper can show that it is open, that it
    // is still the same object, and finally that it is gone.
    auto openPopover = [] {
        QWidget* shown = nullptr;
        for (auto* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QStringLiteral("recordingPopover") && widget->isVisible()) shown = widget;
        return shown;
    };
    QWidget* popover = openPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(button(*popover, "change"), nullptr);
    EXPECT_EQ(popover->findChild<QWidget*>(QStringLiteral("codeLine")), nullptr);

    project.repositoryRemote = "git@example.com:kv.git";
    project.work->canAnswer = true;
    pill.setProject(project);
    // The same pointer must come back: the new Project is filled into the open popover, which is
    // not closed and replaced by another.
    ASSERT_EQ(openPopover(), popover);
    EXPECT_NE(button(*popover, "change"), nullptr);
    EXPECT_NE(popover->findChild<QWidget*>(QStringLiteral("codeLine")), nullptr);

    // Turning the member into a guest removes the pill, and the open popover must go with it,
    // since nothing would be left to anchor or close it.
    project.role = ProjectRole::guest;
    pill.setProject(project);
    EXPECT_EQ(pill.pill(), nullptr);
    EXPECT_EQ(openPopover(), nullptr);
}

// With the keyboard on "Change…", a refresh of the Project or of this computer's recording leaves it
// on that same button, whether or not the popover shows anything new; once the Project cannot be
// changed from here, the popover itself holds it, as when it opens without the button.
TEST_F(RecordingPillBannerTest, ARefreshLeavesTheKeyboardWhereItIsInThePopover)
{
    auto project = projectWith(WorkAnswer::linked, "git@github.com:tovra/kestrel-vista.git");
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* pill = new app::RecordingSignalPill(*model, project, &window);
    column->addWidget(pill);
    ASSERT_NE(pill->pill(), nullptr);
    ASSERT_TRUE(pressWithKeyboard(*pill->pill()));
    QWidget* popover = QApplication::activePopupWidget();
    ASSERT_NE(popover, nullptr);
    // A QPointer turns null when its button is deleted. That lets the loop below tell a button
    // that was kept from one rebuilt under the same name, and makes the check after the last
    // change possible without touching freed memory.
    const QPointer<QAbstractButton> change = button(*popover, "change");
    ASSERT_TRUE(change);
    ASSERT_EQ(QApplication::focusWidget(), change.data());
    // Collects the text of the labels that would show along with the popover, in child order.
    // Hidden labels are left out, so a comparison before and after tells whether a person would
    // see anything new.
    const auto words = [popover] {
        QStringList shown;
        for (auto* label : popover->findChildren<QLabel*>())
            if (label->isVisibleTo(popover)) shown << label->text();
        return shown;
    };

    // One way of refreshing what the popover draws on, with showsNew saying whether the visible
    // words must differ afterwards. The flag is checked both ways, so a refresh that should change
    // nothing fails if it alters a label.
    struct Refresh {
        const char* name;
        std::function<void()> make;
        bool showsNew;
    };
    // The steps run in order on one popover and build on each other: they capture project and the
    // model by reference, so the folder recorded in the third step is still there when the push is
    // added in the fourth.
    const std::vector<Refresh> refreshes = {
        {"the same Project again", [&] { pill->setProject(project); }, false},
        {"this computer caught up, nothing to show",
         [&] {
             auto memory = model->macRecording();
             memory.lastCatchUp = wall->now();
             model->setMacRecording(memory);
         },
         false},
        {"a folder recorded on this computer",
         [&] {
             auto memory = model->macRecording();
             memory.folders[17] = RecordedFolder{"/src/kestrel-vista", "pre-push", false, std::nullopt};
             model->setMacRecording(memory);
         },
         true},
        {"the Project pushed",
         [&] {
             project.lastPush = ProjectLastPush{wall->now() - std::chrono::minutes(5), std::nullopt, std::nullopt};
             project.work->pushesThisWeek = 2;
             pill->setProject(project);
         },
         true},
    };
    for (const Refresh& refresh : refreshes) {
        SCOPED_TRACE(refresh.name);
        // Taken afresh for each step, so the comparison covers this refresh alone and not what
        // earlier ones added.
        const QStringList before = words();
        refresh.make();
        ASSERT_EQ(QApplication::activePopupWidget(), popover);
        EXPECT_EQ(words() != before, refresh.showsNew);
        // Checked before the dereference on the next line: had the refresh rebuilt the button, the
        // pointer would be null here.
        ASSERT_TRUE(change);
        EXPECT_TRUE(keyboardKeptOn(*change, false));
    }

    project.work->canAnswer = false;
    pill->setProject(project);
    // No events are run between setProject and this check, so the button has to be deleted within
    // the call itself, with the keyboard then passing to the popover.
    EXPECT_FALSE(change);
    EXPECT_TRUE(keyboardKeptOn(*popover, false));
}

TEST_F(RecordingPillBannerTest, TheQuestionBannerAnswersNothingToRecordAndWaitsInTheOverview)
{
    // The last argument says whether this banner asks the question at all; the call to
    // setAsks(false) further down turns it off on the live widget.
    app::WorkPlaceBanner banner(*model, projectWith(WorkAnswer::notAsked, std::nullopt), true);
    ASSERT_TRUE(banner.banner());
    EXPECT_TRUE(std::holds_alternative<WorkBanner::Ask>(banner.banner()->value));
    auto* nothing = button(banner, "nothingToRecord");
    ASSERT_NE(nothing, nullptr);
    nothing->click();
    // Lets the work queued by the click run, so that the request has reached the transport before
    // it is counted.
    run();
    const auto sent = transport->requests(HTTPMethod::patch, "projects/17");
    ASSERT_EQ(sent.size(), 1u);
    // The whole project object is compared, so the request must carry work_answer and no other
    // field.
    EXPECT_EQ(json::parse(*sent.front().body)["project"], (json{{"work_answer", "nothing_to_record"}}));

    // The banner was given no new Project after the request went out, so it still asks and its
    // link button is there to press.
    button(banner, "link")->click();
    EXPECT_EQ(model->sheet(), app::WorkspaceSheet{app::WorkspaceSheet::WhereWorkHappens{17}});
    banner.setAsks(false);
    EXPECT_FALSE(banner.banner());
    // The banner's content is gone as soon as setAsks(false) returns, but the widget hides only
    // when its closing motion has been stepped to the end.
    stepMotions(banner, 1);
    EXPECT_TRUE(banner.isHidden());
}

TEST_F(RecordingPillBannerTest, TheCountIsHeardAsOneSentenceAndTheClockNotAtAll)
{
    // One and twelve cover both forms of the sentence: "1 Task ... has" and "12 Tasks ... have".
    for (const std::int64_t unrecorded : {1, 12}) {
        app::WorkPlaceBannerView view(WorkBanner{WorkBanner::Ask{true, std::nullopt, unrecorded}}, "Kestrel Vista", {});
        auto* count = view.findChild<QWidget*>(QStringLiteral("unrecorded"));
        ASSERT_NE(count, nullptr);
        const auto heard = accessibleRead(*count);
        // With no accessible children the number and the words cannot be read as separate pieces;
        // the whole sentence has to be the name of the one element.
        EXPECT_EQ(heard.children, 0);
        EXPECT_EQ(heard.name, unrecorded == 1 ? QStringLiteral("1 Task finished in the last 30 days has no code on record")
                                              : QStringLiteral("12 Tasks finished in the last 30 days have no code on record"));
        view.show();
        const auto glyphs = viewsOfType<app::SymbolView>(view);
        // Without this check an empty list would let the loop below pass with no glyph tested.
        ASSERT_FALSE(glyphs.empty());
        for (auto* glyph : glyphs) EXPECT_TRUE(unheardIn(*glyph, view)) << glyph->name();
    }
}

TEST_F(RecordingPillBannerTest, ThisComputerIsntRecordingUntilTheProjectIsSkipped)
{
    // The Project is linked and has a remote, but the model holds no folder for it on this
    // computer, and that combination picks this banner.
    app::WorkPlaceBanner banner(*model, projectWith(WorkAnswer::linked, "git@github.com:tovra/kestrel-vista.git"), true);
    ASSERT_TRUE(banner.banner());
    ASSERT_TRUE(std::holds_alternative<WorkBanner::ThisMacIsntRecording>(banner.banner()->value));
    button(banner, "recordThisMac")->click();
    EXPECT_EQ(model->sheet(), app::WorkspaceSheet{app::WorkspaceSheet::RecordThisMac{}});
    button(banner, "skip")->click();
    // Skipping is stored in the model by Project id. The banner goes without a call to setProject,
    // so it follows the model's recording state as well as the Project it was given.
    EXPECT_TRUE(model->macRecording().skipped.contains(17));
    EXPECT_FALSE(banner.banner());
}

// A banner's answer pressed from the keyboard takes the banner away: the keyboard goes on to what
// follows it at once, not left on the banner's fading picture for as long as it fades.
TEST_F(RecordingPillBannerTest, TheKeyboardOnABannerThatGoesGoesOnToWhatFollows)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* banner =
        new app::WorkPlaceBanner(*model, projectWith(WorkAnswer::linked, "git@github.com:tovra/kestrel-vista.git"), true);
    column->addWidget(banner);
    auto* after = new QPushButton(QStringLiteral("After"), &window);
    after->setObjectName(QStringLiteral("after"));
    column->addWidget(after);
    ASSERT_TRUE(banner->banner());
    ASSERT_TRUE(pressWithKeyboard(*button(*banner, "skip")));
    EXPECT_FALSE(banner->banner());
    // Checked twice: here while the motion is still pending, and again after it has ended and the
    // widgets left for deletion are gone, since a focus widget that is hidden or deleted can make
    // Qt move the focus once more.
    EXPECT_TRUE(keyboardKeptOn(*after, false));
    stepMotions(window, 1);
    // Qt does not deliver deferred deletes from a plain processEvents call at this level, so they
    // are sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(keyboardKeptOn(*after, false));
}

TEST_F(RecordingPillBannerTest, ABannerWithNothingToSayTakesNoRoomInItsColumn)
{
    // One Project and whether the banner should show for it. The shown case guards against a
    // banner that passes simply by being hidden every time.
    struct Case {
        const char* name;
        ProjectDetail project;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"answered, nothing to record", projectWith(WorkAnswer::nothingToRecord, std::nullopt), false},
        {"not asked yet", projectWith(WorkAnswer::notAsked, std::nullopt), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget column;
        auto* lines = new QVBoxLayout(&column);
        // A box layout drops both the height and the spacing of a hidden widget, but an empty one
        // that is still shown would leave a gap of 20 in the column. That is why the test looks at
        // visibility and not only at the banner's content.
        lines->setSpacing(20);
        auto* banner = new app::WorkPlaceBanner(*model, c.project, true);
        lines->addWidget(new QWidget(&column));
        lines->addWidget(banner);
        column.show();
        QApplication::processEvents();
        EXPECT_EQ(banner->banner().has_value(), c.shows);
        EXPECT_EQ(banner->isVisibleTo(&column), c.shows);
    }
}

TEST_F(RecordingPillBannerTest, TheFirstArrivalIsAnnouncedOnce)
{
    const std::string remote = "git@github.com:tovra/kestrel-vista.git";
    // With a folder recorded here, the banner has no reason to say that this computer isn't
    // recording, which leaves it silent until a push arrives.
    model->editMacRecording([](MacRecording& memory) {
        memory.folders[17] = RecordedFolder{"/home/ada/kv", "pre-push", false, std::nullopt};
    });
    auto waiting = projectWith(WorkAnswer::linked, remote);
    auto banner = std::make_unique<app::WorkPlaceBanner>(*model, waiting, true);
    EXPECT_FALSE(banner->banner());
    // Building the banner for a linked Project with no push yet notes 17 as waiting. The push that
    // follows is then seen as a first arrival.
    EXPECT_TRUE(model->arrivals().waiting.contains(17));

    auto pushed = waiting;
    pushed.lastPush = ProjectLastPush{at("2026-03-05T09:59:30Z"), std::nullopt, "KV-4"};
    banner->setProject(pushed);
    ASSERT_TRUE(banner->banner());
    EXPECT_EQ(banner->banner()->value, (WorkBanner{WorkBanner::FirstArrival{"KV-4", true}}.value));
    // The banner is destroyed to stand for leaving the screen. By then 17 counts as celebrated, so
    // a new banner given the very same pushed Project stays empty.
    banner.reset();
    EXPECT_TRUE(model->arrivals().celebrated.contains(17));
    app::WorkPlaceBanner again(*model, pushed, true);
    EXPECT_FALSE(again.banner());
}

// The first push arriving while the screen shows brings its banner up where no focus is: its
// headline is told once, as it comes.
TEST_F(RecordingPillBannerTest, TheFirstArrivalsHeadlineIsToldAsItComesUp)
{
    model->editMacRecording([](MacRecording& memory) {
        memory.folders[17] = RecordedFolder{"/home/ada/kv", "pre-push", false, std::nullopt};
    });
    // Declared before the announcer because the callback writes to it: locals are destroyed in
    // reverse order, so the list outlives the callback.
    std::vector<std::string> told;
    app::ScopedAnnouncer announcer([&told](QWidget*, const QString& text) { told.push_back(text.toStdString()); });
    auto waiting = projectWith(WorkAnswer::linked, "git@github.com:tovra/kestrel-vista.git");
    QWidget column;
    auto* lines = new QVBoxLayout(&column);
    auto* banner = new app::WorkPlaceBanner(*model, waiting, true);
    lines->addWidget(banner);
    column.show();
    QApplication::processEvents();
    // Showing the screen with nothing to say must be silent, so the one announcement counted below
    // can only come from the push.
    EXPECT_TRUE(told.empty());

    auto pushed = waiting;
    pushed.lastPush = ProjectLastPush{at("2026-03-05T09:59:30Z"), std::nullopt, "KV-4"};
    banner->setProject(pushed);
    ASSERT_TRUE(banner->banner());
    EXPECT_EQ(told, std::vector<std::string>{Copy::WorkPlace::firstLanded(true)});
    // The same Project set again stands for an ordinary refresh: the banner stays up, but its
    // headline must not be repeated.
    banner->setProject(pushed);
    EXPECT_EQ(told.size(), 1u) << "told once";
}

TEST_F(RecordingPillBannerTest, TilesToggleTheChoiceAndTakeOnlyRepositories)
{
    app::WorkPlaceTiles tiles("", "KV");
    int changes = 0;
    tiles.setOnChange([&] { ++changes; });
    tiles.toggle(Tile::nothing);
    tiles.toggle(Tile::code);
    // Code pressed after nothing leaves code alone, so the two exclude each other. Design then
    // joins code, and pressing code again takes only code away, which leaves design. Each of the
    // four presses reports one change.
    EXPECT_EQ(tiles.choice(), (WorkPlaceChoice{true, false, false}));
    tiles.toggle(Tile::design);
    tiles.toggle(Tile::code);
    EXPECT_EQ(tiles.choice(), (WorkPlaceChoice{false, true, false}));
    EXPECT_EQ(changes, 4);

    const auto root = gitRepository("kv", std::nullopt);
    tiles.take(readFolder(root));
    ASSERT_TRUE(tiles.folder());
    // A repository without a remote is still taken as the folder; the missing remote is only a
    // warning.
    EXPECT_EQ(tiles.warning(), std::string(Copy::WorkPlace::noRemote));
    tiles.take(RepositoryFolder::Problem{"Downloads"});
    // A pick that fails replaces the warning but keeps the folder chosen before, so a wrong pick
    // does not lose the earlier one.
    EXPECT_EQ(tiles.folder()->root, root);
    EXPECT_EQ(tiles.warning(), "Downloads isn\u2019t a git repository.");
    tiles.setNote(std::string("Taken."));
    EXPECT_EQ(tiles.warning(), "Taken.");
}

// The tiles and the folder cards are read, and reached by Tab, in the order they stand, however
// often their words are made again around the buttons they keep.
// A folder that is no repository comes back from the panel to the card's (or the tiles' panel's)
// button, which keeps the focus: what the card or the warning now says is told; a repository taken
// is heard through the button's new name.
TEST_F(RecordingPillBannerTest, AFolderThatIsNoRepositoryIsToldAsTheCardNamesIt)
{
    std::vector<std::string> told;
    app::ScopedAnnouncer announcer([&told](QWidget*, const QString& text) { told.push_back(text.toStdString()); });
    app::RepositoryLinkSection section({"Kestrel Vista", "KV", false, "", std::nullopt}, app::RepositoryPick{}, {},
                                       model->executor());
    app::WorkPlaceTiles tiles("Kestrel Vista", "KV");
    // Code has to be chosen first, so that the tiles have their folder panel when the picks
    // arrive.
    tiles.toggle(Tile::code);
    const auto repository = readFolder(gitRepository("kv", "git@github.com:tovra/kestrel-vista.git"));
    // Wraps the two unrelated widgets so that the same steps run on both; each take forwards the
    // pick to its own widget.
    const struct {
        const char* what;
        QWidget* view;
        std::function<void(const app::FolderPickResult&)> take;
    } cases[] = {
        {"the folder card", &section, [&](const app::FolderPickResult& picked) { section.take(picked); }},
        {"the tiles' folder panel", &tiles, [&](const app::FolderPickResult& picked) { tiles.take(picked); }},
    };
    for (const auto& c : cases) {
        // Both cases share one list, so it is emptied to keep the first widget's announcement out
        // of the second's count.
        told.clear();
        c.view->show();
        c.take(RepositoryFolder::Problem{"Downloads"});
        EXPECT_EQ(told, std::vector<std::string>{"Downloads isn\u2019t a git repository."}) << c.what;
        c.take(repository);
        // The count stays at one: taking a repository adds no announcement to the one for the
        // failed pick.
        EXPECT_EQ(told.size(), 1u) << c.what;
    }
}

TEST_F(RecordingPillBannerTest, TheTilesAndTheFolderCardsAreReadAndReachedAsTheyStand)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* tiles = new app::WorkPlaceTiles("Kestrel Vista", "KV", &host);
    auto* section =
        new app::RepositoryLinkSection({"Kestrel Vista", "KV", false, "", std::nullopt}, app::RepositoryPick{}, {},
                                       model->executor(), &host);
    column->addWidget(tiles);
    column->addWidget(section);
    host.show();
    const auto folder = readFolder(gitRepository("kv", "git@github.com:tovra/kestrel-vista.git"));
    tiles->toggle(Tile::code);
    tiles->take(folder);

    // Each case makes its change, then expects the text in first to be heard before the one in
    // then. The tiles already hold their folder, so their cases change nothing, while the two
    // section cases run in order and the second replaces the problem left by the first.
    const struct {
        const char* what;
        std::function<void()> change;
        QWidget* in;
        QString first;
        QString then;
    } cases[] = {
        {"the tiles, then their folder panel", [] {}, tiles, QStringLiteral("Code, A git repository"),
         QStringLiteral("Choose folder…")},
        {"the panel's folder, then its button", [] {}, tiles, QStringLiteral("tovra/kestrel-vista"),
         QStringLiteral("Choose folder…")},
        {"a card naming a folder that is no repository, then its button",
         [&] { section->take(RepositoryFolder::Problem{"Downloads"}); }, section,
         QStringLiteral("Downloads isn\u2019t a git repository."), QStringLiteral("Choose another…")},
        {"a card naming the chosen repository, then its button", [&] { section->take(folder); }, section,
         QStringLiteral("tovra/kestrel-vista"), QStringLiteral("Change…")},
    };
    for (const auto& c : cases) {
        c.change();
        // Views made inside a shown view show once the events run.
        QApplication::processEvents();
        // Widgets replaced by the change may still wait for deletion; clearing them keeps old
        // words out of the reading.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList heard = heardInOrder(*c.in);
        // A missing text has index -1, which is less than any real position, so the order check
        // alone would pass if first were never heard. With first at 0 or later, a missing then
        // gives -1 and fails the next check.
        EXPECT_GE(heard.indexOf(c.first), 0) << c.what << ": " << heard.join(" | ").toStdString();
        EXPECT_LT(heard.indexOf(c.first), heard.indexOf(c.then)) << c.what << ": " << heard.join(" | ").toStdString();
    }

    // Tab takes the three tiles in their row, then the panel's button under them.
    const auto stops = tabStopsIn(*tiles);
    ASSERT_EQ(stops.size(), 4U);
    EXPECT_EQ(stops.back(), button(*tiles, "chooseFolder"));
}

} // namespace
} // namespace kestrove::test
