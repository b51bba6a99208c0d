/*
 * Checks the Unicode text functions against tables of inputs and expected results, looped over so
 * that a failure prints the input that caused it. Expected values are spelled out by hand, many as
 * escapes, because two strings that look alike on screen can differ in bytes. Ill-formed UTF-8
 * runs through many of the tables: the functions under test turn it into U+FFFD instead of
 * failing, and fffd holds that expected result. The one piece of outside state is ICU's default
 * locale, which a scope guard changes and puts back.
 */
#include "Platform/Text.h"

#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include <string>

using namespace kestrove::platform;

namespace {

// Makes ICU's default locale Turkish for one test, so root rules are seen to be used.
class TurkishDefaultLocale {
public:
    // The initializer copies the old locale name into a string before the body runs. Keeping only
    // ICU's pointer would tie the restore to storage this class does not own.
    TurkishDefaultLocale() : previous_(uloc_getDefault())
    {
        // ICU calls do nothing when the status passed in already holds a failure, so it has to
        // start as U_ZERO_ERROR.
        UErrorCode status = U_ZERO_ERROR;
        uloc_setDefault("tr_TR", &status);
    }
    // The default locale belongs to the whole process, so without this restore later tests in the
    // same run would also see Turkish rules. A destructor does it even when a test returns early.
    ~TurkishDefaultLocale()
    {
        UErrorCode status = U_ZERO_ERROR;
        uloc_setDefault(previous_.c_str(), &status);
    }

private:
    std::string previous_;
};

const std::string fffd = "\xEF\xBF\xBD";

} // namespace

// Full mappings may change the length of the text: ß becomes SS, and the single ligature ﬁ becomes
// the two letters FI. A mapping done one character for one character could not pass these rows.
TEST(Text, CaseMappingUsesFullRootRules)
{
    struct Case {
        std::string text, lower, upper;
    };
    // Sigma depends on its neighbours: in ΣΑΣ the first becomes σ and the last ς, while a lone Σ
    // has no letter before it and becomes σ. İ lower-cases to i plus U+0307, so "Iİ" grows from
    // two code points to three.
    const Case cases[] = {
        {"Straße", "straße", "STRASSE"},
        {"ﬁx", "ﬁx", "FIX"},
        {"ŉ", "ŉ", "ʼN"},
        // Root rules, not Turkish: I keeps its dot-less lower form i, İ keeps its dot.
        {"Iİ", "ii\u0307", "Iİ"},
        {"ıi", "ıi", "II"},
        // Final sigma only at the end of a word.
        {"ΣΑΣ ΟΔΟΣ", "σας οδος", "ΣΑΣ ΟΔΟΣ"},
        {"Σ", "σ", "Σ"},
        // Root keeps Greek accents when upper-casing (Greek rules would drop them).
        {"άέ", "άέ", "ΆΈ"},
        {"E\u0301COLE é", "e\u0301cole é", "E\u0301COLE É"},
        {"ǅ", "ǆ", "Ǆ"},
        {"A\xFF", "a" + fffd, "A" + fffd},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lowercased(c.text), c.lower) << c.text;
        EXPECT_EQ(uppercased(c.text), c.upper) << c.text;
    }
}

TEST(Text, CaseMappingIgnoresDefaultLocale)
{
    // The guard needs a name: an unnamed temporary would be destroyed at the end of its own
    // statement. Under Turkish rules "I" would lower-case to ı and "i" would upper-case to İ, so
    // both checks below would fail if the default locale were consulted.
    const TurkishDefaultLocale turkish;
    EXPECT_EQ(lowercased("I"), "i");
    EXPECT_EQ(uppercased("i"), "I");
}

