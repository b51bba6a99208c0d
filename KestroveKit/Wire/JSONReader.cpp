#include "KestroveKit/Wire/KestroveJSON.h"

#include "Platform/Text.h"

#include "Platform/NlohmannJSON.h"

#include <simdjson.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// Server answers repeat the same few keys thousands of times; each is converted once. The view
// is of the given key or of the cached conversion, which stays put while the cache grows.
class ConvertedKeys {
public:
    std::string_view operator()(std::string_view key)
    {
        if (key.find('_') == std::string_view::npos)
            return key;
        auto found = cache_.find(key);
        if (found == cache_.end())
            found = cache_.emplace(std::string(key), convertKey(key)).first;
        return found->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        // Keys are short: their length and their first and last eight bytes hash them well enough.
        std::size_t operator()(std::string_view key) const noexcept
        {
            std::uint64_t head = 0;
            std::uint64_t tail = 0;
            if (key.size() >= 8) {
                std::memcpy(&head, key.data(), 8);
                std::memcpy(&tail, key.data() + key.size() - 8, 8);
            } else {
                for (const char c : key)
                    head = head << 8 | static_cast<unsigned char>(c);
            }
            std::uint64_t mixed = (head * 0x9E3779B97F4A7C15ull ^ tail) * 0xBF58476D1CE4E5B9ull ^ key.size();
            return static_cast<std::size_t>(mixed ^ (mixed >> 31));
        }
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
        keys_.emplace_back(convertedKeys_(key));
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
    explicit FastTreeBuilder(JSONObject::SortedASCIIKeys sorted) : sorted_(sorted) {}

    std::optional<JSONValue> read(std::string_view bytes)
    {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(bytes.data(), bytes.size()).get(root) != simdjson::SUCCESS)
            return std::nullopt;
        JSONValue tree = build(root, 0);
        if (refused_)
            return std::nullopt;
        return tree;
    }

private:
    // The key views the parser's buffer or the key cache, both alive until the tree is built.
    struct Pending {
        std::uint64_t order;
        std::string_view key;
        simdjson::dom::element value;

        bool operator<(const Pending& other) const
        {
            return order != other.order ? order < other.order : key < other.key;
        }
    };

    // The first eight bytes as a number that orders as they do: most keys differ there, so most
    // comparisons are one.
    static std::uint64_t leadingBytes(std::string_view key)
    {
        std::uint64_t out = 0;
        if (key.size() >= 8) {
            std::memcpy(&out, key.data(), 8);
            return std::endian::native == std::endian::little ? __builtin_bswap64(out) : out;
        }
        for (std::size_t i = 0; i < key.size(); ++i)
            out |= std::uint64_t{static_cast<unsigned char>(key[i])} << (56 - 8 * i);
        return out;
    }

    JSONValue refuse()
    {
        refused_ = true;
        return JSONValue();
    }

    JSONValue build(simdjson::dom::element element, std::size_t depth)
    {
        using Type = simdjson::dom::element_type;
        switch (element.type()) {
        case Type::ARRAY: {
            if (depth >= maximumDepth)
                return refuse();
            const simdjson::dom::array array = element.get_array().value_unsafe();
            JSONValue::Array elements;
            // The count stops at 2^24 - 1, so it only reserves; the elements are counted as read.
            elements.reserve(array.size());
            for (const simdjson::dom::element item : array) {
                elements.push_back(build(item, depth + 1));
                if (refused_)
                    return JSONValue();
            }
            return JSONValue(std::move(elements));
        }
        case Type::OBJECT: return buildObject(element.get_object().value_unsafe(), depth);
        case Type::INT64: return JSONValue(static_cast<double>(element.get_int64().value_unsafe()));
        case Type::UINT64: return JSONValue(static_cast<double>(element.get_uint64().value_unsafe()));
        case Type::DOUBLE: {
            const double value = element.get_double().value_unsafe();
            if (!std::isfinite(value))
                return refuse();
            return JSONValue(value);
        }
        case Type::STRING: return JSONValue(element.get_string().value_unsafe());
        case Type::BOOL: return JSONValue(element.get_bool().value_unsafe());
        case Type::NULL_VALUE: return JSONValue();
        }
        return refuse();
    }

    // All-ASCII members are put in key order before their values are built, so that the object
    // neither moves whole values about nor sorts again. Keys beyond ASCII keep the given order for
    // the object to settle, in which the later of two canonically equal keys wins.
    JSONValue buildObject(simdjson::dom::object object, std::size_t depth)
    {
        if (depth >= maximumDepth)
            return refuse();
        const std::size_t base = pending_.size();
        bool ascii = true;
        for (const simdjson::dom::key_value_pair member : object) {
            const std::string_view key = keys_(member.key);
            ascii = ascii && isASCII(key);
            pending_.push_back({leadingBytes(key), key, member.value});
        }
        const std::size_t count = pending_.size() - base;
        if (ascii)
            sortByKey(pending_.data() + base, count);
        std::vector<JSONObject::Member> members;
        members.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            // Building a value may grow the pending list, so it is read by index.
            const Pending member = pending_[base + i];
            // Of equal keys the last wins; the others are still built, for what they would refuse.
            if (ascii && i + 1 < count && pending_[base + i + 1].key == member.key)
                build(member.value, depth + 1);
            else
                members.emplace_back(member.key, build(member.value, depth + 1));
            if (refused_) {
                pending_.resize(base);
                return JSONValue();
            }
        }
        pending_.resize(base);
        if (ascii)
            return JSONValue(JSONObject(sorted_, std::move(members)));
        return JSONValue(JSONObject(std::move(members)));
    }

    // Stable, so that the last of equal keys stays last. Most objects are small, and their entries
    // cheap to move, so an insertion sort beats a merge sort's buffer; large ones would take
    // quadratic time.
    static void sortByKey(Pending* first, std::size_t count)
    {
        if (count > insertionSortLimit) {
            std::stable_sort(first, first + count);
            return;
        }
        for (std::size_t i = 1; i < count; ++i) {
            if (!(first[i] < first[i - 1]))
                continue;
            const Pending moving = first[i];
            std::size_t j = i;
            for (; j > 0 && moving < first[j - 1]; --j)
                first[j] = first[j - 1];
            first[j] = moving;
        }
    }
    static constexpr std::size_t insertionSortLimit = 16;

    JSONObject::SortedASCIIKeys sorted_;
    ConvertedKeys keys_;
    std::vector<Pending> pending_;
    bool refused_ = false;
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
    if (auto tree = FastTreeBuilder(JSONObject::SortedASCIIKeys()).read(bytes))
        return std::move(*tree);
    return readJSONByEvents(bytes);
}

} // namespace kestrove
