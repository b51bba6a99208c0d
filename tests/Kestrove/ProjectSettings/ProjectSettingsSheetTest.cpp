#include "Kestrove/Brief/DeliverableRow.h"
#include "Kestrove/Brief/ProjectBriefSheets.h"
#include "Kestrove/ClientPortal/ClientForm.h"
#include "Kestrove/ClientPortal/ClientFormDetails.h"
#include "Kestrove/ClientPortal/ClientFormPeople.h"
#include "Kestrove/ClientPortal/ClientSettingsPane.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/ProjectSettings/BoardSection.h"
#include "Kestrove/ProjectSettings/BriefSection.h"
#include "Kestrove/ProjectSettings/ClientSection.h"
#include "Kestrove/ProjectSettings/CodeSection.h"
#include "Kestrove/ProjectSettings/PeopleSection.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "Kestrove/Recording/WhereWorkHappensSheet.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "tests/Kestrove/Controls/ConfirmationSheetSupport.h"
#include "tests/Kestrove/Controls/IconInkSupport.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/ProjectScreen/ProjectScreenTestSupport.h"
#include "tests/Kestrove/Recording/RecordingTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "Kestrove/Platform/ReduceMotion.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QFontInfo>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kestrove::test {
namespace {

namespace PS = Copy::ProjectSettings;
namespace fs = std::filesystem;

json settingsSent(const HTTPRequest& request)
{
    return json::parse(request.body.value_or("{}")).value("project", json::object());
}

Membership settingsMember(std::int64_t id, std::int64_t userId, const std::string& name, ProjectRole role)
{
    Membership member;
    member.id = id;
    member.user.id = userId;
    member.user.name = name;
    member.user.initials = name.substr(0, 1);
    member.role = role;
    return member;
}

// The sheet over Project 17 in a signed-in workspace whose server the test answers.
class ProjectSettingsSheetTest : public RecordingFlowTest {
protected:
    QtMessageGuard qtMessages;
    QWidget window;
    QPointer<app::ProjectSettingsSheet> sheet;

    void TearDown() override
    {
        if (sheet) sheet->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RecordingFlowTest::TearDown();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    ProjectDetail stored(ProjectRole role)
    {
        auto project = kestrelProject(WorkAnswer::notAsked, std::nullopt, role);
        project.members = {settingsMember(1, 9, "Person", role), settingsMember(2, 21, "Ada Lovelace", ProjectRole::lead),
                           settingsMember(3, 22, "Grace Hopper", ProjectRole::member),
                           settingsMember(4, 23, "Gus Guest", ProjectRole::guest)};
        return project;
    }

    void open(const ProjectDetail& project, app::ProjectSettingsSection section, bool answerConcourse = true)
    {
        model->store()->storeProjectDetail(project);
        window.show();
        sheet = app::showProjectSettingsSheet(*model, 17, section, 1, &window);
        run();
        if (answerConcourse && transport->heldRequest(HTTPMethod::get, "projects/17/concourse")) {
            transport->respond(HTTPMethod::get, "projects/17/concourse", 500);
            run();
        }
    }

    template <class Body> Body* body()
    {
        auto* shown = dynamic_cast<Body*>(sheet->body());
        EXPECT_TRUE(shown);
        return shown;
    }

    std::vector<std::string> rowTitles() const
    {
        std::vector<std::string> titles;
        for (auto* row : sheet->sectionRows()) titles.push_back(row->text().toStdString());
        return titles;
    }
};

TEST_F(ProjectSettingsSheetTest, AGuestSeesPeopleAndBoardOnlyAndReadsNoClientSettings)
{
    open(stored(ProjectRole::guest), app::ProjectSettingsSection::client, false);
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"People", "Board"}));
    EXPECT_EQ(sheet->section(), app::ProjectSettingsSection::people);
    EXPECT_EQ(sent(HTTPMethod::get, "projects/17/concourse"), 0U);
    auto* people = body<app::PeopleSection>();
    ASSERT_TRUE(people);
    EXPECT_FALSE(people->face().whoAddsGroup);
    EXPECT_FALSE(people->face().guestsGroup) << "a guest sees only the members";
    EXPECT_EQ(sheet->sectionTitle()->text(), QStringLiteral("People"));
    EXPECT_EQ(sheet->sectionLine()->text(),
              QStringLiteral("Two people work on Kestrel Vista. Guests see its Timeline and board."));
}

TEST_F(ProjectSettingsSheetTest, TheSideColumnKeepsItsWidgetsAsTheProjectAndItsSectionsChange)
{
    open(stored(ProjectRole::guest), app::ProjectSettingsSection::people, false);
    auto* name = sheet->findChild<QLabel*>(QStringLiteral("projectSettingsName"));
    ASSERT_TRUE(name);
    const QPointer<QAbstractButton> people = sheet->sectionRows().at(0);
    const QPointer<QAbstractButton> board = sheet->sectionRows().at(1);

    auto renamed = stored(ProjectRole::lead);
    renamed.name = "Kestrel Harbour";
    model->store()->storeProjectDetail(renamed);
    run();
    advance(std::chrono::seconds(1));

    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("projectSettingsName")), name);
    EXPECT_EQ(name->text(), QStringLiteral("Kestrel Harbour"));
    ASSERT_GT(rowTitles().size(), 2U);
    EXPECT_EQ(rowTitles().front(), "People");
    EXPECT_TRUE(people && board);
    EXPECT_EQ(sheet->sectionRows().front(), people.data());
    EXPECT_NE(std::find(sheet->sectionRows().begin(), sheet->sectionRows().end(), board.data()), sheet->sectionRows().end());
}

TEST_F(ProjectSettingsSheetTest, TheSectionRowsReadTheirTitleAndCountTheCurrentOneSelectedAndTheHeaderAsOneHeading)
{
    open(stored(ProjectRole::guest), app::ProjectSettingsSection::board, false);
    // The People row's count, drawn beside its title, is heard with it.
    std::vector<std::string> heard;
    for (auto* row : sheet->sectionRows())
        heard.push_back(QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name).toStdString());
    EXPECT_EQ(heard, (std::vector<std::string>{"People, 2", "Board"}));
    const auto selectedRows = [this] {
        std::vector<std::string> titles;
        for (auto* row : sheet->sectionRows())
            if (QAccessible::queryAccessibleInterface(row)->state().selected) titles.push_back(row->text().toStdString());
        return titles;
    };
    EXPECT_EQ(selectedRows(), (std::vector<std::string>{"Board"}));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sheet->sectionRows()[0])->role(), QAccessible::RadioButton);
    sheet->sectionRows()[0]->click();
    run();
    EXPECT_EQ(selectedRows(), (std::vector<std::string>{"People"}));

    QAccessibleInterface* header = QAccessible::queryAccessibleInterface(sheet->header());
    EXPECT_EQ(header->role(), QAccessible::Heading);
    EXPECT_EQ(header->childCount(), 0);
    EXPECT_EQ(header->text(QAccessible::Name), QStringLiteral("Project settings, People, ") + sheet->sectionLine()->text());
}

TEST_F(ProjectSettingsSheetTest, ThePortalsAbsenceDropsTheClientRowAndAnAskSwitchesAnOpenSheet)
{
    open(stored(ProjectRole::lead), app::ProjectSettingsSection::board, false);
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"People", "Brief", "Client", "Board", "Code"}))
        << "AI and agents stays out until its section exists";
    sheet->ask(app::ProjectSettingsSection::client, 2);
    EXPECT_EQ(sheet->section(), app::ProjectSettingsSection::client);
    ASSERT_TRUE(body<app::ClientSection>());
    EXPECT_FALSE(body<app::ClientSection>()->pane()->failureRow()->isVisible()) << "nothing while the read runs";

    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/concourse", 404));
    run();
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"People", "Brief", "Board", "Code"}));
    EXPECT_EQ(sheet->section(), app::ProjectSettingsSection::people);

    sheet->ask(app::ProjectSettingsSection::board, 2);
    EXPECT_EQ(sheet->section(), app::ProjectSettingsSection::people) << "the same ask again changes nothing";
    sheet->pickSection(app::ProjectSettingsSection::code);
    EXPECT_EQ(sheet->section(), app::ProjectSettingsSection::code);
}

