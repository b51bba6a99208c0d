/*
 * Drives the model through switching, starting, joining and leaving companies and checks what is
 * left of the screen afterwards. A call is started as a task, run() takes it to the request the
 * transport holds, respond() answers it, and another run() carries it on. State is checked both
 * before and after the answer, because much of what matters here is what must not change while the
 * server has yet to agree. The sheet and workspace tests need no server: they set state by hand
 * and call companyChanged() directly.
 */
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "KestroveKit/Records/DailyBrief.h"
#include "KestroveKit/Records/ProjectCategory.h"

namespace kestrove::test {
namespace {

using app::AppModel;
using app::Destination;
using app::WorkspaceSheet;

class AppModelCompaniesTest : public AppSessionTest {
protected:
    // Signed in to company 3 of the two companies 3 and 4, in the workspace.
    void inTwoCompanies(Destination destination = Destination::overview())
    {
        // The sign-in makes company 3 current, and adding company 4 to the account afterwards
        // leaves it so. The account is copied, extended and set again as a whole.
        signIn(9, 3);
        auto account = *model->store()->account();
        CompanyRef other;
        other.id = 4;
        other.name = "Other";
        account.companies.push_back(other);
        model->store()->setAccount(account);
        // The phase matters to the callers: companyChanged() leaves the place and the open
        // requests alone outside the workspace.
        model->setPhase(AppModel::Phase::workspace);
        model->setDestination(destination);
    }

    // Oldest toast first, so comparing the whole list also shows that no extra toast appeared.
    std::vector<std::string> toastMessages() const
    {
        std::vector<std::string> messages;
        for (const auto& toast : model->toasts()) messages.push_back(toast.message);
        return messages;
    }
};

TEST_F(AppModelCompaniesTest, SwitchingMarksTheBriefReadThenChoosesTheCompanyFromTheOverview)
{
    inTwoCompanies(Destination::brief());
    DailyBrief brief;
    brief.generatedAt = at("2026-03-05T06:00:00Z");
    // An unread brief on screen is what makes the switch below send its PATCH first.
    model->store()->setBrief(brief);
    model->setPath({{8}});

    // The company already current changes nothing, not even the place.
    auto switching = start(model->switchCompany(3));
    // One run() is enough here, since the call returns without waiting for an answer.
    run();
    ASSERT_TRUE(switching.done());
    EXPECT_EQ(model->destination(), Destination::brief());
    EXPECT_TRUE(transport->requests().empty());

    switching = start(model->switchCompany(4));
    run();
    // The switch waits for this answer. Until it comes, the brief stays on screen and company 3
    // stays current, so the read mark is still sent for the company the brief belongs to.
    EXPECT_TRUE(transport->isHeld(HTTPMethod::patch, "brief"));
    EXPECT_EQ(model->destination(), Destination::brief());
    EXPECT_EQ(model->store()->currentCompany()->id, 3);
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "brief", 204));
    run();
    // The place moves to the overview and the open Task page goes together with the change of
    // company, so nothing of company 3 stays on screen under company 4.
    EXPECT_EQ(model->destination(), Destination::overview());
    EXPECT_TRUE(model->path().empty());
    EXPECT_EQ(model->store()->currentCompany()->id, 4);
    settle();
    ASSERT_TRUE(switching.done());

    // An id the account does not have leaves the company, not the overview.
    model->setDestination(Destination::project(2));
    switching = start(model->switchCompany(99));
    run();
    ASSERT_TRUE(switching.done());
    EXPECT_EQ(model->destination(), Destination::overview());
    EXPECT_EQ(model->store()->currentCompany()->id, 4);
}

TEST_F(AppModelCompaniesTest, ACompanyChangeClosesTheCompanysSheetsAndLeavesTheOthersOpen)
{
    struct Case {
        WorkspaceSheet sheet;
        bool closes;
    };
    // The kind of sheet decides, not the number in it: Guests and WhereWorkHappens both carry 5,
    // yet the first closes and the second stays.
    const std::vector<Case> cases = {
        {{WorkspaceSheet::NewProject{}}, true},
        {{WorkspaceSheet::NewProjectIn{2}}, true},
        {{WorkspaceSheet::Invite{}}, true},
        {{WorkspaceSheet::AddPeople{5}}, true},
        {{WorkspaceSheet::Guests{5}}, true},
        {{WorkspaceSheet::ImportTasks{5}}, true},
        {{WorkspaceSheet::AddTranscript{}}, true},
        {{WorkspaceSheet::WeekSign{}}, true},
        {{WorkspaceSheet::RecordThisMac{}}, true},
        {{WorkspaceSheet::ConnectAgent{ConnectLink{"https://app.example.test", "r1"}}}, false},
        {{WorkspaceSheet::ConnectOtherServer{"other.example"}}, false},
        {{WorkspaceSheet::WhereWorkHappens{5}}, false},
        {{WorkspaceSheet::StartCompany{}}, false},
        {{WorkspaceSheet::JoinCompany{}}, false},
    };
    inTwoCompanies();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet.identity());
        // The model is shared by all rows, so setting the sheet afresh replaces one that the row
        // before left open.
        model->setSheet(c.sheet);
        model->companyChanged();
        EXPECT_EQ(model->sheet().has_value(), !c.closes);
    }
}

