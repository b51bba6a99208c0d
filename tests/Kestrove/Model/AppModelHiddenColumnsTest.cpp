/*
 * Checks how a change of a board's hidden columns is shown at once, sent to the server one request
 * at a time, and remembered on this computer. Changes go into an outbox per Project: one set may
 * be on its way while the newest one waits behind it. An accepted set is written to the defaults,
 * a refused one is dropped with a toast. Columns the server does not keep, and sample data, skip
 * the outbox and go straight to the defaults.
 */
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/KestroveKit/Records/ProjectFixtures.h"

namespace kestrove::test {
namespace {

using app::HiddenColumnsChange;
using Ids = std::vector<std::int64_t>;

// The last two parts are the company and the user of signIn(), so signIn(9, 4) leads to a key
// ending in 4.9.
constexpr const char* storedKey = "hiddenColumns.app.example.test.3.9";

// Project 17: stages 500, 501 and 502 in board order; the server keeps 502 hidden.
class AppModelHiddenColumnsTest : public AppModelTest {
protected:
    // Tests never update this copy after a change. It goes on saying that 502 is hidden, so a
    // different answer from hiddenColumns() comes from what the model holds itself.
    ProjectDetail project = decodeJSON<ProjectDetail>(projectDetailFixture().dump());

    void SetUp() override
    {
        // The override replaces the base version, so it has to call it before using the model.
        AppModelTest::SetUp();
        signIn();
    }

    // The hidden stage ids of each board request sent so far.
    std::vector<std::string> sentBoards() const
    {
        std::vector<std::string> bodies;
        // In sending order, with an empty string for a request without a body, so the size is also
        // the number of sends.
        for (const auto& request : transport->requests(HTTPMethod::patch, "projects/17/board"))
            bodies.push_back(request.body.value_or(""));
        return bodies;
    }

    void answerBoard(int status)
    {
        const std::string body = status == 200 ? json{{"project", projectDetailFixture()}}.dump()
                                               : R"({"error":{"code":"refused","message":"Not allowed here."}})";
        // A failed ASSERT ends this helper, not the test that called it. The run() after it lets
        // the model send a waiting set, so callers can look at the next request right away.
        ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17/board", status, body));
        run();
    }

    // at() needs an entry for Project 17. It exists once a change has gone through the outbox, and
    // stays there, empty, when the sending is over.
    const HiddenColumnsOutbox& outbox() const { return model->hiddenColumnsOutboxes().at(17); }
};

TEST_F(AppModelHiddenColumnsTest, ChangesMadeDuringASendFoldIntoTheNewestWhichGoesNext)
{
    AppChangeRecorder changes(*model);
    // Starting from {502}, the three changes give {}, then {500}, then {500,501}. The first is
    // sent at once, the second is overtaken while waiting, and the third is what goes next.
    model->setHiddenColumns(project, HiddenColumnsChange::show(502));
    model->setHiddenColumns(project, HiddenColumnsChange::hide(500));
    model->setHiddenColumns(project, HiddenColumnsChange::hide(501));
    run();
    // The board shows each change at once; only the first is on its way.
    EXPECT_EQ(model->hiddenColumns(project), (Ids{500, 501}));
    EXPECT_EQ(changes.count(app::AppProperty::hiddenColumnsOutboxes), 3u);
    EXPECT_EQ(sentBoards(), std::vector<std::string>{R"({"board":{"hidden_stage_ids":[]}})"});

    answerBoard(200);
    // Two sends for three changes: {500} on its own never reaches the server.
    EXPECT_EQ(sentBoards().size(), 2u);
    EXPECT_EQ(sentBoards().back(), R"({"board":{"hidden_stage_ids":[500,501]}})");
    EXPECT_TRUE(outbox().sending);
    EXPECT_FALSE(outbox().waiting);

    answerBoard(200);
    EXPECT_EQ(outbox(), HiddenColumnsOutbox{});
    // This computer remembers the last set the server accepted.
    EXPECT_EQ(defaults->data(storedKey), R"({"17":[500,501]})");
    EXPECT_TRUE(model->toasts().empty());
}

TEST_F(AppModelHiddenColumnsTest, AFailedSendIsReportedAndTheServersColumnsShowAgain)
{
    model->setHiddenColumns(project, HiddenColumnsChange::show(502));
    run();
    answerBoard(422);
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_EQ(model->toasts()[0].message, "Not allowed here.");
    // The refused set is gone, so the Project's own {502} shows again. Nothing was accepted, so
    // nothing is stored either.
    EXPECT_EQ(model->hiddenColumns(project), Ids{502});
    EXPECT_FALSE(defaults->data(storedKey));

    // A newer change made while a send fails is still sent.
    model->setHiddenColumns(project, HiddenColumnsChange::set(500, true));
    // The sets are {502,500} and then {500}. A send carries the whole set and not the difference,
    // so refusing the first takes nothing away from the second.
    model->setHiddenColumns(project, HiddenColumnsChange::set(502, false));
    run();
    answerBoard(422);
    EXPECT_EQ(sentBoards().back(), R"({"board":{"hidden_stage_ids":[500]}})");
    answerBoard(200);
    EXPECT_EQ(defaults->data(storedKey), R"({"17":[500]})");
    EXPECT_EQ(outbox(), HiddenColumnsOutbox{});
}

TEST_F(AppModelHiddenColumnsTest, AnAnswerAfterACompanySwitchIsNotKeptAsTheNewCompanysChoice)
{
    model->setHiddenColumns(project, HiddenColumnsChange::show(502));
    run();
    // The company changes while the request is still held. The late answer must be stored neither
    // under the old key nor under the new one, but it still has to empty the outbox.
    signIn(9, 4);
    answerBoard(200);
    EXPECT_FALSE(defaults->data(storedKey));
    EXPECT_FALSE(defaults->data("hiddenColumns.app.example.test.4.9"));
    EXPECT_EQ(outbox(), HiddenColumnsOutbox{});
}

TEST_F(AppModelHiddenColumnsTest, ColumnsTheServerDoesNotKeepStayOnThisComputer)
{
    auto localOnly = project;
    // No value at all, unlike an empty list, marks a Project whose hidden columns the server does
    // not keep.
    localOnly.hiddenStageIds.reset();
    model->setHiddenColumns(localOnly, HiddenColumnsChange::hide(500));
    model->setHiddenColumns(localOnly, HiddenColumnsChange::hide(501));
    // The last visible column cannot be hidden.
    model->setHiddenColumns(localOnly, HiddenColumnsChange::hide(502));
    EXPECT_EQ(model->hiddenColumns(localOnly), (Ids{500, 501}));
    EXPECT_EQ(defaults->data(storedKey), R"({"17":[500,501]})");

    // Sample data keeps its own choice, even for a Project the server would keep.
    model->setIsSample(true);
    // The key has "sample" where the server's host would be, so this choice cannot overwrite the
    // {500,501} stored above.
    model->setHiddenColumns(project, HiddenColumnsChange::replace({501}));
    EXPECT_EQ(model->hiddenColumns(project), Ids{501});
    EXPECT_EQ(defaults->data("hiddenColumns.sample.3.9"), R"({"17":[501]})");
    // A send would show up only after a run, so the check for no requests needs this first.
    run();
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_TRUE(model->hiddenColumnsOutboxes().empty());
}

} // namespace
} // namespace kestrove::test
