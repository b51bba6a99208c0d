/*
 * Tests the sheet that adds people to a project and, for an admin, invites new ones by address.
 * Plain functions come first: who can be added, which panel shows, which invitations are listed.
 * The widget tests then hold the server's answers back and give them one by one, the project
 * before its people, reading the sheet between steps. Later tests follow the animations as the
 * store or an answer changes the content, and check that rows, buttons, plate and panel keep their
 * identity, focus and place.
 */
#include "Kestrove/Company/AddPeopleSheet.h"
#include "Kestrove/Company/InvitationCodePlate.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/KestroveKit/Store/CompanyTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrove::test {
namespace {

// The third field is the same for everyone, so two people made with equal arguments have equal
// fields, which the vector comparisons below rely on.
Person addPeoplePerson(std::int64_t id, std::string name, ActorKind kind = ActorKind::human)
{
    return Person{id, std::move(name), "X", kind};
}

// Maya, id 1, is the only member, so she is the one dropped when she turns up in a people list.
// The project's id 5 is also the one in the request paths and the key in the store's tables.
ProjectDetail addPeopleProjectFixture()
{
    ProjectDetail project;
    project.id = 5;
    project.name = "Kestrel Vista";
    project.key = "KV";
    project.routeColour = RouteColour::blue;
    Membership member;
    member.id = 1;
    member.user = addPeoplePerson(1, "Maya");
    member.role = ProjectRole::lead;
    project.members = {member};
    return project;
}

TEST(AddPeopleSheetModel, CandidatesArePeopleNotOnTheProjectAndNeverAgents)
{
    const auto project = addPeopleProjectFixture();
    const std::vector<Person> listed{addPeoplePerson(1, "Maya"), addPeoplePerson(2, "Theo"),
                                     addPeoplePerson(3, "Claude", ActorKind::agent),
                                     addPeoplePerson(4, "System", ActorKind::system)};
    const std::vector<Person> company{addPeoplePerson(1, "Maya"), addPeoplePerson(6, "Priya")};

    // An unknown project gives an empty list, not nullopt. Of the four listed, Maya is already a
    // member and two are not human, which leaves Theo. When there is no project list the flag
    // decides: true falls back on the company's people, less the members, so Priya is left; false
    // gives nullopt.
    EXPECT_EQ(app::addPeopleCandidates(nullptr, &listed, false, company), std::vector<Person>{});
    EXPECT_EQ(app::addPeopleCandidates(&project, &listed, false, company), (std::vector<Person>{listed[1]}));
    EXPECT_EQ(app::addPeopleCandidates(&project, nullptr, true, company), (std::vector<Person>{company[1]}));
    EXPECT_EQ(app::addPeopleCandidates(&project, nullptr, false, company), std::nullopt);

    using Panel = app::AddPeoplePanel;
    // Either flag being false means loading, whatever the list holds. Only after that do the two
    // kinds of nothing part ways: nullopt is a list that could not be read, an empty vector is a
    // project with nobody left to add.
    EXPECT_EQ(app::addPeoplePanel(false, true, std::vector<Person>{}), Panel::loading);
    EXPECT_EQ(app::addPeoplePanel(true, false, std::vector<Person>{}), Panel::loading);
    EXPECT_EQ(app::addPeoplePanel(true, true, std::nullopt), Panel::unreadable);
    EXPECT_EQ(app::addPeoplePanel(true, true, std::vector<Person>{}), Panel::everyoneAdded);
    EXPECT_EQ(app::addPeoplePanel(true, true, listed), Panel::list);

    EXPECT_EQ(app::addPeopleTitle(nullptr), "Add people to this Project");
    EXPECT_EQ(app::addPeopleTitle(&project), "Add people to Kestrel Vista");
    EXPECT_EQ(app::addPeopleEveryone(std::nullopt), "Everyone in the company is already on this Project.");
    EXPECT_EQ(app::addPeopleInviteNote(std::nullopt, nullptr),
              "They join the company as a member, and this Project with it, when they use the code.");
    // Blanks around the address, tabs included, are cut off before it is used. With the last flag
    // false even a well-formed address gives nullopt.
    EXPECT_EQ(app::addPeopleInviteAddress(" ana@example.com\t", false, true), "ana@example.com");
    EXPECT_EQ(app::addPeopleInviteAddress("ana@example.com", false, false), std::nullopt);
}

TEST(AddPeopleSheetModel, OnlyPendingInvitationsOfTheProjectAreListed)
{
    const auto invitation = [](std::int64_t id, InvitationStatus status, std::optional<std::int64_t> project) {
        Invitation made;
        made.id = id;
        made.status = status;
        if (project) made.project = Invitation::InvitedProject{*project, "P", "P"};
        return made;
    };
    // Each entry after the first fails one condition: 2 belongs to another project, 3 is no longer
    // pending, and 4 names no project.
    const std::vector<Invitation> all{invitation(1, InvitationStatus::pending, 5),
                                      invitation(2, InvitationStatus::pending, 6),
                                      invitation(3, InvitationStatus::accepted, 5),
                                      invitation(4, InvitationStatus::pending, std::nullopt)};
    const auto shown = app::projectPendingInvitations(all, 5);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, 1);
}

