/*
 * Pins the wire format: how JSON text becomes a JSONValue tree and back, and how keys, timestamps
 * and Base64 are handled. Reading turns snake case keys into camel case and leaves string values
 * alone; writing sorts keys without converting them back, so a round trip keeps a tree only if
 * conversion leaves its keys unchanged. `readJSON` is also compared with `readJSONByEvents` text
 * by text, in both results and errors. Failures are checked for their kind or wording.
 */
#include "KestroveKit/Wire/KestroveJSON.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using kestrove::JSONDecodingError;
using kestrove::JSONEncodingError;
using kestrove::JSONValue;
using kestrove::readJSON;
using kestrove::writeJSON;

namespace {

struct KeyCase {
    const char* wire;
    const char* converted;
};

TEST(KeyConversion, FollowsTheSnakeCaseRules)
{
    // Underscores at either end are kept, runs between words count as one, the first word is
    // lowercased and later words are capitalized: Pull_Request_URL gives pull + Request + Url. A
    // key with no underscore between words is returned unchanged, which is why companyAI and
    // __Single__ keep their capitals. Letters beyond ASCII follow the same rule, so éTÉ becomes
    // Été.
    const KeyCase cases[] = {
        {"acceptance_criteria", "acceptanceCriteria"},
        {"task_id", "taskId"},
        {"line_2_count", "line2Count"},
        {"Pull_Request_URL", "pullRequestUrl"},
        {"a__b", "aB"},
        {"_private_key_", "_privateKey_"},
        {"acceptanceCriteria", "acceptanceCriteria"},
        {"ai", "ai"},
        {"companyAI", "companyAI"},
        {"created_at", "createdAt"},
        {"company_ai", "companyAi"},
        {"__meta", "__meta"},
        {"_", "_"},
        {"", ""},
        {"___", "___"},
        {"a__", "a__"},
        {"__Single__", "__Single__"},
        {"x_y_", "xY_"},
        {"URL_path", "urlPath"},
        {"stage_changed_at", "stageChangedAt"},
        {"a_2nd_try", "a2ndTry"},
        {"ONE_TWO", "oneTwo"},
        {"__a__b__", "__aB__"},
        {"café_crème", "caféCrème"},
        {"prix_éTÉ", "prixÉté"},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(kestrove::convertKey(c.wire), c.converted) << "wire key \"" << c.wire << "\"";
}

// MARK: Reading

TEST(ReadJSON, ConvertsKeysOfEveryObjectButNeverValues)
{
    // blocked_by is reachable only by its converted name, and conversion goes on inside nested
    // objects and arrays. The string a_b looks like a key but is a value, so it stays.
    const JSONValue value = readJSON(R"({"blocked_by": 3, "x": {"due_on": null}, "list": [{"task_id": "a_b"}]})");
    const auto* object = value.asObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->size(), 3u);
    ASSERT_NE(value.member("blockedBy"), nullptr);
    EXPECT_EQ(*value.member("blockedBy"), JSONValue(3));
    EXPECT_EQ(value.member("blocked_by"), nullptr);

    const JSONValue* x = value.member("x");
    ASSERT_NE(x, nullptr);
    ASSERT_TRUE(x->isObject());
    EXPECT_EQ(x->asObject()->size(), 1u);
    ASSERT_NE(x->member("dueOn"), nullptr);
    EXPECT_TRUE(x->member("dueOn")->isNull());

    const JSONValue* list = value.member("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->asArray()->size(), 1u);
    EXPECT_EQ(*list->asArray()->front().member("taskId"), JSONValue("a_b"));
}

TEST(ReadJSON, ReadsEachJSONFormAsItsOwnCase)
{
    EXPECT_EQ(readJSON("true").kind(), JSONValue::Kind::boolean);
    EXPECT_EQ(readJSON("false").asBool(), std::optional<bool>(false));
    EXPECT_EQ(readJSON("1").kind(), JSONValue::Kind::number);
    EXPECT_EQ(readJSON("0").asBool(), std::nullopt);
    EXPECT_EQ(readJSON("-2.5e1").asNumber(), std::optional<double>(-25.0));
    // 2^64 - 1 has no exact double. The literal on the right rounds to 2^64 in the same way, so
    // the test asks for correct rounding, not for a failure.
    EXPECT_EQ(readJSON("18446744073709551615").asNumber(), std::optional<double>(18446744073709551615.0));
    EXPECT_EQ(readJSON("-9223372036854775808").asNumber(), std::optional<double>(-9223372036854775808.0));
    EXPECT_TRUE(readJSON(" null ").isNull());
    EXPECT_EQ(*readJSON(R"("a\/b\u00e9\n")").asString(), "a/bé\n");
    EXPECT_EQ(readJSON("[]"), JSONValue::array());
    EXPECT_EQ(readJSON("{}"), JSONValue::object());
    EXPECT_EQ(readJSON(R"([1, "a", null, true, [], {}])"),
              JSONValue::array({1, "a", nullptr, true, JSONValue::array(), JSONValue::object()}));
}

TEST(ReadJSON, LastOfRepeatedKeysWinsAfterConversion)
{
    EXPECT_EQ(*readJSON(R"({"a": 1, "a": 2})").member("a"), JSONValue(2));
    // Both spellings end as taskId, so the place in the text decides: 2 wins here, and 1 when the
    // order is reversed.
    EXPECT_EQ(*readJSON(R"({"task_id": 1, "taskId": 2})").member("taskId"), JSONValue(2));
    EXPECT_EQ(*readJSON(R"({"taskId": 2, "task_id": 1})").member("taskId"), JSONValue(1));
    EXPECT_EQ(readJSON(R"({"taskId": 2, "task_id": 1})").asObject()->size(), 1u);
}

TEST(ReadJSON, ManyMembersInAnyOrderAreAllFound)
{
    std::string text = "{";
    for (int i = 39; i >= 0; --i)
        text += "\"key_" + std::to_string(i) + "\":" + std::to_string(i) + (i ? "," : "}");
    const JSONValue value = readJSON(text);
    ASSERT_EQ(value.asObject()->size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(value.member("key" + std::to_string(i)) ? *value.member("key" + std::to_string(i)) : JSONValue(),
                  JSONValue(i));
}

TEST(ReadJSON, FailsOnWhatIsNotJSONWithoutEchoingTheBody)
{
    // Several bodies hold the words secret or nope, which must not turn up in the error text.
    // Others test the edges: \xff is not valid UTF-8, 1e400 is too large for a double, and "1 2"
    // is a value followed by more text.
    const char* bodies[] = {
        "",
        "{",
        "[1,]",
        "tru",
        "1 2",
        R"({"secret_token": nope})",
        "{\"secret\": \"\xff\"}",
        "1e400",
        "[\"secret\" \"other\"]",
        "{\"a\":1,}",
        "NaN",
    };
    for (const char* body : bodies) {
        try {
            readJSON(body);
            ADD_FAILURE() << "read: " << body;
        } catch (const JSONDecodingError& failure) {
            EXPECT_EQ(failure.kind(), JSONDecodingError::Kind::invalidJSON) << body;
            EXPECT_EQ(std::string(failure.what()).find("secret"), std::string::npos) << failure.what();
            EXPECT_EQ(std::string(failure.what()).find("nope"), std::string::npos) << failure.what();
        }
    }
}

TEST(ReadJSON, LimitsNesting)
{
    const auto nested = [](int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); };
    EXPECT_NO_THROW(readJSON(nested(500)));
    EXPECT_THROW(readJSON(nested(100000)), JSONDecodingError);
}

// The fast reader hands what it refuses to the event parser, so both must agree on every text:
// the same tree to the byte, or the same error.
TEST(ReadJSON, EveryTextReadsAsTheEventParserReadsIt)
{
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const auto nestedObjects = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) text += "{\"a_b\":";
        return text + "0" + std::string(depth, '}');
    };
    // Out of order, in small and large objects: keys that repeat, that collide once converted, that
    // share their first eight bytes, and short keys that begin longer ones.
    const auto scrambledKeys = [](int extra) {
        // After conversion a_b and aB are one key, so 9 replaces 7; "a" ends as 13 and abcdefghi
        // as 11. The key made of "a" and a NUL character must stay apart from "a".
        std::string text = R"({"abcdefghi": 0, "a\u0000": 1, "default_for_people": 2, "a": 3, "": 4,)"
                           R"( "defaultForAgents": 5, "abcdefgh": 6, "a_b": 7, "~": 8, "aB": 9, "ab": 10,)"
                           R"( "abcdefghi": 11, "A": 12, "a": 13)";
        // This makes at most 23 different keys, so with extra at 40 some repeat. i = 24 and i = 1
        // both give k_7, and the later one, with value 1, must win.
        for (int i = extra; i > 0; --i)
            text += ", \"k_" + std::to_string(i * 7 % 23) + "\": " + std::to_string(i);
        return text + "}";
    };
    // The depth limit sits between the paired rows: 512 nested arrays or objects are read, 513 are
    // refused. 1e-400 is too small for a double but is still read, unlike 1e400, which is too
    // large.
    const std::string texts[] = {
        // Read by both.
        R"({"task_id": 1, "Pull_Request_URL": "x", "taskId": 2, "list": [1, -0, -0.0, 2.5e-3, 1E+2, true, null]})",
        "\xEF\xBB\xBF{\"bom\": 1}",
        "123456789012345678901234567890",
        "-9223372036854775809",
        "18446744073709551616",
        "1e-400",
        "2.2250738585072011e-308",
        "0.1000000000000000055511151231257827021181583404541015625",
        R"("nul \u0000 inside, \ud83d\ude00 a pair, caf\u00e9 and caf\u0065\u0301")",
        R"({"caf\u00e9": 1, "cafe\u0301": 2, "na\u00efve_key": 3})",
        "{\"cl\xC3\xA9_id\": [{}, [], \"\"]}",
        R"({"z": 1, "caf\u00e9": 2, "z": 3, "cafe\u0301": 4, "a_b": 5, "aB": 6, "~": 7})",
        scrambledKeys(0),
        scrambledKeys(40),
        " \t\r\n[ 1 , 2 ]\n",
        nested(512),
        nestedObjects(512),
        // Refused by both.
        "",
        "\xEF\xBB\xBF",
        "1e400",
        "-1e400",
        "[1,]",
        "{} x",
        "01",
        "\"\\ud800\"",
        "\"\\udc00\"",
        "\"\\ud800\\u0041\"",
        "\"\x01\"",
        "\"\xff\"",
        "\"\xC3\"",
        "\"\xED\xA0\x80\"",
        "[\"\\x\"]",
        "nul",
        nested(513),
        nestedObjects(513),
        // A repeated key's value is refused even where a later one replaces it.
        "{\"a\": " + nested(513) + ", \"a\": 1}",
    };
    for (const std::string& text : texts) {
        // An empty optional means that the reader accepted the text, so comparing the two also
        // catches a text that just one of them refuses.
        std::optional<std::string> fastError, eventsError;
        JSONValue fast, events;
        try {
            fast = readJSON(text);
        } catch (const JSONDecodingError& failure) {
            fastError = failure.what();
        }
        try {
            events = kestrove::readJSONByEvents(text);
        } catch (const JSONDecodingError& failure) {
            eventsError = failure.what();
        }
        const std::string shown = text.substr(0, 60);
        EXPECT_EQ(fastError, eventsError) << shown;
        if (fastError || eventsError) continue;
        EXPECT_EQ(fast, events) << shown;
        // Equality accepts canonically equivalent spellings as the same, so the written text is
        // compared too, to catch trees that differ only in their bytes.
        EXPECT_EQ(writeJSON(fast), writeJSON(events)) << shown;
    }
}

