/*
 * Turns the raw JSON held by a TaskFieldValue into display text, parsing it first and falling back
 * to the trimmed source for whatever is neither a string nor null.
 */
#include "internal/api/Task.h"

namespace kestrove::api {

namespace {

std::string_view trimmed(std::string_view text)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

} // namespace

std::string TaskFieldValue::Text() const
{
    if (value.text.empty()) return {};
    try {
        const JSONValue parsed = ParseJSON(value.text);
        if (parsed.kind == JSONValue::Kind::String) return parsed.string;
        if (parsed.kind == JSONValue::Kind::Null) return {};
    } catch (const SyntaxError&) {
    }
    // Numbers, booleans, arrays, objects and text that fails to parse end here; 12.50 stays
    // "12.50" because the parsed number is never printed back.
    return std::string(trimmed(value.text));
}

} // namespace kestrove::api
