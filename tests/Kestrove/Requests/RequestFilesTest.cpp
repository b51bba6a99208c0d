/*
 * Checks how a request's files are decoded, cached, opened and shown. The decoding and cache tests
 * call their functions directly; the others open a file or show the widget, answer the held
 * download, and look at the copies on disk, the URLs caught, the toasts and the thumbnails. An
 * opening can't end before its download is answered, so answerFile comes before finish. The
 * thumbnail cache is shared by the whole process, so it is cleared around the tests that count its
 * entries.
 */
#include "Kestrove/Requests/RequestFiles.h"

#include "Kestrove/Requests/RequestsModel.h"

#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Files.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Requests/RequestsTestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace kestrove::test {
namespace {

namespace fs = std::filesystem;
using app::RequestFileOpened;

// Draws a plain picture with one quarter in another colour and encodes it in memory, so the
// decoder gets real image bytes of any size without sample files.
std::string requestPictureBytes(int width, int height, const char* format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::yellow);
    // The painter must let go of the image before it is saved, while it still has it as its
    // target.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// Uses lstat, so a symbolic link would be judged itself and not by its target. The mask keeps the
// set-id and sticky bits along with the permissions, so equality with 0600 also rules those out. A
// path that can't be read gives 0, which matches no expected mode.
unsigned requestCopyMode(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// The 4:3 pictures come out at exactly the thumbnail's size. The 3:1 picture is scaled until its
// height fits, leaving the width at about three times that height, with one pixel allowed for
// rounding: it covers the frame and is not cropped here.
TEST(RequestThumbnailDecoding, PicturesDecodeScaledToCoverTheThumbnailWithinTheAllocationLimit)
{
    const auto large = app::decodeRequestThumbnail(requestPictureBytes(2000, 1500, "JPEG"));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->size(), QSize(app::requestThumbnailPixelWidth, app::requestThumbnailPixelHeight));
    const auto wide = app::decodeRequestThumbnail(requestPictureBytes(3000, 1000));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->height(), app::requestThumbnailPixelHeight) << "covers the frame";
    EXPECT_LE(wide->width(), 3 * app::requestThumbnailPixelHeight + 1);
    const auto small = app::decodeRequestThumbnail(requestPictureBytes(40, 30));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(40, 30)) << "a small picture keeps its size";

    // A phone's 17-megapixel photo would take 69 MB whole: decoded scaled, it takes the tile's size.
    const auto photo = app::decodeRequestThumbnail(requestPictureBytes(4800, 3600, "JPEG"));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->size(), QSize(app::requestThumbnailPixelWidth, app::requestThumbnailPixelHeight));
    // 4200 x 4200 at four bytes a pixel is more than the limit allows, and PNG decodes whole.
    EXPECT_FALSE(app::decodeRequestThumbnail(requestPictureBytes(4200, 4200)));
    // What is no picture, or breaks off midway like the SVG below, gives no result at all and not
    // a blank image.
    EXPECT_FALSE(app::decodeRequestThumbnail("%PDF-1.4 no picture"));
    EXPECT_FALSE(app::decodeRequestThumbnail("<svg xmlns='http://www.w3.org/2000/svg'><rect"));
}

