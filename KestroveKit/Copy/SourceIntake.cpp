/*
 * Judges a source mostly by its file name: whether it can be read, what kind it probably is, which
 * badge it gets and which known source it is a new version of. fileExtension and the fixed set of
 * readable extensions underlie the rest. baseName reduces a name to a key without case, readable
 * extension or version suffix, and versionTarget compares such keys. File contents are never
 * opened here.
 */
#include "KestroveKit/Copy/SourceIntake.h"

#include "Platform/Text.h"

#include <initializer_list>

namespace kestrove::SourceIntake {

namespace {

// Finds the words anywhere in the text, so 'spec' also covers 'specification'. The comparison is
// by exact bytes, which is why guessKind lowercases the name first.
bool containsAny(std::string_view text, std::initializer_list<std::string_view> words)
{
    for (std::string_view word : words)
        if (text.find(word) != std::string_view::npos)
            return true;
    return false;
}

bool isSpace(char32_t c)
{
    return platform::isWhiteSpace(c, platform::WhiteSpace::unicode);
}

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Whether text[from..] is whole digit groups joined by single dots.
bool versionNumberAt(std::u32string_view text, std::size_t from)
{
    // True just after a digit. A dot is accepted only then, and the text must end on a digit, so
    // '1.2' passes while '', '1.' and '1..2' fail.
    bool inGroup = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (isDigit(text[i]))
            inGroup = true;
        else if (text[i] == U'.' && inGroup)
            inGroup = false;
        else
            return false;
    }
    return inGroup;
}

// Whether the trailing version suffix `[\s_-]*(v|version\s*)\d+(\.\d+)*$` starts at `start`.
bool versionSuffixAt(std::u32string_view text, std::size_t start)
{
    std::size_t i = start;
    while (i < text.size() && (isSpace(text[i]) || text[i] == U'_' || text[i] == U'-'))
        ++i;
    if (i >= text.size() || text[i] != U'v')
        return false;
    // The short form is tried first. For 'version 2' it fails at the 'e', and the whole word is
    // then checked. Only lower case matches, as baseName supplies it.
    if (versionNumberAt(text, i + 1))
        return true;
    if (text.substr(i, 7) != U"version")
        return false;
    i += 7;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return versionNumberAt(text, i);
}

} // namespace

const std::set<std::string, std::less<>>& readableExtensions()
{
    static const std::set<std::string, std::less<>> extensions{
        "txt", "text", "md", "markdown", "vtt", "srt", "pdf", "docx", "doc", "rtf", "rtfd", "odt", "html", "htm"};
    return extensions;
}

std::string fileExtension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    // A leading dot alone starts a hidden file's name, not an extension. A blank after the last
    // dot, as in 'Notes v1. final', also means there is none.
    if (dot == std::string_view::npos || dot == 0)
        return {};
    const std::string_view extension = name.substr(dot + 1);
    if (extension.find(' ') != std::string_view::npos)
        return {};
    return platform::lowercased(extension);
}

bool canRead(std::string_view name)
{
    return readableExtensions().contains(fileExtension(name));
}

SourceKind guessKind(std::string_view name)
{
    const std::string extension = fileExtension(name);
    const std::string m = platform::lowercased(name);
    if (extension == "vtt" || extension == "srt")
        return SourceKind::meetingTranscript;
    // The first match wins, so the order of these tests ranks the kinds: 'Design brief.pdf' is a
    // brief because that word is tested before 'design'. Plain text extensions count only when no
    // word matched, so 'ideas.md' becomes a note and 'ideas.pdf' a reference.
    if (containsAny(m, {"transcript", "call", "meeting", "standup", "stand-up", "kick-off", "kickoff"}))
        return SourceKind::meetingTranscript;
    if (containsAny(m, {"brand", "style guide", "styleguide", "tone of voice"}))
        return SourceKind::brandGuidelines;
    if (containsAny(m, {"spec", "requirement", "prd"}))
        return SourceKind::requirements;
    if (containsAny(m, {"brief"}))
        return SourceKind::brief;
    if (containsAny(m, {"design", "mockup", "wireframe"}))
        return SourceKind::design;
    if (containsAny(m, {"glossary"}))
        return SourceKind::glossary;
    if (containsAny(m, {"decision"}))
        return SourceKind::decisionLog;
    if (containsAny(m, {"policy", "handbook", "contract", "sow"}))
        return SourceKind::companyDocument;
    if (extension == "md" || extension == "markdown" || extension == "txt" || extension == "text")
        return SourceKind::note;
    return SourceKind::reference;
}

std::string formatBadge(std::string_view name, SourceKind kind, std::optional<std::string_view> format)
{
    const std::string extension = fileExtension(name);
    // Four characters is the longest badge, so 'docx' gives 'DOCX' while 'markdown' goes on to the
    // format tests and can become 'MD'. This comes before the link test, so a link named
    // 'plan.pdf' shows 'PDF'.
    if (!extension.empty() && platform::characterCount(extension) <= 4 && readableExtensions().contains(extension))
        return platform::uppercased(extension);
    if (kind == SourceKind::link)
        return "LINK";
    if (!format)
        return "TXT";
    if (*format == "markdown")
        return "MD";
    if (*format == "transcript")
        return "VTT";
    return "TXT";
}

std::string baseName(std::string_view name)
{
    // Trimming comes before the extension is read, because 'notes.txt ' with its trailing blank
    // would have none.
    std::string key = platform::trimmed(platform::lowercased(name));
    const std::string extension = fileExtension(key);
    // Only readable extensions are cut. In 'Guide v1.2' the extension is '2', which must stay for
    // the version suffix to be recognised. The extra 1 is the dot: 'notes.txt' keeps 9 - 3 - 1 = 5
    // bytes.
    if (!extension.empty() && readableExtensions().contains(extension))
        key.resize(key.size() - extension.size() - 1);

    std::u32string text = platform::toCodePoints(key);
    // Going from the left finds the longest suffix, separators included: 'plan - v2' is cut at the
    // first blank and leaves 'plan'.
    for (std::size_t start = 0; start < text.size(); ++start) {
        if (versionSuffixAt(text, start)) {
            text.resize(start);
            break;
        }
    }
    auto trimmable = [](char32_t c) { return c == U' ' || c == U'_' || c == U'-'; };
    std::size_t first = 0;
    while (first < text.size() && trimmable(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && trimmable(text[last - 1]))
        --last;
    return platform::fromCodePoints(std::u32string_view(text).substr(first, last - first));
}

std::optional<KnowledgeSource> versionTarget(std::string_view fileName, const std::vector<KnowledgeSource>& sources)
{
    const std::string key = baseName(fileName);
    // A name such as 'v2.docx' reduces to nothing, and an empty key would match any title that
    // does the same.
    if (key.empty())
        return std::nullopt;
    // Titles go through the same reduction as the file name, so 'Brand Guide_v2.docx' finds 'Brand
    // guide'. With several matches the first in the list is returned, as a copy.
    for (const KnowledgeSource& source : sources)
        if (baseName(source.title) == key)
            return source;
    return std::nullopt;
}

} // namespace kestrove::SourceIntake
