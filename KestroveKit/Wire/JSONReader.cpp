#include "KestroveKit/Wire/KestroveJSON.h"

#include "Platform/Text.h"

#include "Platform/NlohmannJSON.h"

#include <cmath>
#include <unordered_map>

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
        keys_.push_back(converted(key));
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

    // Server answers repeat the same few keys thousands of times; each is converted once.
    std::string converted(const std::string& key)
    {
        if (key.find('_') == std::string::npos)
            return key;
        auto found = cache_.find(key);
        if (found == cache_.end())
            found = cache_.emplace(key, convertKey(key)).first;
        return found->second;
    }

    std::vector<JSONValue> values_;
    std::vector<std::string> keys_;
    std::vector<Frame> frames_;
    std::unordered_map<std::string, std::string> cache_;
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

JSONValue readJSON(std::string_view bytes)
{
    TreeBuilder builder;
    if (!nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &builder))
        builder.fail(bytes.size());
    return builder.take(bytes.size());
}

} // namespace kestrove
