#pragma once

#include "KestroveKit/Wire/KestroveJSON.h"
#include "KestroveKit/Wire/StringEnum.h"

#include <boost/describe/class.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// One field list per record drives reading, writing, equality and hashing:
//
//   struct TaskSummary {
//       std::int64_t id = 0;
//       std::string title;
//       std::optional<Instant> dueAt;
//       std::vector<Label> labels;
//       std::string pullRequestURL;
//   };
//   KESTROVE_RECORD(TaskSummary, (id, title, dueAt, labels, pullRequestURL));
//   KESTROVE_FIELD_RULES(TaskSummary, {.field = "pullRequestURL", .key = "pullRequestUrl"},
//                                     {.field = "labels", .absentAsDefault = true});
//
//   auto task = kestrove::decodeJSON<TaskSummary>(bytes);   // throws JSONDecodingError
//   std::string bytes = kestrove::encodeJSON(task);          // throws JSONEncodingError
//
// Reading: every wire key is converted from snake_case and compared exactly with the field's
// key (its name, or the key a rule declares, in converted camelCase form). A field that is not
// std::optional is required: missing, null or of the wrong type fails the record, naming the
// path. An optional field that is missing or null is empty. Unknown keys are ignored; every
// list element must decode.
// Writing: keys as declared, empty optionals left out, instants by jsonTimestamp, byte strings
// (Bytes) as Base64.
// Field types: bool, integers (whole JSON numbers in range), double, std::string, Instant,
// Bytes, JSONValue (any value, null included), string enumerations (StringEnum.h), records,
// std::optional, std::vector and std::map<std::string, X> of these, and any type with a
// JSONCoding specialisation. Texts compare by canonical equivalence and hash to match.
//
// KESTROVE_RECORD and KESTROVE_FIELD_RULES go at namespace scope, after the struct.

