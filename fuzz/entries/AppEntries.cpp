// The desktop app's readers of files it is handed: the import file's text and kind, a knowledge
// source's RTF, HTML, Word, OpenDocument and PDF, an HEIF picture, and an agent context's Markdown.
#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzInput.h"

#include "Kestrove/Knowledge/MarkdownBlocks.h"
#include "Kestrove/Knowledge/SourceTextReading.h"
#include "Kestrove/Platform/ImportFileReading.h"
#include "Kestrove/Readers/FileReaderModule.h"
#include "Platform/Text.h"

#include <cstdlib>
#include <variant>

namespace kestrove::fuzz {

using namespace kestrove::app;

// The whole input is the file, with no byte set aside to choose by, so a real import file can
// serve as a corpus input unchanged. It is read from memory first and then from disk, and the two
// results are compared.
int fuzzImportFile(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = textOf(data, size);
    // May give nothing; the content check below then falls back to the raw bytes.
    const auto text = importText(bytes);
    if (text) promise(platform::isValidUTF8(*text), "an import's text is UTF-8");
    if (const auto western = windows1252Text(bytes)) promise(platform::isValidUTF8(*western), "Windows-1252 text comes out as UTF-8");
    (void)isKestroveFileContent(text ? std::string_view(*text) : bytes);

    ScratchFolder folder;
    folder.write({{"tasks.csv", bytes}});
    // Compared in one direction: text read from the file must equal the text from the bytes, but a
    // read that ends in another result is let through.
    const ImportFileText read = readImportFile((folder.path() / "tasks.csv").string());
    // Reading the file gives what reading its bytes gives.
    if (const auto* readText = std::get_if<std::string>(&read))
        promise(text && *readText == *text, "the file reads as its bytes do");
    return 0;
}

// The first byte modulo 3 picks RTF, HTML or plain text, and the rest is the source.
int fuzzSourceText(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::string_view bytes = textOf(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: (void)rtfText(bytes); break;
    case 1:
        // The rich-text importer needs an application object.
        ensureApplication();
        (void)htmlText(bytes);
        break;
    default: {
        const std::string text = decodedText(bytes);
        promise(platform::isValidUTF8(text), "decoded text is UTF-8");
        // Given the decoded text rather than the raw bytes. No result is fine, but a result of 0
        // is not.
        if (const auto minutes = transcriptMinutes(text)) promise(*minutes >= 1, "a transcript lasts a minute at least");
        break;
    }
    }
    return 0;
}

// The inline writer runs on each block's text and then on the whole input, so it also meets line
// breaks and block marks left in place.
int fuzzMarkdown(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = textOf(data, size);
    const auto blocks = markdownBlocks(text);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Ids must equal positions, 0, 1, 2 and so on; a skipped or repeated one fails.
        promise(blocks[i].id == static_cast<int>(i), "blocks are numbered in reading order");
        (void)markdownInlineHTML(blocks[i].text, "monospace");
    }
    (void)markdownInlineHTML(text, "monospace");
    return 0;
}

int fuzzDocuments(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::string_view bytes = textOf(data + 1, size - 1);
    // Captures nothing, so it can be passed as a plain function pointer; the string to fill
    // travels as the context.
    const auto append = [](void* context, const char* piece, std::size_t length) {
        static_cast<std::string*>(context)->append(piece, length);
    };
    switch (data[0] % 5) {
    case 0: (void)wordDocumentText(bytes); break;
    case 1: (void)openDocumentContentText(bytes); break;
    case 2:
        // A zip container, as the module opens it, and its XML part.
        for (const char* name : {"word/document.xml", "content.xml"}) {
            // Declared inside the loop, so the second name does not start with the first one's
            // text.
            std::string part;
            // A result other than 0 skips the name, since an archive need not hold both parts. The
            // limit, 1 << 20, is 1,048,576 bytes.
            if (kestroveReadZipPart(bytes.data(), bytes.size(), name, 1 << 20, append, &part) != 0) continue;
            promise(part.size() <= (1u << 20), "a zip part stays within its limit");
            (void)wordDocumentText(part);
            (void)openDocumentContentText(part);
        }
        break;
    case 3: {
        std::string pages;
        (void)kestroveReadPDF(bytes.data(), bytes.size(), append, &pages);
        break;
    }
    default: {
        const auto* start = reinterpret_cast<const unsigned char*>(bytes.data());
        // Goes on to decode only when the check answers exactly 1.
        if (kestroveIsHEIF(start, bytes.size()) != 1) break;
        // Starts at zero, so a decode that reports success without delivering a picture fails the
        // check below.
        struct Seen {
            int width = 0, height = 0;
        } seen;
        const auto picture = [](void* context, const unsigned char*, int width, int height, int) {
            *static_cast<Seen*>(context) = {width, height};
        };
        if (kestroveDecodeHEIF(bytes.data(), bytes.size(), 512, picture, &seen) == 0)
            promise(seen.width > 0 && seen.height > 0 && seen.width <= 512 && seen.height <= 512,
                    "a decoded picture fits its largest side");
        break;
    }
    }
    return 0;
}

} // namespace kestrove::fuzz
