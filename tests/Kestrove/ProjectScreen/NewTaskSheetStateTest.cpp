/*
 * Checks the rules behind the new-task sheet as plain functions on values, without making a
 * widget. A state is filled from a project and perhaps a capture under edit; from that state and
 * the project come the body to send and the face, meaning the texts, choices and enabled parts the
 * sheet shows. The limit on images and the look of one image tile are checked in the same way.
 * Most tests run a table of cases, and the small builders at the top supply the project, labels,
 * images and capture they share.
 */
#include "Kestrove/ProjectScreen/NewTaskSheetState.h"

#include "Kestrove/ProjectScreen/NewTaskImageTile.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStoreTypes.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::FooterStatus;
using app::FooterTone;
using app::NewTaskImage;
using app::NewTaskSheetState;

// The position is given apart from the id so that a test can put the two in different orders, and
// forPeople marks the label a new Task should start with.
TaskLabel newTaskLabel(std::int64_t id, std::string name, std::int64_t position, bool forPeople = false)
{
    TaskLabel label;
    label.id = id;
    label.name = std::move(name);
    label.colour = RouteColour::green;
    label.position = position;
    label.defaultForPeople = forPeople;
    return label;
}

// The stages are listed against their positions, with the backlog stage last and named "Inbox". A
// note that says "Inbox" has therefore found the stage by its category, not by its place in the
// list or by a fixed word. The role may be absent, which the tests expect to behave like a
// member's.
ProjectDetail newTaskProject(std::optional<ProjectRole> role = ProjectRole::member, bool backlog = true)
{
    ProjectDetail project;
    project.id = 17;
    project.name = "Lobby";
    project.routeColour = RouteColour::blue;
    project.role = role;
    project.stages = {{502, "Doing", StageCategory::inProgress, 2}, {501, "Ready", StageCategory::ready, 1}};
    if (backlog) project.stages.push_back({500, "Inbox", StageCategory::backlog, 0});
    Deliverable first;
    first.id = 61;
    first.letter = "A";
    first.title = "Check-in desk";
    Deliverable second;
    second.id = 62;
    second.letter = "B";
    second.title = "Signage";
    project.deliverables = {first, second};
    return project;
}

NewTaskImage newTaskImageOf(std::string id, NewTaskImage::State state)
{
    return {std::move(id), id + ".png", nullptr, std::move(state)};
}

// The id is fixed because kept images are looked up by it, and the project id is that of
// newTaskProject().
Capture newTaskCapture(NewTask task)
{
    Capture capture;
    capture.id = "CAPTURE-1";
    capture.projectId = 17;
    capture.task = std::move(task);
    return capture;
}