TEST_F(ProjectSettingsSheetTest, APickedSettingSendsOnlyItsFieldAndARefusalShowsInTheSheet)
{
    open(stored(ProjectRole::lead), app::ProjectSettingsSection::board);
    auto* board = body<app::BoardSection>();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->placementPicker()->chosen(), 1) << "no stored placement reads as the bottom";
    board->placementPicker()->pick(1);
    run();
    EXPECT_FALSE(transport->heldRequest(HTTPMethod::patch, "projects/17")) << "the shown value sends nothing";

    board->placementPicker()->pick(0);
    run();
    const auto request = transport->heldRequest(HTTPMethod::patch, "projects/17");
    ASSERT_TRUE(request);
    EXPECT_EQ(settingsSent(*request), (json{{"new_task_placement", "top"}}));
    EXPECT_TRUE(sheet->state().saving);
    EXPECT_FALSE(body<app::BoardSection>()->placementPicker()->isEnabled()) << "no second save meanwhile";

    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 422,
                                   R"({"error":{"code":"invalid","message":"Placement is locked."}})"));
    run();
    EXPECT_FALSE(sheet->state().saving);
    EXPECT_EQ(body<app::BoardSection>()->placementPicker()->chosen(), 1) << "the stored value again";
    EXPECT_TRUE(body<app::BoardSection>()->placementPicker()->isEnabled());
    ASSERT_TRUE(sheet->refusalLine()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->refusalLine()->message(), QStringLiteral("Placement is locked."));
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Placement is locked."});
}

TEST_F(ProjectSettingsSheetTest, WhoAddsPeopleSavesThroughTheSameSave)
{
    auto project = stored(ProjectRole::lead);
    project.peopleAddedBy = PeopleAddedBy::leads;
    open(project, app::ProjectSettingsSection::people);
    auto* people = body<app::PeopleSection>();
    ASSERT_TRUE(people && people->whoAddsPicker());
    // Labelled by what it sets, it is named by the choice it shows.
    const auto picker = accessibleRead(*people->whoAddsPicker());
    EXPECT_EQ(picker.label, QStringLiteral("Who adds people"));
    EXPECT_EQ(picker.name, QStringLiteral("Project leads and admins"));
    EXPECT_EQ(picker.value, QStringLiteral("Project leads and admins"));
    auto* whoAdds = people->whoAddsPicker();
    expectHeardAsMenuButton(
        *whoAdds, [whoAdds]() -> QWidget* { return whoAdds->findChild<QMenu*>(); }, QAccessible::ComboBox);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    people->pickWhoAdds(true);
    run();
    EXPECT_FALSE(transport->heldRequest(HTTPMethod::patch, "projects/17"));
    people->pickWhoAdds(false);
    run();
    const auto request = transport->heldRequest(HTTPMethod::patch, "projects/17");
    ASSERT_TRUE(request);
    EXPECT_EQ(settingsSent(*request), (json{{"people_added_by", "members"}}));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200,
                                   projectAnswer(17, {{"people_added_by", "members"}})));
    run();
    EXPECT_EQ(body<app::PeopleSection>()->whoAddsPicker()->chosen(), 0);
    EXPECT_EQ(accessibleRead(*body<app::PeopleSection>()->whoAddsPicker()).value, QStringLiteral("Anyone on the Project"));
    EXPECT_FALSE(sheet->refusalLine()->isVisibleTo(sheet));
}

// A choice picked from the keyboard keeps the keyboard on the picker while it saves, the picker
// looking and acting disabled; Qt would throw it on to the next control and a screen reader read that.
TEST_F(ProjectSettingsSheetTest, WhoAddsPickedFromTheKeyboardKeepsItWhileItSaves)
{
    auto project = stored(ProjectRole::lead);
    project.peopleAddedBy = PeopleAddedBy::leads;
    open(project, app::ProjectSettingsSection::people);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet->window()));
    auto* picker = body<app::PeopleSection>()->whoAddsPicker();
    ASSERT_TRUE(picker);
    picker->setFocus(Qt::TabFocusReason);
    body<app::PeopleSection>()->pickWhoAdds(false);
    run();
    ASSERT_TRUE(transport->heldRequest(HTTPMethod::patch, "projects/17"));
    EXPECT_EQ(QApplication::focusWidget(), picker);
    EXPECT_FALSE(app::looksEnabled(*picker));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200,
                                   projectAnswer(17, {{"people_added_by", "members"}})));
    run();
    ASSERT_EQ(body<app::PeopleSection>()->whoAddsPicker(), picker);
    EXPECT_EQ(QApplication::focusWidget(), picker);
    EXPECT_TRUE(app::looksEnabled(*picker));
}

TEST_F(ProjectSettingsSheetTest, RemovingAMemberAsksThenSendsTheMembershipAndToasts)
{
    // A company admin on a Project with one lead.
    open(stored(ProjectRole::admin), app::ProjectSettingsSection::people);
    auto* people = body<app::PeopleSection>();
    ASSERT_TRUE(people);
    const auto& rows = people->face().members;
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].removal, app::MemberRemoval::placeholder) << "the viewer's own row";
    EXPECT_EQ(rows[1].removal, app::MemberRemoval::placeholder) << "the only lead";
    EXPECT_EQ(rows[2].removal, app::MemberRemoval::menu);

    people->confirmRemoval(rows[2].member);
    ASSERT_TRUE(people->confirmation());
    people->confirmation()->accept();
    run();
    ASSERT_TRUE(transport->heldRequest(HTTPMethod::delete_, "projects/17/memberships/3"));
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "projects/17/memberships/3", 204));
    run();
    answerEveryHeldRequest(*transport, *executor);
    run();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Grace Hopper no longer has access to Kestrel Vista."});
}

// A screen reader chooses from a menu of the sheet, the keyboard left elsewhere in it, what a
// confirmation asks first: however that is answered, and once what it sent is refused, the keyboard
// is back on the menu's button.
TEST_F(ProjectSettingsSheetTest, TheKeyboardComesBackFromAConfirmationToTheMenuItWasChosenFrom)
{
    struct Confirmed {
        const char* name;
        app::ProjectSettingsSection section;
        std::function<QWidget*()> control;
        QString item;
        HTTPMethod method;
        const char* path;
    };
    const Confirmed cases[] = {
        {"a person's removal", app::ProjectSettingsSection::people,
         [this]() -> QWidget* {
             auto* people = body<app::PeopleSection>();
             QWidget* row = people ? people->memberRows()->row(app::RowKey(std::int64_t(3))) : nullptr;
             return row ? row->findChild<QToolButton*>(QStringLiteral("moreForPerson")) : nullptr;
         },
         QStringLiteral("Remove"), HTTPMethod::delete_, "projects/17/memberships/3"},
        {"unlinking the repository", app::ProjectSettingsSection::code,
         [this]() -> QWidget* {
             auto* code = body<app::CodeSection>();
             return code ? code->remoteMenuButton() : nullptr;
         },
         QStringLiteral("Unlink"), HTTPMethod::patch, "projects/17"},
    };
    for (const Confirmed& confirmed : cases) {
        SCOPED_TRACE(confirmed.name);
        auto project = stored(ProjectRole::admin);
        project.githubRepository = "tovra/kv";
        open(project, confirmed.section);
        QApplication::setActiveWindow(sheet);
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        const std::size_t sentBefore = transport->requests(confirmed.method, confirmed.path).size();
        for (const auto answer : {SheetAnswer::cancel, SheetAnswer::escape, SheetAnswer::confirm}) {
            SCOPED_TRACE(sheetAnswerName(answer));
            QWidget* control = confirmed.control();
            ASSERT_TRUE(control);
            for (QWidget* stop : app::focusablesIn(*sheet))
                if (stop != control) {
                    stop->setFocus(Qt::TabFocusReason);
                    break;
                }
            ASSERT_NE(QApplication::focusWidget(), control);
            accessibleChoose(*control, confirmed.item);
            run();
            auto* asked = sheet->findChild<app::MessageSheet*>();
            ASSERT_TRUE(asked && asked->isVisible());
            answerSheet(*asked, answer, *sheet);
            run();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(QApplication::focusWidget(), confirmed.control());
            EXPECT_EQ(transport->requests(confirmed.method, confirmed.path).size(),
                      sentBefore + (answer == SheetAnswer::confirm ? 1U : 0U));
        }
        ASSERT_TRUE(transport->respond(confirmed.method, confirmed.path, 422,
                                       R"({"error":{"code":"forbidden","message":"Not now.","details":{}}})"));
        run();
        QWidget* control = confirmed.control();
        ASSERT_TRUE(control);
        EXPECT_EQ(QApplication::focusWidget(), control);
        EXPECT_TRUE(app::looksEnabled(*control));
        sheet->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The last guest gone, from the guests' sheet over this one or elsewhere: the section is drawn
// anew with "Invite guest…" in the place of "Manage…", and the keyboard on the one is on the other.
TEST_F(ProjectSettingsSheetTest, TheKeyboardOnManageGuestsIsOnInviteGuestOnceTheLastGuestGoes)
{
    auto project = stored(ProjectRole::lead);
    open(project, app::ProjectSettingsSection::people);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet->window()));
    auto* manage = body<app::PeopleSection>()->findChild<QPushButton*>(QStringLiteral("manageGuests"));
    ASSERT_TRUE(manage);
    ASSERT_EQ(manage->text(), QStringLiteral("Manage\u2026"));
    manage->setFocus(Qt::TabFocusReason);
    std::erase_if(project.members, [](const Membership& member) { return member.role == ProjectRole::guest; });
    model->store()->storeProjectDetail(project);
    run();
    QApplication::processEvents();
    auto* invite = body<app::PeopleSection>()->findChild<QPushButton*>(QStringLiteral("manageGuests"));
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->text(), QStringLiteral("Invite guest\u2026"));
    EXPECT_EQ(QApplication::focusWidget(), invite);
}

