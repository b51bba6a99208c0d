/*
 * Runs the overview page in a window, over a model whose requests wait in a transport until a test
 * answers them. Tests put records in the store and call show, which builds the page from the
 * fixture's `project`; later changes reach it through the store, through setProject or through
 * both. settle lets a change through the executor and Qt's events before the page is read.
 * Movement is checked by stepping the motions to a fraction, by playing frames on a clock, or by
 * watchChange, which makes a change and calls a probe as it plays.
 */
#include "Kestrove/ProjectPages/ProjectOverviewView.h"

#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Brief/ProjectBriefSheets.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Dashboard/ConcourseOffer.h"
#include "Kestrove/Dashboard/OfferPanel.h"
#include "Kestrove/Dashboard/OverviewHeading.h"
#include "Kestrove/Dashboard/OverviewMoved.h"
#include "Kestrove/Dashboard/OverviewNumbers.h"
#include "Kestrove/Dashboard/OverviewSide.h"
#include "Kestrove/Dashboard/OverviewStartHere.h"
#include "Kestrove/Dashboard/RecordingOffer.h"
#include "Kestrove/ProjectPages/ProjectTextSheets.h"
#include "Kestrove/Views/Presentation.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "tests/Kestrove/Board/BoardTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/CrossFadeFrames.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Dashboard/OverviewPanelsTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <QScrollArea>

#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <vector>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// The page of Project 17 in a window of its own, for its lead.
class ProjectOverviewViewTest : public BoardModelTest {
protected:
    // Read last in TearDown, once the window and the base are done, so that what Qt says while
    // they go counts against the test too.
    QtMessageGuard qtMessages;
    std::unique_ptr<QWidget> window;
    // Owned by `window` as its child. It dangles after window.reset() until show() sets it again,
    // so a test that resets the window must not touch it in between.
    app::ProjectOverviewView* page = nullptr;
    // This count and the two records below are filled by the page's actions. show() does not clear
    // them, so they add up over the pages of one test.
    int newTasks = 0;
    std::vector<Copy::ProjectSettings::Section> settingsOpened;
    int timelines = 0;

    void SetUp() override
    {
        // The base goes first, because the lines after it already use `model` and its store.
        BoardModelTest::SetUp();
        enterWorkspace();
        // Tests edit this Project and store it again themselves; a page already showing gets the
        // edited one through setProject.
        project = boardProject(ProjectRole::lead);
        model->store()->storeProjectDetail(project);
    }

    // `arriving`: the page comes with a fresh arrival, its blocks rising into place.
    void show(int width = 1200, bool arriving = false)
    {
        // The new window is made before the assignment destroys the old one with its page. A test
        // that calls show() twice without a reset therefore has both for a moment.
        window = std::make_unique<QWidget>();
        // Put on the window before the page is made, so that the arrival is already there when the
        // page is built and shown.
        if (arriving) app::ArrivalScope::on(*window).evaluate(std::string("overview"));
        auto* column = new QVBoxLayout(window.get());
        // Without margins the page is as wide as the window, so `width` is the page's own width.
        column->setContentsMargins(0, 0, 0, 0);
        app::ProjectOverviewView::Actions actions;
        // The actions hold `this`, so the page must not outlive the fixture; TearDown destroys the
        // window for that reason too.
        actions.newTask = [this] { ++newTasks; };
        actions.openSettings = [this](Copy::ProjectSettings::Section section) { settingsOpened.push_back(section); };
        actions.showTimeline = [this] { ++timelines; };
        page = new app::ProjectOverviewView(*model, project, std::move(actions), window.get());
        column->addWidget(page);
        // Sized before it is shown, so the first layout already has the width the test asked for.
        window->resize(width, 800);
        window->show();
        settle();
    }

    void settle()
    {
        // The executor runs first, and then Qt delivers what that work posted. Work that those
        // events hand back to the executor waits for the next settle, so some tests call it twice
        // in a row.
        run();
        QApplication::processEvents();
    }

    // The moved count is 2 whatever lines are given, so the default hub has a count without any
    // lines.
    void storeHub(std::int64_t projectId = 17, const char* generatedAt = "2026-03-05T09:00:00Z",
                  std::vector<HubLine> lines = {})
    {
        ProjectHub hub;
        hub.generatedAt = at(generatedAt);
        hub.since = at("2026-03-04T09:00:00Z");
        hub.movedCount = 2;
        hub.lines = std::move(lines);
        // insert_or_assign lets a second call replace the hub already held for a Project; a plain
        // insert would keep the older one.
        model->store()->editProjectHubs([&](IdTable<ProjectHub>& hubs) { hubs.insert_or_assign(projectId, hub); });
    }

    // The body of a server's answer: the whole Project under a "project" key.
    std::string projectAnswer(const ProjectDetail& answered) const
    {
        return "{\"project\":" + encodeJSON(answered) + "}";
    }

    // Plays the page's entrance on `clock`: each of `blocks`, drawn where its rise carries it, lies
    // inside every box around it up to the page on every frame.
    void expectRiseWhole(AnimationClock& clock, const std::function<std::vector<QWidget*>()>& blocks)
    {
        // Guards against an empty pass: blocks that never move would lie inside their boxes on
        // every frame.
        bool rose = false;
        // Forty frames of 16 ms play 640 ms. The look comes before the step, so the first frame is
        // checked before any time has passed.
        for (int frame = 0; frame < 40; ++frame) {
            // Asked for again on each frame, so that a widget the page has replaced meanwhile is
            // not looked at.
            for (QWidget* block : blocks()) {
                // Starts as the block's own displacement and gathers that of each box on the way
                // up; above zero means still below its place.
                QPointF offset = app::motionLookOf(*block).offset;
                rose = rose || offset.y() > 0;
                for (QWidget* box = block->parentWidget(); box && box != page; box = box->parentWidget()) {
                    // mapTo gives the place in the layout, which the rise leaves alone, so the
                    // drawn displacement is added to it.
                    const QRectF drawn = QRectF(block->mapTo(box, QPoint()), QSizeF(block->size())).translated(offset);
                    EXPECT_TRUE(QRectF(box->rect()).contains(drawn))
                        << block->metaObject()->className() << " cut by " << box->objectName().toStdString()
                        << " on frame " << frame;
                    // Added only after the check against this box, since a box carries its content
                    // along. With a block at 12 and its box at 5, the block is tested 12 down
                    // inside the box and 17 down inside the next one out.
                    offset += app::motionLookOf(*box).offset;
                }
            }
            playFrame(*executor, clock, 16ms);
            settle();
        }
        EXPECT_TRUE(rose);
    }

