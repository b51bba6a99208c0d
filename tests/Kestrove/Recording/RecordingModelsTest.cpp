/*
 * Checks what the recording views show and decide by calling their model functions with hand-built
 * records and comparing the returned faces, steps and texts. Small builders supply a Project
 * summary, a repository folder and a fully recorded Project, and tables of cases cover the states
 * that differ in several fields at once. No state is shared between tests, and times are passed in
 * as fixed instants. Two tests build the real tiles widget instead, because what a screen reader
 * hears can't be seen in the model.
 */
#include "Kestrove/Recording/RecordThisMacSheetModel.h"
#include "Kestrove/Recording/RecordingLook.h"
#include "Kestrove/Recording/RecordingSignalPillModel.h"
#include "Kestrove/Recording/RepositoryLinkSectionModel.h"
#include "Kestrove/Recording/WhereWorkHappensSheetModel.h"
#include "Kestrove/Recording/WorkPlaceBannerModel.h"
#include "Kestrove/Recording/WorkPlaceTiles.h"
#include "Kestrove/Recording/WorkPlaceTilesModel.h"
#include "KestroveKit/Copy/CopyRecording.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"
#include "KestroveKit/Copy/CopyWorkPlace.h"
#include "KestroveKit/Records/MacRecording.h"
#include "KestroveKit/Records/ProjectAgentApp.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/support/TestTime.h"

#include <QAbstractButton>
#include <QLabel>
#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace app;
namespace RCol = RecordingColor;
using Kind = RecordingRowState::Kind;
using Tile = WorkPlaceChoice::Tile;

// Summaries differ by id alone, which is what the set of set-up Projects refers to in the closing
// test.
ProjectSummary summary(std::int64_t id)
{
    ProjectSummary project;
    project.id = id;
    project.key = "KV";
    project.name = "Kestrel";
    return project;
}

// The arguments run remote, GitHub name, marker key, which isn't the member order of
// RepositoryFolder, where the remote comes last. So folder("r", "a/b", "KV") has remote r, GitHub
// name a/b and a marker for KV, and passing nullopt first gives a repository without a remote.
RepositoryFolder folder(std::optional<std::string> remote = "git@github.com:acme/app.git",
                        std::optional<std::string> github = "acme/app", std::optional<std::string> linked = {})
{
    return RepositoryFolder{"/home/ada/code/app", std::move(github), std::move(linked), std::move(remote)};
}

// ---- Record-this-computer sheet --------------------------------------------------------------

TEST(RecordThisMacSheetModel, EachRowStateShowsItsIconDetailAndControls)
{
    // Everything a row shows for one state. An empty optional means the row must leave that part
    // out, not show it blank.
    struct Case {
        RecordingRowState state;
        std::string symbol;
        std::optional<std::string> path;
        std::optional<std::string> detail;
        std::optional<std::string> trailing;
        bool skip, choose, selectable;
    };
    const std::string notOnThisMac(Copy::Recording::notOnThisMac);
    // The rows are read with /home/ada as home, so /home/ada/app shortens to ~/app while /srv/app,
    // outside it, stays whole. The first case also shows that keeping existing hooks adds to the
    // path line and leaves the detail alone.
    const std::vector<Case> cases = {
        {RecordingRowState::recording("/home/ada/code/app", true, "Hook added."), "checkmark.circle",
         "~/code/app \u00B7 kept your existing hooks", "Hook added.", "Recording", false, false, true},
        {RecordingRowState::manual("/srv/app", std::nullopt), "exclamationmark.circle", "/srv/app", std::nullopt,
         "Add one line", false, false, true},
        {RecordingRowState::ready("/home/ada/app"), "circle.dashed", "~/app", "Records when you press Done",
         std::nullopt, true, true, false},
        {RecordingRowState::problem("It failed."), "exclamationmark.octagon", std::nullopt, "It failed.", std::nullopt,
         false, true, true},
        {RecordingRowState::needsFolder(), "circle.dashed", std::nullopt, notOnThisMac, std::nullopt, true, true,
         false},
        {RecordingRowState::skipped(), "circle.dashed", std::nullopt, std::string(Copy::Recording::skippedOnThisMac),
         std::nullopt, false, true, false},
    };
    for (const auto& c : cases) {
        // Several states share the circle.dashed symbol, so the detail is added to tell them apart
        // when a case fails.
        SCOPED_TRACE(c.symbol + " " + c.detail.value_or(""));
        const auto face = recordingRowFace(c.state, "/home/ada");
        EXPECT_EQ(face.symbol, c.symbol);
        EXPECT_EQ(face.pathLine, c.path);
        EXPECT_EQ(face.detail, c.detail);
        EXPECT_EQ(face.trailingText, c.trailing);
        EXPECT_EQ(face.offersSkip, c.skip);
        EXPECT_EQ(face.offersChoose, c.choose);
        EXPECT_EQ(face.selectable, c.selectable);
    }
    // The colour isn't part of the table; it is checked for the problem state alone.
    EXPECT_EQ(recordingRowFace(RecordingRowState::problem("x"), "/h").detailColour, RCol::red);
}

