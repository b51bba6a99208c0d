/*
 * Pins down the requests that the endpoint builders make, without sending one. Each builder's
 * result is reduced by shape() to plain parts, which are compared with a literal expectation,
 * mostly in tables handed to check(). Later tests skip the endpoint and look directly at the JSON
 * bodies and query lists that the record types produce. The recurring question is what happens to
 * a value that is absent, empty or explicitly cleared, since the three lead to different requests.
 * The tests share no mutable state and can run in any order.
 */
#include "KestroveKit/API/API.h"

#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/AgentConnection.h"
#include "KestroveKit/Records/BoardChanges.h"
#include "KestroveKit/Records/BriefSettings.h"
#include "KestroveKit/Records/CallTranscript.h"
#include "KestroveKit/Records/CompanyAI.h"
#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ConcourseRequest.h"
#include "KestroveKit/Records/ConcourseShare.h"
#include "KestroveKit/Records/ContextPack.h"
#include "KestroveKit/Records/DailyBrief.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/KnowledgeSource.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/ProjectCategory.h"
#include "KestroveKit/Records/ResponseEnvelopes.h"
#include "KestroveKit/Records/TaskClient.h"
#include "Platform/Time.h"

#include "EndpointShape.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace kestrove {
namespace {

using namespace kestrove::shapes;

// The one moment used wherever a request carries a time, so the expected text can be a literal.
// The parse result is dereferenced unchecked, which holds because the input is a fixed,
// well-formed string. It is written here without a fraction, but request bodies carry it with
// milliseconds, as 2026-03-01T09:30:00.000Z.
Instant at() { return *platform::parseISO8601("2026-03-01T09:30:00Z"); }

TEST(APIBuildersMoreTest, SessionAccountAndPersonalSettings)
{
    // A row is a label, the shape of the built endpoint and the expected shape: method, path,
    // query, JSON body, raw body, how the answer is read and the envelope key it is read from. The
    // key is filled only for A::envelope and is "" for the other kinds. A bare {} in the body's
    // place means no JSON body, while the string "{}" further down is an empty object that is
    // sent. Expected JSON lists its keys alphabetically, not in the order of the builder's
    // arguments.
    check({
        {"signIn keeps an empty password", shape(API::signIn("ann@example.com", "")),
         {M::post, "session", {}, R"({"email_address":"ann@example.com","password":""})", {}, A::wholeBody, ""}},
        {"signOut", shape(API::signOut()), {M::delete_, "session", {}, {}, {}, A::noContent, ""}},
        {"requestPasswordReset", shape(API::requestPasswordReset(" ann@example.com")),
         {M::post, "password_reset", {}, R"({"email_address":" ann@example.com"})", {}, A::noContent, ""}},
        {"resetPassword", shape(API::resetPassword("ann@example.com", "AB12", "pw")),
         {M::put, "password_reset", {}, R"({"code":"AB12","email_address":"ann@example.com","password":"pw"})", {},
          A::wholeBody, ""}},
        {"account", shape(API::account()), {M::get, "me", {}, {}, {}, A::envelope, "user"}},
        {"people", shape(API::people()), {M::get, "users", {}, {}, {}, A::envelope, "users"}},
        {"overview", shape(API::overview()), {M::get, "overview", {}, {}, {}, A::wholeBody, ""}},
        {"inbox", shape(API::inbox()), {M::get, "inbox", {}, {}, {}, A::wholeBody, ""}},
        {"setClarifyTasks", shape(API::setClarifyTasks(false)),
         {M::patch, "me", {}, R"({"clarify_tasks":false})", {}, A::envelope, "user"}},
        {"setNewTaskPlacement sends unknown back", shape(API::setNewTaskPlacement(NewTaskPlacement::unknown)),
         {M::patch, "me", {}, R"({"new_task_placement":"unknown"})", {}, A::envelope, "user"}},
        {"setProjectTab", shape(API::setProjectTab(ProjectTab::knowledge)),
         {M::patch, "me", {}, R"({"project_tab":"knowledge"})", {}, A::envelope, "user"}},
        {"clearClarification", shape(API::clearClarification("31")),
         {M::delete_, "tasks/31/clarification", {}, {}, {}, A::envelope, "task"}},
    });
}

// Taking the address works because these builders return references, and two calls must give the
// same object, not merely equal ones. A builder changed to return by value would stop this test
// from compiling; one that made a new object for each call would fail it. Callers may therefore
// hold on to the reference, and nobody may alter the shared value.
TEST(APIBuildersMoreTest, EndpointsWithoutArgumentsAreBuiltOnceAndShared)
{
    EXPECT_EQ(&API::signOut(), &API::signOut());
    EXPECT_EQ(&API::account(), &API::account());
    EXPECT_EQ(&API::people(), &API::people());
    EXPECT_EQ(&API::overview(), &API::overview());
    EXPECT_EQ(&API::inbox(), &API::inbox());
    EXPECT_EQ(&API::projectCategories(), &API::projectCategories());
    EXPECT_EQ(&API::companies(), &API::companies());
    EXPECT_EQ(&API::agentConnections(), &API::agentConnections());
    EXPECT_EQ(&API::brief(), &API::brief());
    EXPECT_EQ(&API::briefSettings(), &API::briefSettings());
    EXPECT_EQ(&API::callTranscripts(), &API::callTranscripts());

    // Asked for from several threads at once, every one gets the same value.
    std::vector<const void*> seen(8);
    // The slots are all made before the first thread starts and the vector is not resized
    // afterwards, so the threads can write to it without a lock.
    std::vector<std::thread> threads;
    // The index is captured by value: by reference, a thread could read it after the loop had
    // moved on and write to the wrong slot, or past the last one. With a copy, thread 0 writes
    // only slot 0 and thread 7 only slot 7.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &API::callTranscripts(); });
    // Joining comes before the results are read; it makes the threads' writes visible here and
    // keeps the vector alive for as long as they use it. A std::thread destroyed while still
    // joinable would also end the whole process.
    for (auto& thread : threads) thread.join();
    // A set drops repeats, so eight equal addresses shrink to one entry. A second object handed to
    // even one thread would make the size 2.
    EXPECT_EQ(std::set<const void*>(seen.begin(), seen.end()).size(), 1u);
    // Sameness of address says nothing about content, so the shared endpoint is also checked for
    // being the right one after the threads have used it.
    EXPECT_EQ(shape(API::callTranscripts()), (Shape{M::get, "transcripts", {}, {}, {}, A::envelope, "transcripts"}));
}

// Covers the parts a project is built from. A project is named by text, and that text has to stay
// one path segment: "a/b c" becomes a%2Fb%20c, since a bare slash would address a different path.
// Numeric ids go in as they are. Fields left as nullopt disappear from the body, but the wrapping
// object stays, so an update with no changes still sends {"stage":{}} or {"category":{}}.
TEST(APIBuildersMoreTest, CategoriesMembersStagesAndDeliverables)
{
    // Zero and the empty string count as given values. Creating a stage at position 0 sends
    // "position":0, where nullopt sends no position, and renaming a stage to "" sends "name":"". A
    // builder that tested the value itself instead of whether the optional is set would fail these
    // rows. Listing the people to add reads "users" from the memberships path, while adding one
    // there answers with "membership".
    check({
        {"categories", shape(API::projectCategories()),
         {M::get, "project_categories", {}, {}, {}, A::envelope, "categories"}},
        {"createCategory", shape(API::createCategory("Clients")),
         {M::post, "project_categories", {}, R"({"category":{"name":"Clients"}})", {}, A::envelope, "category"}},
        {"updateCategory position only", shape(API::updateCategory(3, std::nullopt, 3)),
         {M::patch, "project_categories/3", {}, R"({"category":{"position":3}})", {}, A::envelope, "category"}},
        {"updateCategory name only", shape(API::updateCategory(3, "Inside", std::nullopt)),
         {M::patch, "project_categories/3", {}, R"({"category":{"name":"Inside"}})", {}, A::envelope, "category"}},
        {"updateCategory nothing", shape(API::updateCategory(3, std::nullopt, std::nullopt)),
         {M::patch, "project_categories/3", {}, R"({"category":{}})", {}, A::envelope, "category"}},
        {"deleteCategory", shape(API::deleteCategory(3)),
         {M::delete_, "project_categories/3", {}, {}, {}, A::noContent, ""}},
        {"peopleToAdd", shape(API::peopleToAdd("12")),
         {M::get, "projects/12/memberships", {}, {}, {}, A::envelope, "users"}},
        {"addProjectMember", shape(API::addProjectMember("12", 5, ProjectRole::lead)),
         {M::post, "projects/12/memberships", {}, R"({"role":"lead","user_id":5})", {}, A::envelope, "membership"}},
        {"setProjectMemberRole", shape(API::setProjectMemberRole("12", 7, ProjectRole::guest)),
         {M::patch, "projects/12/memberships/7", {}, R"({"role":"guest"})", {}, A::envelope, "membership"}},
        {"removeProjectMember of an odd ref", shape(API::removeProjectMember("a/b c", 7)),
         {M::delete_, "projects/a%2Fb%20c/memberships/7", {}, {}, {}, A::noContent, ""}},
        {"createStage without position", shape(API::createStage("12", "Doing", StageCategory::inProgress, std::nullopt)),
         {M::post, "projects/12/stages", {}, R"({"stage":{"category":"in_progress","name":"Doing"}})", {},
          A::envelope, "stage"}},
        {"createStage with position", shape(API::createStage("12", "Later", StageCategory::backlog, 0)),
         {M::post, "projects/12/stages", {}, R"({"stage":{"category":"backlog","name":"Later","position":0}})", {},
          A::envelope, "stage"}},
        {"updateStage nothing", shape(API::updateStage("12", 4, std::nullopt, std::nullopt)),
         {M::patch, "projects/12/stages/4", {}, R"({"stage":{}})", {}, A::envelope, "stage"}},
        {"updateStage", shape(API::updateStage("12", 4, "", 1)),
         {M::patch, "projects/12/stages/4", {}, R"({"stage":{"name":"","position":1}})", {}, A::envelope, "stage"}},
        {"deliverables", shape(API::deliverables("12")),
         {M::get, "projects/12/deliverables", {}, {}, {}, A::envelope, "deliverables"}},
        {"createDeliverable", shape(API::createDeliverable("12", DeliverableChanges{.title = "Launch"})),
         {M::post, "projects/12/deliverables", {}, R"({"deliverable":{"title":"Launch"}})", {}, A::envelope,
          "deliverable"}},
        {"deliverable", shape(API::deliverable(4)), {M::get, "deliverables/4", {}, {}, {}, A::envelope, "deliverable"}},
        {"updateDeliverable", shape(API::updateDeliverable(4, DeliverableChanges{.position = 2})),
         {M::patch, "deliverables/4", {}, R"({"deliverable":{"position":2}})", {}, A::envelope, "deliverable"}},
    });
}

// Covers joining the service and running a company. Creating or changing a company nests its
// fields under "company", and the AI settings go under "ai", while roles, invitation codes and
// addresses sit at the top level of their bodies. Removing a member or an invitation expects no
// content back, but removing the AI key answers with the "ai" settings that remain, so the two
// kinds of delete must not be treated alike.
TEST(APIBuildersMoreTest, RegistrationAndCompanies)
{
    // The two choices share a type but lead to different fields: a new company gives company_name
    // and an invitation gives invitation_code, and neither body mentions the other's field.
    const NewRegistration starting{"Ann", "ann@example.com", "pw", RegistrationChoice::newCompany("Acme")};
    // The password here is a single space, and it has to arrive as one: trimming it would sign the
    // person up with a different password from the one typed.
    const NewRegistration joining{"Bo", "bo@example.com", " ", RegistrationChoice::invitation("K7")};
    // Only two fields are set, so the rest must stay out of the body. The cap is 25.5 because that
    // number has an exact binary form and is written back as 25.5 without stray digits.
    CompanyAIChange cap;
    cap.model = "m1";
    cap.monthlyCapUSD = 25.5;
    check({
        {"register with a new company", shape(API::register_(starting)),
         {M::post, "registration", {},
          R"({"company_name":"Acme","email_address":"ann@example.com","name":"Ann","password":"pw"})", {},
          A::wholeBody, ""}},
        {"register with a code", shape(API::register_(joining)),
         {M::post, "registration", {},
          R"({"email_address":"bo@example.com","invitation_code":"K7","name":"Bo","password":" "})", {},
          A::wholeBody, ""}},
        {"companies", shape(API::companies()), {M::get, "companies", {}, {}, {}, A::envelope, "companies"}},
        {"createCompany", shape(API::createCompany("Acme")),
         {M::post, "companies", {}, R"({"company":{"name":"Acme"}})", {}, A::envelope, "company"}},
        {"renameCompany", shape(API::renameCompany(3, "Acme Ltd")),
         {M::patch, "companies/3", {}, R"({"company":{"name":"Acme Ltd"}})", {}, A::envelope, "company"}},
        {"setCompanyBriefEmail", shape(API::setCompanyBriefEmail(3, true)),
         {M::patch, "companies/3", {}, R"({"company":{"brief_email":true}})", {}, A::envelope, "company"}},
        {"acceptInvitation", shape(API::acceptInvitation("K7")),
         {M::post, "invitations/accept", {}, R"({"code":"K7"})", {}, A::envelope, "company"}},
        {"companyMembers", shape(API::companyMembers(3)),
         {M::get, "companies/3/memberships", {}, {}, {}, A::envelope, "memberships"}},
        {"setMemberRole", shape(API::setMemberRole(3, 8, CompanyRole::admin)),
         {M::patch, "companies/3/memberships/8", {}, R"({"role":"admin"})", {}, A::envelope, "membership"}},
        {"removeMember", shape(API::removeMember(3, 8)),
         {M::delete_, "companies/3/memberships/8", {}, {}, {}, A::noContent, ""}},
        {"invitations", shape(API::invitations(3)),
         {M::get, "companies/3/invitations", {}, {}, {}, A::envelope, "invitations"}},
        {"cancelInvitation", shape(API::cancelInvitation(3, 8)),
         {M::delete_, "companies/3/invitations/8", {}, {}, {}, A::noContent, ""}},
        {"guestInvitations", shape(API::guestInvitations("12")),
         {M::get, "projects/12/guest_invitations", {}, {}, {}, A::envelope, "invitations"}},
        {"createGuestInvitation without address", shape(API::createGuestInvitation("12", std::nullopt)),
         {M::post, "projects/12/guest_invitations", {}, "{}", {}, A::envelope, "invitation"}},
        {"createGuestInvitation", shape(API::createGuestInvitation("a/b", "g@example.com")),
         {M::post, "projects/a%2Fb/guest_invitations", {}, R"({"email_address":"g@example.com"})", {}, A::envelope,
          "invitation"}},
        {"cancelGuestInvitation", shape(API::cancelGuestInvitation("12", 6)),
         {M::delete_, "projects/12/guest_invitations/6", {}, {}, {}, A::noContent, ""}},
        {"companyAI", shape(API::companyAI(3)), {M::get, "companies/3/ai", {}, {}, {}, A::envelope, "ai"}},
        {"updateCompanyAI nothing", shape(API::updateCompanyAI(3, CompanyAIChange{})),
         {M::patch, "companies/3/ai", {}, R"({"ai":{}})", {}, A::envelope, "ai"}},
        {"updateCompanyAI", shape(API::updateCompanyAI(3, cap)),
         {M::patch, "companies/3/ai", {}, R"({"ai":{"model":"m1","monthly_cap_usd":25.5}})", {}, A::envelope, "ai"}},
        {"removeCompanyAIKey", shape(API::removeCompanyAIKey(3)),
         {M::delete_, "companies/3/ai", {}, {}, {}, A::envelope, "ai"}},
    });
}

// An invitation's body is put together from up to three independent pieces: address, role and
// projects. The table covers a mix of them, one alone and none at all, where the body is still an
// object, "{}", and not missing.
TEST(APIBuildersMoreTest, InvitationBodySendsOnlyWhatIsGiven)
{
    struct Case {
        const char* name;
        std::optional<std::string> address;
        std::optional<CompanyRole> role;
        // One list feeds two fields. project_ids carries the whole list and project_id its first
        // entry, so {4, 9} gives 4 and [4,9], and {4} gives 4 and [4]. An empty list leaves out
        // both fields: there is no first entry to take, and no empty array is sent.
        std::vector<std::int64_t> projects;
        const char* body;
    };
    const Case cases[] = {
        {"guest of two Projects", std::nullopt, CompanyRole::guest, {4, 9},
         R"({"project_id":4,"project_ids":[4,9],"role":"guest"})"},
        {"one Project", std::nullopt, std::nullopt, {4}, R"({"project_id":4,"project_ids":[4]})"},
        {"address only", "b@example.com", std::nullopt, {}, R"({"email_address":"b@example.com"})"},
        {"nothing", std::nullopt, std::nullopt, {}, "{}"},
    };
    for (const auto& c : cases) {
        // The loop shares one assertion between the cases, so a failure would otherwise point at
        // the same line whichever case broke; the trace adds the case's name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shape(API::createInvitation(3, c.address, c.role, c.projects)),
                  (Shape{M::post, "companies/3/invitations", {}, c.body, {}, A::envelope, "invitation"}));
    }
}

