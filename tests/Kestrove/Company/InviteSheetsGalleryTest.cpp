/*
 * Renders the invitation sheets and the company menu in light and dark and saves a picture of each
 * state. The fixture puts an admin into company 3 with fixed Projects; a test may then add its own
 * records to the store, show a widget, drive it by typing and direct calls, and hand it to shoot.
 * Requests stay held in the transport until the test answers them, so the usual order is action,
 * run, respond, run, then answerEveryHeldRequest for what follows. Both appearances share one
 * model, so a pass that needs the starting records sets them again.
 */
#include "Kestrove/Company/AddPeopleSheet.h"
#include "Kestrove/Company/CompanyMenu.h"
#include "Kestrove/Company/GuestsSheet.h"
#include "Kestrove/Company/InvitationCodePlate.h"
#include "Kestrove/ClientPortal/InviteClientSheet.h"
#include "Kestrove/Company/InviteSheet.h"
#include "Kestrove/Setup/InviteStop.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Navigation/Sidebar.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "tests/Kestrove/Company/InvitationTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "tests/KestroveKit/Store/CompanyTestSupport.h"

#include "Kestrove/Controls/StyledButton.h"
#include <QLineEdit>
#include <QPointer>
#include <QMenu>

namespace kestrove::test {
namespace {

// The 3 is the company number SetUp passes to enterWorkspace, so the two have to change together;
// otherwise the answers to the posts below would be given for a path nobody asked for.
constexpr const char* invitationsGalleryPath = "companies/3/invitations";

// Fixture with one account that is in two companies, so that the menu and the sheets have
// realistic names to show.
class InviteSheetsGallery : public AppGalleryTest {
protected:
    void SetUp() override
    {
        // The base class goes first: the lines after it already use the model.
        AppGalleryTest::SetUp();
        enterWorkspace(9, 3, CompanyRole::admin);
        // This is a copy, so the new name and the second company reach the store only through
        // setAccount. The current company is set afterwards from the same copy, so that both
        // places say "Northwind Studio".
        Account account = *model->store()->account();
        account.companies.front().name = "Northwind Studio";
        account.companies.push_back(companyRefOf(8, "Harbour Labs"));
        model->store()->setAccount(account);
        model->store()->setCurrentCompany(account.companies.front());
        model->store()->setProjects(galleryProjects());
    }
    // The starting list, 5, 7 and 9, all of them open. It is built anew on each call, so a pass
    // can return to it after changeProjects has replaced the list.
    static std::vector<ProjectSummary> galleryProjects()
    {
        return {invitableProject(5, "Kestrove"), invitableProject(7, "Beacon"), invitableProject(9, "Atlas")};
    }
    // A Project comes in while a view is shown, and one goes to the archive.
    void changeProjects()
    {
        // The store is given the whole list, not a difference: 5 and 9 are repeated unchanged, 7
        // comes back archived and 11 is new. A checklist should therefore end with boxes for 5, 9
        // and 11.
        model->store()->setProjects({invitableProject(5, "Kestrove"), invitableProject(7, "Beacon", true),
                                     invitableProject(9, "Atlas"), invitableProject(11, "Harbour")});
        run();
    }
    static CompanyRef companyRefOf(std::int64_t id, std::string name)
    {
        CompanyRef company;
        company.id = id;
        company.name = std::move(name);
        company.role = CompanyRole::admin;
        return company;
    }
    // The appearance and the palette are set before show, so the first paint already has the right
    // colours. A template, because it serves both sheets on the stack and the one a host owns.
    template <class Sheet>
    void dress(Sheet& sheet, Appearance appearance)
    {
        app::forceAppearance(sheet, appearance);
        sheet.setPalette(app::appPalette(appearance));
        sheet.show();
        settle();
    }
    // Settles again before the grab, so that a change made just before the call is in the picture.
    // The appearance is handed on with the name, which is the same for both passes.
    void shoot(QWidget& shown, const char* name, Appearance appearance)
    {
        settle();
        saveGalleryShot(shown.grab().toImage(), QStringLiteral("invitations-"), QString::fromUtf8(name), appearance);
    }
};

TEST_F(InviteSheetsGallery, InviteSheetFreshAndIssued)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        // The second pass would otherwise start with what changeProjects left behind: 7 archived
        // and 11 already there.
        model->store()->setProjects(galleryProjects());
        app::InviteSheet sheet(*model);
        dress(sheet, appearance);
        sheet.checklist()->check(5)->click();
        // The boxes of the Projects that stay are the same boxes, checked as they were.
        const QPointer<QWidget> kestrove = sheet.checklist()->check(5);
        changeProjects();
        settle();
        // A QPointer turns null when its widget is deleted. Equality with the box found now thus
        // proves that box 5 survived the change and was not rebuilt, which would also have lost
        // its tick.
        EXPECT_EQ(sheet.checklist()->check(5), kestrove.data());
        EXPECT_EQ(sheet.checklist()->check(7), nullptr);
        ASSERT_NE(sheet.checklist()->check(11), nullptr);
        shoot(sheet, "invite-sheet", appearance);

