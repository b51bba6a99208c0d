#include "internal/ui/Format.h"

#include "internal/ui/Runes.h"

#include <unicode/uchar.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace kestrove::ui {

FormatArg::FormatArg(const char* text) : kind_(Kind::text), text_(text ? text : "") {}
FormatArg::FormatArg(std::string_view text) : kind_(Kind::text), text_(text) {}
FormatArg::FormatArg(const std::string& text) : kind_(Kind::text), text_(text) {}
FormatArg::FormatArg(const std::filesystem::path& path) : kind_(Kind::text), text_(path.string()) {}
FormatArg::FormatArg(bool value) : kind_(Kind::boolean), boolean_(value) {}
FormatArg::FormatArg(double value) : kind_(Kind::floating), floating_(value) {}
FormatArg::FormatArg(float value) : kind_(Kind::floating), floating_(static_cast<double>(value)) {}
FormatArg::FormatArg(const std::exception& error) : kind_(Kind::error), text_(error.what()) {}
FormatArg::FormatArg(const std::error_code& error) : kind_(Kind::error), text_(error.message()) {}

FormatArg::FormatArg(const std::exception_ptr& error) : kind_(Kind::error)
{
    if (!error) {
        text_ = "<nil>";
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        text_ = caught.what();
    } catch (...) {
        text_ = "unknown error";
    }
}

namespace {

using detail::appendUTF8;
using detail::decodeRune;
using detail::runeError;

// Go's unicode.IsPrint: letters, marks, numbers, punctuation, symbols and the ASCII blank.
bool isPrint(char32_t c)
{
    if (c == U' ') return true;
    if (c < 0x20 || c == 0x7F) return false;
    constexpr std::uint32_t printable = U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK | U_GC_P_MASK | U_GC_S_MASK;
    return (U_MASK(u_charType(static_cast<UChar32>(c))) & printable) != 0;
}

const char* hexDigits = "0123456789abcdef";

void appendHex(std::string& out, std::uint32_t value, int digits)
{
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hexDigits[(value >> shift) & 0xF];
}

void appendEscapedRune(std::string& out, char32_t r, std::size_t width, std::string_view raw, char quote, bool asciiOnly)
{
    if (width == 1 && r == runeError) {
        out += "\\x";
        appendHex(out, static_cast<unsigned char>(raw[0]), 2);
        return;
    }
    if (r == static_cast<char32_t>(quote) || r == U'\\') {
        out += '\\';
        out += static_cast<char>(r);
        return;
    }
    if (asciiOnly ? (r < 0x80 && isPrint(r)) : isPrint(r)) {
        out.append(raw.substr(0, width));
        return;
    }
    switch (r) {
    case U'\a': out += "\\a"; return;
    case U'\b': out += "\\b"; return;
    case U'\f': out += "\\f"; return;
    case U'\n': out += "\\n"; return;
    case U'\r': out += "\\r"; return;
    case U'\t': out += "\\t"; return;
    case U'\v': out += "\\v"; return;
    default: break;
    }
    if (r < U' ' || r == 0x7F) {
        out += "\\x";
        appendHex(out, static_cast<std::uint32_t>(r), 2);
    } else if (r < 0x10000) {
        out += "\\u";
        appendHex(out, static_cast<std::uint32_t>(r), 4);
    } else {
        out += "\\U";
        appendHex(out, static_cast<std::uint32_t>(r), 8);
    }
}

std::string quoteWith(std::string_view text, bool asciiOnly)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        auto [r, width] = decodeRune(text, i);
        appendEscapedRune(out, r, width, text.substr(i), '"', asciiOnly);
        i += width;
    }
    out += '"';
    return out;
}

std::size_t runeCount(std::string_view s)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) i += decodeRune(s, i).second;
    return n;
}

struct Directive {
    bool minus = false, plus = false, sharp = false, space = false, zero = false;
    std::optional<int> width;
    std::optional<int> precision;
};

