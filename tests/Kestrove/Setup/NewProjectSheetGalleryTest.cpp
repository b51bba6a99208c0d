/*
 * Photographs the setup sheets and the no-company view in light and dark, with a few checks that
 * each reached the intended state. One fixture works over sample data that refuses changes; the
 * other holds requests open, so busy states last long enough to be grabbed. Each sheet has its own
 * block: open it in the wanted appearance, type, shoot, delete. In the held fixture the
 * outstanding requests are answered after the deletion, so none carries over into the next block.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Recording/WorkPlaceTiles.h"
#include "Kestrove/Setup/JoinCompanySheet.h"
#include "Kestrove/Setup/NewProjectSheet.h"
#include "Kestrove/Setup/NoCompanyView.h"
#include "Kestrove/Setup/StartCompanySheet.h"
#include "KestroveKit/Records/ProjectCategory.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace kestrove::test {
namespace {

using app::NewProjectSheet;

// Passes any further arguments to the sheet's constructor after the model. The sheet has no owner
// here, so the calling block must delete it; the QPointer turns null if the sheet is destroyed
// some other way, and deleting null does nothing.
template <class Sheet, class... Arguments>
QPointer<Sheet> openSheet(app::AppModel& model, Appearance appearance, Arguments&&... arguments)
{
    QPointer<Sheet> sheet = new Sheet(model, std::forward<Arguments>(arguments)...);
    // Set before show(), so the first painting already has the right appearance.
    app::forceAppearance(*sheet, appearance);
    sheet->show();
    return sheet;
}

void shoot(QWidget& shown, ManualExecutor& executor, const char* name, Appearance appearance)
{
    // Pending work has to finish before the grab, or the picture could show a half-updated sheet.
    settleGallery(executor);
    saveGalleryShot(shown.grab().toImage(), QStringLiteral("setup-sheets-"), QString::fromUtf8(name), appearance);
}

// The sheets over the sample workspace, which refuses every change.
class NewProjectSheetGallery : public SampleGalleryTest {};

TEST_F(NewProjectSheetGallery, TheSheetsOnSampleData)
{
    // Both passes share one model, so whatever the light pass leaves in it is still there for the
    // dark one.
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        {
            auto sheet = openSheet<NewProjectSheet>(*model, appearance, std::nullopt);
            shoot(*sheet, *executor, "new-project-empty", appearance);
            QTest::keyClicks(sheet->nameField()->lineEdit(), QStringLiteral("Website relaunch"));
            QTest::keyClicks(sheet->briefField()->textEdit(),
                             QStringLiteral("Move the public site to the new stack before the spring campaign."));
            shoot(*sheet, *executor, "new-project-filled", appearance);
            // Creating with a valid name and key shows that the refusal comes from the sample data
            // and not from the form. The same sheet then serves for the next picture.
            sheet->create();
            run();
            EXPECT_TRUE(sheet->isVisible()) << "the refusal leaves the sheet in place";
            sheet->nameField()->lineEdit()->clear();
            // The key follows the name until someone types one, so the name "A" suggests the key
            // "A". One character is too short to be valid, which brings up the warning without
            // touching the key field.
            QTest::keyClicks(sheet->nameField()->lineEdit(), QStringLiteral("A"));
            shoot(*sheet, *executor, "new-project-key-warning", appearance);
            delete sheet.data();
        }
        {
            auto sheet = openSheet<app::JoinCompanySheet>(*model, appearance);
            shoot(*sheet, *executor, "join-company-empty", appearance);
            QTest::keyClicks(sheet->field()->lineEdit(), QStringLiteral("KQ7R-2MXD"));
            shoot(*sheet, *executor, "join-company-typed", appearance);
            delete sheet.data();
        }
        {
            auto sheet = openSheet<app::StartCompanySheet>(*model, appearance);
            QTest::keyClicks(sheet->field()->lineEdit(), QStringLiteral("Harbour Hotels"));
            shoot(*sheet, *executor, "start-company-typed", appearance);
            delete sheet.data();
        }
    }
}

// States the read-only sample cannot show: an admin filing the Project, requests under way, and
// someone without a company.
class NewProjectSheetHeldGallery : public AppGalleryTest {};

TEST_F(NewProjectSheetHeldGallery, BusyStatesCategoriesAndTheNoCompanyView)
{
    enterWorkspace(9, 3, CompanyRole::admin);
    ProjectSummary used;
    // With red taken by a Project, red is no longer the first free colour.
    used.routeColour = RouteColour::red;
    model->store()->setProjects({used});
    // These are set before any sheet opens, and the first sheet below is opened with 2, the id of
    // "Clients".
    model->store()->setCategories({{2, "Clients", 0}, {5, "Internal", 1}});
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        {
            auto sheet = openSheet<NewProjectSheet>(*model, appearance, std::optional<std::int64_t>(2));
            QTest::keyClicks(sheet->nameField()->lineEdit(), QStringLiteral("Harbour lobby boards"));
            sheet->create();
            run();
            // The creating flag lasts only while the request is unanswered, so the picture must be
            // taken before the held requests are answered.
            EXPECT_TRUE(sheet->fields().creating);
            shoot(*sheet, *executor, "new-project-creating", appearance);
            delete sheet.data();
            // Answered only after the sheet is gone, so the replies also exercise completion
            // without a sheet.
            answerEveryHeldRequest(*transport, *executor);
        }
        {
            auto sheet = openSheet<NewProjectSheet>(*model, appearance, std::nullopt);
            QTest::keyClicks(sheet->nameField()->lineEdit(), QStringLiteral("Website relaunch"));
            RepositoryFolder site;
            site.root = "/home/ada/code/website";
            site.remote = "https://github.com/larkfield/website.git";
            site.githubRepository = "larkfield/website";
            // Code has to be on for the folder to count: a folder is linked only while that tile
            // is chosen. Design is switched on beside it to show both together.
            sheet->workPlaceTiles()->toggle(WorkPlaceChoice::Tile::code);
            sheet->workPlaceTiles()->toggle(WorkPlaceChoice::Tile::design);
            // Hands the folder over as the result of a pick, so no folder dialog has to open
            // during the test.
            sheet->workPlaceTiles()->take(app::FolderPickResult(site));
            shoot(*sheet, *executor, "new-project-code-folder", appearance);
            delete sheet.data();
            answerEveryHeldRequest(*transport, *executor);
        }
        {
            auto sheet = openSheet<app::JoinCompanySheet>(*model, appearance);
            QTest::keyClicks(sheet->field()->lineEdit(), QStringLiteral("KQ7R-2MXD"));
            sheet->submit();
            run();
            // Guards the picture: if the request had already ended, the shot would show the idle
            // button under the joining name.
            EXPECT_TRUE(sheet->busy());
            shoot(*sheet, *executor, "join-company-joining", appearance);
            delete sheet.data();
            answerEveryHeldRequest(*transport, *executor);
        }
        {
            // The view is placed in a frame of fixed size with a painted canvas behind it. The
            // frame lives on the stack and owns the layout and the view, so this block needs no
            // delete.
            QWidget frame;
            frame.resize(900, 600);
            paintGalleryCanvas(frame, appearance);
            auto* column = new QVBoxLayout(&frame);
            // Without margins the view fills the frame to its edges.
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(new app::NoCompanyView(*model, &frame));
            frame.show();
            shoot(frame, *executor, "no-company", appearance);
        }
    }
}

} // namespace
} // namespace kestrove::test
