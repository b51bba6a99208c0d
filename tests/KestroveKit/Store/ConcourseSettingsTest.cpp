/*
 * Drives client portal settings through a signed-in store whose requests wait in a test transport
 * until the test answers them. Operations follow one rhythm: start the task, run until it waits on
 * a request, answer that request by method and path, then run again so the task can store the
 * answer or send its follow-up. Steps within a test build on what earlier steps left in the store
 * and on the requests still held, so their order matters. Recurring themes are which answers
 * replace held settings, which changes trigger reloads, and what happens when the store is reset
 * while an answer is still due.
 */
#include "tests/KestroveKit/Store/CompanyTestSupport.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/ConcourseColour.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Only the address varies between two calls, so tests use it as a label, such as "renamed" or
// "reloaded", to tell which answer the store ended up holding.
CompanyConcourse portal(std::string address)
{
    CompanyConcourse settings;
    settings.address = std::move(address);
    settings.brand.name = "Tovra";
    return settings;
}

// The client company name plays the same part here: "Held", "Fresh" or "Late" shows where a stored
// record came from.
ProjectConcourse projectPortal(std::string clientCompany)
{
    ProjectConcourse settings;
    settings.clientCompanyName = std::move(clientCompany);
    return settings;
}

ClientPerson clientPerson(std::int64_t id)
{
    ClientPerson person;
    person.id = id;
    person.name = "Mara Quint";
    person.emailAddress = "mara@harbour.example";
    return person;
}

ConcourseRequestList requestList(std::string clientCompany)
{
    ConcourseRequestList list;
    list.clientCompanyName = std::move(clientCompany);
    return list;
}

// What the operation threw, as the screens receive it.
template <class T>
std::exception_ptr thrownBy(const TaskHandle<T>& handle)
{
    try {
        (void)handle.result();
    } catch (...) {
        // Keeps the exception alive beyond the catch block with its own type intact, which lets
        // ConcourseRefusal::from examine it later.
        return std::current_exception();
    }
    // A null pointer stands for an operation that finished without throwing.
    return nullptr;
}

// The 7 is the company that the base fixture makes current, so this path matches only requests
// made while that company is chosen.
const std::string companyPortalPath = "companies/7/concourse";
// The code "invalid" belongs to no single settings field, so this body serves where a refusal has
// to stay a plain API error.
const std::string refusalBody = R"({"error":{"code":"invalid","message":"Not like that."}})";

class ConcourseSettingsTest : public CompanyStoreTest {
protected:
    // Plays one load from start to end: the first run brings it to its GET, the second lets it
    // take in the answer. It returns void because the ASSERT macros need that, and a failed ASSERT
    // leaves only this helper, not the test calling it.
    void loadCompanyPortal(bool quietly, int status, std::string body = {})
    {
        auto handle = start(store->loadCompanyConcourse(quietly));
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, companyPortalPath, status, std::move(body)));
        run();
        ASSERT_TRUE(handle.done());
    }
    // Writes straight into the store's table, so Projects count as held without any request having
    // been sent.
    void holdProjectPortals(std::vector<std::int64_t> ids)
    {
        store->editProjectConcourse([&](IdTable<ProjectConcourse>& table) {
            for (auto id : ids) table.insert_or_assign(id, projectPortal("Held"));
        });
    }
    // Lists requests still waiting for an answer. Comparing the whole list with a single path
    // proves both that the follow-up was sent and that no second one went out beside it.
    std::vector<std::string> heldPaths() const
    {
        std::vector<std::string> paths;
        for (const auto& request : transport->held()) paths.push_back(apiPath(request));
        return paths;
    }
};