namespace kestrove {

// Per-field rules a record declares with KESTROVE_FIELD_RULES.
struct FieldRule {
    std::string_view field;
    // The key read and written instead of the field's name, in converted (camelCase) form.
    std::string_view key = {};
    // A missing or null value reads as the field's default (an empty list) instead of failing.
    bool absentAsDefault = false;
    // List elements that do not decode are dropped instead of failing the record.
    bool skipUndecodableElements = false;
};

// A type with rules of its own: specialise with
//   static T decode(const JSONValue&, const CodingPath&);   // throws JSONDecodingError
//   static JSONValue encode(const T&);
// Equality uses T's operator==; hashing uses static void feedHash(Hasher&, const T&) when
// given, else std::hash<T>.
template <class T>
struct JSONCoding {};

template <class T>
concept CustomCoded = requires(const JSONValue& value, const CodingPath& path, const T& item) {
    { JSONCoding<T>::decode(value, path) } -> std::same_as<T>;
    { JSONCoding<T>::encode(item) } -> std::same_as<JSONValue>;
};

template <class T>
concept DescribedRecord = boost::describe::has_describe_members<T>::value;

// Types declared with KESTROVE_RECORD (they get operator== and std::hash from it).
template <class T>
concept KestroveRecord = requires(T* tag) {
    { kestroveIsRecord(tag) } -> std::same_as<bool>;
};

// Non-template core shared by every record (RecordCoder.cpp).
namespace coding {

[[noreturn]] void throwWrongType(const CodingPath& path, std::string_view expected, const JSONValue& found);
[[noreturn]] void throwKeyNotFound(const CodingPath& parent, std::string_view key);
[[noreturn]] void throwValueNotFound(const CodingPath& path);
[[noreturn]] void throwDataCorrupted(const CodingPath& path, std::string description);

bool decodeBool(const JSONValue& value, const CodingPath& path);
double decodeDouble(const JSONValue& value, const CodingPath& path);
// A whole number with lower <= n < upperExclusive.
double decodeWhole(const JSONValue& value, const CodingPath& path, double lower, double upperExclusive);
const std::string& decodeString(const JSONValue& value, const CodingPath& path);
const JSONValue::Array& decodeArray(const JSONValue& value, const CodingPath& path);
const JSONObject& decodeObject(const JSONValue& value, const CodingPath& path);
Bytes decodeBytes(const JSONValue& value, const CodingPath& path);
std::size_t decodeEnumCase(const StringEnumTable& table, const JSONValue& value, const CodingPath& path);

template <class T>
struct IsOptional : std::false_type {};
template <class X>
struct IsOptional<std::optional<X>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class X, class A>
struct IsVector<std::vector<X, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class X, class C, class A>
struct IsStringMap<std::map<std::string, X, C, A>> : std::true_type {};

template <class T>
inline constexpr bool alwaysFalse = false;

template <class T>
using MembersOf =
    boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;

template <class T>
constexpr auto rulesOf()
{
    if constexpr (requires(T* tag) { kestroveFieldRules(tag); })
        return kestroveFieldRules(static_cast<T*>(nullptr));
    else
        return std::array<FieldRule, 0>{};
}

// The rules of one field merged, with the key resolved to the field's name when none is given.
template <class T>
constexpr FieldRule ruleFor(std::string_view field)
{
    FieldRule merged{field, field};
    for (const FieldRule& rule : rulesOf<T>()) {
        if (rule.field != field)
            continue;
        if (!rule.key.empty())
            merged.key = rule.key;
        merged.absentAsDefault = merged.absentAsDefault || rule.absentAsDefault;
        merged.skipUndecodableElements = merged.skipUndecodableElements || rule.skipUndecodableElements;
    }
    return merged;
}

template <class T>
constexpr auto fieldNames()
{
    std::array<std::string_view, boost::mp11::mp_size<MembersOf<T>>::value> names{};
    std::size_t i = 0;
    boost::mp11::mp_for_each<MembersOf<T>>([&](auto member) { names[i++] = member.name; });
    return names;
}

template <class T>
constexpr bool rulesNameFields()
{
    constexpr auto names = fieldNames<T>();
    for (const FieldRule& rule : rulesOf<T>()) {
        bool found = false;
        for (std::string_view name : names)
            found = found || rule.field == name;
        if (!found)
            return false;
    }
    return true;
}

// Converted keys have no underscore between words, so a declared key with one never matches.
constexpr bool isConvertedForm(std::string_view key)
{
    const std::size_t first = key.find_first_not_of('_');
    if (first == std::string_view::npos)
        return true;
    const std::size_t last = key.find_last_not_of('_');
    return key.substr(first, last + 1 - first).find('_') == std::string_view::npos;
}

template <class T>
constexpr bool keysAreDistinctAndConverted()
{
    auto keys = fieldNames<T>();
    for (std::string_view& key : keys)
        key = ruleFor<T>(key).key;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!isConvertedForm(keys[i]))
            return false;
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            if (keys[i] == keys[j])
                return false;
    }
    return true;
}

template <class T>
constexpr bool checkRecord()
{
    static_assert(rulesNameFields<T>(), "a field rule names no field of the record");
    static_assert(keysAreDistinctAndConverted<T>(),
                  "two fields share a key, or a declared key is not in converted camelCase form");
    return true;
}

template <class T>
T decodeValue(const JSONValue& value, const CodingPath& path);
template <class T>
JSONValue encodeValue(const T& value);
template <class T>
bool valueEquals(const T& a, const T& b);
template <class T>
void feedValue(Hasher& hasher, const T& value);

template <class X>
std::vector<X> decodeList(const JSONValue& value, const CodingPath& path, bool skipUndecodable)
{
    const JSONValue::Array& elements = decodeArray(value, path);
    std::vector<X> list;
    list.reserve(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const CodingPath elementPath(path, i);
        if (!skipUndecodable) {
            list.push_back(decodeValue<X>(elements[i], elementPath));
            continue;
        }
        try {
            list.push_back(decodeValue<X>(elements[i], elementPath));
        } catch (const JSONDecodingError&) {
        }
    }
    return list;
}

