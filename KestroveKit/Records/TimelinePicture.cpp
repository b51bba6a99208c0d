/*
 * Turns blank captions into absent ones on both ways in, the constructor and JSON decoding, so
 * later code need only test the optional. Equality, encoding and hashing walk one shared field
 * table and so cover the same fields. The members are public, and assigning a caption directly
 * skips the clean-up.
 */
#include "KestroveKit/Records/TimelinePicture.h"

#include "Platform/Text.h"

namespace kestrove {

namespace {

std::optional<std::string> pictureWithoutBlank(std::optional<std::string> text)
{
    // Trimming serves the test alone: "  " becomes none, while " a " comes back with its spaces.
    if (text && isBlankText(*text))
        return std::nullopt;
    return text;
}

} // namespace

bool isBlankText(const std::string& text)
{
    return platform::trimmed(text, platform::WhiteSpace::unicode).empty();
}

TimelinePicture::TimelinePicture(std::int64_t id, std::string filename, std::optional<std::string> caption)
    : id(id), filename(std::move(filename)), caption(pictureWithoutBlank(std::move(caption)))
{
}

bool operator==(const TimelinePicture& a, const TimelinePicture& b)
{
    return coding::fieldsEqual(&a, &b, coding::fieldTable<TimelinePicture>);
}

TimelinePicture JSONCoding<TimelinePicture>::decode(const JSONValue& value, const CodingPath& path)
{
    TimelinePicture picture = coding::decodeRecordValue<TimelinePicture>(value, path);
    // Repeats the constructor's clean-up, so a decoded picture equals one built from the same
    // values.
    picture.caption = pictureWithoutBlank(std::move(picture.caption));
    return picture;
}

JSONValue JSONCoding<TimelinePicture>::encode(const TimelinePicture& picture)
{
    return coding::encodeFields(&picture, coding::fieldTable<TimelinePicture>);
}

void JSONCoding<TimelinePicture>::feedHash(Hasher& hasher, const TimelinePicture& picture)
{
    coding::feedFields(hasher, &picture, coding::fieldTable<TimelinePicture>);
}

} // namespace kestrove
