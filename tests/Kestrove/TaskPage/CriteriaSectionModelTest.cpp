/*
 * Pins how a task, a draft and the focus decide what the Acceptance Criteria section shows, how a
 * draft becomes one criterion, and how that criterion is appended and saved. The first three tests
 * call plain functions on tables of cases. The saving tests share one draft state between test and
 * model: submit() hands a draft over, run() lets the queued work go on, and the transport's answer
 * decides whether the draft stays cleared or comes back. A save reaches the transport only after
 * run(), so the order of submit, run and respond matters.
 */
#include "Kestrove/TaskPage/CriteriaSectionModel.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::CriteriaAddBorder;

// Readiness defaults to notApproved, so a case has to ask for approved before the reassessment
// note can show.
TaskDetail criteriaTask(std::optional<std::string> criteria, bool canEdit,
                        ReadinessStatus readiness = ReadinessStatus::notApproved)
{
    TaskDetail task;
    task.id = 4201;
    task.acceptanceCriteria = std::move(criteria);
    task.permissions.canEdit = canEdit;
    task.readinessStatus = readiness;
    return task;
}

// A request without a body parses as an empty object, and reading the string from it then throws,
// so a missing body fails the test and is not taken for empty criteria.
std::string sentCriteria(const HTTPRequest& request)
{
    return nlohmann::json::parse(request.body.value_or("{}"))["task"]["acceptance_criteria"].get<std::string>();
}

TEST(CriteriaSectionLook, HeadingAddRowAndNoteFollowTheTaskAndTheDraft)
{
    // Four raw lines, of which one is empty and one holds only spaces, so the count is 2.
    const std::string two = "- Flaps turn\n\n   \n* Reduce Motion list";
    struct Case {
        const char* name;
        TaskDetail task;
        std::string draft;
        bool focused;
        int count;
        bool addRow;
        double padding;
        double height;
        CriteriaAddBorder border;
        bool note;
        // Narrower than showsNoneAgreed, which follows a count of 0 for everyone: this one is also
        // false for an editor, who gets the add row in its place.
        bool noCriteria;
    };
    const Case cases[] = {
        {"two cleaned lines", criteriaTask(two, true), "", false, 2, true, 8, 30, CriteriaAddBorder::none, false,
         false},
        {"none, dashed row", criteriaTask(std::nullopt, true), "", false, 0, true, 12, 40, CriteriaAddBorder::dashed,
         false, false},
        {"blank text is none, focused row", criteriaTask(" \n\n", true), "", true, 0, true, 12, 40,
         CriteriaAddBorder::focused, false, false},
        {"approved with a draft warns", criteriaTask(two, true, ReadinessStatus::approved), "x", false, 2, true, 8,
         30, CriteriaAddBorder::none, true, false},
        {"approved with blanks only", criteriaTask(two, true, ReadinessStatus::approved), " \t ", false, 2, true, 8,
         30, CriteriaAddBorder::none, false, false},
        {"not approved", criteriaTask(two, true, ReadinessStatus::notApproved), "x", false, 2, true, 8, 30,
         CriteriaAddBorder::none, false, false},
        {"reassessment needed", criteriaTask(two, true, ReadinessStatus::reassessmentNeeded), "x", false, 2, true, 8,
         30, CriteriaAddBorder::none, false, false},
        {"unknown readiness", criteriaTask(two, true, ReadinessStatus::unknown), "x", false, 2, true, 8, 30,
         CriteriaAddBorder::none, false, false},
        {"read only without criteria", criteriaTask(std::nullopt, false), "", false, 0, false, 12, 40,
         CriteriaAddBorder::dashed, false, true},
        {"read only with criteria", criteriaTask(two, false), "", false, 2, false, 8, 30, CriteriaAddBorder::none,
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto look = app::criteriaSectionLook(c.task, c.draft, c.focused);
        EXPECT_EQ(look.count, c.count);
        EXPECT_EQ(look.showsCount, c.count > 0);
        EXPECT_EQ(look.showsNoneAgreed, c.count == 0);
        EXPECT_EQ(look.showsList, c.count > 0);
        EXPECT_EQ(look.showsAddRow, c.addRow);
        EXPECT_DOUBLE_EQ(look.addRowPadding, c.padding);
        EXPECT_DOUBLE_EQ(look.addRowHeight, c.height);
        EXPECT_EQ(look.addRowBorder, c.border);
        EXPECT_EQ(look.showsReassessmentNote, c.note);
        EXPECT_EQ(look.showsNoCriteria, c.noCriteria);
    }
}

TEST(CriteriaSectionLook, ASubmissionTakesTheFirstLineWithoutItsMarker)
{
    const auto task = criteriaTask("- Old", true);
    struct Case {
        std::string draft;
        std::optional<std::string> criterion;
    };
    const Case cases[] = {
        {"   ", std::nullopt},
        {" \n\t\n", std::nullopt},
        {"- Shows the board", "Shows the board"},
        {"* Shows the board", "Shows the board"},
        {"\u2022 Shows the board", "Shows the board"},
        {"  First\nSecond", "First"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draft);
        const auto submission = app::criterionSubmission(task, c.draft);
        ASSERT_EQ(submission.has_value(), c.criterion.has_value());
        // The check above has matched both optionals, so past this line the expected criterion
        // holds a value.
        if (!submission) continue;
        EXPECT_EQ(submission->criterion, *c.criterion);
        EXPECT_EQ(submission->draft, c.draft) << "kept as typed";
        // The criteria as they stood at submission travel along, for criteriaBase() to fall back
        // on when the store has none.
        EXPECT_EQ(submission->notedCriteria, std::optional<std::string>("- Old"));
        EXPECT_EQ(submission->taskId, 4201);
    }
}

// The base is the stored text, else the noted one, and loses its trailing blank lines. Criteria of
// " \n \n" trim to nothing, so the result is "- New" with no line break before it. Markers on
// existing lines are left as they are.
TEST(CriteriaSectionLook, NewTextAppendsOneLineToTheTrimmedBase)
{
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::optional<std::string> noted;
        std::string text;
    };
    const Case cases[] = {
        {"trailing blank lines go", "- One\n* Two\n\n\n", std::nullopt, "- One\n* Two\n- New"},
        {"existing lines stay unrewritten", "One\n\u2022 Two", "- Noted", "One\n\u2022 Two\n- New"},
        {"absent everywhere", std::nullopt, std::nullopt, "- New"},
        {"blank criteria are replaced", " \n \n", std::nullopt, "- New"},
        {"stored wins over noted", "Stored", "Noted", "Stored\n- New"},
        {"noted when the store has none", std::nullopt, "Noted", "Noted\n- New"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::appendedCriteria(app::criteriaBase(c.stored, c.noted), "New"), c.text);
    }
}

