/*
 * Implements locale-independent text operations on UTF-8, with ICU supplying the Unicode data and
 * algorithms. Decoding goes through one strict decoder, which validation, repair and trimming
 * share. Functions that hand text to ICU first pass it through wellFormed, which copies it only
 * when something is ill-formed, and then check the length against ICU's 32-bit limit. Grapheme
 * functions share one break iterator per thread, so an iteration must finish before another begins
 * on that thread. ICU failures surface as exceptions.
 */
#include "Platform/Text.h"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

namespace kestrove::platform {
namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

struct Decoded {
    char32_t codePoint;
    bool valid;
};

// Reads one code point at `i` and moves past it. An ill-formed sequence moves past its
// maximal subpart only, so the byte that broke it starts the next read (the practice
// Unicode recommends and WHATWG requires).
Decoded decodeAt(std::string_view s, std::size_t& i)
{
    // The caller must ensure i < s.size(). The lead byte is consumed even when it turns out to be
    // invalid, so a loop over the text always advances.
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80)
        return {lead, true};
    int trailing = 0;
    char32_t cp = 0;
    // Only the first trailing byte can have a narrower range than 80..BF, depending on the lead
    // byte; the loop widens the range again after accepting it. That refuses overlong forms,
    // surrogates and values past U+10FFFF without a check on the finished code point.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        cp = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        // Reached by stray continuation bytes (80..BF), by C0 and C1, which could only begin
        // overlong forms, and by F5 and above.
        return {replacementCharacter, false};
    }
    for (; trailing > 0; --trailing) {
        if (i >= s.size())
            return {replacementCharacter, false};
        const auto b = static_cast<unsigned char>(s[i]);
        // The offending byte is not consumed. For E2 82 41, the first two bytes read as one U+FFFD
        // and 41 is then read as "A".
        if (b < low || b > high)
            return {replacementCharacter, false};
        low = 0x80;
        high = 0xBF;
        // Each trailing byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return {cp, true};
}


// ICU wants well-formed input (its UTF-8 case mapping copies ill-formed bytes through);
// the copy is made only when something needs replacing.
std::string_view wellFormed(std::string_view text, std::string& storage)
{
    // The returned view points into either the caller's text or storage, so both must stay alive
    // and unchanged while the view is in use.
    if (isValidUTF8(text))
        return text;
    storage = utf8Text(text);
    return storage;
}

int32_t icuLength(std::string_view text)
{
    // ICU takes lengths as int32_t; a larger size would turn into a wrong or negative length in
    // the cast.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("text too long for Unicode processing");
    return static_cast<int32_t>(text.size());
}

void check(UErrorCode status, const char* what)
{
    // ICU warnings are not failures, so a call that succeeds with a warning passes through here.
    if (U_FAILURE(status))
        throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
}

std::string mapCase(std::string_view text, bool upper)
{
    std::string storage;
    const std::string_view valid = wellFormed(text, storage);
    std::string out;
    // Only a first estimate: case mapping can change the byte length, and the sink appends to out,
    // which grows as needed.
    out.reserve(valid.size());
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode status = U_ZERO_ERROR;
    const icu::StringPiece piece(valid.data(), icuLength(valid));
    // "" selects the root rules; a null locale would follow the process's default locale.
    if (upper)
        icu::CaseMap::utf8ToUpper("", 0, piece, sink, nullptr, status);
    else
        icu::CaseMap::utf8ToLower("", 0, piece, sink, nullptr, status);
    check(status, "case mapping");
    return out;
}

// Creating a break iterator loads rules; one per thread is kept and re-pointed at each text.
icu::BreakIterator& characterBreaks()
{
    // A break iterator holds its text and position, so threads cannot share one. If creation
    // throws, the variable stays uninitialized and the next call on this thread tries again.
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        check(status, "character break iterator");
        return created;
    }();
    return *iterator;
}

// Points the iterator at UTF-8 text so its boundaries are byte offsets. The iterator keeps
// its own clone of the UText; `text` must outlive the iteration.
icu::BreakIterator& characterBreaks(std::string_view text)
{
    icu::BreakIterator& iterator = characterBreaks();
    UErrorCode status = U_ZERO_ERROR;
    UText utext = UTEXT_INITIALIZER;
    utext_openUTF8(&utext, text.data(), icuLength(text), &status);
    check(status, "UTF-8 text");
    iterator.setText(&utext, status);
    // Closing the local UText here is fine because the iterator works on its clone. The clone is
    // shallow, though, and still refers to the caller's bytes.
    utext_close(&utext);
    check(status, "character break iterator");
    return iterator;
}

