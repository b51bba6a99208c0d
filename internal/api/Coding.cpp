/*
 * Does the JSON coding work that needs no templates: spelling keys, wording type errors, and
 * reading and writing single values as Go's encoding/json does. The templates in Coding.h walk the
 * records and call down to here, passing a DecodeState whose path throwTypeError turns into the
 * error's text. The scalar decoders assign their destination after the checks have passed, so a
 * failed value leaves it unchanged. The encoders append to the caller's string, which lets nested
 * values build one text in order.
 */
#include "internal/api/Coding.h"

#include <charconv>
#include <cmath>

namespace kestrove::api {

namespace {

// These tests cover ASCII only and ignore the locale; bytes of other characters match none of them
// and pass through toLower unchanged.
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char toLower(char c) { return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

std::string typeErrorText(const std::string& value, const std::string& type, const std::string& structName,
                          const std::string& field)
{
    // The long form is used inside a record. At the top level both names are empty, giving for
    // example "json: cannot unmarshal array into Go value of type int64".
    if (!structName.empty() || !field.empty())
        return "json: cannot unmarshal " + value + " into Go struct field " + structName + "." + field + " of type " +
               type;
    return "json: cannot unmarshal " + value + " into Go value of type " + type;
}

// The parts are views into the argument, so its text must outlive them.
std::vector<std::string_view> nameParts(std::string_view qualified)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto end = qualified.find("::", start);
        const auto part = qualified.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // GCC and Clang spell an unnamed namespace differently; both spellings are dropped so that
        // they never reach an error text.
        if (!part.empty() && part != "{anonymous}" && part != "(anonymous namespace)") parts.push_back(part);
        if (end == std::string_view::npos) break;
        start = end + 2;
    }
    return parts;
}

} // namespace

std::string SnakeCase(std::string_view name)
{
    std::string out;
    out.reserve(name.size() + 4);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (isUpper(c) && i > 0) {
            const char previous = name[i - 1];
            // In "spentUSD" the U follows a small letter and gets a break, while S and D follow
            // capitals with no small letter after them: "spent_usd".
            const bool afterWord = isLower(previous) || isDigit(previous);
            // In "HTTPServer" the S follows a capital and precedes a small letter, so it starts a
            // new word: "http_server".
            const bool endsAcronym = isUpper(previous) && i + 1 < name.size() && isLower(name[i + 1]);
            if (afterWord || endsAcronym) out += '_';
        }
        out += toLower(c);
    }
    return out;
}

UnmarshalTypeError::UnmarshalTypeError(std::string value, std::string type, std::string structName, std::string field)
    : std::runtime_error(typeErrorText(value, type, structName, field)),
      Value(std::move(value)),
      Type(std::move(type)),
      Struct(std::move(structName)),
      Field(std::move(field))
{
}

namespace detail {

// Keeps the last two parts, so "kestrove::api::Person" gives "api.Person". A lone part stands by
// itself, and a name with no usable part is returned as it came.
std::string goTypeNameFrom(std::string_view qualified)
{
    const auto parts = nameParts(qualified);
    if (parts.empty()) return std::string(qualified);
    if (parts.size() == 1) return std::string(parts.back());
    return std::string(parts[parts.size() - 2]) + "." + std::string(parts.back());
}

std::string goStructNameFrom(std::string_view qualified)
{
    const auto parts = nameParts(qualified);
    return parts.empty() ? std::string(qualified) : std::string(parts.back());
}

void throwTypeError(const JSONValue& value, std::string type, const DecodeState& state, bool withLiteral)
{
    std::string kind;
    switch (value.kind) {
    case JSONValue::Kind::Null: kind = "null"; break;
    case JSONValue::Kind::Bool: kind = "bool"; break;
    // The literal is added when the value is a number but does not fit, as in "number 1.5" for an
    // integer member.
    case JSONValue::Kind::Number: kind = withLiteral ? "number " + std::string(value.raw) : "number"; break;
    case JSONValue::Kind::String: kind = "string"; break;
    case JSONValue::Kind::Array: kind = "array"; break;
    case JSONValue::Kind::Object: kind = "object"; break;
    }
    // Fields below "owner" join as "owner.id", while structName is the innermost record alone.
    // Only records add to the path, so list positions and map keys do not appear.
    std::string field;
    for (const auto& name : state.fields) {
        if (!field.empty()) field += '.';
        field += name;
    }
    throw UnmarshalTypeError(std::move(kind), std::move(type), state.structName, std::move(field));
}

void decodeTime(const JSONValue& value, Time& out)
{
    if (value.kind == JSONValue::Kind::Null) return;
    // Time failures are plain runtime_error and carry no field path, unlike the other decoders'
    // errors.
    if (value.kind != JSONValue::Kind::String) throw std::runtime_error("Time.UnmarshalJSON: input is not a JSON string");
    // The raw text includes its two quotes, which are cut off here.
    const std::string_view text = value.raw.substr(1, value.raw.size() - 2);
    const auto parsed = Time::Parse(text);
    if (!parsed) throw std::runtime_error("parsing time \"" + std::string(text) + "\": not an RFC 3339 time");
    out = *parsed;
}

void decodeSigned(const JSONValue& value, std::int64_t& out, std::int64_t min, std::int64_t max,
                  const std::string& type, const DecodeState& state)
{
    // Null is handled by decodeValue before this call; here it would be a type error.
    if (value.kind != JSONValue::Kind::Number) throwTypeError(value, type, state);
    const std::string_view literal = value.raw;
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), number);
    // The whole literal must be consumed: "1.5" stops at the point and "1e3" at the e, so both are
    // refused. The range test then enforces the member's real width, so 300 fails for an 8-bit
    // integer.
    if (error != std::errc() || end != literal.data() + literal.size() || number < min || number > max)
        throwTypeError(value, type, state, true);
    out = number;
}

