#include "Kestrove/Company/CompanySettings.h"
#include "Kestrove/Company/InvitationCodePlate.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/ConfirmationSheetSupport.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/KestroveKit/Store/CompanyTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kestrove::test {
namespace {

CompanyMember companyFormMember(std::int64_t id, std::int64_t userId, CompanyRole role, std::string name)
{
    CompanyMember member;
    member.id = id;
    member.user = Person{userId, std::move(name), "X", ActorKind::human};
    member.role = role;
    member.joinedAt = at("2026-01-01T00:00:00Z");
    return member;
}

class CompanySettingsTest : public AppModelTest {
protected:
    QWidget host;

    void TearDown() override
    {
        host.hide();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
    }

    // The signed-in account 9 as `role` of company 3, "Larkfield", with the brief e-mail on.
    app::CompanySettings& show(CompanyRole role)
    {
        enterWorkspace(9, 3, role);
        CompanyRef company = *model->store()->currentCompany();
        company.name = "Larkfield";
        company.briefEmail = true;
        model->store()->setCurrentCompany(company);
        return showPage();
    }

    app::CompanySettings& showPage()
    {
        auto* page = new app::CompanySettings(*model, &host);
        host.resize(640, 900);
        page->resize(640, 900);
        host.show();
        run();
        return *page;
    }

    // Answers the people load: the viewer (9) Maya, and Theo.
    void answerMembers(CompanyRole maya = CompanyRole::admin, CompanyRole theo = CompanyRole::member)
    {
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/memberships", 200,
                                       bodyOf("memberships", std::vector<CompanyMember>{
                                                                 companyFormMember(1, 9, maya, "Maya"),
                                                                 companyFormMember(2, 12, theo, "Theo")})));
        run();
    }

    // `form` gives `changed` its role, the server agreeing; the members reload with Maya as `maya`
    // and Theo as `theo`.
    void changeRoleAgreed(app::CompanyForm& form, const CompanyMember& changed, CompanyRole maya, CompanyRole theo)
    {
        form.chooseRole(changed.id, changed.role);
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/3/memberships/" + std::to_string(changed.id), 200,
                                       bodyOf("membership", changed)));
        run();
        answerMembers(maya, theo);
    }

    // The invitation Maya issues to ana@example.com, its code shown.
    static Invitation invitation40()
    {
        Invitation issued;
        issued.id = 40;
        issued.emailAddress = "ana@example.com";
        issued.invitedBy = Person{9, "Maya", "M", ActorKind::human};
        issued.expiresAt = at("2026-03-12T10:00:00Z");
        issued.code = "K7Q-2MX";
        issued.emailSent = true;
        return issued;
    }

    // Another pending invitation, to bo@example.com.
    static Invitation invitation41()
    {
        Invitation other = invitation40();
        other.id = 41;
        other.emailAddress = "bo@example.com";
        return other;
    }

    // The admin's form with the members and `invitations` loaded.
    app::CompanyForm& showAdminWith(const std::vector<Invitation>& invitations)
    {
        auto& page = show(CompanyRole::admin);
        answerMembers();
        EXPECT_TRUE(transport->respond(HTTPMethod::get, "companies/3/invitations", 200,
                                       bodyOf("invitations", invitations)));
        run();
        return *page.form();
    }

    // Laid out and at rest before the next change comes.
    void settle()
    {
        for (int turn = 0; turn < 3; ++turn) {
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            stepMotions(host, 1);
            QApplication::processEvents();
        }
    }

    // Cancels invitation 40 from `form`, the server agreeing, and reloads the list without it.
    void cancelInvitation40(app::CompanyForm& form)
    {
        form.cancelInvitation(40);
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "companies/3/invitations/40", 204));
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/invitations", 200,
                                       bodyOf("invitations", std::vector<Invitation>{})));
        run();
    }

    // Theo's role picker, holding the keyboard in the active window; none where that cannot be.
    QPointer<app::StyledButton> focusTheosPicker(app::CompanyForm& form)
    {
        QPointer<app::StyledButton> picker;
        for (auto* shown : form.findChildren<app::StyledButton*>("rolePicker"))
            if (shown->accessibleName() == QStringLiteral("Role for Theo")) picker = shown;
        QApplication::setActiveWindow(&host);
        if (!picker || !QTest::qWaitForWindowActive(&host)) return nullptr;
        picker->setFocus();
        return picker;
    }

    std::string lastToast() const
    {
        const auto texts = toastTexts();
        return texts.empty() ? std::string() : texts.back();
    }
};

TEST_F(CompanySettingsTest, ShowsTheSignInNoteTheNoCompanySectionOrTheForm)
{
    auto& page = showPage();
    EXPECT_TRUE(page.signInNote()->isVisibleTo(&host));
    EXPECT_EQ(page.form(), nullptr);

    enterWorkspace();
    model->store()->setCurrentCompany(std::nullopt);
    run();
    EXPECT_TRUE(page.notInACompany()->isVisibleTo(&host));
    EXPECT_FALSE(page.signInNote()->isVisibleTo(&host));
    auto* join = page.findChild<QAbstractButton*>("joinWithCode");
    ASSERT_TRUE(join);
    join->click();
    EXPECT_EQ(model->sheet(), app::WorkspaceSheet{app::WorkspaceSheet::JoinCompany{}});

    signIn(9, 3, CompanyRole::guest);
    run();
    ASSERT_TRUE(page.form());
    EXPECT_FALSE(page.notInACompany()->isVisibleTo(&host));
    // A guest loads no people, sees no people or invitation sections, and cannot leave yet.
    EXPECT_EQ(sent(HTTPMethod::get, "companies/3/memberships"), 0u);
    EXPECT_EQ(page.form()->section("people"), nullptr);
    EXPECT_EQ(page.form()->section("invite"), nullptr);
    EXPECT_TRUE(page.form()->section("leave")->isVisibleTo(&host));
    EXPECT_FALSE(page.form()->leaveButton()->isEnabled());

    // Another company is a new form.
    auto* first = page.form();
    signIn(9, 4, CompanyRole::member);
    run();
    EXPECT_NE(page.form(), first);
    EXPECT_EQ(page.form()->company().id, 4);
}

