#pragma once

#include "KestroveKit/API/APIError.h"
#include "KestroveKit/Store/WorkspaceError.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove {

// A client-portal change refused for one field, as the screens show it beside that field.
struct ConcourseRefusal {
    enum class Field {
        colour,
        logo,
        turnOn,
        clientCompany,
        concourseOff,
        name,
        email,
        invite,
        headline,
        tryURL,
        testSite,
        reason,
        question,
        clientTitle,
        requestMoved,
        weekly,
        sample,
    };

    Field field = Field::colour;
    std::string message;
    // A readable shade in normal form; only the colour refusal carries one.
    std::optional<std::string> darker;

    static ConcourseRefusal colour(std::string message, std::optional<std::string> darker)
    {
        return {Field::colour, std::move(message), std::move(darker)};
    }
    static ConcourseRefusal of(Field field, std::string message) { return {field, std::move(message), {}}; }

    // The field a server code belongs to; none for a code the screens do not show beside a field.
    static std::optional<Field> fieldForCode(std::string_view code) noexcept;
    // The refusal in an `api` error, with its message unchanged; `darker` from details
    // {"darker": "<text>"}. Every other case gives none.
    static std::optional<ConcourseRefusal> from(const WorkspaceError& error);
    // Any thrown error: none unless it is the store's `api` error with a known code. A bare
    // APIError gives none too: the store never lets one through.
    static std::optional<ConcourseRefusal> from(std::exception_ptr error);

    friend bool operator==(const ConcourseRefusal&, const ConcourseRefusal&) = default;
};

// The rules of a typed brand colour. The normal form is "#RRGGBB" in upper case.
namespace ConcourseColour {

// White text counts as readable from this contrast on.
inline constexpr double readableContrast = 4.5;

std::optional<std::string> normalized(const std::optional<std::string>& text);
bool isReadable(const std::optional<std::string>& text);
// Red, green, blue from 0 to 255, of a colour in normal form.
std::array<double, 3> components(std::string_view colour);
// The contrast of white text on a colour in normal form, from 1 to 21.
double whiteTextContrast(std::string_view colour);
// Each value rounded (halves away from zero) and clamped to 0...255, as "#%02X%02X%02X".
std::string hex(double red, double green, double blue);
// The colour itself when readable, else the first 2%-step darker shade that is.
std::optional<std::string> darker(const std::optional<std::string>& text);
// Nine tenths of the way to white.
std::optional<std::string> tint(const std::optional<std::string>& text);
// The refusal shown while the user types; none for a readable colour or text that is no colour yet.
std::optional<ConcourseRefusal> refusal(const std::optional<std::string>& text);

} // namespace ConcourseColour

namespace ConcourseLogo {

// 1 MiB; a file of exactly this size passes.
inline constexpr std::int64_t maxBytes = 1'048'576;

// The local refusal of a file over the limit (status 422, "logo_refused"), none when it passes.
std::optional<APIError> refusal(std::size_t byteCount);

} // namespace ConcourseLogo

} // namespace kestrove

template <>
struct std::hash<kestrove::ConcourseRefusal> {
    std::size_t operator()(const kestrove::ConcourseRefusal& refusal) const noexcept;
};