// A change arriving while the keyboard is on a group's button: the keyboard is on the button kept
// or made in its place, read by its name, not thrown to the window's first control.
TEST_F(ProjectSettingsSheetTest, TheKeyboardOnAGroupsButtonIsOnItsHeirWhenTheGroupIsDrawnAgain)
{
    struct Case {
        const char* name;
        app::ProjectSettingsSection section;
        QString button;
        QString heard;
        std::function<void(ProjectDetail&)> change;
        // The group keeps its button through the change.
        bool kept = false;
    };
    const std::vector<Case> cases{
        {"the brief's text written elsewhere", app::ProjectSettingsSection::brief, QStringLiteral("briefEdit-why"),
         QStringLiteral("Edit"), [](ProjectDetail& project) { project.brief = "Why we build it."; }, true},
        {"the first Deliverable added", app::ProjectSettingsSection::brief, QStringLiteral("addDeliverable"), {},
         [](ProjectDetail& project) { project.deliverables = {projectDeliverable(1, "A", "Launch site")}; }, true},
        {"a stage added", app::ProjectSettingsSection::board, QStringLiteral("renameStages"), QStringLiteral("Rename"),
         [](ProjectDetail& project) { project.stages.push_back(Stage{90, "Polishing", StageCategory::review, 9}); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = stored(ProjectRole::lead);
        project.deliverables.clear();
        project.brief.reset();
        open(project, c.section);
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet->window()));
        const QPointer<QPushButton> pressed(sheet->body()->findChild<QPushButton*>(c.button));
        ASSERT_TRUE(pressed);
        const QString heard = c.heard.isEmpty() ? accessibleRead(*pressed).name : c.heard;
        pressed->setFocus(Qt::TabFocusReason);
        c.change(project);
        model->store()->storeProjectDetail(project);
        run();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget* now = QApplication::focusWidget();
        ASSERT_TRUE(now);
        EXPECT_EQ(now->objectName(), c.button);
        EXPECT_EQ(pressed.data() == now, c.kept) << "the group's button kept, or made again";
        EXPECT_TRUE(now->isVisible());
        EXPECT_TRUE(sheet->body()->isAncestorOf(now));
        EXPECT_EQ(accessibleRead(*now).name, heard);
        sheet->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ProjectSettingsSheetTest, AReloadKeepsEachPersonsRowAndRedrawsOnlyARowWhoseControlChanged)
{
    // A company admin on a Project with one lead: Grace's row has the menu, Ada's the placeholder.
    auto project = stored(ProjectRole::admin);
    open(project, app::ProjectSettingsSection::people);
    auto* people = body<app::PeopleSection>();
    ASSERT_TRUE(people && people->memberRows());
    const auto rowOf = [people](std::int64_t membershipId) { return people->memberRows()->row(app::RowKey(membershipId)); };
    const QPointer<QWidget> grace(rowOf(3));
    const QPointer<QWidget> ada(rowOf(2));
    ASSERT_TRUE(grace && ada);
    const QPointer<QToolButton> graceMore(grace->findChild<QToolButton*>(QStringLiteral("moreForPerson")));
    ASSERT_TRUE(graceMore);
    const QPointer<QWidget> guest(people->guestRows()->row(app::RowKey(std::int64_t(4))));
    ASSERT_TRUE(guest);

    // A second lead joins and Grace is renamed: Ada may now be removed, so only her row is made again.
    project.members.insert(project.members.begin() + 3, settingsMember(5, 24, "Alan Turing", ProjectRole::lead));
    project.members[2].user.name = "Grace B. Hopper";
    model->store()->storeProjectDetail(project);
    run();
    EXPECT_EQ(body<app::PeopleSection>(), people) << "the section is kept";
    EXPECT_EQ(rowOf(3), grace.data());
    EXPECT_EQ(grace->findChild<QToolButton*>(QStringLiteral("moreForPerson")), graceMore.data());
    EXPECT_EQ(graceMore->accessibleName(), QStringLiteral("More for Grace B. Hopper"));
    EXPECT_NE(rowOf(2), ada.data());
    ASSERT_TRUE(rowOf(2));
    EXPECT_TRUE(rowOf(2)->findChild<QToolButton*>(QStringLiteral("moreForPerson")));
    ASSERT_TRUE(rowOf(5));
    EXPECT_EQ(people->memberRows()->rows().size(), 4U);
    EXPECT_EQ(people->guestRows()->row(app::RowKey(std::int64_t(4))), guest.data());
}

TEST_F(ProjectSettingsSheetTest, APersonsEllipsisFollowsAChangeOfAppearance)
{
    app::applyAppearance(app::AppearancePreference::light);
    open(stored(ProjectRole::admin), app::ProjectSettingsSection::people);
    auto* people = body<app::PeopleSection>();
    ASSERT_TRUE(people);
    auto* more = people->findChild<QToolButton*>(QStringLiteral("moreForPerson"));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->accessibleName(), QStringLiteral("More for Grace Hopper"));
    ASSERT_TRUE(more->menu());
    const auto inks = inksAcrossAppearances(*more);
    EXPECT_GE(inks.light, 0);
    EXPECT_GT(inks.dark, inks.light + 60) << "the ellipsis kept the light appearance's ink";
    EXPECT_EQ(inks.lightAgain, inks.light);
}

// The row's title names the typed remote's field: "Remote" is heard once, as the field's name, and
// before the field opens as the row that holds the remote, read after it, and its button.
TEST_F(ProjectSettingsSheetTest, TheTypedRemoteIsNamedByItsRowsTitleHeardOnce)
{
    auto project = stored(ProjectRole::lead);
    project.repositoryRemote = "git@github.com:tovra/kv.git";
    open(project, app::ProjectSettingsSection::code);
    QApplication::processEvents();
    ASSERT_TRUE(body<app::CodeSection>()->remoteMenuButton());
    EXPECT_EQ(accessibleRead(*body<app::CodeSection>()->remoteMenuButton()).description, QStringLiteral("Remote"));
    const QStringList heard = heardInOrder(*body<app::CodeSection>());
    ASSERT_EQ(heard.count(QStringLiteral("Remote")), 1);
    EXPECT_EQ(heard.indexOf(QStringLiteral("Remote")) + 1, heard.indexOf(QStringLiteral("git@github.com:tovra/kv.git")));
    body<app::CodeSection>()->chooseMenuItem(app::RemoteMenuItem::typeRemote);
    QApplication::processEvents();
    ASSERT_TRUE(body<app::CodeSection>()->remoteField());
    EXPECT_EQ(accessibleRead(*body<app::CodeSection>()->remoteField()).name, QStringLiteral("Remote"));
    EXPECT_EQ(heardInOrder(*body<app::CodeSection>()).count(QStringLiteral("Remote")), 1);
}

// Each row of the Code section is heard under its title, what it shows read after it: "Remote" and
// the remote, "Last push recorded" and the time, "Folder" and where it is. The push's time is in
// the monospaced face, the Task it names after it in the regular one.
TEST_F(ProjectSettingsSheetTest, TheCodeSectionsRowsAreHeardUnderTheirTitles)
{
    const auto root = gitRepository("kv", "git@github.com:tovra/kv.git");
    panelAnswers = {app::FolderPickResult{readFolder(root)}};
    auto project = stored(ProjectRole::member);
    project.repositoryRemote = "git@github.com:tovra/kv.git";
    project.lastPush = ProjectLastPush{model->wallClock()->now(), false, std::string("KV-4")};
    open(project, app::ProjectSettingsSection::code);
    auto* code = body<app::CodeSection>();
    ASSERT_TRUE(code);
    code->chooseFolder();
    run();
    ASSERT_EQ(sheet->state().linkedFolder, root);
    auto* time = code->findChild<QLabel*>(QStringLiteral("lastPushTime"));
    auto* task = code->findChild<QLabel*>(QStringLiteral("lastPushTask"));
    ASSERT_TRUE(time && task);
    EXPECT_EQ(task->text(), QStringLiteral(" \u00b7 KV-4"));
    EXPECT_EQ(QFontInfo(time->font()).fixedPitch(), true);
    EXPECT_EQ(QFontInfo(task->font()).fixedPitch(), false);
    const QString pushed = time->text() + QStringLiteral(", KV-4");

    const QStringList heard = heardInOrder(*code);
    const QString folder = code->findChild<QLabel*>(QStringLiteral("folderText"))->text();
    for (const auto& [title, value] : {std::pair{QStringLiteral("Remote"), QStringLiteral("git@github.com:tovra/kv.git")},
                                       // The dot between its parts is heard as a pause.
                                       std::pair{QStringLiteral("Last push recorded"), pushed},
                                       std::pair{QStringLiteral("Folder"), folder}}) {
        EXPECT_EQ(heard.count(title), 1) << title.toStdString();
        EXPECT_EQ(heard.indexOf(title) + 1, heard.indexOf(value)) << title.toStdString() << " then " << value.toStdString();
    }
    for (const auto& finding : unexcused(auditAccessibility(*sheet), "project-settings-code")) ADD_FAILURE() << finding;
}