class AddPeopleSheetTest : public AppModelTest {
protected:
    // Parent of the sheets. As a member it is destroyed with the fixture, and a sheet still on it
    // goes with it.
    QWidget host;

    void TearDown() override
    {
        host.hide();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
    }

    // Opens the sheet for project 5 in company 3. The run() at the end lets the first reads go
    // out, but they stay held in the transport until a test answers them, so the sheet comes back
    // still loading.
    app::AddPeopleSheet& open(CompanyRole role)
    {
        enterWorkspace(9, 3, role);
        host.resize(800, 800);
        host.show();
        auto* sheet = new app::AddPeopleSheet(*model, 5, &host);
        sheet->show();
        run();
        return *sheet;
    }

    // A failed ASSERT in a helper leaves only the helper; the calling test goes on, and its later
    // checks fail in turn.
    void answerProject()
    {
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5", 200, bodyOf("project", addPeopleProjectFixture())));
        run();
    }

    // Neither person is on the project, so both become rows, under the ids 2 and 3 that the tests
    // add them by.
    void answerPeople()
    {
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/memberships", 200,
                                       bodyOf("users", std::vector<Person>{addPeoplePerson(2, "Theo"),
                                                                           addPeoplePerson(3, "Priya")})));
        run();
    }
};

TEST_F(AddPeopleSheetTest, LoadsTheProjectThenThePeopleAndAddsThemOneRequestEach)
{
    auto& sheet = open(CompanyRole::member);
    EXPECT_EQ(sheet.panel(), app::AddPeoplePanel::loading);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&sheet)->text(QAccessible::Name), "Add people to this Project");
    answerProject();
    // A screen reader announces the sheet by the title it shows.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&sheet)->text(QAccessible::Name), "Add people to Kestrel Vista");
    // The request for the people may wait behind other reads, so whatever is held is failed with
    // 503 until it goes out. The limit of three rounds keeps a request that never comes from
    // looping for ever; answerPeople() then fails on it.
    for (int round = 0; round < 3 && sent(HTTPMethod::get, "projects/5/memberships") == 0; ++round) answerHeldReads(503);
    answerPeople();
    EXPECT_EQ(sheet.panel(), app::AddPeoplePanel::list);
    // findChildren also returns widgets that wait for a deferred delete, so these are cleared
    // before the rows are counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sheet.findChildren<QWidget*>("candidateRow").size(), 2u);
    // A member invites no one and loads no company people.
    EXPECT_FALSE(sheet.invites());
    EXPECT_EQ(sent(HTTPMethod::get, "companies/3/memberships"), 0u);

    // "Add" turning into "Adding" moves neither the button nor the name beside it.
    const auto placesInRows = [&sheet] {
        // geometry() is relative to the parent widget, so this catches a part that shifts or
        // changes size beside its neighbours, not a row that moves as a whole.
        std::vector<QRect> places;
        for (auto* row : sheet.findChildren<QWidget*>("candidateRow"))
            for (auto* part : {row->findChild<QWidget*>("addPerson"), row->findChild<QWidget*>("candidateName")})
                places.push_back(part->geometry());
        return places;
    };
    QApplication::processEvents();
    const auto placesBefore = placesInRows();
    // Neither add waits for the other: both ids stand in adding() at once, and two posts are held.
    sheet.addPerson(2);
    sheet.addPerson(3);
    run();
    QApplication::processEvents();
    EXPECT_EQ(placesInRows(), placesBefore);
    EXPECT_EQ(sheet.adding(), (std::set<std::int64_t>{2, 3}));
    EXPECT_EQ(sent(HTTPMethod::post, "projects/5/memberships"), 2u);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto adds = sheet.findChildren<app::StyledButton*>("addPerson");
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(adds[0]->text(), QStringLiteral("Adding"));
    EXPECT_FALSE(adds[0]->isEnabled());

    // One post is failed and the other left held. The failure takes out its own id alone, so
    // adding() goes from two to one.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects/5/memberships", 500));
    run();
    EXPECT_EQ(sheet.adding().size(), 1u);
}