    void TearDown() override
    {
        // The page was built on `model`, and its going away can still send a request, so it goes
        // before the base is torn down.
        window.reset();
        // Objects handed to deleteLater can wait past processEvents, so their deletion is
        // delivered here, before the messages are read.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BoardModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
};

// The order of events is the point: with no list in the store what moved is shown, a 404 for the
// hub only marks that panel unavailable, and it takes a list known to be empty to bring Start
// here.
TEST_F(ProjectOverviewViewTest, TheHubLoadsOnShowAndAMissingHubShowsWhatMovedUnavailable)
{
    show();
    EXPECT_EQ(sent(HTTPMethod::get, "projects/17/overview"), 1u);
    ASSERT_NE(page->moved(), nullptr) << "a list still loading is no reason to start here";
    EXPECT_EQ(page->startHere(), nullptr);
    // A list not yet loaded is passed on as having Tasks, so the panel does not claim an empty
    // Project too soon.
    EXPECT_TRUE(page->moved()->inputs().hasTasks);
    EXPECT_FALSE(page->moved()->inputs().unavailable);

    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/overview", 404));
    settle();
    ASSERT_NE(page->moved(), nullptr);
    EXPECT_TRUE(page->moved()->inputs().unavailable);
    EXPECT_FALSE(page->moved()->inputs().hub);
    EXPECT_FALSE(model->store()->lastError()) << "the page shows no load error of its own";

    // Once the list arrives empty, the Project starts here.
    model->store()->storeServerList({}, 17);
    settle();
    EXPECT_EQ(page->moved(), nullptr);
    ASSERT_NE(page->startHere(), nullptr);
    EXPECT_TRUE(page->startHere()->isVisible()) << "a panel that arrives after the page shows is shown too";
    // A widget with no height can still count as visible, so its height is checked apart.
    EXPECT_GT(page->startHere()->height(), 0);
    EXPECT_TRUE(page->startHere()->inputs().capturePrimary);
}

TEST_F(ProjectOverviewViewTest, TheActionsReachThePanelsAndAHeldHubReachesWhatMoved)
{
    // A work record that may be answered and is not answered yet is what brings the recording
    // offer.
    project.work = ProjectWork{};
    project.work->canAnswer = true;
    model->store()->storeProjectDetail(project);
    // The hub and the list are stored before show(), so the page has to pick up records already
    // held, not only ones that arrive later.
    storeHub();
    model->store()->storeServerList({boardCard(1, boardDoing)}, 17);
    show();
    ASSERT_NE(page->moved(), nullptr);
    ASSERT_TRUE(page->moved()->inputs().hub);
    EXPECT_EQ(page->moved()->inputs().hub->movedCount, 2);
    // The action is called straight from the panel's inputs, without a click, which proves that
    // the page handed its own action down.
    page->moved()->inputs().showTimeline();
    EXPECT_EQ(timelines, 1);
    ASSERT_NE(page->recordingOffer(), nullptr) << "the work is not answered yet";
    EXPECT_GT(page->numbers()->height(), 0) << "the numbers get the height they ask for";
    EXPECT_EQ(page->recordingOffer()->inputs().tasks.size(), 1u);

    project.work->answer = WorkAnswer::nothingToRecord;
    // The page gets the answered Project without the store being told, so setProject alone must be
    // enough to take the offer away.
    page->setProject(project);
    settle();
    EXPECT_EQ(page->recordingOffer(), nullptr);

    // An empty list swaps what moved for Start here, through which the other two actions are
    // reached.
    model->store()->storeServerList({}, 17);
    settle();
    ASSERT_NE(page->startHere(), nullptr);
    page->startHere()->inputs().newTask();
    // The section has to arrive unchanged, so the test reads back what was recorded and not just
    // that something was.
    page->startHere()->inputs().openSettings(Copy::ProjectSettings::Section::code);
    EXPECT_EQ(newTasks, 1);
    EXPECT_EQ(settingsOpened, std::vector<Copy::ProjectSettings::Section>{Copy::ProjectSettings::Section::code});
}

// The page plays a step that goes on its own curve; the heading's count, which changes with it,
// still cross-fades where it stands rather than swapping its words at once.
TEST_F(ProjectOverviewViewTest, StartHereCountCrossFadesAsTheRecordTakesAStepAway)
{
    project.work = ProjectWork{};
    project.work->canAnswer = true;
    model->store()->storeProjectDetail(project);
    model->store()->storeServerList({}, 17);
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "under Reduce Motion" : "with motion");
        // Made before show() and dropped at the end of the turn, so each page is built and watched
        // under a single setting.
        const app::ManualReduceMotion motion(reduce, QApplication::instance());
        // The turn before left the work answered, so the question is put back before a new page is
        // built.
        project.work->answer = WorkAnswer::notAsked;
        show();
        ASSERT_NE(page->startHere(), nullptr);
        EXPECT_EQ(page->startHere()->heading()->note(), "Two things, in either order");
        auto* note = page->startHere()->heading()->findChild<QWidget*>(QStringLiteral("overviewHeadingNote"));
        ASSERT_NE(note, nullptr);
        // Set by any one frame that shows the old text still visible with the new text between
        // 0.05 and 0.95 opaque. A swap at once gives no such frame.
        bool crossFaded = false;
        project.work->answer = WorkAnswer::nothingToRecord;
        // watchChange makes the change in its first function, calls the second as the change
        // plays, and returns what it found wrong as text; an empty list is a pass.
        const auto found = watchChange(
            *window, *executor, [&] { page->setProject(project); },
            [&] {
                const QWidget* old = app::fadingTextOf(*note);
                const double opacity = drawnOpacity(*note);
                crossFaded = crossFaded || (old && old->isVisible() && opacity > 0.05 && opacity < 0.95);
            },
            reduce);
        EXPECT_EQ(found, std::vector<std::string>{});
        EXPECT_TRUE(crossFaded) << "the old count is seen fading as the new one comes in";
        EXPECT_EQ(page->startHere()->heading()->note(), "One thing");
        // The page goes before `motion` does, and `note` and `page` are not used again until the
        // next show().
        window.reset();
    }
}

