/*
 * Checks how a question's files are named, measured, previewed and opened, from pure functions up
 * to widgets fetching through a test transport. A full strip fetches its pictures as soon as it is
 * built and turns them into thumbnails, while chips and compact names fetch only when clicked.
 * Opening a file gets its bytes, from the store if they were fetched before, then either writes a
 * private copy and hands it to the desktop or offers a save dialog. The fixture points the cache
 * folder at a temporary one and records what the desktop is asked to open, so nothing is really
 * launched. Task 17 and question 88 are used throughout and must match filePath().
 */
#include "Kestrove/Decisions/QuestionFiles.h"

#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Files.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QPainter>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace kestrove::test {
namespace {

namespace fs = std::filesystem;
using app::QuestionThumbnailState;

// An empty type is filled in from the image flag, so a test passes one only when the two should
// differ from the usual pair. The size is fixed at 2048 bytes, which a chip shows as "2 KB".
QuestionFile questionFileFixture(std::int64_t id, std::string name, bool image, std::string type = {})
{
    if (type.empty()) type = image ? "image/png" : "application/pdf";
    return QuestionFile{id, std::move(name), std::move(type), 2048, image};
}

// A picture of the size given, as `format` bytes; its left half red, its right half blue.
std::string questionPictureBytes(int width, int height, const char* format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    // The blue part takes whatever the halving left over, so an odd width is still fully painted:
    // 5 pixels give 2 red and 3 blue.
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    // Painting must be finished before the image is read for saving.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// A JPEG whose EXIF orientation says: turn 90 degrees clockwise to show.
std::string questionJpegTurnedClockwise(int width, int height)
{
    const std::string jpeg = questionPictureBytes(width, height, "JPEG");
    // The length is given because the literal holds zero bytes, at the first of which a plain
    // string constructor would stop. It adds up as 8 for the header, 2 for the count, 12 for the
    // entry and 4 to close the directory, 26 in all.
    const std::string tiff("MM\x00\x2a\x00\x00\x00\x08"   // big-endian header, first directory at 8
                           "\x00\x01"                     // one entry
                           "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00" // Orientation = 6
                           "\x00\x00\x00\x00",
                           26);
    const std::string payload = std::string("Exif\x00\x00", 6) + tiff;
    // A JPEG segment's length counts its own two bytes but not the marker before it. Here that is
    // 6 + 26 + 2 = 34, stored high byte first as 0 and 34.
    const auto length = static_cast<int>(payload.size() + 2);
    std::string segment = "\xFF\xE1";
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xFF);
    // The segment goes straight after the two-byte start-of-image marker, where readers look for
    // EXIF, and the rest of the picture follows unchanged.
    return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

// Gives the permission bits without the file type. lstat reports on a link itself rather than its
// target, and a missing path gives 0, which matches none of the modes expected below.
unsigned questionCopyMode(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

TEST(QuestionFilesModel, SafeNamesKeepOnlyAPlainLastComponent)
{
    // What follows the last slash is kept, colons become hyphens and leading dots are dropped,
    // while dots further in stay. When nothing is left, as with "...", an empty name or "folder/",
    // the name becomes "File".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"notes.pdf", "notes.pdf"},
        {"plan:v2:final.pdf", "plan-v2-final.pdf"},
        {"../../etc/passwd", "passwd"},
        {"folder/sub/whiteboard.png", "whiteboard.png"},
        {"..hidden.png", "hidden.png"},
        {"...", "File"},
        {"", "File"},
        {"folder/", "File"},
        {"a.b..c", "a.b..c"},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(app::questionFileSafeName(name), safe) << name;
}

TEST(QuestionFilesModel, SizesReadInDecimalUnits)
{
    // Units step by 1000 and the rounded number picks the unit: 999,499 stays at 999 KB, but
    // 999,500 would round to 1000 KB and so reads 1 MB. Kilobytes have no decimals, megabytes up
    // to one and gigabytes up to two, with trailing zeros dropped, so 20,971,520 reads 21 MB. Zero
    // and one have wordings of their own.
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "Zero KB"},          {1, "1 byte"},           {999, "999 bytes"},       {1000, "1 KB"},
        {1499, "1 KB"},          {1500, "2 KB"},          {245'000, "245 KB"},      {999'499, "999 KB"},
        {999'500, "1 MB"},       {1'234'567, "1.2 MB"},   {20'971'520, "21 MB"},    {1'000'000, "1 MB"},
        {1'230'000'000, "1.23 GB"}, {1'200'000'000, "1.2 GB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(app::questionFileSizeText(bytes), text) << bytes;
}

TEST(QuestionFilesModel, PicturesComeFirstAndNamesCarryTheirSeparators)
{
    const auto first = questionFileFixture(1, "a.png", true);
    const auto pdf = questionFileFixture(2, "notes.pdf", false);
    const auto second = questionFileFixture(3, "b.png", true);
    // The PDF sits between the pictures on purpose: the pictures and others lists split the files,
    // while names keeps the given order and puts a comma after all but the last.
    const auto look = app::questionFilesLook({first, pdf, second});
    EXPECT_EQ(look.pictures, (std::vector<QuestionFile>{first, second}));
    EXPECT_EQ(look.others, (std::vector<QuestionFile>{pdf}));
    EXPECT_EQ(look.symbol, "paperclip");
    EXPECT_EQ(look.names, (std::vector<std::string>{"a.png,", "notes.pdf,", "b.png"}));

    // One file that is no picture is enough for the paperclip; "photo" needs pictures only.
    EXPECT_EQ(app::questionFilesLook({first, second}).symbol, "photo");
    EXPECT_EQ(app::questionFilesLook({pdf}).names, std::vector<std::string>{"notes.pdf"});
    EXPECT_EQ(app::questionFileOpenHelp("a.png"), "Open a.png");
    EXPECT_EQ(app::questionFilePictureLabel("a.png"), "Picture a.png");
}

TEST(QuestionFilesModel, AHeldImageWinsOverAnEarlierFailure)
{
    // The arguments are whether an image is held, then whether loading failed. A failure counts
    // only while there is no image to show.
    EXPECT_EQ(app::questionThumbnailState(false, false), QuestionThumbnailState::loading);
    EXPECT_EQ(app::questionThumbnailState(false, true), QuestionThumbnailState::failed);
    EXPECT_EQ(app::questionThumbnailState(true, false), QuestionThumbnailState::shown);
    EXPECT_EQ(app::questionThumbnailState(true, true), QuestionThumbnailState::shown);
}

TEST(QuestionFileThumbnailImage, FitsInto420PixelsUprightOrGivesNothing)
{
    // The longer side is brought down to 420 and the other follows: 1000 by 500 scales by 0.42 to
    // 420 by 210.
    const auto large = app::makeQuestionFileThumbnail(questionPictureBytes(1000, 500));
    ASSERT_TRUE(large.has_value());
    EXPECT_EQ(large->size(), QSize(420, 210));

    const auto small = app::makeQuestionFileThumbnail(questionPictureBytes(60, 30));
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->size(), QSize(60, 30)) << "never enlarged";

    // Stored wide, left red and right blue; shown upright it is tall, red on top.
    const auto turned = app::makeQuestionFileThumbnail(questionJpegTurnedClockwise(840, 420));
    // The stored 840 by 420 becomes 420 by 840 once turned, then halves to 210 by 420. Ignoring
    // the orientation would give 420 by 210 instead.
    ASSERT_TRUE(turned.has_value());
    EXPECT_EQ(turned->size(), QSize(210, 420));
    // Both samples lie on the middle column, about 110 pixels either side of the colour edge at
    // 210, so blurring from JPEG and scaling does not reach them. The colour limits are loose
    // because JPEG does not keep exact values.
    const QColor top = turned->pixelColor(105, 100);
    const QColor bottom = turned->pixelColor(105, 320);
    EXPECT_GT(top.red(), 200);
    EXPECT_LT(top.blue(), 60);
    EXPECT_GT(bottom.blue(), 200);
    EXPECT_LT(bottom.red(), 60);

    // Bytes that cannot be decoded, and no bytes at all, give no value rather than an empty image.
    EXPECT_FALSE(app::makeQuestionFileThumbnail("%PDF-1.4 not a picture").has_value());
    EXPECT_FALSE(app::makeQuestionFileThumbnail("").has_value());
}

// A signed-in model; the desktop's opener records what it was asked to open, and the per-user
// cache folder is the test's own.
class QuestionFilesTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    TemporaryFolder cache;
    // Read while the fixture is being constructed, before SetUp replaces the variable.
    QByteArray savedCacheHome = qgetenv("XDG_CACHE_HOME");
    std::vector<QUrl> opened;
    // Returns true so the caller takes the file as opened. The callback writes to opened, which is
    // declared earlier and therefore outlives it.
    app::ScopedDesktopActions desktop{{[this](const QUrl& url) {
                                           opened.push_back(url);
                                           return true;
                                       },
                                       [](const fs::path&) {}}};
    fs::path base;

    void SetUp() override
    {
        AppModelTest::SetUp();
        // Set before the workspace is entered, so whatever asks for the cache folder from then on
        // gets the temporary one.
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache.path().string()));
        // Only the path is chosen here; the folder does not exist until an opened file is written
        // into it.
        base = cache.path() / "copies";
        enterWorkspace();
    }
    void TearDown() override
    {
        AppModelTest::TearDown();
        // A null value means the variable was not set at all, as opposed to set but empty, so it
        // is removed again instead of being left as an empty string.
        if (savedCacheHome.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", savedCacheHome);
        // Pending deleteLater() calls are carried out first, so warnings from those destructors
        // are among the messages checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>{});
    }

    static std::string filePath(std::int64_t fileId) { return "tasks/17/questions/88/files/" + std::to_string(fileId); }

    // Runs until the file's fetch is held, then answers it.
    void answerFile(std::int64_t fileId, int status, std::string body)
    {
        // The fetch starts some steps after the click or call that causes it, so the reply has to
        // wait until the transport is holding the request. If it never comes, the assertion ends
        // this helper only, and the test goes on.
        ASSERT_TRUE(executor->runUntil([&] { return transport->isHeld(HTTPMethod::get, filePath(fileId)); }))
            << fileId;
        transport->respond(HTTPMethod::get, filePath(fileId), status, std::move(body));
    }

    // Starts an opening directly, without a strip, and sends the copies to base instead of the
    // per-user folder. The anchor is needed only where a save dialog is expected, as the dialog is
    // then looked for among its children.
    TaskHandle<void> open(QuestionFile file, QWidget* anchor = nullptr)
    {
        return start(app::openQuestionFile(QPointer<app::AppModel>(model.get()), 17, 88, std::move(file),
                                           QPointer<QWidget>(anchor), base));
    }
    void finish(const TaskHandle<void>& handle) { ASSERT_TRUE(executor->runUntil([&] { return handle.done(); })); }

    std::vector<app::Toast> shownToasts() const { return {model->toasts().begin(), model->toasts().end()}; }
};

TEST_F(QuestionFilesTest, TheFullFormLoadsEachThumbnailAndShowsAFailureQuietly)
{
    QWidget host;
    host.resize(640, 400);
    auto* column = new QVBoxLayout(&host);
    auto* files = new app::QuestionFiles(*model, 17, 88,
                                         {questionFileFixture(1, "whiteboard.png", true),
                                          questionFileFixture(2, "launch-notes.pdf", false),
                                          questionFileFixture(3, "broken.png", true),
                                          questionFileFixture(4, "missing.png", true)},
                                         false, &host);
    column->addWidget(files);
    // The stretch takes up the spare height, so the strip is not pulled taller than it needs;
    // processEvents then settles the layout before positions are read.
    column->addStretch(1);
    host.show();
    QApplication::processEvents();

    // The PDF becomes the chip, so the three thumbnails stand for files 1, 3 and 4, in that order.
    const auto& thumbnails = files->thumbnails();
    ASSERT_EQ(thumbnails.size(), 3U);
    ASSERT_EQ(files->chips().size(), 1U);
    EXPECT_EQ(thumbnails[0]->toolTip(), QStringLiteral("Open whiteboard.png"));
    EXPECT_EQ(thumbnails[0]->accessibleName(), QStringLiteral("Picture whiteboard.png"));
    EXPECT_EQ(files->chips()[0]->toolTip(), QStringLiteral("Open launch-notes.pdf"));
    EXPECT_EQ(files->chips()[0]->accessibleName(), QStringLiteral("launch-notes.pdf, 2 KB")) << "heard with the size it shows";
    // Side by side as far as the width allows, the chip below every picture.
    EXPECT_EQ(thumbnails[0]->y(), thumbnails[1]->y());
    EXPECT_LT(thumbnails[0]->x(), thumbnails[1]->x());
    const QWidget* chip = files->chips()[0];
    // Positions are mapped into the strip's own coordinates, since widgets with different parents
    // cannot be compared by y() alone.
    const int chipTop = chip->mapTo(files, QPoint()).y();
    for (const auto* thumbnail : thumbnails)
        EXPECT_GE(chipTop, thumbnail->mapTo(files, QPoint(0, thumbnail->height())).y());

    for (auto* thumbnail : thumbnails) {
        // Still loading because the transport is holding all three fetches.
        EXPECT_EQ(thumbnail->state(), QuestionThumbnailState::loading);
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(thumbnail)->state().busy) << "heard as its picture loading";
    }
    EXPECT_TRUE(transport->requests(HTTPMethod::get, filePath(2)).empty()) << "a chip fetches only when opened";
    answerFile(1, 200, questionPictureBytes(800, 400));
    // A successful reply with unusable bytes has to end as failed, just like the 404 after it.
    answerFile(3, 200, "not a picture");
    answerFile(4, 404, R"({"error":{"code":"not_found","message":"Gone"}})");
    // Waits for all three together, so the checks that follow do not depend on which one finishes
    // first.
    ASSERT_TRUE(executor->runUntil([&] {
        return thumbnails[0]->state() != QuestionThumbnailState::loading &&
               thumbnails[1]->state() != QuestionThumbnailState::loading &&
               thumbnails[2]->state() != QuestionThumbnailState::loading;
    }));
    EXPECT_EQ(thumbnails[0]->state(), QuestionThumbnailState::shown);
    // 800 by 400 scales by 0.525 to 420 by 210.
    EXPECT_EQ(thumbnails[0]->image().size(), QSize(420, 210));
    EXPECT_EQ(thumbnails[1]->state(), QuestionThumbnailState::failed);
    EXPECT_EQ(thumbnails[2]->state(), QuestionThumbnailState::failed);
    EXPECT_TRUE(model->toasts().empty()) << "a thumbnail fails without a message";
    for (auto* thumbnail : thumbnails) {
        const auto* read = QAccessible::queryAccessibleInterface(thumbnail);
        EXPECT_FALSE(read->state().busy);
        EXPECT_EQ(read->role(), QAccessible::Button);
        EXPECT_EQ(read->text(QAccessible::Name), thumbnail->accessibleName());
    }

