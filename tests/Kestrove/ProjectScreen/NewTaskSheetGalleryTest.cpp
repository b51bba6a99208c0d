/*
 * Opens real new-task sheets over a plain host widget, once in the light and once in the dark
 * appearance, and saves pictures of them for the gallery. Fixed project data and painted previews
 * fill the sheets, and the images go straight into a sheet's image list with their upload states
 * already set, so no upload has to run. One lambda shows, settles, grabs and checks a sheet; the
 * last sheet goes through it twice, before and after its failed image is removed. The test also
 * fails if the message guard holds anything at the end.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/ProjectScreen/NewTaskImageUploads.h"
#include "Kestrove/ProjectScreen/NewTaskSheet.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using kestrove::Appearance;
using app::NewTaskImage;

// Without labels the field stays unset instead of becoming an empty list, which gives the picture
// of a sheet that has none. The deliverable ids 21 and 22 are the ones the sheets below are opened
// with.
ProjectDetail newTaskGalleryProject(bool labelled)
{
    ProjectDetail project;
    project.id = 1;
    project.name = "Northern Line Signage";
    project.routeColour = RouteColour::orange;
    project.role = ProjectRole::lead;
    project.stages = {{10, "Backlog", StageCategory::backlog, 0}, {11, "Ready", StageCategory::ready, 1}};
    Deliverable signs;
    signs.id = 21;
    signs.letter = "A";
    signs.title = "Platform signs";
    Deliverable maps;
    maps.id = 22;
    maps.letter = "B";
    maps.title = "Station maps";
    project.deliverables = {signs, maps};
    if (labelled)
        project.labels = std::vector{TaskLabel{1, "Design", RouteColour::purple, 0, true, false},
                                     TaskLabel{2, "Bug", RouteColour::red, 1, false, false},
                                     TaskLabel{3, "Research", RouteColour::green, 2, false, false},
                                     TaskLabel{4, "Ops", RouteColour::blue, 3, false, false}};
    return project;
}

std::shared_ptr<const QImage> newTaskGalleryPreview(QColor from, QColor to)
{
    QImage image(160, 110, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 160, 110);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(QColor(255, 255, 255, 160), 6));
    painter.drawLine(20, 80, 140, 30);
    return std::make_shared<const QImage>(image);
}

class NewTaskSheetGalleryTest : public AppModelTest {};

TEST_F(NewTaskSheetGalleryTest, SheetsDrawInBothAppearances)
{
    QtMessageGuard guard;
    enterWorkspace();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        QWidget host;
        app::forceAppearance(host, appearance);
        host.resize(900, 900);
        host.show();
        // A failed ASSERT_TRUE returns from this lambda alone, so one sheet that is never exposed
        // loses its own picture while the test goes on to the next.
        const auto take = [&](app::NewTaskSheet& sheet, const char* name) {
            sheet.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
            // qWait keeps the event loop running, so what the sheet starts on showing has 600 ms
            // to play out before the picture is taken.
            QTest::qWait(600);
            // The field takes the focus with its words selected; the picture shows them plain.
            sheet.titleField()->lineEdit()->deselect();
            QTest::qWait(50);
            const QImage page = sheet.grab().toImage();
            EXPECT_FALSE(page.isNull());
            // A grab is measured in device pixels: at a ratio of 2 the picture is twice sheetWidth
            // wide.
            EXPECT_EQ(page.width(), app::NewTaskSheet::sheetWidth * page.devicePixelRatio());
            saveGalleryShot(page, QStringLiteral("new-task-sheet-"), QLatin1String(name), appearance);
        };

        {
            // The sheet is a local although the host is its parent. Its block ends first, so it
            // takes itself off the host's children before the host would delete them, and it is
            // gone before the next sheet opens.
            app::NewTaskSheet sheet(*model, newTaskGalleryProject(false), std::nullopt, std::nullopt, &host);
            take(sheet, "empty");
        }
        {
            app::NewTaskSheet sheet(*model, newTaskGalleryProject(true), 22, std::nullopt, &host);
            QTest::keyClicks(sheet.titleField()->lineEdit(), QStringLiteral("Draw the interchange arrows"));
            sheet.chooseLabel(3);
            take(sheet, "labels");
        }
        {
            app::NewTaskSheet sheet(*model, newTaskGalleryProject(true), 21, std::nullopt, &host);
            QTest::keyClicks(sheet.titleField()->lineEdit(), QStringLiteral("Replace the faded platform plates"));
            // Image 3 is the sole failure, while 2 and 5 keep uploading. That lets one sheet give
            // both footers: the failure first, then the waiting message once 3 is removed. Image 5
            // has no preview, so the bare tile is pictured too.
            sheet.imageList()->append({
                {"1", "platform-2.jpg", newTaskGalleryPreview(QColor("#2F6FDB"), QColor("#9CC3FF")),
                 NewTaskImage::State::uploaded("s1")},
                {"2", "plate-detail.png", newTaskGalleryPreview(QColor("#E8A33D"), QColor("#7A3E00")),
                 NewTaskImage::State::uploading()},
                {"3", "entrance.heic", newTaskGalleryPreview(QColor("#2E8B57"), QColor("#B7E4C7")),
                 NewTaskImage::State::failed()},
                {"4", "night.jpg", newTaskGalleryPreview(QColor("#3B2F63"), QColor("#C9B8FF")),
                 NewTaskImage::State::uploaded("s4")},
                {"5", "map.tiff", nullptr, NewTaskImage::State::uploading()},
                {"6", "stairs.png", newTaskGalleryPreview(QColor("#8E2C48"), QColor("#F2B8C6")),
                 NewTaskImage::State::uploaded("s6")},
            });
            take(sheet, "images");
            // While uploads run without a failure, the footer says Capture waits.
            sheet.removeImage("3");
            take(sheet, "uploading");
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(guard.takeMessages().empty());
}

} // namespace
} // namespace kestrove::test
