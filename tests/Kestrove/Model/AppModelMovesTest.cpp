/*
 * Drives the app model's stage moves and readiness approvals against a transport that holds
 * requests until the test answers them, and checks what the person gets to see: a hold notice, a
 * toast, a spoken announcement or a returning inbox item. The fixture fills the store with one
 * Project and two Tasks, and its helpers build Tasks and JSON bodies that agree with each other. A
 * case starts a move or an approval, runs it until its request is held, answers that request, and
 * runs again before it reads the result. Without that second run the model has not yet acted on
 * the answer. An empty result means that there is no notice to show.
 */
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "Kestrove/Platform/Announcements.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "tests/KestroveKit/Records/ProjectFixtures.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrove::test {
namespace {

// The stage names matter as well as the ids and categories, as they show up in expected texts such
// as "KV-3 moved to Doing." and "Move to Doing".
const Stage movesBacklog{500, "Backlog", StageCategory::backlog, 0};
const Stage movesReady{501, "Ready", StageCategory::ready, 0};
const Stage movesDoing{502, "Doing", StageCategory::inProgress, 0};

// Tasks 3 (readiness approved) and 4 (not approved) in the Backlog of Project 17, owned by
// person 7; the signed-in account is person 9.
class AppModelMovesTest : public AppModelTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because everything below goes through the model,
        // which this class does not create.
        AppModelTest::SetUp();
        enterWorkspace();
        auto project = decodeJSON<ProjectDetail>(projectDetailFixture().dump());
        // As a member who owns neither Task, the signed-in account may not decide about them. That
        // is why a refusal offers to open the Task instead of approving it.
        project.role = ProjectRole::member;
        model->store()->storeProjectDetail(project);
        model->store()->storeServerList({row(3, ReadinessStatus::approved), row(4, ReadinessStatus::notApproved)}, 17);
        model->store()->storeServerTask(detail(3, ReadinessStatus::approved, movesBacklog));
        model->store()->storeServerTask(detail(4, ReadinessStatus::notApproved, movesBacklog));
    }

    // One id fills the number, position, identifier and title, so row(3, ...) is "KV-3" at
    // position 3. The stage is Backlog whatever an earlier move in the same test has done.
    static TaskSummary row(std::int64_t id, ReadinessStatus readiness)
    {
        TaskSummary task;
        task.id = id;
        task.projectId = 17;
        task.number = id;
        task.identifier = "KV-" + std::to_string(id);
        task.title = "Task " + std::to_string(id);
        task.stage = movesBacklog;
        task.position = id;
        task.readinessStatus = readiness;
        task.primaryOwner = Person{7, "Ada Lovelace", "AL", ActorKind::human};
        return task;
    }
    // Uses the same values as row() for the same id, so the list entry and the detail do not
    // contradict each other. The stage is a parameter because a server answer has to carry the
    // stage the Task has after the request.
    static TaskDetail detail(std::int64_t id, ReadinessStatus readiness, Stage stage)
    {
        TaskDetail task;
        task.id = id;
        task.projectId = 17;
        task.number = id;
        task.identifier = "KV-" + std::to_string(id);
        task.title = "Task " + std::to_string(id);
        task.stage = std::move(stage);
        task.position = id;
        task.readinessStatus = readiness;
        task.primaryOwner = Person{7, "Ada Lovelace", "AL", ActorKind::human};
        return task;
    }
    static std::string taskBody(const TaskDetail& task) { return "{\"task\":" + encodeJSON(task) + "}"; }
    // Both texts are pasted in without escaping, so they must not contain quotes, backslashes or
    // control characters, or the body is no longer valid JSON.
    static std::string refusalBody(const std::string& code, const std::string& message)
    {
        return "{\"error\":{\"code\":\"" + code + "\",\"message\":\"" + message + "\"}}";
    }
    // Returns a copy, so a test can change the role in it without touching the stored Project.
    std::optional<ProjectDetail> project() const { return model->store()->projectDetails().at(17); }

    // Starts a move and runs it as far as it gets without an answer, so the returned handle is
    // usually not done yet: the caller answers the request, runs again and then reads the result.
    // The success text is left empty here, so a test that wants its own has to call moveTask
    // itself.
    TaskHandle<std::optional<app::HoldNotice>> move(std::int64_t id, Stage target,
                                                    std::optional<std::string> inboxKey = std::nullopt,
                                                    std::optional<TaskPlace> place = std::nullopt)
    {
        // The readiness follows from the id to match what SetUp() stored: 3 is approved, and any
        // other id counts as not approved.
        const auto task = row(id, id == 3 ? ReadinessStatus::approved : ReadinessStatus::notApproved);
        auto handle = start(model->moveTask(task, target, project(), place, std::nullopt, std::move(inboxKey)));
        run();
        return handle;
    }
    // Answers the reloads that follow a change: the board's list as it stands, the rest unavailable.
    void answerReloads()
    {
        // Both Tasks are approved in this list, since the helper is used after the approval of
        // Task 4 went through.
        const std::string list = "{\"tasks\":[" + encodeJSON(row(3, ReadinessStatus::approved)) + "," +
                                 encodeJSON(row(4, ReadinessStatus::approved)) + "]}";
        // An answer can set off further requests, so the rounds go on until nothing is held. The
        // limit of ten ends the loop even if a request is held that none of the three answers
        // matches.
        for (int round = 0; round < 10 && transport->heldCount() > 0; ++round) {
            // respond() does the work in the condition and returns false once no such request is
            // held, so the empty body is intended.
            while (transport->respond(HTTPMethod::get, "projects/17/tasks", 200, list)) {
            }
            while (transport->respond(HTTPMethod::get, "overview", 503)) {
            }
            while (transport->respond(HTTPMethod::get, "inbox", 503)) {
            }
            // Lets the model take in the answers; whatever it asks for next is held for the
            // following round.
            run();
        }
    }
    std::vector<std::string> toastTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& toast : model->toasts()) texts.push_back(toast.message);
        return texts;
    }
};