TEST_F(AddPeopleSheetTest, AnUnreadableListOffersTryAgain)
{
    auto& sheet = open(CompanyRole::member);
    answerProject();
    // Here the people request is failed along with the rest. A failed read can be followed by
    // another, so the rounds go on until nothing is held, five at most.
    for (int round = 0; round < 5 && transport->heldCount() > 0; ++round) answerHeldReads(503);
    EXPECT_EQ(sheet.panel(), app::AddPeoplePanel::unreadable);
    // Trying again returns the panel to loading and sends a new request, which is the one
    // answerPeople() then answers.
    sheet.tryAgain();
    run();
    EXPECT_EQ(sheet.panel(), app::AddPeoplePanel::loading);
    answerPeople();
    EXPECT_EQ(sheet.panel(), app::AddPeoplePanel::list);
}

TEST_F(AddPeopleSheetTest, AnAdminInvitesSomeoneNewIntoTheProject)
{
    auto& sheet = open(CompanyRole::admin);
    ASSERT_TRUE(sheet.invites());
    EXPECT_FALSE(sheet.inviteButton()->isEnabled());
    answerProject();
    for (int round = 0; round < 3 && sent(HTTPMethod::get, "projects/5/memberships") == 0; ++round) answerHeldReads(503);
    answerPeople();
    // Blanks alone leave nothing once trimmed, so they do not enable Invite.
    QTest::keyClicks(sheet.emailField()->lineEdit(), QStringLiteral(" \t "));
    EXPECT_FALSE(sheet.inviteButton()->isEnabled());
    sheet.setEmail(" ana@example.com ");
    ASSERT_TRUE(sheet.inviteButton()->isEnabled());
    // A turn of the event loop: the sheet is on screen, as a user sees it before the answer comes.
    QApplication::sendPostedEvents();
    sheet.sendInvitation();
    run();
    EXPECT_TRUE(sheet.inviting());
    ASSERT_EQ(sent(HTTPMethod::post, "companies/3/invitations"), 1u);
    // The address goes out trimmed, and the project is named twice, as project_id and inside
    // project_ids.
    EXPECT_EQ(*transport->requests(HTTPMethod::post, "companies/3/invitations")[0].body,
              R"({"email_address":"ana@example.com","project_id":5,"project_ids":[5]})");
    Invitation issued;
    issued.id = 40;
    issued.emailAddress = "ana@example.com";
    issued.project = Invitation::InvitedProject{5, "Kestrel Vista", "KV"};
    issued.code = "K7Q-2MX";
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "companies/3/invitations", 201, bodyOf("invitation", issued)));
    run();
    // The answer to the post sets off a new read of the invitations, and the pending row comes
    // from that list, so this has to be answered too.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/invitations", 200,
                                   bodyOf("invitations", std::vector<Invitation>{issued})));
    run();
    EXPECT_FALSE(sheet.inviting());
    EXPECT_EQ(sheet.issued()->id, 40);
    EXPECT_TRUE(sheet.emailField()->text().isEmpty());
    EXPECT_EQ(sheet.findChildren<QWidget*>("pendingInvitation").size(), 1u);
    EXPECT_TRUE(toastTexts().empty());

    // The plate came in with a fade and outlives the refreshes that follow.
    const QPointer<app::InvitationCodePlate> plate(sheet.plate());
    ASSERT_TRUE(plate);
    EXPECT_EQ(drawnOpacity(*plate), 0);
    // A step of 0.5 leaves the fade under way and a further step of 1 ends it, as the checks on
    // opacity show.
    stepMotions(sheet, 0.5);
    EXPECT_GT(drawnOpacity(*plate), 0);
    sheet.setEmail("lin@example.com");
    // Changing the store's people in the middle of the fade forces a refresh at the moment when a
    // rebuilt plate would be easiest to notice: it would start again from opacity 0.
    model->store()->setPeopleToAdd({});
    run();
    EXPECT_EQ(sheet.plate(), plate.data());
    stepMotions(sheet, 1);
    EXPECT_EQ(drawnOpacity(*plate), 1);

    // A second invitation is given to the plate that stands: its code cross-fades in place, and
    // the plate neither goes nor fades.
    sheet.sendInvitation();
    run();
    // Copied from the first, so that only id, address and code differ and the project stays 5.
    Invitation second = issued;
    second.id = 41;
    second.emailAddress = "lin@example.com";
    second.code = "P3R-8TW";
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "companies/3/invitations", 201, bodyOf("invitation", second)));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/invitations", 200,
                                   bodyOf("invitations", std::vector<Invitation>{issued, second})));
    run();
    ASSERT_TRUE(plate);
    EXPECT_EQ(sheet.plate(), plate.data());
    EXPECT_EQ(plate->invitation().id, 41);
    EXPECT_EQ(plate->codeLabel()->text(), QStringLiteral("P3R-8TW"));
    stepMotions(sheet, 0.5);
    EXPECT_EQ(drawnOpacity(*plate), 1);
    // The old code is drawn by a separate picture while codeLabel() already holds the new text.
    // Midway both are partly visible, and the plate around them stays at full opacity.
    const QWidget* oldCode = leavingPicture(*plate);
    ASSERT_NE(oldCode, nullptr) << "the old code fades where it stood";
    EXPECT_GT(app::motionLookOf(*oldCode).opacity, 0);
    const double newCode = drawnOpacity(*plate->codeLabel());
    EXPECT_TRUE(newCode > 0 && newCode < 1) << newCode;
    stepMotions(sheet, 1);
    EXPECT_EQ(drawnOpacity(*plate->codeLabel()), 1);
    EXPECT_EQ(sheet.findChildren<app::InvitationCodePlate*>().size(), 1u);
}

