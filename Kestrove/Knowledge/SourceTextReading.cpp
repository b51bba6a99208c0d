#include "Kestrove/Knowledge/SourceTextReading.h"

#include "Kestrove/Platform/FileReaders.h"
#include "Kestrove/Platform/ImportFileReading.h"
#include "KestroveKit/Copy/SourceIntake.h"
#include "Platform/DateFormatting.h"
#include "Platform/Process.h"
#include "Platform/Text.h"

#include <QByteArray>
#include <QLocale>
#include <QStringDecoder>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace kestrove::app {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool digitsAt(std::string_view text, std::size_t at, std::size_t count)
{
    if (at + count > text.size()) return false;
    for (std::size_t i = at; i < at + count; ++i)
        if (!isDigit(text[i])) return false;
    return true;
}

int numberAt(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

struct CueStart {
    int hours = 0;
    int minutes = 0;
    std::size_t end = 0;
};

// `(\d{1,2}):(\d{2}):(\d{2})[.,]\d{3}\s*-->` at `at`, the hours taking two digits when they can.
std::optional<CueStart> cueStartAt(std::string_view text, std::size_t at)
{
    for (std::size_t hourDigits : {std::size_t{2}, std::size_t{1}}) {
        std::size_t i = at;
        if (!digitsAt(text, i, hourDigits)) continue;
        const int hours = numberAt(text, i, hourDigits);
        i += hourDigits;
        if (i >= text.size() || text[i] != ':' || !digitsAt(text, i + 1, 2)) continue;
        const int minutes = numberAt(text, i + 1, 2);
        i += 3;
        if (i >= text.size() || text[i] != ':' || !digitsAt(text, i + 1, 2)) continue;
        i += 3;
        if (i >= text.size() || (text[i] != '.' && text[i] != ',') || !digitsAt(text, i + 1, 3)) continue;
        i += 4;
        while (i < text.size() && isBlank(text[i])) ++i;
        if (text.substr(i, 3) != "-->") continue;
        return CueStart{hours, minutes, i + 3};
    }
    return std::nullopt;
}

void appendLatin1(std::string& out, std::string_view bytes)
{
    out.reserve(out.size() + bytes.size() + bytes.size() / 4);
    for (const char byte : bytes) platform::appendUTF8(out, static_cast<unsigned char>(byte));
}

bool hasVisibleText(std::string_view text)
{
    return !platform::trimmed(text).empty();
}

// ---- Zip containers ------------------------------------------------------------------------------

// One part of a zip container, whole; none when it is missing, damaged or inflates past `limit`.
std::optional<std::string> zipPart(std::string_view zipBytes, const char* name, std::int64_t limit)
{
    return FileReaders::standard().zipPart(zipBytes, name, limit);
}

QByteArray rawBytes(std::string_view bytes)
{
    return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::optional<std::string> finishedXmlText(const QXmlStreamReader& xml, QString text)
{
    if (xml.hasError()) return std::nullopt;
    return text.toStdString();
}

// ---- RTF -----------------------------------------------------------------------------------------

// Destinations whose text is not the document's.
bool isSkippedDestination(std::string_view word)
{
    static constexpr std::string_view skipped[] = {
        "fonttbl",  "colortbl",  "stylesheet", "info",      "pict",        "object",     "header",
        "headerl",  "headerr",   "headerf",    "footer",    "footerl",     "footerr",    "footerf",
        "fldinst",  "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl",
        "listtable", "listoverridetable", "rsidtbl", "generator", "filetbl", "revtbl", "pgdsctbl",
        "private",  "xe",        "tc",         "txe",       "bkmkstart",   "bkmkend",    "fontemb",
        "fontfile", "mmathPr",   "wgrffmtfilter", "operator", "author", "title", "subject", "keywords",
        "comment", "doccomm", "nonshppict", "shpinst", "sp"};
    for (std::string_view each : skipped)
        if (word == each) return true;
    return false;
}

class RtfStripper {
public:
    explicit RtfStripper(std::string_view rtf) : rtf_(rtf) {}

    std::optional<std::string> run()
    {
        std::size_t start = 0;
        while (start < rtf_.size() && isBlank(rtf_[start])) ++start;
        if (rtf_.substr(start, 5) != "{\\rtf") return std::nullopt;
        at_ = start;
        groups_.push_back({});
        while (at_ < rtf_.size()) {
            const char c = rtf_[at_];
            if (c == '{') {
                ++at_;
                // Groups nested deeper than any writer nests them share their parent's state.
                if (groups_.size() >= maximumDepth) {
                    ++unkeptDepth_;
                    continue;
                }
                groups_.push_back(groups_.back());
                groups_.back().fresh = true;
            } else if (c == '}') {
                ++at_;
                pendingFallback_ = 0;
                if (unkeptDepth_ > 0)
                    --unkeptDepth_;
                else if (groups_.size() > 1)
                    groups_.pop_back();
            } else if (c == '\\') {
                control();
            } else {
                ++at_;
                if (c == '\r' || c == '\n') continue;
                groups_.back().fresh = false;
                plain(static_cast<unsigned char>(c));
            }
        }
        flushBytes();
        return std::move(text_);
    }

private:
    static constexpr std::size_t maximumDepth = 512;

    struct Group {
        bool skipping = false;
        bool fresh = false;
        // Characters after \uN that stand in for it in readers without Unicode.
        int fallback = 1;
    };

    Group& group() { return groups_.back(); }

    void plain(unsigned char byte)
    {
        if (pendingFallback_ > 0) {
            --pendingFallback_;
            return;
        }
        if (group().skipping) return;
        bytes_.push_back(static_cast<char>(byte));
    }

    // Bytes of the document's code page; Windows-1252 is what RTF writers almost always use.
    void flushBytes()
    {
        if (bytes_.empty()) return;
        if (auto decoded = windows1252Text(bytes_))
            text_ += *decoded;
        else
            appendLatin1(text_, bytes_);
        bytes_.clear();
    }

    void put(char32_t point)
    {
        if (group().skipping) return;
        flushBytes();
        platform::appendUTF8(text_, point);
    }

    void unicode(long value)
    {
        if (value < 0) value += 65536;
        const auto point = static_cast<char32_t>(value);
        if (point >= 0xD800 && point <= 0xDBFF) {
            highSurrogate_ = point;
            return;
        }
        if (point >= 0xDC00 && point <= 0xDFFF) {
            if (highSurrogate_) put(0x10000 + ((*highSurrogate_ - 0xD800) << 10) + (point - 0xDC00));
            highSurrogate_.reset();
            return;
        }
        highSurrogate_.reset();
        put(point);
    }

    void control()
    {
        ++at_;
        if (at_ >= rtf_.size()) return;
        const char symbol = rtf_[at_];
        const bool fresh = std::exchange(group().fresh, false);
        if (!std::isalpha(static_cast<unsigned char>(symbol))) {
            ++at_;
            switch (symbol) {
            case '*':
                if (fresh) group().skipping = true;
                return;
            case '\'': {
                if (at_ + 2 > rtf_.size()) return;
                const std::string hex(rtf_.substr(at_, 2));
                at_ += 2;
                char* end = nullptr;
                const long byte = std::strtol(hex.c_str(), &end, 16);
                if (end == hex.c_str() + 2) plain(static_cast<unsigned char>(byte));
                return;
            }
            case '~': put(0x00A0); return;
            case '_': put(0x2011); return;
            case '-': return;
            case '\r':
            case '\n': put('\n'); return;
            default: plain(static_cast<unsigned char>(symbol)); return;
            }
        }
        const std::size_t wordStart = at_;
        while (at_ < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[at_]))) ++at_;
        const std::string_view word = rtf_.substr(wordStart, at_ - wordStart);
        std::optional<long> parameter;
        const std::size_t numberStart = at_;
        if (at_ < rtf_.size() && (rtf_[at_] == '-' || isDigit(rtf_[at_]))) {
            ++at_;
            while (at_ < rtf_.size() && isDigit(rtf_[at_]) && at_ - numberStart < 10) ++at_;
            parameter = std::strtol(std::string(rtf_.substr(numberStart, at_ - numberStart)).c_str(), nullptr, 10);
        }
        if (at_ < rtf_.size() && rtf_[at_] == ' ') ++at_;
        controlWord(word, parameter, fresh);
    }

    void controlWord(std::string_view word, std::optional<long> parameter, bool fresh)
    {
        if (word == "bin" && parameter && *parameter > 0) {
            at_ = std::min(rtf_.size(), at_ + static_cast<std::size_t>(*parameter));
            return;
        }
        if (fresh && isSkippedDestination(word)) {
            group().skipping = true;
            return;
        }
        if (word == "u" && parameter) {
            unicode(*parameter);
            pendingFallback_ = group().fallback;
            return;
        }
        if (word == "uc" && parameter) {
            group().fallback = static_cast<int>(std::max(0L, *parameter));
            return;
        }
        if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row") return put('\n');
        if (word == "tab" || word == "cell") return put('\t');
        if (word == "emdash") return put(0x2014);
        if (word == "endash") return put(0x2013);
        if (word == "bullet") return put(0x2022);
        if (word == "lquote") return put(0x2018);
        if (word == "rquote") return put(0x2019);
        if (word == "ldblquote") return put(0x201C);
        if (word == "rdblquote") return put(0x201D);
        if (word == "emspace" || word == "enspace" || word == "qmspace") return put(' ');
    }

    std::string_view rtf_;
    std::size_t at_ = 0;
    std::vector<Group> groups_;
    std::string bytes_;
    std::string text_;
    int pendingFallback_ = 0;
    std::size_t unkeptDepth_ = 0;
    std::optional<char32_t> highSurrogate_;
};