TEST_F(AppModelMovesTest, TheOwnerOrALeadMayDecide)
{
    // Person 9 is the signed-in account, so an ownerId of 9 means that the account owns the Task
    // and 7 that it does not. With withProject false the role in the row is not passed on at all.
    struct Row {
        const char* name;
        std::int64_t ownerId;
        std::optional<ProjectRole> role;
        bool withProject;
        bool mayDecide;
    };
    // Ownership is enough by itself, even for a guest or without a Project. The role counts only
    // through the Project detail: in the last row the role is lead, but no detail is passed, so
    // the answer is no.
    const Row rows[] = {
        {"owner, no Project", 9, std::nullopt, false, true},
        {"owner, guest", 9, ProjectRole::guest, true, true},
        {"lead", 7, ProjectRole::lead, true, true},
        {"admin", 7, ProjectRole::admin, true, true},
        {"member", 7, ProjectRole::member, true, false},
        {"guest", 7, ProjectRole::guest, true, false},
        {"no role", 7, std::nullopt, true, false},
        {"lead, but no Project detail", 7, ProjectRole::lead, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto task = row(3, ReadinessStatus::approved);
        task.primaryOwner.id = r.ownerId;
        auto detail = *project();
        detail.role = r.role;
        EXPECT_EQ(model->isOwnerOrLead(task, r.withProject ? std::optional(detail) : std::nullopt), r.mayDecide);
    }
    // Without a signed-in account nobody owns anything.
    model->store()->setAccount(std::nullopt);
    auto owned = row(3, ReadinessStatus::approved);
    // Same owner and same missing Project as in the first row, where the answer was yes. The
    // account is all that has changed.
    owned.primaryOwner.id = 9;
    EXPECT_FALSE(model->isOwnerOrLead(owned, std::nullopt));
}

TEST_F(AppModelMovesTest, ASuccessfulMoveSaysSoAndShowsNoNotice)
{
    auto moved = move(3, movesDoing);
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/3/stage", 200, taskBody(detail(3, ReadinessStatus::approved, movesDoing))));
    run();
    ASSERT_TRUE(moved.done());
    EXPECT_EQ(moved.result(), std::nullopt);
    // Comparing the whole list also proves that a move shows a single toast. Its sentence is made
    // of the Task's identifier and the name of the target stage.
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"KV-3 moved to Doing."});
    EXPECT_EQ(model->toasts().back().tone, app::Tone::positive);

    // A success text of the caller's own replaces the sentence.
    auto told = start(model->moveTask(row(3, ReadinessStatus::approved), movesBacklog, project(), std::nullopt,
                                      std::string("Back to the Backlog."), std::nullopt));
    // This move was started without the move() helper, so it needs its own run before its request
    // can be answered.
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/3/stage", 200, taskBody(detail(3, ReadinessStatus::approved, movesBacklog))));
    run();
    EXPECT_EQ(told.result(), std::nullopt);
    EXPECT_EQ(toastTexts().back(), "Back to the Backlog.");
}