std::string typeName(const FormatArg& arg)
{
    switch (arg.kind()) {
    case FormatArg::Kind::text: return "string";
    case FormatArg::Kind::signedInteger: return "int";
    case FormatArg::Kind::unsignedInteger: return "uint";
    case FormatArg::Kind::floating: return "float64";
    case FormatArg::Kind::boolean: return "bool";
    case FormatArg::Kind::error: return "error";
    }
    return "?";
}

std::string shortestFloat(double value);

std::string plainValue(const FormatArg& arg)
{
    switch (arg.kind()) {
    case FormatArg::Kind::text:
    case FormatArg::Kind::error: return arg.text();
    case FormatArg::Kind::signedInteger: return std::to_string(arg.signedValue());
    case FormatArg::Kind::unsignedInteger: return std::to_string(arg.unsignedValue());
    case FormatArg::Kind::floating: return shortestFloat(arg.floatingValue());
    case FormatArg::Kind::boolean: return arg.booleanValue() ? "true" : "false";
    }
    return {};
}

std::string badVerb(char verb, const FormatArg& arg)
{
    return std::string("%!") + verb + "(" + typeName(arg) + "=" + plainValue(arg) + ")";
}

// Pads to the width, counted in runes as Go does; zeros go after a sign.
std::string pad(std::string body, const Directive& how, bool numeric)
{
    if (!how.width) return body;
    std::size_t length = runeCount(body);
    auto width = static_cast<std::size_t>(*how.width);
    if (length >= width) return body;
    std::size_t fill = width - length;
    if (how.minus) return body + std::string(fill, ' ');
    if (how.zero && numeric) {
        std::size_t at = (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) ? 1 : 0;
        if (body.size() >= at + 2 && body[at] == '0' && (body[at + 1] == 'x' || body[at + 1] == 'X')) at += 2;
        body.insert(at, fill, '0');
        return body;
    }
    return std::string(fill, ' ') + body;
}

std::string nonFinite(double value, const Directive& how)
{
    if (value != value) return "NaN";
    if (value < 0) return "-Inf";
    return how.plus || !how.space ? "+Inf" : " Inf";
}

std::string formatFloatC(double value, char verb, const Directive& how, int defaultPrecision)
{
    if (value != value || value == std::numeric_limits<double>::infinity()
        || value == -std::numeric_limits<double>::infinity()) {
        return nonFinite(value, how);
    }
    std::string format = "%";
    if (how.plus) format += '+';
    else if (how.space) format += ' ';
    if (how.sharp) format += '#';
    format += ".*";
    format += verb;
    int precision = how.precision.value_or(defaultPrecision);
    int size = std::snprintf(nullptr, 0, format.c_str(), precision, value);
    std::string out(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), precision, value);
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// Go's %v of a float64: the shortest digits that read back, in %e form when the exponent is
// below -4 or 6 and above (strconv's shortest 'g').
std::string shortestFloat(double value)
{
    if (value != value) return "NaN";
    if (value == std::numeric_limits<double>::infinity()) return "+Inf";
    if (value == -std::numeric_limits<double>::infinity()) return "-Inf";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string sci(buffer, result.ptr);
    bool negative = !sci.empty() && sci[0] == '-';
    if (negative) sci.erase(0, 1);
    std::size_t e = sci.find('e');
    std::string mantissa = sci.substr(0, e);
    int exponent = std::atoi(sci.c_str() + e + 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    std::string out = negative ? "-" : "";
    if (exponent < -4 || exponent >= 6) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += 'e';
        out += exponent < 0 ? '-' : '+';
        int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
        return out;
    }
    // Fixed notation with exactly the shortest digits.
    int pointAt = exponent + 1; // digits before the point
    if (pointAt <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
    } else if (static_cast<std::size_t>(pointAt) >= digits.size()) {
        out += digits + std::string(static_cast<std::size_t>(pointAt) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(pointAt)) + "." + digits.substr(static_cast<std::size_t>(pointAt));
    }
    return out;
}