// Probes both sides of the limit: five rows still stack and the sixth starts scrolling. No rows at
// all is a layout of its own.
TEST(RecordThisMacSheetModel, RowsStackUpToFiveAndScrollFromSix)
{
    EXPECT_EQ(recordingRowsLayout(0), RecordingRowsLayout::none);
    EXPECT_EQ(recordingRowsLayout(5), RecordingRowsLayout::stack);
    EXPECT_EQ(recordingRowsLayout(6), RecordingRowsLayout::scrolling);
}

// A move is a question about replacing the server the tool already points to, so it needs both a
// different server and something to set up, either a ready row or clones.
TEST(RecordThisMacSheetModel, DoneAsksAboutAMoveOnlyWhenItWouldSetSomethingUp)
{
    const std::vector<RecordingSheetRow> ready = {{summary(1), RecordingRowState::ready("/a")}};
    const std::vector<RecordingSheetRow> skipped = {{summary(1), RecordingRowState::skipped()}};
    const std::optional<std::string> elsewhere = "https://old.example.test";
    const std::string here = "https://app.example.test";
    using Step = RecordingDone::Step;
    struct Case {
        bool running, clones;
        // Points at one of the lists above, which outlive the table, so cases can share rows
        // without copying them.
        const std::vector<RecordingSheetRow>* rows;
        std::optional<std::string> tool;
        Step step;
    };
    // Read from the top: a run in progress beats everything else. Skipped rows without clones have
    // nothing to set up, so the other server doesn't matter, but clones alone are enough to ask.
    // With a ready row, the same server or no server at all goes straight to running.
    const std::vector<Case> cases = {
        {true, true, &ready, elsewhere, Step::nothing},
        {false, false, &skipped, elsewhere, Step::run},
        {false, true, &skipped, elsewhere, Step::askMove},
        {false, false, &ready, elsewhere, Step::askMove},
        {false, false, &ready, here, Step::run},
        {false, true, &ready, std::nullopt, Step::run},
    };
    for (const auto& c : cases) {
        const auto done = recordingDone(c.running, c.clones, *c.rows, c.tool, here);
        EXPECT_EQ(done.step, c.step);
        // The move's details come with the question and are absent for the other steps.
        EXPECT_EQ(done.move.has_value(), c.step == Step::askMove);
    }
    EXPECT_EQ(recordingDone(false, true, ready, elsewhere, here).move,
              (RecordingServer::Move{"old.example.test", "app.example.test"}));
}

