/*
 * Compares, hashes and looks up JSON data so that texts differing only in Unicode composition
 * count as the same. Lookup, equality and hashing all rest on one order: object members sorted by
 * key bytes, no two keys equal as texts. The public constructor and the slow path of insertion
 * restore that order through normalise(), while the reader's tagged constructor takes it as given.
 * One flag per object records whether a key beyond ASCII was seen; while it is false, plain byte
 * comparison is enough, otherwise lookups may fall back to a linear scan.
 */
#include "KestroveKit/Wire/JSONValue.h"

#include "Platform/Text.h"
#include "Platform/Text.h"

#include <algorithm>
#include <cstring>

namespace kestrove {

bool isASCII(std::string_view text) noexcept
{
    const char* p = text.data();
    std::size_t n = text.size();
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        // The mask picks the top bit of each of the eight bytes, so byte order does not matter. An
        // 11-byte text takes one pass here and three in the loop below; an empty one reads nothing
        // and counts as ASCII.
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; n > 0; --n, ++p)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    return true;
}

bool textEquals(std::string_view a, std::string_view b)
{
    if (a == b)
        return true;
    // Both must be ASCII to stop here: the Kelvin sign (U+212A) is canonically equal to a plain K.
    if (isASCII(a) && isASCII(b))
        return false;
    return platform::canonicallyEqual(a, b);
}

void feedText(Hasher& hasher, std::string_view text)
{
    // ASCII text is its own canonical form.
    if (isASCII(text))
        hasher.feedBytes(text);
    else
        hasher.feedBytes(platform::canonicalForm(text));
}

std::string_view describeKind(JSONValue::Kind kind) noexcept
{
    switch (kind) {
    case JSONValue::Kind::boolean: return "a Boolean";
    case JSONValue::Kind::number: return "a number";
    case JSONValue::Kind::string: return "a string";
    case JSONValue::Kind::array: return "an array";
    case JSONValue::Kind::object: return "an object";
    case JSONValue::Kind::null: return "null";
    }
    return "a value";
}

// MARK: JSONObject

JSONObject::JSONObject(std::vector<Member> members) : members_(std::move(members))
{
    normalise();
}

// Nothing is checked here and the flag stays false, so members out of order would make binary
// searches miss keys.
JSONObject::JSONObject(SortedASCIIKeys, std::vector<Member> members) noexcept : members_(std::move(members)) {}

void JSONObject::normalise()
{
    hasNonASCIIKeys_ = std::any_of(members_.begin(), members_.end(), [](const Member& m) { return !isASCII(m.first); });
    if (hasNonASCIIKeys_) {
        // Keys that differ in bytes but are canonically equivalent are one key, and the later
        // one given wins; settled before sorting, while the given order is still known.
        std::size_t out = 0;
        for (std::size_t i = 0; i < members_.size(); ++i) {
            bool repeatedLater = false;
            // Compares each key with all later ones, so the cost is quadratic, but only for
            // objects with a key beyond ASCII. Sorting could not pair them up: a precomposed é
            // starts with byte C3 and sorts after "z", a decomposed one starts with "e".
            for (std::size_t j = i + 1; j < members_.size() && !repeatedLater; ++j)
                repeatedLater = textEquals(members_[i].first, members_[j].first);
            if (repeatedLater)
                continue;
            if (out != i)
                members_[out] = std::move(members_[i]);
            ++out;
        }
        members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(out), members_.end());
    }

    // Equal neighbours also count as unsorted, so a list with repeated keys cannot leave early and
    // skip the removal below.
    const bool sorted = std::adjacent_find(members_.begin(), members_.end(), [](const Member& a, const Member& b) {
                            return !(a.first < b.first);
                        }) == members_.end();
    if (sorted)
        return;
    // Stable, so that among equal keys the last given stays last and wins below.
    if (members_.size() <= 16) {
        for (std::size_t i = 1; i < members_.size(); ++i) {
            if (!(members_[i].first < members_[i - 1].first))
                continue;
            Member moving = std::move(members_[i]);
            std::size_t j = i;
            for (; j > 0 && moving.first < members_[j - 1].first; --j)
                members_[j] = std::move(members_[j - 1]);
            members_[j] = std::move(moving);
        }
    } else {
        std::stable_sort(members_.begin(), members_.end(),
                         [](const Member& a, const Member& b) { return a.first < b.first; });
    }
    // Keep the last of every run of equal keys.
    std::size_t out = 0;
    // With keys a, a, b the first a is skipped, the second moves to slot 0 and b to slot 1, then
    // the tail is erased.
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (i + 1 < members_.size() && members_[i + 1].first == members_[i].first)
            continue;
        if (out != i)
            members_[out] = std::move(members_[i]);
        ++out;
    }
    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(out), members_.end());
}