// The keyboard on the form as the form goes (the company left, or another one chosen) lands on what
// takes its place, where it was left nowhere for Tab to start from and a screen reader to tell.
TEST_F(CompanySettingsTest, TheKeyboardOnTheFormGoesOnToWhatTakesItsPlace)
{
    auto& page = show(CompanyRole::admin);
    answerMembers();
    answerHeldReads(200);
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<QWidget*()> lands;
    };
    const Step steps[] = {
        {"another company's form", [this] { signIn(9, 4, CompanyRole::member); },
         [] { return static_cast<QWidget*>(nullptr); }},
        {"no company", [this] { model->store()->setCurrentCompany(std::nullopt); },
         [&page] { return page.findChild<QWidget*>(QStringLiteral("joinWithCode")); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(page.form());
        page.form()->leaveButton()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(page.form()->leaveButton()->hasFocus());
        step.change();
        run();
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "the keyboard is nowhere";
        EXPECT_TRUE(page.isAncestorOf(focused)) << focused->objectName().toStdString();
        if (QWidget* expected = step.lands()) EXPECT_EQ(focused, expected);
        if (std::string(step.what) == "another company's form") {
            // Back to a company whose form leaves the keyboard on its first control.
            signIn(9, 3, CompanyRole::admin);
            run();
            answerMembers();
            answerHeldReads(200);
        }
    }
}

// Each section's header is heard as a heading, so a screen reader goes from section to section,
// with the count it shows.
TEST_F(CompanySettingsTest, EachSectionHeaderIsHeardAsAHeading)
{
    auto& page = show(CompanyRole::admin);
    answerMembers();
    answerHeldReads(200);
    QStringList headings;
    QStringList heardAsText;
    for (auto* label : page.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&host)) continue;
        const AccessibleRead read = accessibleRead(*label);
        if (read.role == QAccessible::Heading) headings << read.name;
        else heardAsText << read.name;
    }
    // The dot drawn between a header and its count is not said.
    for (const char* header : {"People, 2", "Invite people", "Pending invitations, 0"}) {
        EXPECT_TRUE(headings.contains(QString::fromUtf8(header))) << header;
        EXPECT_FALSE(heardAsText.contains(QString::fromUtf8(header))) << header;
    }
}

TEST_F(CompanySettingsTest, RenamesThroughTheStoreAndFollowsTheServersName)
{
    auto& page = show(CompanyRole::admin);
    auto* form = page.form();
    ASSERT_TRUE(form && form->nameField());
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("Larkfield"));
    EXPECT_FALSE(form->saveButton()->isEnabled());

    QTest::keyClicks(form->nameField()->lineEdit(), QStringLiteral("  "));
    EXPECT_FALSE(form->saveButton()->isEnabled());
    QTest::keyClick(form->nameField()->lineEdit(), Qt::Key_Return);
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, "companies/3"), 0u);

    form->nameField()->lineEdit()->clear();
    QTest::keyClicks(form->nameField()->lineEdit(), QStringLiteral("Larkfield Labs "));
    ASSERT_TRUE(form->saveButton()->isEnabled());
    // The button keeps its width through "Saving" and back, so the field beside it stays.
    const auto widths = [&] {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return std::pair(form->saveButton()->width(), form->nameField()->width());
    };
    const auto before = widths();
    form->saveButton()->click();
    run();
    EXPECT_EQ(form->saveButton()->text(), QStringLiteral("Saving"));
    EXPECT_EQ(widths(), before);
    EXPECT_FALSE(form->saveButton()->isEnabled());
    ASSERT_EQ(sent(HTTPMethod::patch, "companies/3"), 1u);
    EXPECT_NE(transport->requests(HTTPMethod::patch, "companies/3")[0].body->find("\"Larkfield Labs\""),
              std::string::npos);

    CompanyRef answered = *model->store()->currentCompany();
    answered.name = "Larkfield Labs Ltd";
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/3", 200, bodyOf("company", answered)));
    run();
    EXPECT_EQ(page.form(), form);
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("Larkfield Labs Ltd"));
    EXPECT_EQ(form->saveButton()->text(), QStringLiteral("Save"));
    EXPECT_EQ(widths(), before);
    EXPECT_EQ(lastToast(), "Company renamed.");
}