TEST_F(ProjectOverviewViewTest, TheClientPortalSettingsLoadQuietlyOnlyWhileTheyMayBeOffered)
{
    project.clientAnswer = ClientAnswer::notAsked;
    model->store()->storeProjectDetail(project);
    // One Task keeps the page off Start here, which would carry the offer as a step of its own
    // instead of a panel.
    model->store()->storeServerList({boardCard(1, boardDoing)}, 17);
    show();
    EXPECT_EQ(sent(HTTPMethod::get, "projects/17/concourse"), 1u);
    // The offer already stands while its settings are on their way; only the answer can withdraw
    // it.
    ASSERT_NE(page->concourseOffer(), nullptr);
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/concourse", 404));
    settle();
    EXPECT_FALSE(page->conditions().offersConcourse) << "a server without the portal turns the offer off";
    EXPECT_EQ(page->concourseOffer(), nullptr);
    // The 404 is taken as an answer, so it must not surface as a load error in the store.
    EXPECT_FALSE(model->store()->lastError());

    // Someone who may not manage the Project is never offered it, so nothing loads.
    window.reset();
    // A new id keeps this count apart from the request already sent for Project 17.
    project.id = 18;
    project.role = ProjectRole::member;
    model->store()->storeProjectDetail(project);
    show();
    EXPECT_EQ(sent(HTTPMethod::get, "projects/18/concourse"), 0u);
    EXPECT_EQ(page->concourseOffer(), nullptr);
}

TEST_F(ProjectOverviewViewTest, TheWhyShowsItsFirstParagraphAndExpands)
{
    project.brief = "Guests find the lobby on their own.\n\nSignage is bilingual.";
    model->store()->storeProjectDetail(project);
    show();
    ASSERT_NE(page->whyToggle(), nullptr) << "a second paragraph waits";
    EXPECT_EQ(page->whyToggle()->text(), QStringLiteral("More"));
    EXPECT_EQ(page->whyFace().shown.size(), 1u);
    // Collapsed, the first paragraph can still be copied.
    auto* first = page->findChild<app::LimitedLines*>(QStringLiteral("whyParagraph"));
    // Found by name, which gives the first paragraph, the only one shown while collapsed.
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->selectable());
    page->whyToggle()->click();
    settle();
    EXPECT_TRUE(page->whyExpanded());
    EXPECT_EQ(page->whyFace().shown.size(), 2u);
    ASSERT_NE(page->whyToggle(), nullptr);
    EXPECT_EQ(page->whyToggle()->text(), QStringLiteral("Less"));

    // Another Project shows collapsed.
    project.id = 18;
    // The brief is the same under the new id, so it is the change of Project that folds the block,
    // not a change of text.
    model->store()->storeProjectDetail(project);
    page->setProject(project);
    settle();
    EXPECT_FALSE(page->whyExpanded());

    // One paragraph: "More" only where it runs past two lines at the width shown.
    window.reset();
    project.brief = "Every sign in the lobby is checked against the floor plan, translated, proofread by the "
                    "client's team, printed on the agreed stock and fitted before the opening week begins.";
    model->store()->storeProjectDetail(project);
    show(1200);
    // At 1200 the single paragraph fits in two lines, so there is nothing for a toggle to open.
    EXPECT_FALSE(page->whyRunsOn());
    EXPECT_EQ(page->whyToggle(), nullptr);
    window->resize(560, 800);
    // Settled twice, because the new width has to be laid out before the paragraph can be found to
    // run on, and the toggle follows from that.
    settle();
    settle();
    EXPECT_TRUE(page->whyRunsOn());
    ASSERT_NE(page->whyToggle(), nullptr);
    EXPECT_EQ(page->whyToggle()->text(), QStringLiteral("More"));
}

// The page's blocks rise into place drawn whole on every frame: no box around one cuts off the
// part its rise still carries below its place.
TEST_F(ProjectOverviewViewTest, TheBlocksRiseIntoPlaceWhole)
{
    // False leaves Reduce Motion off, whatever the variable is called, so the blocks do travel.
    const app::ManualReduceMotion still(false, QApplication::instance());
    // The clock is in place before show(), so the entrance runs on its time from the first frame.
    AnimationClock clock{*executor};
    show(1200, true);
    expectRiseWhole(clock, [this] {
        // What moved is left out here because its heading and rows are checked one by one in the
        // next test.
        return std::vector<QWidget*>{page->whyBlock(), page->numbers(), page->side()};
    });
}