std::string integerDigits(std::uint64_t magnitude, int base, bool upper)
{
    if (magnitude == 0) return "0";
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    while (magnitude > 0) {
        out.insert(out.begin(), set[magnitude % static_cast<unsigned>(base)]);
        magnitude /= static_cast<unsigned>(base);
    }
    return out;
}

std::string formatInteger(bool negative, std::uint64_t magnitude, char verb, const Directive& how)
{
    int base = 10;
    bool upper = false;
    std::string prefix;
    switch (verb) {
    case 'd':
    case 'v': base = 10; break;
    case 'x': base = 16; if (how.sharp) prefix = "0x"; break;
    case 'X': base = 16; upper = true; if (how.sharp) prefix = "0X"; break;
    case 'o': base = 8; if (how.sharp) prefix = "0"; break;
    case 'b': base = 2; break;
    default: break;
    }
    std::string digits = integerDigits(magnitude, base, upper);
    if (how.precision) {
        if (*how.precision == 0 && magnitude == 0) digits.clear();
        while (digits.size() < static_cast<std::size_t>(*how.precision)) digits.insert(digits.begin(), '0');
    }
    if (prefix == "0" && !digits.empty() && digits[0] == '0') prefix.clear();
    std::string sign = negative ? "-" : how.plus ? "+" : how.space ? " " : "";
    Directive padding = how;
    if (how.precision) padding.zero = false; // Go ignores 0 when a precision is given
    return pad(sign + prefix + digits, padding, true);
}

std::string hexOfText(const std::string& text, const Directive& how, bool upper)
{
    std::string out;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (how.space && i > 0) out += ' ';
        if (how.sharp && (how.space || i == 0)) out += upper ? "0X" : "0x";
        auto b = static_cast<unsigned char>(text[i]);
        out += set[b >> 4];
        out += set[b & 0xF];
    }
    return out;
}

std::string precisionCut(const std::string& text, const Directive& how)
{
    if (!how.precision) return text;
    std::size_t keep = static_cast<std::size_t>(*how.precision);
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size() && n < keep; ++n) i += decodeRune(text, i).second;
    return text.substr(0, i);
}

std::string formatOne(char verb, const FormatArg& arg, const Directive& how)
{
    using Kind = FormatArg::Kind;
    switch (arg.kind()) {
    case Kind::text:
    case Kind::error: {
        const std::string& text = arg.text();
        switch (verb) {
        case 'v':
        case 's':
        case 'w': return pad(precisionCut(text, how), how, false);
        case 'q': return pad(how.plus ? QuoteToASCII(precisionCut(text, how)) : Quote(precisionCut(text, how)), how, false);
        case 'x':
        case 'X': return pad(hexOfText(precisionCut(text, how), how, verb == 'X'), how, false);
        default: return badVerb(verb, arg);
        }
    }
    case Kind::signedInteger:
    case Kind::unsignedInteger: {
        bool negative = arg.kind() == Kind::signedInteger && arg.signedValue() < 0;
        std::uint64_t magnitude = arg.kind() == Kind::unsignedInteger ? arg.unsignedValue()
            : negative ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(arg.signedValue())
                       : static_cast<std::uint64_t>(arg.signedValue());
        switch (verb) {
        case 'v':
        case 'd':
        case 'x':
        case 'X':
        case 'o':
        case 'b': return formatInteger(negative, magnitude, verb, how);
        case 'c':
        case 'q': {
            char32_t r = (negative || magnitude > 0x10FFFF || (magnitude >= 0xD800 && magnitude <= 0xDFFF))
                ? runeError : static_cast<char32_t>(magnitude);
            std::string encoded;
            appendUTF8(encoded, r);
            if (verb == 'c') return pad(encoded, how, false);
            std::string quoted = "'";
            appendEscapedRune(quoted, r, encoded.size(), encoded, '\'', how.plus);
            quoted += '\'';
            return pad(quoted, how, false);
        }
        default: return badVerb(verb, arg);
        }
    }
    case Kind::floating: {
        double value = arg.floatingValue();
        bool finite = value == value && value != std::numeric_limits<double>::infinity()
            && value != -std::numeric_limits<double>::infinity();
        switch (verb) {
        case 'v':
        case 'g':
        case 'G':
            if (!how.precision && verb != 'G') {
                std::string body = shortestFloat(value);
                if (how.plus && !body.empty() && body[0] != '-' && body[0] != '+') body = "+" + body;
                else if (how.space && !body.empty() && body[0] != '-' && body[0] != '+') body = " " + body;
                return pad(body, how, finite);
            }
            return pad(formatFloatC(value, verb == 'v' ? 'g' : verb, how, 6), how, finite);
        case 'f':
        case 'F':
        case 'e':
        case 'E': return pad(formatFloatC(value, verb, how, 6), how, finite);
        default: return badVerb(verb, arg);
        }
    }
    case Kind::boolean:
        if (verb == 'v' || verb == 't') return pad(arg.booleanValue() ? "true" : "false", how, false);
        return badVerb(verb, arg);
    }
    return badVerb(verb, arg);
}

} // namespace