        QTest::keyClicks(sheet.emailField()->lineEdit(), QStringLiteral("lin.park@example.com"));
        sheet.invite();
        run();
        // The run above lets the post reach the transport first. The assertion stops the test here
        // if there was no such request to answer, instead of saving a picture of the wrong state.
        ASSERT_TRUE(transport->respond(HTTPMethod::post, invitationsGalleryPath, 201,
                                       invitationAnswer(sentInvitation(31, "lin.park@example.com", "K7QM-2XPA", true))));
        run();
        answerEveryHeldRequest(*transport, *executor);
        // The plate is there only once the invitation is answered; without this check a missing
        // plate would show up only in the picture.
        ASSERT_NE(sheet.plate(), nullptr);
        shoot(sheet, "invite-sheet-issued", appearance);
    }
}

TEST_F(InviteSheetsGallery, CodePlateForASharedCode)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        QWidget canvas;
        paintGalleryCanvas(canvas, appearance);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(24, 24, 24, 24);
        // No address is given, which makes this a code to share instead of an invitation to one
        // person. The canvas is the plate's parent and deletes it at the end of the pass.
        column->addWidget(new app::InvitationCodePlate(*model, sentInvitation(40, std::nullopt, "W4RD-9TLB", false), &canvas));
        // Only the width of 460 matters here. The height of 10 is a placeholder until
        // fitGalleryHeight is called on the shown canvas.
        canvas.resize(460, 10);
        canvas.show();
        fitGalleryHeight(canvas, *executor);
        shoot(canvas, "code-plate", appearance);
    }
}

TEST_F(InviteSheetsGallery, InviteStopEditingAndSent)
{
    // Set up once for both passes. Project 5 is the first of galleryProjects, so the setup refers
    // to a Project that stays open through changeProjects.
    SetupProgress progress(SetupStart::createdCompany);
    progress.projectId = 5;
    model->setSetup(progress);
    model->openSetup(SetupStop::invite);
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        model->store()->setProjects(galleryProjects());
        QWidget host;
        paintGalleryCanvas(host, appearance);
        // Motion under this host runs on the test's executor, which is what lets the advance
        // further down bring the code's tiles to rest without real waiting. It is set before the
        // stop is created inside the host.
        app::setMotionExecutor(host, executor);
        host.resize(1000, 760);
        auto* stop = new app::InviteStop(*model, &host);
        // The host has no layout, so the stop has to be given its size by hand.
        stop->resize(host.size());
        host.show();
        settle();
        QTest::keyClicks(stop->emailField(0)->lineEdit(), QStringLiteral("ana.lima@example.com"));
        stop->addRow();
        QTest::keyClicks(stop->emailField(1)->lineEdit(), QStringLiteral("ben.ortiz@example.com"));
        ASSERT_TRUE(chooseInviteRole(*stop->rolePicker(1), QStringLiteral("Admin")));
        // A third row that is left blank: it is in the first picture, yet only the two typed
        // addresses count as sent at the end.
        stop->addRow();
        shoot(host, "invite-stop", appearance);

        // The posts of send and of makeSharedCode go to the same path and are all left unanswered
        // here, so the button can be watched while its code is still being made.
        stop->send();
        run();
        stop->makeSharedCode();
        run();
        // The code button pressed stays, "Making a code", through a change of the Projects.
        const QPointer<QWidget> making = stop->codeButton();
        ASSERT_TRUE(making);
        changeProjects();
        EXPECT_EQ(stop->codeButton(), making.data());
        // Three answers for one path: 51 and 52 belong to the typed addresses, 53 has no address
        // and is the shared code. The run after each one gives a post that waits for the previous
        // answer time to go out.
        for (const auto& invitation : {sentInvitation(51, "ana.lima@example.com", std::nullopt, true),
                                       sentInvitation(52, "ben.ortiz@example.com", "B3NO-7RTZ", false, CompanyRole::admin),
                                       sentInvitation(53, std::nullopt, "Q8ZK-4MWD", false)}) {
            ASSERT_TRUE(transport->respond(HTTPMethod::post, invitationsGalleryPath, 201, invitationAnswer(invitation)));
            run();
        }
        run();
        answerEveryHeldRequest(*transport, *executor);
        run();
        // Two, not three: the shared code is not counted among the sent invitations.
        ASSERT_EQ(stop->sent().size(), 2u);
        // The code's tiles come to rest.
        advance(std::chrono::seconds(5));
        shoot(host, "invite-stop-sent", appearance);
    }
}

