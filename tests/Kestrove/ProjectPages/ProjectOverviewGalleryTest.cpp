/*
 * Renders the project overview page and its route strip in light and dark, and saves each result
 * as a gallery image. Most tests go through one helper that builds the screen, lets a callback
 * edit the store, grows the window to the page and grabs it. The others build their widgets
 * directly: one checks that widgets survive store changes, one draws route strips, and one crops
 * the why block. They share the fixture's model, so a store edit made in the light pass is still
 * there in the dark one. Event settling separates building, editing and grabbing, as each step
 * relies on the layout before it.
 */
#include "Kestrove/Dashboard/OverviewMoved.h"
#include "Kestrove/Dashboard/OverviewSide.h"
#include "Kestrove/Dashboard/OverviewStartHere.h"
#include "Kestrove/ProjectPages/ProjectOverviewView.h"
#include "Kestrove/Route/ProjectRouteStrip.h"
#include "Kestrove/ProjectScreen/ProjectView.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The sample Project's screen in its Overview mode, as the workspace shows it.
class ProjectOverviewGallery : public SampleGalleryTest {
protected:
    void SetUp() override
    {
        SampleGalleryTest::SetUp();
        model->setProjectMode(app::ProjectMode::overview, 1);
    }

    // The whole page at `width`: the window grows to the page's height so nothing scrolls away.
    void shoot(const char* name, int width, const std::function<void()>& prepare = {}, std::int64_t projectId = 1)
    {
        model->setProjectMode(app::ProjectMode::overview, projectId);
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            // The whole app in that appearance, as the screen's sign takes its colours from it.
            app::applyAppearance(appearance == Appearance::dark ? app::AppearancePreference::dark
                                                                : app::AppearancePreference::light);
            // Lives for one appearance only. The screen is its child, so both go at the end of the
            // pass and the dark pass builds new widgets under the new palette.
            QWidget frame;
            auto [column, toolbar] = galleryColumnWithToolbar(frame, appearance);
            auto* screen = new app::ProjectView(*model, projectId, &frame);
            screen->addPageActions(*toolbar);
            column->addWidget(screen, 1);
            frame.resize(width, 900);
            frame.show();
            settle();
            // Runs after the page has shown and settled, so its edits change a live page and come
            // after the loads of first showing. It is called once per appearance on the same
            // model, so it must bear being run twice, as the erasing and inserting callbacks below
            // do. An empty function is skipped.
            if (prepare) prepare();
            settle();
            auto* page = screen->overview();
            ASSERT_NE(page, nullptr) << name;
            auto* content = page->scrollArea()->widget();
            // The part of the page that the viewport cuts off. With content 1500 high and a
            // viewport of 700, 800 is hidden and the 900 window grows to 1700; the toolbar and
            // other surroundings keep their height. Zero or less means the page already fits.
            const int hidden = content->height() - page->scrollArea()->viewport()->height();
            if (hidden > 0) frame.resize(width, frame.height() + hidden);
            settle();
            saveGalleryShot(frame.grab().toImage(), QStringLiteral("project-overview-"), QString::fromUtf8(name),
                            appearance);
        }
        // The appearance is set for the whole application, so without this the dark of the last
        // pass would carry over into later tests.
        app::applyAppearance(app::AppearancePreference::system);
    }
};

TEST_F(ProjectOverviewGallery, AProjectWithTasks)
{
    shoot("tasks", 1320, [&] {
        // A failed ASSERT returns from this lambda only: the test is marked as failed, but the
        // shots are still taken.
        ASSERT_TRUE(model->store()->taskLists().contains(1));
        ASSERT_TRUE(model->store()->projectHubs().contains(1));
    });
}

TEST_F(ProjectOverviewGallery, AProjectWithTasksOnANarrowWindow)
{
    shoot("narrow", 760);
}

TEST_F(ProjectOverviewGallery, AProjectWithoutTasksStartsHere)
{
    shoot("start-here", 1320, [&] {
        // Both the open Task list and the completed count go, so that nothing is left in the store
        // to say the project has had Tasks.
        model->store()->storeServerList({}, 1);
        model->store()->editCompleteCounts([](IdTable<std::int64_t>& counts) { counts.erase(1); });
    });
}

TEST_F(ProjectOverviewGallery, AServerWithoutAHub)
{
    shoot("hub-unavailable", 1320, [&] {
        // The project is marked as having no hub and its stored hub is dropped too, as the hub
        // loaded when the page first showed would otherwise still be in the store.
        model->store()->editProjectsWithoutHub([](IdSet& projects) { projects.insert(1); });
        model->store()->editProjectHubs([](IdTable<ProjectHub>& hubs) { hubs.erase(1); });
    });
}