// Starts from one case that closes and then changes one thing at a time: the last flag, a note,
// and a row that still needs a line added by hand.
TEST(RecordThisMacSheetModel, TheSheetClosesOnlyWhenEverySetUpRowRecordsWithoutANote)
{
    const std::set<std::int64_t> setUp = {1};
    // Project 2 is skipped but isn't in the set-up set, so it doesn't hold the sheet open.
    const std::vector<RecordingSheetRow> recorded = {{summary(1), RecordingRowState::recording("/a", false, {})},
                                                     {summary(2), RecordingRowState::skipped()}};
    const std::vector<RecordingSheetRow> manual = {{summary(1), RecordingRowState::manual("/a", {})}};
    EXPECT_TRUE(closesAfterRun(setUp, recorded, std::nullopt, true));
    EXPECT_FALSE(closesAfterRun(setUp, recorded, std::nullopt, false));
    EXPECT_FALSE(closesAfterRun(setUp, recorded, std::string("Clones failed."), true));
    EXPECT_FALSE(closesAfterRun(setUp, manual, std::nullopt, true));
    // With nothing set up in this run, the manual row isn't looked at and the sheet closes.
    EXPECT_TRUE(closesAfterRun({}, manual, std::nullopt, true));
}

// ---- Pill and popover ------------------------------------------------------------------------

ProjectDetail recordedProject()
{
    // Id 4 has to match the key used in the recording memory below, or the popover would find no
    // folder.
    ProjectDetail project;
    project.id = 4;
    project.repositoryRemote = "git@github.com:acme/app.git";
    project.lastPush = ProjectLastPush{at("2026-03-05T09:00:00Z"), std::nullopt, "KV-12"};
    ProjectWork work;
    work.pushesThisWeek = 3;
    project.work = work;
    ProjectAgentApp paper;
    paper.key = "paper";
    paper.name = "Paper";
    paper.enabled = true;
    paper.lastRecordedAt = at("2026-03-05T08:00:00Z");
    paper.lastTask = ProjectAgentAppTaskRef{"KV-3", "Landing page"};
    // A copy of the enabled app with its recorded task kept, so being switched off is the reason
    // it must be missing from the popover.
    ProjectAgentApp off = paper;
    off.key = "figma";
    off.enabled = false;
    // Copied from the first app and not from the disabled one, so it stays enabled. Clearing both
    // the time and the task makes it an app that has recorded nothing yet.
    ProjectAgentApp fresh = paper;
    fresh.key = "canva";
    fresh.name = "Canva";
    fresh.lastRecordedAt.reset();
    fresh.lastTask.reset();
    project.agentApps = std::vector<ProjectAgentApp>{paper, off, fresh};
    return project;
}

TEST(RecordingSignalPillModel, ThePopoverListsTheCodeLineAndEnabledDesignApps)
{
    MacRecording memory;
    memory.folders[4] = RecordedFolder{"/home/ada/app", std::nullopt, false, std::nullopt};
    const auto content = recordingPopoverContent(recordedProject(), memory);
    EXPECT_EQ(content.commits, 3);
    EXPECT_EQ(content.folder, "/home/ada/app");
    // Three apps go in and two come out: the disabled one is dropped and the others keep their
    // order.
    ASSERT_EQ(content.designs.size(), 2u);
    EXPECT_EQ(content.designs[0].task, "KV-3");

    // A fixed answer for any time, so the expected texts below don't depend on a clock.
    const auto ago = [](Instant) { return std::string("1 hr. ago"); };
    const auto lines = recordingPopoverLines(content, ago);
    // One code line followed by one line for each of the two design apps.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].code);
    EXPECT_EQ(lines[0].title, "git@github.com:acme/app.git");
    // The code line carries the folder on this computer first and the last push after it.
    EXPECT_EQ(lines[0].lines, (std::vector<std::string>{"/home/ada/app", "Last push 1 hr. ago"}));
    EXPECT_EQ(lines[1].title, "Design \u00B7 Paper \u00B7 last design 1 hr. ago, on KV-3");
    EXPECT_EQ(lines[2].title, "Design \u00B7 Canva \u00B7 nothing yet");

    // Without a remote there is no code line, even though the folder and the last push are still
    // in the content. With the designs cleared too, nothing is left to list.
    auto noRemote = content;
    noRemote.remote.reset();
    noRemote.designs.clear();
    EXPECT_TRUE(recordingPopoverLines(noRemote, ago).empty());
}