TEST_F(CompanySettingsTest, AdminsChangeRolesAndTheirOwnChangeReloadsTheWorkspace)
{
    auto& page = show(CompanyRole::admin);
    answerMembers();
    answerHeldReads(200);
    auto* form = page.form();
    EXPECT_EQ(form->findChildren<app::StyledButton*>("rolePicker").size(), 2u);
    // Only the other person's row can be removed.
    EXPECT_EQ(form->findChildren<app::StyledButton*>("removeMember").size(), 1u);

    form->chooseRole(2, CompanyRole::member);
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, "companies/3/memberships/2"), 0u);

    const auto pickerFor = [form](const QString& name) -> app::StyledButton* {
        for (auto* picker : form->findChildren<app::StyledButton*>("rolePicker"))
            if (picker->accessibleName() == QStringLiteral("Role for ") + name) return picker;
        return nullptr;
    };
    const QPointer<app::StyledButton> mayasPicker(pickerFor(QStringLiteral("Maya")));
    ASSERT_TRUE(mayasPicker);
    form->chooseRole(2, CompanyRole::admin);
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, "companies/3/memberships/2"), 1u);
    EXPECT_EQ(*transport->requests(HTTPMethod::patch, "companies/3/memberships/2")[0].body, R"({"role":"admin"})");
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/3/memberships/2", 200,
                                   bodyOf("membership", companyFormMember(2, 12, CompanyRole::admin, "Theo"))));
    run();
    answerMembers(CompanyRole::admin, CompanyRole::admin);
    EXPECT_EQ(lastToast(), "Theo is now a company admin.");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pickerFor(QStringLiteral("Maya")), mayasPicker.data()) << "an unchanged row is kept over the reload";
    ASSERT_TRUE(pickerFor(QStringLiteral("Theo")));
    EXPECT_EQ(pickerFor(QStringLiteral("Theo"))->text(), QStringLiteral("Company admin"));
    EXPECT_EQ(sent(HTTPMethod::get, "me"), 0u);

    ASSERT_NO_FATAL_FAILURE(changeRoleAgreed(*form, companyFormMember(1, 9, CompanyRole::member, "Maya"),
                                             CompanyRole::member, CompanyRole::admin));
    EXPECT_EQ(lastToast(), "Maya is now a company member.");
    EXPECT_EQ(sent(HTTPMethod::get, "me"), 1u);

    // The reloaded workspace makes the viewer a member: the page shows the member's view.
    CompanyRef member = *model->store()->currentCompany();
    member.role = CompanyRole::member;
    model->store()->setCurrentCompany(member);
    run();
    EXPECT_EQ(page.form(), form);
    EXPECT_EQ(form->nameField(), nullptr);
    EXPECT_EQ(form->section("invite"), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form->findChildren<app::StyledButton*>("rolePicker").empty());
    EXPECT_TRUE(form->section("people")->isVisibleTo(&host));
}

// A guest raised to member keeps their row: the picker that chose it keeps the keyboard, shows the
// new role and offers that role's choices.
TEST_F(CompanySettingsTest, ANewRoleShowsInTheRowThatChoseItKeepingTheKeyboardThere)
{
    auto& page = show(CompanyRole::admin);
    answerMembers(CompanyRole::admin, CompanyRole::guest);
    answerHeldReads(200);
    auto* form = page.form();
    const QPointer<app::StyledButton> picker = focusTheosPicker(*form);
    ASSERT_TRUE(picker);
    ASSERT_EQ(QApplication::focusWidget(), picker.data());

    ASSERT_NO_FATAL_FAILURE(changeRoleAgreed(*form, companyFormMember(2, 12, CompanyRole::member, "Theo"),
                                             CompanyRole::admin, CompanyRole::member));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(picker) << "the row is kept";
    EXPECT_EQ(picker->text(), QStringLiteral("Company member"));
    EXPECT_EQ(QApplication::focusWidget(), picker.data());

    picker->click();
    auto* menu = picker->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    std::vector<std::pair<std::string, bool>> choices;
    for (const QAction* action : menu->actions()) choices.emplace_back(action->text().toStdString(), action->isChecked());
    EXPECT_EQ(choices, (std::vector<std::pair<std::string, bool>>{{"Company admin", false}, {"Company member", true}}));
    menu->close();
}

// A member who takes another name keeps the row that shows them, with the keyboard on its role
// picker: the row reads the new name and its controls are named for it.
TEST_F(CompanySettingsTest, ARenamedMemberTakesTheNewNameInTheRowThatShowsThem)
{
    auto& page = show(CompanyRole::admin);
    answerMembers();
    answerHeldReads(200);
    auto* form = page.form();
    const QPointer<app::StyledButton> picker = focusTheosPicker(*form);
    ASSERT_TRUE(picker);

    start(model->store()->loadCompanyMembers());
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/memberships", 200,
                                   bodyOf("memberships", std::vector<CompanyMember>{
                                                             companyFormMember(1, 9, CompanyRole::admin, "Maya"),
                                                             companyFormMember(2, 12, CompanyRole::member, "Theo Quill")})));
    run();
    answerHeldReads(200);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(picker) << "the row is kept";
    EXPECT_EQ(QApplication::focusWidget(), picker.data());
    EXPECT_EQ(picker->accessibleName(), QStringLiteral("Role for Theo Quill"));
    QWidget* row = picker->parentWidget();
    const auto* name = row->findChild<QLabel*>(QStringLiteral("memberName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("Theo Quill"));
    const auto* remove = row->findChild<app::StyledButton*>(QStringLiteral("removeMember"));
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->accessibleName(), QStringLiteral("Remove Theo Quill"));
}

