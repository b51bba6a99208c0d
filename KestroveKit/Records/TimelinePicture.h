#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrove {

// A picture of a finished Task's result, on a timeline entry or a client share. A caption made
// only of white space (or empty) is no caption; any other caption is kept exactly, untrimmed.
struct TimelinePicture {
    std::int64_t id = 0;
    std::string filename;
    std::optional<std::string> caption;

    TimelinePicture() = default;
    // Applies the caption clean-up, as reading does.
    TimelinePicture(std::int64_t id, std::string filename, std::optional<std::string> caption);
};
BOOST_DESCRIBE_STRUCT(TimelinePicture, (), (id, filename, caption))
[[maybe_unused]] constexpr bool kestroveIsRecord(TimelinePicture*) noexcept { return true; }
bool operator==(const TimelinePicture& a, const TimelinePicture& b);

// Field by field, then the caption clean-up.
template <>
struct JSONCoding<TimelinePicture> {
    static TimelinePicture decode(const JSONValue& value, const CodingPath& path);
    static JSONValue encode(const TimelinePicture& picture);
    static void feedHash(Hasher& hasher, const TimelinePicture& picture);
};

// Empty, or only characters of the Unicode white-space set (line breaks included).
bool isBlankText(const std::string& text);

} // namespace kestrove