TEST_F(AppModelMovesTest, ARefusalBecomesANoticeThatSaysWhetherTheCardTravelled)
{
    std::vector<std::string> heard;
    // The announcer writes into a local vector by reference, so the vector is declared first and
    // outlives it.
    app::ScopedAnnouncer announcer([&heard](QWidget*, const QString& text) { heard.push_back(text.toStdString()); });
    QWidget window;
    window.show();

    // The local rules refuse: nothing was shown in the target column.
    auto local = move(4, movesDoing);
    // Before the refusal stands, the model reads the Task from the server again. The answer still
    // says not approved, so the move ends here and no stage request follows.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "tasks/4", 200, taskBody(detail(4, ReadinessStatus::notApproved, movesBacklog))));
    run();
    ASSERT_TRUE(local.done());
    ASSERT_TRUE(local.result());
    EXPECT_EQ(local.result()->title, "Waiting for Readiness Approval");
    // A member who does not own the Task is sent to the Task.
    EXPECT_EQ(local.result()->actionLabel, "Open KV-4");
    EXPECT_FALSE(local.result()->travelledBack);
    // Nothing was sent, which fits travelledBack being false: the card did not leave its column.
    EXPECT_EQ(sent(HTTPMethod::put, "tasks/4/stage"), 0u);

    // The server refuses a move the local rules allowed: the card went and came back.
    auto remote = move(3, movesDoing, std::nullopt, TaskPlace::above(4));
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/3/stage", 422, refusalBody("blocked", "Blocked.")));
    run();
    ASSERT_TRUE(remote.result());
    EXPECT_EQ(remote.result()->title, "Waiting on an open Blocker");
    // The notice keeps the place the card was dropped at. An approval given from a notice needs it
    // to put the card there afterwards.
    EXPECT_EQ(remote.result()->place, TaskPlace::above(4));
    EXPECT_TRUE(remote.result()->travelledBack);

    // One announcement for each refusal, in the order they happened. A refusal is spoken and shown
    // as a notice, so no toast may repeat it.
    EXPECT_EQ(heard, (std::vector<std::string>{local.result()->spoken(), remote.result()->spoken()}));
    EXPECT_TRUE(model->toasts().empty());
}

TEST_F(AppModelMovesTest, AnEndedSessionSignsOutInsteadOfHolding)
{
    auto moved = move(3, movesDoing, std::string("inbox-3"));
    // The key is settled as soon as the move is under way, before the server has said anything.
    EXPECT_TRUE(model->settledInboxKeys().contains("inbox-3"));
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/3/stage", 401, refusalBody("unauthorized", "Sign in.")));
    run();
    ASSERT_TRUE(moved.done());
    // A 401 is a failure too, but it yields no notice: the phase changes to signedOut, and the
    // inbox key is given back.
    EXPECT_EQ(moved.result(), std::nullopt);
    EXPECT_EQ(model->phase(), app::AppPhase::signedOut);
    EXPECT_FALSE(model->settledInboxKeys().contains("inbox-3"));
}

