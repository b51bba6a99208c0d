/*
 * Checks the composer's decisions as plain functions, with no widget or transport: which offered
 * files are taken, when a question may be sent, whom a text mentions, and how the composer and its
 * file chips look. Small builders make the files, people, Task and Project, and tables of cases
 * compare results with expected values. The mention tests follow one path: candidate lists are
 * built from the Task and the Project, narrowed by the draft, chosen from, and resolved against
 * the final text.
 */
#include "Kestrove/Decisions/QuestionComposerModel.h"

#include "KestroveKit/Copy/CopyAskFiles.h"
#include "KestroveKit/Copy/CopyQuestions.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/WorkspaceError.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kestrove::test {
namespace {

using app::AskFile;
using State = app::AskFile::State;
namespace P = Tokens::Palette;

constexpr std::int64_t askLimit = 20 * 1024 * 1024;

AskFile askFile(std::string id, std::string name, State state = State::uploaded)
{
    AskFile file;
    file.id = std::move(id);
    file.filename = std::move(name);
    // Reads the stored filename because name has been moved from by now. The flag comes from the
    // code under test, so these files agree with its rule.
    file.isPicture = app::askFileIsPicture(file.filename);
    file.state = state;
    // Only an uploaded file gets a signed id: id 1 gives signed-1, while a failed or running one
    // leaves it empty.
    if (state == State::uploaded) file.signedId = "signed-" + file.id;
    return file;
}

// Fresh ids "n1", "n2", ... in order of making.
struct AskIds {
    int next = 0;
    std::string operator()() { return "n" + std::to_string(++next); }
};

TEST(AskFileIntakeTest, SizesAndCountsDecideWhatIsTakenAndEachNoticeShowsOnce)
{
    struct Case {
        const char* name;
        int held;
        std::vector<app::AskFileOffer> offers;
        std::vector<std::string> added;
        std::vector<std::string> notices;
    };
    const std::string size(Copy::Questions::fileTooLarge);
    const std::string count(Copy::Questions::fileLimit);
    // Twelve offers against a limit of ten: f1 to f10 are taken, f11 and f12 are refused with a
    // single notice.
    std::vector<app::AskFileOffer> twelve;
    std::vector<std::string> firstTen;
    for (int i = 1; i <= 12; ++i) {
        twelve.push_back({"f" + std::to_string(i) + ".txt", 10});
        if (i <= 10) firstTen.push_back("f" + std::to_string(i) + ".txt");
    }
    // An unknown size is let through, since there is nothing to compare. In the last case x.txt
    // meets the full count before y.mov meets the size limit, yet the size notice stands first:
    // the order is by kind and not by offer.
    const Case cases[] = {
        {"exactly the limit", 0, {{"big.mov", askLimit}}, {"big.mov"}, {}},
        {"one byte over", 0, {{"big.mov", askLimit + 1}}, {}, {size}},
        {"unknown size", 0, {{"odd", std::nullopt}}, {"odd"}, {}},
        {"twelve on an empty composer", 0, twelve, firstTen, {count}},
        {"two oversized and a good one", 0, {{"a.mov", askLimit + 5}, {"b.mov", askLimit * 2}, {"c.txt", 3}},
         {"c.txt"}, {size}},
        {"size before count", 10, {{"x.txt", 1}, {"y.mov", askLimit + 1}}, {}, {size, count}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AskFile> held;
        for (int i = 0; i < c.held; ++i) held.push_back(askFile("h" + std::to_string(i), "held.txt"));
        AskIds ids;
        // std::ref hands over ids itself and not a copy, so the numbering runs on in one counter.
        const auto intake = app::takeAskFiles(held, c.offers, std::ref(ids));
        std::vector<std::string> added;
        for (std::size_t i = static_cast<std::size_t>(c.held); i < intake.files.size(); ++i)
            added.push_back(intake.files[i].filename);
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(intake.notices, c.notices);
        ASSERT_EQ(intake.uploads.size(), c.added.size());
        for (std::size_t i = 0; i < intake.uploads.size(); ++i) {
            const auto& file = intake.files[static_cast<std::size_t>(c.held) + i];
            EXPECT_EQ(intake.uploads[i].fileId, file.id);
            // offer is an index into the offers as given, refused ones included: with two
            // oversized files before c.txt, its upload has offer 2.
            EXPECT_EQ(c.offers[intake.uploads[i].offer].filename, file.filename);
            EXPECT_EQ(file.state, State::uploading);
            EXPECT_FALSE(file.preview);
            EXPECT_FALSE(file.byteSize);
        }
    }
}

TEST(AskFileIntakeTest, AFileNamedLikeAFailedOneTakesItsPlaceWhateverTheCount)
{
    std::vector<AskFile> held;
    for (int i = 0; i < 10; ++i) held.push_back(askFile("h" + std::to_string(i), "f" + std::to_string(i) + ".txt"));
    held[4].state = State::failed;
    held[4].signedId.clear();
    AskIds ids;
    // F4.txt differs in case, so it replaces nothing and meets the full count. The first f4.txt
    // takes the failed file's place, which leaves the number at ten, and the last offer is then
    // refused like F4.txt.
    const auto intake = app::takeAskFiles(held, {{"F4.txt", 1}, {"f4.txt", 1}, {"f4.txt", 1}}, std::ref(ids));
    ASSERT_EQ(intake.files.size(), 10u);
    // Only the exact name replaces; the second "f4.txt" finds no failed file any more.
    EXPECT_EQ(intake.files[4].filename, "f4.txt");
    EXPECT_EQ(intake.files[4].state, State::uploading);
    // Ids go out in order, so n2 shows that one had already been drawn when this file got its own.
    EXPECT_EQ(intake.files[4].id, "n2");
    EXPECT_EQ(intake.files[5].id, "h5");
    ASSERT_EQ(intake.uploads.size(), 1u);
    EXPECT_EQ(intake.uploads[0].fileId, "n2");
    EXPECT_EQ(intake.uploads[0].offer, 1u);
    EXPECT_EQ(intake.notices, std::vector<std::string>{std::string(Copy::Questions::fileLimit)});
}

TEST(AskFileIntakeTest, APictureIsKnownByItsNameAlone)
{
    // Letter case does not matter, a bare png without a dot is no extension, and only the last
    // extension counts, so archive.png.zip is not a picture.
    const std::pair<const char*, bool> cases[] = {
        {"whiteboard.png", true}, {"IMG_0042.JPG", true}, {"diagram.svg", true}, {"scan.heic", true},
        {"launch-notes.pdf", false}, {"png", false},     {"notes.txt", false},   {"archive.png.zip", false},
    };
    for (const auto& [name, picture] : cases) EXPECT_EQ(app::askFileIsPicture(name), picture) << name;
}

TEST(QuestionSendRuleTest, WhatHoldsASendBackAndWhatTheActionBarSays)
{
    const std::string waits(Copy::Questions::askWaitsForUpload);
    const std::string failed(Copy::Questions::uploadFailed);
    struct Case {
        const char* name;
        std::string draft;
        std::vector<State> files;
        bool sending;
        std::optional<std::string> edited;
        bool canSend;
        // What the action bar says, worked out from the files alone, so a blank or already sending
        // draft gives no text.
        std::optional<std::string> status;
    };
    // A failed file is reported even with another still uploading, as waiting alone would not
    // clear it. In the unchanged edit both texts lose their outer blanks and become Ready?, so
    // there is nothing to save.
    const Case cases[] = {
        {"words", "Ready?", {}, false, std::nullopt, true, std::nullopt},
        {"blank", " \n\t ", {}, false, std::nullopt, false, std::nullopt},
        {"sending", "Ready?", {}, true, std::nullopt, false, std::nullopt},
        {"uploaded files", "Ready?", {State::uploaded, State::uploaded}, false, std::nullopt, true, std::nullopt},
        {"an upload runs", "Ready?", {State::uploaded, State::uploading}, false, std::nullopt, false, waits},
        {"a failed file wins over a running one", "Ready?", {State::uploading, State::failed}, false, std::nullopt,
         false, failed},
        {"files but no words", "", {State::uploaded}, false, std::nullopt, false, std::nullopt},
        {"edit unchanged but for blanks", "  Ready?\n", {}, false, "Ready? ", false, std::nullopt},
        {"edit changed", "Ready now?", {}, false, "Ready?", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AskFile> files;
        for (std::size_t i = 0; i < c.files.size(); ++i) files.push_back(askFile(std::to_string(i), "a.txt", c.files[i]));
        EXPECT_EQ(app::questionCanSend(c.draft, files, c.sending, c.edited), c.canSend);
        EXPECT_EQ(app::askStatusText(files), c.status);
    }
}

TEST(QuestionSendRuleTest, EscapeClosesOnlyAnEmptyComposerAndOnlyUploadedFilesAreSent)
{
    // A draft of blanks counts as empty, but a single attached file keeps the composer open even
    // without words.
    EXPECT_TRUE(app::escapeCancelsComposer(" \n ", {}));
    EXPECT_FALSE(app::escapeCancelsComposer("a", {}));
    EXPECT_FALSE(app::escapeCancelsComposer("", {askFile("1", "a.txt")}));

    const std::vector<AskFile> files{askFile("1", "a.txt"), askFile("2", "b.txt", State::failed),
                                     askFile("3", "c.png")};
    EXPECT_EQ(app::askSignedIds(files), (std::vector<std::string>{"signed-1", "signed-3"}));
}

TEST(QuestionSendRuleTest, OnlyRefusalsFixedByRewordingStandUnderTheField)
{
    // Each refusal has status 422 and the same message, so only the code can make the outcomes
    // differ.
    const auto refusal = [](std::string code) {
        return std::make_exception_ptr(WorkspaceError::api(APIError(422, std::move(code), "Say who should answer.")));
    };
    using Shown = app::QuestionSendFailure::Shown;
    for (const char* code : {"mention_needed", "no_agent", "edit_window_closed"})
        EXPECT_EQ(app::questionSendFailure(refusal(code)),
                  (app::QuestionSendFailure{Shown::underField, "Say who should answer."}))
            << code;
    EXPECT_EQ(app::questionSendFailure(refusal("forbidden")).shown, Shown::reported);
    EXPECT_EQ(app::questionSendFailure(std::make_exception_ptr(WorkspaceError::offline())).shown, Shown::reported);
    // An exception that is no WorkspaceError goes to a toast with its what() text.
    EXPECT_EQ(app::questionSendFailure(std::make_exception_ptr(std::runtime_error("Disk full"))),
              (app::QuestionSendFailure{Shown::toast, "Disk full"}));
}

// ---- Mentions ----

Person mentionPerson(std::int64_t id, std::string name, ActorKind kind = ActorKind::human)
{
    // The initials are the first byte of the name, so a name given here must begin with a plain
    // ASCII letter: Zoë gives Z, but a leading Ø would be cut in half.
    return Person{id, name, name.substr(0, 1), kind};
}

TaskDetail mentionTask(bool inProgress)
{
    TaskDetail task;
    task.id = 4201;
    task.projectId = 17;
    // The stage alone decides whether the agent is offered; executionAgent is set either way.
    task.stage.category = inProgress ? StageCategory::inProgress : StageCategory::ready;
    task.primaryOwner = mentionPerson(7, "Ada Lovelace");
    task.coOwners = {mentionPerson(8, "Grace Hopper"), mentionPerson(9, "Lin Wei")};
    // The same person as the primary owner, so the lists also show that nobody appears twice.
    task.executionOwner = mentionPerson(7, "Ada Lovelace");
    task.executionAgent = ExecutionAgent{"Claude Code"};
    return task;
}

ProjectDetail mentionProject()
{
    ProjectDetail project;
    project.id = 17;
    // Not in name order, so a sorted result cannot come from the member order. Build Bot is an
    // agent among the members and is expected in neither list.
    project.members = {
        {1, mentionPerson(8, "Grace Hopper"), ProjectRole::member},  // also a co-owner
        {2, mentionPerson(12, "Zoë Ørsted"), ProjectRole::member},
        {3, mentionPerson(13, "Build Bot", ActorKind::agent), ProjectRole::member},
        {4, mentionPerson(11, "Björn Ek"), ProjectRole::lead},
        {5, mentionPerson(20, "Mara Quint"), ProjectRole::guest},
        {6, mentionPerson(9, "Lin Wei"), ProjectRole::member},  // the signed-in user
    };
    return project;
}

std::vector<std::string> mentionNames(const std::vector<MentionCandidate>& candidates)
{
    std::vector<std::string> names;
    for (const auto& candidate : candidates)
        names.push_back(candidate.mentionName() + (candidate.role ? " (" + *candidate.role + ")" : ""));
    return names;
}

TEST(QuestionMentionTest, TheTasksPeopleComeFirstThenTheTeamAndGuestsByNameNeverTheUser)
{
    const auto project = mentionProject();
    // 9 is the signed-in user's id. Lin Wei has it both as co-owner and as member, and is left out
    // of both lists.
    const auto lists = app::questionCandidateLists(mentionTask(true), &project, {}, 9);
    EXPECT_EQ(mentionNames(lists.lead),
              (std::vector<std::string>{"everyone (Everyone on the Project, guests included)", "Claude Code (Execution Owner)", "Ada Lovelace (Primary Owner)",
                                        "Grace Hopper (Co-owner)"}));
    // Grace Hopper is a member too but stays only in the lead list. The guest is sorted among the
    // rest by name, and Björn comes before Mara although he is fourth in the Project.
    EXPECT_EQ(mentionNames(lists.other),
              (std::vector<std::string>{"Björn Ek", "Mara Quint (Guest)", "Zoë Ørsted"}));

    // Without the Project the company's humans stand in; no agent before the Task is in progress.
    const auto company = app::questionCandidateLists(
        mentionTask(false), nullptr,
        {mentionPerson(30, "Quinn"), mentionPerson(31, "Robo", ActorKind::agent), mentionPerson(9, "Lin Wei")},
        std::nullopt);
    // With no user id given, nobody is left out as the user: Lin Wei is listed as co-owner, and
    // the company's entry for the same id is not repeated. Robo is dropped as an agent.
    EXPECT_EQ(mentionNames(company.lead), (std::vector<std::string>{"everyone (Everyone on the Project, guests included)", "Ada Lovelace (Primary Owner)",
                                                                    "Grace Hopper (Co-owner)", "Lin Wei (Co-owner)"}));
    EXPECT_EQ(mentionNames(company.other), std::vector<std::string>{"Quinn"});
}

TEST(QuestionMentionTest, ThePanelNarrowsAsTheNameIsTypedAndClosesWithoutAMatch)
{
    const auto project = mentionProject();
    const auto lists = app::questionCandidateLists(mentionTask(true), &project, {}, 9);
    MentionPickerState picker;
    struct Case {
        const char* draft;
        // Unset means that the panel is closed, which is not the same as an open panel with no
        // rows.
        std::optional<std::vector<std::string>> rows;
    };
    // Matching ignores case and accents and reaches later words of a name: zoe finds Zoë and HOP
    // finds Hopper. The @ must start the text or follow a blank or line break, so mail@ad opens
    // nothing, and a line break after the name ends the mention.
    const Case cases[] = {
        {"@", std::vector<std::string>{"everyone", "Claude Code", "Ada Lovelace", "Grace Hopper", "Björn Ek",
                                       "Mara Quint", "Zoë Ørsted"}},
        {"Ask\n@", std::vector<std::string>{"everyone", "Claude Code", "Ada Lovelace", "Grace Hopper", "Björn Ek",
                                            "Mara Quint", "Zoë Ørsted"}},
        {"Ask @zoe", std::vector<std::string>{"Zoë Ørsted"}},
        {"Ask @Ørs", std::vector<std::string>{"Zoë Ørsted"}},
        {"Ask @HOP", std::vector<std::string>{"Grace Hopper"}},
        {"Ask @bjo", std::vector<std::string>{"Björn Ek"}},
        {"mail@ad", std::nullopt},
        {"Ask @nobody", std::nullopt},
        {"Ask @Ada\nmore", std::nullopt},
        {"Ask", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draft);
        const auto rows = app::shownMentionRows(picker, c.draft, lists);
        ASSERT_EQ(rows.has_value(), c.rows.has_value());
        if (!rows) continue;
        std::vector<std::string> names;
        for (const auto& candidate : app::joinedMentionRows(*rows)) names.push_back(candidate.mentionName());
        EXPECT_EQ(names, *c.rows);
        EXPECT_EQ(app::mentionRowCount(*rows), c.rows->size());
    }
    // Closed with Escape, it stays closed for the same mention and opens for the next.
    picker.close("Ask @gr");
    EXPECT_FALSE(app::shownMentionRows(picker, "Ask @gra", lists));
    // The new @ at the end begins another mention, which lifts the earlier close.
    picker.textChanged("Ask @grace and @");
    EXPECT_TRUE(app::shownMentionRows(picker, "Ask @grace and @", lists));
}

TEST(QuestionMentionTest, ChoosingCompletesTheNameAndTheFinalTextDecidesWhoIsMentioned)
{
    const auto project = mentionProject();
    const auto lists = app::questionCandidateLists(mentionTask(true), &project, {}, 9);
    // Index 1 is the agent and 3 is Grace, after everyone at 0 and Ada at 2; this holds because
    // the Task is in progress.
    const auto& agent = lists.lead[1];
    const auto& grace = lists.lead[3];

    auto choice = app::chooseQuestionMention("Can @cla", {}, agent);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->draft, "Can @Claude Code ");
    // Carries the first result on: its draft and its chosen list go in, and only the last,
    // unfinished mention is completed.
    choice = app::chooseQuestionMention(choice->draft + "and @gr", choice->chosen, grace);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->draft, "Can @Claude Code and @Grace Hopper ");
    EXPECT_EQ(mentionNames(choice->chosen),
              (std::vector<std::string>{"Claude Code (Execution Owner)", "Grace Hopper (Co-owner)"}));
    // No mention being typed: nothing changes.
    EXPECT_FALSE(app::chooseQuestionMention("Done", choice->chosen, grace));
    auto again = app::chooseQuestionMention("@Gr", choice->chosen, grace);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->chosen.size(), 2u) << "a candidate is chosen once";