// Covers agents, board changes, the daily brief and call transcripts, where lists of ids follow
// two different rules. Ids marked as seen are sent in ascending numeric order: {9, 2, 5, 100, -1}
// goes out as [-1,2,5,9,100], where sorting them as text would put 100 before 2. Projects a
// transcript is placed in keep the caller's order and repeats, so {3, 3, 1} stays [3,3,1].
TEST(APIBuildersMoreTest, AgentsBoardChangesBriefAndTranscripts)
{
    // Title and content are both empty but are treated differently: the title is left out of the
    // body, while the content is sent as "".
    NewCallTranscript untitled;
    untitled.title = "";
    untitled.content = "";
    // A title of one space is not empty and is sent unchanged, which shows that the title is not
    // trimmed before it is tested for emptiness.
    NewCallTranscript call;
    call.title = " ";
    call.content = "Hello";
    call.occurredAt = at();
    // Choosing a quiet day of nothing is a real choice and is sent as "quiet":"none". It must stay
    // distinct from a change whose quiet field is unset, which sends "{}" and leaves the setting
    // as it was.
    BriefSettingsChange quiet;
    quiet.quiet = BriefQuietDay::nothing;
    // An empty id list is sent as an empty array, both for watched tasks and for placing a
    // transcript nowhere, so the request still says which list is meant. Approving and denying an
    // agent send no body at all. An authorization id is text and is escaped like a project's, so
    // "r/1" becomes r%2F1 and the "/approve" after it stays a segment of its own. Dismissing a
    // transcript is a delete that still answers with the transcript.
    check({
        {"agentConnections", shape(API::agentConnections()),
         {M::get, "agent_connections", {}, {}, {}, A::wholeBody, ""}},
        {"revokeAgentConnection", shape(API::revokeAgentConnection(5)),
         {M::delete_, "agent_connections/5", {}, {}, {}, A::noContent, ""}},
        {"agentAuthorization", shape(API::agentAuthorization("r/1")),
         {M::get, "agent_authorizations/r%2F1", {}, {}, {}, A::envelope, "agentAuthorization"}},
        {"approve keeps the id one segment", shape(API::approveAgentAuthorization("r/1")),
         {M::post, "agent_authorizations/r%2F1/approve", {}, {}, {}, A::wholeBody, ""}},
        {"deny", shape(API::denyAgentAuthorization("abc")),
         {M::post, "agent_authorizations/abc/deny", {}, {}, {}, A::wholeBody, ""}},
        {"boardChanges", shape(API::boardChanges("12")),
         {M::get, "projects/12/board/changes", {}, {}, {}, A::wholeBody, ""}},
        {"seen ids ascending", shape(API::markBoardChangesSeen("12", {9, 2, 5, 100, -1})),
         {M::patch, "projects/12/board/changes", {}, R"({"seen":{"task_ids":[-1,2,5,9,100]}})", {}, A::wholeBody, ""}},
        {"watched seen of none", shape(API::markWatchedBoardChangesSeen("12", {})),
         {M::patch, "projects/12/board/changes", {}, R"({"seen":{"watched_task_ids":[]}})", {}, A::wholeBody, ""}},
        {"watched seen", shape(API::markWatchedBoardChangesSeen("12", {7, 3})),
         {M::patch, "projects/12/board/changes", {}, R"({"seen":{"watched_task_ids":[3,7]}})", {}, A::wholeBody, ""}},
        {"all seen", shape(API::markAllBoardChangesSeen("12", at())),
         {M::patch, "projects/12/board/changes", {}, R"({"seen":{"all":true,"at":"2026-03-01T09:30:00.000Z"}})", {},
          A::wholeBody, ""}},
        {"brief", shape(API::brief()), {M::get, "brief", {}, {}, {}, A::wholeBody, ""}},
        {"markBriefSeen", shape(API::markBriefSeen(at())),
         {M::patch, "brief", {}, R"({"seen_at":"2026-03-01T09:30:00.000Z"})", {}, A::noContent, ""}},
        {"briefSettings", shape(API::briefSettings()), {M::get, "brief/settings", {}, {}, {}, A::wholeBody, ""}},
        {"quiet day of nothing", shape(API::updateBriefSettings(quiet)),
         {M::patch, "brief/settings", {}, R"({"quiet":"none"})", {}, A::wholeBody, ""}},
        {"settings change of nothing", shape(API::updateBriefSettings(BriefSettingsChange{})),
         {M::patch, "brief/settings", {}, "{}", {}, A::wholeBody, ""}},
        {"callTranscripts", shape(API::callTranscripts()),
         {M::get, "transcripts", {}, {}, {}, A::envelope, "transcripts"}},
        {"untitled transcript", shape(API::addCallTranscript(untitled)),
         {M::post, "transcripts", {}, R"({"content":""})", {}, A::envelope, "transcript"}},
        {"transcript", shape(API::addCallTranscript(call)),
         {M::post, "transcripts", {}, R"({"content":"Hello","occurred_at":"2026-03-01T09:30:00.000Z","title":" "})",
          {}, A::envelope, "transcript"}},
        {"place keeps order and repeats", shape(API::placeCallTranscript(7, {3, 3, 1})),
         {M::post, "transcripts/7/placement", {}, R"({"project_ids":[3,3,1]})", {}, A::envelope, "transcript"}},
        {"place nowhere", shape(API::placeCallTranscript(7, {})),
         {M::post, "transcripts/7/placement", {}, R"({"project_ids":[]})", {}, A::envelope, "transcript"}},
        {"dismiss", shape(API::dismissCallTranscript(7)),
         {M::delete_, "transcripts/7", {}, {}, {}, A::envelope, "transcript"}},
    });
}

