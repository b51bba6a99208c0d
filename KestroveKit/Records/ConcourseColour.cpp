/*
 * Brings typed brand colours to one form, judges them by the contrast of white text on them, and
 * ties refused changes to a field. Typed text goes through `normalized` first; the arithmetic then
 * works on channels from 0 to 255 and returns to text through `hex`. A refusal made here while
 * typing and one read from a server error share a type, so both can carry a darker shade.
 */
#include "KestroveKit/Records/ConcourseColour.h"

#include "KestroveKit/Wire/Hasher.h"
#include "Platform/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace kestrove {

namespace {

using Field = ConcourseRefusal::Field;

// A code appears once, while several codes may share a field. The lookup stops at the first exact
// match, so a second entry for a code would never be reached.
constexpr std::pair<std::string_view, Field> codeTable[] = {
    {"colour_too_light", Field::colour},
    {"colour_invalid", Field::colour},
    {"logo_refused", Field::logo},
    {"brand_incomplete", Field::turnOn},
    {"client_company_missing", Field::clientCompany},
    {"concourse_off", Field::concourseOff},
    {"name_missing", Field::name},
    {"email_invalid", Field::email},
    {"email_unavailable", Field::email},
    {"on_the_team", Field::email},
    {"is_a_guest", Field::email},
    {"project_closed", Field::invite},
    {"headline_missing", Field::headline},
    {"try_url_invalid", Field::tryURL},
    {"test_site_invalid", Field::testSite},
    {"reason_missing", Field::reason},
    {"question_missing", Field::question},
    {"client_title_missing", Field::clientTitle},
    {"request_moved", Field::requestMoved},
    {"weekly_day_invalid", Field::weekly},
    {"weekly_time_invalid", Field::weekly},
    {"time_zone_invalid", Field::weekly},
    {"no_open_projects", Field::sample},
    {"sample_not_sent", Field::sample},
};

bool isHexDigit(char c) noexcept { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

int hexValue(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Undoes the sRGB curve for a channel scaled to 0...1. Near black that curve is a straight line,
// hence the division instead of the power.
double linearised(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

} // namespace

std::optional<ConcourseRefusal::Field> ConcourseRefusal::fieldForCode(std::string_view code) noexcept
{
    for (const auto& [known, field] : codeTable)
        if (known == code)
            return field;
    return std::nullopt;
}

std::optional<ConcourseRefusal> ConcourseRefusal::from(const WorkspaceError& error)
{
    const APIError* refused = error.apiError();
    if (!refused)
        return std::nullopt;
    const auto field = fieldForCode(refused->code());
    if (!field)
        return std::nullopt;
    ConcourseRefusal refusal = of(*field, refused->message());
    // Details that are absent, not an object, or without a string under "darker" cost only the
    // shade; the refusal itself still stands.
    if (*field == Field::colour && refused->details() && refused->details()->isObject()) {
        if (const JSONValue* darker = refused->details()->asObject()->find("darker"); darker && darker->isString())
            refusal.darker = *darker->asString();
    }
    return refusal;
}

std::optional<ConcourseRefusal> ConcourseRefusal::from(std::exception_ptr error)
{
    // Rethrowing a null exception_ptr is undefined, so it is answered before the try.
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const WorkspaceError& workspaceError) {
        return from(workspaceError);
    } catch (...) {
        return std::nullopt;
    }
}

namespace ConcourseColour {

std::optional<std::string> normalized(const std::optional<std::string>& text)
{
    // " 1a2b3c " becomes "#1A2B3C". Empty text becomes a lone "#", which the length check below
    // turns away.
    std::string colour = platform::uppercased(platform::trimmed(text.value_or(""), platform::WhiteSpace::unicode));
    if (colour.empty() || colour.front() != '#')
        colour.insert(colour.begin(), '#');
    const std::string_view rest = std::string_view(colour).substr(1);
    // Six ASCII hex digits are six bytes; anything else (full-width digits, a second "#",
    // combining marks) fails here or below.
    if (rest.size() != 6 || !std::all_of(rest.begin(), rest.end(), isHexDigit))
        return std::nullopt;
    return colour;
}

bool isReadable(const std::optional<std::string>& text)
{
    // Text that is no colour counts as unreadable here, whereas `refusal` stays silent about it.
    const auto colour = normalized(text);
    return colour && whiteTextContrast(*colour) >= readableContrast;
}

std::array<double, 3> components(std::string_view colour)
{
    std::array<double, 3> channels{0, 0, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t at = 1 + 2 * i;
        // A string that is too short leaves the remaining channels at 0: "#FF" gives 255, 0, 0.
        if (at + 1 >= colour.size())
            break;
        const int high = hexValue(colour[at]);
        const int low = hexValue(colour[at + 1]);
        channels[i] = (high < 0 || low < 0) ? 0.0 : static_cast<double>(high * 16 + low);
    }
    return channels;
}

double whiteTextContrast(std::string_view colour)
{
    const auto [r, g, b] = components(colour);
    // The weights add up to 1, so white has luminance 1 and contrast 1.05 / 1.05 = 1, and black
    // has 1.05 / 0.05 = 21.
    const double luminance =
        0.2126 * linearised(r / 255.0) + 0.7152 * linearised(g / 255.0) + 0.0722 * linearised(b / 255.0);
    return 1.05 / (luminance + 0.05);
}

std::string hex(double red, double green, double blue)
{
    const auto channel = [](double v) {
        const double rounded = std::round(v);
        // Written as a negation so that NaN also ends up as 0. The clamping comes before the cast
        // because converting an out-of-range double to int is undefined.
        if (!(rounded > 0))
            return 0;
        return rounded > 255 ? 255 : static_cast<int>(rounded);
    };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(red), channel(green), channel(blue));
    return text;
}

std::optional<std::string> darker(const std::optional<std::string>& text)
{
    const auto colour = normalized(text);
    if (!colour)
        return std::nullopt;
    const auto [r, g, b] = components(*colour);
    double f = 1.0;
    while (true) {
        // The contrast is measured on the rounded text that would be returned, so rounding cannot
        // push the result below the limit. One factor scales all three channels, which roughly
        // keeps the hue. "#FFFFFF" first passes at f = 0.46: 255 * 0.46 = 117.3, giving "#757575".
        const std::string candidate = hex(r * f, g * f, b * f);
        if (whiteTextContrast(candidate) >= readableContrast)
            return candidate;
        f -= 0.02;
        if (!(f > 0))
            break;
    }
    return hex(0, 0, 0);
}

std::optional<std::string> tint(const std::optional<std::string>& text)
{
    const auto colour = normalized(text);
    if (!colour)
        return std::nullopt;
    const auto [r, g, b] = components(*colour);
    // A channel of 155 becomes 255 - 0.1 * 100 = 245; one of 255 stays put.
    const auto wash = [](double v) { return 255 - 0.1 * (255 - v); };
    return hex(wash(r), wash(g), wash(b));
}

std::optional<ConcourseRefusal> refusal(const std::optional<std::string>& text)
{
    const auto colour = normalized(text);
    if (!colour || whiteTextContrast(*colour) >= readableContrast)
        return std::nullopt;
    return ConcourseRefusal::colour("White text is hard to read on this colour. Try a darker shade.", darker(colour));
}

} // namespace ConcourseColour

namespace ConcourseLogo {

std::optional<APIError> refusal(std::size_t byteCount)
{
    if (byteCount <= static_cast<std::size_t>(maxBytes))
        return std::nullopt;
    // The code is one that `codeTable` maps to the logo field, so a local refusal can be placed
    // like a server one.
    return APIError(422, "logo_refused", "Use an SVG or PNG logo up to 1 MB.");
}

} // namespace ConcourseLogo

} // namespace kestrove

std::size_t std::hash<kestrove::ConcourseRefusal>::operator()(const kestrove::ConcourseRefusal& refusal) const noexcept
{
    kestrove::Hasher hasher;
    hasher.feed(static_cast<std::uint64_t>(refusal.field));
    hasher.feedBytes(refusal.message);
    // Feeding the presence flag first keeps a missing shade distinct from an empty one.
    hasher.feedBool(refusal.darker.has_value());
    if (refusal.darker)
        hasher.feedBytes(*refusal.darker);
    return static_cast<std::size_t>(hasher.result());
}
