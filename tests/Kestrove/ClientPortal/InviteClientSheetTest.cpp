#include "Kestrove/ClientPortal/InviteClientSheet.h"
#include "Kestrove/ClientPortal/SeeInConcourseLink.h"

#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Company/InvitationCard.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Company/InvitationTestSupport.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/SheetFrames.h"
#include "tests/Kestrove/Setup/SetupSheetTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/LocalFileSvg.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace kestrove::test {
namespace {

using app::InvitationCard;
using app::InviteClientSheet;

constexpr const char* clientPeoplePath = "projects/12/client_people";
constexpr const char* clientLogoPath = "projects/12/concourse/logo";

ProjectConcourse clientSheetPortal(bool open, std::size_t people, std::optional<std::string> client = "Larkfield")
{
    ProjectConcourse portal;
    portal.open = open;
    portal.concourseOn = true;
    portal.clientCompanyName = std::move(client);
    for (std::size_t i = 0; i < people; ++i) {
        ClientPerson person;
        person.id = static_cast<std::int64_t>(40 + i);
        person.name = "Person " + std::to_string(i);
        portal.clientPeople.push_back(person);
    }
    return portal;
}

ConcourseBrand clientSheetBrand(std::optional<std::string> colour, bool logo = false)
{
    ConcourseBrand brand;
    brand.name = "Northwind";
    brand.colour = std::move(colour);
    brand.signsAs = ConcourseSignature::team;
    if (logo) {
        brand.logoURL = URL{"https://files.example.com/logo.png"};
        brand.logoFilename = "logo.png";
    }
    return brand;
}

std::string clientSheetPNG(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

TEST(InviteClientSheetModel, TheSignAndSubtitleFollowTheClientAndWhetherThePortalIsOpen)
{
    struct Case {
        const char* what;
        ProjectConcourse portal;
        const char* sign;
        const char* subtitle;
    };
    const Case cases[] = {
        {"open, nobody yet", clientSheetPortal(true, 0), "Beacon · Larkfield", "No one from Larkfield can see it yet."},
        {"open, one person", clientSheetPortal(true, 1), "Beacon · Larkfield", "1 person from Larkfield can see it now."},
        {"open, three people", clientSheetPortal(true, 3), "Beacon · Larkfield",
         "3 people from Larkfield can see it now."},
        {"closed", clientSheetPortal(false, 2), "Beacon · Larkfield", "Their email goes when you open Beacon."},
        {"blank client name", clientSheetPortal(false, 0, "   "), "Beacon", "Their email goes when you open Beacon."},
        {"no client name", clientSheetPortal(false, 0, std::nullopt), "Beacon", "Their email goes when you open Beacon."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::inviteClientHeading("Beacon", c.portal), (app::InviteClientHeading{c.sign, c.subtitle}));
    }
    EXPECT_FALSE(app::inviteClientCanSend(" \n", "cy@larkfield.example", false));
    EXPECT_FALSE(app::inviteClientCanSend("Cy", "cy@larkfield.example", true));
    EXPECT_TRUE(app::inviteClientCanSend(" Cy ", "cy@larkfield.example", false));
    EXPECT_EQ(app::inviteClientToast("Cy", std::nullopt), "Invited Cy.");
    EXPECT_EQ(app::inviteClientToast("Cy", false), "Added Cy. Their invite goes when you open it.");
}

TEST(InvitationCardModel, TheButtonColourAndTheLogoFrame)
{
    EXPECT_EQ(app::invitationCardButtonColour("1f6feb"), "#1F6FEB") << "lower case, without the #";
    EXPECT_EQ(app::invitationCardButtonColour(" #A1B2C3 "), "#A1B2C3");
    EXPECT_EQ(app::invitationCardButtonColour(""), "#C9CDD6");
    EXPECT_EQ(app::invitationCardButtonColour("#12345"), "#C9CDD6");
    EXPECT_EQ(app::invitationCardButtonColour(std::nullopt), "#C9CDD6");

    EXPECT_EQ(app::invitationCardLogoSize(QSizeF(200, 100)), QSizeF(36, 18));
    EXPECT_EQ(app::invitationCardLogoSize(QSizeF(1000, 100)), QSizeF(90, 18)) << "capped";
    EXPECT_EQ(app::invitationCardLogoSize(QSizeF(10, 0)), QSizeF(18, 18));

    auto brand = clientSheetBrand("#000000", true);
    EXPECT_EQ(app::invitationCardLogoKey(brand, 3), "https://files.example.com/logo.png-logo.png-3");
    EXPECT_EQ(app::invitationCardLogoKey(clientSheetBrand("#000000"), 0), "--0");
}

class InviteClientSheetTest : public SetupSheetTest {
protected:
    void withPortal(std::optional<ProjectConcourse> portal)
    {
        enterWorkspace(9, 3, CompanyRole::admin);
        ProjectDetail project;
        project.id = 12;
        project.name = "Beacon";
        IdTable<ProjectDetail> details;
        details[12] = project;
        model->store()->setProjectDetails(details);
        if (portal) {
            IdTable<ProjectConcourse> portals;
            portals[12] = *portal;
            model->store()->setProjectConcourse(portals);
        }
    }
    void fill(InviteClientSheet& sheet)
    {
        QTest::keyClicks(sheet.nameField(), QStringLiteral("Cy Moss"));
        QTest::keyClicks(sheet.emailField(), QStringLiteral("cy@larkfield.example"));
    }
};

TEST_F(InviteClientSheetTest, WithoutPortalSettingsOnlyTheFieldsShowAndSuccessSaysInvited)
{
    withPortal(std::nullopt);
    auto& sheet = open<InviteClientSheet>(std::int64_t{12});
    EXPECT_EQ(sheet.title(), nullptr);
    EXPECT_EQ(sheet.card(), nullptr);
    EXPECT_EQ(sheet.sendButton()->text(), QStringLiteral("Send invite"));
    fill(sheet);
    sheet.sendButton()->click();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, clientPeoplePath, 201,
                                   R"({"client_person":{"id":50,"name":"Cy Moss","email_address":"cy@larkfield.example"}})"));
    run();
    answerReloads();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Invited Cy Moss."});
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(InviteClientSheetTest, AClosedProjectRefusalShowsAtTheBottomAndEitherFieldClearsIt)
{
    auto portal = clientSheetPortal(true, 1);
    portal.brand = clientSheetBrand("#1F6FEB");
    withPortal(portal);
    auto& sheet = open<InviteClientSheet>(std::int64_t{12});
    ASSERT_NE(sheet.title(), nullptr);
    EXPECT_NE(sheet.seeInConcourse(), nullptr);
    ASSERT_NE(sheet.card(), nullptr);
    EXPECT_EQ(sheet.card()->headline()->text(), QStringLiteral("See what we are doing on Beacon."));
    EXPECT_EQ(sheet.card()->message()->text().left(24), QStringLiteral("The Northwind team invit"));

    for (QLineEdit* typed : {sheet.nameField(), sheet.emailField()}) {
        sheet.nameField()->clear();
        sheet.emailField()->clear();
        fill(sheet);
        sheet.send();
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::post, clientPeoplePath, 422,
                                       refusalAnswer("project_closed", "Beacon is closed.")));
        run();
        EXPECT_TRUE(sheet.inviteRefusal()->isVisibleTo(&sheet));
        EXPECT_EQ(sheet.inviteRefusal()->message(), QStringLiteral("Beacon is closed."));
        EXPECT_TRUE(toastTexts().empty());
        QTest::keyClicks(typed, QStringLiteral("x"));
        EXPECT_FALSE(sheet.inviteRefusal()->isVisibleTo(&sheet));
    }
}