TEST(RecordingSignalPillModel, TheTitleCountsCommitsOnlyWhileRecording)
{
    RecordingPopoverContent content;
    const auto ago = [](Instant) { return std::string("just now"); };
    const auto recording = RecordingSignal::recording(at("2026-03-05T09:59:40Z"), std::nullopt);
    // No commit count has been set yet, so the title falls back to the time of the last push.
    EXPECT_EQ(recordingPopoverTitle(recording, content, ago), "Recording \u00B7 last push just now");
    content.commits = 1;
    // One is written as "1 commit" and two as "2 commits"; once there is a count, it replaces the
    // push time.
    EXPECT_EQ(recordingPopoverTitle(recording, content, ago), "Recording \u00B7 1 commit this week");
    content.commits = 2;
    EXPECT_EQ(recordingPopoverTitle(recording, content, ago), "Recording \u00B7 2 commits this week");
    // The content still says 2 commits here, but a stopped signal leaves them out of its title.
    EXPECT_EQ(recordingPopoverTitle(RecordingSignal::plain(RecordingSignal::Kind::stopped), content, ago),
              "Recording stopped");
    EXPECT_EQ(recordingPopoverTitle(RecordingSignal::plain(RecordingSignal::Kind::none), content, ago), "");
}

// Thirty seconds on either side of now reads as just now, so a server clock running slightly ahead
// doesn't produce a time in the future. A difference of exactly 60 seconds is already outside.
TEST(RecordingSignalPillModel, AgoTextIsJustNowWithinAMinuteEitherWay)
{
    const auto now = at("2026-03-05T10:00:00Z");
    EXPECT_EQ(agoText(at("2026-03-05T09:59:30Z"), now), "just now");
    EXPECT_EQ(agoText(at("2026-03-05T10:00:30Z"), now), "just now");
    EXPECT_NE(agoText(at("2026-03-05T09:59:00Z"), now), "just now");
}

TEST(RecordingSignalPillModel, EachSignalHasItsMarkColoursAndBorder)
{
    using K = RecordingSignal::Kind;
    // One pill's look. The filled flag stands for two results: whether there is a fill colour, and
    // how strong the border is.
    struct Case {
        K kind;
        RecordingMarkShape mark;
        ThemedColor markColour;
        bool filled, dashed;
    };
    const std::vector<Case> cases = {
        {K::recording, RecordingMarkShape::dot, RCol::green, true, false},
        {K::stopped, RecordingMarkShape::square, RCol::orange, true, false},
        {K::notThisMac, RecordingMarkShape::ring, RCol::orange, true, false},
        {K::waitingForPush, RecordingMarkShape::ring, RCol::green, false, false},
        {K::waitingForDesign, RecordingMarkShape::ring, RCol::green, false, false},
        {K::notRecording, RecordingMarkShape::ring, RCol::muted, false, true},
    };
    // Filled pills get a border at 0.45 and unfilled ones a full border, so a pill without a
    // background still has a clear edge.
    for (const auto& c : cases) {
        const auto look = recordingPillLook(c.kind);
        EXPECT_EQ(look.mark, c.mark);
        EXPECT_EQ(look.markColour, c.markColour);
        EXPECT_EQ(look.fill.has_value(), c.filled);
        EXPECT_EQ(look.dashed, c.dashed);
        EXPECT_EQ(look.borderOpacity, c.filled ? 0.45 : 1.0);
    }
}

// ---- Banner -----------------------------------------------------------------------------------

