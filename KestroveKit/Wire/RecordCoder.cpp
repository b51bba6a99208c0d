/*
 * Holds the part of record coding that does not depend on the record's type. The templates in
 * RecordCoder.h make a table of FieldEntry for each record, and the loops here walk it over a void
 * pointer: access finds the field, and ops does the typed work, which for nested records leads
 * back into these loops. The single-value decoders check the kind and return the content or throw,
 * with the path's text in each error. Nothing here can check that a record pointer matches its
 * table, so callers must pass the table made for that type.
 */
#include "KestroveKit/Wire/RecordCoder.h"

#include <array>
#include <charconv>
#include <cmath>

namespace kestrove::coding {

namespace {

// Keeps long input out of error messages. The limit counts bytes, not characters.
std::string shortened(std::string_view text)
{
    constexpr std::size_t limit = 64;
    if (text.size() <= limit)
        return std::string(text);
    // text[cut] is the first byte dropped. If it is a UTF-8 continuation byte, the cut moves back
    // to the start of that character: one that fills bytes 63 to 65 moves the cut from 64 to 63.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "…";
}

} // namespace

// Null gets a kind of its own, valueNotFound, so callers can pass any value of the wrong kind
// without testing for null first.
void throwWrongType(const CodingPath& path, std::string_view expected, const JSONValue& found)
{
    if (found.isNull())
        throw JSONDecodingError(JSONDecodingError::Kind::valueNotFound, path.text(),
                              "Expected " + std::string(expected) + " but found null.");
    throw JSONDecodingError(JSONDecodingError::Kind::typeMismatch, path.text(),
                          "Expected " + std::string(expected) + " but found " + std::string(describeKind(found.kind()))
                              + ".");
}

// Takes the path of the enclosing object and adds the key itself, while the other throw functions
// expect the path of the value at fault.
void throwKeyNotFound(const CodingPath& parent, std::string_view key)
{
    const CodingPath path(parent, key);
    throw JSONDecodingError(JSONDecodingError::Kind::keyNotFound, path.text(),
                          "No value for the key \"" + std::string(key) + "\".");
}

void throwValueNotFound(const CodingPath& path)
{
    throw JSONDecodingError(JSONDecodingError::Kind::valueNotFound, path.text(), "Expected a value but found null.");
}

void throwDataCorrupted(const CodingPath& path, std::string description)
{
    throw JSONDecodingError(JSONDecodingError::Kind::dataCorrupted, path.text(), std::move(description));
}

bool decodeBool(const JSONValue& value, const CodingPath& path)
{
    if (auto b = value.asBool())
        return *b;
    throwWrongType(path, "a Boolean", value);
}

double decodeDouble(const JSONValue& value, const CodingPath& path)
{
    if (auto n = value.asNumber())
        return *n;
    throwWrongType(path, "a number", value);
}

// The upper bound is exclusive because the largest 64-bit integer, 2^63 - 1, has no exact double,
// while 2^63 does. An 8-bit unsigned field passes 0 and 256, so 255 is accepted and 256 is not.
// Passing this check is what makes the cast in decodeValue well defined.
double decodeWhole(const JSONValue& value, const CodingPath& path, double lower, double upperExclusive)
{
    const auto n = value.asNumber();
    if (!n)
        throwWrongType(path, "a whole number", value);
    // NaN is refused too, since it differs from itself.
    if (std::trunc(*n) != *n || *n < lower || *n >= upperExclusive) {
        std::array<char, 32> buffer;
        const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *n);
        throwDataCorrupted(path, "Expected a whole number in range, found "
                                     + std::string(buffer.data(), written.ptr) + ".");
    }
    return *n;
}

const std::string& decodeString(const JSONValue& value, const CodingPath& path)
{
    if (const std::string* s = value.asString())
        return *s;
    throwWrongType(path, "a string", value);
}