TEST_F(ConcourseSettingsTest, CompanyPortalUnavailableOnlyThroughA404AndAnEqualAnswerNotifiesNothing)
{
    // A 404 counts as an answer rather than a failure: it marks the portal unavailable and leaves
    // no error, even though this load is not quiet.
    loadCompanyPortal(false, 404);
    EXPECT_FALSE(store->companyConcourse());
    EXPECT_TRUE(store->companyConcourseUnavailable());
    EXPECT_FALSE(store->lastError());

    loadCompanyPortal(false, 200, bodyOf(portal("https://clients.tovra.example")));
    EXPECT_EQ(store->companyConcourse(), portal("https://clients.tovra.example"));
    EXPECT_FALSE(store->companyConcourseUnavailable());

    // Created after the first 200, so it counts only what the second, equal answer causes.
    NotificationRecorder recorder(store);
    loadCompanyPortal(false, 200, bodyOf(portal("https://clients.tovra.example")));
    EXPECT_EQ(recorder.count(StoreProperty::companyConcourse), 0u);
    EXPECT_EQ(recorder.count(StoreProperty::companyConcourseUnavailable), 0u);

    // Any other refusal keeps what is held and reports unless quiet.
    loadCompanyPortal(true, 500);
    EXPECT_FALSE(store->lastError());
    // Has to follow the quiet 500: this refusal leaves an error behind, after which the check that
    // the quiet load reported nothing could no longer pass.
    loadCompanyPortal(false, 403);
    ASSERT_TRUE(store->lastError() && store->lastError()->apiError());
    EXPECT_EQ(store->lastError()->apiError()->status(), 403);
    EXPECT_TRUE(store->companyConcourse());
    EXPECT_FALSE(store->companyConcourseUnavailable());
}