// How values of one field type are read, written, compared and hashed: one instance per type,
// shared by every record with a field of that type, so a record adds only a table of entries.
struct FieldOps {
    bool optional;  // missing or null reads as empty; empty is not written
    bool takesNull; // null is a value of its own (JSONValue)
    void (*decode)(void* field, const JSONValue& value, bool skipUndecodable, const CodingPath& path);
    void (*reset)(void* field);
    bool (*isEmpty)(const void* field);
    JSONValue (*encode)(const void* field);
    bool (*equal)(const void* a, const void* b);
    void (*feed)(Hasher& hasher, const void* field);
};

struct FieldEntry {
    FieldRule rule; // key resolved
    const FieldOps* ops = nullptr;
    void* (*access)(void* record) = nullptr;
};

void decodeFields(void* record, std::span<const FieldEntry> fields, const JSONValue& value, const CodingPath& path);
JSONValue encodeFields(const void* record, std::span<const FieldEntry> fields);
bool fieldsEqual(const void* a, const void* b, std::span<const FieldEntry> fields);
void feedFields(Hasher& hasher, const void* record, std::span<const FieldEntry> fields);

template <class F>
struct FieldCoder {
    static void decode(void* field, const JSONValue& value, bool skipUndecodable, const CodingPath& path)
    {
        F& out = *static_cast<F*>(field);
        if constexpr (IsVector<F>::value) {
            out = decodeList<typename F::value_type>(value, path, skipUndecodable);
        } else if constexpr (IsOptional<F>::value) {
            if constexpr (IsVector<typename F::value_type>::value)
                out = decodeList<typename F::value_type::value_type>(value, path, skipUndecodable);
            else
                out = decodeValue<typename F::value_type>(value, path);
        } else {
            out = decodeValue<F>(value, path);
        }
    }
    static void reset(void* field)
    {
        if constexpr (IsOptional<F>::value)
            static_cast<F*>(field)->reset();
    }
    static bool isEmpty(const void* field)
    {
        if constexpr (IsOptional<F>::value)
            return !static_cast<const F*>(field)->has_value();
        else
            return false;
    }
    static JSONValue encode(const void* field) { return encodeValue(*static_cast<const F*>(field)); }
    static bool equal(const void* a, const void* b)
    {
        return valueEquals(*static_cast<const F*>(a), *static_cast<const F*>(b));
    }
    static void feed(Hasher& hasher, const void* field) { feedValue(hasher, *static_cast<const F*>(field)); }
};

template <class F>
inline constexpr FieldOps fieldOps{IsOptional<F>::value,  std::is_same_v<F, JSONValue>, &FieldCoder<F>::decode,
                                   &FieldCoder<F>::reset, &FieldCoder<F>::isEmpty,      &FieldCoder<F>::encode,
                                   &FieldCoder<F>::equal, &FieldCoder<F>::feed};

template <class T, auto pointer>
void* fieldOf(void* record)
{
    return &(static_cast<T*>(record)->*pointer);
}

template <class T>
constexpr auto makeFieldTable()
{
    static_assert(checkRecord<T>());
    std::array<FieldEntry, boost::mp11::mp_size<MembersOf<T>>::value> table{};
    std::size_t i = 0;
    boost::mp11::mp_for_each<MembersOf<T>>([&](auto member) {
        using D = decltype(member);
        using F = std::remove_cvref_t<decltype(std::declval<T&>().*D::pointer)>;
        table[i++] = FieldEntry{ruleFor<T>(D::name), &fieldOps<F>, &fieldOf<T, D::pointer>};
    });
    return table;
}

template <class T>
inline constexpr auto fieldTable = makeFieldTable<T>();

template <class T>
T decodeRecordValue(const JSONValue& value, const CodingPath& path)
{
    static_assert(std::is_default_constructible_v<T>, "a record needs a default constructor");
    T record{};
    decodeFields(&record, fieldTable<T>, value, path);
    return record;
}