// The refusal's message comes above the buttons and goes as a field is typed in: the sheet's bottom
// edge and the Send button glide both ways.
TEST_F(InviteClientSheetTest, ARefusalsMessageThatComesAndGoesTakesTheSheetsHeightOnTheCurve)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    withPortal(std::nullopt);
    auto& sheet = open<InviteClientSheet>(std::int64_t{12});
    fill(sheet);
    sheet.send();
    run();
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    AnimationClock animations{*executor};
    const int calm = sheet.height();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, clientPeoplePath, 422,
                                   refusalAnswer("project_closed", "Beacon is closed.")));
    run();
    ASSERT_TRUE(sheet.inviteRefusal()->isVisibleTo(&sheet));
    const auto coming = watchSheetFrames(sheet, *sheet.sendButton(), *executor, animations);
    EXPECT_EQ(coming.heights.front(), calm) << "it starts at the height it was drawn";
    EXPECT_GT(coming.heights.back(), calm);
    EXPECT_TRUE(glidesAlong(coming.heights));
    EXPECT_TRUE(glidesAlong(coming.tops));

    QTest::keyClicks(sheet.nameField(), QStringLiteral("x"));
    const auto going = watchSheetFrames(sheet, *sheet.sendButton(), *executor, animations);
    EXPECT_EQ(going.heights.front(), coming.heights.back()) << "it goes from where it stood";
    EXPECT_EQ(going.heights.back(), calm);
    EXPECT_TRUE(glidesAlong(going.heights));
    EXPECT_TRUE(glidesAlong(going.tops));
}

