#pragma once

#include "KestroveKit/Wire/Hasher.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kestrove {

// Texts are equal when canonically equivalent: a precomposed and a decomposed accented letter
// are the same text. Equal bytes and differing pure-ASCII texts are settled without Unicode work.
bool textEquals(std::string_view a, std::string_view b);
// Feeds a text so that texts equal by textEquals hash alike.
void feedText(Hasher& hasher, std::string_view text);
bool isASCII(std::string_view text) noexcept;

class JSONValue;

// The members of a JSON object, kept sorted by key bytes with every key present once, so that
// lookups are binary searches and writing needs no sort.
class JSONObject {
public:
    using Member = std::pair<std::string, JSONValue>;
    using const_iterator = std::vector<Member>::const_iterator;

    JSONObject() noexcept = default;
    // When a key repeats, the last member wins.
    explicit JSONObject(std::vector<Member> members);

    // Only the reader makes one, vouching that the members are in key order, every key ASCII and
    // present once, so that they need no second sort.
    class SortedASCIIKeys {
        friend JSONValue readJSON(std::string_view bytes);
        SortedASCIIKeys() = default;
    };
    JSONObject(SortedASCIIKeys, std::vector<Member> members) noexcept;

    // The member under a key (canonically equivalent keys match), or nullptr.
    const JSONValue* find(std::string_view key) const;
    // The same, with nullptr also for a member that is null.
    const JSONValue* findPresent(std::string_view key) const;
    // Adds the member or replaces the value of an equal key.
    void set(std::string key, JSONValue value);

    std::size_t size() const noexcept;
    bool empty() const noexcept;
    const_iterator begin() const noexcept;
    const_iterator end() const noexcept;
    const std::vector<Member>& members() const noexcept { return members_; }

    // The same keys (by text equality) with equal values, whatever the order they were given in.
    friend bool operator==(const JSONObject& a, const JSONObject& b);

private:
    void normalise();
    const JSONValue* findCanonically(std::string_view key) const;

    std::vector<Member> members_;
    bool hasNonASCIIKeys_ = false;
};

// A JSON tree whose shape is not fixed. A plain value: copies share nothing.
class JSONValue {
public:
    enum class Kind : std::uint8_t { boolean, number, string, array, object, null };
    using Array = std::vector<JSONValue>;
    using Member = JSONObject::Member;

    JSONValue() noexcept : kind_(Kind::null) {}
    JSONValue(std::nullptr_t) noexcept : JSONValue() {}
    JSONValue(std::nullopt_t) noexcept : JSONValue() {}
    // Exactly bool: a pointer must not silently become a Boolean.
    template <std::same_as<bool> B>
    JSONValue(B value) noexcept : kind_(Kind::boolean), bool_(value)
    {
    }
    // Integers are numbers, stored as doubles.
    template <std::integral I>
        requires(!std::same_as<I, bool> && !std::same_as<I, char> && !std::same_as<I, char8_t>
                 && !std::same_as<I, char16_t> && !std::same_as<I, char32_t> && !std::same_as<I, wchar_t>)
    JSONValue(I value) noexcept : kind_(Kind::number), number_(static_cast<double>(value))
    {
    }
    template <std::floating_point F>
    JSONValue(F value) noexcept : kind_(Kind::number), number_(static_cast<double>(value))
    {
    }
    JSONValue(std::string value) noexcept : kind_(Kind::string), string_(std::move(value)) {}
    JSONValue(std::string_view value) : kind_(Kind::string), string_(value) {}
    JSONValue(const char* value) : kind_(Kind::string), string_(value) {}
    // null when absent.
    JSONValue(const std::optional<std::string>& value);
    JSONValue(Array elements) noexcept : kind_(Kind::array), array_(std::move(elements)) {}
    JSONValue(JSONObject object) noexcept : kind_(Kind::object), object_(std::move(object)) {}
    // An object; when a key repeats, the last member wins.
    JSONValue(std::vector<Member> members) : JSONValue(JSONObject(std::move(members))) {}

    // Unambiguous with braced lists: JSONValue::array({1, "a"}), JSONValue::object({{"k", 1}}).
    static JSONValue array(Array elements = {}) { return JSONValue(std::move(elements)); }
    static JSONValue object(std::vector<Member> members = {})
    {
        return JSONValue(JSONObject(std::move(members)));
    }

