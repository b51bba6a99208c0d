/*
 * Checks the colour arithmetic behind brand colours and the translation of API errors into
 * refusals attached to a form field. Typed text is normalized to "#RRGGBB", measured for contrast
 * against white text, and, when too light, answered with a darker suggestion. A refusal can come
 * from that local check, from an error code and its details, or from the logo size limit, and the
 * mapping tests compare the resulting field, message and suggested shade. Colour expectations are
 * exact strings, so a change in rounding shows up here.
 */
#include "KestroveKit/Records/ConcourseColour.h"
#include "KestroveKit/Store/WorkspaceError.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kestrove {
namespace {

using Text = std::optional<std::string>;

TEST(ConcourseColourRules, Normalized)
{
    // Whitespace is trimmed at the ends, including Unicode spaces, but an inner space is refused:
    // "#A1 2C3" has the right length and still fails. One leading # is optional and a second is
    // not stripped. Full-width digits look like digits but are not ASCII hex, so they fail too.
    const std::vector<std::pair<Text, Text>> cases = {
        {"a1b2c3", "#A1B2C3"},
        {"#a1b2c3", "#A1B2C3"},
        {" \t#A1B2C3\n", "#A1B2C3"},
        {"\xE2\x80\x83" "ffffff\xE2\x80\xA8", "#FFFFFF"}, // em space, line separator
        {"#abc", std::nullopt},
        {"##A1B2C", std::nullopt},
        {"#GGGGGG", std::nullopt},
        {"#A1B2C3D", std::nullopt},
        {"#A1 2C3", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
        {"#\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94\xEF\xBC\x95\xEF\xBC\x96", std::nullopt}, // full-width 1-6
    };
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed.value_or("<none>"));
        EXPECT_EQ(ConcourseColour::normalized(typed), expected);
    }
}

TEST(ConcourseColourRules, ContrastAndReadability)
{
    // Contrast is (1.0 + 0.05) / (L + 0.05), with L the relative luminance of the colour. White
    // gives 1.05 / 1.05 = 1 and black gives 1.05 / 0.05 = 21, the two ends of the range.
    EXPECT_DOUBLE_EQ(ConcourseColour::whiteTextContrast("#FFFFFF"), 1.0);
    EXPECT_DOUBLE_EQ(ConcourseColour::whiteTextContrast("#000000"), 21.0);
    EXPECT_NEAR(ConcourseColour::whiteTextContrast("#767676"), 4.54, 0.01);
    EXPECT_NEAR(ConcourseColour::whiteTextContrast("#777777"), 4.48, 0.01);
    // The greys #767676 at about 4.54 and #777777 at about 4.48 sit on either side of the 4.5
    // limit, one step apart. Text that does not normalize, or no text, counts as not readable.
    const std::vector<std::pair<Text, bool>> readable = {
        {"#767676", true}, {"777777", false}, {"#111827", true}, {"#12", false}, {std::nullopt, false},
    };
    for (const auto& [typed, expected] : readable)
        EXPECT_EQ(ConcourseColour::isReadable(typed), expected) << typed.value_or("<none>");
    // Components stay on the 0 to 255 scale: A1 is 161, B2 is 178 and C3 is 195.
    EXPECT_EQ(ConcourseColour::components("#A1B2C3"), (std::array<double, 3>{161, 178, 195}));
}

TEST(ConcourseColourRules, HexRoundsHalvesAwayAndClamps)
{
    // 254.5 must become 255 (FF) and 10.5 must become 11 (0B); rounding halves to even would give
    // 254 and 10. Values outside the range are clamped before formatting, so -3 gives 00 and 300
    // gives FF, and each channel stays two digits wide.
    EXPECT_EQ(ConcourseColour::hex(229.5, 0.49, 254.5), "#E600FF");
    EXPECT_EQ(ConcourseColour::hex(-3, 300, 10.5), "#00FF0B");
    EXPECT_EQ(ConcourseColour::hex(255, 255, 255), "#FFFFFF");
}

