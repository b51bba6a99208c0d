/*
 * Table tests for the three project key rules: isValid accepts or refuses a key as it stands,
 * cleaned turns typed text into key characters, and suggested builds a key from a project name.
 * Each row is independent, and a failure prints the input in quotes.
 */
#include "KestroveKit/Records/ProjectKey.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrove {
namespace {

TEST(ProjectKeyRules, IsValid)
{
    struct Case {
        std::string key;
        bool valid;
    };
    const Case cases[] = {
        {"AB", true},      {"A1B2C3", true},  {"KV", true},      {"A", false},      {"ABCDEFG", false},
        {"1AB", false},    {"Ab", false},     {"A B", false},    {"", false},       {"AB-C", false},
        {"\xC3\x89T", false}, // an accented capital
        {"AB\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectKey::isValid(c.key), c.valid) << '"' << c.key << '"';
}

TEST(ProjectKeyRules, Cleaned)
{
    struct Case {
        std::string typed;
        std::string key;
    };
    // Upper-casing comes before the cut to six: "Straße" grows to STRASSE and is cut to STRASS. A
    // cleaned text can still be an invalid key, such as "1X", which starts with a digit.
    const Case cases[] = {
        {"ab-c d", "ABCD"},
        {"Stra\xC3\x9F" "e", "STRASS"}, // the sharp s becomes two letters before the cut
        {"\xC3\xA9" "1x", "1X"},
        {"1234567", "123456"},
        {"", ""},
        {"kv\n", "KV"},
        {"\xEF\xAC\x81" "le", "FILE"}, // the fi ligature upper-cases to two ASCII letters
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectKey::cleaned(c.typed), c.key) << '"' << c.typed << '"';
}

TEST(ProjectKeyRules, Suggested)
{
    struct Case {
        std::string name;
        std::string key;
    };
    // Several words give their initials, at most six; one word gives its first three letters.
    // Words before the first letter are skipped, so "2024 roadmap" gives ROA, while "Roadmap 2024"
    // gives R2. Accented letters split words: "Café crème" reads as Caf, cr, me.
    const Case cases[] = {
        {"Route planner", "RP"},
        {"Kitchen", "KIT"},
        {"Q3 launch plan", "QLP"},
        {"2024 roadmap", "ROA"},
        {"Roadmap 2024", "R2"},
        {"Ox", "OX"},
        {"A", "A"},
        {"Caf\xC3\xA9 cr\xC3\xA8me", "CCM"},
        {"--- !!", ""},
        {"2024 42", ""},
        {"", ""},
        {"one two three four five six seven eight", "OTTFFS"},
        {"  kestrel  vista  ", "KV"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectKey::suggested(c.name), c.key) << '"' << c.name << '"';
}

} // namespace
} // namespace kestrove