TEST_F(AppModelCompaniesTest, ACompanyChangeResetsTheWorkspaceOnlyWhileItIsShown)
{
    inTwoCompanies(Destination::project(5));
    // Fills what a company change has to clear, so that an empty value afterwards is due to the
    // reset and not to a field that was never set.
    const auto dirty = [this] {
        model->setPath({{8}});
        model->setShareRequest(app::ShareRequest{8, 5});
        model->setFocusedInboxKey("question-1");
        model->setProjectSettingsRequest(app::ProjectSettingsRequest{5, Copy::ProjectSettings::Section::board});
        model->setCategoryDraft(app::CategoryDraft{app::CategoryDraft::Rename{2}});
        model->setDeletingCategory(ProjectCategory{2, "Clients", 0});
        model->setRenamingProject(5);
        model->setSetupStop(SetupStop::invite);
        app::HoldNotice hold;
        hold.id = "hold-1";
        hold.taskId = 8;
        model->setInjectedHold(hold);
    };

    dirty();
    model->setPhase(AppModel::Phase::signedOut);
    // Signed out, the call must leave the filled state as it is. The next call relies on that, as
    // dirty() is not run again before it.
    model->companyChanged();
    EXPECT_EQ(model->destination(), Destination::project(5));
    EXPECT_TRUE(model->shareRequest());
    EXPECT_TRUE(model->setupStop());
    EXPECT_TRUE(model->injectedHold());

    model->setPhase(AppModel::Phase::workspace);
    model->companyChanged();
    EXPECT_EQ(model->destination(), Destination::overview());
    EXPECT_TRUE(model->path().empty());
    EXPECT_FALSE(model->shareRequest());
    EXPECT_FALSE(model->focusedInboxKey());
    EXPECT_FALSE(model->projectSettingsRequest());
    EXPECT_FALSE(model->categoryDraft());
    EXPECT_FALSE(model->deletingCategory());
    EXPECT_FALSE(model->renamingProject());
    // The setup stop is left out of this list because it depends on the setup company, which the
    // cases below vary.
    EXPECT_FALSE(model->injectedHold());

    // The setup journey stays only when it is the current company's.
    struct Case {
        const char* name;
        std::optional<std::int64_t> setupCompany;
        bool stays;
    };
    for (const auto& c : {Case{"the current company's", 3, true}, Case{"another company's", 4, false},
                          Case{"nobody's", std::nullopt, false}}) {
        SCOPED_TRACE(c.name);
        model->setSetupCompanyId(c.setupCompany);
        model->setSetupStop(SetupStop::invite);
        model->companyChanged();
        // With company 3 current, a setup company of 3 keeps the stop, while 4 and no company at
        // all both clear it. The setup company id itself is kept in all three cases.
        EXPECT_EQ(model->setupStop().has_value(), c.stays);
        EXPECT_EQ(model->setupCompanyId(), c.setupCompany);
    }
}

TEST_F(AppModelCompaniesTest, StartingOrJoiningNamesTheCompanyAndTheRoleInTheToast)
{
    struct Case {
        const char* name;
        bool start;
        std::string_view role;
        std::string toast;
    };
    // Both joined cases make the same call, so the role in the server's answer is what chooses
    // between the member and the guest wording.
    for (const auto& c : {Case{"started", true, "admin", "You started Company 6. You are its admin."},
                          Case{"joined", false, "member", "You joined Company 6."},
                          Case{"joined as a guest", false, "guest", "You're in as a guest of Company 6."}}) {
        SCOPED_TRACE(c.name);
        // A new model for each case starts with no toasts, which lets the check below expect
        // exactly one.
        makeSessionModel();
        inTwoCompanies();
        const auto entering = start(c.start ? model->startCompany(" Company 6 ") : model->joinCompany(" ab12 "));
        run();
        const auto path = c.start ? "companies" : "invitations/accept";
        const auto sent = transport->heldRequest(HTTPMethod::post, path);
        ASSERT_TRUE(sent);
        // The company in the answer becomes the current one, without a separate switch by the
        // caller.
        ASSERT_TRUE(transport->respond(HTTPMethod::post, path, 201, "{\"company\":" + companyJSON(6, c.role) + "}"));
        run();
        settle();
        ASSERT_TRUE(entering.done());
        EXPECT_TRUE(entering.result());
        EXPECT_EQ(model->store()->currentCompany()->id, 6);
        EXPECT_EQ(toastMessages(), std::vector<std::string>{c.toast});
        EXPECT_EQ(model->toasts().back().tone, app::Tone::positive);
    }

    // A refusal is reported as such and no company is named.
    const auto refused = start(model->joinCompany("zz"));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "invitations/accept", 422,
                                   "{\"error\":{\"code\":\"invalid_invitation\",\"message\":\"That code expired.\"}}"));
    run();
    ASSERT_TRUE(refused.done());
    EXPECT_FALSE(refused.result());
    EXPECT_EQ(model->toasts().back().message, "That code expired.");
    EXPECT_EQ(model->store()->currentCompany()->id, 6);
}

TEST_F(AppModelCompaniesTest, LeavingTheCompanyNamesItOnlyOnceTheServerAgreed)
{
    // No company: nothing is sent or shown.
    auto leaving = start(model->leaveCompany(77));
    run();
    ASSERT_TRUE(leaving.done());
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_TRUE(model->toasts().empty());

    inTwoCompanies();
    // Both attempts use one model, so their toasts add up. The second request again names company
    // 3, which shows that the failed attempt did not leave it.
    for (const int status : {500, 204}) {
        SCOPED_TRACE(status);
        leaving = start(model->leaveCompany(77));
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "companies/3/memberships/77", status));
        run();
        settle();
        ASSERT_TRUE(leaving.done());
    }
    // The failure's own toast, then the leaving one.
    ASSERT_EQ(model->toasts().size(), 2u);
    // The wording of the failure is left open; what counts is that it does not claim the company
    // was left.
    EXPECT_NE(model->toasts()[0].message, "You left Company.");
    EXPECT_EQ(model->toasts()[1].message, "You left Company.");
}

} // namespace
} // namespace kestrove::test
