/*
 * Checks what the app model's actions send to the server and what they tell the user. A test
 * starts an action, runs the executor until the request is held at the transport, compares it as
 * text, answers it by hand and then reads the result and the toasts. Holding the request is what
 * makes it possible to see that nothing is announced early. Tests that loop over cases on one
 * signed-in model have to clear follow-up requests and toasts in between, or a case would see what
 * the one before left behind.
 */
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "KestroveKit/Records/BriefSettings.h"
#include "KestroveKit/Records/ConcourseShare.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskField.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/KestroveKit/Store/CompanyTestSupport.h"

#include <functional>

namespace kestrove::test {
namespace {

using Action = std::function<Task<bool>(app::AppModel&)>;

// The message inside is what the toast must show word for word when the server refuses a change.
const std::string refusal = R"({"error":{"code":"refused","message":"Not allowed here."}})";

// The same task answers every change, whatever was sent, so the body does not reflect the new
// value.
std::string taskBody()
{
    return json{{"task", taskDetailFixture()}}.dump();
}

// The task id and company match the arguments of the stopSharing case, and shared is false as it
// would be after the change.
std::string shareBody()
{
    ConcourseShare share;
    share.taskId = 4201;
    share.identifier = "KV-42";
    share.client.companyName = "Harbour Hotels";
    share.headline = "Lobby screens";
    share.shared = false;
    return bodyOf("concourse_share", share);
}

// The flag is written when the coroutine body runs, not when the task is created, so the pointer
// must stay valid until the task has finished.
Task<ProjectDetail> switched(bool* seen, bool on)
{
    *seen = on;
    co_return ProjectDetail{};
}

Task<bool> answering(bool answer)
{
    co_return answer;
}

Task<bool> failingStep()
{
    throw WorkspaceError::offline();
    // Not reached, but co_return is what makes this function a coroutine. Without it the exception
    // would leave the call itself instead of coming out of the task when it is awaited.
    co_return false;
}

class AppModelActionsTest : public AppModelTest {
protected:
    // The base has to set up first, because signIn works on what it provides.
    void SetUp() override
    {
        AppModelTest::SetUp();
        signIn();
    }

    // Answers the follow-up loads a change starts and forgets what was sent and shown.
    void settle()
    {
        answerEveryHeldRequest(*transport, *executor);
        model->setToasts({});
    }

    // Gives the one held request as method, path and body. Without a body the space after the path
    // remains, as in "DELETE project_categories/4 ". With none or several held it returns a count
    // such as "2 requests held", so a failed comparison says what went wrong.
    std::string held() const
    {
        const auto requests = transport->held();
        if (requests.size() != 1) return std::to_string(requests.size()) + " requests held";
        return std::string(wireText(requests[0].method)) + " " + apiPath(requests[0]) + " " +
               requests[0].body.value_or("");
    }

    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& toast : model->toasts()) texts.push_back(toast.message);
        return texts;
    }
};