// ---- HTML ----------------------------------------------------------------------------------------

// A document that loads nothing a page names: no image, no style sheet, no local file.
class SealedDocument final : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// ---- Picking the reader --------------------------------------------------------------------------

enum class RichKind { rtf, zip, legacyWord, html };

// What the document is by its first bytes, as the rich-text importer tells types apart itself.
RichKind sniffRichKind(std::string_view bytes)
{
    std::size_t start = 0;
    while (start < bytes.size() && isBlank(bytes[start])) ++start;
    if (bytes.substr(start, 5) == "{\\rtf") return RichKind::rtf;
    if (bytes.starts_with(std::string_view("PK\x03\x04", 4))) return RichKind::zip;
    if (bytes.starts_with(std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))) return RichKind::legacyWord;
    return RichKind::html;
}

std::optional<std::string> richText(const std::filesystem::path& path, std::string_view bytes,
                                    const SourceReadingOptions& options)
{
    switch (sniffRichKind(bytes)) {
    case RichKind::rtf: return rtfText(bytes);
    case RichKind::zip:
        if (auto word = wordText(bytes)) return word;
        return openDocumentText(bytes);
    case RichKind::legacyWord: {
        std::string searchPath;
        if (options.toolSearchPath) {
            searchPath = *options.toolSearchPath;
        } else if (const char* inherited = std::getenv("PATH")) {
            searchPath = inherited;
        }
        return legacyWordText(path, searchPath, options.toolTimeLimit);
    }
    case RichKind::html: return htmlText(bytes);
    }
    return std::nullopt;
}