TEST_F(InviteClientSheetTest, TheTitleIsAHeadingAndTheCardIsReadAsOnePiece)
{
    auto portal = clientSheetPortal(true, 1);
    portal.brand = clientSheetBrand("#1F6FEB");
    withPortal(portal);
    auto& sheet = open<InviteClientSheet>(std::int64_t{12});
    auto* title = sheet.findChild<QWidget*>(QStringLiteral("inviteClientTitle"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(sheet.card(), nullptr);
    // The sheet is named by the title, heard once as it opens: the heading goes on from there.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&sheet)->text(QAccessible::Name),
              QStringLiteral("Invite your client."));
    EXPECT_EQ(accessibleReading(*title), "heading: 1 person from Larkfield can see it now.") << accessibleReading(*title);
    const std::string card = accessibleReading(*sheet.card());
    EXPECT_EQ(card, "text: " + sheet.card()->accessibleName().toStdString() + ", children not read");
    EXPECT_NE(card.find("See what we are doing on Beacon."), std::string::npos) << card;
}

TEST_F(InviteClientSheetTest, TheFieldsAreFilledWithTheFieldBackgroundInEitherAppearance)
{
    withPortal(std::nullopt);
    auto& sheet = open<InviteClientSheet>(std::int64_t{12});
    const struct {
        Appearance appearance;
        const char* fill;
    } cases[] = {{Appearance::light, "#F2F2F0"}, {Appearance::dark, "#1E1F22"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        app::forceAppearance(sheet, c.appearance);
        for (QLineEdit* field : {sheet.nameField(), sheet.emailField()}) {
            QWidget& frame = *field->parentWidget();
            const QImage image = frame.grab().toImage();
            EXPECT_EQ(image.pixelColor(image.width() - 4, image.height() / 2).name(QColor::HexRgb).toUpper(),
                      QString::fromLatin1(c.fill));
        }
    }
}

TEST_F(InviteClientSheetTest, ARefusalOfThePortalGoesToAToastAndLeavesNothingInTheSheet)
{
    withPortal(clientSheetPortal(false, 0));
    auto& sheet = open<InviteClientSheet>(std::int64_t{12});
    EXPECT_EQ(sheet.sendButton()->text(), QStringLiteral("Invite"));
    EXPECT_EQ(sheet.seeInConcourse(), nullptr);
    fill(sheet);
    sheet.send();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, clientPeoplePath, 422,
                                   refusalAnswer("concourse_off", "The client portal is off.")));
    run();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"The client portal is off."});
    EXPECT_FALSE(sheet.refusal());
    EXPECT_FALSE(sheet.sending());
    EXPECT_EQ(sheet.nameField()->text(), QStringLiteral("Cy Moss"));
}

