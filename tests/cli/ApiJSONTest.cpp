/*
 * Pins down the JSON reader, writer and reformatters and the RFC 3339 time type by comparing whole
 * strings, so a changed word in a message or digit in a number fails here. Many checks run as
 * tables that pair an input with its expected output and stream the row's text into the failure
 * message. Syntax messages reach their table through a helper that turns the thrown error into
 * text. The tests share no state and can run in any order.
 */
#include "internal/api/Coding.h"
#include "internal/api/JSON.h"
#include "internal/api/Source.h"
#include "internal/api/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace kestrove::api;

namespace {

// Catches SyntaxError alone, so another exception type escapes and fails the calling test. Text
// that parses yields "(parsed)", which matches no expected message, so a wrongly accepted input
// shows up as a plain mismatch.
std::string syntaxErrorOf(std::string_view text)
{
    try {
        ParseJSON(text);
    } catch (const SyntaxError& error) {
        return error.what();
    }
    return "(parsed)";
}

TEST(ApiJSON, RefusesInvalidTextWithEncodingJSONsWords)
{
    // Text that stops too soon gets the end-of-input message wherever it stops. Otherwise the
    // message names the first byte that cannot continue: in 01 the zero is already a whole number,
    // so the 1 counts as text after the value. A byte above 0x7F is named as a code point of its
    // own: \xC3\xA9 is refused at 0xC3, shown as U+00C3, which is \xC3\x83 in UTF-8.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "unexpected end of JSON input"},
        {"  \n", "unexpected end of JSON input"},
        {"<html>", "invalid character '<' looking for beginning of value"},
        {"'a'", "invalid character '\\'' looking for beginning of value"},
        {"\xC3\xA9", "invalid character '\xC3\x83' looking for beginning of value"},
        {"\x01", "invalid character '\\x01' looking for beginning of value"},
        {R"({"a" 1})", "invalid character '1' after object key"},
        {R"({"a":1 "b":2})", "invalid character '\"' after object key:value pair"},
        {R"({1:2})", "invalid character '1' looking for beginning of object key string"},
        {R"({"a":1,})", "invalid character '}' looking for beginning of object key string"},
        {"[1 2]", "invalid character '2' after array element"},
        {"[1,]", "invalid character ']' looking for beginning of value"},
        {"[1", "unexpected end of JSON input"},
        {"01", "invalid character '1' after top-level value"},
        {"{} x", "invalid character 'x' after top-level value"},
        {"-x", "invalid character 'x' in numeric literal"},
        {"1.x", "invalid character 'x' after decimal point in numeric literal"},
        {"1ex", "invalid character 'x' in exponent of numeric literal"},
        {"1e+", "unexpected end of JSON input"},
        {"tru", "unexpected end of JSON input"},
        {"trUe", "invalid character 'U' in literal true (expecting 'u')"},
        {"nulx", "invalid character 'x' in literal null (expecting 'l')"},
        {"\"a\nb\"", "invalid character '\\n' in string literal"},
        {R"("\x")", "invalid character 'x' in string escape code"},
        {R"("\u12G4")", "invalid character 'G' in \\u hexadecimal character escape"},
        {R"("abc)", "unexpected end of JSON input"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(syntaxErrorOf(text), message) << text;
}

TEST(ApiJSON, ReadsValuesAndRemembersHowTheyWereWritten)
{
    const std::string text = R"( {"a": [1, -0.5e3, true, null], "s": "x\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00", "a": 2} )";
    const JSONValue value = ParseJSON(text);
    ASSERT_EQ(value.kind, JSONValue::Kind::Object);
    ASSERT_EQ(value.members.size(), 3U);
    EXPECT_EQ(value.members[0].second.raw, "[1, -0.5e3, true, null]");
    EXPECT_EQ(value.members[0].second.items[1].raw, "-0.5e3");
    EXPECT_EQ(value.find("s")->string, "x\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(value.find("a")->raw, "2");  // the last of repeated keys
    // Lookup on a parsed value is case-sensitive; the looser matching of keys belongs to
    // Unmarshal.
    EXPECT_EQ(value.find("A"), nullptr);

    // Broken surrogates and bytes that are not UTF-8 read as U+FFFD.
    EXPECT_EQ(ParseJSON(R"("\ud800x\udc00")").string, "\xEF\xBF\xBDx\xEF\xBF\xBD");
    // 0xFF can start no UTF-8 sequence and 0xC3 lacks its second byte because the quote follows,
    // so two bad bytes give two U+FFFD.
    EXPECT_EQ(ParseJSON("\"a\xFF\xC3\"").string, "a\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_TRUE(ValidJSON("\"\x7F\""));
}

TEST(ApiJSON, IndentKeepsSpellingsAndOrder)
{
    const std::string compact = R"({"b":[1,2.50,{}],"a":[],"c":"x\u00e9 , : ["})";
    // Empty containers stay on one line, 2.50 keeps its zero, and the comma, colon and bracket
    // inside the string must not cause line breaks.
    EXPECT_EQ(IndentJSON(compact, "", "  "),
              "{\n"
              "  \"b\": [\n"
              "    1,\n"
              "    2.50,\n"
              "    {}\n"
              "  ],\n"
              "  \"a\": [],\n"
              "  \"c\": \"x\\u00e9 , : [\"\n"
              "}");
    // The prefix follows a newline and comes before the indent, so the first line has none.
    EXPECT_EQ(IndentJSON("[ 1 ,\n 2 ]", ">", "\t"), "[\n>\t1,\n>\t2\n>]");
    // Space before the value is dropped while space after it is kept.
    EXPECT_EQ(IndentJSON(" \n 1e3 \n", "", "  "), "1e3 \n");
    EXPECT_EQ(IndentJSON(R"( "s" )", "", "  "), R"("s" )");
    EXPECT_THROW(IndentJSON("{", "", "  "), SyntaxError);
}

TEST(ApiJSON, CompactDropsWhiteSpaceAndEscapesMarkup)
{
    // The space after the escaped quote survives because it is inside the string, so \" must not
    // be taken for the string's end. The bytes E2 80 A8 are U+2028.
    EXPECT_EQ(CompactJSON(" { \"a\" : \"<b> & \xE2\x80\xA8\" ,\"c\":[ 1 , \"\\\" x\" ] } \n"),
              R"({"a":"\u003cb\u003e \u0026 \u2028","c":[1,"\" x"]})");
}