void decodeUnsigned(const JSONValue& value, std::uint64_t& out, std::uint64_t max, const std::string& type,
                    const DecodeState& state)
{
    if (value.kind != JSONValue::Kind::Number) throwTypeError(value, type, state);
    const std::string_view literal = value.raw;
    std::uint64_t number = 0;
    // from_chars accepts no minus sign for an unsigned type, so "-1" is refused here without a
    // test for a lower bound.
    const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), number);
    if (error != std::errc() || end != literal.data() + literal.size() || number > max)
        throwTypeError(value, type, state, true);
    out = number;
}

void decodeDouble(const JSONValue& value, double& out, const std::string& type, const DecodeState& state)
{
    if (value.kind != JSONValue::Kind::Number) throwTypeError(value, type, state);
    const double number = JSONNumberValue(value.raw);
    // A literal too large for a double, such as 1e999, is refused when it reads as infinity.
    if (std::isinf(number)) throwTypeError(value, type, state, true);
    out = number;
}

void encodeDouble(std::string& out, double value)
{
    if (std::isnan(value)) throw UnsupportedValueError("json: unsupported value: NaN");
    if (std::isinf(value)) throw UnsupportedValueError(value > 0 ? "json: unsupported value: +Inf" : "json: unsupported value: -Inf");
    const double magnitude = std::fabs(value);
    // Plain digits serve from 1e-6 up to, but not including, 1e21. Zero is excluded because it
    // would otherwise count as tiny and get an exponent.
    const bool scientific = magnitude != 0 && (magnitude < 1e-6 || magnitude >= 1e21);
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value,
                      scientific ? std::chars_format::scientific : std::chars_format::fixed);
    (void)error;
    std::string text(buffer, end);
    if (scientific) {
        // "1e-07" is written "1e-7", as Go does.
        const auto n = text.size();
        // Matches a two-digit negative exponent with a leading zero; "1e-10" is left alone.
        // Positive exponents start at 21 and have no such zero.
        if (n >= 4 && text[n - 4] == 'e' && text[n - 3] == '-' && text[n - 2] == '0') text.erase(n - 2, 1);
    }
    out += text;
}

void encodeTime(std::string& out, const Time& value)
{
    out += '"';
    out += value.Format();
    out += '"';
}

void encodeRaw(std::string& out, const RawJSON& value)
{
    // Empty text means the key was absent. Writing nothing would leave a key without a value in
    // the surrounding object, so null stands in.
    if (value.text.empty()) {
        out += "null";
        return;
    }
    out += CompactJSON(value.text);
}

void encodeAny(std::string& out, const nlohmann::json& value)
{
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
    case Type::boolean:
        out += value.get<bool>() ? "true" : "false";
        return;
    case Type::number_integer:
        out += std::to_string(value.get<std::int64_t>());
        return;
    // Kept apart from the signed case so that values above the int64 maximum keep their digits.
    case Type::number_unsigned:
        out += std::to_string(value.get<std::uint64_t>());
        return;
    case Type::number_float:
        encodeDouble(out, value.get<double>());
        return;
    case Type::string:
        out += QuoteJSON(value.get_ref<const std::string&>());
        return;
    case Type::array: {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ',';
            first = false;
            encodeAny(out, element);
        }
        out += ']';
        return;
    }
    case Type::object: {
        out += '{';
        bool first = true;
        // The default nlohmann object is a sorted map, so keys come out in order, as they do for
        // text maps.
        for (const auto& [key, element] : value.items()) {
            if (!first) out += ',';
            first = false;
            out += QuoteJSON(key);
            out += ':';
            encodeAny(out, element);
        }
        out += '}';
        return;
    }
    case Type::null:
    // JSON has no form for binary or discarded values, so they are written as null.
    case Type::binary:
    case Type::discarded:
        out += "null";
        return;
    }
}

// The field table and the lookup must fold with this same function, or the fallback match in
// decodeRecord would miss. With it, "ID" finds "id".
std::string foldKey(std::string_view key)
{
    std::string folded(key);
    for (char& c : folded) c = toLower(c);
    return folded;
}

} // namespace detail

} // namespace kestrove::api