std::optional<std::string> fileBytes(const std::filesystem::path& path)
{
    auto read = readRegularFile(path.string());
    if (auto* bytes = std::get_if<std::string>(&read)) return std::move(*bytes);
    return std::nullopt;
}

} // namespace

std::string sourceFileName(const std::filesystem::path& path)
{
    // A folder's address may end in a separator ("Notes.rtfd/").
    const std::filesystem::path named = path.has_filename() ? path : path.parent_path();
    return named.filename().string();
}

// ---- Measures ------------------------------------------------------------------------------------

std::optional<std::int64_t> transcriptMinutes(std::string_view text)
{
    std::optional<CueStart> last;
    for (std::size_t at = 0; at < text.size();) {
        if (auto cue = cueStartAt(text, at)) {
            at = cue->end;
            last = cue;
        } else {
            ++at;
        }
    }
    if (!last) return std::nullopt;
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(last->hours) * 60 + last->minutes);
}

std::string characterMeasure(std::string_view text, std::string_view locale)
{
    return platform::formatNumber(static_cast<double>(platform::characterCount(text)), locale) + " characters";
}

std::string pageMeasure(std::int64_t pages)
{
    return std::to_string(pages) + (pages == 1 ? " page" : " pages");
}

// ---- Readers -------------------------------------------------------------------------------------