TEST(Text, WhiteSpaceSets)
{
    struct Case {
        char32_t c;
        bool unicode, horizontal, separatorsAndLineBreaks;
    };
    // In these rows the unicode set is the union of the other two. Tab belongs only to the
    // horizontal side and line breaks only to the other, while spaces belong to both. The last
    // value lies just past U+10FFFF and must simply answer false.
    const Case cases[] = {
        {U' ', true, true, true},
        {U'\t', true, true, false},
        {U'\n', true, false, true},
        {U'\r', true, false, true},
        {0x0B, true, false, true},   // VT
        {0x0C, true, false, true},   // FF
        {0x85, true, false, true},   // NEL
        {0xA0, true, true, true},    // NO-BREAK SPACE
        {0x1680, true, true, true},  // OGHAM SPACE MARK
        {0x202F, true, true, true},  // NARROW NO-BREAK SPACE
        {0x3000, true, true, true},  // IDEOGRAPHIC SPACE
        {0x2028, true, false, true}, // LINE SEPARATOR
        {0x2029, true, false, true}, // PARAGRAPH SEPARATOR
        {0x200B, false, false, false}, // ZERO WIDTH SPACE
        {0xFEFF, false, false, false}, // BOM
        {0x180E, false, false, false}, // MONGOLIAN VOWEL SEPARATOR, format since Unicode 6.3
        {0x1C, false, false, false},   // FILE SEPARATOR
        {U'a', false, false, false},
        {0x110000, false, false, false},
    };
    for (const auto& c : cases) {
        // The cast is there because C++20 streams refuse a char32_t. The hex flag stays set in the
        // message's stream, so 0x85 is reported as U+85.
        const auto at = testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.c);
        EXPECT_EQ(isWhiteSpace(c.c, WhiteSpace::unicode), c.unicode) << at;
        EXPECT_EQ(isWhiteSpace(c.c, WhiteSpace::horizontal), c.horizontal) << at;
        EXPECT_EQ(isWhiteSpace(c.c, WhiteSpace::separatorsAndLineBreaks),
                  c.separatorsAndLineBreaks)
            << at;
    }
}

TEST(Text, TrimmedRemovesOnlyTheChosenSetAtBothEnds)
{
    struct Case {
        std::string text;
        WhiteSpace set;
        std::string expected;
    };
    // Trimming stops at the first character outside the set, from either end. In "\t x \n" with
    // the horizontal set, the newline shields the space before it, leaving "x \n". With
    // separatorsAndLineBreaks, the outer tabs keep a whole string unchanged although line breaks
    // lie just inside them.
    const Case cases[] = {
        {"\u00A0 hello world\u2028\n", WhiteSpace::unicode, "hello world"},
        {"\u200Bx\u200B", WhiteSpace::unicode, "\u200Bx\u200B"},
        {"\t x \n", WhiteSpace::horizontal, "x \n"},
        {"\n\u2028x\u00A0\t", WhiteSpace::horizontal, "\n\u2028x"},
        {"\t\r\nx\u2029 \t", WhiteSpace::separatorsAndLineBreaks, "\t\r\nx\u2029 \t"},
        {"\r\n\u0085x\u000B\u3000", WhiteSpace::separatorsAndLineBreaks, "x"},
        {" \u3000\u2003 ", WhiteSpace::unicode, ""},
        {" \u3000\u2003 ", WhiteSpace::horizontal, ""},
        {"", WhiteSpace::unicode, ""},
        {" \xFF ", WhiteSpace::unicode, fffd},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trimmed(c.text, c.set), c.expected) << c.text;
}

