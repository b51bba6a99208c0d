#include "KestroveKit/Wire/KestroveJSON.h"

#include "Platform/Text.h"

#include "Platform/NlohmannJSON.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kestrove {

namespace {

bool isASCIILetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

void appendLowered(std::string& out, std::string_view piece)
{
    if (!isASCII(piece)) {
        out += platform::lowercased(piece);
        return;
    }
    for (char c : piece)
        out += asciiLower(c);
}

// First character in upper case, the rest in lower case; a leading digit stays in front.
void appendCapitalised(std::string& out, std::string_view piece)
{
    if (!isASCII(piece)) {
        const std::u32string codePoints = platform::toCodePoints(piece);
        out += platform::uppercased(platform::fromCodePoints(std::u32string_view(codePoints).substr(0, 1)));
        out += platform::lowercased(platform::fromCodePoints(std::u32string_view(codePoints).substr(1)));
        return;
    }
    out += isASCIILetter(piece.front()) ? asciiUpper(piece.front()) : piece.front();
    for (char c : piece.substr(1))
        out += asciiLower(c);
}

constexpr std::size_t maximumDepth = 512;

// Server answers repeat the same few keys thousands of times; each is converted once.
class ConvertedKeys {
public:
    std::string operator()(std::string_view key)
    {
        if (key.find('_') == std::string_view::npos)
            return std::string(key);
        auto found = cache_.find(key);
        if (found == cache_.end())
            found = cache_.emplace(std::string(key), convertKey(key)).first;
        return found->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> cache_;
};

// Builds the tree straight from the parser's events. Finished values wait on one stack until
// their container closes, so every array and object is allocated once, at its final size.
class TreeBuilder {
public:
    using json = nlohmann::json;

    bool null()
    {
        values_.emplace_back();
        return true;
    }
    bool boolean(bool value)
    {
        values_.emplace_back(value);
        return true;
    }
    bool number_integer(json::number_integer_t value)
    {
        values_.emplace_back(static_cast<double>(value));
        return true;
    }
    bool number_unsigned(json::number_unsigned_t value)
    {
        values_.emplace_back(static_cast<double>(value));
        return true;
    }
    bool number_float(json::number_float_t value, const json::string_t&)
    {
        if (!std::isfinite(value)) {
            failure_ = "a number is too large";
            return false;
        }
        values_.emplace_back(value);
        return true;
    }
    // Copied rather than moved: the parser's buffer keeps its capacity for the next token.
    bool string(json::string_t& value)
    {
        values_.emplace_back(std::string(value));
        return true;
    }
    bool binary(json::binary_t&) { return false; }

    bool start_object(std::size_t) { return open(true); }
    bool key(json::string_t& key)
    {
        keys_.push_back(convertedKeys_(key));
        return true;
    }
    bool end_object()
    {
        const Frame frame = frames_.back();
        frames_.pop_back();
        const std::size_t count = values_.size() - frame.valueStart;
        std::vector<JSONObject::Member> members;
        members.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            members.emplace_back(std::move(keys_[frame.keyStart + i]), std::move(values_[frame.valueStart + i]));
        values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(frame.valueStart), values_.end());
        keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(frame.keyStart), keys_.end());
        values_.emplace_back(JSONObject(std::move(members)));
        return true;
    }

    bool start_array(std::size_t) { return open(false); }
    bool end_array()
    {
        const Frame frame = frames_.back();
        frames_.pop_back();
        const auto first = values_.begin() + static_cast<std::ptrdiff_t>(frame.valueStart);
        JSONValue::Array elements(std::make_move_iterator(first), std::make_move_iterator(values_.end()));
        values_.erase(first, values_.end());
        values_.emplace_back(std::move(elements));
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&)
    {
        position_ = position;
        return false;
    }

    JSONValue take(std::size_t byteCount)
    {
        if (values_.size() != 1 || !frames_.empty())
            fail(byteCount);
        return std::move(values_.front());
    }

    [[noreturn]] void fail(std::size_t byteCount) const
    {
        std::string description = "The data is not valid JSON";
        if (!failure_.empty())
            description += " (" + failure_ + ")";
        else if (position_ > 0)
            description += " (error near byte " + std::to_string(std::min(position_, byteCount)) + ")";
        description += ".";
        throw JSONDecodingError(JSONDecodingError::Kind::invalidJSON, "", std::move(description));
    }

private:
    struct Frame {
        std::size_t valueStart;
        std::size_t keyStart;
    };

    bool open(bool)
    {
        if (frames_.size() >= maximumDepth) {
            failure_ = "nested too deeply";
            return false;
        }
        frames_.push_back({values_.size(), keys_.size()});
        return true;
    }

    std::vector<JSONValue> values_;
    std::vector<std::string> keys_;
    std::vector<Frame> frames_;
    ConvertedKeys convertedKeys_;
    std::string failure_;
    std::size_t position_ = 0;
};

} // namespace

