/*
 * Checks the texts for label filters, label deletion, colour names and image counts.
 */
#include "KestroveKit/Copy/CopyLabels.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

TEST(CopyLabels, FilterTitleByChosenCount)
{
    EXPECT_EQ(Copy::Labels::filterTitle({}), "All labels");
    EXPECT_EQ(Copy::Labels::filterTitle({"Design"}), "Design");
    EXPECT_EQ(Copy::Labels::filterTitle({"Design", "Research"}), "Design and Research");
    // One or two labels are named; from three on only the count is shown, which keeps the title
    // short.
    EXPECT_EQ(Copy::Labels::filterTitle({"A", "B", "C"}), "3 labels");
    EXPECT_EQ(Copy::Labels::filterTitle(std::vector<std::string>(10, "x")), "10 labels");
}

TEST(CopyLabels, DeleteBody)
{
    const std::string tail = " Each change is recorded in Work History.";
    // With no Tasks the target label is not mentioned. A non-empty list of defaults adds the
    // sentence about the new default, its entries joined with "and". 21 Tasks take the plural, as
    // only 1 is singular.
    const struct {
        int tasks;
        std::vector<std::string> defaults;
        std::string expected;
    } cases[] = {
        {0, {}, "No Tasks carry it." + tail},
        {1, {}, "1 Task moves to Feature." + tail},
        {3, {"new Tasks", "agents' Tasks"},
         "3 Tasks move to Feature. Feature becomes the default for new Tasks and agents' Tasks." + tail},
        {21, {"agents' Tasks"}, "21 Tasks move to Feature. Feature becomes the default for agents' Tasks." + tail},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::Labels::deleteBody(c.tasks, "Feature", c.defaults, "Feature"), c.expected);
}

TEST(CopyLabels, ColourNames)
{
    EXPECT_EQ(Copy::Labels::colourName(RouteColour::shuttle), "Dark grey");
    EXPECT_EQ(Copy::Labels::colourName(RouteColour::grey), "Grey");
    // An unknown colour shares the name Grey with the real grey, so the name cannot be turned back
    // into a colour.
    EXPECT_EQ(Copy::Labels::colourName(RouteColour::unknown), "Grey");
    EXPECT_EQ(Copy::Labels::colourName(RouteColour::lime), "Lime");
}

TEST(CopyImages, PositionAndCountLine)
{
    EXPECT_EQ(Copy::Images::position(0, 1), "1 of 1");
    // The index counts from zero and the text from one: index 2 of 7 reads "3 of 7".
    EXPECT_EQ(Copy::Images::position(2, 7), "3 of 7");
    EXPECT_EQ(Copy::Images::countLine(1, "mock.png"), "Image mock.png");
    EXPECT_EQ(Copy::Images::countLine(2, "mock.png"), "2 images, first mock.png");
    // Only a count of 1 has its own form; 0 takes the same path as 2.
    EXPECT_EQ(Copy::Images::countLine(0, "mock.png"), "0 images, first mock.png");
}

} // namespace
} // namespace kestrove