TEST(Text, CharactersAreGraphemeClusters)
{
    // Three emoji held together by two zero width joiners: five code points and 18 bytes, yet one
    // character to the reader.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    struct Case {
        std::string text;
        std::size_t count;
        std::string firstTwo;
    };
    // Regional indicators pair up from the left, so five of them make two flags and one left over,
    // three characters in all. In the last row the literal is split because \xFFb would otherwise
    // be read as one longer hex escape.
    const Case cases[] = {
        {"", 0, ""},
        {"abc", 3, "ab"},
        {"e\u0301e\u0301x", 3, "e\u0301e\u0301"},
        {family + "!" + family, 3, family + "!"},
        {"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\U0001F1EE", 3,
         "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA"}, // a lone regional indicator stands alone
        {"\U0001F44D\U0001F3FD.", 2, "\U0001F44D\U0001F3FD."},
        {"\r\n\r\n", 2, "\r\n\r\n"},
        {"\u1100\u1161\u11A8\u1100", 2, "\u1100\u1161\u11A8\u1100"}, // Hangul jamo
        {"a\xFF" "b", 3, "a" + fffd},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(characterCount(c.text), c.count) << c.text;
        EXPECT_EQ(prefixCharacters(c.text, 2), c.firstTwo) << c.text;
    }
}

TEST(Text, PrefixBeyondTheEndIsTheWholeText)
{
    // The limit counts grapheme clusters, not bytes or code points, and a limit past the end is no
    // error.
    EXPECT_EQ(prefixCharacters("e\u0301", 5), "e\u0301");
    EXPECT_EQ(prefixCharacters("abc", 0), "");
}