// Invite pressed from the keyboard: made, the invitation's code takes the keyboard, heard as it shows.
TEST_F(AddPeopleSheetTest, InvitePressedFromTheKeyboardGoesOnToTheCode)
{
    auto& sheet = open(CompanyRole::admin);
    answerProject();
    for (int round = 0; round < 3 && sent(HTTPMethod::get, "projects/5/memberships") == 0; ++round) answerHeldReads(503);
    answerPeople();
    // Qt reports a focus widget only for the active window, so the sheet is activated, and waited
    // for, before the focus is set.
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    sheet.setEmail("ana@example.com");
    sheet.inviteButton()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(sheet.inviteButton()->isEnabled());
    ASSERT_EQ(QApplication::focusWidget(), sheet.inviteButton());
    QTest::keyClick(sheet.inviteButton(), Qt::Key_Space);
    run();
    ASSERT_TRUE(sheet.inviting());
    // The focus must not wander while the request is out. Qt takes it from a widget that becomes
    // disabled, so a sending state that simply disabled the button would fail here.
    EXPECT_EQ(QApplication::focusWidget(), sheet.inviteButton());
    Invitation issued;
    issued.id = 40;
    issued.emailAddress = "ana@example.com";
    issued.project = Invitation::InvitedProject{5, "Kestrel Vista", "KV"};
    issued.code = "K7Q-2MX";
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "companies/3/invitations", 201, bodyOf("invitation", issued)));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/invitations", 200,
                                   bodyOf("invitations", std::vector<Invitation>{issued})));
    run();
    ASSERT_TRUE(sheet.plate());
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget(), sheet.plate()->codeLabel())
        << QApplication::focusWidget()->metaObject()->className();
    EXPECT_EQ(accessibleRead(*QApplication::focusWidget()).name, QStringLiteral("Invitation code K7Q-2MX"));
}

