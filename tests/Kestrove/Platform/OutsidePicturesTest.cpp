/*
 * Feeds hand-built SVGs and PNGs to the picture decoders and to selfContainedPicture, which strips
 * an SVG of what it names outside itself. The first test judges by pixels: it puts red pictures in
 * a temporary folder, makes that the working folder, and takes a red middle pixel as proof that a
 * reference was followed. The second judges by text, searching the returned bytes for what must
 * have stayed and what must have gone. Both run through tables of named cases, so a failure tells
 * which form of reference caused it.
 */
#include "Kestrove/ClientPortal/LogoImage.h"
#include "Kestrove/Decisions/QuestionFiles.h"
#include "Kestrove/Platform/OutsidePictures.h"
#include "Kestrove/Images/TaskImageCache.h"
#include "Kestrove/Requests/RequestFiles.h"
#include "tests/Kestrove/Platform/LocalFileSvg.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Every decoder of pictures from outside: a logo, a Task image, a request's and a question's file.
struct Decoder {
    // Goes into SCOPED_TRACE, so a failed check tells which decoder drew the picture.
    const char* name;
    // Holds no value when the bytes give no picture; drawsRed counts that as not red, just as it
    // does a null image.
    std::function<std::optional<QImage>(const std::string&)> decode;
};

const std::vector<Decoder>& decoders()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Decoder> all{
        {"logo", [](const std::string& bytes) { return app::decodeLogo(bytes); }},
        {"Task image",
         [](const std::string& bytes) {
             // A null QImage becomes nullopt here, so that this decoder fits the signature the
             // others share.
             const QImage image = app::TaskImageCache::thumbnail(bytes, 64);
             return image.isNull() ? std::nullopt : std::optional(image);
         }},
        {"request file", [](const std::string& bytes) { return app::decodeRequestThumbnail(bytes); }},
        {"question file", [](const std::string& bytes) { return app::makeQuestionFileThumbnail(bytes); }},
    };
    return all;
}

// An SVG from outside draws from its own bytes: one that names a picture on this computer draws
// nothing of it, through any decoder, while a picture it carries itself still shows.
TEST(OutsidePictures, AnSvgNeverDrawsAFileOfThisComputer)
{
    // Declared before the scope guard and so destroyed after it: the working folder is set back
    // before this folder is removed.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath(QStringLiteral("red.png")).toStdString();
    // Qt reads a picture's link as a file name even where it looks like a fragment, from the
    // working folder.
    for (const QString& name : {QStringLiteral("red.png"), QStringLiteral("#red.png")}) {
        // The file closes at the end of each pass, which puts its bytes on disk before a decoder
        // looks for them.
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(redPNG());
    }
    // Must be read before setCurrent, or the guard would restore the temporary folder.
    const QString workingFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // The working folder belongs to the whole process. The guard also runs when an assertion
    // returns early, so later tests do not start in a folder that is gone.
    const auto backToWorkingFolder = qScopeGuard([&] { QDir::setCurrent(workingFolder); });
    const std::string carried = "data:image/png;base64," + redPNG().toBase64().toStdString();
    // The outer SVG names only a data URL; the path to the file sits inside the base64 text.
    // Looking at the outer reference alone would not reveal it.
    const std::string nested = "data:image/svg+xml;base64," +
                               QByteArray::fromStdString(svgDrawing("xlink:href=\"" + path + "\"")).toBase64().toStdString();
    const struct {
        const char* name;
        std::string svg;
    } localFiles[] = {
        {"href", svgDrawing("href=\"" + path + "\"")},
        {"xlink:href", svgDrawing("xlink:href=\"" + path + "\"")},
        {"a file URL", svgDrawing("xlink:href=\"file://" + path + "\"")},
        {"an entity", "<!DOCTYPE svg [<!ENTITY file \"" + path + "\">]>" + svgDrawing("xlink:href=\"&file;\"")},
        {"an SVG inside a data URL", svgDrawing("href=\"" + nested + "\"")},
        {"after a byte-order mark and blanks", "\xEF\xBB\xBF \n" + svgDrawing("xlink:href=\"" + path + "\"")},
        {"a name that looks like a fragment", svgDrawing("xlink:href=\"#red.png\"")},
    };
    // Four decoders times seven SVGs gives 28 checks for no red, then two checks per decoder that
    // red does show.
    for (const auto& decoder : decoders()) {
        SCOPED_TRACE(decoder.name);
        for (const auto& c : localFiles) {
            SCOPED_TRACE(c.name);
            // A decoder may refuse the SVG or draw it without the picture; both count as not red.
            EXPECT_FALSE(drawsRed(decoder.decode(c.svg)));
        }
        // Without this, a decoder that gave up on every SVG would satisfy the whole loop above.
        EXPECT_TRUE(drawsRed(decoder.decode(svgDrawing("xlink:href=\"" + carried + "\""))))
            << "a picture carried in the SVG shows";
        EXPECT_TRUE(drawsRed(decoder.decode(redPNG().toStdString()))) << "a PNG decodes as it did";
    }
}