    // Shown again, the held picture is kept and nothing is fetched again.
    host.hide();
    host.show();
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::get, filePath(1)).size(), 1U);
}

// What takes the spinner's place fades in on the release curve (the short ease-in-out under Reduce
// Motion) whether a picture or its "photo" symbol, the spinner fading out under it meanwhile; a
// fetch that failed shows the symbol at once, and the spinner goes at once.
TEST_F(QuestionFilesTest, WhatTakesTheSpinnersPlaceCrossesWithItUnlessTheFetchFailed)
{
    // fades says whether the change is animated. It is kept apart from the state reached because
    // both failures end as failed and only one of them fades.
    struct Case {
        const char* answer;
        int status;
        std::string body;
        QuestionThumbnailState lands;
        bool fades;
    };
    const std::vector<Case> cases{
        {"a picture", 200, questionPictureBytes(80, 40), QuestionThumbnailState::shown, true},
        {"bytes that hold no picture", 200, "not a picture", QuestionThumbnailState::failed, true},
        {"a fetch that failed", 404, R"({"error":{"code":"not_found","message":"Gone"}})",
         QuestionThumbnailState::failed, false},
    };
    // Each case its own file: the store keeps what it fetched.
    std::int64_t fileId = 0;
    for (const bool reduce : {false, true}) {
        // Holds the setting for one pass of the outer loop. The expected duration is taken from
        // the same animation definitions the app uses, so it follows if their timing changes.
        app::ManualReduceMotion setting(reduce, QApplication::instance());
        const int fade = app::durationMs(reduce ? app::Animation::reducedMotion() : app::Animation::quick());
        for (const Case& c : cases) {
            ++fileId;
            SCOPED_TRACE(std::string(c.answer) + (reduce ? " under Reduce Motion" : ""));
            // A clock for each case, so the fade can be stepped frame by frame instead of in real
            // time.
            AnimationClock clock(*executor);
            QWidget host;
            auto* column = new QVBoxLayout(&host);
            auto* files = new app::QuestionFiles(*model, 17, 88, {questionFileFixture(fileId, "shot.png", true)},
                                                 false, &host);
            column->addWidget(files);
            host.show();
            QApplication::processEvents();
            auto* thumbnail = files->thumbnails().at(0);
            answerFile(fileId, c.status, c.body);
            ASSERT_TRUE(executor->runUntil([&] { return thumbnail->state() != QuestionThumbnailState::loading; }));
            EXPECT_EQ(thumbnail->state(), c.lands);
            // Collects only the thumbnail's own running animations that stand outside a group.
            // Asking for a positive length also leaves out endless ones, whose total duration is
            // -1. The list must hold exactly one fade, or nothing when the fetch failed.
            std::vector<int> fades;
            for (auto* animation : thumbnail->findChildren<QAbstractAnimation*>(Qt::FindDirectChildrenOnly))
                if (!animation->group() && animation->state() == QAbstractAnimation::Running &&
                    animation->totalDuration() > 0)
                    fades.push_back(animation->totalDuration());
            EXPECT_EQ(fades, c.fades ? std::vector<int>{fade} : std::vector<int>{});

            // Found by trying the type of every descendant widget; the search covers hidden ones
            // too, so the spinner is found even after it has gone from view.
            app::ProgressSpinner* spinner = nullptr;
            for (QWidget* child : thumbnail->findChildren<QWidget*>())
                if (auto* found = dynamic_cast<app::ProgressSpinner*>(child)) spinner = found;
            ASSERT_NE(spinner, nullptr);
            // After a failed fetch the spinner must be hidden already, before any frame has been
            // played, and there is no fade left to follow.
            if (!c.fades) {
                EXPECT_TRUE(spinner->isHidden());
                continue;
            }
            // Half way, both are seen, neither whole; at the end the spinner has gone.
            for (int elapsed = 0; elapsed < fade / 2; elapsed += 16) playFrame(*executor, clock, std::chrono::milliseconds(16));
            EXPECT_TRUE(spinner->isVisible()) << "the spinner went in one frame as the picture faded in";
            // Strictly between 0 and 1 means it is partly faded: 1 would mean the fade had not
            // begun, 0 that it had ended early.
            const double left = spinner->opacity();
            EXPECT_GT(left, 0);
            EXPECT_LT(left, 1);
            // Plays a whole fade's worth of frames on top of the half already played, so the steps
            // of 16 ms cannot stop short of the end.
            for (int elapsed = 0; elapsed < fade; elapsed += 16) playFrame(*executor, clock, std::chrono::milliseconds(16));
            EXPECT_TRUE(spinner->isHidden());
        }
    }
}

