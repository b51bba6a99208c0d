/*
 * Turns a file on disk into UTF-8 text for import, or into the reason it can't be.
 * `readImportFile` takes the bytes from `readRegularFile` and passes them to `importText`, which
 * keeps valid UTF-8 and otherwise falls back to `windows1252Text`. The remaining functions are
 * separate checks on a path, on dropped URLs and on text already read.
 */
#include "Kestrove/Platform/ImportFileReading.h"

#include "Platform/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

#include <array>

namespace kestrove::app {
namespace {

// Code points of the bytes 0x80-0x9F in Windows-1252; 0 where the code page leaves a byte
// undefined.
constexpr std::array<char32_t, 32> windows1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

// Bytes outside 0x80-0x9F are their own code points, so 0xE9 becomes U+00E9. Within it the table
// decides: 0x80 takes entry 0, U+20AC, while 0x81 finds 0 and the whole text is refused.
std::optional<std::string> windows1252Text(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        char32_t point = value;
        if (value >= 0x80 && value <= 0x9F) {
            point = windows1252High[value - 0x80];
            if (point == 0) return std::nullopt;
        }
        platform::appendUTF8(text, point);
    }
    return text;
}

namespace {

// `inherits` accepts a type itself and those derived from it, so text/markdown passes as a kind of
// text/plain.
bool isImportableType(const QMimeType& type)
{
    if (!type.isValid() || type.isDefault()) return false;
    for (const char* accepted : {"text/csv", "application/json", "text/plain"})
        if (type.inherits(QLatin1String(accepted))) return true;
    return false;
}

std::string importErrorSentence(const QString& text)
{
    std::string said = text.toStdString();
    if (!said.empty() && said.back() != '.') said += '.';
    return said;
}

} // namespace

std::optional<std::string> importText(std::string_view bytes)
{
    // Checked first, since a zero byte is valid UTF-8 and would otherwise pass as text.
    if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
    // UTF-8 goes first because its bytes mostly decode as Windows-1252 too: C3 A9, one accented
    // letter, would come out as two characters.
    if (platform::isValidUTF8(bytes)) {
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
        return std::string(bytes);
    }
    return windows1252Text(bytes);
}

std::variant<std::string, ImportReadFailure> readRegularFile(const std::string& path, std::optional<std::int64_t> limit)
{
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (!info.exists()) return ImportReadFailure{ImportReadFailure::Reason::unreadable, "No such file or directory."};
    // A folder, a pipe or a device has no text to send, and reading a pipe could wait forever.
    if (!info.isFile()) return ImportReadFailure{ImportReadFailure::Reason::unreadable, "It is not a file."};
    // Refuses by the measured size before anything is read; a file of exactly `limit` bytes is
    // accepted.
    if (limit && info.size() > *limit) return ImportReadFailure{ImportReadFailure::Reason::tooLarge, {}};
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return ImportReadFailure{ImportReadFailure::Reason::unreadable, importErrorSentence(file.errorString())};
    // One byte past the limit tells a file that grew since it was measured.
    const QByteArray bytes = limit ? file.read(*limit + 1) : file.readAll();
    // A failed read can still return some or no bytes, so the error is looked at before they are
    // taken for the content.
    if (file.error() != QFileDevice::NoError)
        return ImportReadFailure{ImportReadFailure::Reason::unreadable, importErrorSentence(file.errorString())};
    // With a limit of 10, up to 11 bytes are asked for: 10 pass, 11 are too large.
    if (limit && bytes.size() > *limit) return ImportReadFailure{ImportReadFailure::Reason::tooLarge, {}};
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

ImportFileText readImportFile(const std::string& path)
{
    auto read = readRegularFile(path);
    if (auto* failure = std::get_if<ImportReadFailure>(&read)) return std::move(*failure);
    auto text = importText(std::get<std::string>(read));
    if (!text) return ImportReadFailure{ImportReadFailure::Reason::notText, {}};
    return std::move(*text);
}

bool isImportableFile(const QString& path)
{
    const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(path);
    // A recognised type settles it, accepted or not. Only a file left at the default type is
    // judged by its name, where one accepted match among several is enough.
    if (!type.isDefault()) return isImportableType(type);
    for (const auto& byName : types.mimeTypesForFileName(QFileInfo(path).fileName()))
        if (isImportableType(byName)) return true;
    return false;
}

// Skips URLs that aren't local files, and ignores local ones after the first.
std::optional<QString> firstDroppedFile(const QList<QUrl>& urls)
{
    for (const auto& url : urls)
        if (url.isLocalFile()) return url.toLocalFile();
    return std::nullopt;
}

// Looks no further than the first character that isn't white space, so the rest may still be
// malformed JSON. Empty or blank content gives false.
bool isKestroveFileContent(std::string_view content)
{
    for (std::size_t index = 0; index < content.size();) {
        const auto [point, length] = platform::decodeCharacter(content, index);
        if (!platform::isWhiteSpace(point, platform::WhiteSpace::unicode)) return point == U'{';
        // Steps by the character's whole length, as white space beyond ASCII takes several bytes.
        index += length;
    }
    return false;
}

} // namespace kestrove::app