// The store changes around the page while the pointer is on What moved's top row and the keyboard
// on a button of the side panel: the inbox and the Task lists change, and the hub brings a newer
// line and another week's pushes. The rows and the sections that stay are the same widgets, the
// new line rising in above them; the motion check watches it in both appearances.
TEST_F(ProjectOverviewGallery, TheStoreChangesUnderThePointerAndTheKeyboard)
{
    model->setProjectMode(app::ProjectMode::overview, 1);
    // The page loads the hub as it first shows.
    std::optional<ProjectHub> sampleHub;
    const auto sampleInbox = model->store()->receivedInbox();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        // Undoes the light pass's edits before the dark page is built, so both passes start from
        // the same lines. In the first pass there is no saved hub yet and nothing to put back.
        if (sampleHub) model->store()->editProjectHubs([&](IdTable<ProjectHub>& hubs) { hubs.insert_or_assign(1, *sampleHub); });
        model->store()->setReceivedInbox(sampleInbox);
        app::applyAppearance(appearance == Appearance::dark ? app::AppearancePreference::dark
                                                            : app::AppearancePreference::light);
        QWidget frame;
        auto [column, toolbar] = galleryColumnWithToolbar(frame, appearance);
        auto* screen = new app::ProjectView(*model, 1, &frame);
        screen->addPageActions(*toolbar);
        column->addWidget(screen, 1);
        frame.resize(1320, 1400);
        frame.show();
        settle();
        auto* page = screen->overview();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(model->store()->projectHubs().contains(1));
        // Saved once, from the first pass, before any line is added. Saving again later could take
        // an edited hub as the sample.
        if (!sampleHub) sampleHub = model->store()->projectHubs().at(1);
        ASSERT_FALSE(sampleHub->lines.empty());
        auto* moved = page->findChild<app::OverviewMoved*>();
        auto* side = page->findChild<app::OverviewSide*>();
        ASSERT_TRUE(moved && side && !moved->rows().empty());
        // A QPointer turns null when its widget is destroyed, which is how the checks after the
        // update tell a kept row from a rebuilt one. A plain pointer would dangle instead.
        const QPointer<app::MovedRow> hovered = moved->rows().front();
        hoverInGallery(*hovered);
        const QPointer<QWidget> people = side->findChild<QWidget*>(QStringLiteral("sidePeople"));
        const QPointer<QWidget> work = side->findChild<QWidget*>(QStringLiteral("sideWork"));
        ASSERT_TRUE(people);
        // The first button found at any depth of the panel takes the focus; with no button the
        // pointer is null and the focus steps are skipped.
        const auto buttons = side->findChildren<QAbstractButton*>();
        const QPointer<QAbstractButton> focused = buttons.empty() ? nullptr : buttons.front();
        // The keyboard is only where the window is active, as under a window manager.
        QApplication::setActiveWindow(&frame);
        if (focused) focused->setFocus(Qt::TabFocusReason);
        settle();

        if (sampleInbox) {
            auto inbox = *sampleInbox;
            inbox.generatedAt = inbox.generatedAt + std::chrono::minutes(1);
            model->store()->setReceivedInbox(inbox);
        }
        // A copy, so the saved sample stays as it was for the next pass and for the restore at the
        // end.
        auto hub = *sampleHub;
        auto line = hub.lines.front();
        // Five minutes later than the newest line and put in front of it, so the list stays newest
        // first: a line at 10:00 gets one at 10:05 above it.
        line.occurredAt = line.occurredAt + std::chrono::minutes(5);
        hub.lines.insert(hub.lines.begin(), line);
        if (hub.recorded) ++hub.recorded->commits;
        model->store()->editProjectHubs([&](IdTable<ProjectHub>& hubs) { hubs.insert_or_assign(1, hub); });
        settle();

        ASSERT_TRUE(hovered) << "the row under the pointer stays";
        ASSERT_GE(moved->rows().size(), 2u);
        // The new line takes index 0, so the hovered row, formerly first, must now be at index 1
        // as the very same widget.
        EXPECT_EQ(moved->rows()[1], hovered.data()) << "below the new line";
        EXPECT_TRUE(people) << "the people section stays";
        if (work) {
            EXPECT_EQ(side->findChild<QWidget*>(QStringLiteral("sideWork")), work.data());
        }
        if (focused) {
            EXPECT_TRUE(focused->hasFocus()) << "the keyboard stays on its button";
        }
        saveGalleryShot(frame.grab().toImage(), QStringLiteral("project-overview-"), QStringLiteral("store-changes"),
                        appearance);
    }
    app::applyAppearance(app::AppearancePreference::system);
    // Puts the sample hub and inbox back in the store after the last pass's edits.
    if (sampleHub) model->store()->editProjectHubs([&](IdTable<ProjectHub>& hubs) { hubs.insert_or_assign(1, *sampleHub); });
    model->store()->setReceivedInbox(sampleInbox);
}

