/*
 * Pins the texts of the Project brief and the parsing behind them. Free text is split into
 * paragraphs or, where its lines look like a list, into items, and new Deliverables get the next
 * unused letter.
 */
#include "KestroveKit/Copy/CopyProjectBrief.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

using Strings = std::vector<std::string>;

TEST(CopyProjectBrief, NoDeliverablesByTaskCount)
{
    EXPECT_EQ(Copy::ProjectBrief::noDeliverables(0), "No Deliverables yet.");
    EXPECT_EQ(Copy::ProjectBrief::noDeliverables(1),
              "No Deliverables yet. Its one Task sits directly under the Project.");
    EXPECT_EQ(Copy::ProjectBrief::noDeliverables(2),
              "No Deliverables yet. All 2 Tasks sit directly under the Project.");
    // Zero and one have sentences of their own; other counts, even a negative one, take the plural
    // form.
    EXPECT_EQ(Copy::ProjectBrief::noDeliverables(-1),
              "No Deliverables yet. All -1 Tasks sit directly under the Project.");
    EXPECT_EQ(Copy::ProjectBrief::deliverableAdded("A", "Website"), "Deliverable A \u00B7 Website added.");
}

TEST(CopyProjectBrief, Paragraphs)
{
    // A line holding just spaces still separates paragraphs, and line breaks inside a paragraph
    // become one space. So "One\r\ntwo" joins to "One two", and a no-break space at a line's end
    // is trimmed as well.
    const struct {
        std::string text;
        Strings expected;
    } cases[] = {
        {"One\r\ntwo\n\n  \nThree  ", {"One two", "Three"}},
        {"", {}},
        {" \t\n\n   ", {}},
        {"\n\n  Lead line\t\n\n\n\nSecond\n", {"Lead line", "Second"}},
        {"a\u00A0\nb", {"a b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::ProjectBrief::paragraphs(c.text), c.expected) << c.text;
}

TEST(CopyProjectBrief, ListItems)
{
    // No value means the text is not a list, which takes at least two marked lines. A marker needs
    // white space after it, so "-a" and "1.5 litres" do not count. An unmarked first line is kept
    // as a lead-in, and an unmarked later line joins the item before it, giving "b more".
    const struct {
        std::string text;
        std::optional<Strings> expected;
    } cases[] = {
        {"- a\n- b", Strings{"a", "b"}},
        {"1) a\n2. b\n   more", Strings{"a", "b more"}},
        {"Done when:\n- a\n- b", Strings{"Done when:", "a", "b"}},
        {"- a\r\n\r\n* b\u2028\u2022 c", Strings{"a", "b", "c"}},
        {"  12.\tTwelve\n- b  ", Strings{"Twelve", "b"}},
        {"- a", std::nullopt},
        {"", std::nullopt},
        {"-a\n-b", std::nullopt},
        {"1.5 litres\n- b", std::nullopt},
        {"\u2022 a\n-  b", Strings{"a", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::ProjectBrief::listItems(c.text), c.expected) << c.text;
}

TEST(CopyProjectBrief, NextLetter)
{
    // Takes the first free letter, ignoring case: with A, b and D in use the answer is C, not E.
    // Names longer than one letter, such as AB, reserve nothing.
    EXPECT_EQ(Copy::ProjectBrief::nextLetter({"a", "B"}), "C");
    EXPECT_EQ(Copy::ProjectBrief::nextLetter({}), "A");
    EXPECT_EQ(Copy::ProjectBrief::nextLetter({"AB", "C"}), "A");
    EXPECT_EQ(Copy::ProjectBrief::nextLetter({"A", "b", "D"}), "C");
    Strings all;
    // Builds a one-character string per letter, filling the whole alphabet so that nextLetter has
    // nothing left and returns an empty string.
    for (char c = 'a'; c <= 'z'; ++c)
        all.emplace_back(1, c);
    EXPECT_EQ(Copy::ProjectBrief::nextLetter(all), "");
}

TEST(CopyProjectBrief, DeliverableLines)
{
    EXPECT_EQ(Copy::ProjectBrief::taskCountLine(0), "0 Tasks");
    EXPECT_EQ(Copy::ProjectBrief::taskCountLine(1), "1 Task");
    EXPECT_EQ(Copy::ProjectBrief::taskCountLine(12), "12 Tasks");
    EXPECT_EQ(Copy::ProjectBrief::deliverableAdded("C", "Launch site"), "Deliverable C \u00B7 Launch site added.");
    EXPECT_EQ(Copy::ProjectBrief::primaryOwner("Ada"), "Primary Owner \u00B7 Ada");
}

} // namespace
} // namespace kestrove