TEST_F(AppModelActionsTest, ActionsThatNameTheirOutcomeSayItOnlyOnceTheServerAgreed)
{
    struct Case {
        Action action;
        HTTPMethod method;
        std::string path;
        std::string sent;
        std::string answer;
        std::string message;
    };
    // The sent texts pin down small differences. An update is trimmed, so " \n Boards hung.\t\n"
    // goes out as "Boards hung.", while a blocker keeps its outer spaces. Field values are keyed
    // by the field's id as a string. A number is sent bare, a date goes as 2026-03-05 but is shown
    // as 5 Mar 2026, and an empty text becomes null.
    const std::vector<Case> cases = {
        {[](app::AppModel& m) { return m.addHumanUpdate(4201, HumanUpdateKind::progress, " \n Boards hung.\t\n"); },
         HTTPMethod::post, "tasks/4201/human_updates", R"({"body":"Boards hung.","kind":"progress"})", taskBody(),
         "Update added."},
        {[](app::AppModel& m) { return m.raiseBlocker(4201, " Screens late "); }, HTTPMethod::post,
         "tasks/4201/blockers", R"({"description":" Screens late "})", taskBody(), "Blocker raised."},
        {[](app::AppModel& m) { return m.setTaskLabel(4201, 10, "Urgent"); }, HTTPMethod::patch, "tasks/4201",
         R"({"task":{"label_id":10}})", taskBody(), "Label changed to Urgent."},
        {[](app::AppModel& m) { return m.assignLabel(TaskLabel{.id = 11, .name = "Design"}, 4201); }, HTTPMethod::patch,
         "tasks/4201", R"({"task":{"label_id":11}})", taskBody(), "Label changed to Design."},
        {[](app::AppModel& m) { return m.setTaskFieldValue(4201, 3, "Size", TaskFieldChange::option("M")); },
         HTTPMethod::patch, "tasks/4201", R"({"task":{"fields":{"3":"M"}}})", taskBody(), "Size set to M."},
        {[](app::AppModel& m) { return m.setTaskFieldValue(4201, 4, "Estimate", TaskFieldChange::number(3)); },
         HTTPMethod::patch, "tasks/4201", R"({"task":{"fields":{"4":3}}})", taskBody(), "Estimate set to 3."},
        {[](app::AppModel& m) { return m.setTaskFieldValue(4201, 5, "Due", TaskFieldChange::date("2026-03-05")); },
         HTTPMethod::patch, "tasks/4201", R"({"task":{"fields":{"5":"2026-03-05"}}})", taskBody(),
         "Due set to 5 Mar 2026."},
        // A text emptied by the user clears the value.
        {[](app::AppModel& m) { return m.setTaskFieldValue(4201, 6, "Notes", TaskFieldChange::text("")); },
         HTTPMethod::patch, "tasks/4201", R"({"task":{"fields":{"6":null}}})", taskBody(), "Notes cleared."},
        {[](app::AppModel& m) { return m.stopSharing(4201, 17, "Harbour Hotels"); }, HTTPMethod::patch,
         "tasks/4201/concourse_share", R"({"shared":false})", shareBody(), "Stopped sharing with Harbour Hotels."},
    };
    for (const auto& c : cases) {
        auto action = start(c.action(*model));
        run();
        EXPECT_EQ(held(), std::string(wireText(c.method)) + " " + c.path + " " + c.sent) << c.message;
        // The request is still unanswered here, so a toast at this point would claim a success the
        // server has not confirmed.
        EXPECT_TRUE(model->toasts().empty()) << c.message;
        ASSERT_TRUE(transport->respond(c.method, c.path, 200, c.answer)) << c.message;
        run();
        ASSERT_TRUE(action.done()) << c.message;
        EXPECT_TRUE(action.result()) << c.message;
        ASSERT_FALSE(model->toasts().empty()) << c.message;
        // A reference into the model's toasts, valid only until settle() replaces them at the end
        // of the case.
        const auto& toast = model->toasts().front();
        EXPECT_EQ(toast.message, c.message);
        EXPECT_EQ(toast.tone, app::Tone::positive);
        EXPECT_EQ(toast.symbol, "checkmark.circle");
        // A successful change starts further loads. Left unanswered, they would make held() return
        // a count in the next case.
        settle();
    }
}

TEST_F(AppModelActionsTest, QuietActionsSendTheirChangeAndReportOnlyAFailure)
{
    // Only the time is set, and the expected body holds only the time: settings that were not
    // touched are left out, so they cannot be overwritten.
    BriefSettingsChange brief;
    brief.time = "07:30";
    struct Case {
        std::string name;
        Action action;
        std::string sent;
    };
    const std::vector<Case> cases = {
        {"default view", [](app::AppModel& m) { return m.chooseDefaultProjectMode(app::ProjectMode::board); },
         R"(PATCH me {"project_tab":"board"})"},
        {"placement", [](app::AppModel& m) { return m.chooseNewTaskPlacement(NewTaskPlacement::bottom); },
         R"(PATCH me {"new_task_placement":"bottom"})"},
        {"clarify", [](app::AppModel& m) { return m.setClarifyTasks(false); }, R"(PATCH me {"clarify_tasks":false})"},
        {"brief settings", [brief](app::AppModel& m) { return m.saveBriefSettings(brief); },
         R"(PATCH brief/settings {"time":"07:30"})"},
        {"category deleted", [](app::AppModel& m) { return m.deleteCategory(4); }, "DELETE project_categories/4 "},
    };
    for (const auto& c : cases) {
        auto action = start(c.action(*model));
        run();
        EXPECT_EQ(held(), c.sent) << c.name;
        // Index 0 is enough, because held() has just shown that exactly one request is waiting.
        ASSERT_TRUE(transport->respondAt(0, HTTPResponse{422, refusal})) << c.name;
        run();
        ASSERT_TRUE(action.done()) << c.name;
        EXPECT_FALSE(action.result()) << c.name;
        EXPECT_EQ(messages(), std::vector<std::string>{"Not allowed here."}) << c.name;
        EXPECT_EQ(model->toasts().front().tone, app::Tone::attention) << c.name;
        // A refusal with 422 would be refused again, so the toast offers no action.
        EXPECT_FALSE(model->toasts().front().action) << c.name;
        settle();
    }

    // The same deletion, now accepted. Success is silent, in contrast to the actions that name
    // their outcome.
    auto deleted = start(model->deleteCategory(4));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "project_categories/4", 204));
    run();
    // The deletion ends once the categories and the overview it reloads have come back.
    answerEveryHeldRequest(*transport, *executor);
    ASSERT_TRUE(deleted.done());
    EXPECT_TRUE(deleted.result());
    EXPECT_TRUE(model->toasts().empty());
}