// A member whose address comes or goes keeps their row, with the keyboard on its role picker, in
// both motion settings: the address fades in or out under the name as the rows below make room.
TEST_F(CompanySettingsTest, AMemberWhoseAddressComesOrGoesKeepsTheirRow)
{
    auto& page = show(CompanyRole::admin);
    answerMembers();
    answerHeldReads(200);
    const QPointer<app::StyledButton> picker = focusTheosPicker(*page.form());
    ASSERT_TRUE(picker);
    QWidget* row = picker->parentWidget();
    for (const bool reduced : {false, true}) {
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        for (const std::optional<std::string>& address : {std::optional<std::string>("theo@example.com"),
                                                           std::optional<std::string>()}) {
            SCOPED_TRACE(std::string(reduced ? "Reduce Motion, " : "motion, ") + address.value_or("no address"));
            settle();
            auto theo = companyFormMember(2, 12, CompanyRole::member, "Theo");
            theo.emailAddress = address;
            EXPECT_EQ(watchChange(host, *executor, [&] {
                start(model->store()->loadCompanyMembers());
                run();
                ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/memberships", 200,
                                               bodyOf("memberships", std::vector<CompanyMember>{
                                                                         companyFormMember(1, 9, CompanyRole::admin, "Maya"),
                                                                         theo})));
                run();
                answerHeldReads(200);
            }, {}, reduced), std::vector<std::string>{});
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(picker) << "the row is kept";
            EXPECT_EQ(picker->parentWidget(), row);
            EXPECT_EQ(QApplication::focusWidget(), picker.data());
            const auto* shown = row->findChild<QLabel*>(QStringLiteral("memberEmail"));
            EXPECT_EQ(shown ? std::optional<std::string>(shown->text().toStdString()) : std::nullopt, address);
            // Heard in the order the row shows it.
            QStringList heard{QStringLiteral("Theo")};
            if (address) heard << QString::fromStdString(*address);
            heard << QStringLiteral("Company member") << QStringLiteral("Remove Theo");
            EXPECT_EQ(heardInOrder(*row), heard);
        }
    }
}