std::string decomposed(std::string_view valid)
{
    UErrorCode status = U_ZERO_ERROR;
    // The normalizer is a shared instance owned by ICU and must not be deleted.
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    check(status, "NFD");
    std::string out;
    icu::StringByteSink<std::string> sink(&out);
    nfd->normalizeUTF8(0, icu::StringPiece(valid.data(), icuLength(valid)), sink, nullptr, status);
    check(status, "NFD");
    return out;
}

} // namespace

std::string lowercased(std::string_view text) { return mapCase(text, false); }

std::string uppercased(std::string_view text) { return mapCase(text, true); }

bool isWhiteSpace(char32_t c, WhiteSpace set)
{
    // Checked before the cast, since a large char32_t could become a negative UChar32.
    if (c > 0x10FFFF)
        return false;
    const auto cp = static_cast<UChar32>(c);
    switch (set) {
    case WhiteSpace::unicode:
        return u_isUWhiteSpace(cp);
    case WhiteSpace::horizontal:
        // Tab has to be named because its category is control, not space separator.
        return c == U'\t' || u_charType(cp) == U_SPACE_SEPARATOR;
    case WhiteSpace::separatorsAndLineBreaks: {
        // LF, VT, FF, CR and NEL are control characters that the category test below would miss.
        // Tab is outside this set, unlike in the other two.
        if ((c >= 0x0A && c <= 0x0D) || c == 0x85)
            return true;
        const auto category = u_charType(cp);
        return category == U_SPACE_SEPARATOR || category == U_LINE_SEPARATOR
            || category == U_PARAGRAPH_SEPARATOR;
    }
    }
    return false;
}

std::string trimmed(std::string_view text, WhiteSpace set)
{
    std::string storage;
    const std::string_view valid = wellFormed(text, storage);
    // begin == valid.size() means that no character to keep has been seen yet. For "  a b " the
    // loop leaves begin at 2 and end at 5, giving "a b"; a blank or empty text leaves begin >=
    // end.
    std::size_t begin = valid.size(), end = 0;
    for (std::size_t i = 0; i < valid.size();) {
        const std::size_t start = i;
        if (!isWhiteSpace(decodeAt(valid, i).codePoint, set)) {
            if (begin == valid.size())
                begin = start;
            end = i;
        }
    }
    if (begin >= end)
        return {};
    return std::string(valid.substr(begin, end - begin));
}

std::optional<std::string> trimmedOrNone(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    auto result = trimmed(*text);
    if (result.empty())
        return std::nullopt;
    return result;
}

std::size_t characterCount(std::string_view text)
{
    std::string storage;
    const std::string_view valid = wellFormed(text, storage);
    icu::BreakIterator& iterator = characterBreaks(valid);
    std::size_t count = 0;
    // Text starts with a boundary at 0, so each further boundary closes one character. An "e"
    // followed by U+0301 has a single further boundary and counts as one.
    iterator.first();
    while (iterator.next() != icu::BreakIterator::DONE)
        ++count;
    return count;
}

std::string prefixCharacters(std::string_view text, std::size_t n)
{
    std::string storage;
    const std::string_view valid = wellFormed(text, storage);
    icu::BreakIterator& iterator = characterBreaks(valid);
    // Boundaries are byte offsets into valid. Starting at 0 makes n == 0 give an empty string, and
    // running out of boundaries leaves end at the last one, which gives the whole text.
    int32_t end = iterator.first();
    for (std::size_t taken = 0; taken < n; ++taken) {
        const int32_t next = iterator.next();
        if (next == icu::BreakIterator::DONE)
            break;
        end = next;
    }
    return std::string(valid.substr(0, static_cast<std::size_t>(end)));
}

