/*
 * Draws the overview's panels with sample data in light and dark and saves a picture of each
 * sheet. A sheet is a canvas of fixed width with captioned panels below one another; the fixture's
 * builders make the panels as children of that canvas, and save() lays it out, lets it settle and
 * grabs it. What is asserted is little: the state after a change of counts, and that Qt printed no
 * messages during a test.
 */
#include "Kestrove/Dashboard/ConcourseOffer.h"
#include "Kestrove/Dashboard/OverviewMoved.h"
#include "Kestrove/Dashboard/OverviewNumbers.h"
#include "Kestrove/Dashboard/OverviewSide.h"
#include "Kestrove/Dashboard/OverviewStartHere.h"
#include "Kestrove/Dashboard/RecordingOffer.h"
#include "KestroveKit/Records/CompanyConcourse.h"
#include "tests/Kestrove/Dashboard/OverviewPanelsTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// Shares one fixed `now` among the builders, so that relative times read the same in the pictures
// on every run. The builders return plain pointers whose owner is the parent passed in.
class OverviewPanelsGallery : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    const platform::Instant now = at("2026-03-05T10:00:00Z");

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
    }
    void TearDown() override
    {
        // Widgets given to deleteLater are destroyed here, before the messages are read, so a
        // warning from their destruction still fails the test. The base class is torn down last,
        // after the widgets that refer to its model.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }

    // A canvas of `width` holding captioned panels, one under the other.
    struct Sheet {
        // Owns everything on the sheet: captions and panels are its children and `column` is its
        // layout, so all of it goes when the Sheet leaves scope and `column` must not be deleted
        // on its own.
        std::unique_ptr<QWidget> canvas;
        QVBoxLayout* column = nullptr;

        void add(const char* caption, QWidget* panel)
        {
            column->addWidget(galleryCaption(caption, canvas.get()));
            column->addWidget(panel);
            column->addSpacing(20);
        }
    };
    Sheet sheet(Appearance appearance, int width)
    {
        Sheet made{std::make_unique<QWidget>(), nullptr};
        paintGalleryCanvas(*made.canvas, appearance);
        // Only the width is fixed; save() fits the height to the panels. The side margins take 80
        // pixels, so a sheet of 820 leaves its panels 740.
        made.canvas->setFixedWidth(width);
        made.column = new QVBoxLayout(made.canvas.get());
        made.column->setContentsMargins(40, 24, 40, 24);
        made.column->setSpacing(8);
        return made;
    }
    // The order matters. The stretch takes up spare height so the panels are not pulled apart, the
    // canvas is shown so that its layout is real, and only then is its height fitted and the
    // picture taken, once things have settled. Call it once for a sheet, after the last add().
    void save(Sheet& shown, const char* name, Appearance appearance)
    {
        shown.column->addStretch(1);
        shown.canvas->show();
        fitGalleryHeight(*shown.canvas, *executor);
        settleGallery(*executor, 50);
        saveGalleryShot(shown.canvas->grab().toImage(), QStringLiteral("overview-panels-"), QString::fromUtf8(name),
                        appearance);
    }

    // Builds a line about a Task, dated back from `now`. It writes to made.task without a check,
    // which holds because a Task id is always passed; a line without a Task has to be built with
    // hubLine directly.
    HubLine line(HubLineKind kind, std::chrono::minutes ago, std::int64_t task, const char* title, const char* by)
    {
        HubLine made = hubLine(kind, "2026-03-05T10:00:00Z", task);
        made.occurredAt = now - ago;
        made.task->title = title;
        made.by = HubActor{by, false};
        return made;
    }

    // One line for each of five kinds, newest first, from this minute to three days ago, each with
    // the extra fields its kind can show: a reason, a question's text, a mark that it waits on the
    // user. The "Latest" panel takes the first two by index, so a change of order changes that
    // picture too.
    std::vector<HubLine> movedLines()
    {
        HubLine review = line(HubLineKind::review, 20min, 41, "Gate screens follow the arrivals feed", "Mina Okafor");
        review.waitsOnYou = true;
        HubLine blocked = line(HubLineKind::blocked, 3h, 38, "Lounge board in the new brand colours", "Theo Lind");
        blocked.reason = "Waiting on the font licence";
        HubLine question = line(HubLineKind::question, 26h, 35, "Baggage belt numbers", "Claude");
        question.text = "Should belt numbers show before the flight lands?";
        question.forYou = true;
        // Names request 12 and no Task, so it cannot come from line() and sets its title on the
        // request instead.
        HubLine request = hubLine(HubLineKind::request, "2026-03-02T09:00:00Z", std::nullopt, 12);
        request.request->title = "Bigger clock on the departures board";
        request.by = HubActor{"Ines Duarte", false};
        request.companyName = "Harbour Air";
        request.unread = true;
        return {line(HubLineKind::complete, 0min, 44, "Departures board refreshes every twenty seconds", "Mina Okafor"),
                review, blocked, question, request};
    }

    QWidget* moved(std::optional<ProjectHub> hub, bool unavailable, bool hasTasks, QWidget* parent)
    {
        app::OverviewMoved::Inputs inputs;
        inputs.project = overviewProject();
        inputs.hub = std::move(hub);
        inputs.unavailable = unavailable;
        inputs.hasTasks = hasTasks;
        inputs.now = now;
        return new app::OverviewMoved(*model, inputs, parent);
    }

    // The result is an OverviewNumbers behind a QWidget pointer; the test that changes the counts
    // casts it back, so this must go on returning that type.
    QWidget* numbers(app::OverviewNumbers::Content content, QWidget* parent)
    {
        app::OverviewNumbers::Inputs inputs;
        inputs.project = overviewProject();
        inputs.content = std::move(content);
        inputs.now = now;
        return new app::OverviewNumbers(*model, inputs, parent);
    }

    QWidget* startHere(bool recording, bool concourse, QWidget* parent)
    {
        app::OverviewStartHere::Inputs inputs;
        inputs.project = overviewProject();
        inputs.offersRecording = recording;
        inputs.offersConcourse = concourse;
        inputs.capturePrimary = true;
        return new app::OverviewStartHere(*model, inputs, parent);
    }

    // With a picture there is one Task for each role: 44 is the finished one, 41, in review, is on
    // the way, and 38, in progress, is being worked on. That serves both offers. The lone backlog
    // Task fills none of these roles, so the offer is drawn without its picture.
    std::vector<TaskSummary> offerTasks(bool withPicture)
    {
        if (!withPicture) return {overviewTask(1, StageCategory::backlog)};
        TaskSummary finished = overviewTask(44, StageCategory::complete, "2026-03-04T16:00:00Z");
        finished.title = "Departures board refreshes every twenty seconds";
        TaskSummary review = overviewTask(41, StageCategory::review);
        review.title = "Gate screens follow the arrivals feed";
        TaskSummary working = overviewTask(38, StageCategory::inProgress);
        working.title = "Lounge board in the new brand colours";
        return {finished, review, working};
    }

    ProjectDetail sideProject(bool client)
    {
        ProjectDetail project = overviewProject();
        project.role = ProjectRole::lead;
        project.members = {{1, Person{12, "Theo Lind", "TL", ActorKind::human}, ProjectRole::member},
                           {2, Person{9, "Ada Brandt", "AB", ActorKind::human}, ProjectRole::lead},
                           {3, Person{13, "Mina Okafor", "MO", ActorKind::human}, ProjectRole::admin}};
        // The Project has either a client or a guest among its members, never both, so the two
        // side panels show the two forms that part can take.
        if (client) {
            project.client = ProjectClient{"Harbour Air", true, 2};
        } else {
            project.members.push_back({4, Person{14, "Sam Guest", "SG", ActorKind::human}, ProjectRole::guest});
        }
        project.repositoryRemote = "git@github.com:kestrel/gate-displays.git";
        project.work = ProjectWork{};
        project.work->answer = WorkAnswer::linked;
        project.work->canAnswer = true;
        return project;
    }

    QWidget* side(bool client, QWidget* parent)
    {
        app::OverviewSide::Inputs inputs;
        inputs.project = sideProject(client);
        inputs.canEdit = true;
        HubClient hubClient;
        hubClient.companyName = "Harbour Air";
        hubClient.open = true;
        hubClient.sharedCount = 6;
        // The three people differ in their two optional times: the first has only the former, the
        // second only the latter and the third neither, so each state is drawn once.
        hubClient.people = {{1, "Ines Duarte", "ID", now - 2h, std::nullopt},
                            {2, "Olu Bakare", "OB", std::nullopt, at("2026-03-03T12:00:00Z")},
                            {3, "Pia Storm", "PS", std::nullopt, std::nullopt}};
        // The hub carries the client only when the Project does too, so both sources agree on
        // whether there is one.
        inputs.hub = ProjectHub(now, now, 0, false, {}, {}, HubRecorded{7, 3},
                                client ? std::optional<HubClient>(hubClient) : std::nullopt);
        return new app::OverviewSide(*model, inputs, parent);
    }
};

