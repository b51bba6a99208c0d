/*
 * Takes the import sheet from empty through reading to its preview, and the drop zone through its
 * keyboard focus, staging a picture of each step in light and dark. The requests wait in the
 * test's transport: the Project's loading is answered from the sample data, the dry run with the
 * JSON built here. Leaving the dry run unanswered for a while is what holds the sheet in its
 * reading state for a picture. Each round has its own sheet over the same model, and at the end of
 * a test no message from Qt may be left.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/ProjectScreen/ImportTasksSheet.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/NlohmannJSON.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QPointer>
#include <QtTest/QTest>

#include <fstream>

namespace kestrove::test {
namespace {

using json = nlohmann::json;

// One created Task as the server writes it. An absent `from` or `parent` is written as null rather
// than left out, and both arms of the choice are made json because a string and nullptr share no
// type.
json importGalleryTask(std::string identifier, std::string title, std::optional<std::string> from,
                     std::optional<std::string> parent, std::string stage, std::string category)
{
    return {{"identifier", identifier},
            {"title", title},
            {"from", from ? json(*from) : json(nullptr)},
            {"stage", {{"name", stage}, {"category", category}}},
            {"deliverable", nullptr},
            {"parent", parent ? json(*parent) : json(nullptr)},
            {"primary_owner", {{"id", 1}, {"name", "Mira Okafor"}, {"initials", "MO"}, {"kind", "human"}}},
            {"readiness_status", "draft"},
            {"checklist_steps", 0},
            {"prerequisites", json::array()}};
}

// What a server answers for a dry run of an Asana export into the sample Project.
json importGalleryDryRun()
{
    // Seven Tasks, the number the button must show later. KV-72 and KV-74 have a parent, which
    // stands before them in the list. KV-76 has its own identifier as `from`, the case in which
    // the preview has no former name to tell.
    const json created = json::array({
        importGalleryTask("KV-71", "Arrival board shows platform changes", "1204882", std::nullopt, "Backlog", "backlog"),
        importGalleryTask("KV-72", "Departure times in the station's zone", "1204883", "KV-71", "Backlog", "backlog"),
        importGalleryTask("KV-73", "Capture sheet keeps pasted images", "1204891", std::nullopt, "Ready", "ready"),
        importGalleryTask("KV-74", "Retry uploads after the connection returns", "1204892", "KV-73", "Ready", "ready"),
        importGalleryTask("KV-75", "Review recordings from the week sign", "1204907", std::nullopt, "Doing",
                        "in_progress"),
        importGalleryTask("KV-76", "Lobby screen dims after hours", "KV-76", std::nullopt, "Backlog", "backlog"),
        importGalleryTask("KV-77", "Sign-in remembers the last server", "1204915", std::nullopt, "Done", "complete"),
    });
    // Three Tasks that were there before. They do not count towards the button's number, which
    // remains 7 and not 10.
    json existing = json::array();
    for (const auto* identifier : {"KV-12", "KV-17", "KV-24"})
        existing.push_back({{"identifier", identifier}, {"title", "Already imported"}, {"from", nullptr},
                            {"matched_by", "earlier_import"}});
    return {{"import",
             {{"dry_run", true},
              {"format", "Asana CSV"},
              {"source_name", "Kestrel Vista roadmap"},
              {"created", created},
              {"existing", existing},
              {"deliverables", json::array({{{"letter", "C"}, {"title", "Platform displays"}}})},
              {"dependency_count", 2},
              {"warnings", json::array({"Row 14 has no name and was left out. Give it a name in the file to "
                                        "import it."})}}}};
}

// Keeps a folder for the file to import and gathers Qt's messages. The fixture does not check
// those messages itself, so a test ends by taking them and comparing with none.
class ImportTasksGallery : public AppModelTest {
protected:
    TemporaryFolder files;
    QtMessageGuard qtMessages;

    // Answers every held request as the sample data does.
    void answerFromSamples()
    {
        const SampleTransport samples;
        // An answer can set off further requests, so the count is looked at again after run(). The
        // limit of 20 rounds ends the loop even if new requests keep coming. The request is copied
        // first, because answering takes it out of the held ones.
        for (int round = 0; round < 20 && transport->heldCount() > 0; ++round) {
            const auto request = transport->held().front();
            transport->respondAt(0, samples.answer(request.method, request.url));
            run();
        }
    }
};

// The sheet empty, with a file read and the dry run's preview, in both appearances, over the
// sample Project.
TEST_F(ImportTasksGallery, EmptyThenPreviewed)
{
    enterWorkspace();
    // The load is started and not waited for: its requests are held, so it can end only once
    // answerFromSamples() has answered them.
    start(model->store()->loadProject(1));
    run();
    answerFromSamples();
    ASSERT_TRUE(model->store()->projectDetails().contains(1));
    // The stream is a temporary and closes at the end of this statement, so the whole file is on
    // disk before the sheet reads it.
    std::ofstream(files.path() / "kestrel-vista-asana.csv") << "Name,Section\nArrival board,Backlog\n";

    for (const auto& [appearance, suffix] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        // Without a parent, so the round deletes it by hand at its end. The QPointer turns null if
        // the sheet goes earlier, and deleting null does nothing.
        QPointer<app::ImportTasksSheet> sheet = new app::ImportTasksSheet(*model, 1);
        app::forceAppearance(*sheet, appearance);
        sheet->show();
        run();
        EXPECT_EQ(sheet->face().title, "Import Tasks into Kestrel Vista");
        stageGalleryScreen(*sheet, QStringLiteral("import-tasks-%1.png").arg(QLatin1String(suffix)), 400);

        sheet->readFile(QString::fromStdString((files.path() / "kestrel-vista-asana.csv").string()));
        // The file is read on a worker, so this waits for the dry run's request to show up. It is
        // then left held while the reading state is staged.
        ASSERT_TRUE(executor->runUntil([&] { return transport->heldCount() > 0; }));
        run();
        stageGalleryScreen(*sheet, QStringLiteral("import-tasks-reading-%1.png").arg(QLatin1String(suffix)), 400);
        ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects/1/tasks/import", 200, importGalleryDryRun().dump()));
        run();
        ASSERT_TRUE(sheet->face().preview);
        EXPECT_EQ(sheet->face().importTitle, "Import 7 Tasks");
        EXPECT_LE(sheet->height(), 760) << "the list scrolls rather than growing the sheet";
        stageGalleryScreen(*sheet, QStringLiteral("import-tasks-preview-%1.png").arg(QLatin1String(suffix)), 400);
        delete sheet.data();
    }
    // Taken after both rounds, so that messages from building, showing and deleting either sheet
    // count.
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
}

// The drop zone the keyboard reaches shows the app's focus mark, kept when the window comes back
// from the file chooser it opened.
TEST_F(ImportTasksGallery, TheDropZoneShowsTheFocusMarkOnlyFromTheKeyboard)
{
    enterWorkspace();
    for (const auto& [appearance, suffix] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        QPointer<app::ImportTasksSheet> sheet = new app::ImportTasksSheet(*model, 1);
        app::forceAppearance(*sheet, appearance);
        sheet->show();
        // Keyboard focus goes to a widget of the active window, so the check of the focus mark has
        // to wait until this window is active.
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.data()));
        run();
        auto* zone = sheet->findChild<QWidget*>(QStringLiteral("dropZone"));
        ASSERT_TRUE(zone);
        expectFocusMarkOnlyFromTheKeyboard(*zone);
        stageGalleryScreen(*sheet, QStringLiteral("import-tasks-focus-%1.png").arg(QLatin1String(suffix)), 400);
        delete sheet.data();
    }
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
}

} // namespace
} // namespace kestrove::test