std::vector<std::string> characters(std::string_view text)
{
    std::string storage;
    const std::string_view valid = wellFormed(text, storage);
    icu::BreakIterator& iterator = characterBreaks(valid);
    std::vector<std::string> pieces;
    int32_t start = iterator.first();
    // Each end is the next start, so the pieces joined together give back the well-formed text
    // without gaps.
    for (int32_t end = iterator.next(); end != icu::BreakIterator::DONE; start = end, end = iterator.next())
        pieces.emplace_back(valid.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    return pieces;
}

void appendUTF8(std::string& out, char32_t c)
{
    // Replaced before the length is chosen, so U+FFFD takes the three-byte branch below and comes
    // out as EF BF BD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = replacementCharacter;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // The lead byte carries the top four bits and each trailing byte six: U+20AC becomes E2 82
        // AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::pair<char32_t, std::size_t> decodeCharacter(std::string_view text, std::size_t index)
{
    std::size_t next = index;
    const Decoded decoded = decodeAt(text, next);
    // The length is 1 even if decodeAt moved further. A cut-off E2 82 is therefore reported as two
    // single bytes, whereas utf8Text turns it into one U+FFFD.
    if (!decoded.valid) return {replacementCharacter, 1};
    return {decoded.codePoint, next - index};
}

std::vector<std::string> sentences(std::string_view text)
{
    std::string storage;
    const std::string_view valid = wellFormed(text, storage);
    UErrorCode status = U_ZERO_ERROR;
    // Created for each call, unlike the grapheme iterator, so it is independent of any iteration
    // going on in this thread.
    const std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createSentenceInstance(icu::Locale::getRoot(), status));
    check(status, "sentence break iterator");
    UText utext = UTEXT_INITIALIZER;
    utext_openUTF8(&utext, valid.data(), icuLength(valid), &status);
    check(status, "UTF-8 text");
    breaks->setText(&utext, status);
    utext_close(&utext);
    check(status, "sentence break iterator");
    std::vector<std::string> out;
    std::int32_t start = breaks->first();
    // Blanks after a sentence belong to it: "Hi. Bye." is cut into "Hi. " and "Bye.".
    for (std::int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next())
        out.emplace_back(valid.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    return out;
}

std::string canonicalForm(std::string_view text)
{
    std::string storage;
    return decomposed(wellFormed(text, storage));
}

bool canonicallyEqual(std::string_view a, std::string_view b)
{
    // Identical bytes need no normalization. Otherwise ill-formed sequences are compared as
    // U+FFFD, so texts differing only in which invalid bytes they hold are equal.
    if (a == b)
        return true;
    std::string storageA, storageB;
    return decomposed(wellFormed(a, storageA)) == decomposed(wellFormed(b, storageB));
}

std::string folded(std::string_view text)
{
    std::string storage;
    auto valid = wellFormed(text, storage);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("no NFD normalizer");
    // Decomposition has to come first: it splits "É" into "E" and U+0301, and only a separate mark
    // can be dropped below. What remains is folded to "e".
    icu::UnicodeString decomposedText =
        nfd->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(valid.data(), icuLength(valid))), status);
    if (U_FAILURE(status)) throw std::runtime_error("cannot normalize");
    icu::UnicodeString kept;
    for (int32_t i = 0; i < decomposedText.length();) {
        UChar32 c = decomposedText.char32At(i);
        // Only nonspacing marks are dropped; spacing and enclosing marks stay. A text made up
        // solely of nonspacing marks folds to an empty string.
        if (u_charType(c) != U_NON_SPACING_MARK) kept.append(c);
        // A code point beyond U+FFFF occupies two UTF-16 units; stepping by one would read its
        // second half again.
        i += U16_LENGTH(c);
    }
    kept.foldCase(U_FOLD_CASE_DEFAULT);
    std::string out;
    kept.toUTF8String(out);
    return out;
}

int caseInsensitiveCompare(std::string_view a, std::string_view b)
{
    std::string storageA, storageB;
    auto validA = wellFormed(a, storageA);
    auto validB = wellFormed(b, storageB);
    auto left = icu::UnicodeString::fromUTF8(icu::StringPiece(validA.data(), icuLength(validA)));
    auto right = icu::UnicodeString::fromUTF8(icu::StringPiece(validB.data(), icuLength(validB)));
    // Code point order matters because the strings are UTF-16 here: by code units, U+10000 (D800
    // DC00) would sort before U+FF61. Nothing is decomposed, so "é" and "e" remain different,
    // unlike in folded.
    return left.caseCompare(right, U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER);
}

bool isControlOrFormat(char32_t c)
{
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR;
}

bool isLetterOrNumber(char32_t c)
{
    // Combining marks are neither letters nor numbers, so an accent stored as its own code point
    // gives false.
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool isNumeric(char32_t c)
{
    // This goes by numeric type, not category: the Han numeral U+4E00 is a letter by category and
    // still counts as numeric.
    return c <= 0x10FFFF && u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isValidUTF8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        // ASCII bytes are complete characters, so they skip the decoder.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        if (!decodeAt(bytes, i).valid)
            return false;
    }
    return true;
}

std::string utf8Text(std::string_view bytes)
{
    if (isValidUTF8(bytes))
        return std::string(bytes);
    std::string out;
    // The result can outgrow the input, as a lone invalid byte becomes three bytes; the extra 8
    // cover four of those before the string has to grow.
    out.reserve(bytes.size() + 8);
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t start = i;
        const Decoded d = decodeAt(bytes, i);
        if (d.valid)
            out.append(bytes.substr(start, i - start));
        else
            appendUTF8(out, replacementCharacter);
    }
    return out;
}

std::u32string toCodePoints(std::string_view text)
{
    std::u32string out;
    // Every code point, replacements included, uses up at least one byte, so this is an upper
    // bound.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        out += decodeAt(text, i).codePoint;
    return out;
}

std::string fromCodePoints(std::u32string_view codePoints)
{
    std::string out;
    out.reserve(codePoints.size());
    for (const char32_t c : codePoints)
        appendUTF8(out, c);
    return out;
}

} // namespace kestrove::platform