TEST_F(ConcourseSettingsTest, CompanyPortalChangeReloadsHeldProjectsOneByOneOnlyWhenSwitchingSomething)
{
    // Given in descending order on purpose: the reloads further down go to 5 first and then 12, so
    // they follow the ids and not this list.
    holdProjectPortals({12, 5});
    ConcourseBrandChange rename;
    rename.name = "Tovra Studio";
    auto renamed = start(store->updateCompanyConcourse(rename));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::patch, companyPortalPath), std::optional<std::string>(R"({"name":"Tovra Studio"})"));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, companyPortalPath, 200, bodyOf(portal("renamed"))));
    run();
    ASSERT_TRUE(renamed.done());
    EXPECT_EQ(store->companyConcourse(), portal("renamed"));
    // Two Projects are held, yet a change of name alone sends no reload for either.
    EXPECT_EQ(transport->heldCount(), 0u);

    ConcourseBrandChange weekly;
    // A switch set to false still counts as set: it appears in the body and triggers the reloads,
    // unlike a switch left untouched.
    weekly.weeklyOn = false;
    auto switched = start(store->updateCompanyConcourse(weekly));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::patch, companyPortalPath), std::optional<std::string>(R"({"weekly_on":false})"));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, companyPortalPath, 200, bodyOf(portal("weekly"))));
    run();
    EXPECT_EQ(heldPaths(), std::vector<std::string>{"projects/5/concourse"});
    // Quiet: a failing reload reports nothing and the next one still runs.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/concourse", 500));
    run();
    EXPECT_EQ(heldPaths(), std::vector<std::string>{"projects/12/concourse"});
    // The update finishes only after its last reload, so with Project 12 unanswered it is still
    // running although the PATCH itself succeeded.
    EXPECT_FALSE(switched.done());
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/12/concourse", 200, bodyOf(projectPortal("Fresh"))));
    run();
    ASSERT_TRUE(switched.done());
    EXPECT_FALSE(store->lastError());
    EXPECT_EQ(store->projectConcourse().at(12), projectPortal("Fresh"));

    // A company switch stops the reloads before the next Project.
    ConcourseBrandChange on;
    on.on = true;
    auto stopped = start(store->updateCompanyConcourse(on));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, companyPortalPath, 200, bodyOf(portal("on"))));
    run();
    // Resets the store while Project 5's reload is waiting. Its late answer must not be stored,
    // and Project 12 must not be requested at all.
    store->reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/concourse", 200, bodyOf(projectPortal("Late"))));
    run();
    EXPECT_TRUE(stopped.done());
    EXPECT_TRUE(store->projectConcourse().empty());
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(ConcourseSettingsTest, LogoUploadsUpToOneMegabyteRaiseTheVersionEachTime)
{
    for (int upload = 1; upload <= 2; ++upload) {
        // 1,048,576 bytes is 1024 × 1024, the largest size accepted; the upload further down has
        // one byte more and is refused.
        auto handle = start(store->uploadConcourseLogo("logo.png", std::string(1'048'576, 'x')));
        run();
        const auto sent = transport->heldRequest(HTTPMethod::put, "companies/7/concourse/logo");
        ASSERT_TRUE(sent);
        EXPECT_EQ(queryItems(*sent), (std::vector<QueryItem>{{"filename", "logo.png"}}));
        EXPECT_EQ(sent->headers.at("Content-Type"), "application/octet-stream");
        EXPECT_EQ(sent->body->size(), 1'048'576u);
        ASSERT_TRUE(transport->respond(HTTPMethod::put, "companies/7/concourse/logo", 200, bodyOf(portal("logo"))));
        run();
        ASSERT_TRUE(handle.done());
        // Both uploads get the same settings back, so the settings cannot show that the image
        // changed. The version does, going to 1 and then 2.
        EXPECT_EQ(store->concourseLogoVersion(), upload);
    }

    auto oversized = start(store->uploadConcourseLogo("logo.png", std::string(1'048'577, 'x')));
    run();
    const auto failure = workspaceFailure(oversized);
    ASSERT_TRUE(failure && failure->apiError());
    // The size check fails with the same kind of error as a server answer, so the refusal mapping
    // below handles it like any other and ties it to the logo field.
    EXPECT_EQ(*failure->apiError(), APIError(422, "logo_refused", "Use an SVG or PNG logo up to 1 MB."));
    EXPECT_EQ(ConcourseRefusal::from(thrownBy(oversized)),
              ConcourseRefusal::of(ConcourseRefusal::Field::logo, "Use an SVG or PNG logo up to 1 MB."));
    // Counts the two accepted uploads only, which shows that the oversized one was turned down
    // before a request was sent.
    EXPECT_EQ(transport->requests().size(), 2u);

    // The sample and the logo fetch store nothing.
    auto sample = start(store->sendConcourseSample());
    // Started before the sample request is answered, so both are held together; answering by
    // method and path keeps them apart.
    auto logo = start(store->concourseLogo());
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "companies/7/concourse/sample", 200, R"({"sent_to":"ada@example.com"})"));
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/7/concourse/logo", 200, "<svg/>"));
    run();
    EXPECT_EQ(sample.result().sentTo, "ada@example.com");
    EXPECT_EQ(logo.result(), "<svg/>");
    EXPECT_EQ(store->companyConcourse(), portal("logo"));
    EXPECT_EQ(store->concourseLogoVersion(), 2);
}

