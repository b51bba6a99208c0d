/*
 * Checks the labels card's decisions as plain functions, with no widget and no event loop. The
 * tests hand in labels, counts and flags and compare the small values that come back: what a
 * control shows, whether it works and what it says. The last two flags of boardCardsLabel mark the
 * default for new Tasks and the one for agents' Tasks, as the delete messages show. No state
 * passes from one test to the next.
 */
#include "Kestrove/ProjectSettings/LabelsCardModel.h"

#include "Kestrove/Controls/Motion.h"

#include "tests/Kestrove/Settings/BoardCardsRecords.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(LabelsCardModelTest, TheAddButtonShowsOnlyForEditorsAndStopsAtTenOrWhileAdding)
{
    EXPECT_EQ(app::labelsAddFace(true, 9, false), (app::LabelsAddFace{true, true, "Add label"}));
    // The count is of the labels already there: nine still allow a tenth, ten do not, and the text
    // then gives the reason in place of the action.
    EXPECT_EQ(app::labelsAddFace(true, 10, false),
              (app::LabelsAddFace{true, false, "A Project can have up to 10 labels."}));
    EXPECT_FALSE(app::labelsAddFace(true, 3, true).enabled) << "while the add row is open";
    EXPECT_FALSE(app::labelsAddFace(false, 3, false).shown);
}

TEST(LabelsCardModelTest, ANewLabelTakesTheFirstFreeColourOfTheCardsOrder)
{
    EXPECT_EQ(app::nextLabelColour({}), RouteColour::blue);
    EXPECT_EQ(app::nextLabelColour({boardCardsLabel(1, "A", RouteColour::blue),
                                    boardCardsLabel(2, "B", RouteColour::purple)}),
              RouteColour::green);
    std::vector<TaskLabel> all;
    // The size is read before the push, so the ids run from 1 to 10. The labels follow the order
    // of TaskLabel::colours, which puts red at the front for the erase below.
    for (const auto colour : TaskLabel::colours) all.push_back(boardCardsLabel(std::ssize(all) + 1, "x", colour));
    EXPECT_EQ(app::nextLabelColour(all), RouteColour::grey) << "all ten taken";
    all.erase(all.begin()); // red free
    EXPECT_EQ(app::nextLabelColour(all), RouteColour::red);
}

TEST(LabelsCardModelTest, ATypedNameIsTrimmedAndBlankOrTakenNamesAreNotSent)
{
    using Step = app::NameCommitStep;
    struct Case {
        std::string typed;
        std::optional<std::string> stored;
        bool free;
        app::NameCommit expected;
    };
    // The name is trimmed before it is compared, so the padded Bug equals the stored one and
    // nothing is sent. A blank name brings back a stored name where there is one and otherwise
    // does nothing.
    const std::vector<Case> cases{
        {"  Bug ", std::string("Bug"), true, {Step::nothing, "Bug"}},
        {"   ", std::string("Bug"), true, {Step::restore, ""}},
        {"   ", std::nullopt, true, {Step::nothing, ""}},
        {" Feature ", std::string("Bug"), false, {Step::duplicate, "Feature"}},
        {" Feature\n", std::string("Bug"), true, {Step::send, "Feature"}},
        {"New", std::nullopt, true, {Step::send, "New"}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::nameCommit(c.typed, c.stored, c.free), c.expected) << c.typed;
    EXPECT_EQ(app::cutLabelName("abcdefghijklmnopqrstuvwxyz0123"), "abcdefghijklmnopqrstuvwx");
    EXPECT_EQ(app::cutLabelName("Straße é"), "Straße é") << "characters, not bytes";
}

TEST(LabelsCardModelTest, TheRowMenuOffersOnlyWhatChangesSomething)
{
    // At index 0 of 1 and already both defaults, the label has no place to move to, no default
    // left to take and no other label to leave its Tasks to.
    const auto only = app::labelRowMenuFace(boardCardsLabel(1, "Bug", RouteColour::red, true, true), 0, 1);
    EXPECT_EQ(only, (app::LabelRowMenuFace{false, false, false, false, false, "A Project keeps at least one label.",
                                           "More for Bug"}));
    const auto middle = app::labelRowMenuFace(boardCardsLabel(2, "Chore", RouteColour::blue), 1, 3);
    EXPECT_EQ(middle, (app::LabelRowMenuFace{true, true, true, true, true, "More for Chore", "More for Chore"}));
    EXPECT_FALSE(app::labelRowMenuFace(boardCardsLabel(3, "Last", RouteColour::blue), 2, 3).moveDown);
    EXPECT_EQ(app::labelColourAccessibleName(RouteColour::unknown), "Colour: Grey");
    EXPECT_EQ(app::labelColourAccessibleName(RouteColour::shuttle), "Colour: Dark grey");
}

TEST(LabelsCardModelTest, TheDeleteMessageSaysWhereTasksAndDefaultsGo)
{
    const auto a = boardCardsLabel(1, "A", RouteColour::red, false, true);
    const auto b = boardCardsLabel(2, "B", RouteColour::blue);
    const auto c = boardCardsLabel(3, "C", RouteColour::green, true, false);
    const std::vector<TaskLabel> labels{a, b, c};
    // Tasks go to the agents' default, or to the first label left when that default is the one
    // deleted. The map gives the Task count by label id, and an id it lacks counts as none.
    EXPECT_EQ(app::labelDeleteMessage(a, labels, {{1, 3}}),
              "3 Tasks move to B. B becomes the default for agents' Tasks. Each change is recorded in Work History.");
    EXPECT_EQ(app::labelDeleteMessage(b, labels, {{2, 1}}), "1 Task moves to A. Each change is recorded in Work History.");
    EXPECT_EQ(app::labelDeleteMessage(c, labels, {}),
              "No Tasks carry it. B becomes the default for new Tasks. Each change is recorded in Work History.")
        << "the last label hands its default to the one before it";
    const auto both = boardCardsLabel(1, "A", RouteColour::red, true, true);
    EXPECT_EQ(app::labelDeleteMessage(both, {both, b}, {{1, 2}}),
              "2 Tasks move to B. B becomes the default for new Tasks and agents' Tasks. Each change is recorded in "
              "Work History.");
    const auto plainA = boardCardsLabel(1, "A", RouteColour::red);
    EXPECT_EQ(app::labelDeleteMessage(b, {plainA, b, c}, {{2, 2}}),
              "2 Tasks move to A. Each change is recorded in Work History.")
        << "without an agents' default, the first label takes the Tasks";
}

TEST(LabelsCardModelTest, TheNewLabelRowRunsOnItsCurveOrTheReducedEaseInOut)
{
    // This curve does most of its way early: at half its time it has covered about 97 per cent,
    // where the symmetric ease-in-out below has covered exactly half.
    const Tokens::Motion::Curve strong{0.16, 1, 0.3, 1};
    const Tokens::Motion::Curve easeInOut{0.42, 0, 0.58, 1};
    struct Case {
        // Held by reference, so what labelsNewRowAnimation returns has to outlive the building of
        // the vector.
        const app::Animation& shown;
        Tokens::Motion::Curve curve;
        double duration;
    };
    const std::vector<Case> cases{
        {app::labelsNewRowAnimation(false), strong, 0.18},
        {app::labelsNewRowAnimation(true), easeInOut, 0.12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.shown.curve, c.curve);
        EXPECT_DOUBLE_EQ(c.shown.duration, c.duration);
    }
}

} // namespace
} // namespace kestrove::test
