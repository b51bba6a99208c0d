#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "tests/Kestrove/Brief/BriefTestSupport.h"
#include "tests/support/TestTime.h"

#include <chrono>

namespace kestrove::test {
namespace {

using namespace std::chrono;
using app::Destination;

class AppModelReviewRunTest : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
    }
    void inboxWith(const std::vector<std::string>& keys)
    {
        Inbox inbox;
        for (const auto& key : keys) inbox.items.push_back(briefInboxItem(key, InboxKind::review, 1));
        model->store()->setReceivedInbox(inbox);
    }
    static InboxItem review(const std::string& key, const char* occurredAt)
    {
        return briefInboxItem(key, InboxKind::review, 1, at(occurredAt));
    }
    std::vector<std::string> stopKeys() const
    {
        std::vector<std::string> keys;
        for (const auto& stop : model->reviewRun()->run.stops) keys.push_back(stop.key);
        return keys;
    }
};

TEST_F(AppModelReviewRunTest, WithoutAnInboxEveryItemBecomesAStopOldestFirstAndEqualTimesKeepTheirOrder)
{
    InboxItem settle = briefInboxItem("c", InboxKind::clientRequest, std::nullopt, at("2026-03-04T08:00:00Z"));
    model->startReviewRun({review("a", "2026-03-04T09:00:00Z"), review("b", "2026-03-03T09:00:00Z"), settle,
                           review("d", "2026-03-04T09:00:00Z"), review("a", "2026-03-01T09:00:00Z")});
    EXPECT_EQ(model->destination(), Destination::decisions());
    ASSERT_NE(model->reviewRun(), nullptr);
    EXPECT_EQ(stopKeys(), (std::vector<std::string>{"a", "b", "c", "a", "d"}));
    EXPECT_EQ(model->reviewRun()->run.stops[2].kind, InboxKind::clientRequest);
    EXPECT_TRUE(model->reviewRun()->run.trail.empty());
    EXPECT_TRUE(std::ranges::all_of(model->reviewRun()->run.stops, [](const auto& stop) { return stop.isOpen(); }));
    // Of two items with one key, the first given is the run's.
    EXPECT_EQ(model->reviewRun()->items.size(), 4u);
    EXPECT_EQ(model->reviewRun()->items.at("a").occurredAt, at("2026-03-04T09:00:00Z"));
    EXPECT_TRUE(transport->requests().empty()) << "a run starts without the server";
}

TEST_F(AppModelReviewRunTest, WithAnInboxOnlyItemsStillWaitingAreKeptAndItsOrderIsTheItems)
{
    inboxWith({"b", "z", "a"});
    model->startReviewRun({review("a", "2026-03-04T09:00:00Z"), review("gone", "2026-03-01T09:00:00Z"),
                           review("b", "2026-03-02T09:00:00Z")});
    ASSERT_NE(model->reviewRun(), nullptr);
    EXPECT_EQ(stopKeys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(model->reviewRun()->items.contains("gone"));

    // An item being answered is no longer in the inbox the store shows.
    model->store()->setSendingInboxKeys({"a"});
    model->startReviewRun({review("a", "2026-03-04T09:00:00Z"), review("b", "2026-03-02T09:00:00Z")});
    EXPECT_EQ(stopKeys(), (std::vector<std::string>{"b"}));
}

TEST_F(AppModelReviewRunTest, NothingLeftLandsOnDecisionsAndLeavesARunInProgressAlone)
{
    inboxWith({"x"});
    model->startReviewRun({review("gone", "2026-03-04T09:00:00Z")});
    EXPECT_EQ(model->destination(), Destination::decisions());
    EXPECT_EQ(model->reviewRun(), nullptr);

    model->startReviewRun({review("x", "2026-03-04T09:00:00Z")});
    const auto running = model->reviewRun();
    ASSERT_NE(running, nullptr);
    model->startReviewRun({review("gone", "2026-03-04T09:00:00Z")});
    EXPECT_EQ(model->reviewRun(), running);
    model->startReviewRun({});
    EXPECT_EQ(model->reviewRun(), running);
}

TEST_F(AppModelReviewRunTest, ANewStartReplacesTheRunInProgress)
{
    model->startReviewRun({review("a", "2026-03-04T09:00:00Z")});
    const auto first = model->reviewRun();
    AppChangeRecorder changes(*model);
    model->startReviewRun({review("b", "2026-03-04T09:00:00Z"), review("c", "2026-03-04T08:00:00Z")});
    ASSERT_NE(model->reviewRun(), first);
    EXPECT_EQ(stopKeys(), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(changes.count(app::AppProperty::reviewRun), 1u);
}

TEST_F(AppModelReviewRunTest, AGuestLandsOnTheOverviewWithoutARun)
{
    enterWorkspace(9, 3, CompanyRole::guest);
    model->startReviewRun({review("a", "2026-03-04T09:00:00Z")});
    EXPECT_EQ(model->destination(), Destination::overview());
    EXPECT_EQ(model->reviewRun(), nullptr);
}

} // namespace
} // namespace kestrove::test