TEST(ApiJSON, QuotesTextAsEncodingJSONWritesIt)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", R"("plain")"},
        {"\"\\/", R"("\"\\/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x00\x1f\x7f", 3), "\"\\u0000\\u001f\x7f\""},
        {"<a href='x'>&</a>", R"("\u003ca href='x'\u003e\u0026\u003c/a\u003e")"},
        {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"},
        {"\xC3\xA9\xF0\x9F\x98\x80", "\"\xC3\xA9\xF0\x9F\x98\x80\""},
        {"a\xFFz", R"("a\ufffdz")"},
    };
    for (const auto& [text, quoted] : cases) EXPECT_EQ(QuoteJSON(text), quoted) << text;
}

TEST(ApiJSON, WritesNumbersAsGoDoes)
{
    // Nonzero numbers get plain digits from 1e-6 up to but not including 1e21, and an unpadded
    // exponent outside that range. The digits are the shortest that read back as the same double,
    // which is why 0.1 + 0.2 needs seventeen.
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "0"},       {3, "3"},           {-0.5, "-0.5"},  {1.25, "1.25"}, {0.1 + 0.2, "0.30000000000000004"},
        {1e20, "100000000000000000000"},    {1e21, "1e+21"}, {1e-6, "0.000001"},
        {1e-7, "1e-7"}, {1.5e-10, "1.5e-10"}, {123456789, "123456789"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(Marshal(number), text) << text;
    // This is -(2^53 + 1), which a double cannot hold, so the match shows that integers are
    // written without passing through one.
    EXPECT_EQ(Marshal(std::int64_t{-9007199254740993}), "-9007199254740993");
    EXPECT_THROW(Marshal(std::nan("")), UnsupportedValueError);
    EXPECT_THROW(Marshal(std::numeric_limits<double>::infinity()), UnsupportedValueError);
}