class CriteriaSavingTest : public TaskSectionsTest {
protected:
    // Shared, because a save may still be under way when the owner lets go of the state.
    std::shared_ptr<app::CriteriaDraftState> state = std::make_shared<app::CriteriaDraftState>();

    void submit(std::string draft)
    {
        state->draft = std::move(draft);
        ASSERT_TRUE(app::addCriterion(*model, state, storedTask()));
        // The field empties as soon as the draft is accepted, before a request is sent or
        // answered.
        EXPECT_EQ(state->draft, "");
    }
    std::vector<HTTPRequest> edits() const { return transport->requests(HTTPMethod::patch, "tasks/4201"); }
};

TEST_F(CriteriaSavingTest, SavesRunInOrderEachOnWhatThePreviousLeft)
{
    showTask(sectionsTask());
    submit("- First");
    submit("* Second");
    run();
    ASSERT_EQ(edits().size(), 1U) << "the second waits for the first";
    const std::string first = "Flaps turn on change\nReduce Motion shows a plain list\n- First";
    EXPECT_EQ(sentCriteria(edits()[0]), first);
    // The answer carries the first criterion, and the second save builds on that record.
    auto answered = taskDetailFixture();
    answered["acceptance_criteria"] = first;
    transport->respond(HTTPMethod::patch, "tasks/4201", 200, nlohmann::json{{"task", answered}}.dump());
    run();
    ASSERT_EQ(edits().size(), 2U);
    // "* Second" goes out with the "- " marker: the typed marker is dropped and the list's own is
    // written.
    EXPECT_EQ(sentCriteria(edits()[1]), first + "\n- Second");
    // One toast so far, since the second save has no answer yet.
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Acceptance Criteria updated."});
}

TEST_F(CriteriaSavingTest, AFailedSaveBringsTheDraftBackOnlyIntoAnEmptyField)
{
    showTask(sectionsTask());
    int restored = 0;
    state->restored = [&] { ++restored; };
    // Spaces and marker are left out of the criterion sent, but a failure must bring them back
    // exactly as typed.
    submit("  - Typed as is ");
    run();
    transport->respond(HTTPMethod::patch, "tasks/4201", 422, R"({"error":{"code":"invalid","message":"No"}})");
    run();
    EXPECT_EQ(state->draft, "  - Typed as is ");
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(storedTask().acceptanceCriteria, sectionsTask().acceptanceCriteria) << "the store took its edit back";

    submit("Another");
    // Text typed while the save is out wins: the failed draft is dropped and the restored callback
    // does not run, so its count stays at 1.
    state->draft = "typed meanwhile";
    run();
    transport->respond(HTTPMethod::patch, "tasks/4201", 503);
    run();
    EXPECT_EQ(state->draft, "typed meanwhile");
    EXPECT_EQ(restored, 1);
    ASSERT_FALSE(model->toasts().empty());
    EXPECT_TRUE(model->toasts().back().action.has_value()) << "a busy server may be tried again";
}

TEST_F(CriteriaSavingTest, ABlankDraftSubmitsNothing)
{
    showTask(sectionsTask());
    state->draft = " \t ";
    EXPECT_FALSE(app::addCriterion(*model, state, storedTask()));
    EXPECT_EQ(state->draft, " \t ");
    run();
    EXPECT_TRUE(edits().empty());
}

TEST_F(CriteriaSavingTest, ASaveOutlivesItsSectionAndTryAgainReadsTheStoreThen)
{
    showTask(sectionsTask());
    submit("First");
    // Stands for the section going away with its save still queued; the request must go out all
    // the same.
    state.reset();
    run();
    transport->respond(HTTPMethod::patch, "tasks/4201", 503);
    run();
    ASSERT_FALSE(model->toasts().empty());
    // A copy of the action, so it does not depend on the toast list staying as it is.
    const auto retry = model->toasts().back().action;
    ASSERT_TRUE(retry.has_value());
    // Meanwhile the criteria changed elsewhere.
    showTask(sectionsTask([](nlohmann::json& t) { t["acceptance_criteria"] = "Changed elsewhere"; }));
    start(retry->run());
    run();
    ASSERT_EQ(edits().size(), 2U);
    // The retry reads its base when it runs. Building on the criteria noted at submission would
    // overwrite the change made elsewhere with the two older lines.
    EXPECT_EQ(sentCriteria(edits()[1]), "Changed elsewhere\n- First");
}

} // namespace
} // namespace kestrove::test