std::string Quote(std::string_view text)
{
    return quoteWith(text, false);
}

std::string QuoteToASCII(std::string_view text)
{
    return quoteWith(text, true);
}

std::string Sprintfv(std::string_view format, std::span<const FormatArg> args)
{
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c != '%') {
            std::size_t stop = format.find('%', i);
            if (stop == std::string_view::npos) stop = format.size();
            out.append(format.substr(i, stop - i));
            i = stop;
            continue;
        }
        ++i;
        Directive how;
        for (; i < format.size(); ++i) {
            char flag = format[i];
            if (flag == '-') how.minus = true;
            else if (flag == '+') how.plus = true;
            else if (flag == '#') how.sharp = true;
            else if (flag == ' ') how.space = true;
            else if (flag == '0') how.zero = true;
            else break;
        }
        auto number = [&]() -> std::optional<int> {
            if (i < format.size() && format[i] == '*') {
                ++i;
                if (next < args.size() && args[next].kind() == FormatArg::Kind::signedInteger) {
                    return static_cast<int>(args[next++].signedValue());
                }
                if (next < args.size() && args[next].kind() == FormatArg::Kind::unsignedInteger) {
                    return static_cast<int>(args[next++].unsignedValue());
                }
                out += "%!(BADWIDTH)";
                return std::nullopt;
            }
            if (i >= format.size() || format[i] < '0' || format[i] > '9') return std::nullopt;
            int value = 0;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                if (value < 1000000) value = value * 10 + (format[i] - '0');
                ++i;
            }
            return value;
        };
        how.width = number();
        if (how.width && *how.width < 0) {
            how.minus = true;
            how.width = -*how.width;
        }
        if (i < format.size() && format[i] == '.') {
            ++i;
            how.precision = number();
            if (!how.precision) how.precision = 0;
            if (*how.precision < 0) how.precision.reset();
        }
        if (how.minus) how.zero = false;
        if (i >= format.size()) {
            out += "%!(NOVERB)";
            break;
        }
        auto [verbRune, verbWidth] = decodeRune(format, i);
        std::string verbText(format.substr(i, verbWidth));
        i += verbWidth;
        if (verbRune == U'%') {
            out += '%';
            continue;
        }
        if (next >= args.size()) {
            out += "%!" + verbText + "(MISSING)";
            continue;
        }
        const FormatArg& arg = args[next++];
        if (verbWidth != 1) {
            out += "%!" + verbText + "(" + typeName(arg) + "=" + plainValue(arg) + ")";
            continue;
        }
        out += formatOne(verbText[0], arg, how);
    }
    if (next < args.size()) {
        out += "%!(EXTRA ";
        for (std::size_t k = next; k < args.size(); ++k) {
            if (k > next) out += ", ";
            out += typeName(args[k]) + "=" + plainValue(args[k]);
        }
        out += ')';
    }
    return out;
}

} // namespace kestrove::ui
