/*
 * Reads JSON text strictly into a tree of JSONValue and writes JSON text indented, compacted or
 * quoted. ParseJSON runs one Parser over the text, and each value keeps its kind, its content and
 * its raw source text. ValidJSON, IndentJSON and CompactJSON go through the same parse and so
 * accept the same input; the last two then walk the original text with a few flags, relying on the
 * parse to have ruled out malformed input. Numbers stay text in the tree until ToNlohmann or
 * JSONNumberValue converts them. Malformed text leaves as a SyntaxError with a message and a byte
 * offset.
 */
#include "internal/api/JSON.h"

#include "Platform/Text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kestrove::api {

namespace {

// Bounds the recursion of reading, converting and freeing a value, with room to spare under
// AddressSanitizer (encoding/json allows 10000, which overflows an 8 MB stack there).
constexpr int maximumDepth = 1000;

// Exactly the four characters JSON allows between tokens. std::isspace would also accept vertical
// tab and form feed.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isASCIIDigit(char c) { return c >= '0' && c <= '9'; }


// Go's utf8.DecodeRune: a byte that starts no valid sequence reads as (U+FFFD, 1).
std::pair<char32_t, std::size_t> decodeRune(std::string_view s, std::size_t i)
{
    return platform::decodeCharacter(s, i);
}

using platform::appendUTF8;

// How encoding/json names a character in its messages: 'x', '\'', '"', '\n', '\x00', '\u0085'.
// A byte of a multi-byte character stands for the character of that number, as Go prints it.
std::string quoteChar(unsigned char c)
{
    if (c == '\'') return "'\\''";
    if (c == '"') return "'\"'";
    static const char hex[] = "0123456789abcdef";
    std::string out = "'";
    switch (c) {
    case '\a': out += "\\a"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    case '\v': out += "\\v"; break;
    case '\\': out += "\\\\"; break;
    default:
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else if ((c >= 0x80 && c <= 0xA0) || c == 0xAD) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            // Appended as a code point, not as a raw byte, so the message stays valid UTF-8: byte
            // 0xE9 becomes the two bytes of U+00E9.
            appendUTF8(out, c);
        }
    }
    return out + "'";
}

// A recursive-descent parser with one cursor, pos_. Each parse method starts with pos_ on the
// first character of its construct and leaves it just past the last one, so callers can go on from
// there. The text is only viewed and must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    JSONValue parseDocument()
    {
        skipSpace();
        JSONValue value = parseValue(0);
        skipSpace();
        // A document is one value with optional white space around it. "1 2" fails here with
        // "invalid character '2' after top-level value".
        if (pos_ < text_.size()) fail("after top-level value");
        return value;
    }

