/*
 * Checks the rules behind the share sheet as plain functions, with no window, store or transport.
 * A share fills a draft, the draft is edited, and the plan made from mode, draft and share says
 * whether to send, what to send, or just to dismiss. The title, note, toast, busy and refill rules
 * are read from the same share, whose flags the tests change between calls.
 */
#include "Kestrove/Requests/ShareWithClientModel.h"
#include "tests/Kestrove/Requests/RequestSheetsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::ShareSendMode;
using app::ShareSendStep;

// The change holds the edited keys alone, and the shared flag is added by sharing and saving but
// not by keeping internal. Writing blocks sharing yet not keeping internal, which can still send
// an edit.
TEST(ShareWithClientModel, TheThreeModesSendWhatChangedAndOnlySharingAddsShared)
{
    ConcourseShare share = requestSheetShare();
    const ConcourseShareDraft unedited(share);
    // Both drafts start from the same share, so the headline is the one difference a plan can
    // find.
    ConcourseShareDraft edited = unedited;
    // The spaces at both ends must be trimmed: the expected change holds the bare sentence.
    edited.headline = "  Gates change at once  ";
    ConcourseShareChange headline;
    headline.headline = "Gates change at once";
    ConcourseShareChange sharedOnly;
    sharedOnly.shared = true;
    ConcourseShareChange headlineShared = headline;
    headlineShared.shared = true;

    // An unedited draft kept internal is dismissed without a change. The cases that must do
    // nothing, such as sharing while a send is under way or without a draft, expect a default
    // plan.
    const struct {
        const char* name;
        ShareSendMode mode;
        std::optional<ConcourseShareDraft> draft;
        bool writing;
        bool sending;
        app::ShareSendPlan plan;
    } cases[] = {
        {"internal unedited", ShareSendMode::keepInternal, unedited, false, false, {ShareSendStep::dismiss, {}}},
        {"internal edited", ShareSendMode::keepInternal, edited, false, false, {ShareSendStep::send, headline}},
        {"internal while writing", ShareSendMode::keepInternal, edited, true, false, {ShareSendStep::send, headline}},
        {"share unedited", ShareSendMode::share, unedited, false, false, {ShareSendStep::send, sharedOnly}},
        {"share edited", ShareSendMode::share, edited, false, false, {ShareSendStep::send, headlineShared}},
        {"save unedited", ShareSendMode::save, unedited, false, false, {ShareSendStep::send, sharedOnly}},
        {"share while writing", ShareSendMode::share, unedited, true, false, {}},
        {"save while sending", ShareSendMode::save, edited, false, true, {}},
        {"no draft", ShareSendMode::share, std::nullopt, false, false, {}},
    };
    for (const auto& item : cases) {
        // The plan reads this flag from the share, not from a parameter of its own, so it has to
        // be set before each call. The drafts in the table are left as they were.
        share.writing = item.writing;
        EXPECT_EQ(app::shareSendPlan(item.mode, item.draft, &share, item.sending), item.plan) << item.name;
    }
    // Without a share there is nothing to compare the draft with, so even a filled draft gives the
    // default plan.
    EXPECT_EQ(app::shareSendPlan(ShareSendMode::share, unedited, nullptr, false), app::ShareSendPlan{});
}

TEST(ShareWithClientModel, StepsAreSentAsTheirTrimmedNonEmptyLines)
{
    const ConcourseShare share = requestSheetShare();
    ConcourseShareDraft draft(share);
    // Four lines go in and two steps come out: the empty line and the one with just spaces are
    // dropped, and the tab and spaces around the others are trimmed.
    draft.stepsText = "  Open the board \n\n\tChange a gate\n  \n";
    auto plan = app::shareSendPlan(ShareSendMode::keepInternal, draft, &share, false);
    ASSERT_EQ(plan.step, ShareSendStep::send);
    EXPECT_EQ(plan.change.steps, (std::vector<std::string>{"Open the board", "Change a gate"}));
    draft.stepsText = "";
    plan = app::shareSendPlan(ShareSendMode::keepInternal, draft, &share, false);
    // Clearing the text is an edit too: the change carries an empty list, which differs from
    // leaving the steps out of it.
    EXPECT_EQ(plan.change.steps, std::vector<std::string>{});
}

