/*
 * Turns a JSONValue tree into compact JSON text, appended to one string that is passed down the
 * whole recursion. writeValue picks the form by kind and calls itself for array elements and
 * object members; string values and keys both go through writeText, which sees to UTF-8 before
 * writeEscaped adds quotes and escapes. A number that JSON cannot express throws from writeNumber,
 * and because text is appended as the walk goes, the caller's string then still holds what was
 * written before the throw.
 */
#include "KestroveKit/Wire/KestroveJSON.h"

#include "Platform/Text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace kestrove {

namespace {

void writeNumber(double value, std::string& out)
{
    // Must come before the conversions: to_chars would write "nan" or "inf", which are not JSON.
    if (!std::isfinite(value))
        throw JSONEncodingError("Invalid value: JSON cannot hold the number " + std::string(std::isnan(value) ? "NaN" : "infinity") + ".");
    // The shortest text that reads back as the same double takes at most 24 characters, so with 32
    // to_chars has no way to run out of room and result.ec needs no look.
    std::array<char, 32> buffer;
    std::to_chars_result result;
    // Whole numbers below 10^15 are exact in a double and read best as integers (3.0 is 3, -0.0 is 0).
    if (std::fabs(value) < 1e15 && std::trunc(value) == value)
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<std::int64_t>(value));
    else
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

void writeEscaped(std::string_view text, std::string& out)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    // Plain bytes are copied in runs, and runStart is the first byte not yet copied. For a,
    // newline, b the newline at index 1 flushes "a" and moves runStart to 2; the append after the
    // loop then writes "b".
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because with a signed char the UTF-8 bytes from 0x80 up would be negative and
        // pass for control characters.
        const auto c = static_cast<unsigned char>(text[i]);
        const char* escape = nullptr;
        switch (c) {
        case '"': escape = "\\\""; break;
        case '\\': escape = "\\\\"; break;
        case '/': escape = "\\/"; break;
        case '\b': escape = "\\b"; break;
        case '\f': escape = "\\f"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        case '\t': escape = "\\t"; break;
        default:
            // This continue belongs to the for loop, so the byte simply stays in the current run.
            if (c >= 0x20)
                continue;
        }
        out.append(text.data() + runStart, i - runStart);
        runStart = i + 1;
        if (escape) {
            out += escape;
        } else {
            const char unicode[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            out.append(unicode, sizeof unicode);
        }
    }
    out.append(text.data() + runStart, text.size() - runStart);
    out += '"';
}

void writeText(std::string_view text, std::string& out)
{
    // Texts made inside the app may hold stray bytes; JSON must be UTF-8.
    if (!isASCII(text) && !platform::isValidUTF8(text))
        writeEscaped(platform::utf8Text(text), out);
    else
        writeEscaped(text, out);
}

void writeValue(const JSONValue& value, std::string& out)
{
    switch (value.kind()) {
    case JSONValue::Kind::null:
        out += "null";
        break;
    case JSONValue::Kind::boolean:
        out += *value.asBool() ? "true" : "false";
        break;
    case JSONValue::Kind::number:
        writeNumber(*value.asNumber(), out);
        break;
    case JSONValue::Kind::string:
        writeText(*value.asString(), out);
        break;
    case JSONValue::Kind::array: {
        out += '[';
        bool first = true;
        for (const JSONValue& element : *value.asArray()) {
            if (!first)
                out += ',';
            first = false;
            writeValue(element, out);
        }
        out += ']';
        break;
    }
    case JSONValue::Kind::object: {
        // Members are kept in key order already.
        out += '{';
        bool first = true;
        for (const auto& [key, member] : *value.asObject()) {
            if (!first)
                out += ',';
            first = false;
            writeText(key, out);
            out += ':';
            writeValue(member, out);
        }
        out += '}';
        break;
    }
    }
}

} // namespace

void writeJSON(const JSONValue& value, std::string& out) { writeValue(value, out); }

std::string writeJSON(const JSONValue& value)
{
    std::string out;
    writeValue(value, out);
    return out;
}

} // namespace kestrove