// What moved rises into place whole as well, its heading alone (its rule along the bottom too) or
// over its rows, at the foot of the main column.
TEST_F(ProjectOverviewViewTest, WhatMovedRisesIntoPlaceWhole)
{
    const app::ManualReduceMotion still(false, QApplication::instance());
    // The case without lines has to come first: a hub stored for the other one stays in the store
    // for the rest of the test.
    const struct {
        const char* shows;
        std::vector<HubLine> lines;
    } cases[] = {
        {"its heading alone", {}},
        {"its rows", {hubLine(HubLineKind::review, "2026-03-05T08:00:00Z", 4),
                      hubLine(HubLineKind::complete, "2026-03-05T07:00:00Z", 5)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shows);
        // Without lines no hub is stored at all, and the panel then has its heading and no rows.
        if (!c.lines.empty()) storeHub(17, "2026-03-05T09:00:00Z", c.lines);
        AnimationClock clock{*executor};
        show(1200, true);
        ASSERT_NE(page->moved(), nullptr);
        // Without this check a panel that lost its rows would pass on its heading alone.
        ASSERT_EQ(page->moved()->rows().size(), c.lines.size());
        expectRiseWhole(clock, [this] {
            std::vector<QWidget*> parts{page->moved()->heading()};
            // The rows are read inside the function, so each frame sees the ones the panel has at
            // that moment.
            for (auto* row : page->moved()->rows()) parts.push_back(row);
            return parts;
        });
    }
}

// As the first Task enters progress the offer's picture of a push comes beside its copy, and goes
// again as the Task leaves: it fades in and out where it stands as the copy glides to its place
// beside it; under Reduce Motion it only fades.
TEST_F(ProjectOverviewViewTest, TheOffersPictureFadesWhereItStandsAsTheCopyMakesRoom)
{
    project.work = ProjectWork{};
    project.work->canAnswer = true;
    model->store()->storeProjectDetail(project);
    // The Task starts in the backlog, where the offer is shown without its picture.
    model->store()->storeServerList({boardCard(1, boardBacklog)}, 17);
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "under Reduce Motion" : "with motion");
        const app::ManualReduceMotion motion(reduce, QApplication::instance());
        show();
        ASSERT_NE(page->recordingOffer(), nullptr);
        ASSERT_EQ(page->recordingOffer()->findChild<QWidget*>(QStringLiteral("offerPicture")), nullptr);
        // Each turn ends with the Task in the backlog again, so the second setting starts from the
        // same list as the first.
        for (const auto& [step, moved] : {std::pair{"comes", boardDoing}, std::pair{"goes", boardBacklog}}) {
            SCOPED_TRACE(step);
            // Copied because the lambda below uses it, and before C++20 a lambda cannot capture a
            // structured binding.
            const Stage stage = moved;
            std::vector<double> opacities;
            // settle runs inside the change, so the page has taken the new list before the first
            // frame is looked at.
            const auto found = watchChange(
                *window, *executor, [&] { model->store()->storeServerList({boardCard(1, stage)}, 17); settle(); },
                [&] {
                    // Looked up again on each frame. Once the picture leaves, it is no longer
                    // found visible in the offer, so it is sought in the whole window.
                    auto* picture = page->recordingOffer()->findChild<QWidget*>(QStringLiteral("offerPicture"));
                    if (picture && picture->isVisible())
                        opacities.push_back(drawnOpacity(*picture));
                    else if (auto* leaving = seenLeavingPicture(*window))
                        opacities.push_back(drawnOpacity(*leaving));
                },
                reduce);
            EXPECT_EQ(found, std::vector<std::string>{});
            // One frame strictly between 0.1 and 0.9 is enough to show a fade; a picture that only
            // pops in or out gives none.
            EXPECT_TRUE(std::any_of(opacities.begin(), opacities.end(), [](double o) { return o > 0.1 && o < 0.9; }))
                << "seen only whole or not at all";
            // The rest concerns a picture that is there, so the turn in which it goes stops here.
            if (stage.id != boardDoing.id) continue;
            // Another Task coming to the list leaves the picture of the same push as it is.
            auto* panel = page->recordingOffer()->findChild<app::OfferPanel*>();
            ASSERT_NE(panel, nullptr);
            // A QPointer turns null if the picture is deleted, so a new picture that happens to
            // get the same address is not taken for the old one.
            const QPointer<QWidget> picture = panel->picture();
            ASSERT_TRUE(picture);
            model->store()->storeServerList({boardCard(1, boardDoing), boardCard(2, boardBacklog)}, 17);
            settle();
            EXPECT_EQ(panel->picture(), picture.data());
        }
        window.reset();
    }
}

// Someone joins the Project and someone leaves it while the keyboard is on "Add people": the People
// section keeps its heading, its button with the keyboard on it and the rows of those who stay,
// drawn whole all along, as the new row fades in and the one that goes fades out.
TEST_F(ProjectOverviewViewTest, ThePeopleWhoStayKeepTheirRowsAsSomeoneComesOrGoes)
{
    // Membership ids are kept apart from user ids, so person 3 has membership 103 and a mix-up of
    // the two would show.
    const auto member = [](std::int64_t id, const char* name, ProjectRole role) {
        Membership membership;
        membership.id = 100 + id;
        membership.user.id = id;
        membership.user.name = name;
        membership.user.initials = std::string(1, name[0]);
        membership.role = role;
        return membership;
    };
    const std::vector<Membership> before{member(1, "Ada Brandt", ProjectRole::lead), member(2, "Theo Lind", ProjectRole::member)};
    // Both changes run in turn on one page: Mina joins, from two rows to three, and then Theo
    // leaves, from three to two.
    const std::vector<std::vector<Membership>> changes{
        {before[0], before[1], member(3, "Mina Okafor", ProjectRole::member)},
        {before[0], member(3, "Mina Okafor", ProjectRole::member)},
    };
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "under Reduce Motion" : "with motion");
        const app::ManualReduceMotion motion(reduce, QApplication::instance());
        // The turn before ended with Ada and Mina, so the first pair is put back before the next
        // page is built.
        project.members = before;
        model->store()->storeProjectDetail(project);
        show();
        // hasFocus() below is true only in an active window, so the window is made active first.
        QApplication::setActiveWindow(window.get());
        auto* side = page->side();
        // Hidden rows are passed over, because a row that has left can remain among the children
        // for a while.
        const auto rows = [side] {
            std::map<QString, QWidget*> named;
            for (QWidget* row : side->findChildren<QWidget*>(QStringLiteral("sideMember")))
                if (row->isVisible()) named[row->accessibleName()] = row;
            return named;
        };
        for (const auto& members : changes) {
            // Held by QPointer, so a button or heading that was rebuilt shows up as null after the
            // change.
            const QPointer<QAbstractButton> add = side->findChild<QAbstractButton*>(QStringLiteral("addPeople"));
            const QPointer<QWidget> heading = side->findChild<QWidget*>(QStringLiteral("overviewHeading"));
            ASSERT_TRUE(add && heading);
            add->setFocus(Qt::TabFocusReason);
            // The rows of those present both before and after: Ada and Theo for the first change,
            // Ada and Mina for the second. Names are matched by their start because the accessible
            // name may go on after them.
            std::map<QString, QPointer<QWidget>> stay;
            for (const auto& [name, row] : rows())
                for (const auto& kept : members)
                    if (name.startsWith(QString::fromStdString(kept.user.name))) stay[name] = row;
            // With nobody matched, the checks on `stay` below would pass without testing anything.
            ASSERT_FALSE(stay.empty());
            // Only ever lowered, by the faintest frame of any row that stays, so a single dimmed
            // frame is remembered to the end.
            double faintest = 1;
            project.members = members;
            const auto found = watchChange(
                *window, *executor,
                [&] {
                    // Both the store and the page get the new members, and settle lets the page
                    // rebuild before the first frame is watched.
                    model->store()->storeProjectDetail(project);
                    page->setProject(project);
                    settle();
                },
                [&] {
                    for (const auto& [name, row] : stay)
                        if (row) faintest = std::min(faintest, drawnOpacity(*row));
                },
                reduce);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_TRUE(add && add->hasFocus()) << "the keyboard stays on Add people";
            EXPECT_EQ(side->findChild<QWidget*>(QStringLiteral("overviewHeading")), heading.data());
            // The same widget must stand under the same name; an equal-looking new row would fail.
            for (const auto& [name, row] : stay) EXPECT_EQ(rows()[name], row.data()) << name.toStdString();
            EXPECT_EQ(faintest, 1) << "the rows that stay are drawn whole";
            EXPECT_EQ(rows().size(), members.size());
        }
        window.reset();
    }
}