TEST_F(QuestionFilesTest, TheCompactFormIsOneLineOfNames)
{
    QWidget host;
    // The mixed strip holds a PDF and so takes the paperclip; the second strip holds pictures only
    // and takes "photo".
    auto* mixed = new app::QuestionFiles(*model, 17, 88,
                                         {questionFileFixture(1, "a.png", true), questionFileFixture(2, "b.pdf", false),
                                          questionFileFixture(3, "c.png", true)},
                                         true, &host);
    auto* pictures = new app::QuestionFiles(*model, 17, 88,
                                            {questionFileFixture(1, "a.png", true), questionFileFixture(3, "c.png", true)},
                                            true, &host);
    host.show();
    run();
    std::vector<std::string> titles;
    for (const auto* name : mixed->names()) titles.push_back(name->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"a.png,", "b.pdf,", "c.png"}));
    EXPECT_EQ(mixed->names()[0]->toolTip(), QStringLiteral("Open a.png"));
    ASSERT_NE(mixed->symbol(), nullptr);
    EXPECT_EQ(mixed->symbol()->name(), "paperclip");
    EXPECT_EQ(pictures->symbol()->name(), "photo");
    EXPECT_TRUE(mixed->thumbnails().empty());
    // Only addresses with "/files/" in them matter, so other requests in the log do not disturb
    // the check.
    for (const auto& request : transport->requests())
        EXPECT_EQ(request.url.find("/files/"), std::string::npos) << "names fetch nothing until clicked";
}