// The viewer's own role turning from admin to member, and back, keeps every member's row: its role
// picker and its plain words fade one into the other where they stand, in both motion settings.
TEST_F(CompanySettingsTest, ARowTurningBetweenRolePickerAndWordsKeepsTheRowAndFadesInPlace)
{
    auto& page = show(CompanyRole::admin);
    answerMembers();
    answerHeldReads(200);
    auto* form = page.form();
    const auto memberRows = [form] {
        std::vector<QWidget*> rows;
        for (auto* name : form->findChildren<QLabel*>(QStringLiteral("memberName"))) rows.push_back(name->parentWidget());
        return rows;
    };
    const std::vector<QWidget*> rows = memberRows();
    ASSERT_EQ(rows.size(), 2u);
    std::vector<QPointer<QWidget>> kept(rows.begin(), rows.end());
    for (const bool reduced : {false, true}) {
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        for (const CompanyRole viewer : {CompanyRole::member, CompanyRole::admin}) {
            const bool admin = viewer == CompanyRole::admin;
            SCOPED_TRACE(std::string(reduced ? "Reduce Motion, " : "motion, ") + (admin ? "to admin" : "to member"));
            settle();
            const QString comes = admin ? QStringLiteral("rolePicker") : QStringLiteral("memberRole");
            // Where each row's role that comes is drawn, frame by frame, and how faint it was seen.
            std::map<const QWidget*, std::set<std::pair<int, int>>> places;
            double faintest = 1;
            CompanyRef company = *model->store()->currentCompany();
            company.role = viewer;
            const auto found = watchChange(
                host, *executor, [&] { model->store()->setCurrentCompany(company); run(); },
                [&] {
                    for (QWidget* row : rows)
                        for (auto* part : row->findChildren<QWidget*>(comes, Qt::FindDirectChildrenOnly)) {
                            if (!part->isVisible()) continue;
                            const QPointF at = app::LayoutMotion::drawnAt(*part) - app::LayoutMotion::drawnAt(*row);
                            places[row].insert({qRound(at.x()), qRound(at.y())});
                            faintest = std::min(faintest, drawnOpacity(*part));
                        }
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(memberRows(), rows) << "the rows are kept";
            for (const auto& row : kept) ASSERT_TRUE(row);
            EXPECT_EQ(form->findChildren<app::StyledButton*>(QStringLiteral("rolePicker")).size(), admin ? 2u : 0u);
            EXPECT_LT(faintest, 1) << "the role that comes fades in";
            for (QWidget* row : rows)
                EXPECT_EQ(places[row].size(), 1u) << "it comes where it stands: " << ::testing::PrintToString(places[row]);
            QStringList heard{QStringLiteral("Theo"), QStringLiteral("Company member")};
            if (admin) heard << QStringLiteral("Remove Theo");
            EXPECT_EQ(heardInOrder(*rows[1]), heard);
        }
    }
}

// A person's Remove pressed by a screen reader, the keyboard left in the company's name: however the
// sheet that asks first is answered, the keyboard is on that Remove once it has gone.
TEST_F(CompanySettingsTest, TheKeyboardComesBackFromTheRemovalSheetToThePersonsRemove)
{
    auto& page = show(CompanyRole::admin);
    auto* form = page.form();
    answerMembers();
    answerHeldReads(200);
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    for (const auto answer : {SheetAnswer::cancel, SheetAnswer::escape, SheetAnswer::confirm}) {
        SCOPED_TRACE(sheetAnswerName(answer));
        auto* remove = form->findChild<QAbstractButton*>(QStringLiteral("removeMember"));
        ASSERT_TRUE(remove);
        form->findChild<QLineEdit*>()->setFocus();
        accessiblePress(*remove);
        auto* sheet = form->findChild<app::MessageSheet*>(QStringLiteral("removeConfirmation"));
        ASSERT_TRUE(sheet);
        answerSheet(*sheet, answer, host);
        run();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(QApplication::focusWidget(), remove);
    }
    EXPECT_EQ(sent(HTTPMethod::delete_, "companies/3/memberships/2"), 1u);
}

TEST_F(CompanySettingsTest, RemovingAndLeavingAskFirst)
{
    auto& page = show(CompanyRole::admin);
    auto* form = page.form();
    EXPECT_FALSE(form->leaveButton()->isEnabled());
    answerMembers();
    answerHeldReads(200);
    ASSERT_TRUE(form->leaveButton()->isEnabled());

    form->askToRemove(2);
    ASSERT_TRUE(form->removing());
    auto* sheet = form->findChild<app::MessageSheet*>("removeConfirmation");
    ASSERT_TRUE(sheet);
    sheet->reject();
    run();
    EXPECT_FALSE(form->removing());
    EXPECT_EQ(sent(HTTPMethod::delete_, "companies/3/memberships/2"), 0u);

    form->leaveButton()->click();
    EXPECT_TRUE(form->leaving());
    auto* leave = form->findChild<app::MessageSheet*>("leaveConfirmation");
    ASSERT_TRUE(leave);
    leave->accept();
    run();
    EXPECT_FALSE(form->leaving());
    EXPECT_EQ(sent(HTTPMethod::delete_, "companies/3/memberships/1"), 1u);
}

TEST_F(CompanySettingsTest, InvitesCancelsAndDropsThePlateOfTheCancelledInvitation)
{
    auto& page = show(CompanyRole::admin);
    answerMembers();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/invitations", 200,
                                   bodyOf("invitations", std::vector<Invitation>{})));
    run();
    auto* form = page.form();
    // A turn of the event loop: the form is on screen before the answers come.
    QApplication::sendPostedEvents();
    EXPECT_FALSE(form->inviteButton()->isEnabled());
    QTest::keyClicks(form->emailField()->lineEdit(), QStringLiteral("  ana@example.com "));
    // The button keeps its width through "Inviting" and back, so the field beside it stays.
    const auto widths = [&] {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return std::pair(form->inviteButton()->width(), form->emailField()->width());
    };
    const auto before = widths();
    QTest::keyClick(form->emailField()->lineEdit(), Qt::Key_Return);
    run();
    EXPECT_EQ(form->inviteButton()->text(), QStringLiteral("Inviting"));
    EXPECT_EQ(widths(), before);
    ASSERT_EQ(sent(HTTPMethod::post, "companies/3/invitations"), 1u);
    EXPECT_EQ(*transport->requests(HTTPMethod::post, "companies/3/invitations")[0].body,
              R"({"email_address":"ana@example.com"})");

    const Invitation issued = invitation40();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "companies/3/invitations", 201, bodyOf("invitation", issued)));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/invitations", 200,
                                   bodyOf("invitations", std::vector<Invitation>{issued})));
    run();
    // The plate fades in.
    const QPointer<app::InvitationCodePlate> plate(form->plate());
    ASSERT_TRUE(plate);
    EXPECT_EQ(drawnOpacity(*plate), 0);
    stepMotions(*form, 1);
    EXPECT_EQ(drawnOpacity(*plate), 1);
    EXPECT_EQ(form->issued()->id, 40);
    EXPECT_TRUE(form->emailField()->text().isEmpty());
    EXPECT_EQ(form->inviteButton()->text(), QStringLiteral("Invite"));
    EXPECT_EQ(widths(), before);
    EXPECT_TRUE(form->findChild<QWidget*>("plateSlot")->isVisibleTo(&host));
    EXPECT_EQ(form->findChildren<QWidget*>("pendingInvitation").size(), 1u);

    ASSERT_NO_FATAL_FAILURE(cancelInvitation40(*form));
    EXPECT_EQ(lastToast(), "The invitation for ana@example.com is cancelled. Its code no longer works.");
    EXPECT_FALSE(form->issued());
    // The plate of the cancelled invitation leaves its picture fading where it stood as its room
    // closes; it and its slot go at once.
    EXPECT_EQ(form->plate(), nullptr);
    EXPECT_FALSE(form->findChild<QWidget*>("plateSlot")->isVisibleTo(&host));
    stepMotions(*form, 0.5);
    QWidget* picture = leavingPicture(*form);
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(app::motionLookOf(*picture).opacity, 0);
    EXPECT_LT(app::motionLookOf(*picture).opacity, 1);
    // The picture shows the plate as it was drawn, not the empty slot it went with.
    const auto* shown = qobject_cast<QLabel*>(picture);
    ASSERT_NE(shown, nullptr);
    const QImage drawn = shown->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    int inked = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) inked += qAlpha(drawn.pixel(x, y)) > 0;
    EXPECT_GT(inked, drawn.width() * drawn.height() / 20);
    stepMotions(*form, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(plate);
    EXPECT_EQ(leavingPicture(*form), nullptr);
    EXPECT_FALSE(form->findChild<QWidget*>("plateSlot")->isVisibleTo(&host));
    // The cancelled invitation's row has faded out too.
    EXPECT_TRUE(form->findChildren<QWidget*>("pendingInvitation").empty());
}