TEST(RequestThumbnailCacheTest, TheCacheKeepsTheLatestPicturesWithinItsCost)
{
    app::RequestThumbnailCache::clear();
    QImage picture(app::requestThumbnailPixelWidth, app::requestThumbnailPixelHeight, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // Counts the whole pictures that fit the limit, and twice as many are stored. Were the limit
    // 10 and a picture 3, fits would be 3 and six would go in, so at least three have to be
    // dropped.
    const std::size_t fits = app::RequestThumbnailCache::costLimitBytes / static_cast<std::size_t>(picture.sizeInBytes());
    for (std::size_t index = 0; index < fits * 2; ++index)
        app::RequestThumbnailCache::store(app::requestThumbnailKey(1, static_cast<std::int64_t>(index)), picture);
    EXPECT_LE(app::RequestThumbnailCache::costBytes(), app::RequestThumbnailCache::costLimitBytes);
    EXPECT_LE(app::RequestThumbnailCache::count(), fits);
    // The newest key must be there and the oldest gone, which shows which end the cache drops from
    // and not merely that it shrinks.
    EXPECT_TRUE(app::RequestThumbnailCache::cached(app::requestThumbnailKey(1, static_cast<std::int64_t>(fits * 2 - 1))));
    EXPECT_FALSE(app::RequestThumbnailCache::cached(app::requestThumbnailKey(1, 0)));
    // A null image takes no entry, so a later lookup can't mistake it for a picture.
    app::RequestThumbnailCache::store("null", QImage());
    EXPECT_FALSE(app::RequestThumbnailCache::cached("null"));
    app::RequestThumbnailCache::clear();
}

// Sends downloads to the fake transport, copies to a temporary folder and desktop openings to a
// list, so no test touches the user's cache or starts a program.
class RequestFilesTest : public AppModelTest {
protected:
    TemporaryFolder cache;
    // Read while the fixture is constructed, before SetUp changes the variable.
    QByteArray savedCacheHome = qgetenv("XDG_CACHE_HOME");
    std::vector<QUrl> opened;
    // Stands in for the desktop while the fixture lives. Returning true reports the opening as
    // successful, and the URL is kept for the checks.
    app::ScopedDesktopActions desktop{{[this](const QUrl& url) {
                                           opened.push_back(url);
                                           return true;
                                       },
                                       [](const fs::path&) {}}};
    // Only named in SetUp, not created, so its absence after a test means nothing was written.
    fs::path base;

    void SetUp() override
    {
        AppModelTest::SetUp();
        // Set before enterWorkspace, so what starts from there on finds the temporary folder.
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache.path().string()));
        base = cache.path() / "copies";
        enterWorkspace();
        app::RequestThumbnailCache::clear();
    }
    void TearDown() override
    {
        AppModelTest::TearDown();
        // A null array means the variable was not set, an empty one that it was set to nothing.
        // Telling them apart puts back exactly what was there.
        if (savedCacheHome.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", savedCacheHome);
        app::RequestThumbnailCache::clear();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The request's id is fixed at 12, so records given to the widget must have that id for their
    // downloads to be found.
    static std::string filePath(std::int64_t fileId) { return "concourse_requests/12/files/" + std::to_string(fileId); }
    // Waits until the download is held, as there is nothing to answer before that. A failed ASSERT
    // leaves only this helper, and the test itself goes on.
    void answerFile(std::int64_t fileId, int status, std::string body)
    {
        ASSERT_TRUE(executor->runUntil([&] { return transport->isHeld(HTTPMethod::get, filePath(fileId)); })) << fileId;
        transport->respond(HTTPMethod::get, filePath(fileId), status, std::move(body));
    }
    // Starts the opening and returns without waiting. The anchor may be null, and the copies go
    // under base.
    TaskHandle<RequestFileOpened> open(ConcourseRequestFile file, QWidget* anchor = nullptr)
    {
        return start(app::openRequestFile(QPointer<app::AppModel>(model.get()), 12, std::move(file),
                                          QPointer<QWidget>(anchor), base));
    }
    // Returns failed if the opening never ends, since an unfinished handle has no result to read.
    // The EXPECT has reported it by then.
    RequestFileOpened finish(const TaskHandle<RequestFileOpened>& handle)
    {
        EXPECT_TRUE(executor->runUntil([&] { return handle.done(); }));
        return handle.done() ? handle.result() : RequestFileOpened::failed;
    }
    // Looks exactly one folder deep, as each copy lies in a folder of its own. Directory order is
    // unspecified, so callers must not take the first entry for the first opening.
    std::vector<fs::path> copies() const
    {
        std::vector<fs::path> found;
        if (!fs::exists(base)) return found;
        for (const auto& folder : fs::directory_iterator(base))
            for (const auto& file : fs::directory_iterator(folder.path())) found.push_back(file.path());
        return found;
    }
};

TEST_F(RequestFilesTest, AnAllowedFileIsWrittenPrivatelyUnderItsContentTypesExtensionInANewFolderEachTime)
{
    // Only the last extension is replaced: Plan.final.PDF becomes Plan.final.pdf, with the dot
    // inside the name kept.
    const auto file = requestFile(5, "Plan.final.PDF", "application/pdf");
    auto first = open(file);
    answerFile(5, 200, "%PDF-1.4 plan");
    EXPECT_EQ(finish(first), RequestFileOpened::opened);
    auto second = open(file);
    answerFile(5, 200, "%PDF-1.4 plan");
    EXPECT_EQ(finish(second), RequestFileOpened::opened);

    const auto written = copies();
    ASSERT_EQ(written.size(), 2U);
    EXPECT_NE(written[0].parent_path(), written[1].parent_path()) << "each opening has its own folder";
    for (const auto& path : written) {
        EXPECT_EQ(path.filename(), "Plan.final.pdf");
        EXPECT_EQ(requestCopyMode(path), 0600U);
        EXPECT_EQ(requestCopyMode(path.parent_path()), 0700U);
        EXPECT_EQ(platform::readFile(path), std::optional<std::string>("%PDF-1.4 plan"));
    }
    ASSERT_EQ(opened.size(), 2U);
    // Searches the list and does not compare by position, because the copies come in directory
    // order and the URLs in the order of opening.
    for (const auto& path : written)
        EXPECT_NE(std::find(opened.begin(), opened.end(), QUrl::fromLocalFile(QString::fromStdString(path.string()))),
                  opened.end());
}

TEST_F(RequestFilesTest, AFileTheOpenerRefusesIsOnlyOfferedForSavingWhateverTheClientDeclared)
{
    QWidget window;
    window.show();
    struct Case {
        ConcourseRequestFile file;
        std::string bytes;
    };
    // A script under its own type, a script that claims to be a PNG, and a launcher. The second
    // shows that the declared name and type are not enough to have a file opened.
    const std::vector<Case> cases{
        {requestFile(7, "install.sh", "application/x-shellscript"), "#!/bin/sh\nrm -rf ~"},
        {requestFile(8, "photo.png", "image/png"), "#!/bin/sh\nrm -rf ~"},
        {requestFile(9, "launcher.desktop", "application/x-desktop"), "[Desktop Entry]\nExec=sh"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.file.filename);
        auto opening = open(item.file, &window);
        answerFile(item.file.id, 200, item.bytes);
        QFileDialog* dialog = nullptr;
        // The dialog appears only after the bytes have arrived and been judged. It is found
        // through the window because that was given as the anchor.
        ASSERT_TRUE(executor->runUntil([&] { return (dialog = window.findChild<QFileDialog*>()) != nullptr; }));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // Turning the dialog down still counts as offered: the result tells what was done with the
        // file, not what the user chose.
        dialog->reject();
        EXPECT_EQ(finish(opening), RequestFileOpened::offeredForSaving);
        // Removes this round's dialog, which the next round's search could otherwise find in place
        // of its own.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(copies().empty()) << "nothing written to the private folder";
    EXPECT_TRUE(opened.empty());
}

TEST_F(RequestFilesTest, EveryFailureShowsOneToast)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    ConcourseRequest request = requestFixture(12, ConcourseRequestState::toRead, "2026-03-05T09:00:00Z");
    request.files = {requestFile(2, "notes.pdf", "application/pdf"), requestFile(3, "odd.bin", "application/x-unheard-of"),
                     requestFile(4, "IMAGE.PNG", "IMAGE/PNG")};
    auto* files = new app::RequestFiles(*model, request, &host);
    column->addWidget(files);
    host.show();
    run();
    // IMAGE/PNG in capitals doesn't count as a picture type, so the file gets a row like the other
    // two.
    EXPECT_TRUE(files->thumbnails().empty()) << "no picture by the case-sensitive rule";
    ASSERT_EQ(files->fileRows().size(), 3U);
    EXPECT_EQ(files->fileRows()[2]->accessibleName(), QStringLiteral("IMAGE.PNG"));

    // The two failures differ: here the download itself fails, while the next one arrives whole
    // but has a type that can't be opened. Both must end in the same toast.
    files->fileRows()[0]->click();
    answerFile(2, 500, R"({"error":{"code":"server_error","message":"Broken"}})");
    run();
    files->fileRows()[1]->click();
    answerFile(3, 200, "bytes");
    run();
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"The file didn't open.", "The file didn't open."}));
    EXPECT_EQ(model->toasts().back().tone, app::Tone::error);
    EXPECT_TRUE(opened.empty());
}