// The hub comes again with another client person, another count of what is shared and one person
// seen meanwhile, while the keyboard is on "See in Concourse": the Client section keeps its heading,
// its pill, its buttons and the rows of those whose line stays, drawn whole all along.
TEST_F(ProjectOverviewViewTest, TheClientSectionTakesANewerHubInPlace)
{
    project.client = ProjectClient{"Harbour Air", true, 0};
    model->store()->storeProjectDetail(project);
    // A person without a time has not been seen yet, and lastSeenAt is then left unset.
    const auto person = [](std::int64_t id, const char* name, std::optional<const char*> seen) {
        HubClientPerson made;
        made.id = id;
        made.name = name;
        made.initials = std::string(1, name[0]);
        if (seen) made.lastSeenAt = at(*seen);
        return made;
    };
    // Both hubs carry the same times, so what differs between them is the people and the shared
    // count.
    const auto hubWith = [&](std::vector<HubClientPerson> people, std::int64_t shared) {
        ProjectHub hub;
        hub.generatedAt = at("2026-03-05T09:00:00Z");
        hub.since = at("2026-03-04T09:00:00Z");
        hub.client = HubClient{"Harbour Air", true, 0, shared, std::move(people)};
        model->store()->editProjectHubs([&](IdTable<ProjectHub>& hubs) { hubs.insert_or_assign(17, hub); });
    };
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "under Reduce Motion" : "with motion");
        const app::ManualReduceMotion motion(reduce, QApplication::instance());
        // The older hub is put back on each turn, since the one before left the newer in the
        // store.
        hubWith({person(1, "Ines Duarte", "2026-03-01T09:00:00Z"), person(2, "Olu Bakare", std::nullopt)}, 2);
        show();
        QApplication::setActiveWindow(window.get());
        // Goes by visibility as well as name, so a hidden section with the same name is not
        // picked.
        const auto shownClient = [this]() -> QWidget* {
            for (QWidget* section : page->side()->findChildren<QWidget*>(QStringLiteral("sideClient")))
                if (section->isVisible()) return section;
            return nullptr;
        };
        QWidget* client = shownClient();
        ASSERT_NE(client, nullptr);
        const QPointer<QAbstractButton> see = client->findChild<QAbstractButton*>(QStringLiteral("seeInConcourse"));
        const QPointer<QWidget> pill = client->findChild<QWidget*>(QStringLiteral("concoursePill"));
        // Called on the spot to fill the pointer. The cast gives both returns one type, without
        // which the lambda's return type could not be deduced.
        const QPointer<QWidget> stays = [client] {
            for (QWidget* row : client->findChildren<QWidget*>(QStringLiteral("sideClientPerson")))
                if (row->accessibleName().startsWith(QStringLiteral("Ines"))) return row;
            return static_cast<QWidget*>(nullptr);
        }();
        ASSERT_TRUE(see && pill && stays);
        see->setFocus(Qt::TabFocusReason);
        double faintest = 1;
        const auto found = watchChange(
            *window, *executor,
            [&] {
                // Ines is unchanged, so her row must stay; Olu now has a time, Pia is new, and the
                // shared count goes from 2 to 3.
                hubWith({person(1, "Ines Duarte", "2026-03-01T09:00:00Z"),
                         person(2, "Olu Bakare", "2026-03-05T08:00:00Z"), person(3, "Pia Storm", std::nullopt)},
                        3);
                settle();
            },
            [&] {
                // Either may have been deleted during the change, so the pointers are tested
                // before use; the check after the change reports the loss.
                if (stays) faintest = std::min(faintest, drawnOpacity(*stays));
                if (pill) faintest = std::min(faintest, drawnOpacity(*pill));
            },
            reduce);
        EXPECT_EQ(found, std::vector<std::string>{});
        EXPECT_EQ(shownClient(), client);
        EXPECT_TRUE(see && see->hasFocus()) << "the keyboard stays on See in Concourse";
        EXPECT_TRUE(pill && stays);
        EXPECT_EQ(faintest, 1) << "what stays is drawn whole";
        // A section that was replaced may already be gone, so its rows are read only if it is
        // still the one shown.
        if (shownClient() == client) {
            const auto rows = client->findChildren<QWidget*>(QStringLiteral("sideClientPerson"));
            EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](QWidget* row) { return row->isVisible(); }), 3);
        }
        window.reset();
    }
}