TEST(ApiJSON, NumbersOutOfRange)
{
    EXPECT_TRUE(std::isinf(JSONNumberValue("1e400")));
    // Nine digits with e301 come to about 1.23e309, past the largest double of about 1.8e308,
    // while the same digits with e300 still fit.
    EXPECT_TRUE(std::isinf(JSONNumberValue("-123456789e301")));
    EXPECT_EQ(JSONNumberValue("-123456789e300"), -123456789e300);
    EXPECT_EQ(JSONNumberValue("1e-400"), 0.0);
    EXPECT_EQ(JSONNumberValue("0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                              "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                              "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                              "00000000000000000000000000000000000000000000000000000000000000000000000000000000000001"),
              0.0);
    EXPECT_DOUBLE_EQ(JSONNumberValue("2.5e-3"), 0.0025);

    // The first number is 2^64 - 1, beyond the signed range, so it has to become unsigned. 1.0
    // stays a float although its value is whole.
    const auto big = ToNlohmann(ParseJSON("[18446744073709551615, -9223372036854775808, 1.0, 1e400]"));
    EXPECT_TRUE(big[0].is_number_unsigned());
    EXPECT_EQ(big[1].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(big[2].is_number_float());
    EXPECT_TRUE(std::isinf(big[3].get<double>()));

    try {
        // Overflow is an error for a typed field, though the untyped conversion above lets it
        // become infinity. Without ADD_FAILURE a decode that throws nothing would pass unnoticed.
        Unmarshal<SearchResult>(R"({"score": 1e400})");
        ADD_FAILURE() << "1e400 read into a double";
    } catch (const UnmarshalTypeError& error) {
        EXPECT_STREQ(error.what(),
                     "json: cannot unmarshal number 1e400 into Go struct field SearchResult.score of type float64");
    }
    EXPECT_EQ(Unmarshal<SearchResult>(R"({"score": 1e-400})").score, 0.0);
}

TEST(ApiJSON, WritesAnyValueWithSortedKeys)
{
    const nlohmann::json value = {{"b", 1}, {"a", {true, nullptr, "x<"}}, {"c", 2.5}};
    EXPECT_EQ(Marshal(value), R"({"a":[true,null,"x\u003c"],"b":1,"c":2.5})");
    const std::map<std::string, std::vector<std::string>> map = {{"z", {}}, {"m", {"1"}}};
    EXPECT_EQ(Marshal(map), R"({"m":["1"],"z":[]})");
    EXPECT_EQ(MarshalIndent(map, "", "  "), "{\n  \"m\": [\n    \"1\"\n  ],\n  \"z\": []\n}");
}

TEST(ApiTime, ParsesRFC3339AsGoDoes)
{
    struct Case {
        std::string text;
        std::int64_t unix;
        int nanos;
        int offset;
        std::string formatted;
    };
    // The seconds are UTC, so an offset is subtracted: 09:30 at +01:00 is 08:30Z, and 1772357400 -
    // 3600 = 1772353800. Nanoseconds count forward from the second below, so half a second before
    // 1970 is -1 with 500000000. A tenth fraction digit is cut off, and a comma is read as the
    // point.
    const std::vector<Case> valid = {
        {"2026-03-01T09:30:00Z", 1772357400, 0, 0, "2026-03-01T09:30:00Z"},
        {"2026-03-01T09:30:00.123456789Z", 1772357400, 123456789, 0, "2026-03-01T09:30:00.123456789Z"},
        {"2026-03-01T09:30:00.1234567891Z", 1772357400, 123456789, 0, "2026-03-01T09:30:00.123456789Z"},
        {"2026-03-01T09:30:00.120+01:00", 1772353800, 120000000, 3600, "2026-03-01T09:30:00.12+01:00"},
        {"2026-03-01T09:30:00,5-05:30", 1772377200, 500000000, -19800, "2026-03-01T09:30:00.5-05:30"},
        {"2024-02-29T00:00:00+00:00", 1709164800, 0, 0, "2024-02-29T00:00:00Z"},
        {"1969-12-31T23:59:59.5Z", -1, 500000000, 0, "1969-12-31T23:59:59.5Z"},
        {"9999-12-31T23:59:59Z", 253402300799, 0, 0, "9999-12-31T23:59:59Z"},
    };
    for (const auto& item : valid) {
        const auto time = Time::Parse(item.text);
        ASSERT_TRUE(time) << item.text;
        EXPECT_EQ(time->Unix(), item.unix) << item.text;
        EXPECT_EQ(time->Nanosecond(), item.nanos) << item.text;
        EXPECT_EQ(time->Offset(), item.offset) << item.text;
        EXPECT_EQ(time->Format(), item.formatted) << item.text;
        EXPECT_FALSE(time->IsZero());
    }
    // The first moment of year 1 is valid input and yet counts as zero, so a failed parse shows in
    // the empty result and not in IsZero.
    const auto zero = Time::Parse("0001-01-01T00:00:00Z");
    ASSERT_TRUE(zero);
    EXPECT_TRUE(zero->IsZero());

    for (const char* text : {"2026-03-01 09:30:00Z", "2026-03-01t09:30:00Z", "2026-02-29T00:00:00Z",
                             "2026-13-01T00:00:00Z", "2026-03-01T24:00:00Z", "2026-03-01T09:60:00Z",
                             "2026-03-01T09:30:60Z", "2026-03-01T09:30:00", "2026-03-01T09:30:00+0100",
                             "2026-03-01T09:30:00+24:00", "2026-03-01T09:30:00.Z", "2026-03-01T09:30:00Zx",
                             "2026-03-01T9:30:00Z", "+2026-03-01T09:30:00Z", ""}) {
        EXPECT_FALSE(Time::Parse(text)) << text;
    }
}

TEST(ApiTime, ConvertsToAndFromTheSystemClock)
{
    const kestrove::platform::Instant instant{std::chrono::milliseconds(1500)};
    EXPECT_EQ(Time::Parse("1970-01-01T00:00:01.5Z")->Instant(), instant);
    EXPECT_EQ(Time::FromInstant(instant).Format(), "1970-01-01T00:00:01.5Z");
    EXPECT_EQ(Time::FromInstant(instant, 3600).Format(), "1970-01-01T01:00:01.5+01:00");
    // Negative times must round down to whole seconds: -500 ms is second -1 plus 500000000 ns.
    EXPECT_EQ(Time::FromInstant(kestrove::platform::Instant{std::chrono::milliseconds(-500)}).Format(),
              "1969-12-31T23:59:59.5Z");
    // Moments the clock cannot hold come out at its ends rather than wrapped around.
    EXPECT_LT(Time{}.Instant(), Time::Parse("1700-01-01T00:00:00Z")->Instant() + std::chrono::hours(1));
    EXPECT_TRUE(Time::Parse("2026-03-01T10:30:00+01:00")->Equal(*Time::Parse("2026-03-01T09:30:00Z")));
    EXPECT_TRUE(Time::Parse("2026-03-01T09:30:00Z")->Before(*Time::Parse("2026-03-01T09:30:00.1Z")));
}

} // namespace

namespace {

TEST(ApiJSON, NestingStopsAtAThousandLevels)
{
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const JSONValue deep = ParseJSON(nested(1000));
    EXPECT_EQ(deep.items.size(), 1U);
    EXPECT_EQ(IndentJSON(nested(3), "", " "), "[\n [\n  []\n ]\n]");
    EXPECT_EQ(syntaxErrorOf(nested(1001)), "exceeded max depth");
    // The second brace already breaks the syntax, since a key must come first, so the depth limit
    // is not reached.
    EXPECT_EQ(syntaxErrorOf(std::string(1001, '{')), "invalid character '{' looking for beginning of object key string");
}

} // namespace