TEST_F(QuestionFilesTest, OpeningWritesAPrivateCopyInTheFilesOwnFolderAndReplacesItNextTime)
{
    const auto file = questionFileFixture(5, "plan:v2.pdf", false);
    auto first = open(file);
    answerFile(5, 200, "%PDF-1.4 first");
    finish(first);
    // The folder is named after the file's id, so two files with the same name do not collide, and
    // the colon in the file name has become a hyphen.
    const fs::path copy = base / "5" / "plan-v2.pdf";
    EXPECT_EQ(platform::readFile(copy), std::optional<std::string>("%PDF-1.4 first"));
    // Only the owner can read or write the copy, and only the owner can enter its folder.
    EXPECT_EQ(questionCopyMode(copy), 0600U);
    EXPECT_EQ(questionCopyMode(base / "5"), 0700U);
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(copy.string())));

    // A link planted where the copy goes is replaced, not followed; the bytes come from the cache.
    const fs::path elsewhere = cache.path() / "elsewhere.pdf";
    platform::writeFileAtomically(elsewhere, "keep");
    // The first copy has to go before the link can be made, as create_symlink fails on a path that
    // exists.
    fs::remove(copy);
    fs::create_symlink(elsewhere, copy);
    // No reply is prepared this time: a second fetch would stay held and finish() would fail.
    auto second = open(file);
    finish(second);
    EXPECT_EQ(transport->requests(HTTPMethod::get, filePath(5)).size(), 1U);
    EXPECT_FALSE(fs::is_symlink(copy));
    EXPECT_EQ(platform::readFile(copy), std::optional<std::string>("%PDF-1.4 first"));
    // Had the write gone through the link, this file would now hold the PDF's bytes.
    EXPECT_EQ(platform::readFile(elsewhere), std::optional<std::string>("keep"));
    // Counts the folder's entries, so a leftover temporary file or a second copy would show up.
    EXPECT_EQ(std::distance(fs::directory_iterator(base / "5"), fs::directory_iterator()), 1)
        << "one copy per file";
    EXPECT_EQ(opened.size(), 2U);

    auto hidden = open(questionFileFixture(6, "..hidden.png", true));
    answerFile(6, 200, questionPictureBytes(10, 10));
    finish(hidden);
    // The leading dots are gone from the name on disk, so the copy is not a hidden file.
    EXPECT_TRUE(fs::exists(base / "6" / "hidden.png"));
}