TEST_F(ProjectOverviewViewTest, MoreAndLessKeepTheirButtonAndTheFirstParagraphAndOpenTheBlockOnTheCurve)
{
    const app::ManualReduceMotion still(false, QApplication::instance());
    // Three paragraphs, so opening adds two and the block has a clear distance to travel.
    project.brief = "Guests find the lobby on their own.\n\nSignage is bilingual.\n\nThe desk moves left.";
    model->store()->storeProjectDetail(project);
    show();
    // Null as soon as the button is deleted, which is how the test notices one rebuilt in the
    // middle of the press.
    const QPointer<app::StyledButton> toggle = page->whyToggle();
    ASSERT_TRUE(toggle);
    const QPointer<app::LimitedLines> first = page->findChild<app::LimitedLines*>(QStringLiteral("whyParagraph"));
    ASSERT_TRUE(first);
    toggle->setFocus(Qt::TabFocusReason);
    QWidget* block = page->whyBlock();
    QWidget* below = page->numbers();
    // What follows the block may be moved in the drawing while its layout place stands still, so
    // the two are added.
    const auto drawnTop = [below] { return below->y() + app::motionLookOf(*below).offset.y(); };

    for (const bool expands : {true, false}) {
        SCOPED_TRACE(expands);
        const int from = block->height();
        const double belowFrom = drawnTop();
        // After the press the words and the state are already the new ones, while the height must
        // still be the old one.
        toggle->click();
        settle();
        ASSERT_TRUE(toggle) << "the button pressed is the one still shown";
        EXPECT_EQ(page->whyToggle(), toggle.data());
        EXPECT_EQ(toggle->text(), expands ? QStringLiteral("Less") : QStringLiteral("More"));
        // A screen reader hears it as the fold it is, open or shut, not only by its word.
        const QAccessible::State state = QAccessible::queryAccessibleInterface(toggle.data())->state();
        EXPECT_TRUE(state.expandable);
        EXPECT_EQ(state.expanded, expands);
        // focusWidget() of the window answers even when the window is not active, so no activation
        // is needed here.
        EXPECT_EQ(window->focusWidget(), toggle.data());
        ASSERT_TRUE(first);
        EXPECT_EQ(page->findChild<app::LimitedLines*>(QStringLiteral("whyParagraph")), first.data());
        EXPECT_EQ(block->height(), from) << "nothing has moved yet";
        // Halfway and then the end, set by hand, so the check does not depend on real time.
        test::stepMotions(*page, 0.5);
        settle();
        const int midway = block->height();
        const double belowMidway = drawnTop();
        test::stepMotions(*page, 1);
        settle();
        // Paragraphs taken away by "Less" may still wait for deletion, so they are cleared before
        // the final height is read.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int to = block->height();
        EXPECT_NE(to, from);
        // Strictly between the two ends, so a jump to either fails; min and max let the same lines
        // serve opening and closing.
        EXPECT_GT(midway, std::min(from, to)) << "the block follows the curve";
        EXPECT_LT(midway, std::max(from, to));
        EXPECT_GT(belowMidway, std::min(belowFrom, drawnTop())) << "and what follows it glides";
        EXPECT_LT(belowMidway, std::max(belowFrom, drawnTop()));
    }
}

// In a window just tall enough for the page with its why folded, "More" brings the scroll bar and
// "Less" takes it away: the blocks keep their places and widths in every frame, the bar lying over
// the page's trailing margin, and with nothing to scroll they stand as far from either side.
TEST_F(ProjectOverviewViewTest, AScrollBarThatComesOrGoesWithTheWhyLeavesTheBlocksInPlace)
{
    const app::ManualReduceMotion still(false, QApplication::instance());
    project.brief = "Guests find the lobby on their own.\n\nSignage is bilingual.\n\nThe desk moves left.\n\n"
                    "The lift is marked.\n\nThe café opens at eight.\n\nVisitors sign in once.";
    model->store()->storeProjectDetail(project);
    show();
    QScrollArea* scroll = page->scrollArea();
    // The part of the window's height that the scroll area does not get, added back below so that
    // the scroll area itself has the wanted height.
    const int chrome = window->height() - scroll->height();
    // The content's own height at the present width plus ten: folded, the page fits, and the first
    // opened paragraph is enough to pass the spare room.
    window->resize(window->width(), scroll->widget()->heightForWidth(scroll->viewport()->width()) + 10 + chrome);
    // The resize can set off motions and these another layout, so the page is settled and brought
    // to its end a few times over.
    for (int turn = 0; turn < 3; ++turn) {
        settle();
        test::stepMotions(*page, 1);
    }
    // Were the bar already there, "More" would not bring it and the test would prove nothing.
    ASSERT_FALSE(scroll->verticalScrollBar()->isVisible()) << "ten points to spare";
    QWidget* numbers = page->numbers();
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "More" : "Less");
        // Taken before each press, from what is drawn rather than from the layout, as the
        // comparison in the frames is.
        const QRect stood = drawnPart(*numbers).drawn;
        int frame = 0;
        watchChange(*window, *executor, [&] { page->whyToggle()->click(); }, [&] {
            const QRect drawn = drawnPart(*numbers).drawn;
            // Only the left edge and the width are compared, because the block rightly moves up
            // and down with the why.
            EXPECT_EQ(std::pair(drawn.left(), drawn.width()), std::pair(stood.left(), stood.width())) << "frame " << frame++;
        });
        settle();
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), opens);
        const QRect inPane(numbers->mapTo(scroll, QPoint(0, 0)), numbers->size());
        // QRect's right() is left plus width minus one, hence the extra 1: a block from 40 that is
        // 1120 wide in a pane of 1200 has right 1159, which leaves 40 on that side too.
        if (!opens) EXPECT_EQ(inPane.left(), scroll->width() - 1 - inPane.right()) << "even margins";
    }
}

// "More" and "Less" take each other's place in their button fading, on the block's curve or, under
// Reduce Motion, its short ease: never the new word from the first frame.
TEST_F(ProjectOverviewViewTest, MoreAndLessCrossFadeInTheirButtonAsTheBlockOpensAndShuts)
{
    project.brief = "Guests find the lobby on their own.\n\nSignage is bilingual.";
    model->store()->storeProjectDetail(project);
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "moving");
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        show();
        const QPointer<app::StyledButton> toggle = page->whyToggle();
        ASSERT_TRUE(toggle);
        for (const bool expands : {true, false}) {
            SCOPED_TRACE(expands ? "More" : "Less");
            std::vector<QImage> frames;
            // The images show the button as drawn, words and all, because its text() changes at
            // once and would say nothing of the fade.
            watchChange(*window, *executor, [&] { toggle->click(); }, [&] { frames.push_back(seenWhereDrawn(*toggle)); });
            ASSERT_EQ(page->whyToggle(), toggle.data());
            // From the frame of the change on, in the button's new width.
            frames.erase(frames.begin());
            // Each frame is measured against the first and the last one kept, which stand for the
            // old word and the new. At least two frames must be left after the erase for that.
            std::vector<InkSeen> seen;
            for (const QImage& frame : frames) seen.push_back(inkSeen(frames.front(), frames.back(), frame));
            EXPECT_TRUE(crossFades(seen)) << describeInk(seen);
        }
    }
}

