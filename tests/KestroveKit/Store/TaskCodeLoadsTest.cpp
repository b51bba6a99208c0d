/*
 * Checks how the store loads a Task's code record: asks that arrive during a fetch, failures, and
 * a session or company that ends meanwhile. A test starts loads, lets them run until the transport
 * holds their request, then answers it and looks at the store. The tests watch commitLoads for the
 * Tasks with a fetch under way and commitReloads for those asked for again in the meantime.
 */
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include "KestroveKit/API/API.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

const std::string codePath = "tasks/4/code";

// The file count is the one part that varies, so a test can tell from it which answer the store
// took over.
std::string codeBody(std::int64_t filesCount)
{
    return R"({"state":"written","commits":[],"new_commits":0,"files_count":)" + std::to_string(filesCount) +
           R"(,"more_on_github":0})";
}

class TaskCodeLoadsTest : public LoadsTest {
protected:
    std::size_t fetches(std::string_view path = codePath) const
    {
        // Requests already answered count too, so the number grows with each repeat.
        return transport->requests(HTTPMethod::get, path).size();
    }
    void holdRecord(std::int64_t filesCount)
    {
        // A known count lets a later check tell a record that was kept from one that was emptied.
        store->editTaskCommits([filesCount](IdTable<TaskCommits>& table) { table[4].filesCount = filesCount; });
    }
};

TEST_F(TaskCodeLoadsTest, AsksDuringAFetchFoldIntoOneRepeat)
{
    auto first = start(store->loadTaskCommits(4));
    run();
    EXPECT_TRUE(store->commitLoads().contains(4));
    std::vector<TaskHandle<void>> more;
    for (int ask = 0; ask < 3; ++ask) more.push_back(start(store->loadTaskCommits(4)));
    // Another Task does not wait.
    auto other = start(store->loadTaskCommits(5));
    run();
    // The later asks finish at once without waiting for the answer. The first load is checked as
    // done after both answers.
    for (const auto& handle : more) EXPECT_TRUE(handle.done());
    EXPECT_EQ(fetches(), 1u);
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "tasks/5/code"));
    EXPECT_TRUE(store->commitReloads().contains(4));

    ASSERT_TRUE(transport->respond(HTTPMethod::get, codePath, 200, codeBody(1)));
    run();
    EXPECT_EQ(store->taskCommits().at(4).filesCount, 1);
    // The first answer sets off the repeat, and the mark for it is gone as soon as that fetch is
    // sent. Three asks therefore cost one more request, not three.
    EXPECT_EQ(fetches(), 2u);
    EXPECT_TRUE(store->commitReloads().empty());
    ASSERT_TRUE(transport->respond(HTTPMethod::get, codePath, 200, codeBody(2)));
    run();
    EXPECT_TRUE(first.done());
    EXPECT_EQ(fetches(), 2u);
    EXPECT_EQ(store->taskCommits().at(4).filesCount, 2);
    EXPECT_FALSE(store->commitLoads().contains(4));
}

TEST_F(TaskCodeLoadsTest, FailuresStaySilentAndARefusalShowsNoCode)
{
    struct Case {
        const char* name;
        std::function<void(HeldTransport&)> fail;
        bool emptied;
    };
    // A 403 or 404 replaces the held record with the empty one. The other failures leave the count
    // of 9 in place.
    const std::vector<Case> cases{
        {"forbidden", [](HeldTransport& t) { t.respond(HTTPMethod::get, codePath, 403); }, true},
        {"missing", [](HeldTransport& t) { t.respond(HTTPMethod::get, codePath, 404); }, true},
        {"server error", [](HeldTransport& t) { t.respond(HTTPMethod::get, codePath, 500); }, false},
        {"unreadable", [](HeldTransport& t) { t.respond(HTTPMethod::get, codePath, 200, "{}"); }, false},
        {"offline", [](HeldTransport& t) { t.fail(HTTPMethod::get, codePath, "no connection"); }, false},
    };
    const auto online = ConnectionState::online(at("2026-03-01T09:00:00Z"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        holdRecord(9);
        store->setConnection(online);
        const auto before = fetches();
        auto handle = start(store->loadTaskCommits(4));
        // This second ask comes while the first fetch is out, so it is remembered as a repeat.
        auto repeat = start(store->loadTaskCommits(4));
        run();
        c.fail(*transport);
        run();
        if (c.emptied)
            EXPECT_EQ(store->taskCommits().at(4), TaskCommits::empty());
        else
            EXPECT_EQ(store->taskCommits().at(4).filesCount, 9);
        EXPECT_FALSE(store->lastError());
        EXPECT_EQ(store->connection(), online);
        // The repeat asked for meanwhile still runs.
        EXPECT_EQ(fetches(), before + 2);
        ASSERT_TRUE(transport->respond(HTTPMethod::get, codePath, 200, codeBody(3)));
        run();
        EXPECT_TRUE(handle.done());
        EXPECT_EQ(store->taskCommits().at(4).filesCount, 3);
    }
}

TEST_F(TaskCodeLoadsTest, AnEndedSessionOrACompanyLeftBehindStopsTheRepeats)
{
    auto left = start(store->loadTaskCommits(4));
    auto leftRepeat = start(store->loadTaskCommits(4));
    run();
    // The reset comes while the fetch is held, so its late answer must neither be stored nor set
    // off the repeat.
    store->reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, codePath, 200, codeBody(1)));
    run();
    EXPECT_TRUE(left.done());
    EXPECT_FALSE(store->taskCommits().contains(4));
    EXPECT_EQ(fetches(), 1u);
    EXPECT_FALSE(store->commitLoads().contains(4));

    auto ended = start(store->loadTaskCommits(4));
    auto endedRepeat = start(store->loadTaskCommits(4));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, codePath, 401));
    run();
    EXPECT_TRUE(ended.done());
    // The count goes from 1 to 2 and not to 3, because a 401 drops the waiting repeat. Unlike the
    // failures above, it also sets the last error and signs the connection out.
    EXPECT_EQ(fetches(), 2u);
    EXPECT_EQ(store->lastError(), WorkspaceError::sessionEnded());
    EXPECT_EQ(store->connection(), ConnectionState::signedOut());
    EXPECT_FALSE(store->commitLoads().contains(4));
}

} // namespace
} // namespace kestrove::test
