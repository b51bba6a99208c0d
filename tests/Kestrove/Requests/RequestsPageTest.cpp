#include "Kestrove/Requests/RequestsPage.h"

#include "Kestrove/ClientPortal/RefusalLine.h"
#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Requests/RequestDetail.h"
#include "Kestrove/Requests/RequestRow.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Requests/RequestsTestSupport.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using S = ConcourseRequestState;

class RequestsPageTest : public AppModelTest {
protected:
    QWidget host;
    app::RequestsPage* page = nullptr;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
        host.resize(1200, 800);
    }
    void TearDown() override
    {
        delete page;
        AppModelTest::TearDown();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void showPage()
    {
        page = new app::RequestsPage(*model, requestsProject(), &host);
        page->resize(host.size());
        host.show();
        run();
    }
    void answerList(int status, std::string body)
    {
        ASSERT_TRUE(transport->isHeld(HTTPMethod::get, "projects/17/concourse_requests"));
        transport->respond(HTTPMethod::get, "projects/17/concourse_requests", status, std::move(body));
        run();
    }
    std::vector<std::int64_t> rowIds() const
    {
        std::vector<std::int64_t> ids;
        for (const auto* row : page->rows()) ids.push_back(row->request().id);
        return ids;
    }
    std::vector<std::int64_t> selectedRows() const
    {
        std::vector<std::int64_t> ids;
        for (const auto* row : page->rows())
            if (row->selected()) ids.push_back(row->request().id);
        return ids;
    }
    std::optional<std::int64_t> chosen() const
    {
        const auto& selected = model->selectedRequest();
        const auto found = selected.find(17);
        return found == selected.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
    }
    static QString detailTitle(const app::RequestDetail& detail)
    {
        return detail.findChild<QLabel*>(QStringLiteral("requestTitle"))->accessibleName();
    }
};

TEST_F(RequestsPageTest, RowsComeNewestFirstAndTheNewestToReadIsSelectedAndLoadedInFull)
{
    showPage();
    EXPECT_NE(page->listSpinner(), nullptr) << "loading";
    answerList(200, requestListJSON(requestListFixture({requestFixture(1, S::toRead, "2026-03-05T10:00:00Z"),
                                                        requestFixture(2, S::toRead, "2026-03-05T11:00:00Z"),
                                                        requestFixture(3, S::toRead, "2026-03-05T09:00:00Z"),
                                                        requestFixture(4, S::asked, "2026-03-04T09:00:00Z"),
                                                        requestFixture(5, S::declined, "2026-03-04T09:00:00Z")},
                                                       2, 0, 1)));
    EXPECT_EQ(page->listSpinner(), nullptr);
    EXPECT_EQ(rowIds(), (std::vector<std::int64_t>{2, 1, 3, 4}));
    ASSERT_NE(page->waitingLabel(), nullptr);
    ASSERT_NE(page->tallyLine(), nullptr);
    EXPECT_EQ(page->tallyLine()->text(), QStringLiteral("Answered this month: 2 accepted, 0 joined, 1 declined"));
    EXPECT_EQ(chosen(), 2) << "the default is written to the model";
    EXPECT_EQ(selectedRows(), std::vector<std::int64_t>{2});
    ASSERT_NE(page->detail(), nullptr);
    const auto* first = page->detail();
    EXPECT_EQ(first->request().id, 2);

    // The full record replaces the list's entry in the same detail.
    transport->respond(HTTPMethod::get, "concourse_requests/2", 200,
                       requestJSON(requestFixture(2, S::toRead, "2026-03-05T11:00:00Z", "In full")));
    run();
    EXPECT_EQ(page->detail(), first);
    EXPECT_EQ(detailTitle(*page->detail()), QStringLiteral("In full"));

    // A newer request arriving later does not take the selection.
    model->store()->editConcourseRequests([](auto& lists) {
        lists[17].requests.push_back(requestFixture(6, S::toRead, "2026-03-05T12:00:00Z"));
    });
    run();
    EXPECT_EQ(rowIds().front(), 6);
    EXPECT_EQ(chosen(), 2);

    page->rows()[2]->click();
    run();
    EXPECT_EQ(chosen(), 1);
    EXPECT_EQ(selectedRows(), std::vector<std::int64_t>{1});
    ASSERT_NE(page->detail(), nullptr);
    EXPECT_EQ(page->detail()->request().id, 1);
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "concourse_requests/1"));
}