// Covers what a company shows its clients: branding, sharing a task and handling requests. Change
// records keep an unset field apart from a set one, even when the set value is false, empty or
// null. Request bodies spell their keys with underscores, as in client_title, while the answers'
// envelope keys are in camel case, as in clientPerson and concourseShare; copying one spelling to
// the other side would break the request or the reading of its answer.
TEST(APIBuildersMoreTest, ClientPortal)
{
    // The steps are set to an empty list, which is not the same as leaving them unset. This change
    // sends "steps":[] and so clears them; a default-made change sends "{}" and leaves them alone.
    ConcourseShareChange noSteps;
    noSteps.steps = std::vector<std::string>{};
    // Switching off has to reach the server, so a false that was set is sent as "on":false.
    // Treating false as unset would turn this into the change of nothing tested beside it.
    ConcourseBrandChange off;
    off.on = false;
    // Handing requests to the lead is sent as an explicit null in request_reader_id, not by
    // leaving the field out. A named person takes the same field as a number, 31 below, so one key
    // carries both choices.
    ProjectConcourseChange toLead;
    toLead.requestReader = RequestReaderChoice::lead();
    ProjectConcourseChange toPerson;
    toPerson.requestReader = RequestReaderChoice::person(31);
    // A logo is sent as raw bytes instead of JSON, with its file name in the query; the name "logo
    // 1.png" is held there unescaped, as a plain value. Reading a logo or a request's file gives
    // raw bytes back. A preview carries a body only when it is for one task: with nullopt there is
    // none, not even "{}", unlike the changes of nothing in this table.
    check({
        {"companyConcourse", shape(API::companyConcourse(3)),
         {M::get, "companies/3/concourse", {}, {}, {}, A::wholeBody, ""}},
        {"switch off", shape(API::updateCompanyConcourse(3, off)),
         {M::patch, "companies/3/concourse", {}, R"({"on":false})", {}, A::wholeBody, ""}},
        {"change nothing", shape(API::updateCompanyConcourse(3, ConcourseBrandChange{})),
         {M::patch, "companies/3/concourse", {}, "{}", {}, A::wholeBody, ""}},
        {"sample", shape(API::sendConcourseSample(3)),
         {M::post, "companies/3/concourse/sample", {}, {}, {}, A::wholeBody, ""}},
        {"logo upload of no bytes", shape(API::uploadConcourseLogo(3, "logo 1.png", "")),
         {M::put, "companies/3/concourse/logo", {{"filename", "logo 1.png"}}, {}, "", A::wholeBody, ""}},
        {"logo upload", shape(API::uploadConcourseLogo(3, "a.png", "\x89PNG")),
         {M::put, "companies/3/concourse/logo", {{"filename", "a.png"}}, {}, "\x89PNG", A::wholeBody, ""}},
        {"company logo", shape(API::companyConcourseLogo(3)),
         {M::get, "companies/3/concourse/logo", {}, {}, {}, A::rawBytes, ""}},
        {"projectConcourse", shape(API::projectConcourse(12)),
         {M::get, "projects/12/concourse", {}, {}, {}, A::wholeBody, ""}},
        {"requests to the lead", shape(API::updateProjectConcourse(12, toLead)),
         {M::patch, "projects/12/concourse", {}, R"({"request_reader_id":null})", {}, A::wholeBody, ""}},
        {"requests to a person", shape(API::updateProjectConcourse(12, toPerson)),
         {M::patch, "projects/12/concourse", {}, R"({"request_reader_id":31})", {}, A::wholeBody, ""}},
        {"project logo", shape(API::projectConcourseLogo(12)),
         {M::get, "projects/12/concourse/logo", {}, {}, {}, A::rawBytes, ""}},
        {"addClientPerson", shape(API::addClientPerson(12, "Bo", "bo@example.com")),
         {M::post, "projects/12/client_people", {}, R"({"email_address":"bo@example.com","name":"Bo"})", {},
          A::envelope, "clientPerson"}},
        {"removeClientPerson", shape(API::removeClientPerson(12, 4)),
         {M::delete_, "projects/12/client_people/4", {}, {}, {}, A::noContent, ""}},
        {"setClientWeeklyEmail", shape(API::setClientWeeklyEmail(12, 4, true)),
         {M::patch, "projects/12/client_people/4", {}, R"({"weekly_email":true})", {}, A::envelope, "clientPerson"}},
        {"preview of a Task", shape(API::concoursePreview(12, 31)),
         {M::post, "projects/12/concourse_preview", {}, R"({"task_id":31})", {}, A::wholeBody, ""}},
        {"preview of the Project has no body", shape(API::concoursePreview(12, std::nullopt)),
         {M::post, "projects/12/concourse_preview", {}, {}, {}, A::wholeBody, ""}},
        {"concourseShare", shape(API::concourseShare(31)),
         {M::get, "tasks/31/concourse_share", {}, {}, {}, A::envelope, "concourseShare"}},
        {"draftConcourseShare", shape(API::draftConcourseShare(31)),
         {M::post, "tasks/31/concourse_share/draft", {}, {}, {}, A::envelope, "concourseShare"}},
        {"share with no steps", shape(API::updateConcourseShare(31, noSteps)),
         {M::patch, "tasks/31/concourse_share", {}, R"({"steps":[]})", {}, A::envelope, "concourseShare"}},
        {"share leaving steps alone", shape(API::updateConcourseShare(31, ConcourseShareChange{})),
         {M::patch, "tasks/31/concourse_share", {}, "{}", {}, A::envelope, "concourseShare"}},
        {"visibility without title", shape(API::setConcourseVisibility(31, true, std::nullopt)),
         {M::patch, "tasks/31/concourse_visibility", {}, R"({"shown":true})", {}, A::envelope, "client"}},
        {"visibility with title", shape(API::setConcourseVisibility(31, false, "Sign-in")),
         {M::patch, "tasks/31/concourse_visibility", {}, R"({"shown":false,"title":"Sign-in"})", {}, A::envelope,
          "client"}},
        {"concourseRequests", shape(API::concourseRequests(12)),
         {M::get, "projects/12/concourse_requests", {}, {}, {}, A::wholeBody, ""}},
        {"concourseRequest", shape(API::concourseRequest(9)),
         {M::get, "concourse_requests/9", {}, {}, {}, A::envelope, "concourseRequest"}},
        {"accept", shape(API::acceptConcourseRequest(9)),
         {M::post, "concourse_requests/9/accept", {}, {}, {}, A::envelope, "concourseRequest"}},
        {"join", shape(API::joinConcourseRequest(9, 31, "Sign-in")),
         {M::post, "concourse_requests/9/join", {}, R"({"client_title":"Sign-in","task_id":31})", {}, A::envelope,
          "concourseRequest"}},
        {"question", shape(API::askConcourseQuestion(9, "When?")),
         {M::post, "concourse_requests/9/question", {}, R"({"body":"When?"})", {}, A::envelope, "concourseRequest"}},
        {"decline", shape(API::declineConcourseRequest(9, "Duplicate")),
         {M::post, "concourse_requests/9/decline", {}, R"({"reason":"Duplicate"})", {}, A::envelope,
          "concourseRequest"}},
        {"request file", shape(API::concourseRequestFile(9, 2)),
         {M::get, "concourse_requests/9/files/2", {}, {}, {}, A::rawBytes, ""}},
    });
}

