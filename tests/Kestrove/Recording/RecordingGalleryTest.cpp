/*
 * Renders the recording sheets, pills, banners, tiles and link section in light and dark and saves
 * a picture of each, checking modality, accessibility and kept controls on the way. Sample records
 * come from the model's store through the fixture's helpers. Views are then built on a canvas or
 * as a dialog, and shoot sizes, settles and grabs them. Sheets go through shootSheet, which adds
 * the modal checks and needs the parent window shown beforehand. Views and canvases are rebuilt
 * for each appearance, so nothing pressed or picked in one pass reaches the next.
 */
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Recording/RecordThisMacSheet.h"
#include "Kestrove/Recording/RecordingSignalPill.h"
#include "Kestrove/Recording/RepositoryLinkSection.h"
#include "Kestrove/Recording/WhereWorkHappensSheet.h"
#include "Kestrove/Recording/WorkPlaceBanner.h"
#include "Kestrove/Recording/WorkPlaceTiles.h"
#include "KestroveKit/Copy/CopyRecording.h"
#include "KestroveKit/Records/MacRecording.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "Platform/Paths.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "tests/support/TestTime.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDialog>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>

namespace kestrove::test {
namespace {

using app::RecordingSheetRow;

// Given to saveGalleryShot along with the shot's own name and its appearance.
const QString prefix = QStringLiteral("recording-");

// Holds the sample records and the shooting steps shared by the tests below. The sheets' parent
// window is a member, so it outlives the sheets the test bodies create on the stack.
class RecordingGallery : public SampleGalleryTest {
protected:
    // Returns a copy, so a test can keep it while the store goes on changing. The same number 1 is
    // passed to WhereWorkHappensSheet and used as the key in the recording memory.
    ProjectDetail sampleProject() { return model->store()->projectDetails().at(1); }

    // A picked folder that agrees with the sample Project: it takes over the Project's GitHub
    // repository and remote, and its marker names the key KV.
    RepositoryFolder sampleFolder()
    {
        const auto project = sampleProject();
        return RepositoryFolder{platform::homeFolder() / "code" / "kestrel-vista", project.githubRepository,
                                std::string("KV"), project.repositoryRemote};
    }

    // One row for each of six row states, so a single picture shows them all. The store must hold
    // at least one Project, because front() on an empty list is undefined.
    std::vector<RecordingSheetRow> sampleRows()
    {
        // The sample Project, and copies of it standing for the person's other Projects.
        std::vector<ProjectSummary> projects;
        const std::vector<std::string> names = {"Kestrel Vista",  "Harbour Lobby Screens", "Birch Signage",
                                                "Larkfield Website", "Field Notes App",    "Ops Handbook"};
        for (std::size_t index = 0; index < names.size(); ++index) {
            auto project = model->store()->projects().front();
            // Each copy needs an id of its own: index 0 keeps the sample's id and index 5 gets
            // that id plus 5. Without the offset all six rows would stand for the same Project.
            project.id += static_cast<std::int64_t>(index);
            // The first row keeps the name it has in the store, so names[0] is there to keep the
            // indexes aligned.
            if (index > 0) project.name = names[index];
            projects.push_back(project);
        }
        const auto home = platform::homeFolder();
        // The order pairs each state with the Project at the same index. The second has a long
        // path and a long note, which shows how a row copes with text that doesn't fit easily.
        const std::vector<RecordingRowState> states = {
            RecordingRowState::recording((home / "code/kestrel-vista").string(), true, std::nullopt),
            RecordingRowState::manual((home / "code/harbour-hotels-lobby-screens-and-signage").string(),
                                      std::string("This folder's hooks belong to another tool. Add one line to "
                                                  "its pre-push hook to record pushes.")),
            RecordingRowState::ready((home / "code/birch").string()),
            RecordingRowState::problem(Copy::Recording::notARepository("Downloads")),
            RecordingRowState::needsFolder(),
            RecordingRowState::skipped(),
        };
        std::vector<RecordingSheetRow> rows;
        // Stops at the shorter list, so adding a state without a matching name drops that row
        // instead of reading past the end.
        for (std::size_t index = 0; index < states.size() && index < projects.size(); ++index)
            rows.push_back({projects[index], states[index]});
        return rows;
    }

    // Passing the canvas to the layout's constructor installs the layout on it and gives the
    // canvas ownership, so callers just add to the returned column.
    static QVBoxLayout* canvasColumn(QWidget& canvas, Appearance appearance, int spacing)
    {
        paintGalleryCanvas(canvas, appearance);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(spacing);
        return column;
    }