TEST_F(ProjectOverviewGallery, TheRouteStripOfTheSampleProject)
{
    start(model->store()->loadOverview());
    run();
    // The overview is read only after the load has been run; the first project in it supplies the
    // strip.
    ASSERT_TRUE(model->store()->overview());
    ASSERT_FALSE(model->store()->overview()->projects.empty());
    const auto line = model->store()->overview()->projects.front();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        QWidget canvas;
        paintGalleryCanvas(canvas, appearance);
        auto* column = new QVBoxLayout(&canvas);
        // The strip's bleed is taken off the 40 pixel side margin, so its content, not its outer
        // edge, lines up at 40.
        column->setContentsMargins(40 - app::ProjectRoute::bleed, 0, 40 - app::ProjectRoute::bleed, 0);
        auto* route = new app::ProjectRoute(*model, line, 16, &canvas);
        column->addWidget(route);
        // A second strip of the same project, so one image shows the resting and the hovered state
        // together.
        auto* hovered = new app::ProjectRoute(*model, line, 16, &canvas);
        column->addWidget(hovered);
        canvas.resize(1240, 10);
        canvas.show();
        settle();
        // The height of 10 was only a start: once the strips are laid out at full width, the size
        // hint gives the height they need.
        canvas.resize(1240, canvas.sizeHint().height());
        // Needs a project with at least three stops, as the index is not checked.
        hoverInGallery(*hovered->stops()[2]);
        settle();
        saveGalleryShot(canvas.grab().toImage(), QStringLiteral("project-route-"), QStringLiteral("strip"), appearance);
    }
}

// The why block as a lead sees it, which the read-only sample data cannot show: the prompt, a
// brief that runs on, and the same brief expanded.
class ProjectOverviewWhyGallery : public AppGalleryTest {};

TEST_F(ProjectOverviewWhyGallery, TheWhyBlockOfALead)
{
    enterWorkspace();
    ProjectDetail project;
    project.id = 17;
    project.name = "Lobby";
    project.role = ProjectRole::lead;
    const std::string brief =
        "Guests find their way from the street to the lifts without asking: every sign in the lobby is checked "
        "against the floor plan, translated into the four languages the hotel serves, proofread by the client's "
        "team and fitted before the opening week begins.\n\nOut of scope: the car park and the spa, which have "
        "their own contractor.";
    struct Shot {
        const char* name;
        std::optional<std::string> brief;
        bool expanded;
    };
    // The last two shots share one brief and differ only in whether the block is expanded; the
    // first has no brief at all, which brings up the prompt.
    const Shot shots[] = {{"prompt", std::nullopt, false}, {"runs-on", brief, false}, {"expanded", brief, true}};
    for (const auto& shot : shots) {
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            // Set on every pass because one project object serves all shots. The store gets it
            // before the view is built, so the view's own copy and the store agree.
            project.brief = shot.brief;
            model->store()->storeProjectDetail(project);
            QWidget frame;
            paintGalleryCanvas(frame, appearance);
            auto* column = new QVBoxLayout(&frame);
            column->setContentsMargins(0, 0, 0, 0);
            auto* page = new app::ProjectOverviewView(*model, project, {}, &frame);
            column->addWidget(page);
            frame.resize(1100, 700);
            frame.show();
            settle();
            // Toggled only once the page is laid out; the settle after it lets the block reach its
            // new height before it is measured.
            if (shot.expanded) page->toggleWhy();
            settle();
            const QRect why = page->whyBlock()->geometry();
            // The block's lower edge in the frame's coordinates, which sets where the image is
            // cut. An edge at 180 gives an image 204 high, with 24 pixels of space below the
            // block.
            const QPoint bottom = page->whyBlock()->mapTo(&frame, QPoint(0, why.height()));
            saveGalleryShot(frame.grab(QRect(0, 0, frame.width(), bottom.y() + 24)).toImage(),
                            QStringLiteral("project-overview-why-"), QString::fromUtf8(shot.name), appearance);
        }
    }
}

} // namespace
} // namespace kestrove::test