// The counts go to zero and come back: the quiet line and the cells fade into each other while the
// panel's height, and the caption under it, follow the change.
TEST_F(OverviewPanelsGallery, TheNumbersGoQuietAndCountAgain)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        auto shown = sheet(appearance, 960);
        app::OverviewNumbers::Content counts;
        counts.waitingItems = {inboxItem("q", InboxKind::question, "2026-03-02T10:00:00Z")};
        counts.blocked = 2;
        counts.oldestBlockedAt = at("2026-03-02T10:00:00Z");
        // The concrete type is needed below to read the panel's inputs and to set them again.
        auto* panel = static_cast<app::OverviewNumbers*>(numbers(counts, shown.canvas.get()));
        shown.add("Counts that go to zero and come back", panel);
        shown.column->addWidget(galleryCaption("What stands below", shown.canvas.get()));
        shown.column->addStretch(1);
        // The canvas gets a fixed height here instead of going through save(), so when the panel
        // shrinks, the caption below moves up and the stretch takes the room that is left.
        shown.canvas->resize(960, 320);
        shown.canvas->show();
        settleGallery(*executor, 50);
        auto inputs = panel->inputs();
        // Keeps the first counts, since `inputs` is about to lose its content; setting them again
        // must bring the cells back.
        const auto counted = inputs;
        inputs.content = {};
        panel->setInputs(inputs);
        // Lets the change play out before the state is checked and the picture taken, which would
        // otherwise catch the fade half way.
        settleGallery(*executor, 50);
        EXPECT_TRUE(panel->quiet());
        saveGalleryShot(shown.canvas->grab().toImage(), QStringLiteral("overview-panels-"),
                        QStringLiteral("numbers-gone-quiet"), appearance);
        panel->setInputs(counted);
        settleGallery(*executor, 50);
        // Waiting and blocked: no request count was set, so there is no third cell.
        EXPECT_EQ(panel->cells().size(), 2u);
    }
}