// Opening the remote's field, typing in it and closing it change the controls of the remote's row
// alone: the groups and the rows stay, so nothing around the field is drawn anew.
TEST_F(ProjectSettingsSheetTest, TheRemotesFieldOpensAndClosesInTheRowThatStays)
{
    auto project = stored(ProjectRole::lead);
    project.repositoryRemote = "git@github.com:tovra/kv.git";
    open(project, app::ProjectSettingsSection::code);
    auto* code = body<app::CodeSection>();
    ASSERT_TRUE(code);
    QApplication::processEvents();
    std::vector<QPointer<QWidget>> kept;
    for (auto* widget : code->findChildren<QWidget*>())
        if (dynamic_cast<app::SettingsGroup*>(widget)) kept.emplace_back(widget);
    for (auto* label : code->findChildren<QLabel*>(QStringLiteral("settingsRowLabel"))) kept.emplace_back(label);
    ASSERT_GE(kept.size(), 4u);
    const auto allKept = [&kept] {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return std::all_of(kept.begin(), kept.end(), [](const QPointer<QWidget>& widget) { return !widget.isNull(); });
    };

    code->chooseMenuItem(app::RemoteMenuItem::typeRemote);
    ASSERT_TRUE(code->remoteField());
    EXPECT_TRUE(allKept()) << "opening the field";
    QTest::keyClicks(code->remoteField(), QStringLiteral("x"));
    EXPECT_TRUE(allKept()) << "typing";
    EXPECT_EQ(sheet->state().typedRemote, "git@github.com:tovra/kv.gitx");
    QTest::keyClick(code->remoteField(), Qt::Key_Escape);
    run();
    EXPECT_FALSE(code->remoteField());
    ASSERT_TRUE(code->remoteMenuButton());
    EXPECT_TRUE(allKept()) << "closing the field";
    // The remote's and the folder's buttons may both say "Change…": each tells what it changes.
    EXPECT_EQ(accessibleRead(*code->remoteMenuButton()).description, QStringLiteral("Remote"));
    EXPECT_EQ(accessibleRead(*code->folderButton()).description, QStringLiteral("Folder"));
    EXPECT_EQ(code->findChild<QLabel*>(QStringLiteral("remoteText"))->text(),
              QStringLiteral("git@github.com:tovra/kv.git"));
}

// Closing the remote's field from the keyboard, by Escape or by Return with nothing changed, leaves
// the keyboard on the remote's menu that stands in its place, not on the next row's button.
TEST_F(ProjectSettingsSheetTest, ClosingTheRemotesFieldLeavesTheKeyboardOnItsMenu)
{
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        auto project = stored(ProjectRole::lead);
        project.repositoryRemote = "git@github.com:tovra/kv.git";
        open(project, app::ProjectSettingsSection::code);
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet->window()));
        auto* code = body<app::CodeSection>();
        ASSERT_TRUE(code);
        ASSERT_TRUE(code->remoteMenuButton());
        code->remoteMenuButton()->setFocus();
        code->chooseMenuItem(app::RemoteMenuItem::typeRemote);
        QApplication::processEvents();
        ASSERT_TRUE(code->remoteField());
        ASSERT_TRUE(code->remoteField()->hasFocus()) << key;
        QTest::keyClick(code->remoteField(), key);
        run();
        ASSERT_FALSE(code->remoteField()) << key;
        EXPECT_EQ(QApplication::focusWidget(), code->remoteMenuButton()) << key;
        EXPECT_EQ(sent(HTTPMethod::patch, "projects/17"), 0U) << key;
        sheet->close();
        run();
    }
}

// The keys the remote's field takes itself are told as its actions, as a sheet's buttons tell
// theirs: Return saves, Escape closes it unsaved, and a screen reader's "Cancel" does as Escape does.
TEST_F(ProjectSettingsSheetTest, TheRemotesFieldTellsItsReturnAndEscape)
{
    auto project = stored(ProjectRole::lead);
    project.repositoryRemote = "git@github.com:tovra/kv.git";
    open(project, app::ProjectSettingsSection::code);
    auto* code = body<app::CodeSection>();
    ASSERT_TRUE(code);
    code->chooseMenuItem(app::RemoteMenuItem::typeRemote);
    QLineEdit* field = code->remoteField();
    ASSERT_TRUE(field);
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(field)->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->keyBindingsForAction(QStringLiteral("Save")),
              QStringList{QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText)});
    EXPECT_EQ(actions->keyBindingsForAction(QStringLiteral("Cancel")),
              QStringList{QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText)});
    actions->doAction(QStringLiteral("Cancel"));
    run();
    EXPECT_FALSE(code->remoteField());
    EXPECT_EQ(sheet->state().typedRemote, std::nullopt);
}

TEST_F(ProjectSettingsSheetTest, DoneCommitsATypedRemoteWithoutItsCredentialsAndStaysOpenWhenRefused)
{
    auto project = stored(ProjectRole::lead);
    project.repositoryRemote = "git@github.com:tovra/kv.git";
    open(project, app::ProjectSettingsSection::code);
    auto* code = body<app::CodeSection>();
    ASSERT_TRUE(code);
    code->chooseMenuItem(app::RemoteMenuItem::typeRemote);
    ASSERT_TRUE(body<app::CodeSection>()->remoteField());
    EXPECT_EQ(body<app::CodeSection>()->remoteField()->text(), QStringLiteral("git@github.com:tovra/kv.git"));

    // Only leading blanks differ: nothing is sent and the sheet goes.
    sheet->update([](app::ProjectSettingsState& state) { state.typedRemote = "   git@github.com:tovra/kv.git"; });
    sheet->finish();
    run();
    EXPECT_FALSE(transport->heldRequest(HTTPMethod::patch, "projects/17"));
    EXPECT_FALSE(sheet && sheet->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    open(project, app::ProjectSettingsSection::code);
    body<app::CodeSection>()->chooseMenuItem(app::RemoteMenuItem::typeRemote);
    auto* field = body<app::CodeSection>()->remoteField();
    ASSERT_TRUE(field);
    field->setText({});
    QTest::keyClicks(field, QStringLiteral(" https://ada:ghp_token@gitlab.com/tovra/kv.git "));
    sheet->finish();
    run();
    const auto request = transport->heldRequest(HTTPMethod::patch, "projects/17");
    ASSERT_TRUE(request);
    EXPECT_EQ(settingsSent(*request),
              (json{{"github_repository", ""}, {"repository_remote", "https://gitlab.com/tovra/kv.git"}}));
    EXPECT_FALSE(body<app::CodeSection>()->remoteField()->isEnabled()) << "disabled while saving";
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 500));
    run();
    ASSERT_TRUE(sheet && sheet->isVisible()) << "a refused remote keeps the sheet open";
    ASSERT_TRUE(body<app::CodeSection>()->remoteField());
    EXPECT_EQ(body<app::CodeSection>()->remoteField()->text(),
              QStringLiteral(" https://ada:ghp_token@gitlab.com/tovra/kv.git "));
    EXPECT_TRUE(sheet->refusalLine()->isVisibleTo(sheet));

    // Escape drops it without a request.
    QTest::keyClick(body<app::CodeSection>()->remoteField(), Qt::Key_Escape);
    run();
    EXPECT_FALSE(sheet->state().typedRemote);
    EXPECT_FALSE(body<app::CodeSection>()->remoteField());
    EXPECT_EQ(transport->requests(HTTPMethod::patch, "projects/17").size(), 1U);

    // Return commits the field alone; the sheet stays.
    body<app::CodeSection>()->chooseMenuItem(app::RemoteMenuItem::typeRemote);
    field = body<app::CodeSection>()->remoteField();
    field->setText({});
    QTest::keyClicks(field, QStringLiteral("git@gitlab.com:tovra/kv.git"));
    QTest::keyClick(field, Qt::Key_Return);
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::patch, "projects/17").size(), 2U);
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200,
                                   projectAnswer(17, {{"repository_remote", "git@gitlab.com:tovra/kv.git"}})));
    run();
    EXPECT_TRUE(sheet && sheet->isVisible());
    EXPECT_FALSE(sheet->state().typedRemote);
    EXPECT_EQ(body<app::CodeSection>()->face().remoteText, "git@gitlab.com:tovra/kv.git");
}