// Under Reduce Motion More and Less still open and close the block, on the short ease-in-out, and
// what follows glides with it; the paragraphs that come and go only fade.
TEST_F(ProjectOverviewViewTest, UnderReduceMotionMoreAndLessStillMoveTheBlockOnTheShortEase)
{
    const app::ManualReduceMotion reduced(true, QApplication::instance());
    project.brief = "Guests find the lobby on their own.\n\nSignage is bilingual.\n\nThe desk moves left.";
    model->store()->storeProjectDetail(project);
    show();
    QWidget* block = page->whyBlock();
    for (const bool expands : {true, false}) {
        SCOPED_TRACE(expands);
        const int from = block->height();
        page->whyToggle()->click();
        settle();
        // Read just after the press, while the motions run. The list must not be empty, or the
        // loop over it would pass unseen.
        const auto lengths = runningDurations(*page);
        ASSERT_FALSE(lengths.empty());
        for (const int length : lengths) EXPECT_EQ(length, 120);
        test::stepMotions(*page, 0.5);
        settle();
        const int midway = block->height();
        // Checked halfway, when a paragraph that slid would be away from its place; a zero offset
        // leaves only the fade.
        for (auto* paragraph : page->findChildren<QWidget*>(QStringLiteral("whyParagraph")))
            EXPECT_EQ(app::motionLookOf(*paragraph).offset, QPointF());
        test::stepMotions(*page, 1);
        settle();
        const int to = block->height();
        // One line for both ways: opening must end taller, closing must not. The two checks after
        // it also rule out a height that did not change.
        EXPECT_EQ(expands, to > from);
        EXPECT_GT(midway, std::min(from, to));
        EXPECT_LT(midway, std::max(from, to));
    }
}

// A first paragraph cut after two lines takes its full height on the block's curve as More lifts
// the limit, and gives it back on it as Less sets it again.
TEST_F(ProjectOverviewViewTest, TheFirstParagraphGrowsAndShrinksOnTheBlocksCurve)
{
    const app::ManualReduceMotion still(false, QApplication::instance());
    project.brief = "Every sign in the lobby is checked against the floor plan, translated, proofread by the "
                    "client's team, printed on the agreed stock and fitted before the opening week begins, "
                    "so that a guest who arrives late at night finds the lifts, the desk and the bar alone."
                    "\n\nSignage is bilingual.";
    model->store()->storeProjectDetail(project);
    // Narrow enough for the first paragraph to run past two lines, so lifting the limit has
    // something to show.
    show(560);
    settle();
    settle();
    const QPointer<app::LimitedLines> first = page->findChild<app::LimitedLines*>(QStringLiteral("whyParagraph"));
    ASSERT_TRUE(first);
    ASSERT_NE(page->whyToggle(), nullptr);
    for (const bool expands : {true, false}) {
        SCOPED_TRACE(expands);
        // The paragraph is measured and not the block, since the second paragraph coming in would
        // hide a jump of the first.
        const int from = first->height();
        page->whyToggle()->click();
        settle();
        EXPECT_EQ(first->height(), from) << "nothing has moved yet";
        test::stepMotions(*page, 0.5);
        settle();
        const int midway = first->height();
        test::stepMotions(*page, 1);
        settle();
        // The paragraph must be the same widget throughout, or its heights would not belong to one
        // growth.
        ASSERT_TRUE(first);
        const int to = first->height();
        EXPECT_EQ(expands, to > from);
        EXPECT_GT(midway, std::min(from, to));
        EXPECT_LT(midway, std::max(from, to));
    }
}

TEST_F(ProjectOverviewViewTest, TheWhyReadsAsTextWithItsButtonsAndHeadingsReadAsTheirLabels)
{
    project.brief = "Guests find the lobby on their own.\n\nSignage is bilingual.";
    model->store()->storeProjectDetail(project);
    show();
    // Each pair is a widget and what is to be heard for it, with the kind of element before the
    // words.
    expectReadings({
        {page->findChild<QWidget*>(QStringLiteral("whyParagraph")), "text: Guests find the lobby on their own."},
        {page->whyToggle(), "button: More"},
        {page->editWhyButton(), "button: Edit why this Project exists"},
    });
    // The capitals drawn are not what is heard: the label and its note, as one heading, and the
    // trailing element stays within reach.
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* action = new QPushButton(QStringLiteral("Timeline"));
    // One heading has a note and a trailing button and the other neither, so both forms of the
    // spoken label are covered.
    auto* noted = new app::OverviewHeading("What moved", std::string("Since Tuesday"), action, &host);
    auto* plain = new app::OverviewHeading("Team", std::nullopt, nullptr, &host);
    column->addWidget(noted);
    column->addWidget(plain);
    host.show();
    const auto title = [](QWidget* heading) {
        return heading->findChild<QWidget*>(QStringLiteral("overviewHeadingTitle"));
    };
    // The note joins the label after a comma, while the button is read on its own and not
    // swallowed by the heading.
    expectReadings({
        {title(noted), "heading: What moved, Since Tuesday, children not read"},
        {title(plain), "heading: Team, children not read"},
        {action, "button: Timeline"},
    });
}