TEST_F(RequestFilesTest, ThumbnailsFetchOnceShowFromTheCacheAndStayEmptyQuietly)
{
    ConcourseRequest request = requestFixture(12, ConcourseRequestState::toRead, "2026-03-05T09:00:00Z");
    request.files = {requestFile(1, "screen.png", "image/png"), requestFile(2, "gone.png", "image/png"),
                     requestFile(3, "drawing.svg", "image/svg+xml")};
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* files = new app::RequestFiles(*model, request, &host);
    column->addWidget(files);
    host.show();
    // The SVG gets a tile from its declared type, though its bytes will never decode. A tile is
    // promised before anything is fetched.
    ASSERT_EQ(files->thumbnails().size(), 3U);
    EXPECT_EQ(files->thumbnails()[0]->toolTip(), QStringLiteral("screen.png"));
    answerFile(1, 200, requestPictureBytes(800, 600));
    answerFile(2, 404, R"({"error":{"code":"not_found","message":"Gone"}})");
    answerFile(3, 200, "<svg xmlns='http://www.w3.org/2000/svg'><rect");
    ASSERT_TRUE(executor->runUntil([&] { return !files->thumbnails()[0]->image().isNull(); }));
    run();
    // Decoding runs off the main thread. Without waiting for it to finish, the null images checked
    // next could just be pictures not decoded yet.
    executor->runUntil([] { return offMainWorkInFlight() == 0; });
    run();
    EXPECT_TRUE(files->thumbnails()[1]->image().isNull());
    EXPECT_TRUE(files->thumbnails()[2]->image().isNull());
    EXPECT_TRUE(model->toasts().empty());
    // Only the picture that decoded is kept. The missing and the broken one leave no entry.
    EXPECT_EQ(app::RequestThumbnailCache::count(), 1U);

    // Made again (the detail rebuilt): the picture shows at once, nothing is fetched.
    auto* again = new app::RequestFiles(*model, request, &host);
    column->addWidget(again);
    // A widget added to the layout of a visible window is shown through a queued call, so events
    // must be processed before it is on screen.
    QApplication::processEvents();
    run();
    EXPECT_FALSE(again->thumbnails()[0]->image().isNull());
    EXPECT_EQ(transport->requests(HTTPMethod::get, filePath(1)).size(), 1U);
    EXPECT_EQ(transport->requests(HTTPMethod::get, filePath(2)).size(), 2U) << "a failed one tries again";
}

} // namespace
} // namespace kestrove::test