// Invite pressed from the keyboard: made, the invitation's code takes the keyboard, heard as it
// shows; without a code to show, the address field does, for the next one.
TEST_F(CompanySettingsTest, InvitePressedFromTheKeyboardGoesOnToTheCode)
{
    auto& page = show(CompanyRole::admin);
    answerMembers();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/invitations", 200,
                                   bodyOf("invitations", std::vector<Invitation>{})));
    run();
    auto* form = page.form();
    QApplication::sendPostedEvents();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    Invitation uncoded = invitation40();
    uncoded.id = 41;
    uncoded.code.reset();
    for (const Invitation& issued : {invitation40(), uncoded}) {
        SCOPED_TRACE(issued.id);
        QTest::keyClicks(form->emailField()->lineEdit(), QStringLiteral("ana@example.com"));
        form->inviteButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->inviteButton(), Qt::Key_Space);
        run();
        ASSERT_EQ(QApplication::focusWidget(), form->inviteButton());
        ASSERT_TRUE(transport->respond(HTTPMethod::post, "companies/3/invitations", 201, bodyOf("invitation", issued)));
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/invitations", 200,
                                       bodyOf("invitations", std::vector<Invitation>{issued})));
        run();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        if (issued.code) {
            ASSERT_TRUE(form->plate());
            EXPECT_EQ(focused, form->plate()->codeLabel()) << focused->metaObject()->className();
            EXPECT_EQ(accessibleRead(*focused).name, QStringLiteral("Invitation code ") + QString::fromStdString(*issued.code));
        } else {
            EXPECT_EQ(focused, form->emailField()->lineEdit()) << focused->metaObject()->className();
        }
    }
}

// The cancelled invitation's plate fades whole where it stood, its caption with its code, inside
// the card: the card closes over its room, the note below gliding up, once it is seen no more.
TEST_F(CompanySettingsTest, TheCancelledInvitationsPlateFadesWholeInsideTheCardBeforeItCloses)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion moving(false, QApplication::instance());
    auto& page = show(CompanyRole::admin);
    answerMembers();
    const Invitation issued = invitation40();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/invitations", 200,
                                   bodyOf("invitations", std::vector<Invitation>{})));
    run();
    auto* form = page.form();
    QApplication::sendPostedEvents();
    QTest::keyClicks(form->emailField()->lineEdit(), QStringLiteral("ana@example.com"));
    QTest::keyClick(form->emailField()->lineEdit(), Qt::Key_Return);
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "companies/3/invitations", 201, bodyOf("invitation", issued)));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/invitations", 200,
                                   bodyOf("invitations", std::vector<Invitation>{issued})));
    run();
    stepMotions(host, 1);
    QApplication::processEvents();
    const QWidget* slot = form->findChild<QWidget*>("plateSlot");
    ASSERT_TRUE(form->plate() && slot->isVisible());
    const QRect stood = drawnPart(*slot).drawn;
    const QWidget* card = slot->parentWidget();

    AnimationClock animations{*executor};
    ASSERT_NO_FATAL_FAILURE(cancelInvitation40(*form));
    ASSERT_FALSE(form->issued());
    int seen = 0;
    std::vector<double> edges;
    for (int frame = 1; frame <= 24; ++frame) {
        playFrame(*executor, animations, 16ms);
        const QRect room = drawnPart(*card).drawn;
        edges.push_back(room.bottom());
        QWidget* picture = leavingPicture(*form);
        if (!picture || !picture->isVisible() || drawnOpacity(*picture) <= 0.05) continue;
        ++seen;
        const QRect drawn = drawnRegion(*picture).boundingRect();
        EXPECT_TRUE(drawnRegion(*picture) == QRegion(stood) && room.contains(stood))
            << "drawn " << drawn.top() << ".." << drawn.bottom() << " where the plate stood at " << stood.top() << ".."
            << stood.bottom() << ", the card's edge at " << room.bottom() << ", frame " << frame;
    }
    EXPECT_GT(seen, 2) << "the plate is seen fading";
    EXPECT_TRUE(glidesAlong(edges)) << "the card closes on a curve";
    EXPECT_LT(edges.back(), stood.bottom()) << "the card closes over the plate's room";
    EXPECT_TRUE(goneAfterMotions(host, QPointer<QWidget>(leavingPicture(*form))));
}

// A pending invitation that the reloaded list no longer holds fades whole where it stood inside its
// card, which keeps its room until it has faded and then closes, the sections below gliding up;
// when it was the last, the note fades in in its place.
TEST_F(CompanySettingsTest, AnInvitationThatLeavesThePendingListFadesWholeInsideItsCard)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    auto* form = &showAdminWith({invitation40(), invitation41()});
    const auto pendingRows = [form] { return form->findChildren<QWidget*>(QStringLiteral("pendingInvitation")); };
    const QWidget* leave = form->section("leave");
    // The second of two is cancelled, then the last one; the reloaded list leaves each out.
    const std::pair<std::int64_t, std::vector<Invitation>> steps[] = {{41, {invitation40()}}, {40, {}}};
    for (const auto& step : steps) {
        const std::int64_t going = step.first;
        const std::vector<Invitation>& after = step.second;
        SCOPED_TRACE(going);
        form->cancelInvitation(going);
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "companies/3/invitations/" + std::to_string(going), 204));
        run();
        settle();
        const auto rows = pendingRows();
        ASSERT_EQ(rows.size(), after.size() + 1);
        const QRect stood = drawnPart(*rows.back()).drawn;
        const QWidget* card = rows.back()->parentWidget();
        int seen = 0;
        std::vector<double> edges, below;
        const auto findings = watchChange(host, *executor, [&] {
            ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/invitations", 200,
                                           bodyOf("invitations", after)));
            run();
        }, [&] {
            edges.push_back(drawnPart(*card).drawn.bottom());
            below.push_back(drawnPart(*leave).drawn.top());
            QWidget* going = seenLeavingPicture(*form);
            for (QWidget* row : pendingRows())
                if (row->isVisible() && drawnOpacity(*row) < 1) going = row;
            if (!going || drawnOpacity(*going) <= 0.05) return;
            ++seen;
            const QRect drawn = drawnRegion(*going).boundingRect();
            const QRect room = drawnPart(*card).drawn;
            EXPECT_TRUE(drawnRegion(*going) == QRegion(stood) && room.contains(stood))
                << "drawn " << drawn.top() << ".." << drawn.bottom() << " where the row stood at " << stood.top()
                << ".." << stood.bottom() << ", the card's edge at " << room.bottom() << ", frame " << edges.size();
        });
        EXPECT_EQ(findings, std::vector<std::string>{});
        EXPECT_GT(seen, 2) << "the row is seen fading";
        EXPECT_TRUE(glidesAlong(edges)) << "the card closes on a curve";
        EXPECT_TRUE(glidesAlong(below)) << "the sections below glide up";
        EXPECT_EQ(pendingRows().size(), after.size());
    }
}