    // `change` runs on the shown view, laid out at its height, before the picture is taken.
    void shoot(QWidget& widget, const char* name, Appearance appearance, int width,
               const std::function<void()>& change = {})
    {
        app::forceAppearance(widget, appearance);
        // The width is what counts here. The height of 10 is a starting value that the fitting
        // below replaces.
        widget.resize(width, 10);
        widget.show();
        fitGalleryHeight(widget, *executor);
        // An empty function converts to false, so views without a change are fitted once and
        // photographed.
        if (change) {
            // Room below for what the change opens.
            widget.resize(width, widget.height() + 400);
            settle(50);
            change();
            // Fits a second time, because the change may have opened or closed content and the 400
            // pixels added above must not end up in the picture.
            fitGalleryHeight(widget, *executor);
        }
        settle(50);
        saveGalleryShot(widget.grab().toImage(), prefix, QString::fromUtf8(name), appearance);
    }

    // Shows `sheet` as the app opens it, modal over the window it belongs to, and expects it heard
    // so: a screen reader keeps to the sheet while it is up.
    void shootSheet(QDialog& sheet, const char* name, Appearance appearance, int width)
    {
        // Has to come before the sheet is shown: Qt doesn't apply a new modality to a window that
        // is already visible.
        sheet.setWindowModality(Qt::WindowModal);
        shoot(sheet, name, appearance, width);
        // shoot leaves the sheet open, so its live modal state can be read here. A failed ASSERT
        // leaves this helper only; the calling test carries on with its next sheet.
        ASSERT_TRUE(sheet.isModal()) << name;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&sheet);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Dialog) << name;
        EXPECT_TRUE(face->state().modal) << name;
    }

    // The window the sheets are opened over.
    QWidget window;
};

TEST_F(RecordingGallery, RecordThisMacSheet)
{
    // sampleRows copies the first Project, so an empty store has to end the test here.
    ASSERT_FALSE(model->store()->projects().empty());
    window.show();
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        // Each pass builds new sheets on the stack. They are destroyed before the window and
        // detach themselves from it, so the window never deletes them a second time.
        app::RecordThisMacSheet sheet(*model, sampleRows(), &window);
        shootSheet(sheet, "record-this-computer", appearance, 664);
        app::RecordThisMacSheet empty(*model, {}, &window);
        shootSheet(empty, "record-this-computer-empty", appearance, 664);
    }
}

TEST_F(RecordingGallery, WhereWorkHappensSheet)
{
    window.show();
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        app::WhereWorkHappensSheet none(*model, 1, &window);
        shootSheet(none, "where-work-happens", appearance, 620);
        app::WhereWorkHappensSheet picked(*model, 1, &window);
        // Hands the folder straight to the sheet, so the picked state is reached without a folder
        // chooser opening.
        picked.picked(sampleFolder());
        shootSheet(picked, "where-work-happens-picked", appearance, 620);
    }
}

TEST_F(RecordingGallery, PillsPopoverAndBanners)
{
    const auto project = sampleProject();
    // An hour after the sample's last push.
    wall->set(project.lastPush->at + std::chrono::hours(1));
    MacRecording memory;
    // Keyed by Project id, which is how the popover's content finds the folder for this computer.
    memory.folders[1] = RecordedFolder{sampleFolder().root.string(), "pre-push", false, std::nullopt};
    const auto content = app::recordingPopoverContent(project, memory);
    const auto clock = model->wallClock();
    // Pills and popover get their time through this one function, so the ages they print come from
    // the model's clock and not from the real time of the run.
    const auto now = [clock] { return clock->now(); };
    using K = RecordingSignal::Kind;
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        QWidget canvas;
        auto* column = canvasColumn(canvas, appearance, 12);
        column->addWidget(galleryCaption("Pills", &canvas));
        const std::vector<RecordingSignal> pillSignals = {
            RecordingSignal::recording(project.lastPush->at, std::nullopt), RecordingSignal::plain(K::stopped),
            RecordingSignal::plain(K::notThisMac), RecordingSignal::plain(K::waitingForPush),
            RecordingSignal::plain(K::waitingForDesign), RecordingSignal::plain(K::notRecording)};
        for (const auto& signal : pillSignals)
            column->addWidget(new app::RecordingSignalPillView(signal, content, true, [] {}, now, &canvas), 0,
                              Qt::AlignLeft);
        column->addWidget(galleryCaption("Popover", &canvas));
        // Uses the first signal, the recording one, with the same content as the pills, so popover
        // and pills describe the same state.
        auto* popover = new app::RecordingPopover(pillSignals.front(), content, true, [] {},
                                                  [now](Instant at) { return app::agoText(at, now()); }, &canvas);
        // Turns the popover into an ordinary child widget. As a window of its own it would be
        // missing from the canvas's grab. It is done before the canvas is shown because
        // setWindowFlags hides a widget.
        popover->setWindowFlags(Qt::Widget);
        column->addWidget(popover, 0, Qt::AlignLeft);
        column->addWidget(galleryCaption("Banners", &canvas));
        // The two Ask banners differ in their first flag: the first has a count of 7 and no name,
        // the second names a lead and has a count of 0.
        const std::vector<WorkBanner> banners = {WorkBanner{WorkBanner::Ask{true, std::nullopt, 7}},
                                                 WorkBanner{WorkBanner::Ask{false, std::string("Mira Olsen"), 0}},
                                                 WorkBanner{WorkBanner::ThisMacIsntRecording{}},
                                                 WorkBanner{WorkBanner::FirstArrival{project.lastPush->task, true}}};
        for (const auto& banner : banners)
            column->addWidget(new app::WorkPlaceBannerView(banner, project.name, {}, &canvas));
        shoot(canvas, "pills-and-banners", appearance, 900);
    }
}