TEST_F(QuestionFilesTest, WhatIsNoPictureOrDocumentIsOnlyOfferedForSaving)
{
    QWidget window;
    window.show();
    struct Case {
        QuestionFile file;
        std::string bytes;
        QString offeredName;
    };
    // Three ways to end up at the save dialog: a type that is neither picture nor document, a file
    // declared as a picture whose bytes are a script, and a real PDF type whose name shrinks to
    // "File" and so has no extension.
    const std::vector<Case> cases{
        {questionFileFixture(7, "run.desktop", false, "application/x-desktop"), "[Desktop Entry]\nExec=sh", "run.desktop"},
        {questionFileFixture(8, "photo.png", true), "#!/bin/sh\nrm -rf ~", "photo.png"},
        {questionFileFixture(9, "...", false, "application/pdf"), "%PDF-1.4", "File"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.file.filename);
        auto opening = open(item.file, &window);
        answerFile(item.file.id, 200, item.bytes);
        QFileDialog* dialog = nullptr;
        // The condition also stores the dialog it finds, which is used once the wait ends.
        ASSERT_TRUE(executor->runUntil([&] { return (dialog = window.findChild<QFileDialog*>()) != nullptr; }));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(item.offeredName));
        // Cancelling lets the opening finish; it is an ordinary outcome, so no toast is expected
        // at the end.
        dialog->reject();
        finish(opening);
        // Deletes a dialog that is only waiting for deletion, which the next case's findChild
        // could otherwise pick up.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(fs::exists(base / std::to_string(item.file.id))) << "nothing written to the private folder";
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(model->toasts().empty());
}