std::string decodedText(std::string_view bytes)
{
    if (platform::isValidUTF8(bytes)) {
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
        return std::string(bytes);
    }
    std::string text;
    appendLatin1(text, bytes);
    return text;
}

std::optional<PDFText> pdfText(std::string_view bytes)
{
    auto pages = FileReaders::standard().pdfPages(bytes);
    if (!pages) return std::nullopt;
    PDFText result;
    result.pages = static_cast<std::int64_t>(pages->size());
    for (const auto& page : *pages) {
        // Each page ends in blank lines and a form feed; one line break parts two pages.
        std::string_view text(page);
        while (!text.empty() && (isBlank(text.back()) || text.back() == '\f')) text.remove_suffix(1);
        if (text.empty()) continue;
        if (!result.text.empty()) result.text += '\n';
        result.text += text;
    }
    if (!hasVisibleText(result.text)) return std::nullopt;
    return result;
}

std::optional<std::string> wordText(std::string_view zipBytes)
{
    const auto part = zipPart(zipBytes, "word/document.xml", sourceZipPartLimit);
    if (!part) return std::nullopt;
    return wordDocumentText(*part);
}

std::optional<std::string> wordDocumentText(std::string_view documentXml)
{
    static const QString word = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
    QXmlStreamReader xml(rawBytes(documentXml));
    QString text;
    bool inRun = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        const bool ours = xml.namespaceUri() == word;
        if (token == QXmlStreamReader::StartElement && ours) {
            const auto name = xml.name();
            if (name == u"t")
                inRun = true;
            else if (name == u"tab")
                text += QLatin1Char('\t');
            else if (name == u"br" || name == u"cr")
                text += QLatin1Char('\n');
        } else if (token == QXmlStreamReader::EndElement && ours) {
            const auto name = xml.name();
            if (name == u"t")
                inRun = false;
            else if (name == u"p")
                text += QLatin1Char('\n');
        } else if (token == QXmlStreamReader::Characters && inRun) {
            text += xml.text();
        }
    }
    return finishedXmlText(xml, std::move(text));
}

std::optional<std::string> openDocumentText(std::string_view zipBytes)
{
    const auto part = zipPart(zipBytes, "content.xml", sourceZipPartLimit);
    if (!part) return std::nullopt;
    return openDocumentContentText(*part);
}

std::optional<std::string> openDocumentContentText(std::string_view contentXml)
{
    static const QString textSpace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
    static const QString office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
    QXmlStreamReader xml(rawBytes(contentXml));
    QString text;
    int paragraphs = 0;
    int skipped = 0;
    // Runs of white space in a paragraph's own characters stand for one blank.
    const auto append = [&text](QStringView characters) {
        for (const QChar c : characters) {
            if (c.isSpace()) {
                if (!text.isEmpty() && !text.back().isSpace()) text += QLatin1Char(' ');
            } else {
                text += c;
            }
        }
    };
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto name = xml.name();
            if (xml.namespaceUri() == office && name == u"annotation") {
                ++skipped;
            } else if (xml.namespaceUri() == textSpace) {
                if (name == u"p" || name == u"h") {
                    ++paragraphs;
                } else if (name == u"tracked-changes" || name == u"note-citation") {
                    ++skipped;
                } else if (skipped == 0 && paragraphs > 0) {
                    if (name == u"s") {
                        bool given = false;
                        const int count = xml.attributes().value(textSpace, QStringLiteral("c")).toInt(&given);
                        text += QString(given ? std::clamp(count, 1, 1000) : 1, QLatin1Char(' '));
                    } else if (name == u"tab") {
                        text += QLatin1Char('\t');
                    } else if (name == u"line-break") {
                        text += QLatin1Char('\n');
                    }
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const auto name = xml.name();
            if (xml.namespaceUri() == office && name == u"annotation") {
                --skipped;
            } else if (xml.namespaceUri() == textSpace) {
                if (name == u"p" || name == u"h") {
                    --paragraphs;
                    if (skipped == 0) text += QLatin1Char('\n');
                } else if (name == u"tracked-changes" || name == u"note-citation") {
                    --skipped;
                }
            }
        } else if (token == QXmlStreamReader::Characters && paragraphs > 0 && skipped == 0) {
            append(xml.text());
        }
    }
    return finishedXmlText(xml, std::move(text));
}