TEST_F(RequestsPageTest, WaitingOnlyListsStartWithTheLabelAndAnAnsweredOnlyListShowsJustTheTally)
{
    model->store()->setConcourseRequests(
        {{17, requestListFixture({requestFixture(1, S::asked, "2026-03-05T10:00:00Z"),
                                  requestFixture(2, S::asked, "2026-03-05T11:00:00Z")})}});
    showPage();
    EXPECT_EQ(rowIds(), (std::vector<std::int64_t>{2, 1}));
    ASSERT_NE(page->waitingLabel(), nullptr);
    EXPECT_EQ(page->tallyLine(), nullptr) << "nothing answered: no tally";
    EXPECT_EQ(chosen(), 2);

    model->setSelectedRequest({});
    model->store()->setConcourseRequests(
        {{17, requestListFixture({requestFixture(3, S::accepted, "2026-03-05T10:00:00Z")}, 2, 0, 1)}});
    run();
    EXPECT_TRUE(page->rows().empty());
    EXPECT_EQ(page->waitingLabel(), nullptr);
    ASSERT_NE(page->tallyLine(), nullptr);
    EXPECT_EQ(page->detail(), nullptr) << "no detail without an explicit choice";
    EXPECT_EQ(page->detailSpinner(), nullptr);
}

TEST_F(RequestsPageTest, AFailedFirstLoadSaysSoUntilAListArrivesAndAFailedReloadKeepsTheList)
{
    showPage();
    answerList(500, R"({"error":{"code":"server_error","message":"Broken"}})");
    EXPECT_TRUE(page->loadFailed());
    ASSERT_NE(page->failureLine(), nullptr);
    EXPECT_EQ(page->failureLine()->message(), QStringLiteral("The requests didn't load."));
    EXPECT_EQ(page->listSpinner(), nullptr);

    // Leaving without a loaded list keeps the choice.
    model->editSelectedRequest([](auto& selected) { selected[17] = 77; });
    host.hide();
    EXPECT_EQ(chosen(), 77);
    model->setSelectedRequest({});

    // A reload elsewhere brings the list: the line gives way.
    model->store()->setConcourseRequests({{17, requestListFixture({requestFixture(1, S::toRead, "2026-03-05T10:00:00Z")})}});
    host.show();
    run();
    EXPECT_EQ(page->failureLine(), nullptr);
    EXPECT_EQ(rowIds(), std::vector<std::int64_t>{1});

    // The page's own reload (showing it again) fails: the list stays.
    answerList(500, R"({"error":{"code":"server_error","message":"Broken"}})");
    EXPECT_FALSE(page->loadFailed());
    EXPECT_EQ(page->failureLine(), nullptr);
    EXPECT_EQ(rowIds(), std::vector<std::int64_t>{1});
}

TEST_F(RequestsPageTest, AnAnsweredRequestOpenedElsewhereShowsInTheDetailOnlyAndIsForgottenOnceGone)
{
    model->openRequest(17, 9);
    showPage();
    EXPECT_EQ(page->detail(), nullptr);
    EXPECT_NE(page->detailSpinner(), nullptr) << "the choice names a request nobody holds yet";
    answerList(200, requestListJSON(requestListFixture({requestFixture(1, S::toRead, "2026-03-05T10:00:00Z"),
                                                        requestFixture(9, S::declined, "2026-03-01T10:00:00Z")})));
    EXPECT_EQ(page->detailSpinner(), nullptr);
    ASSERT_NE(page->detail(), nullptr);
    EXPECT_EQ(page->detail()->request().id, 9);
    EXPECT_TRUE(selectedRows().empty()) << "an answered request has no row";

    // Still in the list when leaving: kept, so it shows again on return.
    host.hide();
    EXPECT_EQ(chosen(), 9);
    host.show();
    run();
    // A reload removed it: leaving forgets it.
    model->store()->setConcourseRequests({{17, requestListFixture({requestFixture(1, S::toRead, "2026-03-05T10:00:00Z")})}});
    run();
    host.hide();
    EXPECT_EQ(chosen(), std::nullopt);
}

} // namespace
} // namespace kestrove::test
