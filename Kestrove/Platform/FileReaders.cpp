/*
 * Reads PDF, zip and HEIF data by calling C functions looked up by name in a module library. Each
 * reader gets its function through `entry`, answers with nothing when there is none, and otherwise
 * has the module hand its results to a callback that fills a local through a `void*` context. The
 * module's status code then decides whether that local is returned or dropped.
 */
#include "Kestrove/Platform/FileReaders.h"

#include "Kestrove/Platform/AppModules.h"
#include "Kestrove/Readers/FileReaderModule.h"
#include "Platform/LazyLibrary.h"

#include <QtGlobal>

#include <utility>

namespace kestrove::app {

namespace {

void appendTo(void* context, const char* bytes, std::size_t length)
{
    static_cast<std::string*>(context)->append(bytes, length);
}

} // namespace

FileReaders& FileReaders::standard()
{
    static FileReaders readers(appModuleFile("libKestroveReaders.so"));
    return readers;
}

FileReaders::FileReaders(std::string moduleName)
    : module_(std::make_unique<platform::LazyLibrary>(std::move(moduleName)))
{
}

// Defined here, where `LazyLibrary` is complete: the header only declares it, and `unique_ptr`
// needs the whole type to delete it.
FileReaders::~FileReaders() = default;

std::string FileReaders::unavailableReason()
{
    return module_->failure();
}

template <class Function> Function* FileReaders::entry(const char* name)
{
    auto* found = platform::lookUp<Function>(*module_, name);
    if (!found) {
        // One warning for each `FileReaders`, whichever lookup fails first. The function's name is
        // logged when the module itself gives no reason.
        std::call_once(warned_, [this, name] {
            const auto why = module_->failure();
            qWarning("PDF, Word, OpenDocument and HEIF files cannot be read: %s",
                     why.empty() ? name : why.c_str());
        });
    }
    return found;
}

std::optional<std::vector<std::string>> FileReaders::pdfPages(std::string_view bytes)
{
    auto* read = entry<decltype(kestroveReadPDF)>("kestroveReadPDF");
    if (!read) return std::nullopt;
    std::vector<std::string> pages;
    const auto sink = [](void* context, const char* text, std::size_t length) {
        static_cast<std::vector<std::string>*>(context)->emplace_back(text, length);
    };
    // Only a negative result is a failure: zero with no page handed over gives an empty list, not
    // none.
    if (read(bytes.data(), bytes.size(), sink, &pages) < 0) return std::nullopt;
    return pages;
}

std::optional<std::string> FileReaders::zipPart(std::string_view zipBytes, const char* name, std::int64_t limit)
{
    auto* read = entry<decltype(kestroveReadZipPart)>("kestroveReadZipPart");
    if (!read) return std::nullopt;
    std::string part;
    // Pieces are appended in the order they come, so a failure midway leaves a partial text, which
    // is dropped here.
    if (read(zipBytes.data(), zipBytes.size(), name, limit, appendTo, &part) != 0) return std::nullopt;
    return part;
}

bool FileReaders::looksLikeHEIF(std::string_view bytes)
{
    auto* check = entry<decltype(kestroveIsHEIF)>("kestroveIsHEIF");
    return check && check(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1;
}

QImage FileReaders::decodeHEIF(std::string_view bytes, int maxSide)
{
    auto* decode = entry<decltype(kestroveDecodeHEIF)>("kestroveDecodeHEIF");
    if (!decode) return {};
    QImage image;
    // A QImage made over foreign pixels only points at them; `copy` gives the result its own, so
    // it doesn't depend on the module's buffer after the callback.
    const auto picture = [](void* context, const unsigned char* pixels, int width, int height, int stride) {
        *static_cast<QImage*>(context) = QImage(pixels, width, height, stride, QImage::Format_RGBA8888).copy();
    };
    if (decode(bytes.data(), bytes.size(), maxSide, picture, &image) != 0) return {};
    return image;
}

} // namespace kestrove::app