TEST_F(InviteSheetsGallery, GuestsSheetWithGuestsAndAnInvitation)
{
    ProjectDetail project;
    project.id = 5;
    project.name = "Kestrove";
    project.routeColour = RouteColour::green;
    project.members = {Membership{4, Person{104, "Jonah Reyes", "JR", ActorKind::human}, ProjectRole::guest},
                       Membership{6, Person{106, "Priya Nair", "PN", ActorKind::human}, ProjectRole::guest}};
    IdTable<ProjectDetail> details;
    // The key has to match both project.id and the 5 given to the sheet, as the sheet receives
    // only the number and looks to the model for the rest.
    details[5] = project;
    model->store()->setProjectDetails(details);
    IdTable<std::vector<Invitation>> waiting;
    // One invitation with an address and one with neither address nor code, so both kinds of
    // waiting row are covered.
    waiting[5] = {sentInvitation(90, "ines.duarte@example.com", std::nullopt, true),
                  sentInvitation(91, std::nullopt, std::nullopt, false)};
    model->store()->setGuestInvitations(waiting);
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        app::GuestsSheet sheet(*model, 5);
        dress(sheet, appearance);
        answerEveryHeldRequest(*transport, *executor);
        // Put back once the held requests are answered, so that the picture has these two
        // invitations whatever those answers left in the store.
        model->store()->setGuestInvitations(waiting);
        settle();
        shoot(sheet, "guests-sheet", appearance);
    }
}