private:
    [[noreturn]] void endOfInput() const { throw SyntaxError("unexpected end of JSON input", text_.size()); }

    // The character at the current position does not fit `context`.
    [[noreturn]] void fail(std::string_view context) const
    {
        // Past the end there is no character to quote, so a truncated text gets the end-of-input
        // message whatever the context was.
        if (pos_ >= text_.size()) endOfInput();
        throw SyntaxError("invalid character " + quoteChar(static_cast<unsigned char>(text_[pos_])) + " " +
                              std::string(context),
                          pos_ + 1);
    }

    void skipSpace()
    {
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
    }

    char peek() const
    {
        // Throws at the end of the text, so callers can compare the result without a bounds check
        // of their own.
        if (pos_ >= text_.size()) endOfInput();
        return text_[pos_];
    }

    JSONValue parseValue(int depth)
    {
        // `depth` counts the containers around this value, 0 for the top level.
        const char c = peek();
        const std::size_t start = pos_;
        JSONValue value;
        switch (c) {
        case '{':
            // Checked before recursing, so the stack stays bounded: the 1000th nested container
            // still passes (999 + 1) and the 1001st throws.
            if (depth + 1 > maximumDepth) throw SyntaxError("exceeded max depth", pos_ + 1);
            value.kind = JSONValue::Kind::Object;
            parseObject(value, depth + 1);
            break;
        case '[':
            if (depth + 1 > maximumDepth) throw SyntaxError("exceeded max depth", pos_ + 1);
            value.kind = JSONValue::Kind::Array;
            parseArray(value, depth + 1);
            break;
        case '"':
            value.kind = JSONValue::Kind::String;
            value.string = parseString();
            break;
        case 't':
            literal("true");
            value.kind = JSONValue::Kind::Bool;
            value.boolean = true;
            break;
        case 'f':
            literal("false");
            value.kind = JSONValue::Kind::Bool;
            break;
        case 'n':
            // Sets no kind, so null relies on what a default-constructed JSONValue holds, as false
            // does for `boolean`.
            literal("null");
            break;
        default:
            if (c == '-' || isASCIIDigit(c)) {
                value.kind = JSONValue::Kind::Number;
                // Checks the grammar and moves the cursor but stores no number; the digits are
                // kept in `raw` below.
                parseNumber();
            } else {
                fail("looking for beginning of value");
            }
        }
        // Covers the value without the white space around it: for " [1, 2] " it is "[1, 2]".
        value.raw = text_.substr(start, pos_ - start);
        return value;
    }

    void literal(std::string_view word)
    {
        // The caller's switch has matched the first letter, so comparing starts at index 1. "trux"
        // gives "invalid character 'x' in literal true (expecting 'e')", while in "truex" the
        // extra letter is left for the caller to refuse.
        ++pos_;
        for (std::size_t i = 1; i < word.size(); ++i, ++pos_) {
            if (pos_ >= text_.size()) endOfInput();
            if (text_[pos_] != word[i])
                fail("in literal " + std::string(word) + " (expecting " +
                     quoteChar(static_cast<unsigned char>(word[i])) + ")");
        }
    }

    void parseNumber()
    {
        if (text_[pos_] == '-') {
            ++pos_;
            if (pos_ >= text_.size()) endOfInput();
            if (!isASCIIDigit(text_[pos_])) fail("in numeric literal");
        }
        // A leading zero ends the integer part at once. In "01" the cursor stops on the 1, and the
        // caller then refuses it as a character that cannot follow a value.
        if (text_[pos_] == '0') {
            ++pos_;
        } else {
            while (pos_ < text_.size() && isASCIIDigit(text_[pos_])) ++pos_;
        }
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            // At least one digit has to follow the point, so "1." is refused; the exponent below
            // has the same rule after its optional sign.
            if (pos_ >= text_.size()) endOfInput();
            if (!isASCIIDigit(text_[pos_])) fail("after decimal point in numeric literal");
            while (pos_ < text_.size() && isASCIIDigit(text_[pos_])) ++pos_;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (pos_ >= text_.size()) endOfInput();
            if (!isASCIIDigit(text_[pos_])) fail("in exponent of numeric literal");
            while (pos_ < text_.size() && isASCIIDigit(text_[pos_])) ++pos_;
        }
    }

    int hexDigit(char c) const
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Four hexadecimal digits after "\u", or -1 when they are not there (only to look ahead).
    int readHex4(std::size_t at) const
    {
        if (at + 4 > text_.size()) return -1;
        int value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const int digit = hexDigit(text_[at + i]);
            if (digit < 0) return -1;
            value = value * 16 + digit;
        }
        return value;
    }

    std::string parseString()
    {
        ++pos_;  // the opening quote
        std::string out;
        for (;;) {
            if (pos_ >= text_.size()) endOfInput();
            const unsigned char c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return out;
            }
            // Raw control characters are refused inside strings; a line break has to be written as
            // an escape.
            if (c < 0x20) fail("in string literal");
            if (c == '\\') {
                ++pos_;
                if (pos_ >= text_.size()) endOfInput();
                const char e = text_[pos_];
                switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    char32_t unit = 0;
                    for (int i = 0; i < 4; ++i) {
                        // Steps before reading, so after four rounds pos_ is on the last digit and
                        // not past it. The shared step after the switch then moves on, as it does
                        // for the one-letter escapes.
                        ++pos_;
                        if (pos_ >= text_.size()) endOfInput();
                        const int digit = hexDigit(text_[pos_]);
                        if (digit < 0) fail("in \\u hexadecimal character escape");
                        unit = unit * 16 + static_cast<char32_t>(digit);
                    }
                    if (unit >= 0xD800 && unit < 0xDC00) {
                        // A high surrogate joins a low one that follows at once; alone it is U+FFFD.
                        if (pos_ + 2 < text_.size() && text_[pos_ + 1] == '\\' && text_[pos_ + 2] == 'u') {
                            // Only looks ahead. If no low surrogate follows, the second escape is
                            // left in place and decoded by itself in the next round.
                            const int low = readHex4(pos_ + 3);
                            if (low >= 0xDC00 && low < 0xE000) {
                                appendUTF8(out, 0x10000 + ((unit - 0xD800) << 10) +
                                                    (static_cast<char32_t>(low) - 0xDC00));
                                // Skips the six characters of the second escape, landing on its
                                // last digit. The break leaves the switch, and the step after it
                                // moves past that digit.
                                pos_ += 6;
                                break;
                            }
                        }
                        appendUTF8(out, 0xFFFD);
                    } else if (unit >= 0xDC00 && unit < 0xE000) {
                        appendUTF8(out, 0xFFFD);
                    } else {
                        appendUTF8(out, unit);
                    }
                    break;
                }
                default:
                    fail("in string escape code");
                }
                ++pos_;
                continue;
            }
            if (c < 0x80) {
                out += static_cast<char>(c);
                ++pos_;
                continue;
            }
            const auto [rune, size] = decodeRune(text_, pos_);
            // The size tells a broken byte from a real U+FFFD, which takes three bytes and is
            // copied as it stands. A broken byte is replaced, and reading goes on with the next
            // one.
            if (rune == 0xFFFD && size == 1) {
                appendUTF8(out, 0xFFFD);
            } else {
                out.append(text_.substr(pos_, size));
            }
            pos_ += size;
        }
    }

    void parseArray(JSONValue& value, int depth)
    {
        ++pos_;
        skipSpace();
        // The empty array is handled outside the loop, so a bracket after a comma reaches
        // parseValue and "[1,]" is refused.
        if (peek() == ']') {
            ++pos_;
            return;
        }
        for (;;) {
            skipSpace();
            value.items.push_back(parseValue(depth));
            skipSpace();
            const char c = peek();
            if (c == ',') {
                ++pos_;
                continue;
            }
            if (c == ']') {
                ++pos_;
                return;
            }
            fail("after array element");
        }
    }

    void parseObject(JSONValue& value, int depth)
    {
        ++pos_;
        skipSpace();
        if (peek() == '}') {
            ++pos_;
            return;
        }
        for (;;) {
            skipSpace();
            // Also refuses a trailing comma: in {"a":1,} the closing brace stands where a key must
            // begin.
            if (peek() != '"') fail("looking for beginning of object key string");
            std::string key = parseString();
            skipSpace();
            if (peek() != ':') fail("after object key");
            ++pos_;
            skipSpace();
            // Duplicate keys are all kept, in source order. Which one counts is settled by the
            // reader, and both find and ToNlohmann take the last.
            value.members.emplace_back(std::move(key), parseValue(depth));
            skipSpace();
            const char c = peek();
            if (c == ',') {
                ++pos_;
                continue;
            }
            if (c == '}') {
                ++pos_;
                return;
            }
            fail("after object key:value pair");
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

nlohmann::json numberToNlohmann(std::string_view literal)
{
    // Integers keep full precision where 64 bits allow it: 42 becomes signed, 9223372036854775808
    // unsigned, and 18446744073709551616 falls through to a double. A negative number below the
    // signed range also ends as a double, since from_chars takes no minus sign for an unsigned
    // type.
    const bool whole = literal.find_first_of(".eE") == std::string_view::npos;
    if (whole) {
        std::int64_t signedValue = 0;
        auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), signedValue);
        if (error == std::errc() && end == literal.data() + literal.size()) return signedValue;
        std::uint64_t unsignedValue = 0;
        auto [uend, uerror] = std::from_chars(literal.data(), literal.data() + literal.size(), unsignedValue);
        if (uerror == std::errc() && uend == literal.data() + literal.size()) return unsignedValue;
    }
    return JSONNumberValue(literal);
}