TEST_F(AppModelMovesTest, AnInboxAnswerIsHiddenWhileSentAndBackAfterAnyFailure)
{
    // Refused: the item shows again with the notice.
    auto refused = move(3, movesDoing, std::string("inbox-3"));
    EXPECT_EQ(model->settledInboxKeys(), std::set<std::string>{"inbox-3"});
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/3/stage", 422, refusalBody("not_permitted", "No.")));
    run();
    ASSERT_TRUE(refused.result());
    // The failed move takes back the key it had settled, so the item can be answered again.
    EXPECT_TRUE(model->settledInboxKeys().empty());

    // A second answer while the first is on its way does nothing at all.
    auto first = move(3, movesDoing, std::string("inbox-3"));
    auto second = move(3, movesDoing, std::string("inbox-3"));
    ASSERT_TRUE(second.done());
    EXPECT_EQ(second.result(), std::nullopt);
    // Two requests in the whole test so far: the refused move and the first of this pair. The
    // second answer added none, and it was done at once with an empty result.
    EXPECT_EQ(transport->requests(HTTPMethod::put, "tasks/3/stage").size(), 2u);
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/3/stage", 200, taskBody(detail(3, ReadinessStatus::approved, movesDoing))));
    run();
    EXPECT_EQ(first.result(), std::nullopt);
    // One toast for three calls: the refusal gave a notice, and the ignored second answer gave
    // nothing.
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"KV-3 moved to Doing."});

    // A move given up on its way: the item is unanswered again.
    transport->setEndsOnCancel(true);
    auto abandoned = move(3, movesBacklog, std::string("inbox-9"));
    // Makes sure that the request is really on its way; otherwise the cancel below would end a
    // move that had not been sent.
    ASSERT_TRUE(transport->isHeld(HTTPMethod::put, "tasks/3/stage"));
    EXPECT_TRUE(model->settledInboxKeys().contains("inbox-9"));
    abandoned.cancel();
    // Cancelling needs a run as well, so that the move can end and give its key back.
    run();
    ASSERT_TRUE(abandoned.done());
    EXPECT_FALSE(model->settledInboxKeys().contains("inbox-9"));
}

TEST_F(AppModelMovesTest, AFailureThatIsNotTheStoresKeepsTheInboxItemAnswered)
{
    auto moved = move(3, movesDoing, std::string("inbox-3"));
    // The store's own failures are all store errors: this one comes from the app's side, as the
    // store keeps the answered record.
    bool thrown = false;
    // Throws from inside the store's change notification, at the moment the Task from the answer
    // has been stored. The flag makes it throw once, so later changes pass, and it lets the test
    // prove that the failure took place.
    const auto listener = model->store()->observation().addListener([&thrown](StoreProperty property, ChangePhase phase) {
        if (thrown || property != StoreProperty::taskDetails || phase != ChangePhase::didChange) return;
        thrown = true;
        throw std::runtime_error("Disk full.");
    });
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/3/stage", 200,
                                   taskBody(detail(3, ReadinessStatus::approved, movesDoing))));
    run();
    // Removed before the assertions that follow, because they can leave the test early and the
    // listener refers to a local variable.
    model->store()->observation().removeListener(listener);
    ASSERT_TRUE(thrown);
    ASSERT_TRUE(moved.done());
    EXPECT_EQ(moved.result(), std::nullopt);
    ASSERT_FALSE(model->toasts().empty());
    EXPECT_EQ(model->toasts().back().message, "Disk full.");
    EXPECT_EQ(model->toasts().back().tone, app::Tone::error);
    // The server has accepted the move, so the inbox item stays answered although an error is
    // shown. Offering it again would ask for a decision that has already been carried out.
    EXPECT_TRUE(model->settledInboxKeys().contains("inbox-3"));
}