// An admin's sheet has the invite section the sample workspace never shows: its field, its note
// and the invitations still waiting on the Project.
TEST_F(InviteSheetsGallery, AddPeopleSheetOfAnAdmin)
{
    ProjectDetail project;
    project.id = 5;
    project.name = "Kestrove";
    project.routeColour = RouteColour::green;
    IdTable<ProjectDetail> details;
    details[5] = project;
    model->store()->setProjectDetails(details);
    Invitation waiting = sentInvitation(92, "ines.duarte@example.com", std::nullopt, true);
    // These invitations are stored for the company as a whole, so each has to name its Project;
    // without it nothing would tie this one to Project 5.
    waiting.project = Invitation::InvitedProject{5, "Kestrove", "K5"};
    model->store()->setInvitations({waiting});
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        QWidget host;
        host.resize(900, 900);
        host.show();
        auto* sheet = new app::AddPeopleSheet(*model, 5, &host);
        dress(*sheet, appearance);
        // The list unreadable first; tried again, it arrives and the well grows to it.
        for (int round = 0; round < 5 && sheet->panel() != app::AddPeoplePanel::unreadable; ++round)
            answerHeldReads(503);
        // The loop refuses the held reads with 503 for at most five rounds and ends as soon as the
        // panel gives up. The bound keeps a panel that never does so from hanging the test, and
        // this line then reports it.
        ASSERT_EQ(sheet->panel(), app::AddPeoplePanel::unreadable);
        settle();
        shoot(*sheet, "add-people-unreadable", appearance);
        sheet->tryAgain();
        run();
        // Only the read started by tryAgain is answered with a person; the rest is left to
        // answerEveryHeldRequest.
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/memberships", 200,
                                       bodyOf("users", std::vector<Person>{Person{21, "Sol Amari", "SA", ActorKind::human}})));
        run();
        answerEveryHeldRequest(*transport, *executor);
        model->store()->setInvitations({waiting});
        settle();
        ASSERT_TRUE(sheet->invites());
        shoot(*sheet, "add-people-admin", appearance);
        // An invitation issued: its plate fades in, what follows glides down.
        sheet->setEmail("lin@example.com");
        sheet->sendInvitation();
        run();
        Invitation issued = sentInvitation(93, "lin@example.com", "K7Q-2MX", true);
        issued.project = Invitation::InvitedProject{5, "Kestrove", "K5"};
        // The answer repeats the address typed above and names Project 5, so the issued invitation
        // belongs to the sheet that is open.
        ASSERT_TRUE(transport->respond(HTTPMethod::post, invitationsGalleryPath, 201, bodyOf("invitation", issued)));
        run();
        answerEveryHeldRequest(*transport, *executor);
        settle();
        ASSERT_NE(sheet->plate(), nullptr);
        shoot(*sheet, "add-people-issued", appearance);
        sheet->close();
    }
}

TEST_F(InviteSheetsGallery, InviteClientSheetWithTheInvitationCard)
{
    ProjectDetail project;
    project.id = 12;
    project.name = "Beacon";
    IdTable<ProjectDetail> details;
    details[12] = project;
    model->store()->setProjectDetails(details);
    ProjectConcourse portal;
    portal.open = true;
    portal.concourseOn = true;
    portal.clientCompanyName = "Larkfield";
    portal.clientFacingName = "Larkfield website";
    ClientPerson person;
    person.id = 40;
    person.name = "Elena Marsh";
    portal.clientPeople = {person};
    ConcourseBrand brand;
    brand.name = "Northwind Studio";
    brand.colour = "1f6feb";
    brand.signsAs = ConcourseSignature::team;
    portal.brand = brand;
    IdTable<ProjectConcourse> portals;
    // The portal is filed under 12, the same number as the Project's details and the sheet, so
    // that all three meet.
    portals[12] = portal;
    model->store()->setProjectConcourse(portals);
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        app::InviteClientSheet sheet(*model, 12);
        dress(sheet, appearance);
        QTest::keyClicks(sheet.nameField(), QStringLiteral("Cy Moss"));
        QTest::keyClicks(sheet.emailField(), QStringLiteral("cy.moss@larkfield.example"));
        // Sized again after the typing, so the sheet has the size its content asks for when it is
        // grabbed.
        sheet.adjustSize();
        shoot(sheet, "invite-client-sheet", appearance);
    }
}

TEST_F(InviteSheetsGallery, CompanyMenu)
{
    model->setPhase(app::AppPhase::workspace);
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        QWidget canvas;
        paintGalleryCanvas(canvas, appearance);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(0, 0, 0, 0);
        auto* sidebar = new app::Sidebar(*model, nullptr, &canvas);
        column->addWidget(sidebar);
        canvas.resize(260, 200);
        canvas.show();
        settle();
        shoot(canvas, "company-line", appearance);
    }

    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        QWidget origin;
        // Declared after origin on purpose: locals are destroyed in reverse order, so the menu is
        // gone before its parent, which would otherwise try to delete an object on the stack.
        QMenu menu(&origin);
        app::forceAppearance(menu, appearance);
        menu.setPalette(app::appPalette(appearance));
        app::fillCompanyMenu(menu, *model, origin);
        menu.adjustSize();
        // The menu is never opened. QWidget::grab also renders a hidden widget, and adjustSize has
        // already given it a size, so no popup has to take the mouse and keyboard.
        shoot(menu, "company-menu", appearance);
    }
}

} // namespace
} // namespace kestrove::test