void appendIndentLine(std::string& out, std::string_view prefix, std::string_view indent, int depth)
{
    // The prefix comes after the line break, so the first line of the output has none.
    out += '\n';
    out += prefix;
    for (int i = 0; i < depth; ++i) out += indent;
}

} // namespace

double JSONNumberValue(std::string_view literal)
{
    // Expects a literal that already fits the JSON grammar. Only the out-of-range error is
    // handled, so text that is no number at all would give 0.
    double number = 0;
    auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), number);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone when it does not fit: overflow or underflow, told apart
        // by the decimal exponent of the first significant digit.
        const bool negative = literal.front() == '-';
        // The sign is put back at the end; without it, the size of the integer part below counts
        // digits only.
        if (negative) literal.remove_prefix(1);
        const auto mantissaEnd = literal.find_first_of("eE");
        const std::string_view mantissa = literal.substr(0, mantissaEnd);
        long exponent = 0;
        if (mantissaEnd != std::string_view::npos) {
            std::string_view digits = literal.substr(mantissaEnd + 1);
            const bool negativeExponent = !digits.empty() && digits.front() == '-';
            // from_chars does not accept a plus sign, so both signs are taken off here and the
            // minus is remembered.
            if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
            auto [exponentEnd, exponentError] = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
            (void)exponentEnd;
            if (exponentError != std::errc()) exponent = std::numeric_limits<long>::max() / 4;
            if (negativeExponent) exponent = -exponent;
        }
        const auto point = mantissa.find('.');
        const std::string_view integerPart = mantissa.substr(0, point);
        long magnitude = 0;
        if (integerPart != "0") {
            // The power of ten of the first digit: 12345e400 gives 5 - 1 + 400 = 404, which is an
            // overflow.
            magnitude = static_cast<long>(integerPart.size()) - 1 + exponent;
        } else {
            const std::string_view fraction = point == std::string_view::npos ? "" : mantissa.substr(point + 1);
            const auto firstSignificant = fraction.find_first_not_of('0');
            // Zeros after the point lower the power: in 0.001 the first significant digit has
            // index 2, giving -2 - 1 = -3 before the exponent is added.
            magnitude = -static_cast<long>(firstSignificant) - 1 + exponent;
        }
        // As the value is known not to fit, the sign of the magnitude is enough: 1e400 gives
        // infinity and 1e-400 gives 0. A negative literal gives -infinity or -0.0.
        const double result = magnitude >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -result : result;
    }
    return number;
}