TEST(WorkPlaceBannerModel, EachBannerHasItsTextsAndButtons)
{
    // The first flag decides whether this person gets the buttons. A count of 1 also tests the
    // singular wording, "1 Task ... has".
    const auto ask = workPlaceBannerFace(WorkBanner{WorkBanner::Ask{true, "Ada", 1}}, "Kestrel");
    EXPECT_TRUE(ask.question);
    EXPECT_EQ(ask.count, "1");
    EXPECT_EQ(ask.countLabel, "1 Task finished in the last 30 days has no code on record");
    EXPECT_EQ(ask.title, "Kestrel's work isn't being recorded.");
    EXPECT_EQ(ask.detail, std::string(Copy::WorkPlace::linkFromToday));
    EXPECT_TRUE(ask.buttons);

    const auto lead = workPlaceBannerFace(WorkBanner{WorkBanner::Ask{false, "Ada", 0}}, "Kestrel");
    // A count of 0 is left out altogether instead of being shown as a zero.
    EXPECT_EQ(lead.count, std::nullopt);
    EXPECT_EQ(lead.detail, "Ada, the Project lead, can link where it's done.");
    EXPECT_FALSE(lead.buttons);
    // With no lead's name to give, the sentence starts with the role instead.
    EXPECT_EQ(workPlaceBannerFace(WorkBanner{WorkBanner::Ask{false, std::nullopt, 0}}, "K").detail,
              "The Project lead can link where it's done.");

    // The flag picks the wording, here design. Without a Task there is nothing to point to, so the
    // detail is absent.
    const auto design = workPlaceBannerFace(WorkBanner{WorkBanner::FirstArrival{std::nullopt, false}}, "K");
    EXPECT_EQ(design.title, "Recording. The first design landed.");
    EXPECT_EQ(design.detail, std::nullopt);
    EXPECT_EQ(design.titleColour, RCol::green);
    EXPECT_EQ(workPlaceBannerFace(WorkBanner{WorkBanner::FirstArrival{"KV-4", true}}, "K").detail, "See them on KV-4");

    const auto thisMac = workPlaceBannerFace(WorkBanner{WorkBanner::ThisMacIsntRecording{}}, "Kestrel");
    EXPECT_EQ(thisMac.title, Copy::WorkPlace::thisMacNotRecording("Kestrel"));
    EXPECT_TRUE(thisMac.buttons);
}

// The same Project, whose question can be answered, is asked about twice. Just the last argument
// changes, so the page's own refusal is what holds the banner back.
TEST(WorkPlaceBannerModel, TheQuestionWaitsWhereThePageDoesNotAsk)
{
    ProjectDetail project;
    project.id = 2;
    project.role = ProjectRole::member;
    ProjectWork work;
    work.canAnswer = true;
    project.work = work;
    EXPECT_TRUE(shownWorkBanner(project, {}, {}, true).has_value());
    EXPECT_FALSE(shownWorkBanner(project, {}, {}, false).has_value());
}

// ---- Tiles -------------------------------------------------------------------------------------

// A tile is one element that says its title and its subtitle.
TEST(WorkPlaceTilesView, ATileSaysItsTitleAndSubtitle)
{
    app::WorkPlaceTiles tiles("Kestrove", "KES");
    const auto shown = tiles.findChildren<QAbstractButton*>(QStringLiteral("tile"));
    // The loop below would pass without checking anything if no tile were found by its object
    // name.
    ASSERT_FALSE(shown.empty());
    for (QAbstractButton* tile : shown) {
        auto* title = tile->findChild<QLabel*>(QStringLiteral("tileTitle"));
        auto* subtitle = tile->findChild<QLabel*>(QStringLiteral("tileSubtitle"));
        ASSERT_TRUE(title && subtitle);
        const AccessibleRead read = accessibleRead(*tile);
        // The spoken name joins the two labels with a comma. Zero children means the labels aren't
        // read a second time as separate elements.
        EXPECT_EQ(read.name, title->text() + QStringLiteral(", ") + subtitle->text());
        EXPECT_EQ(read.children, 0);
    }
}

// The question and its note above the tiles are one heading.
TEST(WorkPlaceTilesView, TheQuestionAndItsNoteAreOneHeading)
{
    app::WorkPlaceTiles tiles("Kestrove", "KES");
    // Shown first, so the reading is taken from a widget that is on screen.
    tiles.show();
    auto* question = tiles.findChild<QLabel*>(QStringLiteral("question"));
    ASSERT_TRUE(question);
    // The heading must be a container around the question and its note. If the question sat
    // directly in the tiles widget, its parent would be the whole view, and the check below would
    // read that instead.
    ASSERT_NE(question->parentWidget(), &tiles);
    expectReadings({{question->parentWidget(),
                     "heading: Where does its work happen? Pick any. Kestrove records what lands there., children not read"}});
}

