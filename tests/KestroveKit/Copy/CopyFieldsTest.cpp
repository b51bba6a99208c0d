/*
 * Pins the wording for the custom fields of a Task: their kinds, their options, the effect of
 * deleting them and changes to their values. field() builds the record for the functions that need
 * a whole field, and the others take plain names and counts. Much of what is tested is how absence
 * reads, since an unknown count, a count of zero and an empty value each need the right sentence.
 */
#include "KestroveKit/Copy/CopyFields.h"

#include "KestroveKit/Records/TaskField.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

TaskField field(std::string name, TaskFieldKind kind, std::vector<std::string> options = {})
{
    TaskField f;
    f.name = std::move(name);
    f.kind = kind;
    f.options = std::move(options);
    return f;
}

TEST(CopyFields, KindsAndSummaries)
{
    // A select field states its number of options even at 0, while a number field shows its kind
    // alone.
    EXPECT_EQ(Copy::Fields::kindSummary(field("Size", TaskFieldKind::select)), "Select \u00B7 0 options");
    EXPECT_EQ(Copy::Fields::kindSummary(field("Size", TaskFieldKind::select, {"S"})), "Select \u00B7 1 option");
    EXPECT_EQ(Copy::Fields::kindSummary(field("Size", TaskFieldKind::select, {"S", "M", "L"})),
              "Select \u00B7 3 options");
    EXPECT_EQ(Copy::Fields::kindSummary(field("Estimate", TaskFieldKind::number)), "Number");
    EXPECT_EQ(Copy::Fields::kindName(TaskFieldKind::unknown), "Other");
    // A kind that is not recognised still gets a name and a description, so such a field can be
    // listed.
    EXPECT_EQ(Copy::Fields::kindDescription(TaskFieldKind::unknown),
              "A kind this version of Kestrove can show but not change.");
    EXPECT_EQ(Copy::Fields::tasksWithValue(1), "1 Task with a value");
    EXPECT_EQ(Copy::Fields::tasksWithValue(0), "0 Tasks with a value");
    // A date field asks for a day, whereas a select field goes straight to its name.
    EXPECT_EQ(Copy::Fields::choose(field("Launch", TaskFieldKind::date)), "Choose a day for Launch");
    EXPECT_EQ(Copy::Fields::choose(field("Size", TaskFieldKind::select)), "Choose Size");
    EXPECT_EQ(Copy::Fields::optionsProblem(TaskFieldOptionsProblem::tooMany),
              "A select field can have up to 20 options.");
}

TEST(CopyFields, RemovedOptionsNote)
{
    // With no option removed there is nothing to warn about, so no note is returned. Otherwise the
    // names are joined with "or", without a comma before it.
    EXPECT_EQ(Copy::Fields::removedOptionsNote({}), std::nullopt);
    EXPECT_EQ(Copy::Fields::removedOptionsNote({"Small"}), "Tasks with Small lose their value.");
    EXPECT_EQ(Copy::Fields::removedOptionsNote({"Small", "Large"}), "Tasks with Small or Large lose their value.");
    EXPECT_EQ(Copy::Fields::removedOptionsNote({"Small", "Medium", "Large"}),
              "Tasks with Small, Medium or Large lose their value.");
}

TEST(CopyFields, DeleteDetailTellsUnknownFromNone)
{
    const std::string tail = " The deletion is recorded in Work History.";
    // nullopt means the count is not known, so the sentence stays general; 0 is a known count and
    // can say that no Task is affected. One and many differ in "value is" and "values are" as well
    // as in the noun.
    EXPECT_EQ(Copy::Fields::deleteDetail(std::nullopt), "Every Task's value for it is removed too." + tail);
    EXPECT_EQ(Copy::Fields::deleteDetail(0), "No Task has a value for it." + tail);
    EXPECT_EQ(Copy::Fields::deleteDetail(1), "Its value is removed from 1 Task." + tail);
    EXPECT_EQ(Copy::Fields::deleteDetail(13), "Its values are removed from 13 Tasks." + tail);
    EXPECT_EQ(Copy::Fields::deleteQuestion("Estimate"), "Delete the Estimate field?");
}

TEST(CopyFields, EmptyValuesReadAsNotSet)
{
    EXPECT_EQ(Copy::Fields::changeNote("Estimate", "3"), "Estimate set to 3.");
    // Setting a value to the empty string and removing it are the same to the reader, so both read
    // as cleared here and as not set below.
    EXPECT_EQ(Copy::Fields::changeNote("Estimate", ""), "Estimate cleared.");
    EXPECT_EQ(Copy::Fields::changeNote("Estimate", std::nullopt), "Estimate cleared.");
    EXPECT_EQ(Copy::Fields::joinedValues("Estimate", "3"), "Estimate, 3");
    EXPECT_EQ(Copy::Fields::joinedValues("Estimate", ""), "Estimate, not set");
    EXPECT_EQ(Copy::Fields::joinedValues("Estimate", std::nullopt), "Estimate, not set");
}

} // namespace
} // namespace kestrove
