#pragma once

// Reading a file that is to be imported as Tasks: which files are taken, and their bytes as text.
// The reading blocks; it runs on a worker, never on the GUI thread.

#include <QList>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kestrove::app {

// Why a chosen file gives no text; nothing is sent for it.
struct ImportReadFailure {
    enum class Reason { unreadable, tooLarge, notText };
    Reason reason = Reason::unreadable;
    // What the system said, for an unreadable file ("Permission denied.").
    std::string detail;

    friend bool operator==(const ImportReadFailure&, const ImportReadFailure&) = default;
};

// The file's text, or why there is none.
using ImportFileText = std::variant<std::string, ImportReadFailure>;

// UTF-8 (a leading byte-order mark dropped), else Windows-1252; none when neither reads the
// bytes or they hold a NUL, which no text file does.
std::optional<std::string> importText(std::string_view bytes);
// The bytes as Windows-1252; none when one is a byte the code page leaves undefined.
std::optional<std::string> windows1252Text(std::string_view bytes);

// The bytes of a regular file, the whole of it or, with a `limit`, at most that many (a larger file
// is tooLarge); a folder, a pipe or a device is refused unopened. Blocking.
std::variant<std::string, ImportReadFailure> readRegularFile(const std::string& path,
                                                             std::optional<std::int64_t> limit = std::nullopt);

// Reads a regular file, whole, as text. Blocking.
ImportFileText readImportFile(const std::string& path);

// A comma-separated, JSON or plain-text file, by the type the system gives it (its content where
// the name says nothing); folders and every other type are not.
bool isImportableFile(const QString& path);

// The first local file among dropped URLs; none when every URL is another kind (a web link).
std::optional<QString> firstDroppedFile(const QList<QUrl>& urls);

// Whether the text is a Kestrove file rather than CSV: its first character that is not white
// space is "{".
bool isKestroveFileContent(std::string_view content);

} // namespace kestrove::app
