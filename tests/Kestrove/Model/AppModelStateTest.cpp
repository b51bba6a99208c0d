/*
 * Pins down how the app model holds its state: the values it starts with, which writes it
 * announces and which reads are derived from other values. Each fixture test gets a fresh model
 * that has been built but not started, so it writes through setters and reads the result back at
 * once, without running the executor. A recorder attached partway through a test counts the
 * announcements from that point on. The tests of sheets and project modes need no model and
 * compare plain values against tables.
 */
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "Kestrove/Model/AgentPluginModel.h"
#include "KestroveKit/Records/ProjectDetail.h"

namespace kestrove::test {
namespace {

using app::AppProperty;
using app::Destination;
using app::ProjectMode;
using app::WorkspaceSheet;

TEST_F(AppModelTest, StartsAtLaunchWithEveryValueEmpty)
{
    auto& m = *model;
    EXPECT_EQ(m.phase(), app::AppPhase::launching);
    EXPECT_EQ(m.destination(), Destination::overview());
    EXPECT_EQ(m.settingsTab(), app::SettingsTab::general);
    EXPECT_TRUE(m.isInspectorPresented());
    EXPECT_EQ(m.signInMode(), app::SignInMode::signIn);
    EXPECT_EQ(m.signInArrival(), app::SignInArrival::none);
    EXPECT_FALSE(m.isSample());
    EXPECT_FALSE(m.sheet() || m.setupStop() || m.setup() || m.focusedInboxKey() || m.resetRequest() ||
                 m.pendingConnect() || m.categoryDraft() || m.unavailableTaskId() || m.reviewRun());
    EXPECT_TRUE(m.path().empty() && m.toasts().empty() && m.projectModes().empty() && m.settledInboxKeys().empty());
    EXPECT_EQ(m.macRecording(), MacRecording{});
    EXPECT_EQ(m.arrivals(), ArrivalMemory{});
    EXPECT_EQ(m.recordingDonesInFlight(), 0);
    EXPECT_EQ(m.recordingGeneration(), 0);
    EXPECT_FALSE(m.recordingCatchUp());
    EXPECT_NE(m.recordingRun(), nullptr);
    EXPECT_NE(m.agentPlugins(), nullptr);
    // The store is built for the saved server and left unstarted.
    EXPECT_EQ(storesMade, std::vector<std::string>{builtInServer});
    // Building the model and its store must send nothing; a request here would mean that
    // construction had started work.
    EXPECT_EQ(transport->requests().size(), 0u);
}

TEST_F(AppModelTest, AnnouncesAWholeValueOnlyWhenItDiffers)
{
    AppChangeRecorder changes(*model);
    // These five writes repeat the values the model already holds after launch, so each must be
    // dropped by comparison.
    model->setDestination(Destination::overview());
    model->setPath({});
    model->setSheet(std::nullopt);
    model->setIsInspectorPresented(true);
    model->setStore(model->store());
    EXPECT_TRUE(changes.changes().empty());

    model->setDestination(Destination::project(4));
    model->setDestination(Destination::project(4));
    model->setPath({{12}, {13}});
    model->setPath({{12}, {13}});
    // The two sheets are separate objects with equal content, so one announcement shows that the
    // comparison is by value.
    model->setSheet(WorkspaceSheet{WorkspaceSheet::AddPeople{4}});
    model->setSheet(WorkspaceSheet{WorkspaceSheet::AddPeople{4}});
    EXPECT_EQ(changes.count(AppProperty::destination), 1u);
    EXPECT_EQ(changes.count(AppProperty::path), 1u);
    EXPECT_EQ(changes.count(AppProperty::sheet), 1u);

    // The recorder has listened since the top of the test, so a count of 1 also confirms that
    // writing back the store already held announced nothing.
    model->setStore(model->makeStore("https://other.example.test"));
    EXPECT_EQ(changes.count(AppProperty::store), 1u);
}

TEST_F(AppModelTest, AnnouncesEveryEditAndEveryWriteOfTheAlwaysKind)
{
    AppChangeRecorder changes(*model);
    // An edit hands out the stored map and is not compared afterwards: the second call leaves
    // project 4 on board as before, yet the count reaches 2.
    model->editProjectModes([](auto& modes) { modes[4] = ProjectMode::board; });
    model->editProjectModes([](auto& modes) { modes[4] = ProjectMode::board; });
    // Neither write changes anything, since the review run is already null at launch, but
    // properties of this kind announce each write.
    model->setHiddenColumnsOutboxes({});
    model->setReviewRun(nullptr);
    EXPECT_EQ(changes.count(AppProperty::projectModes), 2u);
    EXPECT_EQ(changes.count(AppProperty::hiddenColumnsOutboxes), 1u);
    EXPECT_EQ(changes.count(AppProperty::reviewRun), 1u);
}

TEST_F(AppModelTest, FocusingAnInboxItemEndsTheReviewRun)
{
    // The key is focused before the run is set, because focusing afterwards would end the run at
    // once.
    model->setFocusedInboxKey(std::string("question-5"));
    model->setReviewRun(someReviewRun());
    model->setFocusedInboxKey(std::nullopt);
    EXPECT_NE(model->reviewRun(), nullptr);

    model->setFocusedInboxKey(std::string("question-5"));
    EXPECT_EQ(model->reviewRun(), nullptr);

    // Also when the key was focused already.
    model->setReviewRun(someReviewRun());
    // The key does not change here, so ending the run must not sit behind the check that skips
    // equal values.
    model->setFocusedInboxKey(std::string("question-5"));
    EXPECT_EQ(model->reviewRun(), nullptr);
}

TEST(WorkspaceSheet, IdentityTexts)
{
    // A sheet about a particular project carries its id in the text, so the same kind of sheet for
    // 12 and for 7 would differ in identity.
    const std::vector<std::pair<WorkspaceSheet, std::string>> cases = {
        {{WorkspaceSheet::NewProject{}}, "new-project"},
        {{WorkspaceSheet::NewProjectIn{7}}, "new-project-in-7"},
        {{WorkspaceSheet::StartCompany{}}, "start-company"},
        {{WorkspaceSheet::JoinCompany{}}, "join-company"},
        {{WorkspaceSheet::Invite{}}, "invite"},
        {{WorkspaceSheet::AddPeople{12}}, "add-people-12"},
        {{WorkspaceSheet::Guests{12}}, "guests-12"},
        {{WorkspaceSheet::ImportTasks{12}}, "import-tasks-12"},
        {{WorkspaceSheet::AddTranscript{}}, "add-transcript"},
        {{WorkspaceSheet::ConnectAgent{{"https://a.test", "req-1"}}}, "connect-agent-req-1"},
        {{WorkspaceSheet::ConnectOtherServer{"b.test:8443"}}, "connect-other-server-b.test:8443"},
        {{WorkspaceSheet::WeekSign{}}, "week-sign"},
        {{WorkspaceSheet::RecordThisMac{}}, "record-this-mac"},
        {{WorkspaceSheet::WhereWorkHappens{3}}, "where-work-happens-3"},
    };
    for (const auto& [sheet, identity] : cases) EXPECT_EQ(sheet.identity(), identity);
}

TEST(WorkspaceSheet, ConnectLinksOfOneRequestOnTwoServersAreTwoSheetsOfOneIdentity)
{
    // Equality includes the server address while the identity text uses the request alone. Code
    // that must tell two servers apart therefore has to compare the sheets, not their identities.
    const WorkspaceSheet a{WorkspaceSheet::ConnectAgent{{"https://a.test", "req-1"}}};
    const WorkspaceSheet b{WorkspaceSheet::ConnectAgent{{"https://b.test", "req-1"}}};
    EXPECT_NE(a, b);
    EXPECT_EQ(a.identity(), b.identity());
    EXPECT_EQ(a, (WorkspaceSheet{WorkspaceSheet::ConnectAgent{{"https://a.test", "req-1"}}}));
    EXPECT_NE((WorkspaceSheet{WorkspaceSheet::Guests{4}}), (WorkspaceSheet{WorkspaceSheet::AddPeople{4}}));
}

TEST(ProjectModes, AvailableByRoleThenClient)
{
    using enum ProjectMode;
    struct Case {
        std::optional<ProjectRole> role;
        bool hasClient;
        std::vector<ProjectMode> modes;
    };
    // Being a guest decides first: the list is the same three modes with or without a client.
    // Otherwise knowledge is included and a client adds requests at the end. The order of the
    // modes is checked too.
    const std::vector<Case> cases = {
        {ProjectRole::guest, true, {timeline, board, list}},
        {ProjectRole::guest, false, {timeline, board, list}},
        {ProjectRole::lead, true, {overview, timeline, board, list, knowledge, requests}},
        {std::nullopt, false, {overview, timeline, board, list, knowledge}},
    };
    for (const auto& c : cases) {
        ProjectDetail project;
        project.role = c.role;
        if (c.hasClient) project.client = ProjectClient{"Client Ltd", true, 0};
        EXPECT_EQ(app::availableProjectModes(project), c.modes);
    }
    // Parsing is exact: with a capital B the text matches no mode and gives nullopt.
    EXPECT_EQ(fromRawValue<ProjectMode>("Board"), std::nullopt);
}

TEST_F(AppModelTest, DefaultProjectModeFollowsTheAccountsTab)
{
    EXPECT_EQ(model->defaultProjectMode(), ProjectMode::overview);
    const std::vector<std::pair<std::optional<ProjectTab>, ProjectMode>> cases = {
        {ProjectTab::board, ProjectMode::board},
        {ProjectTab::knowledge, ProjectMode::knowledge},
        {ProjectTab::unknown, ProjectMode::overview},
        {std::nullopt, ProjectMode::overview},
    };
    // Signing in must come before the loop, since the edit below dereferences the account, which
    // is empty until then.
    signIn();
    for (const auto& [tab, mode] : cases) {
        model->store()->editAccount([&, tab = tab](std::optional<Account>& account) {
            account->settings = PersonalSettings{true, std::nullopt, tab};
        });
        EXPECT_EQ(model->defaultProjectMode(), mode);
    }
}

TEST_F(AppModelTest, GuestAndUnavailableTaskAnswers)
{
    EXPECT_FALSE(model->isGuest());
    signIn(9, 3, CompanyRole::guest);
    EXPECT_TRUE(model->isGuest());

    // The id alone is not enough: with an empty path no task is shown.
    model->setUnavailableTaskId(12);
    EXPECT_FALSE(model->isShownTaskUnavailable());
    // What counts is the last entry of the path. Here that is 13 and task 12 lies beneath it; with
    // the order reversed, 12 is on top and the answer turns true.
    model->setPath({{12}, {13}});
    EXPECT_FALSE(model->isShownTaskUnavailable());
    model->setPath({{13}, {12}});
    EXPECT_TRUE(model->isShownTaskUnavailable());
}

} // namespace
} // namespace kestrove::test