TEST_F(RecordingGallery, TilesAndLinkSection)
{
    const auto project = sampleProject();
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        QWidget canvas;
        auto* column = canvasColumn(canvas, appearance, 16);
        column->addWidget(galleryCaption("Work-place tiles", &canvas));
        auto* tiles = new app::WorkPlaceTiles(project.name, project.key, &canvas);
        tiles->setChoice(WorkPlaceChoice{true, true, false});
        tiles->setFolder(sampleFolder());
        column->addWidget(tiles);
        auto* empty = new app::WorkPlaceTiles("", "", &canvas);
        empty->setChoice(WorkPlaceChoice{true, false, false});
        // Feeds in a failed pick, so the second set of tiles shows its warning next to the first
        // set's accepted folder.
        empty->take(RepositoryFolder::Problem{"Downloads"});
        column->addWidget(empty);
        column->addWidget(galleryCaption("Link section", &canvas));
        app::RepositoryLinkSection::Inputs inputs{project.name, project.key, false, "Start recording adds ",
                                                  std::nullopt};
        // Starts without a pick; the change below gives it a failed one while it is on screen.
        auto* problem = new app::RepositoryLinkSection(inputs, app::RepositoryPick{}, {}, executor, &canvas);
        column->addWidget(problem);
        auto* chosen = new app::RepositoryLinkSection(inputs, app::RepositoryPick{sampleFolder()}, {}, executor,
                                                      &canvas);
        column->addWidget(chosen);
        // Takes up the spare height while the canvas is enlarged, so the views above aren't
        // stretched.
        column->addStretch(1);
        // Changes made on the shown views, whose pressed controls stay: a tile turned off and on
        // again.
        shoot(canvas, "tiles-and-link-section", appearance, 640, [&] {
            const auto shownTiles = tiles->findChildren<QAbstractButton*>(QStringLiteral("tile"));
            // The presses below index into this list. A failure here leaves just the lambda, and
            // the picture is still taken.
            ASSERT_EQ(shownTiles.size(), 3);
            for (int press = 0; press < 2; ++press) {
                // Index 1 is the design tile, which starts on: the first press turns it off and
                // the second turns it on again, so the choice ends as it began.
                shownTiles[1]->click();
                settle(50);
            }
            // Compares pointers, so it fails if a press replaced the buttons with new ones, even
            // ones that look the same.
            EXPECT_EQ(tiles->findChildren<QAbstractButton*>(QStringLiteral("tile")), shownTiles);
            EXPECT_TRUE(tiles->choice().code && tiles->choice().design);
            // The instructions opened and closed again, then a folder picked that is no repository,
            // which opens them: the disclosure and the folder button pressed stay.
            const QPointer<QAbstractButton> disclosure =
                problem->findChild<QAbstractButton*>(QStringLiteral("addFileYourself"));
            // A QPointer turns null when its button is deleted, so the checks after the changes
            // can tell a kept button from a rebuilt one without touching freed memory.
            const QPointer<QAbstractButton> choose = problem->findChild<QAbstractButton*>(QStringLiteral("chooseFolder"));
            ASSERT_TRUE(disclosure && choose);
            for (const bool open : {true, false}) {
                disclosure->click();
                settle(50);
                EXPECT_EQ(problem->showsManual(), open);
            }
            problem->setPick(app::RepositoryPick{app::RepositoryPick::NotARepository{"Downloads"}});
            settle(50);
            EXPECT_TRUE(problem->showsManual());
            EXPECT_EQ(problem->findChild<QAbstractButton*>(QStringLiteral("addFileYourself")), disclosure.data());
            EXPECT_TRUE(choose && choose->isVisible());
            // The file written into the chosen folder.
            auto written = inputs;
            written.fileWritten = true;
            chosen->setInputs(written);
            settle(50);
        });
    }
}

} // namespace
} // namespace kestrove::test