// Index 2 is the tile for nothing, the one that is dashed while off; index 0 stands for an
// ordinary tile.
TEST(WorkPlaceTilesModel, TilesShowTheirFlagAndNothingIsDashedOnlyWhileOff)
{
    WorkPlaceChoice choice;
    auto faces = workPlaceTileFaces(choice);
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_TRUE(faces[2].look.dashed);
    EXPECT_FALSE(faces[0].look.dashed);
    EXPECT_EQ(faces[0].symbolColour, RCol::secondary);
    choice.toggle(Tile::nothing);
    // The faces are computed from the choice at the time of the call, so they have to be asked for
    // again after the toggle.
    faces = workPlaceTileFaces(choice);
    EXPECT_TRUE(faces[2].on);
    EXPECT_FALSE(faces[2].look.dashed);
    EXPECT_EQ(faces[2].symbolColour, RCol::accentInk);
    EXPECT_EQ(faces[2].look.outlineOpacity, 0.7);
}

// The same folder without a remote is passed while the stronger reasons are taken away one by one:
// first the owner's note wins, then the failed pick, and last the missing remote.
TEST(WorkPlaceTilesModel, TheOwnersNoteComesFirstThenTheFailedPickThenAMissingRemote)
{
    const auto noRemote = folder(std::nullopt, std::nullopt);
    EXPECT_EQ(workPlaceTilesWarning(std::string("Taken."), std::string("x"), noRemote), "Taken.");
    EXPECT_EQ(workPlaceTilesWarning(std::nullopt, std::string("notes"), noRemote), "notes isn\u2019t a git repository.");
    // An empty name still counts as a failed pick, and the sentence then says "This folder". An
    // absent name would mean no failure.
    EXPECT_EQ(workPlaceTilesWarning(std::nullopt, std::string(""), std::nullopt),
              "This folder isn\u2019t a git repository.");
    EXPECT_EQ(workPlaceTilesWarning(std::nullopt, std::nullopt, noRemote), std::string(Copy::WorkPlace::noRemote));
    EXPECT_EQ(workPlaceTilesWarning(std::nullopt, std::nullopt, folder()), std::nullopt);
    // Without a GitHub name, the title is the last part of the path: /home/ada/code/app gives app.
    EXPECT_EQ(repositoryTitle(folder(std::string("x"), std::nullopt)), "app");
}

// ---- Folder pick and link section ------------------------------------------------------------

TEST(RepositoryLinkSectionModel, OnlyAMarkerNamingAnotherKeyAsks)
{
    // A marker for OTHER asks when the Project is kv, while KV and kv count as the same key. With
    // no key typed yet, or no marker in the folder, there is nothing to conflict.
    EXPECT_TRUE(asksToReplace(folder("r", "a/b", "OTHER"), "kv"));
    EXPECT_FALSE(asksToReplace(folder("r", "a/b", "KV"), "kv"));
    EXPECT_FALSE(asksToReplace(folder("r", "a/b", "OTHER"), ""));
    EXPECT_FALSE(asksToReplace(folder("r", "a/b", std::nullopt), "kv"));
}

TEST(RepositoryLinkSectionModel, TheCardShowsEachPick)
{
    namespace First = Copy::Setup::FirstProject;
    // An empty key gives the general wording, "this Project's code", and a dashed card for a place
    // still to be filled.
    const auto none = repositoryCardFace(RepositoryPick{}, "", "/home/ada");
    EXPECT_EQ(none.titleWords, "Where does this Project\u2019s code live on this computer?");
    EXPECT_TRUE(none.card.dashed);
    EXPECT_EQ(none.button, std::string(First::chooseFolder));

    // A failed pick without a name is called "This folder", and the button offers another folder
    // instead of a first one.
    const auto problem = repositoryCardFace(RepositoryPick{RepositoryPick::NotARepository{""}}, "K", "/home/ada");
    EXPECT_EQ(problem.titleCode, "This folder");
    EXPECT_EQ(problem.titleWords, std::string(First::notAGitRepository));
    EXPECT_EQ(problem.badgeSymbol, "folder.badge.questionmark");
    EXPECT_EQ(problem.button, std::string(First::chooseAnother));

    // The folder has a remote but no GitHub name, so the title comes from its path, and the
    // subtitle shortens home to a tilde.
    const auto chosen = repositoryCardFace(RepositoryPick{folder("r", std::nullopt)}, "K", "/home/ada");
    EXPECT_EQ(chosen.titleCode, "app");
    EXPECT_EQ(chosen.subtitle, "~/code/app");
    EXPECT_EQ(chosen.buttonLook, LinkButtonLook::ghost);
}

