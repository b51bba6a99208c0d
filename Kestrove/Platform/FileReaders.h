#pragma once

// The app's side of the file reader module (Kestrove/Readers): the module is opened on the first
// read, from the program's library path, and each reader answers none while it cannot be opened.
// The reason is written to the log once and kept for whoever reports the failed read.

#include <QImage>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::platform {
class LazyLibrary;
}

namespace kestrove::app {

class FileReaders {
public:
    // The module the app ships.
    static FileReaders& standard();
    // Readers over the module of that name (tests name one that is missing).
    explicit FileReaders(std::string moduleName);
    ~FileReaders();
    FileReaders(const FileReaders&) = delete;
    FileReaders& operator=(const FileReaders&) = delete;

    // Why the readers cannot be used, opening the module first; empty while they can.
    std::string unavailableReason();

    // Each page's text as poppler lays it out; none when the document cannot be opened or is
    // locked.
    std::optional<std::vector<std::string>> pdfPages(std::string_view bytes);
    // One part of a zip container, whole; none when it is missing, damaged or inflates past `limit`.
    std::optional<std::string> zipPart(std::string_view zipBytes, const char* name, std::int64_t limit);
    bool looksLikeHEIF(std::string_view bytes);
    // HEIC and HEIF, upright, as RGBA; null when it cannot be decoded or has a side over `maxSide`.
    QImage decodeHEIF(std::string_view bytes, int maxSide);

private:
    template <class Function> Function* entry(const char* name);

    std::unique_ptr<platform::LazyLibrary> module_;
    std::once_flag warned_;
};

} // namespace kestrove::app