// The address field waits to be chosen: the sheet opens with the keyboard on "Done", which Return
// presses, for an admin too, whose first field would otherwise take it.
TEST_F(AddPeopleSheetTest, TheSheetOpensWithTheKeyboardOnDone)
{
    for (const CompanyRole role : {CompanyRole::admin, CompanyRole::member}) {
        SCOPED_TRACE(role == CompanyRole::admin ? "admin" : "member");
        enterWorkspace(9, 3, role);
        // The project is in the store before the sheet is made, so no answer for it has to be
        // given before the focus is checked.
        IdTable<ProjectDetail> details;
        details[5] = addPeopleProjectFixture();
        model->store()->setProjectDetails(details);
        host.resize(800, 800);
        host.show();
        auto* sheet = new app::AddPeopleSheet(*model, 5, &host);
        sheet->show();
        QApplication::setActiveWindow(sheet);
        run();
        ASSERT_EQ(sheet->invites(), role == CompanyRole::admin);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("done"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(sheet->isVisible());
        // The host lives on into the next round, so this sheet is cleared away by hand: reads
        // still held are failed first, and then the sheet is deleted, so that the second role
        // starts without either.
        answerHeldReads(503);
        delete sheet;
    }
}

TEST_F(AddPeopleSheetTest, RowsCarryTheHoverHighlightAndComeAndGoWithAFade)
{
    auto& sheet = open(CompanyRole::member);
    answerProject();
    for (int round = 0; round < 3 && sent(HTTPMethod::get, "projects/5/memberships") == 0; ++round) answerHeldReads(503);
    answerPeople();
    // Rows are looked up by the name they show, since they come and go during the test; null means
    // that no row shows it.
    const auto rowNamed = [&sheet](const QString& name) -> QWidget* {
        for (auto* row : sheet.findChildren<QWidget*>("candidateRow"))
            if (auto* label = row->findChild<QLabel*>("candidateName"); label && label->text() == name) return row;
        return nullptr;
    };
    const QPointer<QWidget> theo(rowNamed(QStringLiteral("Theo")));
    const QPointer<QWidget> priya(rowNamed(QStringLiteral("Priya")));
    ASSERT_TRUE(theo && priya);
    EXPECT_NE(theo->findChild<app::HoverHighlight*>(), nullptr);
    // The first rows finish their own fade before the change, so that partial opacities seen later
    // belong to the change alone.
    stepMotions(sheet, 1);
    EXPECT_EQ(app::motionLookOf(*theo).opacity, 1);

    // Theo is added elsewhere and Noor joins the company: Priya's row stays, Noor's fades in, Theo's out.
    IdTable<std::vector<Person>> addable;
    addable[5] = {addPeoplePerson(3, "Priya"), addPeoplePerson(7, "Noor")};
    model->store()->setPeopleToAdd(addable);
    run();
    // Compared by pointer, not by name: a list built anew would show the same words, but hover and
    // focus would be lost with the old widgets.
    EXPECT_EQ(rowNamed(QStringLiteral("Priya")), priya.data());
    QWidget* noor = rowNamed(QStringLiteral("Noor"));
    ASSERT_NE(noor, nullptr);
    EXPECT_NE(noor->findChild<app::HoverHighlight*>(), nullptr);
    EXPECT_EQ(app::motionLookOf(*noor).opacity, 0);
    // Theo is out of the store's list, yet the row's widget has to live on to draw its fade. It
    // goes only after the motion has ended and its deferred delete is delivered.
    ASSERT_TRUE(theo);
    stepMotions(sheet, 0.5);
    EXPECT_GT(app::motionLookOf(*noor).opacity, 0);
    EXPECT_LT(app::motionLookOf(*theo).opacity, 1);
    EXPECT_GT(app::motionLookOf(*theo).opacity, 0);
    stepMotions(sheet, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(theo);
    EXPECT_EQ(sheet.findChildren<QWidget*>("candidateRow").size(), 2u);
    EXPECT_EQ(app::motionLookOf(*noor).opacity, 1);
}

// A person renamed while the sheet shows keeps their row, and the keyboard on its Add, which is
// heard by the new name; the name crosses over in place.
TEST_F(AddPeopleSheetTest, ARenamedPersonKeepsTheirRowAndTheKeyboardOnItsAdd)
{
    auto& sheet = open(CompanyRole::member);
    answerProject();
    for (int round = 0; round < 3 && sent(HTTPMethod::get, "projects/5/memberships") == 0; ++round) answerHeldReads(503);
    answerPeople();
    stepMotions(sheet, 1);
    QPointer<app::StyledButton> add;
    // The Add buttons share one object name, so the accessible name is what tells Theo's from
    // Priya's.
    for (auto* button : sheet.findChildren<app::StyledButton*>("addPerson"))
        if (button->accessibleName() == QStringLiteral("Add Theo")) add = button;
    ASSERT_TRUE(add);
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    add->setFocus();
    // The id stays 2 while the name changes. A row matched by name would be taken for a new
    // person's, and the focus would go with the old one. The empty vector means that the watch
    // reported no findings.
    EXPECT_EQ(watchChange(sheet, *executor, [&] {
        IdTable<std::vector<Person>> addable;
        addable[5] = {addPeoplePerson(2, "Theo Quill"), addPeoplePerson(3, "Priya")};
        model->store()->setPeopleToAdd(addable);
        run();
    }), std::vector<std::string>{});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(add) << "the row is kept";
    EXPECT_EQ(QApplication::focusWidget(), add.data());
    EXPECT_EQ(accessibleRead(*add).name, QStringLiteral("Add Theo Quill"));
    EXPECT_EQ(add->parentWidget()->findChild<QLabel*>("candidateName")->text(), QStringLiteral("Theo Quill"));
}

// Eight people scroll in the list and seven fit: one added elsewhere takes the scroll bar away and
// one who joins brings it back, the rows beside keeping their places and widths in every frame, the
// bar lying over the list's trailing margin, and with nothing to scroll the rows stand as far from
// either side.
TEST_F(AddPeopleSheetTest, AScrollBarThatComesOrGoesWithAPersonLeavesTheRowsInPlace)
{
    // Made before the sheet and kept to the end of the test, with reduced motion off, so that the
    // change is animated and there are frames in between to check.
    app::ManualReduceMotion moving(false, QApplication::instance());
    auto& sheet = open(CompanyRole::member);
    answerProject();
    for (int round = 0; round < 3 && sent(HTTPMethod::get, "projects/5/memberships") == 0; ++round) answerHeldReads(503);
    std::vector<Person> eight;
    // Ids start at 2 because 1 is Maya, who is already on the project: Theo gets 0 + 2 = 2 and Eli
    // 7 + 2 = 9. Were Maya's id reused, that person would be dropped as a member.
    for (const char* name : {"Theo", "Priya", "Noor", "Ada", "Ben", "Cleo", "Dev", "Eli"})
        eight.push_back(addPeoplePerson(static_cast<std::int64_t>(eight.size()) + 2, name));
    // Only Eli comes and goes; the other seven are in both lists.
    const std::vector<Person> seven(eight.begin(), eight.end() - 1);
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/memberships", 200, bodyOf("users", eight)));
    run();
    stepMotions(sheet, 1);
    // A scroll area settles its bar through further layout events, so a few turns are processed
    // before the bar's visibility is read.
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    auto* list = sheet.findChild<QScrollArea*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->verticalScrollBar()->isVisible()) << "eight people scroll";
    QWidget* first = sheet.findChildren<QWidget*>("candidateRow").value(0);
    ASSERT_NE(first, nullptr);
    // The people member is a reference, so both vectors must outlive this array. The order matters
    // as well: the second change brings back what the first took away.
    const struct {
        const char* what;
        const std::vector<Person>& people;
        bool scrolls;
    } changes[] = {{"one is added elsewhere", seven, false}, {"one joins", eight, true}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        // Taken again for each change, so that the frames are compared with where the row stood
        // just before it.
        const QRect stood = drawnPart(*first).drawn;
        int frame = 0;
        watchChange(host, *executor, [&] {
            IdTable<std::vector<Person>> addable;
            addable[5] = change.people;
            model->store()->setPeopleToAdd(addable);
            run();
        }, [&] {
            const QRect drawn = drawnPart(*first).drawn;
            EXPECT_EQ(std::pair(drawn.left(), drawn.width()), std::pair(stood.left(), stood.width())) << "frame " << frame++;
        });
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        EXPECT_EQ(list->verticalScrollBar()->isVisible(), change.scrolls);
        // QRect::right() is the last pixel inside, hence the 1 taken off below. In a list 400
        // wide, a row from 12 to 387 has 400 - 1 - 387 = 12 on the right, the same as on the left.
        const QRect inList(first->mapTo(list, QPoint(0, 0)), first->size());
        if (!change.scrolls) EXPECT_EQ(inList.left(), list->width() - 1 - inList.right()) << "even margins";
        // The gap counts the free pixels between row and bar: with the row ending at 387 and the
        // bar starting at 394 it is 394 - 387 - 1 = 6, the least that passes.
        if (change.scrolls)
            EXPECT_GE(list->verticalScrollBar()->mapTo(list, QPoint(0, 0)).x() - inList.right() - 1, 6) << "over the margin, clear of the row";
    }
}

// An admin's plate comes in: the invite section's rows below it and "Done" glide down on the
// change's curve while the plate fades in, and the sheet grows with them.
TEST_F(AddPeopleSheetTest, WhatFollowsTheIssuedPlateGlidesAsItComesIn)
{
    auto& sheet = open(CompanyRole::admin);
    answerProject();
    for (int round = 0; round < 3 && sent(HTTPMethod::get, "projects/5/memberships") == 0; ++round) answerHeldReads(503);
    answerPeople();
    sheet.setEmail("ana@example.com");
    sheet.sendInvitation();
    // The post is already held when the watch starts, so the change that is watched begins with
    // its answer and not with the sending.
    run();
    Invitation issued;
    issued.id = 40;
    issued.emailAddress = "ana@example.com";
    issued.project = Invitation::InvitedProject{5, "Kestrel Vista", "KV"};
    issued.code = "K7Q-2MX";
    auto* done = sheet.findChild<QWidget*>(QStringLiteral("done"));
    ASSERT_NE(done, nullptr);
    std::vector<int> doneTops;
    const std::vector<std::string> findings = watchChange(
                  sheet, *executor,
                  [&] {
                      ASSERT_TRUE(transport->respond(HTTPMethod::post, "companies/3/invitations", 201,
                                                     bodyOf("invitation", issued)));
                      run();
                  },
                  [&] {
                      // The motion's offset is added to the place the layout gives. The layout may
                      // put "Done" at its final place at once, so its plain position would show a
                      // jump where the user sees a glide.
                      doneTops.push_back(done->mapTo(&sheet, app::motionLookOf(*done).offset.toPoint()).y());
                      // The reloaded invitations arrive in the frame after the answer, the plate and
                      // their row with them.
                      if (doneTops.size() == 2) {
                          // Answered from inside the frame callback, so that the list arrives
                          // while the change is being watched. The size passes through 2 only
                          // once, so there is one such answer.
                          ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/invitations", 200,
                                                         bodyOf("invitations", std::vector<Invitation>{issued})));
                          run();
                      }
                  });
    // The invite button's words go back from "Inviting" to "Invite" in the width it keeps for
    // either, the field beside it staying as it is, as everything else glides.
    EXPECT_EQ(findings, std::vector<std::string>{});
    ASSERT_NE(sheet.plate(), nullptr);
    EXPECT_EQ(sheet.findChildren<QWidget*>("pendingInvitation").size(), 1u);
    // Fewer frames would leave too little between the first and the last to tell a glide from a
    // jump.
    ASSERT_GE(doneTops.size(), 4u);
    // Between where it stood and where it ends, for a while, not in one step.
    const int from = doneTops.front();
    const int to = doneTops.back();
    EXPECT_GT(to, from);
    EXPECT_TRUE(std::any_of(doneTops.begin(), doneTops.end(), [&](int top) { return top > from && top < to; }))
        << from << " " << to;
}

