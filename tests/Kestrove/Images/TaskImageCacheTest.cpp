/*
 * Checks how task pictures are scaled, decoded, recognised by their bytes and kept in the cache.
 * Sample images are encoded in memory and handed to the cache functions as byte strings, so no
 * file or server is involved. The cache is state shared by the whole process and looked up by
 * scope, image id and size, so the tests that store pictures use ids from ranges of their own.
 */
#include "Kestrove/Images/TaskImageCache.h"

#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Async/TaskHandle.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>
#include <libheif/heif.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <memory>

namespace kestrove::test {
namespace {

namespace Cache = app::TaskImageCache;
using Cache::Size;

// Three lines: the server, the company and the account. The scope test below changes them one at a
// time.
const std::string cacheScope = "https://cache.example.test\n3\n9";

// Gives an empty string where Qt has no writer for the format, which the format test asserts on
// before it decodes.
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
    // Both neighbours of 160 and the negative of a real size are refused, so a raw value has to
    // match exactly and is not rounded to the nearest size.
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
    // The longer side is brought down to the limit and the other follows: 4000 x 3000 at 720 gives
    // 3000 * 720 / 4000 = 540. In 900 x 1800 the height is the longer side, so the width becomes
    // 80. 300 x 200 is below its limit and is not enlarged, and 160 x 160 sits exactly on it.
    for (const auto& c : std::vector<Case>{{4000, 3000, Size::card, {720, 540}},
                                           {300, 200, Size::full, {300, 200}},
                                           {900, 1800, Size::strip, {80, 160}},
                                           {160, 160, Size::strip, {160, 160}}}) {
        const auto picture = Cache::thumbnail(cacheEncodedImage(c.width, c.height), Cache::pixelLength(c.size));
        EXPECT_EQ(picture.size(), c.expected) << c.width << "x" << c.height;
    }
    EXPECT_EQ(Cache::thumbnail(cacheEncodedImage(640, 480, "JPEG"), 160).size(), QSize(160, 120));
    EXPECT_TRUE(Cache::thumbnail("a text file named .png", 720).isNull());
    EXPECT_TRUE(Cache::thumbnail("", 720).isNull());
}

TEST(TaskImageCache, PicturesDecodeOnAWorkerAndComeBackOnTheExecutor)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto decoded = spawn(executor, Cache::picture(cacheEncodedImage(1000, 500), Size::strip));
    auto refused = spawn(executor, Cache::picture("not an image", Size::strip));
    // The results come back through the executor, so it has to be run until both tasks are done
    // before either result is read.
    ASSERT_TRUE(executor->runUntil([&] { return decoded.done() && refused.done(); }));
    ASSERT_TRUE(decoded.result());
    EXPECT_EQ(decoded.result()->size(), QSize(160, 80));
    // Bytes that do not decode end in a null pointer and not in an exception.
    EXPECT_EQ(refused.result(), nullptr);
}

TEST(TaskImageCache, KeepsDecodedPicturesPerSizeAndDropsTheLeastRecentlyUsedBeyondTheLimit)
{
    // Compared by pointer below: a hit has to return the very object that was stored.
    const auto picture = std::make_shared<const QImage>(QImage(4, 4, QImage::Format_RGB32));
    const std::int64_t base = 9'000'000;
    Cache::store(cacheScope, base, Size::card, picture);
    EXPECT_EQ(Cache::cached(cacheScope, base, Size::card), picture);
    EXPECT_EQ(Cache::cached(cacheScope, base, Size::tile), nullptr);
    // A failure is never kept.
    Cache::store(cacheScope, base + 1, Size::card, nullptr);
    // A pointer to a null image counts as a failure just as a null pointer does.
    Cache::store(cacheScope, base + 2, Size::card, std::make_shared<const QImage>());
    EXPECT_EQ(Cache::cached(cacheScope, base + 1, Size::card), nullptr);
    EXPECT_EQ(Cache::cached(cacheScope, base + 2, Size::card), nullptr);

    // Starts at 1, so countLimit - 1 strips join the card stored above and the cache is exactly
    // full. The ids begin at base + 11 and must stay below base + 5000, which is stored next as a
    // new entry.
    for (std::int64_t index = 1; index < static_cast<std::int64_t>(Cache::countLimit); ++index) {
        Cache::store(cacheScope, base + 10 + index, Size::strip, picture);
        // The first stays the most recently used.
        EXPECT_EQ(Cache::cached(cacheScope, base, Size::card), picture);
    }
    EXPECT_EQ(Cache::count(), Cache::countLimit);
    // One more than fits. The strip at base + 11 was stored first and not read since, so it goes;
    // the card at base is older but was read in each round, so it stays.
    Cache::store(cacheScope, base + 5000, Size::strip, picture);
    EXPECT_EQ(Cache::count(), Cache::countLimit);
    EXPECT_EQ(Cache::cached(cacheScope, base + 11, Size::strip), nullptr);
    EXPECT_EQ(Cache::cached(cacheScope, base, Size::card), picture);
    EXPECT_EQ(Cache::cached(cacheScope, base + 5000, Size::strip), picture);
}