    JSONValue(const JSONValue& other) : kind_(other.kind_) { constructFrom(other); }
    JSONValue(JSONValue&& other) noexcept : kind_(other.kind_) { constructFrom(std::move(other)); }
    JSONValue& operator=(const JSONValue& other)
    {
        if (this != &other) {
            JSONValue copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    JSONValue& operator=(JSONValue&& other) noexcept
    {
        if (this != &other) {
            // The old payload may own `other` (v = v.member...), so move out before destroying.
            JSONValue taken(std::move(other));
            destroy();
            kind_ = taken.kind_;
            constructFrom(std::move(taken));
        }
        return *this;
    }
    ~JSONValue() { destroy(); }

    Kind kind() const noexcept { return kind_; }
    bool isNull() const noexcept { return kind_ == Kind::null; }
    bool isBool() const noexcept { return kind_ == Kind::boolean; }
    bool isNumber() const noexcept { return kind_ == Kind::number; }
    bool isString() const noexcept { return kind_ == Kind::string; }
    bool isArray() const noexcept { return kind_ == Kind::array; }
    bool isObject() const noexcept { return kind_ == Kind::object; }

    std::optional<bool> asBool() const noexcept
    {
        return kind_ == Kind::boolean ? std::optional<bool>(bool_) : std::nullopt;
    }
    std::optional<double> asNumber() const noexcept
    {
        return kind_ == Kind::number ? std::optional<double>(number_) : std::nullopt;
    }
    const std::string* asString() const noexcept { return kind_ == Kind::string ? &string_ : nullptr; }
    const Array* asArray() const noexcept { return kind_ == Kind::array ? &array_ : nullptr; }
    const JSONObject* asObject() const noexcept { return kind_ == Kind::object ? &object_ : nullptr; }

    // The value under a key of an object; nullptr for a missing key or a value that is no object.
    const JSONValue* member(std::string_view key) const
    {
        return kind_ == Kind::object ? object_.find(key) : nullptr;
    }

    // Same case and equal payloads: numbers as doubles (0 == -0, NaN equals nothing), texts by
    // textEquals, objects regardless of member order. The number 1 is not the Boolean true.
    friend bool operator==(const JSONValue& a, const JSONValue& b);

    // Case number, then the payload; objects combine per-member hashes so order never counts.
    void feedHash(Hasher& hasher) const;
    std::size_t hash() const
    {
        Hasher hasher;
        feedHash(hasher);
        return static_cast<std::size_t>(hasher.result());
    }

private:
    void constructFrom(const JSONValue& other)
    {
        switch (kind_) {
        case Kind::boolean: bool_ = other.bool_; break;
        case Kind::number: number_ = other.number_; break;
        case Kind::string: new (&string_) std::string(other.string_); break;
        case Kind::array: new (&array_) Array(other.array_); break;
        case Kind::object: new (&object_) JSONObject(other.object_); break;
        case Kind::null: break;
        }
    }
    void constructFrom(JSONValue&& other) noexcept
    {
        switch (kind_) {
        case Kind::boolean: bool_ = other.bool_; break;
        case Kind::number: number_ = other.number_; break;
        case Kind::string: new (&string_) std::string(std::move(other.string_)); break;
        case Kind::array: new (&array_) Array(std::move(other.array_)); break;
        case Kind::object: new (&object_) JSONObject(std::move(other.object_)); break;
        case Kind::null: break;
        }
    }
    void destroy() noexcept
    {
        switch (kind_) {
        case Kind::string: string_.~basic_string(); break;
        case Kind::array: array_.~Array(); break;
        case Kind::object: object_.~JSONObject(); break;
        default: break;
        }
        kind_ = Kind::null;
    }

    Kind kind_;
    union {
        bool bool_;
        double number_;
        std::string string_;
        Array array_;
        JSONObject object_;
    };
};

// "a Boolean", "a number", ...: for messages.
std::string_view describeKind(JSONValue::Kind kind) noexcept;

inline std::size_t JSONObject::size() const noexcept { return members_.size(); }
inline bool JSONObject::empty() const noexcept { return members_.empty(); }
inline JSONObject::const_iterator JSONObject::begin() const noexcept { return members_.begin(); }
inline JSONObject::const_iterator JSONObject::end() const noexcept { return members_.end(); }

} // namespace kestrove

template <>
struct std::hash<kestrove::JSONValue> {
    std::size_t operator()(const kestrove::JSONValue& value) const { return value.hash(); }
};