// A reload that brings the first accepted invitation fades the Accepted invitations section in
// while the sections below glide down to make its room, and one that takes the last fades it out
// as they glide back up; the pending card meanwhile keeps its room while its row fades whole.
TEST_F(CompanySettingsTest, TheAcceptedSectionComesAndGoesAsTheSectionsBelowGlide)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    Invitation accepted = invitation40();
    accepted.status = InvitationStatus::accepted;
    accepted.acceptedAt = at("2026-03-02T10:00:00Z");
    accepted.acceptedBy = Person{14, "Ana", "A", ActorKind::human};
    const Invitation waiting = invitation41();
    auto* form = &showAdminWith({invitation40(), waiting});
    const QWidget* section = form->section("accepted");
    const QWidget* leave = form->section("leave");
    const struct {
        std::vector<Invitation> after;
        bool shown;
    } steps[] = {{{accepted, waiting}, true}, {{waiting}, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        settle();
        std::vector<double> below;
        int fading = 0;
        const auto findings = watchChange(host, *executor, [&] {
            start(model->store()->loadCompanyMembers());
            run();
            answerMembers();
            ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/invitations", 200,
                                           bodyOf("invitations", step.after)));
            run();
        }, [&] {
            below.push_back(drawnPart(*leave).drawn.top());
            const QWidget* seen = step.shown ? section : seenLeavingPicture(*form);
            if (seen && seen->isVisible() && drawnOpacity(*seen) > 0.05 && drawnOpacity(*seen) < 0.95) ++fading;
        });
        EXPECT_EQ(findings, std::vector<std::string>{});
        EXPECT_GT(fading, 2) << "the section is seen fading";
        // Down to make its room, or up into it, then by what the pending card gives back once
        // its row has faded: never in one step.
        int moves = 0;
        for (std::size_t frame = 1; frame < below.size(); ++frame) moves += std::abs(below[frame] - below[frame - 1]) >= 0.5;
        EXPECT_GT(moves, 2) << "the sections below glide";
        EXPECT_EQ(section->isVisibleTo(form), step.shown);
    }
}

// The only pending invitation accepted: its row fades whole in the pending card, the note comes in
// its place and the Accepted invitations section with it, and the sections below take one path to
// where they end, never down and then back up as the card closes over the row's room. Under Reduce
// Motion they take their new place in one step.
TEST_F(CompanySettingsTest, TheFirstAcceptedInvitationMovesTheSectionsBelowInOnePath)
{
    auto* form = &showAdminWith({});
    const QWidget* leave = form->section("leave");
    const auto reload = [this](const std::vector<Invitation>& invitations) {
        start(model->store()->loadCompanyMembers());
        run();
        answerMembers();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/invitations", 200,
                                       bodyOf("invitations", invitations)));
        run();
    };
    // Each case its own invitation, pending alone and then accepted.
    const struct {
        std::int64_t id;
        bool reduce;
    } cases[] = {{40, false}, {41, true}};
    for (const auto& step : cases) {
        SCOPED_TRACE(step.reduce);
        app::ManualReduceMotion reduceMotion(step.reduce, QApplication::instance());
        Invitation waiting = step.id == 40 ? invitation40() : invitation41();
        ASSERT_NO_FATAL_FAILURE(reload({waiting}));
        settle();
        Invitation accepted = waiting;
        accepted.status = InvitationStatus::accepted;
        accepted.acceptedAt = at("2026-03-02T10:00:00Z");
        accepted.acceptedBy = Person{14, "Ana", "A", ActorKind::human};
        const QWidget* row = form->findChild<QWidget*>(QStringLiteral("pendingInvitation"));
        ASSERT_TRUE(row);
        const QRect stood = drawnPart(*row).drawn;
        const QWidget* card = row->parentWidget();
        std::vector<double> below;
        int seen = 0;
        const auto findings = watchChange(host, *executor, [&] { reload({accepted}); }, [&] {
            below.push_back(drawnPart(*leave).drawn.top());
            const QWidget* going = seenLeavingPicture(*form);
            if (!going || drawnOpacity(*going) <= 0.05) return;
            ++seen;
            EXPECT_TRUE(drawnRegion(*going) == QRegion(stood) && drawnPart(*card).drawn.contains(stood))
                << "the row is cut, frame " << below.size();
        }, step.reduce);
        EXPECT_EQ(findings, std::vector<std::string>{});
        EXPECT_GT(seen, 2) << "the row is seen fading";
        ASSERT_TRUE(form->section("accepted")->isVisibleTo(form));
        if (!step.reduce) {
            EXPECT_TRUE(glidesAlong(below)) << "one path down";
            continue;
        }
        int steps = 0;
        for (std::size_t frame = 1; frame < below.size(); ++frame) steps += below[frame] != below[frame - 1];
        EXPECT_EQ(steps, 1) << "one step, from " << below.front() << " to " << below.back();
    }
}