TEST_F(AppModelActionsTest, NothingIsSentWhenThereIsNothingToChange)
{
    // Works on a copy of the account and writes it back, since the copy is changed and stored a
    // second time further down.
    Account account = *model->store()->account();
    account.settings = PersonalSettings{};
    account.settings->projectTab = ProjectTab::board;
    account.settings->newTaskPlacement = NewTaskPlacement::bottom;
    model->store()->setAccount(account);

    struct Case {
        std::string name;
        Action action;
        bool result;
    };
    // A value that is already in place counts as success, so the result is true. A blank update
    // cannot be carried out and gives false. Neither sends a request or shows a toast.
    const std::vector<Case> cases = {
        {"the default view already",
         [](app::AppModel& m) { return m.chooseDefaultProjectMode(app::ProjectMode::board); }, true},
        {"the placement already", [](app::AppModel& m) { return m.chooseNewTaskPlacement(NewTaskPlacement::bottom); },
         true},
        {"a blank update", [](app::AppModel& m) { return m.addHumanUpdate(4201, HumanUpdateKind::progress, " \n\t "); },
         false},
    };
    for (const auto& c : cases) {
        auto action = start(c.action(*model));
        run();
        // No answer is given in this loop, so an action that waited for the server would not be
        // done here.
        ASSERT_TRUE(action.done()) << c.name;
        EXPECT_EQ(action.result(), c.result) << c.name;
    }
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_TRUE(model->toasts().empty());

    // Without a stored placement the settings show top: choosing top sends nothing either.
    account.settings->newTaskPlacement.reset();
    model->store()->setAccount(account);
    start(model->chooseNewTaskPlacement(NewTaskPlacement::top));
    run();
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(AppModelActionsTest, ALabelChangeTheServerCouldNotMakeNowOffersTryAgain)
{
    auto first = start(model->setTaskLabel(4201, 10, "Urgent"));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/4201", 503,
                                   R"({"error":{"code":"unavailable","message":"Try later."}})"));
    run();
    EXPECT_FALSE(first.result());
    ASSERT_EQ(messages(), std::vector<std::string>{"Try later."});
    // Copied out of the toast, because settle() clears the toasts before the retry is run.
    const auto retry = model->toasts().front().action;
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->title, "Try again");

    settle();
    // The retry must repeat the whole change by itself: the same label id in the request and, once
    // accepted, the original success message.
    start(retry->run());
    run();
    EXPECT_EQ(held(), R"(PATCH tasks/4201 {"task":{"label_id":10}})");
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/4201", 200, taskBody()));
    run();
    EXPECT_EQ(messages(), std::vector<std::string>{"Label changed to Urgent."});
    settle();

    // The counterpart to the 503 above. A 404 will not go away by trying again, so its toast
    // carries no action.
    auto refused = start(model->setTaskFieldValue(4201, 3, "Size", TaskFieldChange::option("M")));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/4201", 404,
                                   R"({"error":{"code":"not_found","message":"Gone."}})"));
    run();
    EXPECT_FALSE(refused.result());
    ASSERT_EQ(messages(), std::vector<std::string>{"Gone."});
    EXPECT_FALSE(model->toasts().front().action);
}

TEST_F(AppModelActionsTest, HandedOverOperationsRunWithTheCallersValues)
{
    bool seen = false;
    // The operation comes from the caller and receives the value passed beside it, here true. The
    // model shows no toast of its own on success.
    auto setting = start(model->changeProjectSetting([&seen](bool on) { return switched(&seen, on); }, true));
    run();
    EXPECT_TRUE(setting.result());
    EXPECT_TRUE(seen);
    EXPECT_TRUE(model->toasts().empty());

    // A review-run step's answer reaches the run only when the step succeeded.
    struct Case {
        std::function<Task<bool>()> step;
        bool succeeded;
        bool answer;
    };
    // Whether a step worked and what it answered are separate. A step answering false still
    // succeeds and shows "Approved.", and false is handed on. A step that throws gives a false
    // result, leaves the answer at its initial false and shows the offline message.
    const std::vector<Case> cases = {
        {[] { return answering(true); }, true, true},
        {[] { return answering(false); }, true, false},
        {[] { return failingStep(); }, false, false},
    };
    for (const auto& c : cases) {
        // Shared between the test and the running task, so the value can be read after the step
        // has ended.
        auto answer = std::make_shared<bool>(false);
        auto step = start(model->performForReviewRun(std::string("Approved."), c.step, answer));
        run();
        EXPECT_EQ(step.result(), c.succeeded);
        EXPECT_EQ(*answer, c.answer);
        ASSERT_EQ(model->toasts().size(), 1u);
        EXPECT_EQ(model->toasts().front().message,
                  c.succeeded ? "Approved." : "Offline. Changes need a connection, so nothing was changed.");
        model->setToasts({});
    }
}

} // namespace
} // namespace kestrove::test