TEST(ConcourseColourRules, DarkerAndTint)
{
    // A colour that already passes comes back unchanged, as #767676 and black do. Otherwise the
    // channels shrink together, so yellow stays yellow at #7A7A00 and zero channels stay zero. The
    // result need not be the lightest shade that passes: #777777 goes to #757575 although #767676
    // would do.
    const std::vector<std::pair<Text, Text>> darker = {
        {"#777777", "#757575"}, {"#FF0000", "#EB0000"}, {"#FFFFFF", "#757575"},
        {"#767676", "#767676"}, {"ffff00", "#7A7A00"},  {"#000000", "#000000"},
        {"nope", std::nullopt}, {std::nullopt, std::nullopt},
    };
    for (const auto& [typed, expected] : darker) {
        SCOPED_TRACE(typed.value_or("<none>"));
        const auto shade = ConcourseColour::darker(typed);
        EXPECT_EQ(shade, expected);
        // Checks the promise itself apart from the exact strings: whatever shade is suggested must
        // reach 4.5, or the suggestion would be refused in its turn.
        if (shade) {
            EXPECT_GE(ConcourseColour::whiteTextContrast(*shade), 4.5);
        }
    }
    // The results fit a mix of one tenth colour and nine tenths white. A zero channel becomes
    // 229.5, which rounds up to 230 (E6), and 255 stays 255, so red gives #FFE6E6.
    const std::vector<std::pair<Text, Text>> tint = {
        {"#000000", "#E6E6E6"}, {"#FFFFFF", "#FFFFFF"}, {"#ff0000", "#FFE6E6"}, {"#12", std::nullopt},
    };
    for (const auto& [typed, expected] : tint)
        EXPECT_EQ(ConcourseColour::tint(typed), expected) << typed.value_or("<none>");
}

TEST(ConcourseColourRules, RefusalWhileTyping)
{
    // The suggestion equals what darker() gives for the same text. Incomplete text such as "#12"
    // brings no refusal, even though isReadable is false for it, so someone halfway through typing
    // is not shown the contrast message.
    EXPECT_EQ(ConcourseColour::refusal("ffff00"),
              ConcourseRefusal::colour("White text is hard to read on this colour. Try a darker shade.", "#7A7A00"));
    EXPECT_EQ(ConcourseColour::refusal("#111827"), std::nullopt);
    EXPECT_EQ(ConcourseColour::refusal("#12"), std::nullopt);
    EXPECT_EQ(ConcourseColour::refusal(std::nullopt), std::nullopt);
}