TEST_F(InviteClientSheetTest, TheHeadingAndTheButtonFollowThePortalAsTheStoreChanges)
{
    withPortal(std::nullopt);
    auto& sheet = open<InviteClientSheet>(std::int64_t{12});
    EXPECT_EQ(sheet.title(), nullptr);
    EXPECT_EQ(sheet.sendButton()->text(), QStringLiteral("Send invite"));
    IdTable<ProjectConcourse> portals;
    portals[12] = clientSheetPortal(false, 0);
    model->store()->setProjectConcourse(portals);
    ASSERT_NE(sheet.title(), nullptr);
    EXPECT_TRUE(sheet.findChild<QLabel*>(QStringLiteral("inviteClientTitle"))
                    ->text()
                    .contains(QStringLiteral("Their email goes when you open Beacon.")));
    EXPECT_EQ(sheet.sendButton()->text(), QStringLiteral("Invite"));
    const QPointer<QLabel> title(sheet.findChild<QLabel*>(QStringLiteral("inviteClientTitle")));
    portals[12] = clientSheetPortal(true, 1);
    model->store()->setProjectConcourse(portals);
    EXPECT_EQ(sheet.findChild<QLabel*>(QStringLiteral("inviteClientTitle")), title.data())
        << "the same heading says the new subtitle";
    EXPECT_TRUE(sheet.findChild<QLabel*>(QStringLiteral("inviteClientTitle"))
                    ->text()
                    .contains(QStringLiteral("can see it now.")));
    EXPECT_TRUE(title->accessibleName().endsWith(QStringLiteral("can see it now."))) << "heard as it now reads";
    EXPECT_EQ(sheet.sendButton()->text(), QStringLiteral("Send invite"));
}

TEST_F(InviteClientSheetTest, WhatTheyGetComesWithThePortalsBrandAndFollowsIt)
{
    withPortal(std::nullopt);
    auto& sheet = open<InviteClientSheet>(std::int64_t{12});
    EXPECT_EQ(sheet.card(), nullptr);
    IdTable<ProjectConcourse> portals;
    portals[12] = clientSheetPortal(false, 0);
    model->store()->setProjectConcourse(portals);
    EXPECT_EQ(sheet.card(), nullptr) << "no brand yet";

    portals[12].brand = clientSheetBrand("#1F6FEB");
    model->store()->setProjectConcourse(portals);
    ASSERT_NE(sheet.card(), nullptr);
    EXPECT_TRUE(sheet.card()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.card()->headline()->text(), QStringLiteral("See what we are doing on Beacon."));
    EXPECT_EQ(sheet.seeInConcourse(), nullptr) << "closed to its client";

    // Opened to one client person: the link comes beside the card that stays.
    const QPointer<QWidget> card(sheet.card());
    portals[12].open = true;
    portals[12].clientPeople = clientSheetPortal(true, 1).clientPeople;
    model->store()->setProjectConcourse(portals);
    EXPECT_EQ(sheet.card(), card.data());
    ASSERT_NE(sheet.seeInConcourse(), nullptr);
    EXPECT_TRUE(sheet.seeInConcourse()->isVisibleTo(&sheet));

    portals[12].open = true;
    portals[12].clientPeople = clientSheetPortal(true, 1).clientPeople;
    portals[12].clientFacingName = "Beacon app";
    model->store()->setProjectConcourse(portals);
    ASSERT_NE(sheet.card(), nullptr);
    EXPECT_EQ(sheet.card()->headline()->text(), QStringLiteral("See what we are doing on Beacon app."));
    ASSERT_NE(sheet.seeInConcourse(), nullptr);
    EXPECT_TRUE(sheet.seeInConcourse()->isVisibleTo(&sheet));

    portals[12].brand.reset();
    model->store()->setProjectConcourse(portals);
    EXPECT_EQ(sheet.card(), nullptr);
    EXPECT_EQ(sheet.seeInConcourse(), nullptr);
}