// An HEIC photo made with libheif's own encoder; empty where it has none.
std::string cacheHeicImage(int width, int height)
{
#if defined(__SANITIZE_ADDRESS__)
    // The HEVC encoder keeps a buffer of its own for the life of the process.
    __lsan_disable();
    // Its destructor turns leak checking back on at every return, also the early one taken when
    // there is no encoder.
    struct LeaksCountedAgain {
        ~LeaksCountedAgain() { __lsan_enable(); }
    } countedAgain;
#endif
    // Only the context frees itself; the encoder and the image are released by hand below.
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), &heif_context_free);
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &encoder).code != heif_error_Ok)
        return {};
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    std::uint8_t* pixels = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    // Rows are stepped by the stride libheif reports, which can be longer than the three bytes per
    // pixel of a row. The cast wraps x + y at 256, which gives a repeating gradient.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) pixels[y * stride + x] = static_cast<std::uint8_t>(x + y);
    heif_context_encode_image(context.get(), image, encoder, nullptr, nullptr);
    // The encoded picture belongs to the context by now, so the encoder and the source image can
    // go before the context is written out.
    heif_encoder_release(encoder);
    heif_image_release(image);
    std::string bytes;
    heif_writer writer{};
    writer.writer_api_version = 1;
    // A lambda without captures, since libheif takes a plain function pointer; the target string
    // comes in as userdata. It appends, so output handed over in several pieces is joined in
    // order.
    writer.write = [](heif_context*, const void* data, size_t size, void* userdata) {
        static_cast<std::string*>(userdata)->append(static_cast<const char*>(data), size);
        return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
    };
    heif_context_write(context.get(), &writer, &bytes);
    return bytes;
}

TEST(TaskImageCache, EveryAcceptedFormatDecodesThroughTheInstalledReaders)
{
    struct Case {
        const char* format;
        std::string sniffed;
    };
    for (const auto& c : std::vector<Case>{{"PNG", "png"}, {"JPEG", "jpeg"}, {"WEBP", "webp"}, {"TIFF", "tiff"}}) {
        const auto bytes = cacheEncodedImage(1200, 900, c.format);
        // Tells a missing writer apart from a reader that fails.
        ASSERT_FALSE(bytes.empty()) << c.format << " cannot be written here";
        // 1200 x 900 at 520 gives 900 * 520 / 1200 = 390.
        EXPECT_EQ(Cache::thumbnail(bytes, Cache::pixelLength(Size::tile)).size(), QSize(520, 390)) << c.format;
        EXPECT_EQ(Cache::sniffedFormat(bytes), c.sniffed) << c.format;
    }
    const auto heic = cacheHeicImage(640, 480);
    // The four formats above have been checked by now, so only the HEIC part is left out.
    if (heic.empty()) GTEST_SKIP() << "libheif has no HEVC encoder to make a sample with";
    EXPECT_EQ(Cache::sniffedFormat(heic), "heic");
    EXPECT_EQ(Cache::thumbnail(heic, Cache::pixelLength(Size::strip)).size(), QSize(160, 120));
}

TEST(TaskImageCache, APictureIsKeptForTheScopeItWasFetchedInOnly)
{
    const auto picture = std::make_shared<const QImage>(QImage(4, 4, QImage::Format_RGB32));
    const std::int64_t imageId = 9'100'000;
    Cache::store(cacheScope, imageId, Size::tile, picture);
    // The same image id on another server, in another company or for another account is another image.
    for (const std::string other : {"https://other.example.test\n3\n9", "https://cache.example.test\n4\n9",
                                    "https://cache.example.test\n3\n10"})
        EXPECT_EQ(Cache::cached(other, imageId, Size::tile), nullptr) << other;
    // Still there for its own scope, so the misses above come from the scope and not from an entry
    // that was dropped.
    EXPECT_EQ(Cache::cached(cacheScope, imageId, Size::tile), picture);
}

TEST(TaskImageCache, LargePicturesAreDecodedAtTheAskedSizeAndTheirTypeIsToldFromTheBytes)
{
    // JPEG is decoded scaled by the reader itself; the result keeps the aspect.
    EXPECT_EQ(Cache::thumbnail(cacheEncodedImage(3000, 1000, "JPEG"), 520).size(), QSize(520, 173));
    struct Case {
        std::string bytes;
        std::string format;
    };
    for (const auto& c : std::vector<Case>{{cacheEncodedImage(8, 8, "PNG"), "png"},
                                           {cacheEncodedImage(8, 8, "JPEG"), "jpeg"},
                                           {cacheEncodedImage(8, 8, "BMP"), "bmp"},
                                           {"#!/bin/sh\necho hi\n", ""},
                                           {"", ""}})
        EXPECT_EQ(Cache::sniffedFormat(c.bytes), c.format) << c.format;
}

} // namespace
} // namespace kestrove::test
