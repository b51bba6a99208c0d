#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrove {

// Where in a tree a value is being read: a chain of stack frames, turned into text such as
// "tasks[3].stage.category" only when something fails.
class CodingPath {
public:
    CodingPath() noexcept = default;
    CodingPath(const CodingPath& parent, std::string_view key) noexcept : parent_(&parent), key_(key) {}
    CodingPath(const CodingPath& parent, std::size_t index) noexcept : parent_(&parent), index_(index), isIndex_(true)
    {
    }
    CodingPath(const CodingPath&) = delete;
    CodingPath& operator=(const CodingPath&) = delete;

    std::string text() const;

private:
    const CodingPath* parent_ = nullptr;
    std::string_view key_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
};

// Why bytes or a tree could not be read as the asked-for type. The message names the place
// and never carries the body it came from.
class JSONDecodingError : public std::runtime_error {
public:
    enum class Kind {
        invalidJSON,   // the bytes are no JSON
        keyNotFound,   // a required member is missing
        valueNotFound, // a required value is null
        typeMismatch,  // a value of the wrong JSON type
        dataCorrupted, // the right type with an unusable value (a timestamp that does not parse)
    };

    JSONDecodingError(Kind kind, std::string path, std::string description);

    Kind kind() const noexcept { return kind_; }
    // Empty at the top level.
    const std::string& path() const noexcept { return path_; }
    const std::string& description() const noexcept { return description_; }

private:
    Kind kind_;
    std::string path_;
    std::string description_;
};

// A value that JSON cannot hold, such as a NaN or an infinite number.
class JSONEncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kestrove
