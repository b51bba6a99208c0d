/*
 * Checks the rules that turn timeline data into what the widgets draw and speak, without creating
 * a widget. Most tests are tables: each row holds an input and the expected look, and the row's
 * name or text is reported on failure. Whole entries go through `lookOf`, while sharing controls,
 * facts, steps, small fixes and picture sizes are tested by calling their own functions directly.
 * Expected texts are exact, so a change of wording or punctuation in the model has to be made here
 * too.
 */
#include "Kestrove/ProjectPages/TimelineEntryModel.h"

#include "Kestrove/ProjectPages/TimelineEntryView.h"
#include "Kestrove/ProjectPages/TimelinePictureView.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Calendar.h"
#include "tests/Kestrove/ProjectPages/TimelineEntryTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace app;
namespace P = Tokens::Palette;

// Pins the calendar to UTC, the locale to en_US and the current time, so texts such as "3:04 PM"
// come out the same on every machine. Without a sharing argument the look has neither steps to try
// nor sharing controls, so tests of those must pass one.
TimelineEntryLook lookOf(const TimelineEntry& entry, std::optional<TimelineSharing> sharing = std::nullopt,
                         TimeReference reference = TimeReference::local, bool stopping = false)
{
    TimelineEntryInputs inputs;
    inputs.entry = entry;
    inputs.calendar = platform::Calendar::utc();
    inputs.reference = reference;
    inputs.sharing = std::move(sharing);
    inputs.now = at("2026-03-05T18:00:00Z");
    return timelineEntryLook(inputs, stopping, "en_US");
}