TEST_F(ProjectSettingsSheetTest, UnlinkingSendsBothFieldsEmptyAndShowsNotLinked)
{
    auto project = stored(ProjectRole::lead);
    project.githubRepository = "tovra/kv";
    open(project, app::ProjectSettingsSection::code);
    auto* code = body<app::CodeSection>();
    ASSERT_TRUE(code);
    EXPECT_EQ(code->face().remoteText, "github.com/tovra/kv");
    EXPECT_FALSE(code->nothingToRecordSwitch());
    code->chooseMenuItem(app::RemoteMenuItem::unlink);
    ASSERT_TRUE(code->confirmation());
    code->confirmation()->accept();
    run();
    const auto request = transport->heldRequest(HTTPMethod::patch, "projects/17");
    ASSERT_TRUE(request);
    EXPECT_EQ(settingsSent(*request), (json{{"github_repository", ""}, {"repository_remote", ""}}));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200,
                                   projectAnswer(17, {{"github_repository", nullptr},
                                                      {"repository_remote", nullptr},
                                                      {"work", {{"answer", "not_asked"}}}})));
    run();
    code = body<app::CodeSection>();
    EXPECT_EQ(code->face().remoteRow, app::RemoteRowLook::notLinked);
    EXPECT_TRUE(code->nothingToRecordSwitch()) << "a lead may now say there is nothing to record";
}

TEST_F(ProjectSettingsSheetTest, NothingToRecordSendsOnlyTheAnswerAndSwitchingOffAsksWhereWorkHappens)
{
    open(stored(ProjectRole::lead), app::ProjectSettingsSection::code);
    auto* code = body<app::CodeSection>();
    ASSERT_TRUE(code && code->nothingToRecordSwitch());
    // No gallery stages the switch: what the audit finds of it is asked here.
    for (const auto& finding : unexcused(auditAccessibility(*sheet), "project-settings-code"))
        ADD_FAILURE() << finding;
    code->switchNothingToRecord(true);
    run();
    const auto request = transport->heldRequest(HTTPMethod::patch, "projects/17");
    ASSERT_TRUE(request);
    EXPECT_EQ(settingsSent(*request), (json{{"work_answer", "nothing_to_record"}}));
    EXPECT_FALSE(body<app::CodeSection>()->nothingToRecordSwitch()->isEnabled());
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 500));
    run();
    EXPECT_FALSE(body<app::CodeSection>()->nothingToRecordSwitch()->isChecked()) << "a failure leaves it off";
    EXPECT_TRUE(body<app::CodeSection>()->nothingToRecordSwitch()->isEnabled());

    body<app::CodeSection>()->switchNothingToRecord(false);
    run();
    EXPECT_TRUE(dynamic_cast<app::WhereWorkHappensSheet*>(sheet->presented()));
    EXPECT_EQ(transport->requests(HTTPMethod::patch, "projects/17").size(), 1U);
    sheet->presented()->close();
}

TEST_F(ProjectSettingsSheetTest, AnAnswerSavedElsewhereShowsInTheSameSwitch)
{
    auto project = stored(ProjectRole::lead);
    open(project, app::ProjectSettingsSection::code);
    auto* code = body<app::CodeSection>();
    ASSERT_TRUE(code && code->nothingToRecordSwitch());
    const QPointer<app::KestroveSwitch> nothing(code->nothingToRecordSwitch());
    const QPointer<app::StyledButton> folderButton(code->folderButton());
    ASSERT_FALSE(nothing->isChecked());

    project.work->answer = WorkAnswer::nothingToRecord;
    model->store()->storeProjectDetail(project);
    run();
    EXPECT_EQ(code->nothingToRecordSwitch(), nothing.data()) << "the switch under the user's hands is kept";
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->isChecked());
    EXPECT_EQ(code->folderButton(), folderButton.data());
}

TEST_F(ProjectSettingsSheetTest, ALeadsFolderLinkSavesTheRemoteAndMarksTheFolder)
{
    const auto root = gitRepository("kv", "https://ada:secret@github.com/tovra/kv.git");
    const auto plain = folder.path() / "plain";
    fs::create_directories(plain);
    panelAnswers = {app::FolderPickResult{RepositoryFolder::Problem{"plain"}},
                    app::FolderPickResult{readFolder(root)}};
    // The line under the folder's row is told as it comes: the focus stays on the button.
    std::vector<std::string> told;
    app::ScopedAnnouncer announcer([&told](QWidget*, const QString& text) { told.push_back(text.toStdString()); });
    open(stored(ProjectRole::lead), app::ProjectSettingsSection::code);
    auto* code = body<app::CodeSection>();
    ASSERT_TRUE(code);
    code->chooseFolder();
    run();
    EXPECT_EQ(sheet->state().folderNote, "plain isn\u2019t a git repository.");
    EXPECT_TRUE(sheet->state().folderNoteIsProblem);
    EXPECT_TRUE(transport->requests().size() <= 1U);

    body<app::CodeSection>()->chooseFolder();
    run();
    const auto request = transport->heldRequest(HTTPMethod::patch, "projects/17");
    ASSERT_TRUE(request);
    EXPECT_EQ(settingsSent(*request),
              (json{{"github_repository", "tovra/kv"}, {"repository_remote", "https://github.com/tovra/kv.git"}}));
    EXPECT_FALSE(body<app::CodeSection>()->folderButton()->isEnabled());
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200, projectAnswer(17)));
    run();
    EXPECT_EQ(RepositoryFolder::markerKey(root), "KV");
    EXPECT_EQ(sheet->state().linkedFolder, root);
    EXPECT_FALSE(sheet->state().folderNoteIsProblem);
    RepositoryFolder shown;
    shown.root = root;
    EXPECT_EQ(sheet->state().folderNote, PS::markerAdded(shown.displayPath(home.string())));
    EXPECT_TRUE(body<app::CodeSection>()->folderButton()->isEnabled());
    EXPECT_EQ(told, (std::vector<std::string>{"plain isn\u2019t a git repository.", *sheet->state().folderNote}));
}

TEST_F(ProjectSettingsSheetTest, AMembersFolderLinkLeavesTheProjectsRemoteAlone)
{
    const auto root = gitRepository("kv", "git@github.com:tovra/kv.git");
    panelAnswers = {app::FolderPickResult{readFolder(root)}};
    open(stored(ProjectRole::member), app::ProjectSettingsSection::code);
    auto* code = body<app::CodeSection>();
    ASSERT_TRUE(code);
    EXPECT_FALSE(code->remoteMenuButton());
    code->chooseFolder();
    run();
    EXPECT_FALSE(transport->heldRequest(HTTPMethod::patch, "projects/17"));
    EXPECT_EQ(sheet->state().linkedFolder, root);
    // Named as the Linux desktop names it.
    auto* reveal = body<app::CodeSection>()->findChild<QAbstractButton*>(QStringLiteral("showInFinder"));
    ASSERT_TRUE(reveal);
    EXPECT_EQ(reveal->toolTip(), QStringLiteral("Show in File Manager"));
    EXPECT_EQ(reveal->accessibleName(), QStringLiteral("Show in File Manager"));
    for (const auto& finding : unexcused(auditAccessibility(*sheet), "project-settings-code"))
        ADD_FAILURE() << finding;
}

// The folder's button pressed from the keyboard: linking redraws the section with the folder's
// path and the button's new title, and the keyboard is on that button again, not lost with the old one.
TEST_F(ProjectSettingsSheetTest, LinkingAFolderFromTheKeyboardLeavesTheKeyboardOnTheFoldersButton)
{
    const auto root = gitRepository("kv", "git@github.com:tovra/kv.git");
    panelAnswers = {app::FolderPickResult{readFolder(root)}};
    open(stored(ProjectRole::member), app::ProjectSettingsSection::code);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet->window()));
    QAbstractButton* choose = body<app::CodeSection>()->folderButton();
    ASSERT_TRUE(choose);
    choose->setFocus(Qt::TabFocusReason);
    QTest::keyClick(choose, Qt::Key_Space);
    run();
    QApplication::processEvents();
    ASSERT_EQ(sheet->state().linkedFolder, root);
    ASSERT_TRUE(body<app::CodeSection>()->folderButton());
    EXPECT_EQ(body<app::CodeSection>()->folderButton()->text(), QStringLiteral("Change\u2026"));
    EXPECT_EQ(QApplication::focusWidget(), body<app::CodeSection>()->folderButton())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
}

TEST_F(ProjectSettingsSheetTest, TheFolderPanelStartsInTheLinkedFolderOnceThereIsOne)
{
    const auto root = gitRepository("kv", "git@github.com:tovra/kv.git");
    std::vector<std::optional<fs::path>> starts;
    app::setFolderPicker(app::StartingFolderPicker(
        [this, &starts](QWidget*, std::string, std::optional<fs::path> start) {
            starts.push_back(std::move(start));
            return answerPanel();
        }));
    panelAnswers = {app::FolderPickResult{readFolder(root)}, std::nullopt};
    open(stored(ProjectRole::member), app::ProjectSettingsSection::code);
    ASSERT_TRUE(body<app::CodeSection>());
    body<app::CodeSection>()->chooseFolder();
    run();
    ASSERT_EQ(sheet->state().linkedFolder, root);
    body<app::CodeSection>()->chooseFolder();
    run();
    EXPECT_EQ(starts, (std::vector<std::optional<fs::path>>{std::nullopt, root}));
    EXPECT_EQ(sheet->state().linkedFolder, root) << "a cancelled panel keeps the link";
}