TEST_F(ConcourseSettingsTest, OnlyTheServersRefusalsOfAChangeReachTheirFields)
{
    using Field = ConcourseRefusal::Field;
    struct Case {
        const char* name;
        int status;  // 0: the connection fails
        std::string body;
        // Empty means the change still fails, but the failure is not tied to a settings field.
        std::optional<ConcourseRefusal> refusal;
    };
    // The session's end comes last: it signs the store out.
    const std::vector<Case> cases = {
        {"colour with a darker shade", 422,
         R"({"error":{"code":"colour_too_light","message":"Too light.","details":{"darker":"#7A7A00"}}})",
         ConcourseRefusal::colour("Too light.", "#7A7A00")},
        {"turning on too early", 422, R"({"error":{"code":"brand_incomplete","message":"Add a logo first."}})",
         ConcourseRefusal::of(Field::turnOn, "Add a logo first.")},
        {"a code of no field", 422, refusalBody, std::nullopt},
        {"server trouble", 500, "", std::nullopt},
        {"offline", 0, "", std::nullopt},
        {"session ended", 401, R"({"error":{"code":"colour_invalid","message":"Sign in."}})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConcourseBrandChange change;
        change.colour = "#FFFF00";
        auto handle = start(store->updateCompanyConcourse(change));
        run();
        if (c.status == 0)
            ASSERT_TRUE(transport->fail(HTTPMethod::patch, companyPortalPath, "no route to host"));
        else
            ASSERT_TRUE(transport->respond(HTTPMethod::patch, companyPortalPath, c.status, c.body));
        run();
        ASSERT_TRUE(handle.done());
        // Checked for every case, since an empty refusal alone could also come from a change that
        // succeeded.
        ASSERT_TRUE(workspaceFailure(handle));
        // The 401 case shows that the error code does not decide alone: its body carries
        // "colour_invalid", yet no refusal is expected.
        EXPECT_EQ(ConcourseRefusal::from(thrownBy(handle)), c.refusal);
    }
}

TEST_F(ConcourseSettingsTest, ProjectPortalMovesBetweenLoadedAndUnavailable)
{
    // No company check: the Project id names what is loaded.
    store->setCurrentCompany(std::nullopt);
    // Without a status the connection itself fails. With insideQuietTask the load is still started
    // as not quiet, so any silence must come from the surrounding quietLoads value.
    auto load = [&](std::optional<int> status, std::string body = {}, bool insideQuietTask = false) {
        auto handle = insideQuietTask
                          ? start(WorkspaceStore::quietLoads.withValue(true, store->loadProjectConcourse(5, false)))
                          : start(store->loadProjectConcourse(5, false));
        run();
        if (status)
            ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/concourse", *status, std::move(body)));
        else
            ASSERT_TRUE(transport->fail(HTTPMethod::get, "projects/5/concourse", "no connection"));
        run();
        ASSERT_TRUE(handle.done());
    };
    load(404);
    EXPECT_EQ(store->projectConcourseUnavailable(), IdSet{5});
    EXPECT_FALSE(store->projectConcourse().contains(5));
    EXPECT_FALSE(store->lastError());

    load(200, bodyOf(projectPortal("Harbour Hotels")));
    EXPECT_TRUE(store->projectConcourseUnavailable().empty());
    EXPECT_EQ(store->projectConcourse().at(5), projectPortal("Harbour Hotels"));

    {
        // Views waiting for the load are told even when nothing changed.
        NotificationRecorder recorder(store);
        load(200, bodyOf(projectPortal("Harbour Hotels")));
        EXPECT_EQ(recorder.count(StoreProperty::projectConcourse), 1u);
    }

    // Taken before the connection fails, so the offline state can be compared with the sync time
    // known until then.
    const auto synced = store->connection();
    load(std::nullopt);
    EXPECT_EQ(store->connection(), ConnectionState::offline(synced.lastSyncedAt()));
    // The quiet 500 goes before the plain one, because the plain one leaves an error that would
    // spoil the check for silence.
    load(500, {}, true);
    EXPECT_FALSE(store->lastError());
    load(500);
    ASSERT_TRUE(store->lastError());
    // Neither the lost connection nor the two 500s removed the portal loaded earlier or marked it
    // unavailable; only a 404 did that above.
    EXPECT_EQ(store->projectConcourse().at(5), projectPortal("Harbour Hotels"));
    EXPECT_TRUE(store->projectConcourseUnavailable().empty());

    auto late = start(store->loadProjectConcourse(5, false));
    run();
    store->reset();
    // Clears the error left by the plain 500, so the last check sees only what the late 404 does.
    store->setLastError(std::nullopt);
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/concourse", 404));
    run();
    EXPECT_TRUE(late.done());
    EXPECT_TRUE(store->projectConcourseUnavailable().empty());
    EXPECT_FALSE(store->lastError());
}

TEST_F(ConcourseSettingsTest, ProjectPortalChangeReloadsHeldCompanySettingsThenHeldRequests)
{
    // Holds company settings and a request list, and marks Project 5 unavailable, so one change
    // can show both follow-up reloads and the clearing of that mark.
    store->setCompanyConcourse(portal("held"));
    store->editConcourseRequests([](IdTable<ConcourseRequestList>& table) { table.insert_or_assign(5, requestList("Held")); });
    store->editProjectConcourseUnavailable([](IdSet& unavailable) { unavailable.insert(5); });
    ProjectConcourseChange change;
    change.open = true;
    auto handle = start(store->updateProjectConcourse(5, change));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::patch, "projects/5/concourse"), std::optional<std::string>(R"({"open":true})"));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/5/concourse", 200, bodyOf(projectPortal("Changed"))));
    run();
    EXPECT_EQ(store->projectConcourse().at(5), projectPortal("Changed"));
    EXPECT_TRUE(store->projectConcourseUnavailable().empty());
    // The request list is held too, but its reload waits until the company settings have been
    // answered.
    EXPECT_EQ(heldPaths(), std::vector<std::string>{companyPortalPath});
    ASSERT_TRUE(transport->respond(HTTPMethod::get, companyPortalPath, 200, bodyOf(portal("reloaded"))));
    run();
    EXPECT_EQ(heldPaths(), std::vector<std::string>{"projects/5/concourse_requests"});
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/concourse_requests", 500));
    run();
    ASSERT_TRUE(handle.done());
    // The failed reload of the requests does not affect the outcome: the caller still gets the
    // changed settings, and no error is reported.
    EXPECT_EQ(handle.result(), projectPortal("Changed"));
    EXPECT_EQ(store->companyConcourse(), portal("reloaded"));
    EXPECT_FALSE(store->lastError());

    // Nothing held: nothing reloaded. Answered after a switch: returned, not stored.
    store->reset();
    auto plain = start(store->updateProjectConcourse(6, {}));
    run();
    // A change with nothing set is still sent, as an empty object.
    EXPECT_EQ(sentBody(HTTPMethod::patch, "projects/6/concourse"), std::optional<std::string>("{}"));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/6/concourse", 200, bodyOf(projectPortal("Six"))));
    run();
    EXPECT_TRUE(plain.done());
    EXPECT_EQ(transport->heldCount(), 0u);
    auto late = start(store->updateProjectConcourse(6, {}));
    run();
    store->reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/6/concourse", 200, bodyOf(projectPortal("Late"))));
    run();
    // The server did make the change, so the caller gets its result, while the table of the reset
    // store stays empty.
    EXPECT_EQ(late.result(), projectPortal("Late"));
    EXPECT_TRUE(store->projectConcourse().empty());
}