TEST(Text, CanonicalEquivalence)
{
    struct Case {
        std::string a, b;
        bool equal;
    };
    // Both sides compare as if fully decomposed with their marks in canonical order, so the two
    // dots on q match in either order. The ligature ﬁ differs from "fi" only by a compatibility
    // mapping, which does not count here.
    const Case cases[] = {
        {"\u00E9", "e\u0301", true},
        {"\u00C5", "\u212B", true},   // ANGSTROM SIGN decomposes to Å
        {"\u00C5", "A\u030A", true},
        {"q\u0307\u0323", "q\u0323\u0307", true}, // combining marks reorder by class
        {"\uAC01", "\u1100\u1161\u11A8", true},   // Hangul syllable and its jamo
        {"\uFB01", "fi", false},                  // compatibility only
        {"e", "\u00E9", false},
        {"\u00E9", "\u00C9", false},
        {"\xFF", fffd, true},
    };
    // Equivalence has to be symmetric, so each pair is tried both ways round.
    for (const auto& c : cases) {
        EXPECT_EQ(canonicallyEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(canonicallyEqual(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(Text, Utf8TextReplacesEachMaximalSubpart)
{
    const std::string r = fffd;
    struct Case {
        std::string bytes, text;
    };
    // Bytes that begin a valid sequence share one replacement: F0 9F 98 gives one. In ED A0 80, A0
    // may not follow ED, so no two bytes belong together and three come out. The row with an
    // embedded NUL passes its length, since the plain constructor would stop at the NUL.
    const Case cases[] = {
        {"a\u00E9\u20AC\U0001F600", "a\u00E9\u20AC\U0001F600"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {fffd, fffd},
        {"\xF0\x9F\x98", r},                 // truncated at the end
        {"\xF0\x9F\x98" "a", r + "a"},
        {"\xE2\x82x", r + "x"},
        {"\xC3\x28", r + "("},
        {"\x80\xBF", r + r},                 // lone continuation bytes
        {"\xED\xA0\x80", r + r + r},         // surrogate
        {"\xC0\xAF", r + r},                 // overlong lead
        {"\xE0\x80\xAF", r + r + r},         // overlong three-byte
        {"\xF4\x90\x80\x80", r + r + r + r}, // above U+10FFFF
        {"\xF5\xFF", r + r},
        // The example the Unicode Standard gives for this practice.
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         "a" + r + r + r + "b" + r + "c" + r + r + "d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8Text(c.bytes), c.text) << testing::PrintToString(c.bytes);
        EXPECT_TRUE(isValidUTF8(utf8Text(c.bytes)));
        // Text is valid exactly when the repair leaves it unchanged. A U+FFFD already in the input
        // is valid and stays as it is.
        EXPECT_EQ(isValidUTF8(c.bytes), c.bytes == c.text) << testing::PrintToString(c.bytes);
    }
}

TEST(Text, CodePointConversions)
{
    // The trailing C3 announces a second byte that never comes, so it becomes U+FFFD. In the other
    // direction, surrogates and values above U+10FFFF get the same treatment.
    EXPECT_EQ(toCodePoints("a\u00E9\U0001F600\xC3"), (std::u32string{U'a', 0xE9, 0x1F600, 0xFFFD}));
    EXPECT_EQ(fromCodePoints(U"a\u00E9\U0001F600"), "a\u00E9\U0001F600");
    EXPECT_EQ(fromCodePoints(std::u32string{0xD800, 0x110000}), fffd + fffd);
}

TEST(Text, SentencesSplitByTheUnicodeRulesAndKeepTheirBytes)
{
    using kestrove::platform::sentences;
    // Each piece keeps its trailing space, so joining the pieces gives back the input byte for
    // byte. Ü and ï take two bytes each, so a boundary counted in characters but used as a byte
    // offset would cut the second example too early.
    EXPECT_EQ(sentences("Fixed the login. Added tests! Why? "),
              (std::vector<std::string>{"Fixed the login. ", "Added tests! ", "Why? "}));
    EXPECT_EQ(sentences("Ünïcode stays whole. Zweiter Satz."),
              (std::vector<std::string>{"Ünïcode stays whole. ", "Zweiter Satz."}));
    EXPECT_TRUE(sentences("").empty());
}

TEST(Text, DecodeCharacterStepsOverEachBadByteAlone)
{
    using kestrove::platform::decodeCharacter;
    struct Case { std::string text; char32_t codePoint; std::size_t length; };
    // This differs from utf8Text on purpose of the table: F0 9F 98 is reported with length 1, not
    // 3, so a caller stepping through it sees three bad bytes. The length is at least 1 in these
    // rows, which lets such a loop move on.
    const Case cases[] = {
        {"a", U'a', 1},
        {"\xC3\xA9", U'é', 2},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"\xF0\x9F\x98", U'\uFFFD', 1},   // cut short
        {"\xED\xA0\x80", U'\uFFFD', 1},   // a surrogate
        {"\xC0\xAF", U'\uFFFD', 1},       // overlong
        {"\x80", U'\uFFFD', 1},
    };
    for (const Case& c : cases) {
        const auto [codePoint, length] = decodeCharacter(c.text, 0);
        EXPECT_EQ(codePoint, c.codePoint) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
    std::string out;
    kestrove::platform::appendUTF8(out, 0xD800);
    EXPECT_EQ(out, "\xEF\xBF\xBD");
}

TEST(TextFolding, CaseAndDiacriticsFoldAwayWithoutLocale)
{
    // Precomposed É and E followed by U+0301 have to fold alike, so the accent goes whichever way
    // it was written. Folding can lengthen text too, as ß becomes ss.
    EXPECT_EQ(folded("\u00c9mile"), folded("emile"));
    EXPECT_EQ(folded("E\u0301MILE"), "emile");
    EXPECT_EQ(folded("Stra\u00dfe"), "strasse");
    EXPECT_EQ(folded("I"), "i"); // no Turkish dotless i without a locale
    EXPECT_EQ(caseInsensitiveCompare("ann", "Ann"), 0);
    // Comparing raw bytes would put "Bea" first, since B is 0x42 and a is 0x61. A negative result
    // therefore shows that case is folded before ordering.
    EXPECT_LT(caseInsensitiveCompare("ann", "Bea"), 0);
    EXPECT_GT(caseInsensitiveCompare("zed", "Ann"), 0);
    EXPECT_TRUE(isLetterOrNumber(U'\u00e9'));
    EXPECT_TRUE(isLetterOrNumber(U'7'));
    EXPECT_FALSE(isLetterOrNumber(U'.'));
    EXPECT_FALSE(isLetterOrNumber(U' '));
}