// What an SVG keeps of what it names: fragments and pictures it carries; never another file, a
// style sheet, an entity, or an SVG inside a data: URL (whose own references would be read).
TEST(OutsidePictures, AnSvgKeepsOnlyWhatNamesNothingOutsideIt)
{
    const std::string png = redPNG().toBase64().toStdString();
    // Names /x.png, but only in base64. The case that uses it therefore searches for the encoded
    // text, since the plain name could not be found there either way.
    const std::string innerSvg = QByteArray::fromStdString(svgDrawing("href=\"/x.png\"")).toBase64().toStdString();
    const auto svg = [](const std::string& body) {
        return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">)" + body +
               "</svg>";
    };
    // Texts are compared exactly as written. The carried PNG goes in as "data:image/png;base64,"
    // and is looked for as "data:;base64,", so its declared type is not expected to survive. The
    // compressed case gives its length, 4, because a NUL byte would otherwise cut it short.
    const struct {
        const char* name;
        std::string input;
        // A text the result must hold, and one it must not; nothing at all when refused.
        std::string kept;
        // Empty means there is nothing to look for, and the loop skips that search.
        std::string gone;
        bool refused = false;
    } cases[] = {
        {"a fragment", svg(R"s(<use xlink:href=" #shape"/>)s"), R"s(xlink:href=" #shape")s", "", false},
        {"a fragment on a picture", svg(R"s(<image xlink:href="#x.png"/>)s"), "<svg", "x.png", false},
        {"a fragment on a filter's picture", svg(R"s(<filter><feImage href="#x.png"/></filter>)s"), "<filter", "x.png",
         false},
        {"a relative file", svg(R"s(<image href="x.png"/>)s"), "<svg", "x.png", false},
        {"a link", svg(R"s(<image xlink:href="https://example.com/x.png"/>)s"), "<svg", "example.com", false},
        {"a link around a drawing", svg(R"s(<a xlink:href="https://example.com"><rect width="1"/></a>)s"),
         R"s(<rect width="1"/>)s", "example.com", false},
        {"a differently named prefix", svg(R"s(<image xmlns:l="http://www.w3.org/1999/xlink" l:href="/x.png"/>)s"),
         "<svg", "/x.png", false},
        {"a picture carried", svg("<image href=\"data:image/png;base64," + png + "\"/>"), "data:;base64,", "", false},
        {"an SVG carried", svg("<image href=\"data:image/svg+xml;base64," + innerSvg + "\"/>"), "<svg", innerSvg,
         false},
        {"a style's url", svg(R"s(<rect style="fill:url(/x.svg#g)" width="1"/>)s"), R"s(width="1")s", "x.svg", false},
        {"a style's fragment", svg(R"s(<rect style="fill:url( '#g')"/>)s"), "url( '#g')", "", false},
        {"an escape in a style", svg(R"s(<rect style="fill:u\72l(/x.svg)"/>)s"), "<rect", "x.svg", false},
        {"an imported sheet", svg("<style>@import url(#x); rect{fill:red}</style>"), "<style", "@import", false},
        {"a sheet's fragment", svg("<style>rect{fill:url(#g)}</style>"), "rect{fill:url(#g)}", "", false},
        {"a style sheet instruction", R"s(<?xml-stylesheet href="/x.css"?>)s" + svg(""), "<svg", "x.css", false},
        {"an internal entity", R"s(<!DOCTYPE svg [<!ENTITY f "/x.png">]>)s" + svg(R"s(<image href="&f;"/>)s"), "<svg",
         "x.png", false},
        {"an external entity", R"s(<!DOCTYPE svg [<!ENTITY f SYSTEM "file:///x.txt">]>)s" + svg("<text>&f;</text>"), "",
         "x.txt", false},
        {"markup that does not read", svg("<image href=\"/x.png\""), "", "", true},
        {"a compressed SVG", std::string("\x1f\x8b\x08\x00", 4) + "compressed", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = app::selfContainedPicture(QByteArray::fromStdString(c.input));
        // Here only an empty result passes, and there is no text left to search.
        if (c.refused) {
            EXPECT_FALSE(result);
            continue;
        }
        // Reached by a case not marked as refused. Only the external entity has an empty `kept`,
        // so it may be refused or come back without "x.txt"; for the others a refusal is a
        // failure.
        if (!result) {
            EXPECT_TRUE(c.kept.empty()) << "refused";
            continue;
        }
        const std::string text = result->toStdString();
        if (!c.kept.empty()) EXPECT_NE(text.find(c.kept), std::string::npos) << text;
        // The guard is needed: an empty text is found at position 0 of any string, so an unguarded
        // search would fail each case that leaves `gone` empty.
        if (!c.gone.empty()) EXPECT_EQ(text.find(c.gone), std::string::npos) << text;
    }
    // Bytes that are not an SVG must come back unchanged, byte for byte, not decoded and saved
    // again.
    const QByteArray raster = redPNG();
    EXPECT_EQ(app::selfContainedPicture(raster), raster) << "other pictures pass as they are";
}

} // namespace
} // namespace kestrove::test