TEST_F(OverviewPanelsGallery, Panels)
{
    // Set before any panel is built, under the id of the sample Project, so that the portal
    // pictures carry the brand and its colour from the start.
    model->store()->setProjectConcourse({{7, harbourAirConcourse("#2D66B8")}});

    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        auto movedSheet = sheet(appearance, 820);
        const auto lines = movedLines();
        movedSheet.add("Since you last looked",
                       moved(ProjectHub(now, at("2026-03-05T07:40:00Z"), 5, false, lines, {}, std::nullopt,
                                        std::nullopt),
                             false, true, movedSheet.canvas.get()));
        // The same kind of panel with the hub's `latest` flag set, which changes the heading and
        // makes the rows quiet.
        movedSheet.add("Latest",
                       moved(ProjectHub(now, now, 0, true, {lines[0], lines[1]}, {}, std::nullopt, std::nullopt),
                             false, true, movedSheet.canvas.get()));
        movedSheet.add("Nothing moved", moved(ProjectHub(now, now, 0, false, {}, {}, std::nullopt, std::nullopt),
                                              false, true, movedSheet.canvas.get()));
        // No hub and the unavailable flag set: the panel says that the server does not tell what
        // moved, which differs from the empty hub above it.
        movedSheet.add("No hub on this server", moved(std::nullopt, true, true, movedSheet.canvas.get()));
        save(movedSheet, "moved", appearance);

        auto numbersSheet = sheet(appearance, 960);
        app::OverviewNumbers::Content counts;
        counts.waitingItems = {inboxItem("r", InboxKind::review, "2026-03-01T10:00:00Z"),
                               inboxItem("q", InboxKind::question, "2026-03-02T10:00:00Z")};
        counts.blocked = 3;
        counts.oldestBlockedAt = at("2026-03-02T10:00:00Z");
        counts.requests = 2;
        counts.company = "Harbour Air";
        numbersSheet.add("Three counts", numbers(counts, numbersSheet.canvas.get()));
        // Leaves the requests unset, not zero, so this panel has two cells, and the blocked one
        // shows its empty state.
        app::OverviewNumbers::Content oneCount;
        oneCount.waitingItems = {inboxItem("q", InboxKind::question, "2026-03-02T10:00:00Z")};
        numbersSheet.add("One waiting, nothing blocked", numbers(oneCount, numbersSheet.canvas.get()));
        numbersSheet.add("Nothing to count", numbers({}, numbersSheet.canvas.get()));
        // The fixed width of 420 holds against the column, which would otherwise stretch the panel
        // to the sheet's 880, and so forces the narrow layout.
        auto* narrow = numbers(counts, numbersSheet.canvas.get());
        narrow->setFixedWidth(420);
        numbersSheet.add("Narrow", narrow);
        save(numbersSheet, "numbers", appearance);
        auto startSheet = sheet(appearance, 820);
        startSheet.add("Three steps", startHere(true, true, startSheet.canvas.get()));
        startSheet.add("One step", startHere(false, false, startSheet.canvas.get()));
        auto* narrowStart = startHere(true, false, startSheet.canvas.get());
        narrowStart->setFixedWidth(420);
        startSheet.add("Narrow", narrowStart);
        save(startSheet, "start-here", appearance);

        auto offersSheet = sheet(appearance, 900);
        offersSheet.add("Client portal", new app::ConcourseOffer(*model, {overviewProject(), offerTasks(true), {}},
                                                                 offersSheet.canvas.get()));
        offersSheet.add("Recording",
                        new app::RecordingOffer(*model, {overviewProject(), offerTasks(true)}, offersSheet.canvas.get()));
        offersSheet.add("Recording, nothing in progress",
                        new app::RecordingOffer(*model, {overviewProject(), offerTasks(false)}, offersSheet.canvas.get()));
        // At 520 the picture no longer fits beside the copy and goes below it.
        auto* stacked = new app::ConcourseOffer(*model, {overviewProject(), offerTasks(true), {}}, offersSheet.canvas.get());
        stacked->setFixedWidth(520);
        offersSheet.add("Narrow", stacked);
        save(offersSheet, "offers", appearance);

        auto sideSheet = sheet(appearance, 880);
        // A plain widget holds both side panels, because a sheet takes one widget for each
        // caption. Two panels of 368 and the gap of 56 make 792, which fits the 800 that a sheet
        // of 880 leaves between its margins; a wider panel or gap needs a wider sheet.
        auto* columns = new QWidget(sideSheet.canvas.get());
        auto* row = new QHBoxLayout(columns);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(56);
        auto* withClient = side(true, columns);
        withClient->setFixedWidth(368);
        auto* withoutClient = side(false, columns);
        withoutClient->setFixedWidth(368);
        // Aligned to the top, so the shorter panel keeps its own height and both begin on the same
        // line.
        row->addWidget(withClient, 0, Qt::AlignTop);
        row->addWidget(withoutClient, 0, Qt::AlignTop);
        row->addStretch(1);
        sideSheet.add("With a client, without one", columns);
        save(sideSheet, "side", appearance);
    }
}

} // namespace
} // namespace kestrove::test