// MARK: Writing

struct WriteCase {
    JSONValue value;
    const char* bytes;
};

TEST(WriteJSON, WritesByTheWriterRules)
{
    // Members are sorted by byte value: B, _x, a, aa, due_on. Whole numbers drop the fraction and
    // -0.0 its sign; 1e15 becomes the shorter 1e+15, while 2^53 keeps its sixteen digits. A slash
    // is escaped, 0x7f is written raw, and a byte that is not valid UTF-8 becomes U+FFFD. The text
    // with a NUL passes an explicit length, since the const char* constructor would stop at it.
    const WriteCase cases[] = {
        {JSONValue::object({{"b", 1}, {"a", JSONValue::array({true, nullptr, 2.5})}}), R"({"a":[true,null,2.5],"b":1})"},
        {JSONValue::object({{"aa", 1}, {"a", 2}, {"_x", 3}, {"B", 4}, {"due_on", 5}}),
         R"({"B":4,"_x":3,"a":2,"aa":1,"due_on":5})"},
        {JSONValue::object({{"z", JSONValue::object({{"y", 1}, {"x", 2}})}}), R"({"z":{"x":2,"y":1}})"},
        {42.0, "42"},
        {-7.0, "-7"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {1.5, "1.5"},
        {1e15, "1e+15"},
        {-1e15, "-1e+15"},
        {999999999999999.0, "999999999999999"},
        {-999999999999999.0, "-999999999999999"},
        {123456789012.5, "123456789012.5"},
        {0.30000000000000004, "0.30000000000000004"},
        {5e-324, "5e-324"},
        {1e300, "1e+300"},
        {std::int64_t{1} << 53, "9007199254740992"},
        {"a/b", R"("a\/b")"},
        {"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
        {std::string("nul\0byte", 8), R"("nul\u0000byte")"},
        {"héllo 🙂", "\"héllo 🙂\""},
        {"bad \xff byte", "\"bad \xEF\xBF\xBD byte\""},
        {JSONValue::object({{"a/b", "c"}}), R"({"a\/b":"c"})"},
        {JSONValue(), "null"},
        {JSONValue::array(), "[]"},
        {JSONValue::object(), "{}"},
        {false, "false"},
    };
    for (const WriteCase& c : cases)
        EXPECT_EQ(writeJSON(c.value), c.bytes);
}

TEST(WriteJSON, RefusesNumbersJSONCannotHold)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_THROW(writeJSON(JSONValue(nan)), JSONEncodingError);
    EXPECT_THROW(writeJSON(JSONValue(-inf)), JSONEncodingError);
    EXPECT_THROW(writeJSON(JSONValue::object({{"a", JSONValue::array({1, inf})}})), JSONEncodingError);
}

TEST(WriteJSON, NumbersReadBackToTheSameDouble)
{
    // The list takes in the largest finite double, the smallest normal one and the smallest
    // subnormal. 9007199254740993.0 has no exact double and is already 2^53 when the test begins.
    const double values[] = {0.1, 1.0 / 3.0, -2.5e-8, 123456.789, 1e15 + 1, 9007199254740993.0, 1.7976931348623157e308,
                             4.9e-324, -1e16, 2.2250738585072014e-308, 1e-7, 0.000001};
    for (double v : values) {
        const auto back = readJSON(writeJSON(JSONValue(v))).asNumber();
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(std::memcmp(&*back, &v, sizeof v), 0) << writeJSON(JSONValue(v));
    }
}

TEST(WriteJSON, ReadingWhatWasWrittenGivesTheSameTree)
{
    // No key here has an underscore between words; due_on would come back as dueOn and the trees
    // would differ.
    const JSONValue tree = JSONValue::object({
        {"title", "Ship it / now"},
        {"ids", JSONValue::array({1, 2, 3.25})},
        {"meta", JSONValue::object({{"empty", JSONValue::object()}, {"none", nullptr}, {"ok", true}})},
        {"text", "tab\tquote\"é"},
    });
    EXPECT_EQ(readJSON(writeJSON(tree)), tree);
}

// MARK: Timestamps and Base64

TEST(Timestamps, ReadWithOrWithoutFractionsAndFailWithTheFixedText)
{
    using namespace std::chrono;
    const kestrove::CodingPath root;
    const auto instant = kestrove::decodeTimestamp(JSONValue("2025-03-07T14:05:09Z"), root);
    // Three fraction digits are written even for a whole second. On reading, the digits are a
    // decimal fraction, so .25 below is 250 ms, not 25.
    EXPECT_EQ(kestrove::jsonTimestamp(instant), "2025-03-07T14:05:09.000Z");
    const auto fractional = kestrove::decodeTimestamp(JSONValue("2025-03-07T14:05:09.25Z"), root);
    EXPECT_EQ(fractional - instant, milliseconds(250));
    EXPECT_EQ(kestrove::jsonTimestamp(fractional), "2025-03-07T14:05:09.250Z");
    EXPECT_EQ(kestrove::decodeTimestamp(JSONValue("2025-03-07T15:05:09+0100"), root), instant);

    try {
        // A space in place of T is refused. Unlike the errors of `readJSON`, this description
        // quotes the text it was given.
        kestrove::decodeTimestamp(JSONValue("2025-03-07 14:05:09Z"), root);
        ADD_FAILURE();
    } catch (const JSONDecodingError& failure) {
        EXPECT_EQ(failure.kind(), JSONDecodingError::Kind::dataCorrupted);
        EXPECT_EQ(failure.description(), "Expected an ISO 8601 timestamp, found 2025-03-07 14:05:09Z");
    }
    try {
        kestrove::decodeTimestamp(JSONValue("yesterday"), root);
        ADD_FAILURE();
    } catch (const JSONDecodingError& failure) {
        EXPECT_EQ(failure.description(), "Expected an ISO 8601 timestamp, found yesterday");
    }
    try {
        // A number is the wrong type, not a badly formed text: it is not taken as seconds, and the
        // kind is typeMismatch instead of dataCorrupted.
        kestrove::decodeTimestamp(JSONValue(1741356309), root);
        ADD_FAILURE();
    } catch (const JSONDecodingError& failure) {
        EXPECT_EQ(failure.kind(), JSONDecodingError::Kind::typeMismatch);
    }
}

TEST(Timestamps, WriteTheSameTextInEveryLocalZone)
{
    const auto instant = std::chrono::sys_days(std::chrono::year(2025) / 3 / 7) + std::chrono::hours(14)
        + std::chrono::minutes(5) + std::chrono::milliseconds(9250);
    const char* const saved = std::getenv("TZ");
    // Copied now, because the setenv calls below may invalidate the pointer from getenv.
    const std::string previous = saved ? saved : "";
    // Local time would show in the text: 14:05 UTC is already the next day in Pacific/Kiritimati,
    // 14 hours ahead, and the last two zones are off by half hours.
    for (const char* zone : {"UTC", "Pacific/Kiritimati", "America/St_Johns", "Asia/Kolkata"}) {
        setenv("TZ", zone, 1);
        tzset();
        EXPECT_EQ(kestrove::jsonTimestamp(instant), "2025-03-07T14:05:09.250Z") << zone;
    }
    // TZ belongs to the whole process, so it is put back for later tests; an unset variable is
    // restored as unset, not as an empty one.
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(Base64, EncodesWithPaddingAndDecodesOnlyCanonicalText)
{
    // "f" is 0x66: its first six bits give Z, the last two filled up with zeros give g, and ==
    // completes the quad. Explicit lengths keep the zero byte in the binary row.
    const std::pair<std::string, std::string> pairs[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"}, {std::string("\xfb\xff", 2), "+/8="},
    };
    for (const auto& [bytes, text] : pairs) {
        EXPECT_EQ(kestrove::base64Encoded(bytes), text);
        EXPECT_EQ(kestrove::base64Decoded(text), bytes);
    }
    // Zh== and Zm9= have the right shape but non-zero bits in the unused part of the last letter.
    // Decoding them to "f" and "fo" would give one value two texts. The others have wrong or
    // misplaced padding, or characters outside the alphabet.
    for (const char* bad : {"Zg=", "Z===", "Zh==", "Zm9=", "Zm 9", "Zg==Zg==", "====", "Zm9v!A==", "Zm!vYmFy",
                            "Zm9vYmF5Zm9=YmFy", "Zm9v\nYmFy", "Zm9vYmFy=", "Zm9vYm=y"})
        EXPECT_EQ(kestrove::base64Decoded(bad), std::nullopt) << bad;
    // Every byte value, and every length of a last quad, over many quads.
    std::string bytes;
    // The lengths run from 0 to 769, so last quads with none, one and two padding signs occur.
    // Since 37 is odd, 256 steps in a row produce 256 different bytes.
    for (int i = 0; i < 770; ++i) {
        EXPECT_EQ(kestrove::base64Decoded(kestrove::base64Encoded(bytes)), bytes) << bytes.size();
        bytes += static_cast<char>(i * 37 % 256);
    }
}

} // namespace