TEST(RepositoryLinkSectionModel, TheLinesBelowFollowThePickAndTheNote)
{
    namespace First = Copy::Setup::FirstProject;
    // Before a pick the lines explain what will happen and offer the manual instructions; a failed
    // pick, below, keeps the instructions but loses the indent.
    const auto none = repositoryDetailsFace(RepositoryPick{}, false, "Start recording adds ", std::nullopt);
    EXPECT_TRUE(none.explains);
    EXPECT_TRUE(none.instructions);
    EXPECT_TRUE(none.indented);
    const auto problem =
        repositoryDetailsFace(RepositoryPick{RepositoryPick::NotARepository{"x"}}, false, "", std::nullopt);
    EXPECT_FALSE(problem.indented);
    EXPECT_TRUE(problem.instructions);

    // The first line reports the repository and the second the project file. With the flag true
    // the second says the file was added; the later case with false uses the caller's own lead-in
    // text.
    const auto github = repositoryDetailsFace(RepositoryPick{folder()}, true, "Start recording adds ", std::nullopt);
    ASSERT_EQ(github.lines.size(), 2u);
    EXPECT_TRUE(github.lines[0].good);
    EXPECT_EQ(github.lines[1].before, std::string(First::added));
    EXPECT_FALSE(github.instructions);
    const auto elsewhere =
        repositoryDetailsFace(RepositoryPick{folder("r", std::nullopt)}, false, "Start recording adds ", std::nullopt);
    // A remote that isn't known as a GitHub repository is still listed, but not marked as good.
    EXPECT_FALSE(elsewhere.lines[0].good);
    EXPECT_EQ(elsewhere.lines[1].before, "Start recording adds ");

    // A note replaces both lines, even for a good folder whose file is written, and brings the
    // manual instructions back.
    const auto noted = repositoryDetailsFace(RepositoryPick{folder()}, true, "", std::string("Refused."));
    ASSERT_EQ(noted.lines.size(), 1u);
    EXPECT_EQ(noted.lines[0].before, "Refused.");
    EXPECT_TRUE(noted.instructions);

    // An empty key prints the placeholder KEY, so the example remains valid JSON that someone can
    // copy and fill in.
    EXPECT_EQ(projectFileText(""), "{ \"project\": \"KEY\" }");
    EXPECT_EQ(projectFileText("kv"), "{ \"project\": \"kv\" }");
}

// ---- Where-work-happens sheet ------------------------------------------------------------------

TEST(WhereWorkHappensSheetModel, AFolderCountsOnlyWithARemote)
{
    // Without a remote the folder doesn't count, but the last flag is enough by itself to start.
    // The first flag blocks starting even when everything else is in place.
    EXPECT_FALSE(canStartRecording(false, RepositoryPick{folder(std::nullopt)}, false));
    EXPECT_TRUE(canStartRecording(false, RepositoryPick{folder(std::nullopt)}, true));
    EXPECT_TRUE(canStartRecording(false, RepositoryPick{folder()}, false));
    EXPECT_FALSE(canStartRecording(true, RepositoryPick{folder()}, true));
    // With no other note given, the missing remote becomes the section's note.
    EXPECT_EQ(linkSectionNote(std::nullopt, RepositoryPick{folder(std::nullopt)}),
              std::string(Copy::WorkPlace::noRemote));
    // The ready mark needs both a remote and no note; each is taken away in turn before the case
    // that has both.
    EXPECT_FALSE(showsReadyMark(RepositoryPick{folder(std::nullopt)}, std::nullopt));
    EXPECT_FALSE(showsReadyMark(RepositoryPick{folder()}, std::string("note")));
    EXPECT_TRUE(showsReadyMark(RepositoryPick{folder()}, std::nullopt));
    // With no pick the Project's own remote is shown. Once a folder is picked its remote counts,
    // even when it has none, so the Project's remote isn't shown as if it belonged to that folder.
    EXPECT_EQ(shownRemote(RepositoryPick{}, std::string("p")), "p");
    EXPECT_EQ(shownRemote(RepositoryPick{folder(std::nullopt)}, std::string("p")), std::nullopt);
    EXPECT_TRUE(markerNamesProject(RepositoryPick{folder("r", "a/b", "KV")}, "kv"));
}

