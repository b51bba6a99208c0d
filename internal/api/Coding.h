#pragma once

#include "internal/api/JSON.h"
#include "internal/api/Time.h"

#include <boost/describe/bases.hpp>
#include <boost/describe/class.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The tool's records are plain structs described once:
//
//   struct Stage {
//       std::int64_t id = 0;
//       std::string name;
//       std::optional<Time> archivedAt;
//       bool operator==(const Stage&) const = default;
//   };
//   BOOST_DESCRIBE_STRUCT(Stage, (), (id, name, archivedAt))
//
// and read and written the way encoding/json treats the same Go struct:
// - keys are the members' names in snake_case ("archivedAt" -> "archived_at", "spentUSD" ->
//   "spent_usd"); a record that needs another key says so with a JSONKeyOverrides specialisation;
// - a key matches exactly, else without regard to case; keys no member has are skipped;
// - an absent key leaves the member as it was; null leaves scalars, texts, times and records,
//   and empties optionals, lists and maps; a record deriving from another (its base listed in the
//   description) reads and writes the base's keys at its own level;
// - a value of the wrong JSON type fails with UnmarshalTypeError ("json: cannot unmarshal string
//   into Go struct field Person.id of type int64"), the same text the Go program printed;
// - writing follows the member order, bases first, optionals empty as null, lists always as
//   arrays, maps with sorted keys, and encoding/json's escapes and number spellings.
//
// Member types: bool, integers, double, std::string, Time, RawJSON, nlohmann::json (any value),
// described structs, and std::optional, std::vector and std::map<std::string, X> of these.
namespace kestrove::api {

// Any JSON value, kept as the server wrote it ("null" included); empty when the key was absent.
struct RawJSON {
    std::string text;