template <class T>
T decodeValue(const JSONValue& value, const CodingPath& path)
{
    if constexpr (CustomCoded<T>) {
        return JSONCoding<T>::decode(value, path);
    } else if constexpr (std::is_same_v<T, JSONValue>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return decodeBool(value, path);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(decodeWhole(value, path, static_cast<double>(std::numeric_limits<T>::min()),
                                          std::ldexp(1.0, std::numeric_limits<T>::digits)));
    } else if constexpr (std::is_same_v<T, double>) {
        return decodeDouble(value, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return decodeString(value, path);
    } else if constexpr (std::is_same_v<T, Instant>) {
        return decodeTimestamp(value, path);
    } else if constexpr (std::is_same_v<T, Bytes>) {
        return decodeBytes(value, path);
    } else if constexpr (StringEnum<T>) {
        return static_cast<T>(decodeEnumCase(stringEnumTable<T>(), value, path));
    } else if constexpr (IsOptional<T>::value) {
        if (value.isNull())
            return std::nullopt;
        return decodeValue<typename T::value_type>(value, path);
    } else if constexpr (IsVector<T>::value) {
        return decodeList<typename T::value_type>(value, path, false);
    } else if constexpr (IsStringMap<T>::value) {
        const JSONObject& object = decodeObject(value, path);
        T map;
        for (const auto& [key, member] : object) {
            const CodingPath memberPath(path, key);
            map.emplace_hint(map.end(), key, decodeValue<typename T::mapped_type>(member, memberPath));
        }
        return map;
    } else if constexpr (DescribedRecord<T>) {
        return decodeRecordValue<T>(value, path);
    } else {
        static_assert(alwaysFalse<T>, "no JSON coding for this type");
    }
}

template <class T>
JSONValue encodeValue(const T& value)
{
    if constexpr (CustomCoded<T>) {
        return JSONCoding<T>::encode(value);
    } else if constexpr (std::is_same_v<T, JSONValue>) {
        return value;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return JSONValue(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return JSONValue(value);
    } else if constexpr (std::is_same_v<T, Instant>) {
        return JSONValue(jsonTimestamp(value));
    } else if constexpr (std::is_same_v<T, Bytes>) {
        return JSONValue(base64Encoded(value.value));
    } else if constexpr (StringEnum<T>) {
        return JSONValue(rawValue(value));
    } else if constexpr (IsOptional<T>::value) {
        return value ? encodeValue(*value) : JSONValue();
    } else if constexpr (IsVector<T>::value) {
        JSONValue::Array elements;
        elements.reserve(value.size());
        for (const auto& element : value)
            elements.push_back(encodeValue(element));
        return JSONValue(std::move(elements));
    } else if constexpr (IsStringMap<T>::value) {
        std::vector<JSONObject::Member> members;
        members.reserve(value.size());
        for (const auto& [key, member] : value)
            members.emplace_back(key, encodeValue(member));
        return JSONValue(JSONObject(std::move(members)));
    } else if constexpr (DescribedRecord<T>) {
        return encodeFields(&value, fieldTable<T>);
    } else {
        static_assert(alwaysFalse<T>, "no JSON coding for this type");
    }
}

template <class T>
bool valueEquals(const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, std::string>) {
        return textEquals(a, b);
    } else if constexpr (IsOptional<T>::value) {
        return a.has_value() == b.has_value() && (!a || valueEquals(*a, *b));
    } else if constexpr (IsVector<T>::value) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!valueEquals(a[i], b[i]))
                return false;
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        if (a.size() != b.size())
            return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (!textEquals(i->first, j->first) || !valueEquals(i->second, j->second))
                return false;
        return true;
    } else if constexpr (DescribedRecord<T> && !CustomCoded<T>) {
        return fieldsEqual(&a, &b, fieldTable<T>);
    } else {
        return a == b;
    }
}

