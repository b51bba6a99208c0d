#include "Kestrove/Requests/RequestsSign.h"

#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Requests/RequestsTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {


class RequestsSignTest : public AppModelTest {};

TEST_F(RequestsSignTest, TheWordsCountTheProjectUntilTheListLoadsThenTheList)
{
    enterWorkspace();
    app::RequestsSign sign(*model, requestsProject(3));
    EXPECT_EQ(sign.wordsText(), QStringLiteral("Three requests to read. None is on the board yet."));
    app::RequestsSign without(*model, requestsProject(0, false));
    EXPECT_EQ(without.wordsText(), QStringLiteral("No requests to read."));

    model->store()->setConcourseRequests({{17, requestListFixture({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
                                                                   requestFixture(2, ConcourseRequestState::asked, "2026-03-05T10:00:00Z"),
                                                                   requestFixture(3, ConcourseRequestState::asked, "2026-03-05T10:00:00Z")})}});
    run();
    EXPECT_EQ(sign.wordsText(), QStringLiteral("One request to read. It is not on the board yet."));
    std::vector<ConcourseRequest> twelve;
    for (int index = 0; index < 12; ++index) twelve.push_back(requestFixture(index, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"));
    model->store()->setConcourseRequests({{17, requestListFixture(twelve)}});
    run();
    EXPECT_EQ(sign.wordsText(), QStringLiteral("12 requests to read. None is on the board yet."));
}

} // namespace
} // namespace kestrove::test
