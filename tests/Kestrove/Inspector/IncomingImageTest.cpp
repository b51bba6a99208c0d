/*
 * Checks how images reach the program from files, the clipboard and a drop. Files are first judged
 * by name and size, which yields toasts for the refused ones, and the rest are then read in the
 * order given. The fixture supplies real files in a temporary folder and runs the asynchronous
 * read to its end on the test executor. The clipboard, drop and chooser tests call plain functions
 * and need no model.
 */
#include "Kestrove/Inspector/IncomingImage.h"

#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <QFile>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrove::test {
namespace {

using app::ImageFileFacts;
using app::IncomingImage;

class IncomingImageTest : public AppModelTest {
protected:
    TemporaryFolder files;

    // Creates a file of exactly the given size. Up to 64 bytes it is filled with the given
    // character, so the content can be compared. Larger files are only stretched to their length,
    // which keeps the 20 MB cases cheap, and their content is not set by fill. The file closes on
    // return, so its bytes are written out before anything reads it.
    QUrl file(const std::string& name, qint64 size, char fill = 'x')
    {
        const auto path = QString::fromStdString((files.path() / name).string());
        QFile written(path);
        EXPECT_TRUE(written.open(QIODevice::WriteOnly));
        if (size <= 64)
            written.write(QByteArray(static_cast<qsizetype>(size), fill));
        else
            EXPECT_TRUE(written.resize(size));
        return QUrl::fromLocalFile(path);
    }

    // Builds a URL without creating anything, for a file that should not exist or for a path the
    // test makes itself.
    QUrl missing(const std::string& name) const
    {
        return QUrl::fromLocalFile(QString::fromStdString((files.path() / name).string()));
    }

    // The read is asynchronous, so the executor has to run until it is done before the result can
    // be taken.
    std::vector<IncomingImage> read(std::vector<QUrl> urls)
    {
        auto reading = start(app::readImageFiles(std::move(urls), QPointer<app::AppModel>(model.get())));
        EXPECT_TRUE(executor->runUntil([&] { return reading.done(); }));
        return reading.result();
    }

    std::vector<std::pair<std::string, app::Tone>> toasts() const
    {
        std::vector<std::pair<std::string, app::Tone>> shown;
        for (const auto& toast : model->toasts()) shown.emplace_back(toast.message, toast.tone);
        return shown;
    }
};

// The limit is 20 * 1024 * 1024 = 20,971,520 bytes and is itself allowed; one byte more is
// refused. The extension is matched without regard to case, a bare "png" has none, and an unknown
// size does not rule a file out.
TEST(IncomingImageFiles, ExtensionsAndTheTwentyMegabyteLimitDecideWhatIsRead)
{
    struct Case {
        ImageFileFacts file;
        bool accepted;
    };
    const std::vector<Case> cases{
        {{"a.PNG", 10}, true},
        {{"photo.heic", std::nullopt}, true},
        {{"scan.tiff", 20'971'520}, true},
        {{"scan.tif", 20'971'521}, false},
        {{"notes.pdf", 10}, false},
        {{"png", 10}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(app::acceptsImageFile(c.file), c.accepted) << c.file.filename;

    // Two oversized files give one message, since it names no file, and the repeated notes.pdf
    // gives one as well. The size message leads, and a.txt comes before notes.pdf although it was
    // passed later.
    EXPECT_EQ(app::imageFileProblems({{"notes.pdf", 1}, {"big.png", 30'000'000}, {"notes.pdf", 2},
                                      {"a.txt", 1}, {"huge.jpg", 40'000'000}, {"fine.gif", 1}}),
              (std::vector<std::string>{
                  "Images can be up to 20 MB.",
                  "a.txt isn't an image Kestrove can show. Use PNG, JPEG, GIF, WebP, HEIC or TIFF.",
                  "notes.pdf isn't an image Kestrove can show. Use PNG, JPEG, GIF, WebP, HEIC or TIFF."}));
}

TEST_F(IncomingImageTest, ReadsTheAcceptedFilesInOrderAndToastsEachProblemOnceBeforeAnyRead)
{
    // The oversized over.gif stands after gone.png, yet its toast is expected first: names and
    // sizes are judged for the whole list before the first read. The missing file passes that
    // check and fails only when read, hence the error tone instead of attention.
    const auto images = read({file("b.PNG", 3, 'b'), file("notes.pdf", 3), file("exact.jpg", 20'971'520),
                              missing("gone.png"), file("notes.pdf", 3), file("over.gif", 20'971'521),
                              file("a.webp", 2, 'a')});
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0], (IncomingImage{"b.PNG", "bbb"}));
    EXPECT_EQ(images[1].filename, "exact.jpg");
    EXPECT_EQ(images[1].data.size(), 20'971'520u);
    EXPECT_EQ(images[2], (IncomingImage{"a.webp", "aa"}));
    EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, app::Tone>>{
                            {"Images can be up to 20 MB.", app::Tone::attention},
                            {"notes.pdf isn't an image Kestrove can show. Use PNG, JPEG, GIF, WebP, HEIC or TIFF.",
                             app::Tone::attention},
                            {"gone.png could not be read. No such file or directory", app::Tone::error}}));
}

