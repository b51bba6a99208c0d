/*
 * Fixes the exact text that Quote, QuoteToASCII and Sprintf produce, row by row, for text, errors,
 * numbers, booleans and calls whose verbs do not fit their arguments. The Sprintf tables hold
 * finished texts: each call runs while its table is being built, so one that throws ends that test
 * before a single row is compared.
 */
#include "internal/ui/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

using kestrove::ui::Quote;
using kestrove::ui::QuoteToASCII;
using kestrove::ui::Sprintf;

namespace {

// The input is a std::string because rows hold a NUL and bytes that are not valid UTF-8.
struct QuoteCase {
    std::string input;
    std::string quoted;
};

// Expected texts are what Go's strconv.Quote gives for the same bytes.
TEST(Quote, EscapesLikeGo)
{
    const QuoteCase cases[] = {
        {"", R"("")"},
        {"plain text", R"("plain text")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\path\\", R"("C:\\path\\")"},
        {"line\nnext\ttab", R"("line\nnext\ttab")"},
        {"\a\b\f\r\v", R"("\a\b\f\r\v")"},
        {std::string("nul\0byte", 8), R"("nul\x00byte")"},
        {"\x01\x1f", R"("\x01\x1f")"},
        {"\x7f", R"("\x7f")"},
        {"\x1b[31m", R"("\x1b[31m")"},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},                       // é kept
        {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},               // emoji kept
        {"\xe2\x80\x94 \xe2\x82\xac", "\"\xe2\x80\x94 \xe2\x82\xac\""}, // dash and euro sign kept
        {"\xc2\xa0", R"("\u00a0")"},                                // no-break space is not printable
        {"\xc2\x85", R"("\u0085")"},                                // C1 control
        {"\xe2\x80\x8b", R"("\u200b")"},                            // zero-width space (format)
        {"\xe2\x80\xa8", R"("\u2028")"},                            // line separator
        {"\xf3\xa0\x80\x81", R"("\U000e0001")"},                    // language tag
        {"\xee\x80\x80", R"("\ue000")"},                            // private use
        {"\xff", R"("\xff")"},
        {"a\xc3", R"("a\xc3")"},                                    // cut-off sequence
        {"\xe2\x82x", R"("\xe2\x82x")"},
        {"\xed\xa0\x80", R"("\xed\xa0\x80")"},                      // encoded surrogate
        {"\xc0\xaf", R"("\xc0\xaf")"},                              // overlong
        {"\xef\xbf\xbd", "\"\xef\xbf\xbd\""},                       // a real U+FFFD is printable
    };
    for (const auto& c : cases) EXPECT_EQ(Quote(c.input), c.quoted) << c.quoted;
}

// U+00E9 fits four hex digits and U+1F600 needs eight. The plus flag gives %q this same ASCII
// form.
TEST(Quote, ToASCIIEscapesEverythingBeyondASCII)
{
    EXPECT_EQ(QuoteToASCII("caf\xc3\xa9 \xf0\x9f\x98\x80"), R"("caf\u00e9 \U0001f600")");
    EXPECT_EQ(Sprintf("%+q", "\xc3\xa9"), R"("\u00e9")");
}

struct FormatCase {
    std::string got;
    std::string want;
};

// A failure is reported at the line of this comparison, not at the row, so the two printed texts
// are what identify the row. A mismatch does not stop the loop.
void expectAll(std::initializer_list<FormatCase> cases)
{
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Sprintf, TextVerbs)
{
    std::string owned = "owned";
    std::string_view view = "view";
    char mutableText[] = "mutable";
    // Width pads but never cuts: KV-1234 has seven characters and stays whole at width 6. The
    // accented word is five bytes but three characters, so %-4s adds one space and %.2s keeps two
    // characters. Hex on text writes two digits for each byte: h is 68 and i is 69.
    expectAll({
        {Sprintf("%s", static_cast<char*>(mutableText)), "mutable"},
        {Sprintf("%s and %s and %s", "literal", owned, view), "literal and owned and view"},
        {Sprintf("%v", "v"), "v"},
        {Sprintf("%q matches %s.", "KV \"1\"", "two"), R"("KV \"1\"" matches two.)"},
        {Sprintf("%-6s|", "KV"), "KV    |"},
        {Sprintf("%6s|", "KV"), "    KV|"},
        {Sprintf("%-6s|", "KV-1234"), "KV-1234|"},
        {Sprintf("%-4s|", "\xc3\xa9t\xc3\xa9"), "\xc3\xa9t\xc3\xa9 |"}, // width counts characters, not bytes
        {Sprintf("%.2s", "\xc3\xa9t\xc3\xa9"), "\xc3\xa9t"},
        {Sprintf("%x", "hi"), "6869"},
        {Sprintf("%X", "hi"), "6869"},
        {Sprintf("%s", std::filesystem::path("/tmp/a b")), "/tmp/a b"},
        {Sprintf("100%%"), "100%"},
        {Sprintf("%d%%", 5), "5%"},
        {Sprintf("no verbs"), "no verbs"},
        {Sprintf(""), ""},
    });
}

TEST(Sprintf, ErrorsPrintTheirText)
{
    std::runtime_error error("boom");
    // Exceptions, exception pointers and error codes all count as errors and print their message;
    // %q quotes it like any text. The last row relies on the platform's wording.
    expectAll({
        {Sprintf("couldn't read %s: %w", "f.json", error), "couldn't read f.json: boom"},
        {Sprintf("%v", error), "boom"},
        {Sprintf("%s", error), "boom"},
        {Sprintf("%q", error), R"("boom")"},
        {Sprintf("%w", std::make_exception_ptr(std::invalid_argument("bad"))), "bad"},
        {Sprintf("%v", std::make_error_code(std::errc::no_such_file_or_directory)), "No such file or directory"},
    });
}

TEST(Sprintf, IntegerVerbs)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through floating point
    // would show. The smallest int64 has no positive counterpart in its type, so negating it there
    // would overflow. Zero padding goes after the sign, which counts towards the width: -42 at
    // width 5 gives -0042. Hex of a negative number is a sign and the magnitude, not two's
    // complement.
    expectAll({
        {Sprintf("%d", 42), "42"},
        {Sprintf("%d", -7), "-7"},
        {Sprintf("%d", std::int64_t{9007199254740993}), "9007199254740993"},
        {Sprintf("%d", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Sprintf("%d", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {Sprintf("%d", std::size_t{3}), "3"},
        {Sprintf("%v", 12), "12"},
        {Sprintf("%5d|", 42), "   42|"},
        {Sprintf("%-5d|", 42), "42   |"},
        {Sprintf("%02d", 7), "07"},
        {Sprintf("%02d", 123), "123"},
        {Sprintf("%2d", 7), " 7"},
        {Sprintf("%05d", -42), "-0042"},
        {Sprintf("%+d", 5), "+5"},
        {Sprintf("%x", 255), "ff"},
        {Sprintf("%X", 255), "FF"},
        {Sprintf("%#x", 255), "0xff"},
        {Sprintf("%x", -255), "-ff"},
        {Sprintf("%o", 8), "10"},
        {Sprintf("%b", 5), "101"},
        {Sprintf("%c", 0x1F600), "\xf0\x9f\x98\x80"},
        {Sprintf("%q", 'x'), "'x'"},
        {Sprintf("%q", '\n'), R"('\n')"},
        {Sprintf("%q", '\''), R"('\'')"},
    });
}

TEST(Sprintf, FloatVerbs)
{
    // %v writes the fewest digits that read back as the same value, and moves to an exponent of at
    // least two digits at 1e6 and at 0.00001, while 100000 and 0.0001 stay plain. Rounding looks
    // at the stored value: 0.35 lies just below the half and gives 0.3. Infinity ignores the zero
    // flag and is padded with spaces.
    expectAll({
        {Sprintf("%f", 3.14159), "3.141590"},
        {Sprintf("%.2f", 1.005), "1.00"}, // 1.005 is stored just below the half
        {Sprintf("%.1f", 0.25), "0.2"},   // an exact half rounds to even
        {Sprintf("%.1f", 0.35), "0.3"},
        {Sprintf("%.0f", 0.5), "0"},
        {Sprintf("%.0f", 1.5), "2"},
        {Sprintf("%.0f", 2.5), "2"},
        {Sprintf("%.0f", -2.5), "-2"},
        {Sprintf("%.0f", 3.5), "4"},
        {Sprintf("%8.2f|", 3.14159), "    3.14|"},
        {Sprintf("%08.2f", -3.14159), "-0003.14"},
        {Sprintf("%v", 0.1 + 0.2), "0.30000000000000004"},
        {Sprintf("%v", 1.5), "1.5"},
        {Sprintf("%v", 2.0), "2"},
        {Sprintf("%v", -0.0), "-0"},
        {Sprintf("%v", 100000.0), "100000"},
        {Sprintf("%v", 1e6), "1e+06"},
        {Sprintf("%v", 123456789.0), "1.23456789e+08"},
        {Sprintf("%v", 0.0001), "0.0001"},
        {Sprintf("%v", 0.00001), "1e-05"},
        {Sprintf("%v", 1e21), "1e+21"},
        {Sprintf("%v", 1.5e-300), "1.5e-300"},
        {Sprintf("%v", 2.5f), "2.5"},
        {Sprintf("%e", 1234.5678), "1.234568e+03"},
        {Sprintf("%g", 0.5), "0.5"},
        {Sprintf("%v", std::numeric_limits<double>::infinity()), "+Inf"},
        {Sprintf("%f", -std::numeric_limits<double>::infinity()), "-Inf"},
        {Sprintf("%v", std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {Sprintf("%06.1f", std::numeric_limits<double>::infinity()), "  +Inf"},
    });
}

TEST(Sprintf, BooleanVerbs)
{
    expectAll({
        {Sprintf("%v %t", true, false), "true false"},
        {Sprintf("%-6v|", true), "true  |"},
    });
}

// A wrong verb or count writes Go's markers into the text instead of failing.
TEST(Sprintf, MismatchesWriteMarkers)
{
    // A marker names the verb, then the argument's type in Go's terms and its value, so a double
    // appears as float64. Arguments left over are listed together in one EXTRA marker. The last
    // row shows that a verb is read as a whole character, not as one byte.
    expectAll({
        {Sprintf("%d", "abc"), "%!d(string=abc)"},
        {Sprintf("%s", 5), "%!s(int=5)"},
        {Sprintf("%s", 5u), "%!s(uint=5)"},
        {Sprintf("%d", true), "%!d(bool=true)"},
        {Sprintf("%d", 1.5), "%!d(float64=1.5)"},
        {Sprintf("%f", 1), "%!f(int=1)"},
        {Sprintf("%t", "yes"), "%!t(string=yes)"},
        {Sprintf("%d", std::runtime_error("boom")), "%!d(error=boom)"},
        {Sprintf("%z", 5), "%!z(int=5)"},
        {Sprintf("%d and %s", 1), "1 and %!s(MISSING)"},
        {Sprintf("%s", "a", 5, "b"), "a%!(EXTRA int=5, string=b)"},
        {Sprintf("ends with %"), "ends with %!(NOVERB)"},
        {Sprintf("%\xc3\xa9", 1), "%!\xc3\xa9(int=1)"},
    });
}

} // namespace