    bool operator==(const RawJSON&) const = default;
};

// A member whose JSON key is not its name in snake_case.
struct KeyOverride {
    std::string_view member;
    std::string_view key;
};

// Specialise for a record that needs overrides:
//   template <> struct JSONKeyOverrides<ProjectAI> {
//       static constexpr std::array<KeyOverride, 1> list{{{"spentUSD", "spent_in_usd"}}};
//   };
template <class T>
struct JSONKeyOverrides {
    static constexpr std::array<KeyOverride, 0> list{};
};

// "routeColour" -> "route_colour", "pullRequestURL" -> "pull_request_url", "spentUSD" ->
// "spent_usd": a break before a capital that follows a small letter or digit, and before the
// last capital of a run that a small letter follows.
std::string SnakeCase(std::string_view name);

// A JSON value of a type its destination cannot hold.
class UnmarshalTypeError : public std::runtime_error {
public:
    UnmarshalTypeError(std::string value, std::string type, std::string structName, std::string field);
    std::string Value;   // "string", "number", "number 1.5", "bool", "array", "object"
    std::string Type;    // "int64", "api.Person", "[]api.Label"
    std::string Struct;  // the innermost record around the member, or empty at the top
    std::string Field;   // the keys from the top record down, joined by "."
};

// A value that JSON cannot carry (a NaN or infinite number).
class UnsupportedValueError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace detail {

template <class T>
concept Described = boost::describe::has_describe_members<T>::value;

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsTextMap : std::false_type {};
template <class T, class C, class A> struct IsTextMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class M> struct MemberClass;
template <class M, class C> struct MemberClass<M C::*> { using type = C; };

// Go's spelling of a type's name, from the compiler's own: kestrove::api::Person -> api.Person.
std::string goTypeNameFrom(std::string_view qualified);
std::string goStructNameFrom(std::string_view qualified);

template <class T>
constexpr std::string_view prettyTypeName()
{
    std::string_view text = __PRETTY_FUNCTION__;
    const auto start = text.find("T = ") + 4;
    const auto end = text.find_first_of(";]", start);
    return text.substr(start, end - start);
}

template <class T>
std::string goTypeName()
{
    if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_same_v<T, std::string>) return "string";
    else if constexpr (std::is_same_v<T, double>) return "float64";
    else if constexpr (std::is_same_v<T, float>) return "float32";
    else if constexpr (std::is_integral_v<T>)
        return std::string(std::is_signed_v<T> ? "int" : "uint") + std::to_string(sizeof(T) * 8);
    else if constexpr (std::is_same_v<T, Time>) return "time.Time";
    else if constexpr (std::is_same_v<T, RawJSON>) return "json.RawMessage";
    else if constexpr (std::is_same_v<T, nlohmann::json>) return "interface {}";
    else if constexpr (IsOptional<T>::value) return goTypeName<typename T::value_type>();
    else if constexpr (IsVector<T>::value) return "[]" + goTypeName<typename T::value_type>();
    else if constexpr (IsTextMap<T>::value) return "map[string]" + goTypeName<typename T::mapped_type>();
    else return goTypeNameFrom(prettyTypeName<T>());
}

// Where the reader is, for the texts of type errors.
struct DecodeState {
    std::string structName;
    std::vector<std::string_view> fields;
};

[[noreturn]] void throwTypeError(const JSONValue& value, std::string type, const DecodeState& state,
                                 bool withLiteral = false);
// Go's Time.UnmarshalJSON: the text between the quotes as written, escapes not undone.
void decodeTime(const JSONValue& value, Time& out);
void decodeSigned(const JSONValue& value, std::int64_t& out, std::int64_t min, std::int64_t max,
                  const std::string& type, const DecodeState& state);
void decodeUnsigned(const JSONValue& value, std::uint64_t& out, std::uint64_t max, const std::string& type,
                    const DecodeState& state);
void decodeDouble(const JSONValue& value, double& out, const std::string& type, const DecodeState& state);

void encodeDouble(std::string& out, double value);
void encodeTime(std::string& out, const Time& value);
void encodeRaw(std::string& out, const RawJSON& value);
void encodeAny(std::string& out, const nlohmann::json& value);
// Upper case folds to lower case: the fallback match of keys.
std::string foldKey(std::string_view key);

template <class T>
void decodeValue(const JSONValue& value, T& out, DecodeState& state);
template <class T>
void encodeValue(std::string& out, const T& value);

template <class T>
struct FieldEntry {
    std::string key;
    std::string folded;
    void (*decode)(T&, const JSONValue&, DecodeState&);
    void (*encode)(std::string&, const T&);
};

template <class C>
std::string_view keyOverride(std::string_view member)
{
    for (const auto& entry : JSONKeyOverrides<C>::list) {
        if (entry.member == member) return entry.key;
    }
    return {};
}

template <class T>
const std::vector<FieldEntry<T>>& fieldTable()
{
    static const std::vector<FieldEntry<T>> table = [] {
        using namespace boost::describe;
        std::vector<FieldEntry<T>> entries;
        boost::mp11::mp_for_each<describe_members<T, mod_public | mod_inherited>>([&](auto member) {
            using D = decltype(member);
            using Owner = typename MemberClass<std::remove_cv_t<decltype(D::pointer)>>::type;
            FieldEntry<T> entry;
            const std::string_view overridden = keyOverride<Owner>(D::name);
            entry.key = overridden.empty() ? SnakeCase(D::name) : std::string(overridden);
            entry.folded = foldKey(entry.key);
            entry.decode = [](T& record, const JSONValue& json, DecodeState& state) {
                decodeValue(json, record.*D::pointer, state);
            };
            entry.encode = [](std::string& out, const T& record) { encodeValue(out, record.*D::pointer); };
            entries.push_back(std::move(entry));
        });
        return entries;
    }();
    return table;
}

template <class T>
void decodeRecord(const JSONValue& value, T& out, DecodeState& state)
{
    if (value.kind == JSONValue::Kind::Null) return;
    if (value.kind != JSONValue::Kind::Object) throwTypeError(value, goTypeName<T>(), state);
    const auto& table = fieldTable<T>();
    static const std::string structName = goStructNameFrom(prettyTypeName<T>());
    for (const auto& [key, member] : value.members) {
        const FieldEntry<T>* found = nullptr;
        for (const auto& entry : table) {
            if (entry.key == key) {
                found = &entry;
                break;
            }
        }
        if (!found) {
            const std::string folded = foldKey(key);
            for (const auto& entry : table) {
                if (entry.folded == folded) {
                    found = &entry;
                    break;
                }
            }
        }
        if (!found) continue;
        std::string outerStruct = std::move(state.structName);
        state.structName = structName;
        state.fields.push_back(found->key);
        found->decode(out, member, state);
        state.fields.pop_back();
        state.structName = std::move(outerStruct);
    }
}

template <class T>
void decodeValue(const JSONValue& value, T& out, DecodeState& state)
{
    using Kind = JSONValue::Kind;
    if constexpr (std::is_same_v<T, RawJSON>) {
        out.text.assign(value.raw);
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        out = ToNlohmann(value);
    } else if constexpr (IsOptional<T>::value) {
        if (value.kind == Kind::Null) {
            out.reset();
            return;
        }
        if (!out) out.emplace();
        decodeValue(value, *out, state);
    } else if constexpr (IsVector<T>::value) {
        if (value.kind == Kind::Null) {
            out.clear();
            return;
        }
        if (value.kind != Kind::Array) throwTypeError(value, goTypeName<T>(), state);
        if (out.size() > value.items.size()) out.resize(value.items.size());
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            if (i == out.size()) out.emplace_back();
            decodeValue(value.items[i], out[i], state);
        }
    } else if constexpr (IsTextMap<T>::value) {
        if (value.kind == Kind::Null) {
            out.clear();
            return;
        }
        if (value.kind != Kind::Object) throwTypeError(value, goTypeName<T>(), state);
        for (const auto& [key, member] : value.members) {
            typename T::mapped_type element{};
            decodeValue(member, element, state);
            out.insert_or_assign(key, std::move(element));
        }
    } else if constexpr (std::is_same_v<T, Time>) {
        decodeTime(value, out);
    } else if constexpr (Described<T>) {
        decodeRecord(value, out, state);
    } else {
        if (value.kind == Kind::Null) return;
        if constexpr (std::is_same_v<T, bool>) {
            if (value.kind != Kind::Bool) throwTypeError(value, "bool", state);
            out = value.boolean;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (value.kind != Kind::String) throwTypeError(value, "string", state);
            out = value.string;
        } else if constexpr (std::is_floating_point_v<T>) {
            double number = 0;
            decodeDouble(value, number, goTypeName<T>(), state);
            if constexpr (std::is_same_v<T, float>) {
                if (number > std::numeric_limits<float>::max() || number < -std::numeric_limits<float>::max())
                    throwTypeError(value, "float32", state, true);
            }
            out = static_cast<T>(number);
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            std::int64_t number = 0;
            decodeSigned(value, number, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                         goTypeName<T>(), state);
            out = static_cast<T>(number);
        } else if constexpr (std::is_integral_v<T>) {
            std::uint64_t number = 0;
            decodeUnsigned(value, number, std::numeric_limits<T>::max(), goTypeName<T>(), state);
            out = static_cast<T>(number);
        } else {
            static_assert(sizeof(T) == 0, "this member type has no JSON coding");
        }
    }
}