TEST_F(InviteClientSheetTest, EscapeWaitsForTheSendAndARefusalAfterTheSheetWentIsStillShown)
{
    withPortal(clientSheetPortal(true, 0));
    auto& sheet = open<InviteClientSheet>(std::int64_t{12});
    fill(sheet);
    QTest::keyClick(sheet.emailField(), Qt::Key_Return);
    run();
    ASSERT_TRUE(sheet.sending()) << "Return sends";
    EXPECT_EQ(transport->requests(HTTPMethod::post, clientPeoplePath).size(), 1u);
    QTest::keyClick(sheet.emailField(), Qt::Key_Escape);
    EXPECT_TRUE(sheet.isVisible()) << "Escape waits while the invitation is sent";
    ASSERT_TRUE(transport->respond(HTTPMethod::post, clientPeoplePath, 422,
                                   refusalAnswer("on_the_team", "Cy is on the team.")));
    run();
    EXPECT_TRUE(sheet.emailRefusal()->isVisibleTo(&sheet));
    EXPECT_TRUE(toastTexts().empty());

    sheet.send();
    run();
    delete &sheet;
    ASSERT_TRUE(transport->respond(HTTPMethod::post, clientPeoplePath, 422,
                                   refusalAnswer("on_the_team", "Cy is on the team.")));
    run();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Cy is on the team."}) << "no sheet to show it in";
}

TEST_F(InviteClientSheetTest, TheCardLoadsTheLogoOnlyWhenThereIsOneAndAgainAfterAnUpload)
{
    withPortal(std::nullopt);
    app::InvitationCard plain(*model, 12, clientSheetBrand("1f6feb"), "Beacon", "Ada", window.get());
    window->show();
    plain.show();
    run();
    EXPECT_TRUE(transport->requests(HTTPMethod::get, clientLogoPath).empty()) << "no address, no request";
    EXPECT_FALSE(plain.logoLabel()->isVisibleTo(&plain));

    app::InvitationCard card(*model, 12, clientSheetBrand("1f6feb", true), "Beacon", "Ada", window.get());
    card.show();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, clientLogoPath, 200, clientSheetPNG(200, 100)));
    run();
    EXPECT_FALSE(card.logo().isNull());
    EXPECT_EQ(card.logoLabel()->size(), QSize(36, 18));

    model->store()->setConcourseLogoVersion(model->store()->concourseLogoVersion() + 1);
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, clientLogoPath, 200, "not an image"));
    run();
    EXPECT_TRUE(card.logo().isNull()) << "bytes that are no image leave the name alone";
    EXPECT_TRUE(toastTexts().empty());
    EXPECT_EQ(transport->requests(HTTPMethod::get, clientLogoPath).size(), 2u);
}

// A logo is drawn from its own bytes: an SVG that names a picture on this computer draws none of it.
TEST_F(InviteClientSheetTest, ALogoNamingAFileOfThisComputerDrawsNoneOfIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("red.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(redPNG());
    file.close();
    withPortal(std::nullopt);
    app::InvitationCard card(*model, 12, clientSheetBrand("1f6feb", true), "Beacon", "Ada", window.get());
    window->show();
    card.show();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, clientLogoPath, 200,
                                   svgDrawing("xlink:href=\"" + file.fileName().toStdString() + "\"")));
    run();
    EXPECT_FALSE(drawsRed(card.logo()));
}

} // namespace
} // namespace kestrove::test