TEST(ConcourseRefusalMapping, CodesToFields)
{
    using Field = ConcourseRefusal::Field;
    // Several codes may lead to one field, as the four for email do, so the field alone does not
    // tell which code arrived. Codes are matched with exact case, and an unlisted or empty one
    // gives no refusal at all.
    const std::vector<std::pair<std::string, std::optional<Field>>> cases = {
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
        {"not_found", std::nullopt},
        {"Colour_Too_Light", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [code, field] : cases) {
        SCOPED_TRACE(code);
        const auto refusal = ConcourseRefusal::from(WorkspaceError::api(APIError(422, code, "Server words " + code)));
        // This has to be an ASSERT: if a refusal appeared for a code that expects none, going on
        // would dereference an empty optional field.
        ASSERT_EQ(refusal.has_value(), field.has_value());
        if (refusal) {
            EXPECT_EQ(refusal->field, *field);
            EXPECT_EQ(refusal->message, "Server words " + code);
            EXPECT_EQ(refusal->darker, std::nullopt);
        }
    }
}

TEST(ConcourseRefusalMapping, DarkerFromDetailsOfTheColourCaseOnly)
{
    const auto withDetails = [](std::string code, std::optional<JSONValue> details) {
        return ConcourseRefusal::from(WorkspaceError::api(APIError(422, std::move(code), "M", std::move(details))));
    };
    struct Case {
        const char* name;
        std::string code;
        std::optional<JSONValue> details;
        std::optional<std::string> darker;
    };
    // Unusable details cost just the suggestion: a number, a missing object or another key still
    // yields the refusal with its message. In the last case the details are well formed, but the
    // code belongs to the name field, so the shade is ignored.
    const std::vector<Case> cases = {
        {"string", "colour_too_light", JSONValue::object({{"darker", "#7A7A00"}}), "#7A7A00"},
        {"number", "colour_too_light", JSONValue::object({{"darker", 5}}), std::nullopt},
        {"no details", "colour_too_light", std::nullopt, std::nullopt},
        {"not an object", "colour_invalid", JSONValue("#7A7A00"), std::nullopt},
        {"other key", "colour_invalid", JSONValue::object({{"lighter", "#7A7A00"}}), std::nullopt},
        {"not the colour case", "name_missing", JSONValue::object({{"darker", "#7A7A00"}}), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refusal = withDetails(c.code, c.details);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->message, "M");
        EXPECT_EQ(refusal->darker, c.darker);
    }
}

TEST(ConcourseRefusalMapping, OnlyTheStoresApiErrorReachesAField)
{
    using Field = ConcourseRefusal::Field;
    const APIError reasonMissing(422, "reason_missing", "Give a reason.");
    struct Case {
        const char* name;
        std::exception_ptr error;
        std::optional<ConcourseRefusal> refusal;
    };
    // The type of the error decides, not its text. The same APIError maps to a field when wrapped
    // in a WorkspaceError and to nothing when thrown bare, and a known code used as the text of
    // another error is not recognized. The status plays no part, as 409 works like 422. A null
    // exception_ptr must also be accepted, since rethrowing one is undefined.
    const std::vector<Case> cases = {
        {"api", std::make_exception_ptr(WorkspaceError::api(reasonMissing)),
         ConcourseRefusal::of(Field::reason, "Give a reason.")},
        {"api with any status", std::make_exception_ptr(WorkspaceError::api(APIError(409, "request_moved", "Moved on."))),
         ConcourseRefusal::of(Field::requestMoved, "Moved on.")},
        {"api, unknown code", std::make_exception_ptr(WorkspaceError::api(APIError(500, "oops", "Down."))), std::nullopt},
        {"no company", std::make_exception_ptr(WorkspaceError::companyRequired()), std::nullopt},
        {"bare APIError", std::make_exception_ptr(reasonMissing), std::nullopt},
        {"offline", std::make_exception_ptr(WorkspaceError::offline()), std::nullopt},
        {"session ended", std::make_exception_ptr(WorkspaceError::sessionEnded()), std::nullopt},
        {"unreadable", std::make_exception_ptr(WorkspaceError::unreadableResponse("reason_missing")), std::nullopt},
        {"other error", std::make_exception_ptr(std::runtime_error("colour_too_light")), std::nullopt},
        {"no error", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConcourseRefusal::from(c.error), c.refusal);
    }
}

TEST(ConcourseLogoLimit, ExactlyOneMebibytePasses)
{
    // The limit is inclusive and counts 1024 * 1024 bytes, so 1,048,576 passes and one byte more
    // is refused, although the message says 1 MB.
    EXPECT_EQ(ConcourseLogo::refusal(1'048'576), std::nullopt);
    const auto refused = ConcourseLogo::refusal(1'048'577);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->status(), 422);
    // The local refusal is an ordinary API error, so once wrapped it takes the same mapping as an
    // error from the server and lands on the logo field.
    EXPECT_EQ(ConcourseRefusal::from(WorkspaceError::api(*refused)),
              ConcourseRefusal::of(ConcourseRefusal::Field::logo, "Use an SVG or PNG logo up to 1 MB."));
}

} // namespace
} // namespace kestrove