TEST_F(ProjectSettingsSheetTest, ALeadsEditingButtonsOpenTheirSheetsAndATimelineSwitchSendsItsOneValue)
{
    auto project = stored(ProjectRole::lead);
    project.timelineInReview = true;
    project.timelineCompleted = false;
    open(project, app::ProjectSettingsSection::brief);
    auto* why = sheet->findChild<QPushButton*>(QStringLiteral("briefEdit-why"));
    ASSERT_TRUE(why);
    EXPECT_EQ(why->text(), QStringLiteral("Write"));
    why->click();
    EXPECT_TRUE(dynamic_cast<app::BriefTextSheet*>(sheet->presented()));
    ASSERT_TRUE(sheet->findChild<QPushButton*>(QStringLiteral("addDeliverable")));
    sheet->findChild<QPushButton*>(QStringLiteral("addDeliverable"))->click();
    EXPECT_TRUE(dynamic_cast<app::NewDeliverableSheet*>(sheet->presented())) << "one editing sheet at a time";
    sheet->presented()->close();

    sheet->pickSection(app::ProjectSettingsSection::board);
    auto* rename = sheet->findChild<QPushButton*>(QStringLiteral("renameStages"));
    ASSERT_TRUE(rename);
    rename->click();
    EXPECT_TRUE(dynamic_cast<app::StageNamesSheet*>(sheet->presented()));
    sheet->presented()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto* board = body<app::BoardSection>();
    ASSERT_TRUE(board && board->inReviewSwitch());
    board->inReviewSwitch()->click();
    run();
    const auto request = transport->heldRequest(HTTPMethod::patch, "projects/17");
    ASSERT_TRUE(request);
    EXPECT_EQ(settingsSent(*request), (json{{"timeline_in_review", false}}));
    EXPECT_TRUE(body<app::BoardSection>()->inReviewSwitch()->isChecked()) << "the stored value until the answer";
    EXPECT_FALSE(body<app::BoardSection>()->placementPicker()->isEnabled()) << "one save at a time";
}

// The board's placement picker and Timeline switches, changed from the keyboard, keep it while the
// change is saved, heard busy and taking no press; refused, the keyboard is still on the same
// control, taking presses again.
TEST_F(ProjectSettingsSheetTest, TheBoardsControlsKeepTheKeyboardWhileTheirChangeIsSaved)
{
    auto project = stored(ProjectRole::lead);
    project.timelineInReview = true;
    project.timelineCompleted = false;
    open(project, app::ProjectSettingsSection::board);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet->window()));
    const struct {
        const char* name;
        std::function<QAbstractButton*(app::BoardSection&)> control;
        // Changes it with the keyboard on it.
        std::function<void(QAbstractButton&)> change;
    } changes[] = {
        {"the placement", [](app::BoardSection& board) -> QAbstractButton* { return board.placementPicker(); },
         [](QAbstractButton& picker) {
             auto& placement = static_cast<app::SettingsMenuPicker&>(picker);
             placement.pick(1 - placement.chosen());
         }},
        {"work in review", [](app::BoardSection& board) -> QAbstractButton* { return board.inReviewSwitch(); },
         [](QAbstractButton& toggle) { QTest::keyClick(&toggle, Qt::Key_Space); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        QAbstractButton* control = change.control(*body<app::BoardSection>());
        ASSERT_TRUE(control && control->isEnabled());
        const std::size_t before = transport->requests(HTTPMethod::patch, "projects/17").size();
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control);
        change.change(*control);
        run();
        ASSERT_TRUE(transport->heldRequest(HTTPMethod::patch, "projects/17"));
        EXPECT_TRUE(keyboardKeptOn(*control, true));
        QTest::keyClick(control, Qt::Key_Space);
        run();
        EXPECT_EQ(transport->requests(HTTPMethod::patch, "projects/17").size(), before + 1) << "sent again";
        ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 503));
        run();
        ASSERT_EQ(change.control(*body<app::BoardSection>()), control);
        EXPECT_TRUE(keyboardKeptOn(*control, false));
    }
}

TEST_F(ProjectSettingsSheetTest, ALeadsTwoEditButtonsAreHeardInsideGroupsNamedByTheirTitles)
{
    auto project = stored(ProjectRole::lead);
    project.brief = "Why we build it.";
    project.completionCriteria = "It ships.";
    open(project, app::ProjectSettingsSection::brief);
    const struct {
        const char* button;
        QString group;
    } cases[] = {
        {"briefEdit-why", QStringLiteral("Why this Project exists")},
        {"briefEdit-criteria", QStringLiteral("Completion criteria")},
    };
    for (const auto& c : cases) {
        auto* button = sheet->findChild<QPushButton*>(QString::fromUtf8(c.button));
        ASSERT_TRUE(button) << c.button;
        EXPECT_EQ(button->text(), QStringLiteral("Edit"));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        while (face && face->role() != QAccessible::Grouping) face = face->parent();
        ASSERT_TRUE(face) << c.button << " is in no group";
        EXPECT_EQ(face->text(QAccessible::Name), c.group) << c.button;
    }
}

TEST_F(ProjectSettingsSheetTest, ADeliverableAddedElsewhereJoinsTheListAndTheOthersKeepTheirRows)
{
    auto project = stored(ProjectRole::lead);
    project.deliverables = {projectDeliverable(1, "A", "Launch site"), projectDeliverable(2, "B", "Press kit")};
    open(project, app::ProjectSettingsSection::brief);
    auto* brief = body<app::BriefSection>();
    ASSERT_TRUE(brief && brief->deliverableRows());
    const QPointer<QWidget> launch(brief->deliverableRows()->row(app::RowKey(std::int64_t(1))));
    const QPointer<QWidget> press(brief->deliverableRows()->row(app::RowKey(std::int64_t(2))));
    const QPointer<QPushButton> add(sheet->findChild<QPushButton*>(QStringLiteral("addDeliverable")));
    ASSERT_TRUE(launch && press && add);

    // A third arrives and the second is renamed; the brief's text is written meanwhile.
    project.deliverables.push_back(projectDeliverable(3, "C", "Handbook"));
    project.deliverables[1].title = "Press pack";
    project.brief = "Why we build it.";
    model->store()->storeProjectDetail(project);
    run();
    ASSERT_EQ(body<app::BriefSection>(), brief);
    EXPECT_EQ(brief->deliverableRows()->row(app::RowKey(std::int64_t(1))), launch.data());
    EXPECT_EQ(sheet->findChild<QPushButton*>(QStringLiteral("addDeliverable")), add.data()) << "the group is kept";
    EXPECT_EQ(brief->deliverableRows()->rows().size(), 3U);
    const auto* renamed = brief->deliverableRows()->row(app::RowKey(std::int64_t(2)))->findChild<app::DeliverableRow*>();
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->face().title, "Press pack");
    EXPECT_EQ(sheet->findChild<QPushButton*>(QStringLiteral("briefEdit-why"))->text(), QStringLiteral("Edit"));
}