const JSONValue* JSONObject::find(std::string_view key) const
{
    auto it = std::lower_bound(members_.begin(), members_.end(), key,
                               [](const Member& m, std::string_view k) { return std::string_view(m.first) < k; });
    if (it != members_.end() && it->first == key)
        return &it->second;
    // A key beyond ASCII must go on even when all stored keys are ASCII, since it may be
    // equivalent to one of them. The pointer returned leads into the member vector, so a later
    // set() can invalidate it.
    if (!hasNonASCIIKeys_ && isASCII(key))
        return nullptr;
    return findCanonically(key);
}

const JSONValue* JSONObject::findPresent(std::string_view key) const
{
    const JSONValue* value = find(key);
    return value && !value->isNull() ? value : nullptr;
}

const JSONValue* JSONObject::findCanonically(std::string_view key) const
{
    for (const Member& m : members_)
        if (textEquals(m.first, key))
            return &m.second;
    return nullptr;
}

void JSONObject::set(std::string key, JSONValue value)
{
    if (hasNonASCIIKeys_ || !isASCII(key)) {
        // Appended last, the new member wins over an equivalent key when normalise() runs, and its
        // spelling of the key replaces the old one.
        members_.emplace_back(std::move(key), std::move(value));
        normalise();
        return;
    }
    auto it = std::lower_bound(members_.begin(), members_.end(), key,
                               [](const Member& m, const std::string& k) { return m.first < k; });
    if (it != members_.end() && it->first == key)
        it->second = std::move(value);
    else
        members_.emplace(it, std::move(key), std::move(value));
}

bool operator==(const JSONObject& a, const JSONObject& b)
{
    if (a.members_.size() != b.members_.size())
        return false;
    // With ASCII keys alone, equal objects hold their members in the same order, so they can be
    // compared pairwise. Otherwise equivalent keys may sit at different positions and each is
    // looked up; equal sizes and distinct keys make one direction enough.
    if (!a.hasNonASCIIKeys_ && !b.hasNonASCIIKeys_) {
        for (std::size_t i = 0; i < a.members_.size(); ++i)
            if (a.members_[i].first != b.members_[i].first || !(a.members_[i].second == b.members_[i].second))
                return false;
        return true;
    }
    for (const auto& [key, value] : a.members_) {
        const JSONValue* other = b.find(key);
        if (!other || !(value == *other))
            return false;
    }
    return true;
}

// MARK: JSONValue

JSONValue::JSONValue(const std::optional<std::string>& value) : kind_(value ? Kind::string : Kind::null)
{
    // The union starts with no live member, so the string is constructed in place rather than
    // assigned.
    if (value)
        new (&string_) std::string(*value);
}

bool operator==(const JSONValue& a, const JSONValue& b)
{
    if (a.kind_ != b.kind_)
        return false;
    switch (a.kind_) {
    case JSONValue::Kind::boolean: return a.bool_ == b.bool_;
    case JSONValue::Kind::number: return a.number_ == b.number_;
    case JSONValue::Kind::string: return textEquals(a.string_, b.string_);
    case JSONValue::Kind::array: return a.array_ == b.array_;
    case JSONValue::Kind::object: return a.object_ == b.object_;
    case JSONValue::Kind::null: return true;
    }
    return false;
}

void JSONValue::feedHash(Hasher& hasher) const
{
    switch (kind_) {
    case Kind::null:
        hasher.feed(0);
        break;
    case Kind::boolean:
        hasher.feed(1);
        hasher.feedBool(bool_);
        break;
    case Kind::number:
        hasher.feed(2);
        hasher.feedDouble(number_);
        break;
    case Kind::string:
        hasher.feed(3);
        feedText(hasher, string_);
        break;
    case Kind::array:
        hasher.feed(4);
        // The length keeps nested arrays apart: [[1],2] and [[1,2]] hold the same numbers in the
        // same order.
        hasher.feed(array_.size());
        for (const JSONValue& element : array_)
            element.feedHash(hasher);
        break;
    case Kind::object: {
        hasher.feed(5);
        std::uint64_t combined = 0;
        for (const auto& [key, value] : object_) {
            Hasher member;
            feedText(member, key);
            value.feedHash(member);
            // XOR ignores order, which is needed because equivalent keys can sort differently in
            // two equal objects. Two identical members would cancel out, but keys are distinct
            // within an object.
            combined ^= member.result();
        }
        hasher.feed(combined);
        break;
    }
    }
}

} // namespace kestrove
