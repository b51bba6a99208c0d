#pragma once

// The plain text of a file brought in as a knowledge source, by its format: text files decoded,
// PDF through poppler, Word and OpenDocument from the XML inside their zip containers, RTF (and
// the RTF inside an RTFD bundle) through a small stripper, HTML through Qt's rich-text importer,
// and legacy Word only through antiword or catdoc where one is installed. Every reader is
// blocking: run it on a worker, never on the GUI thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::app {

// What one XML part of a zip container may inflate to.
inline constexpr std::int64_t sourceZipPartLimit = 64 * 1024 * 1024;

// What a file read into a source gives: its whole text and the size to show beside it.
struct SourceText {
    std::string text;
    std::string measure;

    friend bool operator==(const SourceText&, const SourceText&) = default;
};

struct SourceReadingOptions {
    // Where antiword and catdoc are looked for (a PATH list); the process's PATH when none.
    std::optional<std::string> toolSearchPath;
    std::chrono::milliseconds toolTimeLimit{20000};
    // How the character count is grouped ("en_US" gives 12,480); the app's locale when none.
    std::optional<std::string> locale;
};

// The file's name as its last path component, also for a folder's address ending in a separator.
std::string sourceFileName(const std::filesystem::path& path);

// Reads one file by its name's extension (letter case ignored); none when it cannot be opened,
// decoded or converted, or when it is not a regular file (an RTFD bundle, a folder, is read as its
// TXT.rtf). The file is read whole.
std::optional<SourceText> readSourceText(const std::filesystem::path& path, const SourceReadingOptions& options = {});

// The length in minutes of a transcript in WebVTT or SubRip cue form, from the start of its last
// cue; at least 1. None when no cue line is found.
std::optional<std::int64_t> transcriptMinutes(std::string_view text);

// "12,480 characters": user-perceived characters, grouped as the locale groups digits.
std::string characterMeasure(std::string_view text, std::string_view locale);
// "1 page", "12 pages".
std::string pageMeasure(std::int64_t pages);

// The readers one by one, each from the file's bytes.

// UTF-8 (a leading byte-order mark dropped), else ISO Latin-1, which reads any bytes.
std::string decodedText(std::string_view bytes);
// The text of every page in reading order and the page count; none for a document that cannot be
// opened, is locked, or holds no text.
struct PDFText {
    std::string text;
    std::int64_t pages = 0;
};
std::optional<PDFText> pdfText(std::string_view bytes);
// Paragraphs of a .docx (word/document.xml) or an .odt (content.xml), one per line.
std::optional<std::string> wordText(std::string_view zipBytes);
std::optional<std::string> openDocumentText(std::string_view zipBytes);
// The same from the XML part itself: none when it is not well-formed.
std::optional<std::string> wordDocumentText(std::string_view documentXml);
std::optional<std::string> openDocumentContentText(std::string_view contentXml);
// The text of an RTF document, its tables of fonts, colours and styles and its pictures left out.
std::optional<std::string> rtfText(std::string_view rtf);
// The plain text of an HTML document; nothing it names (images, style sheets) is loaded.
std::optional<std::string> htmlText(std::string_view html);
// A legacy Word document through the first of antiword and catdoc found on `searchPath`.
std::optional<std::string> legacyWordText(const std::filesystem::path& path, std::string_view searchPath,
                                          std::chrono::milliseconds timeLimit);

} // namespace kestrove::app