template <class T>
void feedValue(Hasher& hasher, const T& value)
{
    if constexpr (CustomCoded<T> && requires { JSONCoding<T>::feedHash(hasher, value); }) {
        JSONCoding<T>::feedHash(hasher, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        hasher.feedBool(value);
    } else if constexpr (std::is_integral_v<T>) {
        hasher.feed(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        hasher.feedDouble(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        feedText(hasher, value);
    } else if constexpr (std::is_same_v<T, Instant>) {
        hasher.feed(static_cast<std::uint64_t>(value.time_since_epoch().count()));
    } else if constexpr (std::is_same_v<T, Bytes>) {
        hasher.feedBytes(value.value);
    } else if constexpr (std::is_same_v<T, JSONValue>) {
        value.feedHash(hasher);
    } else if constexpr (StringEnum<T>) {
        hasher.feedBytes(rawValue(value));
    } else if constexpr (IsOptional<T>::value) {
        hasher.feedBool(value.has_value());
        if (value)
            feedValue(hasher, *value);
    } else if constexpr (IsVector<T>::value) {
        hasher.feed(value.size());
        for (const auto& element : value)
            feedValue(hasher, element);
    } else if constexpr (IsStringMap<T>::value) {
        hasher.feed(value.size());
        for (const auto& [key, member] : value) {
            feedText(hasher, key);
            feedValue(hasher, member);
        }
    } else if constexpr (DescribedRecord<T> && !CustomCoded<T>) {
        feedFields(hasher, &value, fieldTable<T>);
    } else {
        hasher.feed(std::hash<T>{}(value));
    }
}

} // namespace coding

// Any supported type from a tree (a record from an object). Throws JSONDecodingError.
template <class T>
T decodeRecord(const JSONValue& value)
{
    const CodingPath root;
    return coding::decodeValue<T>(value, root);
}

// Parse and decode: the bytes of a server answer, a snapshot or a sample file.
template <class T>
T decodeJSON(std::string_view bytes)
{
    return decodeRecord<T>(readJSON(bytes));
}

template <class T>
JSONValue encodeRecord(const T& value)
{
    return coding::encodeValue(value);
}

// Throws JSONEncodingError for a number that JSON cannot hold.
template <class T>
std::string encodeJSON(const T& value)
{
    return writeJSON(encodeRecord(value));
}

// Over every field in declaration order; texts by canonical equivalence.
template <class T>
bool recordEquals(const T& a, const T& b)
{
    return coding::valueEquals(a, b);
}

template <class T>
std::size_t recordHash(const T& value)
{
    Hasher hasher;
    coding::feedValue(hasher, value);
    return static_cast<std::size_t>(hasher.result());
}

} // namespace kestrove

template <kestrove::KestroveRecord T>
struct std::hash<T> {
    std::size_t operator()(const T& value) const { return kestrove::recordHash(value); }
};

// One operator== template serves every record: a plain overload per record would put hundreds of
// candidates into every comparison written in the record's namespace, and the compiler would
// weigh each of them (twice, with the reversed forms) at every `==` it meets.
namespace kestrove::recordops {

template <KestroveRecord T>
bool operator==(const T& a, const T& b)
{
    return ::kestrove::recordEquals(a, b);
}

} // namespace kestrove::recordops

#define KESTROVE_RECORD(Type, Fields)                                                                         \
    BOOST_DESCRIBE_STRUCT(Type, (), Fields)                                                                   \
    [[maybe_unused]] constexpr bool kestroveIsRecord(Type*) noexcept { return true; }                         \
    using ::kestrove::recordops::operator==;                                                                  \
    static_assert(true)

#define KESTROVE_FIELD_RULES(Type, ...)                                                                       \
    [[maybe_unused]] constexpr auto kestroveFieldRules(Type*) noexcept                                        \
    {                                                                                                         \
        return std::to_array<::kestrove::FieldRule>({__VA_ARGS__});                                           \
    }                                                                                                         \
    static_assert(true)