// Covers a project's sources, search, context and knowledge items. Options in a query appear only
// when they differ from the default: archived sources add include_archived=true and matching all
// words adds match=all, while false adds no entry. The search text is the exception: q is sent
// even when it is "", and " a&b " keeps its spaces and its ampersand, unescaped at this stage.
TEST(APIBuildersMoreTest, Knowledge)
{
    // Two statuses become one query entry joined by a comma, "proposed,open", in the order given
    // here. The kinds are left empty, so the query has no kind entry.
    KnowledgeItemFilter filter;
    filter.statuses = {KnowledgeItemStatus::proposed, KnowledgeItemStatus::open};
    filter.taskId = 7;
    NewKnowledgeItem item;
    item.kind = KnowledgeItemKind::decision;
    item.statement = "Use email";
    // Agreement concerns the act of adding and not the item's own content, so it lands beside
    // "item" in the body, together with the citations, instead of inside it.
    item.agreed = true;
    // No format is passed, so the source picks the one for its kind; for a note that is text,
    // which the "add source" row expects as "format":"text". The four nullopt fields do not show
    // up in the body.
    const NewSource note("Call", SourceKind::note, SourceAuthority::supporting, true, false, std::nullopt,
                         std::nullopt, std::nullopt, std::nullopt, "text");
    // Absent notes follow another rule than most optional fields: revising, accepting and
    // superseding send an explicit null for a missing note or rationale. The format in the same
    // revise request is left out instead, so the two cannot share one helper for optional fields.
    // Reopening sends an empty object and not a missing body.
    check({
        {"sources", shape(API::knowledgeSources("12", false)),
         {M::get, "projects/12/knowledge/sources", {}, {}, {}, A::wholeBody, ""}},
        {"sources with archived", shape(API::knowledgeSources("12", true)),
         {M::get, "projects/12/knowledge/sources", {{"include_archived", "true"}}, {}, {}, A::wholeBody, ""}},
        {"source", shape(API::knowledgeSource(5)), {M::get, "knowledge/sources/5", {}, {}, {}, A::envelope, "source"}},
        {"add source", shape(API::addKnowledgeSource("a/b", note)),
         {M::post, "projects/a%2Fb/knowledge/sources", {},
          R"({"content":"text","format":"text","source":{"ai_access":true,"authority":"supporting","kind":"note",)"
          R"("shareable":false,"title":"Call"}})",
          {}, A::envelope, "source"}},
        {"update source", shape(API::updateKnowledgeSource(5, SourceChanges{.archived = true}, at())),
         {M::patch, "knowledge/sources/5", {}, R"({"source":{"archived_at":"2026-03-01T09:30:00.000Z"}})", {},
          A::envelope, "source"}},
        {"revise without note or format", shape(API::reviseKnowledgeSource(5, "v2", std::nullopt, std::nullopt)),
         {M::post, "knowledge/sources/5/revise", {}, R"({"content":"v2","note":null})", {}, A::envelope, "source"}},
        {"revise", shape(API::reviseKnowledgeSource(5, "v2", SourceFormat::markdown, "fixed")),
         {M::post, "knowledge/sources/5/revise", {}, R"({"content":"v2","format":"markdown","note":"fixed"})", {},
          A::envelope, "source"}},
        {"search of an untrimmed text", shape(API::searchKnowledge("12", " a&b ", std::nullopt, false)),
         {M::get, "projects/12/knowledge/search", {{"q", " a&b "}}, {}, {}, A::wholeBody, ""}},
        {"search with limit", shape(API::searchKnowledge("12", "", 20, false)),
         {M::get, "projects/12/knowledge/search", {{"q", ""}, {"limit", "20"}}, {}, {}, A::wholeBody, ""}},
        {"search matching all", shape(API::searchKnowledge("12", "login", 20, true)),
         {M::get, "projects/12/knowledge/search", {{"q", "login"}, {"limit", "20"}, {"match", "all"}}, {}, {},
          A::wholeBody, ""}},
        {"context", shape(API::contextPack("31", std::nullopt)), {M::get, "tasks/31/context", {}, {}, {}, A::wholeBody, ""}},
        {"context with budget", shape(API::contextPack("31", 4000)),
         {M::get, "tasks/31/context", {{"budget", "4000"}}, {}, {}, A::wholeBody, ""}},
        {"items", shape(API::knowledgeItems("12", KnowledgeItemFilter{})),
         {M::get, "projects/12/knowledge/items", {}, {}, {}, A::envelope, "items"}},
        {"items filtered", shape(API::knowledgeItems("12", filter)),
         {M::get, "projects/12/knowledge/items", {{"status", "proposed,open"}, {"task_id", "7"}}, {}, {}, A::envelope,
          "items"}},
        {"add item", shape(API::addKnowledgeItem("12", item)),
         {M::post, "projects/12/knowledge/items", {},
          R"({"agreed":true,"citations":[],"item":{"kind":"decision","statement":"Use email"}})", {}, A::envelope,
          "item"}},
        {"accept without note", shape(API::acceptKnowledgeItem(4, std::nullopt)),
         {M::post, "knowledge/items/4/accept", {}, R"({"note":null})", {}, A::envelope, "item"}},
        {"reject", shape(API::rejectKnowledgeItem(4, "No")),
         {M::post, "knowledge/items/4/reject", {}, R"({"note":"No"})", {}, A::envelope, "item"}},
        {"reopen", shape(API::reopenKnowledgeItem(4)),
         {M::post, "knowledge/items/4/reopen", {}, "{}", {}, A::envelope, "item"}},
        {"resolve", shape(API::resolveKnowledgeItem(4, "Yes")),
         {M::post, "knowledge/items/4/resolve", {}, R"({"answer":"Yes"})", {}, A::envelope, "item"}},
        {"supersede without rationale", shape(API::supersedeKnowledgeItem(4, "New", std::nullopt)),
         {M::post, "knowledge/items/4/supersede", {}, R"({"rationale":null,"statement":"New"})", {}, A::envelope,
          "item"}},
    });
}