TEST_F(IncomingImageTest, AFolderOrPipeNamedLikeAnImageIsNeverReadAsOne)
{
    // A folder with an image extension passes the name check, so it has to be caught at the read.
    // That failure must not keep ok.png from being read.
    std::filesystem::create_directory(files.path() / "folder.png");
    const auto images = read({missing("folder.png"), file("ok.png", 1)});
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].filename, "ok.png");
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0].first, "folder.png could not be read. It is not a regular file.");
}

TEST(IncomingImageClipboard, FilesWinOverAPictureAndAPictureBecomesOnePNG)
{
    // With files and a picture on the clipboard, only the files are taken. The web address between
    // them is skipped and the order of the local ones is kept.
    QMimeData both;
    both.setUrls({QUrl::fromLocalFile("/tmp/one.png"), QUrl("https://example.test/two.png"),
                  QUrl::fromLocalFile("/tmp/three.jpg")});
    both.setImageData(QImage(4, 4, QImage::Format_RGB32));
    auto pasted = app::readPasteboardImages(&both);
    EXPECT_EQ(pasted.files, (std::vector<QUrl>{QUrl::fromLocalFile("/tmp/one.png"),
                                               QUrl::fromLocalFile("/tmp/three.jpg")}));
    EXPECT_TRUE(pasted.images.empty());

    QMimeData picture;
    // Width and height differ, so the decoded size below would also reveal swapped dimensions.
    QImage image(6, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    picture.setImageData(image);
    pasted = app::readPasteboardImages(&picture);
    EXPECT_TRUE(pasted.files.empty());
    ASSERT_EQ(pasted.images.size(), 1u);
    EXPECT_EQ(pasted.images[0].filename, "Pasted image.png");
    // PNG data starts with the byte 0x89 followed by the letters PNG. The hex escape ends before
    // the P because P is no hex digit.
    EXPECT_EQ(pasted.images[0].data.substr(0, 4), "\x89PNG");
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(pasted.images[0].data)).size(), QSize(6, 3));

    QMimeData words;
    words.setText("words");
    pasted = app::readPasteboardImages(&words);
    EXPECT_TRUE(pasted.files.empty() && pasted.images.empty());

    struct Case {
        const char* name;
        bool image;
        std::vector<QUrl> urls;
        bool canPaste;
    };
    // Text is set in each row, so text alone must not enable pasting. The test for pasting is
    // looser than the read above: a lone web link is enough for a yes.
    for (const auto& c : std::vector<Case>{{"text only", false, {}, false},
                                           {"a picture", true, {}, true},
                                           {"a web link", false, {QUrl("https://example.test")}, true}}) {
        QMimeData data;
        data.setText("words");
        if (c.image) data.setImageData(QImage(2, 2, QImage::Format_RGB32));
        if (!c.urls.empty()) data.setUrls(QList<QUrl>(c.urls.begin(), c.urls.end()));
        EXPECT_EQ(app::canPasteImages(&data), c.canPaste) << c.name;
    }
    // A null pointer is allowed and means that there is nothing to paste.
    EXPECT_FALSE(app::canPasteImages(nullptr));
}

TEST(IncomingImageDrops, OnlyFileURLsAreTakenEachOnItsOwn)
{
    std::vector<QUrl> handed;
    const auto take = [&](const QUrl& url) { handed.push_back(url); };
    QMimeData links;
    links.setText("https://example.test/a.png");
    links.setUrls({QUrl("https://example.test/a.png")});
    // The result tells whether a local file was handed over. A web link gives false even though it
    // ends in .png, and the callback is not called.
    EXPECT_FALSE(app::loadDroppedImageURLs(links, take));
    EXPECT_TRUE(handed.empty());

    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile("/tmp/b.png"), QUrl("https://example.test/x"),
                     QUrl::fromLocalFile("/tmp/a.png")});
    EXPECT_TRUE(app::loadDroppedImageURLs(dropped, take));
    // The callback gets the files in the order of the drop, b before a, with the web link between
    // them left out.
    EXPECT_EQ(handed, (std::vector<QUrl>{QUrl::fromLocalFile("/tmp/b.png"), QUrl::fromLocalFile("/tmp/a.png")}));
}

TEST(IncomingImageChooser, OffersTheImageTypesInOrder)
{
    // One type can stand for several extensions: the filter below lists both jpg and jpeg, and
    // both tif and tiff. Both lists are compared in order, so a new image type has to be added to
    // each expectation at its place.
    EXPECT_EQ(app::imageContentTypes(), (QStringList{"image/png", "image/jpeg", "image/gif", "image/webp",
                                                     "image/heic", "image/heif", "image/tiff"}));
    EXPECT_EQ(app::imageFileNameFilter(), "Images (*.png *.jpg *.jpeg *.gif *.webp *.heic *.heif *.tif *.tiff)");
}

} // namespace
} // namespace kestrove::test
