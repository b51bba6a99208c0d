#include "Kestrove/Requests/RequestsModel.h"

#include "Kestrove/Model/AppModelTypes.h"
#include "tests/Kestrove/Requests/RequestsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::RequestAction;
using app::RequestDecisionArea;

std::vector<std::int64_t> requestIdsOf(const std::vector<ConcourseRequest>& requests)
{
    std::vector<std::int64_t> ids;
    for (const auto& request : requests) ids.push_back(request.id);
    return ids;
}

TEST(RequestsModel, ListsAreNewestFirstByStateAndKeepTheServersOrderForEqualTimes)
{
    const auto list = requestListFixture({
        requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
        requestFixture(2, ConcourseRequestState::toRead, "2026-03-05T11:00:00Z"),
        requestFixture(3, ConcourseRequestState::toRead, "2026-03-05T09:00:00Z"),
        requestFixture(4, ConcourseRequestState::asked, "2026-03-04T09:00:00Z"),
        requestFixture(5, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
        requestFixture(6, ConcourseRequestState::accepted, "2026-03-06T09:00:00Z"),
        requestFixture(7, ConcourseRequestState::asked, "2026-03-04T12:00:00Z"),
        requestFixture(8, ConcourseRequestState::unknown, "2026-03-06T09:00:00Z"),
        requestFixture(9, ConcourseRequestState::declined, "2026-03-06T09:00:00Z"),
    });
    const auto lists = app::requestLists(list);
    EXPECT_EQ(requestIdsOf(lists.toRead), (std::vector<std::int64_t>{2, 1, 5, 3}));
    EXPECT_EQ(requestIdsOf(lists.waiting), (std::vector<std::int64_t>{7, 4}));
    EXPECT_EQ(app::requestIds(list), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(RequestsModel, TheSelectionIsTheChoiceElseTheNewestToReadElseTheNewestWaiting)
{
    const auto toReadAndWaiting = requestListFixture({requestFixture(1, ConcourseRequestState::asked, "2026-03-05T12:00:00Z"),
                                                      requestFixture(2, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
                                                      requestFixture(3, ConcourseRequestState::toRead, "2026-03-05T11:00:00Z")});
    const auto waitingOnly = requestListFixture({requestFixture(4, ConcourseRequestState::asked, "2026-03-05T10:00:00Z"),
                                                 requestFixture(5, ConcourseRequestState::asked, "2026-03-05T11:00:00Z")});
    const auto answeredOnly = requestListFixture({requestFixture(6, ConcourseRequestState::accepted, "2026-03-05T10:00:00Z")});
    struct Case {
        const char* name;
        std::optional<std::int64_t> chosen;
        const ConcourseRequestList* list;
        std::optional<std::int64_t> selected;
    };
    const Case cases[] = {
        {"newest to read", std::nullopt, &toReadAndWaiting, 3},
        {"newest waiting", std::nullopt, &waitingOnly, 5},
        {"answered only: nothing", std::nullopt, &answeredOnly, std::nullopt},
        {"the explicit choice, answered or unknown", 99, &toReadAndWaiting, 99},
        {"no list: only a choice", std::nullopt, nullptr, std::nullopt},
        {"no list with a choice", 6, nullptr, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::selectedRequestId(c.chosen, c.list), c.selected);
    }
}

TEST(RequestsModel, TheRecordLoadedOnItsOwnWinsAndAChoiceIsForgottenOnlyWhenALoadedListLostIt)
{
    const auto list = requestListFixture({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z", "From the list"),
                                          requestFixture(2, ConcourseRequestState::declined, "2026-03-05T10:00:00Z")});
    std::unordered_map<std::int64_t, ConcourseRequest> details{
        {1, requestFixture(1, ConcourseRequestState::asked, "2026-03-05T10:00:00Z", "Loaded")}};
    EXPECT_EQ(app::selectedRequestRecord(1, details, &list)->title, "Loaded");
    EXPECT_EQ(app::selectedRequestRecord(2, details, &list)->state, ConcourseRequestState::declined);
    EXPECT_FALSE(app::selectedRequestRecord(3, details, &list));
    EXPECT_EQ(app::selectedRequestRecord(1, details, nullptr)->title, "Loaded");
    EXPECT_FALSE(app::selectedRequestRecord(std::nullopt, details, &list));

    EXPECT_TRUE(app::forgetsChoiceOnLeaving(3, &list));
    EXPECT_FALSE(app::forgetsChoiceOnLeaving(2, &list)) << "an answered request the list holds stays";
    EXPECT_FALSE(app::forgetsChoiceOnLeaving(3, nullptr)) << "without a list the choice stays";
    EXPECT_FALSE(app::forgetsChoiceOnLeaving(std::nullopt, &list));
}

TEST(RequestsModel, TheSignCountsTheListOnceLoadedElseTheProjectsCount)
{
    const auto list = requestListFixture({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
                                          requestFixture(2, ConcourseRequestState::asked, "2026-03-05T10:00:00Z"),
                                          requestFixture(3, ConcourseRequestState::asked, "2026-03-05T10:00:00Z")});
    EXPECT_EQ(app::requestsToReadCount(&list, requestsProject(7)), 1);
    EXPECT_EQ(app::requestsToReadCount(nullptr, requestsProject(3)), 3);
    EXPECT_EQ(app::requestsToReadCount(nullptr, requestsProject(3, false)), 0);
}

TEST(RequestsModel, RowLinesTellWhoWhenAndTheSimilarTaskOrTheKind)
{
    const auto now = at("2026-03-05T10:00:00Z");
    auto request = [](const char* sentAt, std::optional<ConcourseRequestKind> kind, bool similar) {
        auto made = requestFixture(1, ConcourseRequestState::toRead, sentAt);
        made.kind = kind;
        if (similar) made.similarTask = ConcourseRequestTaskLink{24, "KV-24", "Check-in", std::nullopt};
        return made;
    };
    struct Case {
        ConcourseRequest request;
        std::string line;
    };
    const Case cases[] = {
        {request("2026-03-05T09:59:30Z", ConcourseRequestKind::idea, false), "Elena Marsh \u00B7 just now \u00B7 New idea"},
        {request("2026-03-05T10:00:30Z", ConcourseRequestKind::change, false), "Elena Marsh \u00B7 just now \u00B7 Change"},
        {request("2026-03-05T10:00:00Z", ConcourseRequestKind::idea, true), "Elena Marsh \u00B7 just now \u00B7 Looks like KV-24"},
        {request("2026-03-05T10:00:00Z", ConcourseRequestKind::broken, false),
         "Elena Marsh \u00B7 just now \u00B7 Something is broken"},
        {request("2026-03-05T10:00:00Z", ConcourseRequestKind::unknown, false), "Elena Marsh \u00B7 just now"},
        {request("2026-03-05T10:00:00Z", std::nullopt, false), "Elena Marsh \u00B7 just now"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::requestRowLine(c.request, now, "en_US"), c.line);
    const auto older = app::requestRowLine(request("2026-03-05T07:00:00Z", std::nullopt, false), now, "en_US");
    EXPECT_EQ(older, "Elena Marsh \u00B7 3 hours ago") << "its units written out";
}

TEST(RequestsModel, TheDetailOffersByStateAndDecidability)
{
    auto made = [](ConcourseRequestState state, bool decidable) {
        auto request = requestFixture(1, state, "2026-03-05T10:00:00Z");
        request.decidable = decidable;
        return request;
    };
    struct Case {
        ConcourseRequestState state;
        bool decidable;
        bool reader;
        RequestDecisionArea area;
    };
    const Case cases[] = {
        {ConcourseRequestState::toRead, true, true, RequestDecisionArea::buttons},
        {ConcourseRequestState::asked, true, false, RequestDecisionArea::buttons},
        {ConcourseRequestState::toRead, false, true, RequestDecisionArea::readerNote},
        {ConcourseRequestState::asked, false, false, RequestDecisionArea::nothing},
        {ConcourseRequestState::accepted, true, true, RequestDecisionArea::outcome},
        {ConcourseRequestState::joined, false, false, RequestDecisionArea::outcome},
        {ConcourseRequestState::declined, false, true, RequestDecisionArea::outcome},
        {ConcourseRequestState::unknown, true, true, RequestDecisionArea::nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.state)));
        EXPECT_EQ(app::requestDecisionArea(made(c.state, c.decidable), c.reader), c.area);
    }
    EXPECT_EQ(app::requestActions(ConcourseRequestState::toRead),
              (std::vector{RequestAction::accept, RequestAction::join, RequestAction::ask, RequestAction::decline}));
    EXPECT_EQ(app::requestActions(ConcourseRequestState::asked),
              (std::vector{RequestAction::accept, RequestAction::join, RequestAction::decline}));
    EXPECT_EQ(app::requestOutcomeLook(ConcourseRequestState::declined).symbol, "xmark.circle");
    EXPECT_EQ(app::requestOutcomeLook(ConcourseRequestState::declined).tone, app::Tone::neutral);
    EXPECT_EQ(app::requestOutcomeLook(ConcourseRequestState::joined).symbol, "checkmark.circle");
    EXPECT_EQ(app::requestOutcomeLook(ConcourseRequestState::accepted).tone, app::Tone::positive);
}

TEST(RequestsModel, FollowUpsAndMessagesAreShownAsTheClientWroteThem)
{
    auto request = requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z");
    request.followUps = {{"When?", std::string("Tuesday")}, {"Where?", std::nullopt}, {"Who?", std::string()},
                         {"", std::string("Everyone")}};
    const auto followUps = app::answeredFollowUps(request);
    ASSERT_EQ(followUps.size(), 2U);
    EXPECT_EQ(followUps[0].question, "When?");
    EXPECT_EQ(*followUps[1].answer, "Everyone");

    auto message = [](std::int64_t id, const char* time) {
        ConcourseRequestMessage made;
        made.id = id;
        made.createdAt = at(time);
        return made;
    };
    request.messages = {message(1, "2026-03-05T10:00:00Z"), message(2, "2026-03-04T10:00:00Z"),
                        message(3, "2026-03-05T10:00:00Z"), message(4, "2026-03-04T10:00:00Z")};
    std::vector<std::int64_t> order;
    for (const auto& shown : app::messagesInOrder(request)) order.push_back(shown.id);
    EXPECT_EQ(order, (std::vector<std::int64_t>{2, 4, 1, 3}));
}

TEST(RequestsModel, TheAcceptedTaskComesFromTheStoredRecordFirst)
{
    auto answer = requestFixture(1, ConcourseRequestState::accepted, "2026-03-05T10:00:00Z");
    auto stored = answer;
    stored.task = ConcourseRequestTaskLink{9, "KV-9", "Stored", std::nullopt};
    EXPECT_EQ(app::acceptedTaskIdentifier(answer, &stored), "KV-9");
    answer.task = ConcourseRequestTaskLink{8, "KV-8", "Answer", std::nullopt};
    EXPECT_EQ(app::acceptedTaskIdentifier(answer, &stored), "KV-9");
    stored.task.reset();
    EXPECT_EQ(app::acceptedTaskIdentifier(answer, &stored), "KV-8");
    answer.task.reset();
    EXPECT_EQ(app::acceptedTaskIdentifier(answer, nullptr), std::nullopt);
}

TEST(RequestsModel, FilesArePicturesByTheirDeclaredTypeAndNamedByTheirContentType)
{
    const auto groups = app::requestFileGroups({requestFile(1, "a.png", "image/png"),
                                                requestFile(2, "b.png", "IMAGE/PNG"),
                                                requestFile(3, "c.svg", "image/svg+xml"),
                                                requestFile(4, "d.pdf", "application/pdf")});
    EXPECT_EQ(groups.images.size(), 2U);
    EXPECT_EQ(groups.images[1].id, 3);
    ASSERT_EQ(groups.others.size(), 2U);
    EXPECT_EQ(groups.others[0].id, 2) << "the prefix is case-sensitive";
    EXPECT_EQ(app::requestThumbnailKey(12, 7), "12-7");

    struct Case {
        ConcourseRequestFile file;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {requestFile(5, "Plan.final.PDF", "application/pdf"), "Plan.final.pdf"},
        {requestFile(6, "folder/photo.jpeg", "image/png"), "photo.png"},
        {requestFile(7, "...", "application/pdf"), "7.pdf"},
        {requestFile(8, "  . report .txt", "text/plain"), "report.txt"},
        {requestFile(9, "   ", "image/jpeg"), "9.jpg"},
        {requestFile(10, "run.sh", "application/x-not-a-real-type"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename);
        EXPECT_EQ(app::requestFileName(c.file), c.name);
    }
}

} // namespace
} // namespace kestrove::test