const JSONValue::Array& decodeArray(const JSONValue& value, const CodingPath& path)
{
    if (const JSONValue::Array* a = value.asArray())
        return *a;
    throwWrongType(path, "an array", value);
}

const JSONObject& decodeObject(const JSONValue& value, const CodingPath& path)
{
    if (const JSONObject* o = value.asObject())
        return *o;
    throwWrongType(path, "an object", value);
}

Bytes decodeBytes(const JSONValue& value, const CodingPath& path)
{
    const std::string& text = decodeString(value, path);
    if (auto bytes = base64Decoded(text))
        return Bytes{std::move(*bytes)};
    throwDataCorrupted(path, "Expected Base64 text.");
}

// Returns an index that decodeValue casts straight to the enumeration, so the order of the table's
// texts must match the enumerators' values.
std::size_t decodeEnumCase(const StringEnumTable& table, const JSONValue& value, const CodingPath& path)
{
    const std::string* text = value.asString();
    if (!text)
        throwWrongType(path, "a string (" + std::string(table.typeName) + ")", value);
    for (std::size_t i = 0; i < table.count; ++i)
        if (table.texts[i] == *text)
            return i;
    // A negative fallback means there is none. It serves unknown texts only; a value that is no
    // string has thrown above.
    if (table.fallback >= 0)
        return static_cast<std::size_t>(table.fallback);
    throwDataCorrupted(path, "Cannot read " + std::string(table.typeName) + " from the text \"" + shortened(*text)
                                 + "\".");
}

} // namespace kestrove::coding

namespace kestrove::coding {

// Fills the record in table order, so the first field that fails decides the error. A throw leaves
// the earlier fields already set; decodeRecordValue works on a local record, which is then
// discarded.
void decodeFields(void* record, std::span<const FieldEntry> fields, const JSONValue& value, const CodingPath& path)
{
    const JSONObject& object = decodeObject(value, path);
    for (const FieldEntry& field : fields) {
        const JSONValue* found = object.find(field.rule.key);
        void* target = field.access(record);
        // A JSONValue field takes null as its value, so null goes on to decode, but a missing key
        // is still handled here.
        if (!found || (found->isNull() && !field.ops->takesNull)) {
            // Tested before absentAsDefault, so an optional field ends up empty even when the
            // record's constructor gave it a value.
            if (field.ops->optional) {
                field.ops->reset(target);
                continue;
            }
            // The field keeps what the record's default constructor put there.
            if (field.rule.absentAsDefault)
                continue;
            if (!found)
                throwKeyNotFound(path, field.rule.key);
            throwValueNotFound(CodingPath(path, field.rule.key));
        }
        const CodingPath fieldPath(path, field.rule.key);
        field.ops->decode(target, *found, field.rule.skipUndecodableElements, fieldPath);
    }
}

JSONValue encodeFields(const void* record, std::span<const FieldEntry> fields)
{
    void* source = const_cast<void*>(record); // read only
    std::vector<JSONObject::Member> members;
    members.reserve(fields.size());
    for (const FieldEntry& field : fields) {
        const void* value = field.access(source);
        // True only for an optional without a value. An empty list is still written as [], and a
        // JSONValue field holding null as null.
        if (field.ops->isEmpty(value))
            continue;
        members.emplace_back(std::string(field.rule.key), field.ops->encode(value));
    }
    return JSONValue(JSONObject(std::move(members)));
}

bool fieldsEqual(const void* a, const void* b, std::span<const FieldEntry> fields)
{
    for (const FieldEntry& field : fields)
        if (!field.ops->equal(field.access(const_cast<void*>(a)), field.access(const_cast<void*>(b))))
            return false;
    return true;
}

// Feeds in table order, the same for every record of a type. Field names are not fed, only values.
void feedFields(Hasher& hasher, const void* record, std::span<const FieldEntry> fields)
{
    for (const FieldEntry& field : fields)
        field.ops->feed(hasher, field.access(const_cast<void*>(record)));
}

} // namespace kestrove::coding