std::optional<std::string> rtfText(std::string_view rtf)
{
    return RtfStripper(rtf).run();
}

std::optional<std::string> htmlText(std::string_view html)
{
    const QByteArray bytes = rawBytes(html);
    QString decoded;
    if (const auto encoding = QStringConverter::encodingForHtml(bytes)) {
        QStringDecoder decoder(*encoding);
        decoded = decoder.decode(bytes);
        if (decoder.hasError()) decoded = QString::fromStdString(decodedText(html));
    } else {
        decoded = QString::fromStdString(decodedText(html));
    }
    SealedDocument document;
    document.setHtml(decoded);
    // Images stand in the plain text as object replacement characters; they carry no words.
    QString text = document.toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    return text.toStdString();
}

std::optional<std::string> legacyWordText(const std::filesystem::path& path, std::string_view searchPath,
                                          std::chrono::milliseconds timeLimit)
{
    std::error_code error;
    // A path that began with "-" would read as an option; an absolute one never does.
    const std::filesystem::path file = std::filesystem::absolute(path, error).lexically_normal();
    if (error) return std::nullopt;
    const std::vector<std::pair<const char*, std::vector<std::string>>> tools = {
        {"antiword", {"-m", "UTF-8.txt", "-w", "0"}},
        {"catdoc", {"-d", "utf-8", "-w"}},
    };
    for (const auto& [name, arguments] : tools) {
        const auto tool = platform::findExecutable(name, searchPath);
        if (!tool) continue;
        platform::ProcessOptions run;
        run.argv.push_back(tool->string());
        run.argv.insert(run.argv.end(), arguments.begin(), arguments.end());
        run.argv.push_back(file.string());
        run.timeLimit = timeLimit;
        try {
            const auto result = platform::runProcess(run);
            if (result.succeeded() && hasVisibleText(result.standardOutput)) return decodedText(result.standardOutput);
        } catch (const platform::ProcessError&) {
        }
    }
    return std::nullopt;
}

std::optional<SourceText> readSourceText(const std::filesystem::path& path, const SourceReadingOptions& options)
{
    const std::string extension = SourceIntake::fileExtension(sourceFileName(path));
    const std::string locale = options.locale.value_or(QLocale().name().toStdString());
    if (extension == "rtfd") {
        // A bundle keeps its text in TXT.rtf beside its pictures; a flattened one is RTF itself.
        std::error_code error;
        const bool bundle = std::filesystem::is_directory(path, error);
        const auto bytes = fileBytes(bundle ? path / "TXT.rtf" : path);
        auto text = bytes ? rtfText(*bytes) : std::nullopt;
        if (!text) return std::nullopt;
        std::string measure = characterMeasure(*text, locale);
        return SourceText{std::move(*text), std::move(measure)};
    }
    const auto bytes = fileBytes(path);
    if (!bytes) return std::nullopt;
    if (extension == "pdf") {
        auto pdf = pdfText(*bytes);
        if (!pdf) return std::nullopt;
        return SourceText{std::move(pdf->text), pageMeasure(pdf->pages)};
    }
    if (extension == "docx" || extension == "doc" || extension == "rtf" || extension == "odt" ||
        extension == "html" || extension == "htm") {
        auto text = richText(path, *bytes, options);
        if (!text) return std::nullopt;
        std::string measure = characterMeasure(*text, locale);
        return SourceText{std::move(*text), std::move(measure)};
    }
    std::string text = decodedText(*bytes);
    const auto minutes = transcriptMinutes(text);
    std::string measure = minutes ? std::to_string(*minutes) + " min" : characterMeasure(text, locale);
    return SourceText{std::move(text), std::move(measure)};
}

} // namespace kestrove::app