const JSONValue* JSONValue::find(std::string_view key) const
{
    // Searches from the back so that the last of several equal keys wins. The match is exact, case
    // included. The pointer leads into `members` and is valid only while that is unchanged; null
    // means the key is not there.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (it->first == key) return &it->second;
    }
    return nullptr;
}

JSONValue ParseJSON(std::string_view text)
{
    return Parser(text).parseDocument();
}

bool ValidJSON(std::string_view text)
{
    // Only a SyntaxError means invalid; other exceptions, such as running out of memory, pass
    // through. Text nested deeper than the parser's limit counts as invalid as well.
    try {
        ParseJSON(text);
        return true;
    } catch (const SyntaxError&) {
        return false;
    }
}

std::string IndentJSON(std::string_view text, std::string_view prefix, std::string_view indent)
{
    ParseJSON(text);  // the walk below assumes valid JSON
    std::string out;
    out.reserve(text.size() * 2);
    // Leading white space is dropped, whereas white space after the value is copied.
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    int depth = 0;
    bool needIndent = false;  // just opened a container: a line break waits for its first element
    bool inString = false;
    bool escaped = false;
    bool ended = false;  // the top-level value is complete
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            // The character after a backslash is used up here, so neither an escaped quote ends
            // the string nor an escaped backslash escapes what follows it.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') {
                inString = false;
                ended = depth == 0;
            }
            continue;
        }
        if (ended) {
            out += c;  // trailing white space is kept
            continue;
        }
        if (isSpace(c)) continue;
        // The depth rises only when a first element appears. With a two-space indent, {"a":[]}
        // puts "a": [] on a line of its own, yet the empty array stays closed up as [].
        if (needIndent && c != ']' && c != '}') {
            needIndent = false;
            ++depth;
            appendIndentLine(out, prefix, indent, depth);
        }
        switch (c) {
        case '{':
        case '[':
            needIndent = true;
            out += c;
            break;
        case ',':
            out += c;
            appendIndentLine(out, prefix, indent, depth);
            break;
        case ':':
            out += ": ";
            break;
        case '}':
        case ']':
            // needIndent still set means the container was empty: its depth was not raised, so it
            // must not be lowered, and the bracket closes on the same line.
            if (needIndent) {
                needIndent = false;
            } else {
                --depth;
                appendIndentLine(out, prefix, indent, depth);
            }
            out += c;
            ended = depth == 0;
            break;
        case '"':
            out += c;
            inString = true;
            break;
        default:
            out += c;
            // A number or literal ends the document when it stands alone and the next byte is not part of it.
            if (depth == 0 && (i + 1 == text.size() || isSpace(text[i + 1]))) ended = true;
        }
    }
    return out;
}

