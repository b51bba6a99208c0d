/*
 * Checks how task images are shrunk, decoded and kept: the sizes that exist, thumbnails from
 * encoded bytes, decoding through an executor, and the bounded store of decoded pictures. The
 * images are encoded in memory, so no files are needed. The store is reached through namespace
 * functions and not through an object, so entries from one test remain for the next in the same
 * process.
 */
#include "Kestrove/Inspector/TaskImageCache.h"

#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Async/TaskHandle.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace kestrove::test {
namespace {

namespace Cache = app::TaskImageCache;
using Cache::Size;

// The buffer writes into bytes through a pointer, so bytes is declared first and outlives it. A
// format Qt cannot write would leave the result empty.
std::string cacheEncodedImage(int width, int height, const char* format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

TEST(TaskImageCache, SizesAreTheirLongestSideAndOnlyThoseMakeASize)
{
    EXPECT_EQ(Cache::sizeOfRawValue(720), Size::card);
    EXPECT_EQ(Cache::sizeOfRawValue(520), Size::tile);
    EXPECT_EQ(Cache::sizeOfRawValue(160), Size::strip);
    EXPECT_EQ(Cache::sizeOfRawValue(1440), Size::story);
    EXPECT_EQ(Cache::sizeOfRawValue(2800), Size::full);
    // Only exact values count: 159 and 161 are not rounded to 160, and the sign is not dropped
    // from -720.
    for (const int other : {0, 159, 161, 721, -720}) EXPECT_EQ(Cache::sizeOfRawValue(other), std::nullopt) << other;
    EXPECT_EQ(Cache::key(42, Size::card), "42-720");
}

TEST(TaskImageCache, ThumbnailsShrinkTheLongerSideOnlyAndRefuseWhatIsNoImage)
{
    struct Case {
        int width;
        int height;
        Size size;
        QSize expected;
    };
    // The longer side is brought to the size and the other follows: 4000x3000 at 720 is scaled by
    // 0.18 to 720x540, and 900x1800 at 160 gives 80x160. An image already within the size, such as
    // 300x200, is not enlarged.
    for (const auto& c : std::vector<Case>{{4000, 3000, Size::card, {720, 540}},
                                           {300, 200, Size::full, {300, 200}},
                                           {900, 1800, Size::strip, {80, 160}},
                                           {160, 160, Size::strip, {160, 160}}}) {
        const auto picture = Cache::thumbnail(cacheEncodedImage(c.width, c.height), Cache::pixelLength(c.size));
        EXPECT_EQ(picture.size(), c.expected) << c.width << "x" << c.height;
    }
    EXPECT_EQ(Cache::thumbnail(cacheEncodedImage(640, 480, "JPEG"), 160).size(), QSize(160, 120));
    // The bytes decide, and a refusal is a null image.
    EXPECT_TRUE(Cache::thumbnail("a text file named .png", 720).isNull());
    EXPECT_TRUE(Cache::thumbnail("", 720).isNull());
}

TEST(TaskImageCache, PicturesDecodeOnAWorkerAndComeBackOnTheExecutor)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto decoded = spawn(executor, Cache::picture(cacheEncodedImage(1000, 500), Size::strip));
    auto refused = spawn(executor, Cache::picture("not an image", Size::strip));
    // Decoding happens on a worker outside this executor, so the test has to keep running it until
    // both results have come back.
    ASSERT_TRUE(executor->runUntil([&] { return decoded.done() && refused.done(); }));
    ASSERT_TRUE(decoded.result());
    EXPECT_EQ(decoded.result()->size(), QSize(160, 80));
    // Here a refusal is a null pointer, unlike thumbnail's null image.
    EXPECT_EQ(refused.result(), nullptr);
}

TEST(TaskImageCache, KeepsDecodedPicturesPerSizeAndDropsTheLeastRecentlyUsedBeyondTheLimit)
{
    const auto picture = std::make_shared<const QImage>(QImage(4, 4, QImage::Format_RGB32));
    const std::int64_t base = 9'000'000;
    Cache::store(base, Size::card, picture);
    EXPECT_EQ(Cache::cached(base, Size::card), picture);
    EXPECT_EQ(Cache::cached(base, Size::tile), nullptr);
    // A failure is never kept.
    Cache::store(base + 1, Size::card, nullptr);
    // A pointer that is set but holds a null image is turned away just like a null pointer.
    Cache::store(base + 2, Size::card, std::make_shared<const QImage>());
    EXPECT_EQ(Cache::cached(base + 1, Size::card), nullptr);
    EXPECT_EQ(Cache::cached(base + 2, Size::card), nullptr);

    // Adds countLimit - 1 entries, which with the card picture at base makes exactly countLimit.
    // Entries left by other tests are older and drop out first.
    for (std::int64_t index = 1; index < static_cast<std::int64_t>(Cache::countLimit); ++index) {
        Cache::store(base + 10 + index, Size::strip, picture);
        // The first stays the most recently used.
        EXPECT_EQ(Cache::cached(base, Size::card), picture);
    }
    EXPECT_EQ(Cache::count(), Cache::countLimit);
    // One entry too many. The oldest by use is base + 11, stored at index 1, and not base, which
    // was stored earlier but read in each round. The id is new as long as countLimit is at most
    // 4990.
    Cache::store(base + 5000, Size::strip, picture);
    EXPECT_EQ(Cache::count(), Cache::countLimit);
    EXPECT_EQ(Cache::cached(base + 11, Size::strip), nullptr);
    EXPECT_EQ(Cache::cached(base, Size::card), picture);
    EXPECT_EQ(Cache::cached(base + 5000, Size::strip), picture);
}

} // namespace
} // namespace kestrove::test