// The first pending invitation takes the place of the note that none is waiting, and the note
// comes back in the row's place when it goes: one cross-fade in the card, what goes and what comes
// fully opaque between them in every frame, never a moment with neither. Under Reduce Motion the
// header, the card and the sections below take their new words and places in one step: as the
// change is made where the card grows, once the row has faded where it closes.
TEST_F(CompanySettingsTest, TheNoteAndTheFirstInvitationCrossFadeInTheCard)
{
    auto* form = &showAdminWith({});
    const QWidget* leave = form->section("leave");
    const auto reload = [this](const std::vector<Invitation>& invitations) {
        start(model->store()->loadCompanyMembers());
        run();
        answerMembers();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/invitations", 200,
                                       bodyOf("invitations", invitations)));
        run();
    };
    // How opaque the note, the row and the picture of the one that goes are drawn together.
    const auto seen = [form] {
        double opacity = 0;
        for (const QWidget* picture : form->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
            if (picture->isVisible()) opacity += drawnOpacity(*picture);
        for (const QLabel* label : form->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == QStringLiteral("No invitations are waiting."))
                opacity += drawnOpacity(*label);
        for (const QWidget* row : form->findChildren<QWidget*>(QStringLiteral("pendingInvitation")))
            if (row->isVisible()) opacity += drawnOpacity(*row);
        return opacity;
    };
    for (const bool reduce : {false, true}) {
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        for (const bool comes : {true, false}) {
            SCOPED_TRACE(std::string(reduce ? "reduce motion, " : "full motion, ") + (comes ? "comes" : "goes"));
            settle();
            const QWidget* card = form->section("pending");
            std::vector<int> heights, below;
            std::vector<bool> counted;
            const std::vector<Invitation> after = comes ? std::vector{invitation40()} : std::vector<Invitation>{};
            const auto findings = watchChange(host, *executor, [&] { reload(after); }, [&] {
                EXPECT_GT(seen(), 0.9) << "frame " << heights.size();
                heights.push_back(drawnPart(*card).drawn.height());
                below.push_back(drawnPart(*leave).drawn.top());
                const auto labels = form->findChildren<QLabel*>();
                counted.push_back(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
                    return label->text() == QStringLiteral("Pending invitations \u00B7 1");
                }));
            }, reduce);
            EXPECT_EQ(findings, std::vector<std::string>{});
            ASSERT_GT(heights.size(), 4u);
            EXPECT_EQ(counted[1], comes) << "the header tells the count as the change is made";
            if (!reduce) continue;
            int steps = 0;
            std::size_t at = 0;
            for (std::size_t frame = 1; frame < heights.size(); ++frame)
                if (heights[frame] != heights[frame - 1] || below[frame] != below[frame - 1]) {
                    ++steps;
                    at = frame;
                }
            EXPECT_EQ(steps, 1) << "from " << heights.front() << " to " << heights.back();
            if (comes) EXPECT_EQ(at, 1u) << "the card grows as the change is made";
        }
    }
}

TEST_F(CompanySettingsTest, TheBriefEmailSwitchSendsOnceAndFallsBackAfterAFailure)
{
    auto& page = show(CompanyRole::admin);
    auto* form = page.form();
    ASSERT_TRUE(form->section("briefEmail")->isVisibleTo(&host));
    EXPECT_TRUE(form->briefEmailSwitch()->isChecked());
    form->briefEmailSwitch()->click();
    form->switchBriefEmail(false);
    run();
    EXPECT_EQ(form->briefEmailPending(), false);
    EXPECT_FALSE(form->briefEmailSwitch()->isEnabled());
    EXPECT_EQ(sent(HTTPMethod::patch, "companies/3"), 1u);
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/3", 500));
    run();
    EXPECT_FALSE(form->briefEmailPending());
    EXPECT_TRUE(form->briefEmailSwitch()->isChecked());
    EXPECT_TRUE(form->briefEmailSwitch()->isEnabled());
}

TEST_F(CompanySettingsTest, TheSampleDataRefusesEveryChangeInPlace)
{
    start(model->enterSampleData(false));
    run();
    auto& page = showPage();
    run();
    auto* form = page.form();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->section("sampleNote")->isVisibleTo(&host));
    // The sample company's people with their several roles, and its invitations.
    EXPECT_EQ(form->findChildren<QWidget*>("memberRow").size(), 4u);
    EXPECT_EQ(form->findChildren<QWidget*>("pendingInvitation").size(), 2u);
    EXPECT_EQ(form->findChildren<QWidget*>("acceptedInvitation").size(), 2u);

    form->setName("Larkfield Labs");
    form->rename();
    run();
    EXPECT_FALSE(form->renaming());
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("Larkfield Labs"));
    ASSERT_FALSE(model->toasts().empty());
    EXPECT_EQ(model->toasts().back().symbol, "lock");

    form->setEmail("ana@example.com");
    form->sendInvitation();
    run();
    EXPECT_FALSE(form->inviting());
    EXPECT_FALSE(form->issued());
    EXPECT_EQ(form->emailField()->text(), QStringLiteral("ana@example.com"));
}

} // namespace
} // namespace kestrove::test