TEST(WhereWorkHappensSheetModel, TheRemotesDecideWhetherTheRepositoryIsSavedFirst)
{
    // The first two are the same repository written in two ways, SSH and HTTPS with different
    // capitals in the host, and must compare as equal. The third is a different repository.
    const std::optional<std::string> a = "git@github.com:acme/app.git";
    const std::optional<std::string> aAgain = "https://GitHub.com/acme/app";
    const std::optional<std::string> b = "git@github.com:acme/other.git";
    // The folder's remote comes first and the Project's saved one second. Equal remotes, or none
    // on either side, need no saving, while a folder's remote with nothing saved is saved first.
    EXPECT_EQ(remoteStep(a, aAgain, false), RemoteStep::link);
    EXPECT_EQ(remoteStep(std::nullopt, std::nullopt, false), RemoteStep::link);
    EXPECT_EQ(remoteStep(a, std::nullopt, false), RemoteStep::saveThenLink);
    // Replacing a saved remote isn't done silently: the step reports the change, and the same two
    // remotes with the last flag true go on to saving.
    EXPECT_EQ(remoteStep(a, b, false), RemoteStep::remoteChanged);
    EXPECT_EQ(remoteStep(a, b, true), RemoteStep::saveThenLink);
    // A folder without a remote also differs from a saved one, so it counts as a change and not as
    // nothing to do.
    EXPECT_EQ(remoteStep(std::nullopt, b, false), RemoteStep::remoteChanged);
}

TEST(WhereWorkHappensSheetModel, TheDesignSwitchSendsEveryAppOnlyWhenItMoved)
{
    ProjectAgentApp paper;
    paper.key = "paper";
    ProjectAgentApp canva;
    canva.key = "canva";
    // The first argument is the switch now and the second what it was. An unmoved switch sends
    // nothing, and neither does a moved one when there are no apps.
    EXPECT_EQ(agentAppsChange(true, true, {paper}), std::nullopt);
    EXPECT_EQ(agentAppsChange(true, false, {}), std::nullopt);
    // Every app gets the switch's new value, not just one of them. The map sorts by key, which is
    // why canva comes before paper.
    EXPECT_EQ(agentAppsChange(true, false, {paper, canva}), (std::map<std::string, bool>{{"canva", true}, {"paper", true}}));
    EXPECT_EQ(agentAppsChange(false, true, {paper}), (std::map<std::string, bool>{{"paper", false}}));
}

TEST(WhereWorkHappensSheetModel, AFolderIsRecordedHereOnlyWhileRecordingIsNotRefused)
{
    MacRecording memory;
    // The remembered path ends in a slash and the picked one doesn't; they must still count as the
    // same folder.
    memory.folders[4] = RecordedFolder{"/home/ada/code/app/", std::nullopt, false, std::nullopt};
    EXPECT_TRUE(recordedHere(memory, 4, folder()));
    // The folder matches but is remembered for Project 4, so Project 5 doesn't count as recorded
    // here.
    EXPECT_FALSE(recordedHere(memory, 5, folder()));
    // The remembered folder stays in place, so the refusal alone turns the answer to false.
    memory.refused = true;
    EXPECT_FALSE(recordedHere(memory, 4, folder()));
}

} // namespace
} // namespace kestrove::test