    // A person chosen earlier resolves even when no longer listed; one deleted from the text does not.
    auto chosen = choice->chosen;
    // In neither the Task nor the Project, so only the chosen list can make this name known.
    MentionCandidate oldHand;
    oldHand.personId = 55;
    oldHand.name = "Old Hand";
    oldHand.initials = "OH";
    chosen.push_back(oldHand);
    // Chosen candidates come first, then those from the lists that are not there yet; Grace is in
    // both and is counted once.
    const auto known = app::knownMentionCandidates(chosen, lists);
    EXPECT_EQ(known.front().mentionName(), "Claude Code");
    EXPECT_EQ(std::count_if(known.begin(), known.end(),
                            [](const MentionCandidate& c) { return c.mentionName() == "Grace Hopper"; }),
              1);
    struct Case {
        const char* body;
        // In order: the ids of the people, whether the agent is mentioned, whether everyone is.
        app::QuestionMentions mentions;
    };
    // known has Grace and Old Hand throughout, but a person counts only if the text names them. A
    // name must end where the word ends, so Grace Hoppers gives nobody, and an @ straight after a
    // letter is no mention.
    const Case cases[] = {
        {"Can @Claude Code and @Grace Hopper check?", {{8}, true, false}},
        {"Can @Claude Code check?", {{}, true, false}},
        {"@Old Hand, @Björn Ek and @everyone?", {{55, 11}, false, true}},
        {"@Grace Hoppers is not a name", {{}, false, false}},
        {"mail@Grace Hopper", {{}, false, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::resolveQuestionMentions(c.body, known), c.mentions) << c.body;
}

// ---- Looks ----

// The composer's state as the look reads it; `files` must outlive the look's computing.
app::QuestionComposerInputs lookInputs(bool open, const std::vector<AskFile>& files,
                                       const std::function<void(app::QuestionComposerInputs&)>& bend = {})
{
    app::QuestionComposerInputs inputs;
    inputs.open = open;
    // Keeps the address and not a copy, which is why the tests pass named vectors and not
    // temporaries.
    inputs.files = &files;
    // Runs last so that it can override the defaults; an empty function is skipped, since calling
    // one throws.
    if (bend) bend(inputs);
    return inputs;
}

TEST(QuestionComposerLookTest, EachFaceShowsItsStateInFillBorderAndButtons)
{
    struct Case {
        const char* name;
        app::QuestionComposerInputs inputs;
        ThemedColor fill;
        ThemedColor border;
        double width;
    };
    const std::vector<AskFile> none;
    // A drag turns the border to the focus colour at width 2 in both faces, but only the open
    // editor also changes its fill. Hovering does the reverse on the prompt: new fill, same
    // border.
    const Case cases[] = {
        {"prompt at rest", lookInputs(false, none), P::surface, P::line, 1},
        {"prompt hovered", lookInputs(false, none, [](auto& i) { i.hovered = true; }), P::raised, P::line, 1},
        {"prompt under a drag", lookInputs(false, none, [](auto& i) { i.dropping = true; }), P::surface, P::focus, 2},
        {"editor at rest", lookInputs(true, none), P::surface, P::line, 1},
        {"editor focused", lookInputs(true, none, [](auto& i) { i.focused = true; }), P::surface, P::focus, 2},
        {"editor under a drag", lookInputs(true, none, [](auto& i) { i.dropping = true; }), P::accentWash, P::focus,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto look = app::questionComposerLook(c.inputs);
        EXPECT_EQ(look.fill, c.fill);
        EXPECT_EQ(look.border, c.border);
        EXPECT_EQ(look.borderWidth, c.width);
    }

    const std::vector<AskFile> uploading{askFile("1", "a.png", State::uploading)};
    // The draft has words, so it is the running upload that disables sending. The upload's status
    // and the problem text are shown together.
    auto asking = app::questionComposerLook(lookInputs(true, uploading, [](auto& i) {
        i.draft = "Ready?";
        i.problem = "Say who";
        i.hasAccount = true;
    }));
    EXPECT_TRUE(asking.showsAttach);
    EXPECT_TRUE(asking.showsFiles);
    EXPECT_TRUE(asking.showsAvatar);
    EXPECT_EQ(asking.spacing, 12);
    EXPECT_EQ(asking.sendTitle, "Ask");
    EXPECT_FALSE(asking.sendEnabled);
    EXPECT_EQ(asking.status, std::string(Copy::Questions::askWaitsForUpload));
    EXPECT_EQ(asking.problem, "Say who");

    // Setting editedBody is what turns the composer into an edit: no attaching, tighter spacing,
    // and Save in place of Ask. Sending is enabled because the draft differs from that body.
    const auto editing = app::questionComposerLook(lookInputs(true, none, [](auto& i) {
        i.editedBody = "Ready?";
        i.draft = "Ready now?";
    }));
    EXPECT_FALSE(editing.showsAttach);
    EXPECT_FALSE(editing.showsAvatar);
    EXPECT_EQ(editing.spacing, 10);
    EXPECT_EQ(editing.sendTitle, "Save");
    EXPECT_TRUE(editing.sendEnabled);

    // The prompt row's button never sends.
    EXPECT_FALSE(app::questionComposerLook(lookInputs(false, none, [](auto& i) { i.draft = "Ready?"; })).sendEnabled);
}

TEST(AskFileChipLookTest, EachStateReadsAndSpeaksItsOwnWay)
{
    using Overlay = app::AskFileChipLook::Overlay;
    struct Case {
        const char* name;
        AskFile file;
        Overlay overlay;
        // 0 hides the preview, 1 shows it in full, and 0.35 dims it under the progress overlay.
        double opacity;
        std::string status;
        std::string accessible;
        std::string help;
    };
    auto uploaded = askFile("1", "launch-notes.pdf");
    uploaded.byteSize = 2'400'000;
    auto withPreview = askFile("2", "board.png");
    withPreview.preview = QImage(4, 4, QImage::Format_ARGB32);
    auto previewing = withPreview;
    previewing.state = State::uploading;
    // An uploading file shows progress even when it has a preview. Once uploaded, a preview
    // removes the overlay, and a file without one gets the photo overlay.
    const Case cases[] = {
        {"uploaded file", uploaded, Overlay::photo, 0, "2.4 MB", "File launch-notes.pdf, attached",
         "launch-notes.pdf"},
        {"uploading file", askFile("3", "plan.txt", State::uploading), Overlay::progress, 0, "Uploading",
         "File plan.txt, Uploading", "plan.txt"},
        {"failed picture", askFile("4", "sketch.jpg", State::failed), Overlay::failed, 0, "Not uploaded",
         "Picture sketch.jpg, not uploaded", "sketch.jpg didn't upload. Remove it or attach it again."},
        {"uploaded picture without a preview", askFile("5", "fake.png"), Overlay::photo, 0, "",
         "Picture fake.png, attached", "fake.png"},
        {"uploaded picture with a preview", withPreview, Overlay::none, 1, "", "Picture board.png, attached",
         "board.png"},
        {"picture uploading with its preview", previewing, Overlay::progress, 0.35, "Uploading",
         "Picture board.png, Uploading", "board.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto look = app::askFileChipLook(c.file);
        EXPECT_EQ(look.picture, c.file.isPicture);
        EXPECT_EQ(look.overlay, c.overlay);
        EXPECT_EQ(look.previewOpacity, c.opacity);
        EXPECT_EQ(look.status, c.status);
        EXPECT_EQ(look.accessibleName, c.accessible);
        EXPECT_EQ(look.help, c.help);
        EXPECT_EQ(look.removeLabel, "Remove " + c.file.filename);
        EXPECT_EQ(look.statusColour, c.file.state == State::failed ? P::error : P::text3);
    }
}

TEST(AskFileChipLookTest, SizesReadAsTheFileBrowserWritesThem)
{
    // Units step by 1000 and not 1024. 1,499 bytes round down to 1 KB; 999,500 would round to 1000
    // KB and so moves up to 1 MB. A closing zero is dropped: 20,971,520 is 20.97 MB, rounds to
    // 21.0 and reads 21 MB, while GB keeps two decimals in 1.25.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "Zero KB"},      {1, "1 byte"},         {999, "999 bytes"},     {1000, "1 KB"},
        {1499, "1 KB"},      {184'220, "184 KB"},   {999'499, "999 KB"},    {999'500, "1 MB"},
        {2'400'000, "2.4 MB"}, {20'971'520, "21 MB"}, {1'250'000'000, "1.25 GB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(Copy::AskFiles::fileSize(bytes), text) << bytes;
}

} // namespace
} // namespace kestrove::test