TEST_F(ProjectOverviewViewTest, TheWhySheetSendsOnlyTheBriefAndARefusalKeepsItOpen)
{
    show();
    ASSERT_NE(page->writeWhyButton(), nullptr) << "a lead is asked to write the why";
    EXPECT_EQ(page->editWhyButton(), nullptr);
    page->writeWhyButton()->click();
    settle();
    auto* sheet = page->whySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Why this Project exists"));
    EXPECT_EQ(sheet->text(), "");
    sheet->textField()->setText(QStringLiteral("Guests find the lobby."));
    // The signal that typing would send is emitted by hand, after the text is set, so a listener
    // finds the new words in the field.
    emit sheet->textField()->textEdited(QStringLiteral("Guests find the lobby."));
    sheet->primaryButton()->click();
    settle();
    const auto sentPatch = transport->heldRequest(HTTPMethod::patch, "projects/17");
    ASSERT_TRUE(sentPatch);
    // The whole body is compared, so any other field of the Project sent along would fail.
    EXPECT_EQ(sentPatch->body, R"({"project":{"brief":"Guests find the lobby."}})");

    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 422, boardRefusal("invalid", "Too long.")));
    settle();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Too long."});
    ASSERT_NE(page->whySheet(), nullptr) << "a refusal keeps the sheet";

    // The same sheet is pressed again without typing, so the refused text must still be in it and
    // the button ready for a second try.
    sheet->primaryButton()->click();
    settle();
    // A copy, so `project` stays without a brief and only the server's answer can bring the text
    // into the store.
    auto saved = project;
    saved.brief = "Guests find the lobby.";
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200, projectAnswer(saved)));
    settle();
    // Reads that were sent meanwhile are still held, so they are answered before the sheet is
    // expected to be gone.
    answerHeldReads();
    settle();
    EXPECT_EQ(page->whySheet(), nullptr);
    // The refusal's words may still be in the list, so only the last toast is looked at.
    EXPECT_EQ(toastTexts().back(), "Brief saved.");
    EXPECT_EQ(model->store()->projectDetails().at(17).brief, "Guests find the lobby.");
}

// Written from the keyboard, the why comes back with the keys on its pencil, where "Write it",
// which the brief takes away, held them; emptied, it gives them back to "Write it".
TEST_F(ProjectOverviewViewTest, TheKeyboardStaysOnTheWhyWhenItsButtonGivesWayToAnother)
{
    show();
    QApplication::setActiveWindow(window.get());
    ASSERT_NE(page->writeWhyButton(), nullptr);
    page->writeWhyButton()->setFocus();
    // A real key press, so the sheet opens from the button that holds the keyboard and not from a
    // click made in code.
    QTest::keyClick(page->writeWhyButton(), Qt::Key_Space);
    settle();
    ASSERT_NE(page->whySheet(), nullptr);
    // The saved brief is handed to the page while the sheet is still open, which removes the very
    // button the keyboard came from.
    auto saved = project;
    saved.brief = "Guests find the lobby.";
    page->setProject(saved);
    settle();
    ASSERT_NE(page->editWhyButton(), nullptr);
    // Asks the overview's own window which child holds its focus, which can be told even while the
    // sheet has the keys.
    EXPECT_EQ(window->focusWidget(), page->editWhyButton()) << "where the keys come back as the sheet closes";

    // The unchanged `project` still has no brief, so this stands for emptying the why.
    page->setProject(project);
    settle();
    ASSERT_NE(page->writeWhyButton(), nullptr);
    EXPECT_EQ(window->focusWidget(), page->writeWhyButton());
}

TEST_F(ProjectOverviewViewTest, TheCriteriaSheetStartsFromTheCriteriaAndSendsOnlyThem)
{
    project.completionCriteria = "- Maps live";
    // The sheet is made without the overview page, so a bare widget stands in as its parent.
    QWidget host;
    host.show();
    auto* sheet = app::projectCompletionCriteriaSheet(*model, project, &host);
    // Presenting runs as a task on the executor, so the sheet is up only after the settle that
    // follows.
    spawn(executor, app::presentSheet(sheet));
    settle();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Completion criteria"));
    EXPECT_EQ(sheet->text(), "- Maps live");
    sheet->textField()->setText(QStringLiteral("- Maps live\n- Signs fitted"));
    emit sheet->textField()->textEdited(QStringLiteral("- Maps live\n- Signs fitted"));
    sheet->primaryButton()->click();
    settle();
    const auto sentPatch = transport->heldRequest(HTTPMethod::patch, "projects/17");
    ASSERT_TRUE(sentPatch);
    // In the raw string \n is a backslash and an n, the JSON escape, and not a line break.
    EXPECT_EQ(sentPatch->body, R"({"project":{"completion_criteria":"- Maps live\n- Signs fitted"}})");
}

// Leaving for a Task page keeps the news; leaving for anywhere else uses it up.
TEST_F(ProjectOverviewViewTest, TheHubCountsAsSeenUnlessTheUserLeftForATask)
{
    storeHub();
    // Set by hand as if the user had left for a Task earlier, so that showing the page has
    // something to take back.
    model->setOverviewLeftForTask(17);
    show();
    EXPECT_EQ(model->overviewLeftForTask(), std::nullopt) << "showing the overview again takes the news back";
    // Counts the requests that mark the hub of 17 as seen. It is a running total, so later numbers
    // include the earlier ones.
    const auto marks = [&] { return sent(HTTPMethod::patch, "projects/17/overview"); };

    // The Task is opened before the page is hidden, because the page tells from where the model
    // has gone what kind of leaving it was.
    model->openTask(1);
    page->hide();
    settle();
    EXPECT_EQ(model->overviewLeftForTask(), std::optional<std::int64_t>(17));
    EXPECT_EQ(marks(), 0u);

    // The path is emptied before the page shows again, so the next hide is no longer one for a
    // Task.
    model->setPath({});
    page->show();
    settle();
    EXPECT_EQ(model->overviewLeftForTask(), std::nullopt);
    page->hide();
    settle();
    EXPECT_EQ(marks(), 1u) << "left for somewhere else";

    // Another Project in the same page leaves the previous one; the page going away leaves its own.
    page->show();
    settle();
    // The hub of 09:00 was marked above, so a newer one gives the page something to mark again.
    // Project 18 gets one too, for its own leaving.
    storeHub(17, "2026-03-05T09:30:00Z");
    storeHub(18, "2026-03-05T09:30:00Z");
    project.id = 18;
    model->store()->storeProjectDetail(project);
    page->setProject(project);
    settle();
    // The second mark is for 17, the Project the page has just left. The one now shown has not
    // been left, so it has none yet.
    EXPECT_EQ(marks(), 2u);
    EXPECT_EQ(sent(HTTPMethod::patch, "projects/18/overview"), 0u);
    // Destroying the window counts as leaving. The settle after it runs the executor, so the mark
    // must go out even though the page is gone.
    window.reset();
    settle();
    EXPECT_EQ(sent(HTTPMethod::patch, "projects/18/overview"), 1u);
}

} // namespace
} // namespace kestrove::test