std::string convertKey(std::string_view key)
{
    const std::size_t first = key.find_first_not_of('_');
    if (first == std::string_view::npos)
        return std::string(key);
    const std::size_t last = key.find_last_not_of('_');
    const std::string_view middle = key.substr(first, last + 1 - first);
    if (middle.find('_') == std::string_view::npos)
        return std::string(key);

    std::string out(key.substr(0, first));
    out.reserve(key.size());
    bool firstPiece = true;
    std::size_t start = 0;
    while (start <= middle.size()) {
        std::size_t end = middle.find('_', start);
        if (end == std::string_view::npos)
            end = middle.size();
        const std::string_view piece = middle.substr(start, end - start);
        if (!piece.empty()) {
            if (firstPiece)
                appendLowered(out, piece);
            else
                appendCapitalised(out, piece);
            firstPiece = false;
        }
        start = end + 1;
    }
    out += key.substr(last + 1);
    return out;
}

namespace {

// simdjson's tree, converted to ours. It reads several times faster than the event parser, and it
// refuses everything that parser refuses; what it refuses besides (a byte order mark, integers past
// 64 bits, a number past the doubles' range, nesting past our limit) goes to the event parser,
// which also words every error.
class FastTreeBuilder {
public:
    std::optional<JSONValue> read(std::string_view bytes)
    {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(bytes.data(), bytes.size()).get(root) != simdjson::SUCCESS)
            return std::nullopt;
        JSONValue tree;
        if (!build(root, 0, tree))
            return std::nullopt;
        return tree;
    }

private:
    struct Pending {
        std::string key;
        simdjson::dom::element value;
    };

    bool build(simdjson::dom::element element, std::size_t depth, JSONValue& out)
    {
        using Type = simdjson::dom::element_type;
        switch (element.type()) {
        case Type::ARRAY: {
            if (depth >= maximumDepth)
                return false;
            const simdjson::dom::array array = element.get_array().value_unsafe();
            JSONValue::Array elements;
            // The count stops at 2^24 - 1, so it only reserves; the elements are counted as read.
            elements.reserve(array.size());
            for (const simdjson::dom::element item : array) {
                elements.emplace_back();
                if (!build(item, depth + 1, elements.back()))
                    return false;
            }
            out = JSONValue(std::move(elements));
            return true;
        }
        case Type::OBJECT: return buildObject(element.get_object().value_unsafe(), depth, out);
        case Type::INT64: out = JSONValue(static_cast<double>(element.get_int64().value_unsafe())); return true;
        case Type::UINT64: out = JSONValue(static_cast<double>(element.get_uint64().value_unsafe())); return true;
        case Type::DOUBLE: {
            const double value = element.get_double().value_unsafe();
            if (!std::isfinite(value))
                return false;
            out = JSONValue(value);
            return true;
        }
        case Type::STRING: out = JSONValue(element.get_string().value_unsafe()); return true;
        case Type::BOOL: out = JSONValue(element.get_bool().value_unsafe()); return true;
        case Type::NULL_VALUE: out = JSONValue(); return true;
        }
        return false;
    }

    // The members are put in key order before their values are built, so that the object does not
    // move whole values about to sort them. Keys beyond ASCII keep the given order, in which the
    // later of two canonically equal keys wins.
    bool buildObject(simdjson::dom::object object, std::size_t depth, JSONValue& out)
    {
        if (depth >= maximumDepth)
            return false;
        const std::size_t base = pending_.size();
        bool ascii = true;
        for (const simdjson::dom::key_value_pair member : object) {
            pending_.push_back({keys_(member.key), member.value});
            ascii = ascii && isASCII(pending_.back().key);
        }
        const auto first = pending_.begin() + static_cast<std::ptrdiff_t>(base);
        if (ascii)
            std::stable_sort(first, pending_.end(), [](const Pending& a, const Pending& b) { return a.key < b.key; });
        std::vector<JSONObject::Member> members(pending_.size() - base);
        for (std::size_t i = 0; i < members.size(); ++i) {
            // Building a value may grow the pending list, so it is read by index.
            members[i].first = std::move(pending_[base + i].key);
            if (!build(pending_[base + i].value, depth + 1, members[i].second)) {
                pending_.resize(base);
                return false;
            }
        }
        pending_.resize(base);
        out = JSONValue(JSONObject(std::move(members)));
        return true;
    }

    ConvertedKeys keys_;
    std::vector<Pending> pending_;
};

} // namespace

JSONValue readJSONByEvents(std::string_view bytes)
{
    TreeBuilder builder;
    if (!nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &builder))
        builder.fail(bytes.size());
    return builder.take(bytes.size());
}

JSONValue readJSON(std::string_view bytes)
{
    if (auto tree = FastTreeBuilder().read(bytes))
        return std::move(*tree);
    return readJSONByEvents(bytes);
}

} // namespace kestrove
