/*
 * Renders task pages in light and dark and saves a shot of each state of their images: at rest,
 * hovered, uploading, open in the viewer, and with files held over a task that has none. Each pass
 * shows a frame around a TaskDetailView, brings the images section into the wanted state, lets it
 * settle and grabs the widget. The expectations cover the state that a shot depends on, such as
 * loaded tiles. The model is shared by both passes of a test, so what a pass opens in it has to be
 * closed again.
 */
#include "Kestrove/Images/TaskImagePicture.h"
#include "Kestrove/Images/TaskImageViewer.h"
#include "Kestrove/Inspector/TaskImagesSection.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/TaskPage/TaskDetailView.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QApplication>
#include <QBuffer>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using kestrove::Appearance;

// The sample Task whose page carries three images.
constexpr std::int64_t imagesGalleryTaskId = 24;

// A page on the canvas, as the workspace's detail column shows it.
class TaskImagesGalleryFrame final : public QWidget {
public:
    TaskImagesGalleryFrame(app::AppModel& model, Appearance appearance, std::int64_t taskId = imagesGalleryTaskId)
    {
        paintGalleryCanvas(*this, appearance);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        page = new app::TaskDetailView(model, taskId, this);
        column->addWidget(page, 1);
    }
    // Owned by the frame as its Qt parent, so it is valid only as long as the frame and must not
    // be deleted separately.
    app::TaskDetailView* page = nullptr;
};

std::string galleryUploadBytes(QColor colour)
{
    QImage image(640, 420, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(QRect(40, 40, 260, 340), colour.darker(130));
    painter.fillRect(QRect(340, 40, 260, 160), colour.lighter(120));
    // Painting has to be finished before the image is encoded below.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

class TaskImagesGalleryTest : public SampleGalleryTest {
protected:
    void save(QWidget& widget, const QString& name, Appearance appearance)
    {
        saveGalleryShot(widget.grab().toImage(), QStringLiteral("task-images-"), name, appearance);
    }
    bool tilesLoaded(app::TaskImagesSection& section)
    {
        // Without the check for empty, a section with no tiles would count as loaded, since all_of
        // is true for an empty range, and the wait would end at once.
        const auto tiles = section.tiles();
        return !tiles.empty() && std::all_of(tiles.begin(), tiles.end(), [](app::TaskImageTile* tile) {
                   return tile->picture()->picture() != nullptr;
               });
    }
};

TEST_F(TaskImagesGalleryTest, TheSampleTasksImagesAnUploadAndTheViewerInBothAppearances)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        TaskImagesGalleryFrame frame(*model, appearance);
        frame.resize(1240, 900);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        settle();
        auto* section = frame.page->imagesSection();
        ASSERT_NE(section, nullptr);
        ASSERT_EQ(section->tiles().size(), 3u);
        // Tiles get their pictures some time after they appear; a shot taken earlier could show
        // them without.
        ASSERT_TRUE(executor->runUntil([&] { return tilesLoaded(*section); }));
        settle();
        save(frame, QStringLiteral("section"), appearance);
        // The pointer over the first tile: lifted over its shadow, its remove button shown.
        auto* tile = section->tiles().front();
        // The event is made by hand, so the shot does not depend on where the real pointer is. The
        // three positions are relative to the tile, to its window and to the screen.
        QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), tile->mapToGlobal(QPointF(20, 20)));
        QApplication::sendEvent(tile, &enter);
        settle();
        // Mapped to the frame, whose coordinates grab expects, and grown by 24 pixels on each side
        // so that the shadow around the tile is in the shot.
        const QRect around = QRect(tile->mapTo(&frame, QPoint()), tile->size()).adjusted(-24, -24, 24, 24);
        saveGalleryShot(frame.grab(around).toImage(), QStringLiteral("task-images-"), QStringLiteral("hovered"), appearance);
        // Ends the hover, which would otherwise still show in the shots that follow.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(tile, &leave);
        settle();

        // Two images on their way, their previews decoded, their requests not yet sent (the
        // executor has not run since).
        const std::vector<app::IncomingImage> sent{{"lobby-draft.png", galleryUploadBytes(QColor("#2F6FDE"))},
                                                   {"route-map.png", galleryUploadBytes(QColor("#4CA65A"))}};
        section->addIncoming(sent);
        auto state = section->state();
        ASSERT_EQ(state->uploads.size(), 2u);
        // The previews are filled in by hand, as the work that would run on the executor has not
        // started. uploads is taken to be in the order of sent, so index i pairs each preview with
        // its own bytes.
        for (std::size_t i = 0; i < sent.size(); ++i)
            state->uploads[i].preview = std::make_shared<const QImage>(
                app::TaskImageCache::thumbnail(sent[i].data, app::TaskImageCache::pixelLength(app::TaskImageCache::Size::tile)));
        // Writing to the state's fields tells nobody; the section hears of the previews through
        // this call.
        state->notify();
        // Gives Qt's event loop 400 ms to paint and animate without running the executor, which
        // keeps the uploads unsent for the shot.
        QTest::qWait(400);
        save(frame, QStringLiteral("uploading"), appearance);
        run();
        settle();

        // The viewer over the page, on the second image.
        const TaskDetail* task = frame.page->detail();
        ASSERT_NE(task, nullptr);
        // The index counts from 0, so 1 is the second image.
        model->openImageViewer(*task, 1);
        auto* viewer = new app::TaskImageViewer(*model, &frame);
        viewer->setGeometry(frame.rect());
        viewer->show();
        // Waits for a picture and for the end of loading, so the shot does not catch the viewer
        // halfway.
        ASSERT_TRUE(executor->runUntil([&] { return viewer->picture() != nullptr && !viewer->loading(); }));
        settle();
        save(frame, QStringLiteral("viewer"), appearance);
        // The model outlives this pass: an open viewer or leftover toasts would carry over into
        // the next appearance.
        model->closeImageViewer();
        delete viewer;
        model->setToasts({});
    }
}

TEST_F(TaskImagesGalleryTest, FilesHeldOverATaskWithoutImagesInBothAppearances)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        // Task 59 takes the place of the default one with three images; the check of face().empty
        // below stops the test if it should ever have some.
        TaskImagesGalleryFrame frame(*model, appearance, 59);
        frame.resize(1240, 900);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        settle();
        auto* section = frame.page->imagesSection();
        ASSERT_NE(section, nullptr);
        ASSERT_TRUE(section->face().empty);
        // Sets the state directly, so no drag has to be simulated.
        section->setDropping(true);
        settle();
        save(frame, QStringLiteral("dropping"), appearance);
    }
}

} // namespace
} // namespace kestrove::test