// A source made without a format gets one from its kind: transcript for a meeting transcript, text
// for a note or a link, and markdown for the other kinds listed, the unknown one included. A
// format that is given wins even where it contradicts the kind, as with a meeting transcript given
// as text.
TEST(APIBuildersMoreTest, NewSourceFormatFollowsItsKindUnlessGiven)
{
    struct Case {
        SourceKind kind;
        // Unset means that the kind decides. Both ways go through the same constructor argument,
        // so a single loop can test them.
        std::optional<SourceFormat> given;
        SourceFormat expected;
    };
    const Case cases[] = {
        {SourceKind::meetingTranscript, std::nullopt, SourceFormat::transcript},
        {SourceKind::note, std::nullopt, SourceFormat::text},
        {SourceKind::link, std::nullopt, SourceFormat::text},
        {SourceKind::brief, std::nullopt, SourceFormat::markdown},
        {SourceKind::decisionLog, std::nullopt, SourceFormat::markdown},
        {SourceKind::glossary, std::nullopt, SourceFormat::markdown},
        {SourceKind::unknown, std::nullopt, SourceFormat::markdown},
        {SourceKind::meetingTranscript, SourceFormat::text, SourceFormat::text},
        {SourceKind::note, SourceFormat::markdown, SourceFormat::markdown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.kind)));
        const NewSource source("T", c.kind, SourceAuthority::unknown, false, false, std::nullopt, std::nullopt,
                               std::nullopt, std::nullopt, "", c.given);
        // The format is checked twice, once as the source's own field and once in the body it
        // writes, because the body could be right or wrong independently of the field.
        EXPECT_EQ(source.format, c.expected);
        // The body is kept in a variable because the lookup below returns a pointer into it;
        // calling find on a temporary would leave that pointer dangling before it is compared.
        const JSONValue body = source.body();
        const JSONValue* format = body.asObject()->find("format");
        // An assertion that stops the test is needed here, since the next line dereferences the
        // pointer. The price is that the cases after a failing one are not run.
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(*format, JSONValue(rawValue(c.expected)));
    }
}

