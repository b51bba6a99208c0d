#pragma once

#include "Platform/NlohmannJSON.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The tool reads JSON the way encoding/json does: strict syntax, the same error texts, invalid
// UTF-8 inside strings read as U+FFFD, every value remembering how the server wrote it.
namespace kestrove::api {

// A parsed JSON value. `raw` points into the text it was parsed from, which must outlive it.
class JSONValue {
public:
    enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::string string;     // a String's decoded text
    std::string_view raw;   // the value exactly as written (a Number's literal)
    std::vector<JSONValue> items;                             // Array
    std::vector<std::pair<std::string, JSONValue>> members;   // Object, in order, repeats kept

    // Declared here and defaulted after the class: an implicit destructor would be defined
    // while std::pair<std::string, JSONValue> is still incomplete, which clang refuses.
    JSONValue() = default;
    JSONValue(const JSONValue&) = default;
    JSONValue(JSONValue&&) noexcept = default;
    JSONValue& operator=(const JSONValue&) = default;
    JSONValue& operator=(JSONValue&&) noexcept = default;
    ~JSONValue();

    bool isNull() const { return kind == Kind::Null; }
    // The last member under exactly this key, or nullptr.
    const JSONValue* find(std::string_view key) const;
};

inline JSONValue::~JSONValue() = default;

// Invalid JSON, with encoding/json's text ("invalid character 'x' looking for beginning of
// value", "unexpected end of JSON input").
class SyntaxError : public std::runtime_error {
public:
    SyntaxError(const std::string& message, std::size_t offset) : std::runtime_error(message), Offset(offset) {}
    std::size_t Offset;  // bytes read before the error
};

// Throws SyntaxError. Leading and trailing white space are allowed; values nested more than 1000
// deep are refused ("exceeded max depth").
JSONValue ParseJSON(std::string_view text);
bool ValidJSON(std::string_view text);

// encoding/json's Indent: every element on its own line behind `prefix` and one `indent` per
// level, ": " after keys, "[]" and "{}" kept, everything else (number spellings, escapes, key
// order) as written; leading white space dropped, trailing white space kept. Throws SyntaxError.
std::string IndentJSON(std::string_view text, std::string_view prefix, std::string_view indent);
// White space outside strings removed; "<", ">", "&", U+2028 and U+2029 inside strings escaped
// as \u003c and so on. Throws SyntaxError.
std::string CompactJSON(std::string_view text);

// A JSON string literal as encoding/json writes it: \" \\ \b \f \n \r \t, \u00XX for other
// control bytes and for "<", ">", "&", \u2028 and \u2029, \ufffd for bytes that are not UTF-8.
std::string QuoteJSON(std::string_view text);

// A number literal's value, correctly rounded; infinite when it is too large for a double, 0 when
// too small.
double JSONNumberValue(std::string_view literal);

// The value as nlohmann's tree: whole numbers that fit stay integers, others become doubles
// (out-of-range ones infinite), texts decoded.
nlohmann::json ToNlohmann(const JSONValue& value);

} // namespace kestrove::api