// A Deliverable, a member or a guest that comes at the bottom of its box is never seen cut in strips
// at the box's growing edge: it waits unseen until the edge has passed what it shows, then fades in
// whole.
TEST_F(ProjectSettingsSheetTest, ARowThatComesIsSeenWholeInsideItsBoxsGrowingEdge)
{
    const auto peopleRows = [this](bool guests) -> const app::KeyedRows* {
        auto* people = dynamic_cast<app::PeopleSection*>(sheet->body());
        return !people ? nullptr : guests ? people->guestRows() : people->memberRows();
    };
    const struct {
        const char* what;
        app::ProjectSettingsSection section;
        std::function<void(ProjectDetail&)> change;
        std::function<const app::KeyedRows*()> rows;
    } cases[] = {
        {"a Deliverable comes", app::ProjectSettingsSection::brief,
         [](ProjectDetail& project) { project.deliverables.push_back(projectDeliverable(3, "C", "Handbook")); },
         [this] {
             auto* brief = dynamic_cast<app::BriefSection*>(sheet->body());
             return brief ? brief->deliverableRows() : nullptr;
         }},
        {"a member joins", app::ProjectSettingsSection::people,
         [](ProjectDetail& project) {
             project.members.push_back(settingsMember(5, 24, "Hedy Lamarr", ProjectRole::member));
         },
         [&] { return peopleRows(false); }},
        {"a guest joins", app::ProjectSettingsSection::people,
         [](ProjectDetail& project) { project.members.push_back(settingsMember(6, 25, "Gia Guest", ProjectRole::guest)); },
         [&] { return peopleRows(true); }},
    };
    for (const bool reduced : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (reduced ? ", reduce motion" : ", full motion"));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            auto project = stored(ProjectRole::lead);
            project.deliverables = {projectDeliverable(1, "A", "Launch site"), projectDeliverable(2, "B", "Press kit")};
            open(project, c.section);
            ASSERT_TRUE(c.rows());
            app::setMotionExecutor(*sheet, executor);
            const std::vector<QWidget*> before = c.rows()->rows();
            c.change(project);
            QPointer<QWidget> coming;
            int seen = 0;
            const auto findings = watchChange(*sheet, *executor, [&] {
                model->store()->storeProjectDetail(project);
                run();
            }, [&] {
                if (!coming && c.rows())
                    for (QWidget* row : c.rows()->rows())
                        if (std::find(before.begin(), before.end(), row) == before.end()) coming = row;
                if (!coming || drawnOpacity(*coming) <= 0) return;
                ++seen;
                EXPECT_EQ(partsCutAtEdge(*coming, *coming->parentWidget()), std::vector<std::string>{})
                    << "frame " << seen;
            }, reduced);
            EXPECT_EQ(findings, std::vector<std::string>{});
            ASSERT_TRUE(coming);
            EXPECT_GT(seen, 1) << "it is seen fading in";
            EXPECT_EQ(drawnOpacity(*coming), 1);
            sheet->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// A folder linked, a push recorded, the repository unlinked: the Code section's groups and rows
// stay, what comes fades in at its place and what follows it glides, under Reduce Motion only fading.
TEST_F(ProjectSettingsSheetTest, TheCodeSectionsRowsComeAndGoInTheGroupsThatStay)
{
    const struct {
        const char* what;
        std::function<void(ProjectDetail&)> before;
        std::function<void(ProjectDetail&)> change;
        const char* coming;
    } cases[] = {
        {"a folder's note comes", [](ProjectDetail&) {},
         [this](ProjectDetail&) {
             sheet->update([](app::ProjectSettingsState& state) {
                 state.folderNote = "plain isn\u2019t a git repository.";
                 state.folderNoteIsProblem = true;
             });
         },
         "folderNote"},
        {"a push is recorded", [](ProjectDetail&) {},
         [this](ProjectDetail& project) {
             project.lastPush = ProjectLastPush{model->wallClock()->now(), false, std::string("KV-4")};
             model->store()->storeProjectDetail(project);
         },
         "lastPush"},
        {"the repository is unlinked", [](ProjectDetail& project) { project.githubRepository = "tovra/kv"; },
         [this](ProjectDetail& project) {
             project.githubRepository.reset();
             model->store()->storeProjectDetail(project);
         },
         "nothingToRecord"},
    };
    for (const bool reduced : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (reduced ? ", reduce motion" : ", full motion"));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            auto project = stored(ProjectRole::lead);
            c.before(project);
            open(project, app::ProjectSettingsSection::code);
            app::setMotionExecutor(*sheet, executor);
            std::vector<QPointer<QWidget>> groups;
            for (auto* widget : body<app::CodeSection>()->findChildren<QWidget*>())
                if (dynamic_cast<app::SettingsGroup*>(widget)) groups.emplace_back(widget);
            ASSERT_GE(groups.size(), 2u);
            QPointer<QWidget> coming;
            bool seenFading = false;
            const auto findings = watchChange(*sheet, *executor, [&] {
                c.change(project);
                run();
            }, [&] {
                if (!coming) coming = body<app::CodeSection>()->findChild<QWidget*>(QLatin1String(c.coming));
                if (coming && coming->isVisible() && drawnOpacity(*coming) > 0 && drawnOpacity(*coming) < 1)
                    seenFading = true;
            }, reduced);
            EXPECT_EQ(findings, std::vector<std::string>{});
            EXPECT_TRUE(seenFading) << "it is seen fading in";
            ASSERT_TRUE(coming && coming->isVisible());
            EXPECT_EQ(drawnOpacity(*coming), 1);
            for (const auto& group : groups) EXPECT_TRUE(group) << "a group is kept";
            sheet->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// A stage added or gone, the last label gone, a fields list brought: the Board section's groups and
// cards stay (the keyboard on "Rename" stays on it), what comes fades in, what goes fades where it
// stood, and the Timeline group below glides, under Reduce Motion only fading.
TEST_F(ProjectSettingsSheetTest, TheBoardSectionsGroupsAndCardsStayAsWhatTheyHoldComesAndGoes)
{
    const struct {
        const char* what;
        std::function<void(ProjectDetail&)> change;
        bool comes;
    } cases[] = {
        {"a stage is added",
         [](ProjectDetail& project) { project.stages.push_back(Stage{90, "Polishing", StageCategory::review, 9}); },
         true},
        {"a stage goes", [](ProjectDetail& project) { project.stages.pop_back(); }, false},
        {"the last label goes", [](ProjectDetail& project) { project.labels = std::vector<TaskLabel>{}; }, false},
        {"a fields list comes", [](ProjectDetail& project) { project.fields = std::vector<TaskField>{}; }, true},
    };
    for (const bool reduced : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (reduced ? ", reduce motion" : ", full motion"));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            auto project = stored(ProjectRole::lead);
            project.timelineInReview = true;
            project.timelineCompleted = false;
            project.labels = std::vector<TaskLabel>{TaskLabel{5, "Design", RouteColour::purple, 0, false, false}};
            project.stages = {Stage{1, "Inbox", StageCategory::backlog, 0}, Stage{2, "Doing", StageCategory::inProgress, 1},
                              Stage{3, "Shipped", StageCategory::complete, 2}};
            open(project, app::ProjectSettingsSection::board);
            sheet->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(sheet->window()));
            app::setMotionExecutor(*sheet, executor);
            auto* board = body<app::BoardSection>();
            ASSERT_TRUE(board);
            const QPointer<QWidget> rename = board->findChild<QPushButton*>(QStringLiteral("renameStages"));
            const QPointer<QWidget> labels = board->labelsCard();
            const QPointer<QWidget> timeline = board->inReviewSwitch();
            ASSERT_TRUE(rename && labels && timeline);
            rename->setFocus(Qt::TabFocusReason);
            std::vector<QPointer<QWidget>> groups;
            for (auto* widget : board->findChildren<QWidget*>())
                if (dynamic_cast<app::SettingsGroup*>(widget)) groups.emplace_back(widget);
            std::vector<double> timelineAt;
            bool seenFading = false;
            const auto findings = watchChange(*sheet, *executor, [&] {
                c.change(project);
                model->store()->storeProjectDetail(project);
                run();
            }, [&] {
                seenFading = seenFading || seenLeavingPicture(*sheet->window());
                for (auto* widget : board->findChildren<QWidget*>())
                    if (widget->isVisible() && drawnOpacity(*widget) > 0 && drawnOpacity(*widget) < 1) seenFading = true;
                // Where it is drawn: its place and the offsets its holders are drawn at.
                if (!timeline) return;
                double y = timeline->mapTo(board, QPoint()).y();
                for (const QWidget* at = timeline; at != board; at = at->parentWidget())
                    y += app::motionLookOf(*at).offset.y();
                timelineAt.push_back(y);
            }, reduced);
            EXPECT_EQ(findings, std::vector<std::string>{});
            EXPECT_TRUE(seenFading) << (c.comes ? "what comes fades in" : "what goes fades where it stood");
            for (const auto& group : groups) EXPECT_TRUE(group) << "a group is kept";
            EXPECT_TRUE(labels) << "the labels card is kept";
            EXPECT_EQ(QApplication::focusWidget(), rename.data()) << "the keyboard stays on Rename";
            if (!reduced) EXPECT_TRUE(glidesAlong(timelineAt)) << ::testing::PrintToString(timelineAt);
            sheet->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// A brief written, criteria listed, the first Deliverable added or the last one gone: the Brief
// section's groups and their buttons stay (the keyboard on "Write" is on it as it says "Edit"),
// what they show fading in as the groups below glide, under Reduce Motion only fading.
TEST_F(ProjectSettingsSheetTest, TheBriefSectionsGroupsStayAsWhatTheyShowChanges)
{
    const struct {
        const char* what;
        std::function<void(ProjectDetail&)> change;
        const char* button;
        const char* buttonAfter;
    } cases[] = {
        {"the brief is written", [](ProjectDetail& project) { project.brief = "Why it is."; }, "briefEdit-why", "Edit"},
        {"the criteria become a list", [](ProjectDetail& project) { project.completionCriteria = "- one\n- two"; },
         "briefEdit-criteria", "Edit"},
        {"the first Deliverable comes",
         [](ProjectDetail& project) { project.deliverables = {projectDeliverable(1, "A", "Launch site")}; },
         "addDeliverable", "Add Deliverable"},
    };
    for (const bool reduced : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (reduced ? ", reduce motion" : ", full motion"));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            auto project = stored(ProjectRole::lead);
            project.brief.reset();
            project.completionCriteria.reset();
            project.deliverables.clear();
            open(project, app::ProjectSettingsSection::brief);
            app::setMotionExecutor(*sheet, executor);
            std::vector<QPointer<QWidget>> kept;
            for (auto* widget : body<app::BriefSection>()->findChildren<QWidget*>())
                if (dynamic_cast<app::SettingsGroup*>(widget)) kept.emplace_back(widget);
            ASSERT_EQ(kept.size(), 3u);
            const QPointer<QPushButton> button(sheet->findChild<QPushButton*>(QLatin1String(c.button)));
            ASSERT_TRUE(button);
            sheet->activateWindow();
            button->setFocus(Qt::TabFocusReason);
            c.change(project);
            const auto findings = watchChange(*sheet, *executor, [&] {
                model->store()->storeProjectDetail(project);
                run();
            }, {}, reduced);
            EXPECT_EQ(findings, std::vector<std::string>{});
            for (const auto& group : kept) EXPECT_TRUE(group) << "a group is kept";
            ASSERT_TRUE(button) << "its button is kept";
            EXPECT_EQ(button->text(), QLatin1String(c.buttonAfter));
            EXPECT_EQ(QApplication::focusWidget(), button.data());
            sheet->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// Who adds people told by the server, the last guest gone, the first guest come: the People
// section's groups stay, the guests' button with them, what comes fading in as the rest glides.
TEST_F(ProjectSettingsSheetTest, ThePeopleSectionsGroupsStayAsWhoAddsAndTheGuestsChange)
{
    const auto withoutGuests = [](ProjectDetail& project) {
        std::erase_if(project.members, [](const Membership& member) { return member.role == ProjectRole::guest; });
    };
    const struct {
        const char* what;
        std::function<void(ProjectDetail&)> before;
        std::function<void(ProjectDetail&)> change;
        const char* guestsButton;
    } cases[] = {
        {"who adds people is told", [](ProjectDetail& project) { project.peopleAddedBy.reset(); },
         [](ProjectDetail& project) { project.peopleAddedBy = PeopleAddedBy::leads; }, "Manage\u2026"},
        {"the last guest goes", [](ProjectDetail&) {}, withoutGuests, "Invite guest\u2026"},
        {"the first guest comes", withoutGuests,
         [](ProjectDetail& project) {
             project.members.push_back(settingsMember(6, 25, "Gia Guest", ProjectRole::guest));
         },
         "Manage\u2026"},
    };
    for (const bool reduced : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (reduced ? ", reduce motion" : ", full motion"));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            auto project = stored(ProjectRole::lead);
            c.before(project);
            open(project, app::ProjectSettingsSection::people);
            app::setMotionExecutor(*sheet, executor);
            std::vector<QPointer<QWidget>> kept;
            for (auto* widget : body<app::PeopleSection>()->findChildren<QWidget*>())
                if (dynamic_cast<app::SettingsGroup*>(widget)) kept.emplace_back(widget);
            const QPointer<QPushButton> guests(sheet->findChild<QPushButton*>(QStringLiteral("manageGuests")));
            ASSERT_TRUE(guests);
            c.change(project);
            const auto findings = watchChange(*sheet, *executor, [&] {
                model->store()->storeProjectDetail(project);
                run();
            }, {}, reduced);
            EXPECT_EQ(findings, std::vector<std::string>{});
            for (const auto& group : kept) EXPECT_TRUE(group) << "a group is kept";
            ASSERT_TRUE(guests) << "the guests' button is kept";
            EXPECT_EQ(guests->text(), QString::fromUtf8(c.guestsButton));
            sheet->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// "Work in Review" saved off, then on again: the tag beside its switch fades out and in where it
// stands, under Reduce Motion too, instead of vanishing and showing at once.
TEST_F(ProjectSettingsSheetTest, TheReviewTagFadesAsWorkInReviewIsSwitched)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto project = stored(ProjectRole::lead);
        project.timelineInReview = true;
        project.timelineCompleted = false;
        open(project, app::ProjectSettingsSection::board);
        app::setMotionExecutor(*sheet, executor);
        QPointer<QLabel> tag;
        for (auto* label : body<app::BoardSection>()->findChildren<QLabel*>())
            if (label->text() == app::qt(PS::taggedUntilCompleted)) tag = label;
        ASSERT_TRUE(tag && tag->isVisible());
        for (const bool on : {false, true}) {
            SCOPED_TRACE(on ? "switched on" : "switched off");
            project.timelineInReview = on;
            std::vector<double> seen;
            const auto findings = watchChange(*sheet, *executor, [&] {
                model->store()->storeProjectDetail(project);
                run();
            }, [&] {
                // The tag or the picture it leaves, as drawn.
                const QWidget* drawn = tag && tag->isVisible() ? tag.data() : seenLeavingPicture(*sheet);
                seen.push_back(drawn ? drawnOpacity(*drawn) : 0);
            }, reduced);
            EXPECT_EQ(findings, std::vector<std::string>{});
            EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](double opacity) { return opacity > 0.05 && opacity < 0.95; }))
                << "it is seen fading";
            ASSERT_TRUE(tag);
            EXPECT_EQ(tag->isVisible(), on);
        }
        sheet->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The note under the labels and fields cards starts where the footnotes of the groups above and
// below start, not at the boxes' edge.
TEST_F(ProjectSettingsSheetTest, TheCardsNoteLinesUpWithTheGroupsFootnotes)
{
    auto project = stored(ProjectRole::lead);
    project.timelineInReview = true;
    project.timelineCompleted = false;
    project.fields = std::vector<TaskField>{};
    open(project, app::ProjectSettingsSection::board);
    QApplication::processEvents();
    auto* board = body<app::BoardSection>();
    ASSERT_TRUE(board);
    std::vector<int> starts;
    QLabel* cardsNote = nullptr;
    for (auto* label : board->findChildren<QLabel*>()) {
        if (!label->isVisible() || !label->wordWrap()) continue;
        const int start = label->mapTo(board, QPoint(label->contentsMargins().left(), 0)).x();
        if (label->text().startsWith(QStringLiteral("For people and agents")))
            cardsNote = label;
        else if (dynamic_cast<app::SettingsFootnote*>(label))
            starts.push_back(start);
    }
    ASSERT_TRUE(cardsNote);
    ASSERT_GE(starts.size(), 2u);
    const int cardsStart = cardsNote->mapTo(board, QPoint(cardsNote->contentsMargins().left(), 0)).x();
    for (const int start : starts) EXPECT_EQ(cardsStart, start);
}

// The sheet over the sample workspace: what "Explore sample data" shows.
class ProjectSettingsSampleTest : public SampleGalleryTest {
protected:
    QWidget window;

    app::ProjectSettingsSheet* open(app::ProjectSettingsSection section)
    {
        window.show();
        auto* sheet = app::showProjectSettingsSheet(*model, 1, section, 1, &window);
        run();
        return sheet;
    }
};

TEST_F(ProjectSettingsSampleTest, EverySectionIsFilledAndASaveIsRefusedInPlace)
{
    auto* sheet = open(app::ProjectSettingsSection::people);
    QPointer<app::ProjectSettingsSheet> shown(sheet);
    for (const auto section : sheet->sections()) {
        sheet->pickSection(section);
        run();
        ASSERT_TRUE(sheet->body()) << rawValue(section);
        EXPECT_FALSE(sheet->sectionLine()->text().isEmpty()) << rawValue(section);
    }
    sheet->pickSection(app::ProjectSettingsSection::board);
    auto* board = dynamic_cast<app::BoardSection*>(sheet->body());
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->placementPicker()->isEnabled()) << "a sample lead may try";
    const auto* rename = sheet->findChild<QPushButton*>(QStringLiteral("renameStages"));
    EXPECT_FALSE(rename && rename->isVisibleTo(sheet)) << "but edits nothing in sheets";
    board->placementPicker()->pick(board->placementPicker()->chosen() == 0 ? 1 : 0);
    run();
    EXPECT_TRUE(sheet->refusalLine()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->refusalLine()->message().isEmpty());
    EXPECT_FALSE(sheet->state().saving);

    sheet->reject();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown);
}

TEST_F(ProjectSettingsSampleTest, TheClientSectionLoadsTheSampleClientSettingsAndRefusesChanges)
{
    auto* sheet = open(app::ProjectSettingsSection::client);
    auto* client = dynamic_cast<app::ClientSection*>(sheet->body());
    ASSERT_TRUE(client);
    auto* form = client->pane()->form();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->details()->field(app::ClientFormField::company)->text(), QStringLiteral("Harbour Hotels"));
    EXPECT_EQ(form->people()->rows().size(), 3U);

    const auto bundled = model->store()->projectConcourse().at(1).clientFacingName;
    form->editState().facingText = "Harbour app";
    form->save(app::ClientFormField::facing, false);
    run();
    EXPECT_EQ(model->store()->projectConcourse().at(1).clientFacingName, bundled);
    EXPECT_EQ(toastTexts().size(), 1U) << "the sample is read-only";
    sheet->reject();
}

} // namespace
} // namespace kestrove::test