TEST_F(AppModelMovesTest, ApprovingFromANoticeFinishesOrReoffersTheMove)
{
    const auto task = row(4, ReadinessStatus::notApproved);
    const auto refusal = WorkspaceError::api(APIError(422, "readiness_required", "Approve first."));
    // Builds the notice directly from a refusal, so the approvals below need no refused move
    // before them. The target and the place are what decide how approveReadiness() goes on.
    auto heldFor = [&](Stage target, std::optional<TaskPlace> place) {
        return app::HoldNotice::forRefusal(refusal, task, target, place, true);
    };

    // A failed approval keeps the same notice.
    const auto doing = heldFor(movesDoing, std::nullopt);
    auto failed = start(model->approveReadiness(doing, task));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/4/readiness_approval", 422, refusalBody("invalid", "Not now.")));
    run();
    ASSERT_TRUE(failed.done());
    // Equal as a whole, so the same notice stays up and the person can try again.
    EXPECT_EQ(failed.result(), doing);

    // Into In Progress: approval, then an offer to move.
    auto approved = start(model->approveReadiness(doing, task));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/4/readiness_approval", 200,
                                   taskBody(detail(4, ReadinessStatus::approved, movesBacklog))));
    run();
    ASSERT_TRUE(approved.result());
    const auto& offer = *approved.result();
    // A new id marks the offer as a new notice and not a changed version of the old one.
    EXPECT_NE(offer.id, doing.id);
    EXPECT_EQ(offer.tone, app::Tone::positive);
    EXPECT_EQ(offer.symbol, "checkmark.circle");
    EXPECT_EQ(offer.heading, "Readiness approved");
    EXPECT_EQ(offer.title, "Nothing has started yet");
    EXPECT_EQ(offer.detail, "KV-4 can now move to Doing when work begins.");
    EXPECT_EQ(offer.action, app::HoldNotice::Action::move);
    EXPECT_EQ(offer.actionLabel, "Move to Doing");
    EXPECT_EQ(offer.target, movesDoing);
    EXPECT_EQ(toastTexts().back(), "Readiness approved.");
    // Approving does not move the card into Doing by itself; the move is left to the action in the
    // offer.
    EXPECT_EQ(sent(HTTPMethod::put, "tasks/4/stage"), 0u);

    // Into Ready with a place: approval, then only the placing; nothing more to show.
    auto placed = start(model->approveReadiness(heldFor(movesReady, TaskPlace::above(3)), task));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/4/readiness_approval", 200,
                                   taskBody(detail(4, ReadinessStatus::approved, movesBacklog))));
    run();
    // The approval has been answered, but the handle stays open until the placing is through as
    // well.
    EXPECT_FALSE(placed.done());
    ASSERT_TRUE(transport->isHeld(HTTPMethod::patch, "tasks/4/priority"));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/4/priority", 200,
                                   taskBody(detail(4, ReadinessStatus::approved, movesBacklog))));
    run();
    // The store reloads what the approval and the reordering touched.
    answerReloads();
    ASSERT_TRUE(placed.done());
    EXPECT_EQ(placed.result(), std::nullopt);

    // Into Ready without a place: the approval alone.
    auto alone = start(model->approveReadiness(heldFor(movesReady, std::nullopt), task));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/4/readiness_approval", 200,
                                   taskBody(detail(4, ReadinessStatus::approved, movesBacklog))));
    run();
    ASSERT_TRUE(alone.done());
    EXPECT_EQ(alone.result(), std::nullopt);
    // The one priority request is from the step before, so an approval without a place sends none.
    EXPECT_EQ(sent(HTTPMethod::patch, "tasks/4/priority"), 1u);
    // Counted over the whole test: none of the four approvals sent a stage change, not even those
    // into Ready.
    EXPECT_EQ(sent(HTTPMethod::put, "tasks/4/stage"), 0u);
}

} // namespace
} // namespace kestrove::test
