/*
 * Converts between JSON text and the kit's JSONValue for the agents' files. Reading parses with
 * nlohmann and copies the tree recursively; writing lays out containers itself and leaves scalars,
 * keys and empty containers to the kit's writer, whose escaped slashes are then undone.
 */
#include "KestroveKit/Agents/AgentJSON.h"

#include "KestroveKit/Wire/KestroveJSON.h"

#include "Platform/NlohmannJSON.h"

namespace kestrove::agentjson {

namespace {

JSONValue fromTree(const nlohmann::json& tree)
{
    switch (tree.type()) {
    case nlohmann::json::value_t::boolean: return JSONValue(tree.get<bool>());
    case nlohmann::json::value_t::number_integer: return JSONValue(tree.get<std::int64_t>());
    // The parser stores integers without a minus sign as unsigned, so 5 arrives here and -5 in the
    // case above. Keeping the cases apart preserves values beyond the signed range.
    case nlohmann::json::value_t::number_unsigned: return JSONValue(tree.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float: return JSONValue(tree.get<double>());
    case nlohmann::json::value_t::string: return JSONValue(tree.get<std::string>());
    case nlohmann::json::value_t::array: {
        JSONValue::Array elements;
        elements.reserve(tree.size());
        for (const auto& element : tree)
            elements.push_back(fromTree(element));
        return JSONValue(std::move(elements));
    }
    case nlohmann::json::value_t::object: {
        std::vector<JSONValue::Member> members;
        members.reserve(tree.size());
        for (const auto& [key, member] : tree.items())
            members.emplace_back(key, fromTree(member));
        return JSONValue(std::move(members));
    }
    // JSON null ends up here.
    default: return JSONValue();
    }
}

// The kit's writer escapes every "/" as "\/"; a file people read keeps them plain. Every "/" in
// its output is escaped, so each backslash starts a two-character escape.
std::string withPlainSlashes(const std::string& written)
{
    std::string out;
    out.reserve(written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == '\\' && i + 1 < written.size()) {
            if (written[i + 1] != '/') out += '\\';
            out += written[++i];
        } else {
            out += written[i];
        }
    }
    return out;
}

// Appends the value at the current position, so the caller has already written the indentation of
// its first line. At depth 1 the elements are indented by four spaces and the closing bracket by
// two.
void writePretty(const JSONValue& value, int depth, std::string& out)
{
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
    if (const auto* array = value.asArray(); array && !array->empty()) {
        out += "[\n";
        for (std::size_t i = 0; i < array->size(); ++i) {
            out += indent;
            writePretty((*array)[i], depth + 1, out);
            out += i + 1 < array->size() ? ",\n" : "\n";
        }
        out += closing + "]";
    } else if (const auto* object = value.asObject(); object && !object->empty()) {
        out += "{\n";
        std::size_t i = 0;
        for (const auto& [key, member] : *object) {
            out += indent + withPlainSlashes(writeJSON(JSONValue(key))) + " : ";
            writePretty(member, depth + 1, out);
            // The counter is raised before the comparison, so the last member gets no comma.
            out += ++i < object->size() ? ",\n" : "\n";
        }
        out += closing + "}";
    } else {
        out += withPlainSlashes(writeJSON(value));
    }
}

} // namespace

std::optional<JSONValue> parse(std::string_view bytes)
{
    // The false argument turns off exceptions: malformed or empty input yields a discarded tree,
    // reported as no value.
    auto tree = nlohmann::json::parse(bytes, nullptr, false);
    if (tree.is_discarded()) return std::nullopt;
    return fromTree(tree);
}

std::string pretty(const JSONValue& value)
{
    std::string out;
    writePretty(value, 0, out);
    return out;
}

} // namespace kestrove::agentjson
