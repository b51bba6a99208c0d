/*
 * Cleans a suggested file name in a fixed order: separators become underscores, control and other
 * unprintable characters go, and the ends are trimmed. Only then is the extension split off, so
 * that the length limit cuts the base and a long name keeps its extension. The fallback stands in
 * when nothing of the suggestion is left.
 */
#include "Kestrove/Platform/SafeFileNames.h"

#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>

namespace kestrove::app {

namespace {

// Counts UTF-8 bytes of the base alone. With a dot and ten ASCII characters of extension a cut
// name comes to at most 200 + 1 + 10 = 211 bytes.
constexpr std::size_t safeNameBaseBytes = 200;
constexpr std::size_t safeExtensionLength = 10;

bool removedFromFileNames(char32_t c)
{
    if (c == '/' || c == '\\') return false; // replaced, not removed
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_NotAssigned:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse: return true;
    default: return false;
    }
}

// The longest prefix of `text` (UTF-8) of at most `limit` bytes that ends on a character boundary.
std::string utf8PrefixWithin(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit) return text;
    // text[end] is the first byte left out; if it continues a character, the cut would split that
    // character. With a limit of 200 and a three-byte character at bytes 199 to 201, end steps
    // back to 199.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

} // namespace

std::string safeFileName(std::string_view suggested, std::string_view fallback)
{
    const QString text = QString::fromUtf8(suggested.data(), static_cast<qsizetype>(suggested.size()));
    QString cleaned;
    // Walks whole code points, so a character made of a surrogate pair is judged by its own
    // category and not dropped as two surrogates.
    for (const char32_t c : text.toUcs4()) {
        if (c == '/' || c == '\\') {
            cleaned += QLatin1Char('_');
            continue;
        }
        if (removedFromFileNames(c)) continue;
        cleaned += QString::fromUcs4(&c, 1);
    }
    // Underscores go only at the front, where replaced separators leave them: "../../notes"
    // becomes ".._.._notes" and then "notes".
    const auto trimmedAway = [](QChar c, bool leading) {
        return c.isSpace() || c == QLatin1Char('.') || (leading && c == QLatin1Char('_'));
    };
    qsizetype start = 0;
    while (start < cleaned.size() && trimmedAway(cleaned[start], true)) ++start;
    qsizetype end = cleaned.size();
    while (end > start && trimmedAway(cleaned[end - 1], false)) --end;
    cleaned = cleaned.mid(start, end - start);

    QString base = cleaned;
    QString extension;
    if (const qsizetype dot = cleaned.lastIndexOf(QLatin1Char('.')); dot > 0) {
        const QString candidate = cleaned.mid(dot + 1);
        // Any other ending stays part of the base: "report.final draft" has no extension, since
        // its ending holds a space.
        const bool sane = !candidate.isEmpty() && candidate.size() <= static_cast<qsizetype>(safeExtensionLength)
                          && std::all_of(candidate.begin(), candidate.end(), [](QChar c) {
                                 return c.unicode() < 128 && c.isLetterOrNumber();
                             });
        if (sane) {
            base = cleaned.left(dot);
            while (!base.isEmpty() && (base.back().isSpace() || base.back() == QLatin1Char('.'))) base.chop(1);
            extension = candidate;
        }
    }
    std::string out = utf8PrefixWithin(base.toStdString(), safeNameBaseBytes);
    // The fallback is used as given, neither cleaned nor cut, so the caller passes one already fit
    // for a file name.
    if (out.empty()) out = fallback;
    if (!extension.isEmpty()) out += "." + extension.toStdString();
    return out;
}

} // namespace kestrove::app