TEST_F(ConcourseSettingsTest, AddingAndRemovingClientPeopleReloadTheProjectThenTheHeldCompanySettings)
{
    struct Case {
        const char* name;
        bool companyHeld;
    };
    for (const auto& c : {Case{"company held", true}, Case{"company not held", false}}) {
        SCOPED_TRACE(c.name);
        // The second round has to clear the settings explicitly, because the first round leaves
        // reloaded ones in the store.
        store->setCompanyConcourse(c.companyHeld ? std::optional<CompanyConcourse>(portal("held")) : std::nullopt);
        auto added = start(store->addClientPerson(5, "Mara Quint", "mara@harbour.example"));
        run();
        // Bodies are compared as text, so key order counts: "email_address" precedes "name"
        // although the call passes the name first.
        EXPECT_EQ(sentBody(HTTPMethod::post, "projects/5/client_people"),
                  std::optional<std::string>(R"({"email_address":"mara@harbour.example","name":"Mara Quint"})"));
        ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects/5/client_people", 201,
                                       bodyOf("client_person", clientPerson(31))));
        run();
        // Quiet: the failing reload reports nothing.
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/concourse", 500));
        run();
        // This request goes out even though the Project's reload has just failed, but only when
        // company settings are held.
        if (c.companyHeld) {
            ASSERT_TRUE(transport->respond(HTTPMethod::get, companyPortalPath, 200, bodyOf(portal("reloaded"))));
            run();
        }
        ASSERT_TRUE(added.done());
        EXPECT_EQ(added.result().id, 31);
        EXPECT_FALSE(store->lastError());

        auto removed = start(store->removeClientPerson(5, 31));
        run();
        const auto sent = transport->heldRequest(HTTPMethod::delete_, "projects/5/client_people/31");
        ASSERT_TRUE(sent);
        EXPECT_FALSE(sent->body);
        ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "projects/5/client_people/31", 204));
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/concourse", 200, bodyOf(projectPortal("After"))));
        run();
        EXPECT_EQ(transport->isHeld(HTTPMethod::get, companyPortalPath), c.companyHeld);
        // With no company settings held, the left side is already true and respond is not called,
        // as there is no request to answer.
        ASSERT_TRUE(!c.companyHeld ||
                    transport->respond(HTTPMethod::get, companyPortalPath, 200, bodyOf(portal("reloaded"))));
        run();
        EXPECT_TRUE(removed.done());
    }

    auto late = start(store->addClientPerson(5, "Lin", "lin@harbour.example"));
    run();
    // The switch comes before the server's answer, so the new person is still returned but neither
    // the Project nor the company is reloaded.
    store->reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects/5/client_people", 201,
                                   bodyOf("client_person", clientPerson(32))));
    run();
    EXPECT_EQ(late.result().id, 32);
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(ConcourseSettingsTest, WeeklyEmailReloadsTheProjectAfterSuccessAndAfterTheClientsOwnStop)
{
    store->setCompanyConcourse(portal("held"));
    auto off = start(store->setClientWeeklyEmail(5, 31, false));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::patch, "projects/5/client_people/31"),
              std::optional<std::string>(R"({"weekly_email":false})"));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/5/client_people/31", 200,
                                   bodyOf("client_person", clientPerson(31))));
    run();
    EXPECT_EQ(heldPaths(), std::vector<std::string>{"projects/5/concourse"});
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/concourse", 200, bodyOf(projectPortal("After"))));
    run();
    ASSERT_TRUE(off.done());
    EXPECT_EQ(off.result().id, 31);

    const std::string stopped =
        R"({"error":{"code":"weekly_stopped_by_client","message":"Mara stopped these e-mails.","details":{"person_id":31}}})";
    auto on = start(store->setClientWeeklyEmail(5, 31, true));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/5/client_people/31", 409, stopped));
    run();
    // The refusal is already known here, but the operation holds it back until the Project's
    // reload has been answered.
    EXPECT_FALSE(on.done());
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/concourse", 500));
    run();
    const auto failure = workspaceFailure(on);
    ASSERT_TRUE(failure);
    // The caller sees the original 409 with its details, not the 500 from the reload that came
    // after it.
    EXPECT_EQ(*failure, WorkspaceError::api(APIError::fromAnswer(409, stopped)));
    EXPECT_FALSE(store->lastError());

    auto invalid = start(store->setClientWeeklyEmail(5, 31, true));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/5/client_people/31", 422, refusalBody));
    run();
    ASSERT_TRUE(workspaceFailure(invalid));
    EXPECT_EQ(workspaceFailure(invalid)->apiError()->code(), "invalid");
    // Unlike the client's own stop, a refusal with another code ends the operation at once, with
    // no reload of the Project.
    EXPECT_EQ(transport->heldCount(), 0u);
}

} // namespace
} // namespace kestrove::test