// The list arrives after an unreadable answer: the people panel takes its new height on the
// change's curve, not in one step.
TEST_F(AddPeopleSheetTest, ThePanelGrowsToTheListArrivingAfterAnUnreadableAnswer)
{
    auto& sheet = open(CompanyRole::member);
    answerProject();
    for (int round = 0; round < 5 && transport->heldCount() > 0; ++round) answerHeldReads(503);
    ASSERT_EQ(sheet.panel(), app::AddPeoplePanel::unreadable);
    auto* panel = sheet.findChild<QWidget*>(QStringLiteral("peoplePanel"));
    ASSERT_NE(panel, nullptr);
    std::vector<int> heights;
    EXPECT_EQ(watchChange(
                  sheet, *executor,
                  [&] {
                      // Retry and answer belong to one change: the panel passes through loading
                      // inside this callback, and what is measured is the way from the unreadable
                      // note to the list.
                      sheet.tryAgain();
                      run();
                      answerPeople();
                  },
                  [&] { heights.push_back(panel->height()); }),
              std::vector<std::string>{});
    ASSERT_EQ(sheet.panel(), app::AddPeoplePanel::list);
    ASSERT_GE(heights.size(), 4u);
    const int from = heights.front();
    const int to = heights.back();
    // The list may be taller or shorter than the note it replaces, so the direction is left open
    // and some height strictly between the two is asked for.
    EXPECT_NE(to, from);
    EXPECT_TRUE(std::any_of(heights.begin(), heights.end(),
                            [&](int height) { return height > std::min(from, to) && height < std::max(from, to); }))
        << from << " " << to;
}