template <class T>
void encodeValue(std::string& out, const T& value)
{
    if constexpr (std::is_same_v<T, RawJSON>) {
        encodeRaw(out, value);
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        encodeAny(out, value);
    } else if constexpr (IsOptional<T>::value) {
        if (value) encodeValue(out, *value);
        else out += "null";
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ',';
            first = false;
            encodeValue(out, element);
        }
        out += ']';
    } else if constexpr (IsTextMap<T>::value) {
        out += '{';
        bool first = true;
        for (const auto& [key, element] : value) {
            if (!first) out += ',';
            first = false;
            out += QuoteJSON(key);
            out += ':';
            encodeValue(out, element);
        }
        out += '}';
    } else if constexpr (std::is_same_v<T, Time>) {
        encodeTime(out, value);
    } else if constexpr (Described<T>) {
        out += '{';
        bool first = true;
        for (const auto& entry : fieldTable<T>()) {
            if (!first) out += ',';
            first = false;
            out += QuoteJSON(entry.key);
            out += ':';
            entry.encode(out, value);
        }
        out += '}';
    } else if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, std::string>) {
        out += QuoteJSON(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        encodeDouble(out, static_cast<double>(value));
    } else if constexpr (std::is_integral_v<T>) {
        out += std::to_string(value);
    } else {
        static_assert(sizeof(T) == 0, "this member type has no JSON coding");
    }
}

} // namespace detail

// The JSON keys of a record, in the order it writes them.
template <detail::Described T>
std::vector<std::string> JSONKeys()
{
    std::vector<std::string> keys;
    for (const auto& entry : detail::fieldTable<T>()) keys.push_back(entry.key);
    return keys;
}

// Reads an already parsed value into `out`. Throws UnmarshalTypeError, or std::runtime_error for a
// time that is not RFC 3339.
template <class T>
void DecodeValue(const JSONValue& value, T& out)
{
    detail::DecodeState state;
    detail::decodeValue(value, out, state);
}

// Parses and reads `data` into `out`; throws SyntaxError before anything is read when the text is
// not JSON, else as DecodeValue.
template <class T>
void Unmarshal(std::string_view data, T& out)
{
    const JSONValue value = ParseJSON(data);
    DecodeValue(value, out);
}

template <class T>
T Unmarshal(std::string_view data)
{
    T out{};
    Unmarshal(data, out);
    return out;
}

// Compact JSON. Throws UnsupportedValueError for NaN and infinities.
template <class T>
std::string Marshal(const T& value)
{
    std::string out;
    detail::encodeValue(out, value);
    return out;
}

template <class T>
std::string MarshalIndent(const T& value, std::string_view prefix, std::string_view indent)
{
    return IndentJSON(Marshal(value), prefix, indent);
}

} // namespace kestrove::api