// Deliverable 62 is asked for in each case, so the expected value shows what the role makes of it:
// a guest's state drops it, the others keep it.
TEST(NewTaskSheetState, ANewTaskTakesTheAskedDeliverableExceptForAGuestAndTheDefaultLabel)
{
    struct Case {
        const char* name;
        std::optional<ProjectRole> role;
        std::optional<std::vector<TaskLabel>> labels;
        std::optional<std::int64_t> deliverable;
        std::optional<std::int64_t> label;
    };
    // The label marked for people wins over an earlier position: Idea at 1 beats Bug at 0. With
    // none marked the lowest position wins and a tie goes to the lower id, so of 5 at position 3,
    // 4 at 1 and 3 at 1 the result is 3. A guest still gets the default label.
    const std::vector<Case> cases{
        {"member, label marked for people", ProjectRole::member,
         std::vector{newTaskLabel(1, "Bug", 0), newTaskLabel(2, "Idea", 1, true)}, 62, 2},
        {"none marked: first by position", ProjectRole::lead,
         std::vector{newTaskLabel(5, "Bug", 3), newTaskLabel(4, "Idea", 1), newTaskLabel(3, "Chore", 1)}, 62, 3},
        {"no labels", ProjectRole::member, std::nullopt, 62, std::nullopt},
        {"guest", ProjectRole::guest, std::vector{newTaskLabel(1, "Bug", 0)}, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        auto project = newTaskProject(c.role);
        project.labels = c.labels;
        // The null pointer means that no capture is being edited, which is what lets the asked
        // deliverable and the default label apply.
        const auto state = NewTaskSheetState::filled(project, 62, nullptr, {});
        EXPECT_EQ(state.deliverable, c.deliverable) << c.name;
        EXPECT_EQ(state.label, c.label) << c.name;
        EXPECT_TRUE(state.title.empty() && state.images.empty() && !state.captured) << c.name;
    }
}

// When a capture is edited its values win over what a new Task would start with: the asked
// deliverable 62 gives way to its own 61, and the missing label stays missing though label 1 is
// marked as the default. Filling the default in would change a Task the user had left without a
// label.
TEST(NewTaskSheetState, AnEditedCaptureShowsItsOwnValuesAndKeptImagesWithoutTheDefaultLabel)
{
    auto project = newTaskProject();
    project.labels = std::vector{newTaskLabel(1, "Bug", 0, true)};
    NewTask task;
    task.title = "Lobby board";
    task.deliverableId = 61;
    const auto capture = newTaskCapture(task);
    const std::vector images{newTaskImageOf("I1", NewTaskImage::State::uploaded("s1"))};

    // Kept images are found by the capture's id, so the entry for "OTHER" must not be picked up.
    auto state = NewTaskSheetState::filled(project, 62, &capture, {{"CAPTURE-1", images}, {"OTHER", {}}});
    EXPECT_EQ(state.title, "Lobby board");
    // The capture has no description or criteria at all, yet the state holds plain strings, so
    // absent is shown as empty. The body turns empty back into absent when it is sent.
    EXPECT_EQ(state.description, "");
    EXPECT_EQ(state.criteria, "");
    EXPECT_EQ(state.deliverable, 61);
    EXPECT_EQ(state.label, std::nullopt);
    EXPECT_EQ(state.images, images);

    task.description = "Why";
    task.acceptanceCriteria = "- a\n- b";
    task.labelId = 1;
    const auto described = newTaskCapture(task);
    // With no record kept for this capture the sheet starts without images.
    state = NewTaskSheetState::filled(project, std::nullopt, &described, {});
    EXPECT_EQ(state.description, "Why");
    EXPECT_EQ(state.criteria, "- a\n- b");
    EXPECT_EQ(state.label, 1);
    EXPECT_TRUE(state.images.empty());
}

// The state is the same in every case but for the texts, and the role comes from the project. That
// separates what trimming does to a title from what being a guest takes away.
TEST(NewTaskSheetState, TheBodyTrimsOnlyTheTitleAndKeepsAGuestsTaskFreeOfDeliverableAndCriteria)
{
    struct Case {
        const char* name;
        std::optional<ProjectRole> role;
        std::string title;
        std::string description;
        std::string criteria;
        NewTask expected;
    };
    // Label 7 and the images s1 and s3 are expected in each body. The state also holds a failed
    // image between those two, so this checks that it is left out and that the order of the rest
    // stays.
    const auto body = [](std::string title, std::optional<std::string> description,
                         std::optional<std::string> criteria, std::optional<std::int64_t> deliverable) {
        NewTask task;
        task.title = std::move(title);
        task.description = std::move(description);
        task.acceptanceCriteria = std::move(criteria);
        task.deliverableId = deliverable;
        task.labelId = 7;
        task.images = {"s1", "s3"};
        return task;
    };
    // An empty text becomes an absent value, but a single space is sent as it is, because
    // descriptions and criteria are not trimmed. Two spaces inside a title stay as well; just its
    // ends lose spaces and tabs.
    const std::vector<Case> cases{
        {"spaces and tabs around the title", ProjectRole::member, " \t Lobby board \t", "", "",
         body("Lobby board", std::nullopt, std::nullopt, 62)},
        {"a blank description is sent as typed", ProjectRole::member, "Lobby", " ", "- One\n- Two\n",
         body("Lobby", " ", "- One\n- Two\n", 62)},
        {"inner spaces and line text stay", ProjectRole::admin, "Lobby  board", " Why \n", "x",
         body("Lobby  board", " Why \n", "x", 62)},
        {"guest", ProjectRole::guest, "Lobby", "Why", "- One", body("Lobby", "Why", std::nullopt, std::nullopt)},
    };
    for (const auto& c : cases) {
        NewTaskSheetState state;
        state.title = c.title;
        state.description = c.description;
        state.criteria = c.criteria;
        state.deliverable = 62;
        state.label = 7;
        state.images = {newTaskImageOf("I1", NewTaskImage::State::uploaded("s1")),
                        newTaskImageOf("I2", NewTaskImage::State::failed()),
                        newTaskImageOf("I3", NewTaskImage::State::uploaded("s3"))};
        EXPECT_EQ(app::newTaskBody(state, newTaskProject(c.role)), c.expected) << c.name;
    }
}

// Capture needs a title that is not blank and images that have all been uploaded. The footer
// speaks only about images: a missing title disables the button without a message.
TEST(NewTaskSheetState, CaptureWaitsForUploadsAndATitleAndTheFooterSaysWhy)
{
    using State = NewTaskImage::State;
    const FooterStatus waits{"Capture waits for the upload", FooterTone::muted};
    const FooterStatus failed{"An image didn't upload. Remove it or add it again.", FooterTone::attention};
    struct Case {
        const char* name;
        std::string title;
        std::vector<NewTaskImage> images;
        bool enabled;
        std::optional<FooterStatus> status;
    };
    // In the last case one image is still uploading and another has failed. The failure is the
    // message shown, since waiting would not bring the capture any further.
    const std::vector<Case> cases{
        {"a title", "Lobby", {}, true, std::nullopt},
        {"no title", "", {}, false, std::nullopt},
        {"spaces and tabs only", " \t ", {}, false, std::nullopt},
        {"uploaded", "Lobby", {newTaskImageOf("I1", State::uploaded("s1"))}, true, std::nullopt},
        {"uploading", "Lobby", {newTaskImageOf("I1", State::uploaded("s1")), newTaskImageOf("I2", State::uploading())},
         false, waits},
        {"failure wins", "Lobby", {newTaskImageOf("I1", State::uploading()), newTaskImageOf("I2", State::failed())}, false,
         failed},
    };
    for (const auto& c : cases) {
        NewTaskSheetState state;
        state.title = c.title;
        state.images = c.images;
        // The last argument decides whether the face offers Discard, as the check of showsDiscard
        // further down shows.
        const auto face = app::newTaskSheetFace(state, newTaskProject(), false);
        EXPECT_EQ(face.captureEnabled, c.enabled) << c.name;
        EXPECT_EQ(face.status, c.status) << c.name;
    }
}

TEST(NewTaskSheetState, GuestsMeetNoPickerNoCriteriaAndTheirOwnNote)
{
    struct Case {
        const char* name;
        std::optional<ProjectRole> role;
        bool backlog;
        std::string note;
    };
    // The note names the project's backlog stage, here "Inbox". Without such a stage it falls back
    // on a general wording, "the backlog" for members and "the Backlog" for guests. The second
    // case has no role at all and still reads the member's note.
    const std::vector<Case> cases{
        {"member", ProjectRole::member, true,
         "New Tasks start in Inbox without Readiness Approval. Capturing work does not start it."},
        {"member without backlog", std::nullopt, false,
         "New Tasks start in the backlog without Readiness Approval. Capturing work does not start it."},
        {"guest", ProjectRole::guest, true,
         "Your Task goes to Inbox for the team to pick up. You can change it while it is still there."},
        {"guest without backlog", ProjectRole::guest, false,
         "Your Task goes to the Backlog for the team to pick up. You can change it while it is still there."},
    };
    for (const auto& c : cases) {
        NewTaskSheetState state;
        state.deliverable = 62;
        const auto face = app::newTaskSheetFace(state, newTaskProject(c.role, c.backlog), false);
        EXPECT_EQ(face.note, c.note) << c.name;
        const bool guest = c.role == ProjectRole::guest;
        EXPECT_EQ(face.showsCriteria, !guest) << c.name;
        // A guest gets no choices even though deliverable 62 is set in the state, so the picker
        // depends on the role and not on what the state holds.
        EXPECT_EQ(face.deliverableChoices.empty(), guest) << c.name;
        EXPECT_EQ(face.header, "New Task in Lobby") << c.name;
    }

    NewTaskSheetState state;
    state.deliverable = 62;
    const auto face = app::newTaskSheetFace(state, newTaskProject(), true);
    // The list starts with an entry without an id, for a Task that belongs to no deliverable. The
    // picker shows that same text when the state has none.
    EXPECT_EQ(face.deliverableChoices, (std::vector<app::DeliverableChoice>{{std::nullopt, "None (a Project Task)"},
                                                                             {61, "A \u00B7 Check-in desk"},
                                                                             {62, "B \u00B7 Signage"}}));
    EXPECT_EQ(face.deliverableText, "B \u00B7 Signage");
    EXPECT_TRUE(face.showsDiscard);
    EXPECT_TRUE(face.labels.empty());
    state.deliverable = std::nullopt;
    EXPECT_EQ(app::newTaskSheetFace(state, newTaskProject(), false).deliverableText, "None (a Project Task)");
}

// The counts sit on both sides of the two limits: between 0 and 1 the word and the hint go,
// between 9 and 10 the add tile goes. The images are still uploading, which shows that an image
// takes up its place before its upload is done.
TEST(NewTaskSheetState, TheAddTileGoesAtTenAndTheWordAndHintShowOnlyWithoutImages)
{
    struct Case {
        std::size_t images;
        bool addTile;
        bool wordAndHint;
    };
    for (const auto& c : std::vector<Case>{{0, true, true}, {1, true, false}, {9, true, false}, {10, false, false}}) {
        NewTaskSheetState state;
        for (std::size_t index = 0; index < c.images; ++index)
            state.images.push_back(newTaskImageOf("I" + std::to_string(index), NewTaskImage::State::uploading()));
        const auto face = app::newTaskSheetFace(state, newTaskProject(), false);
        EXPECT_EQ(face.showsAddTile, c.addTile) << c.images;
        EXPECT_EQ(face.showsAddWord, c.wordAndHint) << c.images;
        EXPECT_EQ(face.showsHint, c.wordAndHint) << c.images;
    }
}

// The room is ten less the current count and never below zero. The flag says whether something was
// turned away, not whether the list is full: 8 and 3 admit 2 with the flag set, while 10 and 0
// admit 0 without it. The case of 12 matters because the counts are unsigned, so a bare
// subtraction would wrap round to a huge room.
TEST(NewTaskSheetState, IncomingImagesFillTheRoomLeftOfTen)
{
    struct Case {
        std::size_t current;
        std::size_t incoming;
        app::ImageAdmission admitted;
    };
    for (const auto& c : std::vector<Case>{
             {0, 3, {3, false}}, {8, 3, {2, true}}, {0, 10, {10, false}}, {0, 11, {10, true}}, {10, 1, {0, true}},
             {12, 1, {0, true}}, {10, 0, {0, false}}}) {
        EXPECT_EQ(app::admitImages(c.current, c.incoming), c.admitted) << c.current << " + " << c.incoming;
    }
}

// The remove button shows under the pointer in the uploading and uploaded states, but a failed
// tile shows it without the pointer, as removing the image is the way on. The state is told in the
// button's own text, while the tile's name stays the bare filename in all cases.
TEST(NewTaskImageTileFace, StatesShowTheirMarkEdgeAndRemoveButton)
{
    using Mark = app::NewTaskImageTileFace::Mark;
    struct Case {
        NewTaskImage::State state;
        bool hovered;
        double opacity;
        Mark mark;
        bool failedEdge;
        bool remove;
        std::string help;
        std::string name;
        std::string removeState;
    };
    const std::string didNotUpload = "shot.png didn't upload. Remove it or add it again.";
    const std::vector<Case> cases{
        {NewTaskImage::State::uploading(), false, 0.5, Mark::progress, false, false, "shot.png", "shot.png",
         "Uploading"},
        {NewTaskImage::State::uploading(), true, 0.5, Mark::progress, false, true, "shot.png", "shot.png",
         "Uploading"},
        {NewTaskImage::State::uploaded("s"), false, 1, Mark::none, false, false, "shot.png", "shot.png", ""},
        {NewTaskImage::State::uploaded("s"), true, 1, Mark::none, false, true, "shot.png", "shot.png", ""},
        {NewTaskImage::State::failed(), false, 1, Mark::failed, true, true, didNotUpload, "shot.png", didNotUpload},
    };
    for (const auto& c : cases) {
        const auto face = app::newTaskImageTileFace({"I1", "shot.png", nullptr, c.state}, c.hovered);
        EXPECT_EQ(face.previewOpacity, c.opacity);
        EXPECT_EQ(face.mark, c.mark);
        EXPECT_EQ(face.failedEdge, c.failedEdge);
        EXPECT_EQ(face.showsRemove, c.remove);
        EXPECT_EQ(face.help, c.help);
        EXPECT_EQ(face.name, c.name);
        EXPECT_EQ(face.removeHelp, "Remove shot.png");
        EXPECT_EQ(face.removeState, c.removeState);
    }
}

} // namespace
} // namespace kestrove::test