TEST(TimelineEntryModel, TheStatusLineTellsTheStatusTheTimeAndWhatWaitsOnTheReader)
{
    struct Case {
        const char* name;
        TimelineEntry::Status status;
        bool waitsOnYou;
        TimeReference reference;
        std::optional<StatusTagLook> tag;
        std::string clock;
    };
    // The rows share one moment, 15:04 UTC, written as "3:04 PM" in local form and "15:04Z" in
    // zulu. "Since" belongs to work in review only, and a complete entry has no tag.
    const std::vector<Case> cases{
        {"complete", TimelineEntry::Status::complete, false, TimeReference::local, std::nullopt, "3:04 PM"},
        {"in review, local", TimelineEntry::Status::inReview, true, TimeReference::local,
         StatusTagLook{"In review", P::accentInk}, "Since 3:04 PM"},
        {"in review, zulu", TimelineEntry::Status::inReview, false, TimeReference::zulu,
         StatusTagLook{"In review", P::accentInk}, "Since 15:04Z"},
        {"sent back", TimelineEntry::Status::sentBack, false, TimeReference::zulu,
         StatusTagLook{"Sent back", P::attention}, "15:04Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto entry = bareTimelineEntry();
        entry.status = c.status;
        // Varied separately from the status: the two rows in review differ here, which shows that
        // the flag is passed on and not derived from the status.
        entry.reviewWaitsOnYou = c.waitsOnYou;
        const auto look = lookOf(entry, std::nullopt, c.reference);
        EXPECT_EQ(look.tag, c.tag);
        EXPECT_EQ(look.clock, c.clock);
        EXPECT_EQ(look.waitsOnYou, c.waitsOnYou);
    }
    EXPECT_EQ(lookOf(bareTimelineEntry()).reviewSpoken, "Review KV-24");
}

TEST(TimelineEntryModel, WhichBlocksShow)
{
    const auto sharing = harbourSharing();
    // Not shared yet, on purpose: the steps to try depend on the share having steps, not on its
    // being shared.
    const auto withSteps = timelineShare(false, std::nullopt, {"Open the Backlog"});
    struct Case {
        const char* name;
        TimelineEntry entry;
        std::optional<TimelineSharing> sharing;
        bool opensTask;
        TimelineVisual visual;
        bool howToTry;
        bool credit;
        bool share;
    };
    // Each variant changes one or two things on a copy, so a failing row points to the rule it
    // breaks. The bare entry has no credit, picture, code or share.
    auto bare = bareTimelineEntry();
    auto credited = bare;
    credited.credit = timelineCredit(1);
    auto both = credited;
    // Both visuals are set to pin the precedence: the picture is shown and the code is left out.
    both.picture = TimelinePicture(57, "shot.png", std::nullopt);
    both.code = TimelineCode{};
    auto code = credited;
    code.code = TimelineCode{};
    auto shared = credited;
    shared.share = withSteps;
    auto noSteps = credited;
    noSteps.share = timelineShare(false);
    // Separates two rules. Steps need a share with steps and a sharing context; the sharing
    // controls need a context, a share and also a credit. This entry therefore shows its steps but
    // no controls.
    auto uncreditedShare = bare;
    uncreditedShare.share = withSteps;
    const std::vector<Case> cases{
        {"bare", bare, sharing, false, TimelineVisual::none, false, false, false},
        {"credited", credited, sharing, true, TimelineVisual::none, false, true, false},
        {"picture wins over code", both, sharing, true, TimelineVisual::picture, false, true, false},
        {"code alone", code, sharing, true, TimelineVisual::code, false, true, false},
        {"shared with steps", shared, sharing, true, TimelineVisual::none, true, true, true},
        {"no sharing context", shared, std::nullopt, true, TimelineVisual::none, false, true, false},
        {"share without steps", noSteps, sharing, true, TimelineVisual::none, false, true, true},
        {"share without credit", uncreditedShare, sharing, false, TimelineVisual::none, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto look = lookOf(c.entry, c.sharing);
        // Follows the credit in every row: an entry without one has a headline that opens nothing.
        EXPECT_EQ(look.headlineOpensTask, c.opensTask);
        EXPECT_EQ(look.visual, c.visual);
        EXPECT_EQ(look.howToTry.has_value(), c.howToTry);
        EXPECT_EQ(look.showsCredit, c.credit);
        EXPECT_EQ(look.share.has_value(), c.share);
        EXPECT_TRUE(look.worthKnowing.empty());
    }
}

TEST(TimelineEntryModel, TheCreditRowNamesEveryoneButDrawsThreeAndRecordsWhoAsked)
{
    struct Case {
        const char* name;
        std::size_t people;
        std::optional<std::int64_t> pullRequest;
        std::optional<std::vector<std::string>> askedBy;
        std::size_t avatars;
        std::string names;
        std::string record;
    };
    // The record joins its parts with a middle dot and leaves out those that are absent. Three
    // askers become the first name plus 3 - 1 = 2 others, while a single asker is named alone. All
    // five credited people are named, but the avatars stop at three.
    const std::vector<Case> cases{
        {"nobody", 0, std::nullopt, std::nullopt, 0, "", "KV-24"},
        {"one", 1, 48, std::vector<std::string>{}, 1, "Maya Okafor", "KV-24 \u00B7 Pull request 48"},
        {"two", 2, std::nullopt, std::vector<std::string>{"Elena Marsh"}, 2, "Maya Okafor and Theo Lindqvist",
         "KV-24 \u00B7 Elena Marsh asked for it"},
        {"five", 5, 48, std::vector<std::string>{"Elena", "Oskar", "Ines"}, 3,
         "Maya Okafor, Theo Lindqvist, Priya Nair, Ana Ruiz and Ben Ito",
         "KV-24 \u00B7 Pull request 48 \u00B7 Elena and 2 others asked for it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto entry = bareTimelineEntry();
        entry.credit = timelineCredit(c.people, c.pullRequest);
        // The askers live on the share, so there must be one even in rows where nobody asked.
        entry.share = timelineShare(false);
        entry.share->askedBy = c.askedBy;
        // No sharing context is passed, yet the askers still appear: the record does not depend on
        // it, unlike the controls.
        const auto look = lookOf(entry);
        EXPECT_EQ(look.avatars, timelineCast(c.avatars));
        EXPECT_EQ(look.creditNames, c.names);
        EXPECT_EQ(look.creditRecord, c.record);
    }
}

TEST(TimelineEntryModel, TheSharingControlsFollowTheShare)
{
    const auto sharing = harbourSharing();
    const Instant sharedAt = at("2026-03-05T09:07:00Z");
    struct Case {
        const char* name;
        TimelineShare share;
        bool stopping;
        TimelineShareForm entryForm;
        TimelineShareForm smallForm;
        std::string entryTitle;
        bool primary;
        bool stopBusy;
    };
    // Only a list with at least one name makes the button primary. A missing list and an empty one
    // both leave it plain, so there is a row for each.
    auto asked = timelineShare(false);
    asked.askedBy = std::vector<std::string>{"Elena Marsh"};
    auto askedByNobody = timelineShare(false);
    askedByNobody.askedBy = std::vector<std::string>{};
    // Four viewers, more than the three avatars a credit row draws, to show that the marker hands
    // on the full list.
    auto seen = timelineShare(true, sharedAt);
    seen.seenBy = {"Elena Marsh", "Oskar Brandt", "Ines Duarte", "Tom Hale"};
    // The row that is shared without a date still expects the button: the marker needs the date as
    // well as the flag.
    const std::vector<Case> cases{
        {"not shared", timelineShare(false), false, TimelineShareForm::shareButton, TimelineShareForm::maintenanceLink,
         "Share with Harbour Hotels", false, false},
        {"asked for", asked, false, TimelineShareForm::shareButton, TimelineShareForm::maintenanceLink,
         "Share with Harbour Hotels", true, false},
        {"asked by nobody", askedByNobody, false, TimelineShareForm::shareButton,
         TimelineShareForm::maintenanceLink, "Share with Harbour Hotels", false, false},
        {"shared without a date", timelineShare(true), false, TimelineShareForm::shareButton,
         TimelineShareForm::maintenanceLink, "Share with Harbour Hotels", false, false},
        {"shared", seen, false, TimelineShareForm::marker, TimelineShareForm::marker, "Stop sharing", false, false},
        {"stopping", seen, true, TimelineShareForm::marker, TimelineShareForm::marker, "Stop sharing", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both looks come from the same share, so the rows show where an entry and a small fix
        // agree and where they part.
        const auto entry = entryShareLook(c.share, sharing, "KV-24", c.stopping);
        const auto small = smallFixShareLook(c.share, sharing, "KV-24", c.stopping);
        EXPECT_EQ(entry.form, c.entryForm);
        EXPECT_EQ(small.form, c.smallForm);
        EXPECT_EQ(entry.title, c.entryTitle);
        // The spoken form adds the identifier, as in "Share with Harbour Hotels KV-24", which
        // tells apart buttons that look the same on a page of many entries.
        EXPECT_EQ(entry.spokenTitle, c.entryTitle + " KV-24");
        EXPECT_EQ(entry.primary, c.primary);
        // Holds for the row that was asked for too: a request highlights the button of an entry,
        // never the link of a small fix.
        EXPECT_FALSE(small.primary);
        EXPECT_EQ(entry.stopBusy, c.stopBusy);
        EXPECT_EQ(small.stopBusy, c.stopBusy);
        EXPECT_EQ(small.seenBy, std::nullopt) << "a small fix never says who has seen it";
        // Only the marker tells who has seen the entry and since when, so these are compared for
        // the shared rows alone.
        if (c.entryForm == TimelineShareForm::marker) {
            EXPECT_EQ(entry.seenBy, c.share.seenBy);
            EXPECT_EQ(entry.sharedAt, sharedAt);
        }
        if (c.smallForm == TimelineShareForm::maintenanceLink) {
            EXPECT_EQ(small.spokenTitle, "Share as maintenance KV-24");
        }
    }
}

TEST(TimelineEntryModel, FactsThatSayNothingWasCheckedLeadWithAWarning)
{
    struct Case {
        std::string fact;
        TimelineFactLook look;
    };
    // Each look holds the warning flag, the warning sentence and the remaining text. Only certain
    // openings count, in upper or lower case: "Nothing was checked." is not one and stays plain. A
    // warning is cut after its first sentence and loses trailing spaces, while a plain fact stays
    // whole even when it has two sentences.
    const std::vector<Case> cases{
        {"Not tested on a phone. The layout was checked on a laptop.",
         {true, "Not tested on a phone.", "The layout was checked on a laptop."}},
        {"UNTESTED", {true, "UNTESTED", ""}},
        {"Not verified.", {true, "Not verified.", ""}},
        {"not yet checked against the old data. ", {true, "not yet checked against the old data.", ""}},
        {"Nothing was checked.", {false, "", "Nothing was checked."}},
        {"Agents' Tasks keep a group of their own. Really.",
         {false, "", "Agents' Tasks keep a group of their own. Really."}},
    };
    for (const auto& c : cases) EXPECT_EQ(timelineFactLook(c.fact), c.look) << c.fact;
}

TEST(TimelineEntryModel, HowToTryNumbersTheStepsAndShowsAnAddressOnlyWhenGiven)
{
    struct Case {
        const char* name;
        std::optional<ConcourseShareWording> wording;
        std::optional<std::string> tryUrl;
        std::string note;
        std::string spokenNote;
        std::optional<std::string> address;
    };
    // Only wording by a person reads "Edited"; a share that does not say who worded it counts as
    // written with the entry. The visible note ends in a separator dot that the spoken one drops.
    const std::vector<Case> cases{
        {"written", std::nullopt, std::nullopt, "Written with this entry \u00B7", "Written with this entry", std::nullopt},
        {"by claude", ConcourseShareWording::claude, std::string(), "Written with this entry \u00B7",
         "Written with this entry", std::nullopt},
        {"edited", ConcourseShareWording::person, std::string("https://test.example/sign-in"), "Edited \u00B7", "Edited",
         std::string("https://test.example/sign-in")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto share = timelineShare(true, std::nullopt, {"Open the page", "Sign in", "Look at the list"});
        share.wording = c.wording;
        share.tryUrl = c.tryUrl;
        const auto look = howToTryLook(share);
        EXPECT_EQ(look.note, c.note);
        EXPECT_EQ(look.spokenNote, c.spokenNote);
        // Numbered from the position in the list, one number per step. The extra parentheses are
        // needed because the macro would otherwise split its arguments at the commas inside the
        // braces.
        EXPECT_EQ(look.numbers, (std::vector<std::string>{"1.", "2.", "3."}));
        EXPECT_EQ(look.steps, share.steps);
        EXPECT_EQ(look.address, c.address);
    }
}

TEST(TimelineEntryModel, SmallFixesCountInWordsAndOpenOnlyCreditedTasks)
{
    // The counts sit on the edges of the rule: one is singular, twelve is the last number written
    // as a word and 13 is the first in digits.
    for (const auto& [count, heading] : std::vector<std::pair<std::size_t, std::string>>{
             {1, "One small fix"}, {3, "Three small fixes"}, {12, "Twelve small fixes"}, {13, "13 small fixes"}}) {
        std::vector<TimelineEntry> entries;
        for (std::size_t i = 0; i < count; ++i) entries.push_back(bareTimelineEntry(60 + static_cast<int>(i)));
        EXPECT_EQ(smallFixesLook(entries, std::nullopt, {}).heading, heading);
    }

    auto credited = bareTimelineEntry(60, "KV-60");
    credited.credit = timelineCredit(1);
    credited.share = timelineShare(true, at("2026-03-05T12:00:00Z"));
    auto plain = bareTimelineEntry(61, "KV-61");
    // Has a share but no credit. Its row still gets the maintenance link, whereas a full entry
    // without credit gets no controls.
    plain.share = timelineShare(false);
    const auto bare = bareTimelineEntry(62, "KV-62");
    // The last argument holds the ids of the tasks whose sharing is being stopped. Rows are
    // matched by task id, so 60 marks the first row only.
    const auto look = smallFixesLook({credited, plain, bare}, harbourSharing(), {60});
    // Has to stop the test on failure, because the checks below index up to row 2.
    ASSERT_EQ(look.rows.size(), 3u);
    EXPECT_TRUE(look.rows[0].opensTask);
    EXPECT_EQ(look.rows[0].help, "Open Task KV-60");
    EXPECT_FALSE(look.rows[1].opensTask);
    // Both shares are dereferenced next, so a missing one must end the test here.
    ASSERT_TRUE(look.rows[0].share && look.rows[1].share);
    EXPECT_TRUE(look.rows[0].share->stopBusy) << "Task 60 is stopping";
    EXPECT_EQ(look.rows[1].share->form, TimelineShareForm::maintenanceLink);
    EXPECT_FALSE(look.rows[2].share) << "no share, no controls";

    // Both entries carry a share, so the missing context is the only thing that can take their
    // controls away.
    for (const auto& row : smallFixesLook({credited, plain}, std::nullopt, {}).rows)
        EXPECT_FALSE(row.share) << "without sharing no row has controls";
}

TEST(TimelinePictureFit, APictureIsNeverEnlargedAndKeeps32PointsFree)
{
    struct Case {
        const char* name;
        QSizeF natural;
        QSizeF box;
        TimelinePictureFit fit;
    };
    // Each fit gives width, height, top and whether it overflows. The first picture is scaled to
    // 700 - 2 * 32 = 636 wide, so 318 high; centring would put it at 11, so the top is held at 32,
    // and 32 + 318 = 350 passes the box's 340. The second ends at 332 and does not overflow. The
    // third is centred at (340 - 100) / 2 = 120. A box of 40 leaves no width after the margins, so
    // the width stops at 1.
    const std::vector<Case> cases{
        {"wide, overflows", {2000, 1000}, {700, 340}, {636, 318, 32, true}},
        {"small, kept", {400, 300}, {700, 340}, {400, 300, 32, false}},
        {"short, centred", {400, 100}, {700, 340}, {400, 100, 120, false}},
        {"narrow box", {400, 100}, {40, 340}, {1, 0.25, 169.875, false}},
        {"no size", {0, 0}, {700, 340}, {0, 0, 0, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(TimelinePictureView::fit(c.natural, c.box), c.fit) << c.name;
}

} // namespace
} // namespace kestrove::test