std::string CompactJSON(std::string_view text)
{
    // The result is dropped; the call is there to throw on malformed text before the walk, which
    // checks nothing itself.
    ParseJSON(text);
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!inString) {
            if (isSpace(c)) continue;
            if (c == '"') inString = true;
            out += c;
            continue;
        }
        // Comes before the quote test below, so an escaped quote does not end the string.
        if (escaped) {
            escaped = false;
            out += c;
            continue;
        }
        if (c == '\\') escaped = true;
        else if (c == '"') inString = false;
        if (c == '<' || c == '>' || c == '&') {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[static_cast<unsigned char>(c) >> 4];
            out += hex[static_cast<unsigned char>(c) & 0xF];
            continue;
        }
        // Matches the UTF-8 bytes of U+2028 (E2 80 A8) and U+2029 (E2 80 A9). Both sides are char,
        // so it does not matter whether char is signed. The loop adds the third step to the two
        // below.
        if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' && (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
            out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
            continue;
        }
        out += c;
    }
    return out;
}

std::string QuoteJSON(std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            switch (b) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Control characters without a short form need the escape to be valid JSON. The
                // other three are valid as they are, but are escaped to match CompactJSON.
                if (b < 0x20 || b == '<' || b == '>' || b == '&') {
                    out += "\\u00";
                    out += hex[b >> 4];
                    out += hex[b & 0xF];
                } else {
                    out += static_cast<char>(b);
                }
            }
            ++i;
            continue;
        }
        const auto [rune, size] = decodeRune(text, i);
        // A byte that is not valid UTF-8 becomes an escape, so the output is valid UTF-8 for
        // whatever bytes come in. A real U+FFFD has size 3 and is copied.
        if (rune == 0xFFFD && size == 1) {
            out += "\\ufffd";
        } else if (rune == 0x2028 || rune == 0x2029) {
            out += rune == 0x2028 ? "\\u2028" : "\\u2029";
        } else {
            out.append(text.substr(i, size));
        }
        i += size;
    }
    out += '"';
    return out;
}

nlohmann::json ToNlohmann(const JSONValue& value)
{
    switch (value.kind) {
    case JSONValue::Kind::Null:
        return nullptr;
    case JSONValue::Kind::Bool:
        return value.boolean;
    case JSONValue::Kind::Number:
        // Converted from the source text, as the parser stores no numeric value.
        return numberToNlohmann(value.raw);
    case JSONValue::Kind::String:
        return value.string;
    case JSONValue::Kind::Array: {
        nlohmann::json array = nlohmann::json::array();
        // Recurses once per nesting level, so for values from ParseJSON the depth is bounded by
        // the parser's limit.
        for (const auto& item : value.items) array.push_back(ToNlohmann(item));
        return array;
    }
    case JSONValue::Kind::Object: {
        nlohmann::json object = nlohmann::json::object();
        // Assigning by key lets a later duplicate replace an earlier one, in line with find.
        for (const auto& [key, member] : value.members) object[key] = ToNlohmann(member);
        return object;
    }
    }
    // Reached only if `kind` holds none of the listed values; it gives the function a result on
    // that path too.
    return nullptr;
}

} // namespace kestrove::api