TEST(ShareWithClientModel, TitleAndNoteFollowTheShare)
{
    ConcourseShare share = requestSheetShare();
    EXPECT_EQ(app::shareTitle(share), (app::ShareTitle{"Show this to Harbour Hotels?",
                                                      "They see nothing until you share it."}));
    // The same share is used on both sides of this line, so the flag alone turns the question into
    // a statement.
    share.shared = true;
    EXPECT_EQ(app::shareTitle(share),
              (app::ShareTitle{"Harbour Hotels can see this.", "Saving changes what they read at once."}));
    EXPECT_EQ(app::shareSignText(share), "KV-60 · Complete · Concourse");

    // Writing wins over the wording: the first case has a person's wording and still gets the note
    // about Claude writing. The wording chooses the note once writing is over, and a missing one
    // has a note of its own.
    const struct {
        bool writing;
        std::optional<ConcourseShare::Wording> wording;
        std::string_view note;
    } cases[] = {
        {true, ConcourseShare::Wording::person, "Claude is writing what the client will read…"},
        {false, ConcourseShare::Wording::claude,
         "Claude wrote this, the caption and the steps to try when the Task finished, leaving out internal names, "
         "Task numbers and code terms. Edit anything."},
        {false, ConcourseShare::Wording::person, "Someone on the team edited this, so Claude won't rewrite it."},
        {false, std::nullopt, "Claude didn't write this one. Write what the client should read."},
    };
    for (const auto& item : cases) {
        share.writing = item.writing;
        share.wording = item.wording;
        EXPECT_EQ(app::shareNote(share), item.note);
    }
}

TEST(ShareWithClientModel, ToastsBusyAndRefillRules)
{
    EXPECT_EQ(app::shareToast(ShareSendMode::share, "Harbour Hotels"),
              std::optional<std::string>("Shared with Harbour Hotels."));
    EXPECT_EQ(app::shareToast(ShareSendMode::save, "Harbour Hotels"),
              std::optional<std::string>("Saved. Harbour Hotels sees it now."));
    // Keeping a share internal tells the client nothing, so it has no toast.
    EXPECT_FALSE(app::shareToast(ShareSendMode::keepInternal, "Harbour Hotels"));

    ConcourseShare share = requestSheetShare();
    // A missing share does not count as busy. Either a send under way or a share being written is
    // enough to make it so.
    EXPECT_FALSE(app::shareBusy(false, nullptr));
    EXPECT_FALSE(app::shareBusy(false, &share));
    EXPECT_TRUE(app::shareBusy(true, &share));
    share.writing = true;
    EXPECT_TRUE(app::shareBusy(false, &share));

    // The second argument is the draft as it was last filled. A draft equal to it holds no typing
    // and may be replaced; one changed body is enough to protect the whole draft.
    const ConcourseShareDraft filled(share);
    ConcourseShareDraft typed = filled;
    typed.body = "Mine";
    EXPECT_TRUE(app::shareRefillsDraft(std::nullopt, std::nullopt));
    EXPECT_TRUE(app::shareRefillsDraft(filled, filled));
    EXPECT_FALSE(app::shareRefillsDraft(typed, filled));

    // The headline and the try address can show a refusal beside their own field. A refusal about
    // another field, or none at all, is not shown in place.
    EXPECT_TRUE(app::shareShowsInPlace(ConcourseRefusal::of(ConcourseRefusal::Field::headline, "")));
    EXPECT_TRUE(app::shareShowsInPlace(ConcourseRefusal::of(ConcourseRefusal::Field::tryURL, "")));
    EXPECT_FALSE(app::shareShowsInPlace(ConcourseRefusal::of(ConcourseRefusal::Field::reason, "")));
    EXPECT_FALSE(app::shareShowsInPlace(std::nullopt));
}

} // namespace
} // namespace kestrove::test
