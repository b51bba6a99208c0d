/*
 * Checks the state a question composer starts from: closed and blank for a new question, open with
 * the old words and mentions for an edited one.
 */
#include "Kestrove/Decisions/QuestionComposerStart.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(QuestionComposerStart, ANewQuestionStartsClosedAndAnEditedOneOpenWithItsWordsAndMentions)
{
    const auto fresh = app::QuestionComposerStart::make(std::nullopt);
    EXPECT_FALSE(fresh.open);
    EXPECT_TRUE(fresh.draft.empty());
    EXPECT_TRUE(fresh.chosen.empty());
    EXPECT_EQ(fresh.picker, MentionPickerState{});

    TaskQuestion question;
    question.body = "Can the pilot start on Monday?";
    question.everyone = true;
    // The everyone flag is not part of this list, so chosen grows to two: one entry from the flag
    // and one from this person.
    question.mentions = {{Person{.id = 5, .name = "Ann Lee", .initials = "AL"}, std::nullopt}};
    question.files = {QuestionFile{}};
    const auto edited = app::QuestionComposerStart::make(question);
    EXPECT_TRUE(edited.open);
    EXPECT_EQ(edited.draft, question.body);
    ASSERT_EQ(edited.chosen.size(), 2u);
    // Everyone comes before the person the question also names.
    EXPECT_TRUE(edited.chosen[0].isEveryone);
    EXPECT_EQ(edited.chosen[1].personId, 5);
    EXPECT_EQ(edited.picker, MentionPickerState{});
}

} // namespace
} // namespace kestrove::test