// Looks at the JSON itself, without an endpoint around it. The comparisons are between texts, so
// key order, escaping and the number of milliseconds digits count as much as the values do.
TEST(APIBuildersMoreTest, KnowledgeBodiesSendOnlyWhatIsSet)
{
    // With the optional fields filled in, the summary is "" on purpose: it was given, so it is
    // sent, unlike an empty transcript title. Content and format stay outside the "source" object
    // and the descriptive fields go inside it.
    const NewSource everything("T", SourceKind::brandGuidelines, SourceAuthority::unknown, false, true, at(), "",
                               "Call with Bo", "https://example.com/x", "c", SourceFormat::markdown);
    // The writer escapes forward slashes, so the slashes of the origin's address appear as \/ in
    // the expected text. JSON readers take both forms as the same character, but this comparison
    // does not.
    EXPECT_EQ(writeJSON(everything.body()),
              R"({"content":"c","format":"markdown","source":{"ai_access":false,"authority":"unknown",)"
              R"("kind":"brand_guidelines","occurred_at":"2026-03-01T09:30:00.000Z","origin":"Call with Bo",)"
              R"("origin_url":"https:\/\/example.com\/x","shareable":true,"summary":"","title":"T"}})");

    struct ChangeCase {
        const char* name;
        // Whether a source is archived has three states here. True writes the time passed to
        // body() as archived_at, false writes null to bring the source back, and unset leaves the
        // key out so that another edit does not disturb it.
        SourceChanges changes;
        const char* json;
    };
    const ChangeCase changes[] = {
        {"nothing", SourceChanges{}, R"({"source":{}})"},
        {"archive", SourceChanges{.archived = true}, R"({"source":{"archived_at":"2026-03-01T09:30:00.000Z"}})"},
        {"unarchive", SourceChanges{.archived = false}, R"({"source":{"archived_at":null}})"},
        {"every field",
         SourceChanges{.title = "",
                       .summary = "s",
                       .kind = SourceKind::decisionLog,
                       .authority = SourceAuthority::superseded,
                       .aiAccess = false,
                       .shareable = true,
                       .occurredAt = at()},
         R"({"source":{"ai_access":false,"authority":"superseded","kind":"decision_log",)"
         R"("occurred_at":"2026-03-01T09:30:00.000Z","shareable":true,"summary":"s","title":""}})"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // The time is handed in by the caller and not read from a clock inside body(), which makes
        // the archive case repeatable. It is passed for the other cases too, where it has no
        // effect: the unarchive case still gives null.
        EXPECT_EQ(writeJSON(c.changes.body(at())), c.json);
    }

    // Agreement is not set here, yet the body says "agreed":false: that field and the citations
    // are written even at their defaults, while the item's own optional fields appear only when
    // set. An empty rationale counts as set and is sent as "".
    NewKnowledgeItem item;
    item.kind = KnowledgeItemKind::openQuestion;
    item.statement = "Which?";
    item.rationale = "";
    item.taskId = 31;
    item.deliverableId = 4;
    // The citations keep the order they were added in, passage 8 before passage 2, and are not
    // sorted by id. The quote belongs to the single citation: the first has none and writes only
    // its passage_id.
    item.citations = {{.passageId = 8}, {.passageId = 2, .quote = "as said"}};
    EXPECT_EQ(writeJSON(item.body()),
              R"({"agreed":false,"citations":[{"passage_id":8},{"passage_id":2,"quote":"as said"}],)"
              R"("item":{"deliverable_id":4,"kind":"open_question","rationale":"","statement":"Which?","task_id":31}})");
}

// Checks the filter's query as a list, so the order of its entries matters as well as their
// content. Status comes first in both filled cases, whatever follows it, and a filter with nothing
// set gives an empty list instead of entries with empty values.
TEST(APIBuildersMoreTest, KnowledgeItemFilterQuery)
{
    struct Case {
        const char* name;
        KnowledgeItemFilter filter;
        // Lists collapse into one entry per key, joined by commas, and are neither sorted nor
        // freed of repeats: an open question, a decision and another open question give
        // open_question,decision,open_question. An unknown status is passed on by its own name,
        // "unknown", and not dropped.
        std::vector<QueryItem> query;
    };
    const Case cases[] = {
        {"nothing", KnowledgeItemFilter{}, {}},
        {"statuses and Task",
         KnowledgeItemFilter{.statuses = {KnowledgeItemStatus::proposed, KnowledgeItemStatus::open}, .taskId = 7},
         {{"status", "proposed,open"}, {"task_id", "7"}}},
        {"repeats kept, in order",
         KnowledgeItemFilter{.statuses = {KnowledgeItemStatus::unknown},
                             .kinds = {KnowledgeItemKind::openQuestion, KnowledgeItemKind::decision,
                                       KnowledgeItemKind::openQuestion}},
         {{"status", "unknown"}, {"kind", "open_question,decision,open_question"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.filter.query(), c.query);
    }
}

} // namespace
} // namespace kestrove