TEST_F(QuestionFilesTest, ClickingReportsAFailedFetchOrWrite)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* files = new app::QuestionFiles(*model, 17, 88, {questionFileFixture(2, "notes.pdf", false)}, false, &host);
    column->addWidget(files);
    host.show();
    QApplication::processEvents();
    ASSERT_EQ(files->chips().size(), 1U);

    // Goes through a real click, so unlike open() the copy is headed for the per-user folder and
    // not for base.
    files->chips()[0]->click();
    answerFile(2, 422, R"({"error":{"code":"invalid","message":"Refused"}})");
    ASSERT_TRUE(executor->runUntil([&] { return !model->toasts().empty(); }));
    EXPECT_EQ(shownToasts().back().message, "Refused");
    EXPECT_TRUE(opened.empty());

    // The copies' folder cannot be made: the system's words, as an error toast.
    const fs::path received = app::receivedFilesFolder();
    // Stops the test before it writes anything if the folder does not lie under the temporary
    // cache.
    ASSERT_EQ(received, cache.path() / "Kestrove" / "Received Files");
    fs::create_directories(received);
    // An ordinary file with the name of the folder that is needed, so creating that folder fails.
    platform::writeFileAtomically(received / "Question files", "in the way");
    // The old toast is dismissed so that the wait below ends on the new one.
    model->dismissToast(shownToasts().back().id);
    files->chips()[0]->click();
    // The refused fetch left no bytes behind, so this click asks the server again.
    answerFile(2, 200, "%PDF-1.4");
    ASSERT_TRUE(executor->runUntil([&] { return !model->toasts().empty(); }));
    const app::Toast toast = shownToasts().back();
    EXPECT_EQ(toast.tone, app::Tone::error);
    EXPECT_EQ(toast.symbol, "exclamationmark.octagon");
    // The wording comes from the system and can vary, so only its presence is checked.
    EXPECT_FALSE(toast.message.empty());
    EXPECT_FALSE(toast.action.has_value());
    EXPECT_TRUE(opened.empty());

    // Once the way is clear, a click writes under the per-user folder and opens the copy.
    fs::remove(received / "Question files");
    model->dismissToast(toast.id);
    // No reply is needed: the bytes fetched by the previous click were kept even though writing
    // them failed.
    files->chips()[0]->click();
    ASSERT_TRUE(executor->runUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened[0].toLocalFile().toStdString(), (received / "Question files" / "2" / "notes.pdf").string());
    EXPECT_TRUE(model->toasts().empty());
}

} // namespace
} // namespace kestrove::test