// The last person listed goes and the empty note takes their place, and the first to come back
// takes its place again: what goes fades where it stood, over the well that holds it, while what
// comes fades in, both ways.
TEST_F(AddPeopleSheetTest, TheEmptyNoteAndTheFirstPersonCrossFadeInTheWell)
{
    auto& sheet = open(CompanyRole::member);
    answerProject();
    for (int round = 0; round < 3 && sent(HTTPMethod::get, "projects/5/memberships") == 0; ++round) answerHeldReads(503);
    // One person alone, so that a single removal empties the list and a single return fills it.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/5/memberships", 200,
                                   bodyOf("users", std::vector<Person>{addPeoplePerson(2, "Theo")})));
    run();
    ASSERT_EQ(sheet.panel(), app::AddPeoplePanel::list);
    auto* well = sheet.findChild<QWidget*>(QStringLiteral("peoplePanel"));
    ASSERT_NE(well, nullptr);
    struct Case {
        const char* name;
        std::vector<Person> addable;
        app::AddPeoplePanel panel;
    };
    // The second case starts from the empty list that the first one leaves, so they cannot change
    // places.
    for (const auto& c : {Case{"the last goes", {}, app::AddPeoplePanel::everyoneAdded},
                          Case{"the first comes", {addPeoplePerson(2, "Theo")}, app::AddPeoplePanel::list}}) {
        SCOPED_TRACE(c.name);
        int leaving = 0;
        int leavingSeen = 0;
        bool comingMidway = false;
        EXPECT_EQ(watchChange(
                      sheet, *executor,
                      [&] {
                          IdTable<std::vector<Person>> addable;
                          // An empty entry under 5 means that nobody is left to add, which gives
                          // everyoneAdded.
                          addable[5] = c.addable;
                          model->store()->setPeopleToAdd(addable);
                          run();
                      },
                      [&] {
                          // Only direct children of the well are looked at, since what comes in
                          // fades as a whole. One frame between 0.2 and 0.8 is enough, and the
                          // flag then stays set.
                          for (auto* coming : well->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                              const double opacity = app::motionLookOf(*coming).opacity;
                              comingMidway = comingMidway || (opacity > 0.2 && opacity < 0.8);
                          }
                          auto pictures = sheet.findChildren<QLabel*>(QStringLiteral("leavingPicture"));
                          // Pictures that are hidden or almost faded are left out: one so faint
                          // might not change a pixel, and would count as covered when it is merely
                          // nearly gone.
                          pictures.removeIf([](QLabel* picture) {
                              return !picture->isVisible() || app::motionLookOf(*picture).opacity < 0.2;
                          });
                          if (pictures.empty()) return;
                          // Drawn beneath the well, a picture shows nothing: the sheet looks the same without it.
                          ++leaving;
                          // The sheet is drawn with the pictures and again without them; a
                          // difference proves that they can be seen. They are shown again before
                          // the frame ends, so that the fade goes on for the next one.
                          const QImage shown = sheet.grab().toImage();
                          for (auto* picture : pictures) picture->hide();
                          const QImage without = sheet.grab().toImage();
                          for (auto* picture : pictures) picture->show();
                          if (shown != without) ++leavingSeen;
                      }),
                  std::vector<std::string>{});
        EXPECT_EQ(sheet.panel(), c.panel);
        for (auto* shown : well->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (auto* empty = dynamic_cast<app::EmptyState*>(shown)) {
                // Its words whole, on as many lines as they take.
                const auto* title = empty->titleLabel();
                // heightForWidth() is what the wrapped title needs at its present width; a shorter
                // label would cut off its last line.
                EXPECT_GE(title->height(), title->heightForWidth(title->width())) << title->text().toStdString();
            }
        EXPECT_TRUE(comingMidway);
        // Without a least number of frames the next check could pass as 0 == 0, with no picture
        // ever drawn.
        EXPECT_GE(leaving, 3);
        EXPECT_EQ(leavingSeen, leaving);
    }
}

} // namespace
} // namespace kestrove::test
