#include "Kestrove/Shell/SignInForm.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/PicturedPart.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/FocusTold.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "tests/Kestrove/Platform/AccessibilityAudit.h"
#include "tests/Kestrove/Shell/WatchChange.h"


#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Platform/BusyHold.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QAccessible>
#include <QFontMetricsF>
#include <QImage>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>

namespace kestrove::test {
namespace {

using app::SignInMode;
using namespace std::chrono_literals;

// A link to another face pressed by a click or from the keyboard, and the field that face starts on.
struct FaceSwitch {
    const char* name;
    SignInMode from;
    const char* link;
    const char* field;
    bool byKey;
};

const FaceSwitch faceSwitches[] = {
    {"create an account, clicked", SignInMode::signIn, "switchMode", "name", false},
    {"create an account, from the keyboard", SignInMode::signIn, "switchMode", "name", true},
    {"back to sign in, clicked", SignInMode::createAccount, "switchMode", "email", false},
    {"back to sign in, from the keyboard", SignInMode::createAccount, "switchMode", "email", true},
    {"forgot password, clicked", SignInMode::signIn, "forgotPassword", "email", false},
};

using FocusCame = std::vector<std::pair<std::string, Qt::FocusReason>>;

// Every view the focus comes to while it is watched, with the reason it came by.
class FocusComing final : public QObject {
public:
    FocusComing() { qApp->installEventFilter(this); }
    ~FocusComing() override { qApp->removeEventFilter(this); }
    FocusCame came;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            came.emplace_back(watched->objectName().toStdString(), static_cast<QFocusEvent*>(event)->reason());
        return false;
    }
};

std::string errorBody(std::string_view code, std::string_view message, std::string_view details = "{}")
{
    return "{\"error\":{\"code\":\"" + std::string(code) + "\",\"message\":\"" + std::string(message) +
           "\",\"details\":" + std::string(details) + "}}";
}

class SignInFormTest : public AppSessionTest {
protected:
    std::unique_ptr<app::SignInForm> form;

    void SetUp() override
    {
        AppSessionTest::SetUp();
        model->setPhase(app::AppPhase::signedOut);
        makeForm();
    }
    void TearDown() override
    {
        form.reset();
        AppSessionTest::TearDown();
    }

    void makeForm()
    {
        form = std::make_unique<app::SignInForm>(*model);
        form->resize(400, 900);
        form->show();
        // A turn on screen: what the form shows in the turn it came it shows at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }

    // A name that a part of every face carries (the link to another face) is the shown face's.
    template <class W = QWidget>
    W* find(const char* name) const
    {
        const auto found = form->findChildren<W*>(QString::fromLatin1(name));
        EXPECT_FALSE(found.isEmpty()) << name;
        for (auto* widget : found)
            if (widget->isVisibleTo(form.get())) return widget;
        return found.isEmpty() ? nullptr : found.front();
    }
    bool shows(const char* name) const
    {
        const auto* widget = find(name);
        return widget->isVisibleTo(form.get());
    }
    std::string text(const char* label) const { return find<QLabel>(label)->text().toStdString(); }
    // The words a button shows, which a countdown draws past its text.
    std::string buttonText(const char* button) const
    {
        auto* found = find<QPushButton>(button);
        if (auto* styled = qobject_cast<app::StyledButton*>(found)) return styled->shownText().toStdString();
        return found->text().toStdString();
    }
    void type(const char* field, const QString& text) const { QTest::keyClicks(find<QLineEdit>(field), text); }
    void click(const char* button) const
    {
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
        executor->runUntilIdle();
    }
    // A new company's registration, refused on the address, the password and the terms.
    void refusedRegistration()
    {
        type("name", "Ada");
        type("email", "ada@example.com");
        type("password", "short");
        type("companyName", "Acme");
        click("submit");
        EXPECT_TRUE(transport->respond(
            HTTPMethod::post, "registration", 422,
            errorBody("invalid", "Invalid.", R"({"email_address":["has already been taken"],"password":["is too short"],"terms":"must be accepted"})")));
        run();
    }
    // The face `change` names shown, its link given the keyboard by what presses it and pressed;
    // what the focus came to meanwhile, and what a screen reader was told it went to.
    std::pair<FocusCame, std::vector<QObject*>> switchFace(const FaceSwitch& change)
    {
        model->setSignInMode(change.from);
        makeForm();
        auto* link = find<QPushButton>(change.link);
        EXPECT_TRUE(keyboardTo(*link));
        if (!change.byKey) {
            link->clearFocus();
            link->setFocus(Qt::MouseFocusReason);
        }
        FocusComing coming;
        const auto told = focusToldWhile([&] {
            if (change.byKey)
                QTest::keyClick(link, Qt::Key_Space);
            else
                click(change.link);
        });
        return {coming.came, told};
    }
    // The countdown redraws on the executor's clock; the reset request is stamped by the wall's.
    void wait(Duration by)
    {
        wall->advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(by));
        advance(by);
    }
};

TEST_F(SignInFormTest, SubmitIsOfferedOnceTheFaceHasWhatItNeeds)
{
    struct Case {
        const char* name;
        SignInMode mode;
        // Text typed into each field in turn; "joinWithCode" picks that choice instead.
        std::vector<std::pair<const char*, QString>> typed;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"sign in: spaces count as an address", SignInMode::signIn, {{"email", "  "}, {"password", "p"}}, true},
        {"sign in: no password", SignInMode::signIn, {{"email", "ada@example.com"}}, false},
        {"create: a blank name", SignInMode::createAccount,
         {{"name", "  "}, {"email", "a"}, {"password", "p"}, {"companyName", "Acme"}}, false},
        {"create: a new company", SignInMode::createAccount,
         {{"name", "Ada"}, {"email", "a"}, {"password", "p"}, {"companyName", "Acme"}}, true},
        {"create: joining decides by the code", SignInMode::createAccount,
         {{"name", "Ada"}, {"email", "a"}, {"password", "p"}, {"companyName", "Acme"}, {"joinWithCode", ""}}, false},
        {"create: joining with a code", SignInMode::createAccount,
         {{"name", "Ada"}, {"email", "a"}, {"password", "p"}, {"joinWithCode", ""}, {"invitationCode", "ABCD"}}, true},
        {"forgot: a blank address", SignInMode::forgotPassword, {{"email", "  "}}, false},
        {"forgot: an address", SignInMode::forgotPassword, {{"email", "ada@example.com"}}, true},
        {"reset: a code of punctuation", SignInMode::resetPassword, {{"resetCode", "--"}, {"newPassword", "n"}}, false},
        {"reset: a lower-case code", SignInMode::resetPassword, {{"resetCode", "ab-12"}, {"newPassword", "n"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->setSignInMode(c.mode);
        makeForm();
        EXPECT_FALSE(find<QPushButton>("submit")->isEnabled()) << "nothing typed yet";
        for (const auto& [field, value] : c.typed) {
            ASSERT_TRUE(shows(field)) << field;
            if (std::string_view(field) == "joinWithCode")
                click(field);
            else
                type(field, value);
        }
        EXPECT_EQ(find<QPushButton>("submit")->isEnabled(), c.enabled);
    }
}

// "How to start" names the two choices only: Orca says a group's name as focus enters it, so the
// field under the choices would be heard as if it were one of them.
TEST_F(SignInFormTest, HowToStartNamesTheChoicesAndNotTheFieldUnderThem)
{
    model->setSignInMode(SignInMode::createAccount);
    makeForm();
    const auto groupsOf = [](QWidget* widget) {
        std::vector<std::string> names;
        for (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget)->parent(); face;
             face = face->parent())
            if (face->role() == QAccessible::Grouping) names.push_back(face->text(QAccessible::Name).toStdString());
        return names;
    };
    for (const char* choice : {"startNewCompany", "joinWithCode"})
        EXPECT_EQ(groupsOf(find(choice)), std::vector<std::string>{"How to start"}) << choice;
    EXPECT_EQ(groupsOf(find("companyName")), std::vector<std::string>{});
    click("joinWithCode");
    EXPECT_EQ(groupsOf(find("invitationCode")), std::vector<std::string>{});
}

// The first frame is the face as it is: a field the face hides is not there, not fading away.
TEST_F(SignInFormTest, TheFirstFrameHoldsOnlyItsFacesFields)
{
    for (const char* hidden : {"server", "error"})
        EXPECT_FALSE(find(hidden)->isVisibleTo(form.get())) << hidden;
    for (auto* widget : form->findChildren<QWidget*>())
        EXPECT_EQ(widget->graphicsEffect(), nullptr) << widget->objectName().toStdString();
    EXPECT_TRUE(shows("email"));
}

TEST_F(SignInFormTest, AFailedSignInShowsTheServersMessageAndAnUnreachableServerBringsTheServerField)
{
    type("email", "ada@example.com");
    type("password", "secret");
    EXPECT_FALSE(shows("server"));
    click("submit");
    EXPECT_EQ(buttonText("submit"), "Signing in");
    EXPECT_FALSE(app::looksEnabled(*find<QPushButton>("submit"))) << "busy: it keeps the keyboard if it has it";
    ASSERT_TRUE(transport->fail(HTTPMethod::post, "session", "no route"));
    run();
    EXPECT_EQ(text("error"), "app.example.test could not be reached. Check the address and that the API is running.");
    EXPECT_TRUE(shows("server"));
    EXPECT_EQ(find<QLineEdit>("server")->text().toStdString(), builtInServer);
    EXPECT_EQ(buttonText("submit"), "Sign in");
    EXPECT_EQ(find<QLineEdit>("password")->text(), QStringLiteral("secret"));

    click("submit");
    EXPECT_FALSE(shows("error")) << "a new request clears the last message";
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "session", 401, errorBody("invalid_credentials", "Wrong.")));
    run();
    EXPECT_EQ(text("error"), "Wrong.");
    EXPECT_TRUE(shows("server")) << "once shown, the field stays";

    // A bare host name has no scheme: nothing is sent.
    find<QLineEdit>("server")->clear();
    type("server", "localhost");
    const auto sent = transport->requests().size();
    click("submit");
    EXPECT_EQ(text("error"), "Enter a server address such as " + std::string(builtInServer) + ".");
    EXPECT_EQ(transport->requests().size(), sent);
    EXPECT_TRUE(find<QPushButton>("submit")->isEnabled());
}

// The message lines keep the form's own curve whatever Reduce Motion says: a refusal fades in over
// 0.18 s on (0.16, 1, 0.3, 1), most of the way there within three frames and not yet whole after
// nine, where the short ease-in-out would be a third of the way and done; the line itself only fades.
TEST_F(SignInFormTest, ARefusalFadesInOnTheFormsCurveUnderReduceMotionToo)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "with motion");
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        makeForm();
        type("email", "ada@example.com");
        type("password", "secret");
        click("submit");
        stepMotions(*form, 1);
        QWidget* line = find("error")->parentWidget();
        std::vector<double> opacities;
        std::vector<int> tops;
        const auto found = watchChange(
            *form, *executor,
            [&] {
                ASSERT_TRUE(transport->respond(HTTPMethod::post, "session", 401, errorBody("invalid_credentials", "Wrong.")));
                run();
            },
            [&] {
                if (!line->isVisible()) return;
                opacities.push_back(drawnOpacity(*line));
                tops.push_back(app::LayoutMotion::drawnAt(*line).y());
            },
            reduced);
        EXPECT_EQ(found, std::vector<std::string>{});
        ASSERT_GT(opacities.size(), 10u);
        EXPECT_GT(opacities[3], 0.6) << ::testing::PrintToString(opacities);
        EXPECT_LT(opacities[9], 1) << ::testing::PrintToString(opacities);
        EXPECT_EQ(opacities.back(), 1);
        EXPECT_EQ(std::count(tops.begin(), tops.end(), tops.back()), static_cast<long>(tops.size()))
            << "the line stands where it ends: " << ::testing::PrintToString(tops);
    }
}

// While signing in, the button turns the app's spinner before its words: the spinner fades in as
// the words cross-fade, the old ones standing where they stood and the new ones where the row,
// spinner and words, centres them; when the answer comes both go back the same way.
TEST_F(SignInFormTest, WhileSigningInTheButtonTurnsTheSpinnerBeforeWordsThatCrossFadeInPlace)
{
    AnimationClock animations{*executor};
    const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(false, QApplication::instance());
    auto* button = find<app::StyledButton>("submit");
    type("email", "ada@example.com");
    type("password", "secret");
    EXPECT_EQ(app::leadingRoomOf(*button), 0);
    click("submit");
    auto* spinner = button->findChild<app::ProgressSpinner*>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisibleTo(button));
    EXPECT_TRUE(spinner->turning());
    EXPECT_EQ(app::motionLookOf(*spinner).opacity, 0) << "it fades in";
    const auto fade = app::labelFadeOf(*button);
    ASSERT_TRUE(fade) << "the words cross-fade";
    EXPECT_EQ(fade->from.toStdString(), "Sign in");
    EXPECT_EQ(fade->fromLeading, 0) << "the old words stay centred alone";
    EXPECT_EQ(buttonText("submit"), "Signing in");
    // The spinner and the new words are centred together in the button.
    // Drawn once, the row puts the spinner in its room.
    QApplication::processEvents();
    const double row = app::leadingRoomOf(*button) + QFontMetricsF(button->font()).horizontalAdvance(button->text());
    EXPECT_NEAR(spinner->x(), (button->width() - row) / 2, 1);
    EXPECT_NEAR(spinner->geometry().center().y(), button->rect().center().y(), 1);
    stepMotions(*form, 0.5);
    EXPECT_GT(app::motionLookOf(*spinner).opacity, 0);
    EXPECT_LT(app::motionLookOf(*spinner).opacity, 1);
    ASSERT_TRUE(app::labelFadeOf(*button));
    EXPECT_GT(app::labelFadeOf(*button)->progress, 0);
    stepMotions(*form, 1);
    EXPECT_EQ(app::motionLookOf(*spinner), app::MotionLook{});
    EXPECT_FALSE(app::labelFadeOf(*button));

    ASSERT_TRUE(transport->respond(HTTPMethod::post, "session", 401, errorBody("invalid_credentials", "Wrong.")));
    run();
    EXPECT_EQ(buttonText("submit"), "Sign in");
    EXPECT_FALSE(spinner->isVisibleTo(button));
    EXPECT_FALSE(spinner->turning());
    ASSERT_TRUE(app::labelFadeOf(*button));
    EXPECT_EQ(app::labelFadeOf(*button)->fromLeading, spinner->width() + 6) << "the old words keep the spinner's room";
    QPointer<QWidget> going = leavingPicture(*button);
    ASSERT_TRUE(going) << "the spinner fades out where it stood";
    EXPECT_EQ(going->geometry(), spinner->geometry());
    EXPECT_TRUE(goneAfterMotions(*form, going));
}

TEST_F(SignInFormTest, RegistrationMessagesShowUnderTheirFieldsUntilTheFieldIsEdited)
{
    click("switchMode");
    ASSERT_EQ(model->signInMode(), SignInMode::createAccount);
    EXPECT_EQ(text("title"), "Create account");
    refusedRegistration();
    EXPECT_EQ(text("emailMessage"), "Email address has already been taken.");
    EXPECT_EQ(text("passwordMessage"), "Password is too short.");
    EXPECT_TRUE(shows("emailMessage"));
    EXPECT_TRUE(shows("passwordMessage"));
    EXPECT_FALSE(shows("nameMessage"));
    EXPECT_EQ(text("error"), "Terms must be accepted.");

    type("email", "x");
    EXPECT_FALSE(shows("emailMessage"));
    EXPECT_TRUE(shows("passwordMessage"));
    EXPECT_TRUE(shows("error")) << "editing never clears the error line";

    // Another face: every message goes, the typed text stays.
    click("switchMode");
    EXPECT_EQ(model->signInMode(), SignInMode::signIn);
    EXPECT_FALSE(shows("error"));
    // Its picture fades out where it stood, with its words.
    EXPECT_TRUE(leavingPicture(*form));
    EXPECT_EQ(text("error"), "Terms must be accepted.");
    EXPECT_EQ(find<QLineEdit>("email")->text(), QStringLiteral("ada@example.comx"));
    click("switchMode");
    EXPECT_FALSE(shows("passwordMessage"));
    EXPECT_EQ(find<QLineEdit>("companyName")->text(), QStringLiteral("Acme"));
}

// What the form refuses appears while the focus stays where it was: it is told once, the lines of
// one answer together in the order they stand, and each field says its own message when the focus
// comes back to it. The note of a resent code is told the same way.
TEST_F(SignInFormTest, RefusalsAndTheNoteAreToldAsTheyAppearAndEachFieldSaysItsOwn)
{
    QStringList heard;
    app::ScopedAnnouncer announcer([&heard](QWidget*, const QString& text) { heard.push_back(text); });
    // The lines are told once the turn that showed them is over.
    const auto told = [&heard] {
        for (int turn = 0; turn < 20 && heard.isEmpty(); ++turn)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        return std::exchange(heard, {});
    };
    const auto description = [this](const char* field) {
        return QAccessible::queryAccessibleInterface(find<QLineEdit>(field))->text(QAccessible::Description);
    };
    click("switchMode");
    refusedRegistration();
    EXPECT_EQ(told(), QStringList{QStringLiteral(
                          "Email address has already been taken. Password is too short. Terms must be accepted.")});
    EXPECT_EQ(description("email"), QStringLiteral("Email address has already been taken."));
    EXPECT_EQ(description("password"), QStringLiteral("Password is too short."));
    EXPECT_TRUE(description("name").isEmpty());
    type("email", "x");
    EXPECT_TRUE(description("email").isEmpty()) << "an edited field's message has gone";
    EXPECT_TRUE(told().isEmpty()) << "a keystroke tells nothing again";

    model->setSignInMode(SignInMode::forgotPassword);
    makeForm();
    type("email", "ada@example.com");
    click("submit");
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "password_reset", 204));
    run();
    wait(60s);
    click("resend");
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "password_reset", 204));
    run();
    EXPECT_EQ(told(), QStringList{QStringLiteral("A new code is on its way. Earlier codes no longer work.")});
}

TEST_F(SignInFormTest, ASentCodeOpensTheResetFaceWhoseResendLinkCountsDown)
{
    click("forgotPassword");
    ASSERT_EQ(model->signInMode(), SignInMode::forgotPassword);
    type("email", " ada@example.com ");
    click("submit");
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "password_reset", 204));
    run();
    ASSERT_EQ(model->signInMode(), SignInMode::resetPassword);
    EXPECT_EQ(text("title"), "Enter your code");
    EXPECT_EQ(text("subtitle"),
              "If ada@example.com has a Kestrove account, a code is on its way to it. Codes work for 30 minutes.");
    EXPECT_EQ(buttonText("resend"), "Send a new code in 1:00");
    EXPECT_FALSE(find<QPushButton>("resend")->isEnabled());
    EXPECT_TRUE(shows("newPasswordHint"));
    // The help under the new password is heard with its field, after its prompt, and not again
    // on its own.
    QAccessibleInterface* newPassword = QAccessible::queryAccessibleInterface(find<QLineEdit>("newPassword"));
    EXPECT_TRUE(newPassword->text(QAccessible::Description)
                    .endsWith(QStringLiteral("Setting a new password signs you out everywhere else.")))
        << newPassword->text(QAccessible::Description).toStdString();
    EXPECT_TRUE(newPassword->text(QAccessible::Description).startsWith(QStringLiteral("At least 10 characters")));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(find<QWidget>("newPasswordHint"))->state().invisible);

    wait(1s);
    EXPECT_EQ(buttonText("resend"), "Send a new code in 0:59");
    wait(58s);
    EXPECT_EQ(buttonText("resend"), "Send a new code in 0:01");
    EXPECT_FALSE(find<QPushButton>("resend")->isEnabled());
    wait(1s);
    EXPECT_EQ(buttonText("resend"), "Send a new code");
    ASSERT_TRUE(find<QPushButton>("resend")->isEnabled());

    type("resetCode", "ab");
    click("resend");
    EXPECT_FALSE(app::looksEnabled(*find<QPushButton>("resend"))) << "while the resend runs";
    const auto resent = transport->heldRequest(HTTPMethod::post, "password_reset");
    ASSERT_TRUE(resent);
    ASSERT_TRUE(resent->body);
    EXPECT_NE(resent->body->find("ada@example.com"), std::string::npos);
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "password_reset", 204));
    run();
    EXPECT_EQ(text("note"), "A new code is on its way. Earlier codes no longer work.");
    EXPECT_TRUE(find<QLineEdit>("resetCode")->text().isEmpty());
    EXPECT_EQ(buttonText("resend"), "Send a new code in 1:00");

    // A refused code shows under its field.
    type("resetCode", "ab-12");
    type("newPassword", "new secret");
    click("submit");
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "password_reset", 422,
                                   errorBody("invalid_reset_code", "That code is not right.")));
    run();
    EXPECT_EQ(text("resetCodeMessage"), "That code is not right.");
    EXPECT_FALSE(shows("error"));
    EXPECT_FALSE(shows("note"));
}

// A refused code's message fades in whole under its field as the fields below glide down to give it
// room: the field's box, which frames nothing, never unrolls it at an edge that grows.
TEST_F(SignInFormTest, ARefusedCodesMessageFadesInWholeAsTheFieldsBelowGlide)
{
    click("forgotPassword");
    type("email", "ada@example.com");
    click("submit");
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "password_reset", 204));
    run();
    type("resetCode", "ab-12");
    type("newPassword", "new secret");
    click("submit");
    stepMotions(*form, 1);
    QWidget* message = find("resetCodeMessage");
    QWidget* below = find("newPasswordField");
    std::vector<int> cutBy;
    std::vector<double> belowTops;
    const auto found = watchChange(
        *form, *executor,
        [&] {
            ASSERT_TRUE(transport->respond(HTTPMethod::put, "password_reset", 422,
                                           errorBody("invalid_reset_code", "Code is wrong.")));
            run();
        },
        [&] {
            belowTops.push_back(app::LayoutMotion::drawnAt(*below).y());
            const DrawnPart part = drawnPart(*message);
            if (message->isVisible() && drawnOpacity(*message) > 0.02)
                cutBy.push_back(part.drawn.height() - part.visible.height());
        });
    EXPECT_EQ(found, std::vector<std::string>{});
    ASSERT_FALSE(cutBy.empty()) << "the message fades in";
    EXPECT_EQ(cutBy, std::vector<int>(cutBy.size(), 0)) << "points cut off the message, frame by frame";
    EXPECT_TRUE(glidesAlong(belowTops)) << ::testing::PrintToString(belowTops);
}

// A sent code opens the reset face with its own words on the button: they cross-fade from the
// busy words of the send, never through the new face's busy words.
TEST_F(SignInFormTest, ASentCodeTurnsTheButtonStraightFromSendingToTheResetFacesWords)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "full motion");
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduced, QApplication::instance());
        model->setSignInMode(SignInMode::signIn);
        makeForm();
        click("forgotPassword");
        type("email", "ada@example.com");
        click("submit");
        stepMotions(*form, 1);
        ASSERT_EQ(buttonText("submit"), "Sending code");
        auto* button = find<app::StyledButton>("submit");
        std::vector<std::string> shown;
        watchChange(
            *form, *executor,
            [&] {
                ASSERT_TRUE(transport->respond(HTTPMethod::post, "password_reset", 204));
                run();
            },
            [&] {
                shown.push_back(buttonText("submit"));
                if (const auto fade = app::labelFadeOf(*button)) shown.push_back(fade->from.toStdString());
            },
            reduced);
        ASSERT_EQ(model->signInMode(), SignInMode::resetPassword);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "Setting password"), 0) << ::testing::PrintToString(shown);
        EXPECT_EQ(buttonText("submit"), "Set new password");
    }
}

TEST_F(SignInFormTest, TheResendLinkKeepsItsNameWhileItCountsDownAndTellsTheWaitInCoarseSteps)
{
    // After a resend the link can hold the keyboard while it counts: a screen reader re-reads a
    // focused control whose name or description changes, so neither may change every second.
    click("forgotPassword");
    type("email", "ada@example.com");
    click("submit");
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "password_reset", 204));
    run();
    wait(60s);
    click("resend");
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "password_reset", 204));
    run();
    auto* resend = find<QPushButton>("resend");
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(resend);
    ASSERT_EQ(buttonText("resend"), "Send a new code in 1:00") << "the screen counts as before";

    QStringList heardNames;
    QStringList heardDescriptions{link->text(QAccessible::Description)};
    for (int second = 0; second < 60; ++second) {
        heardNames.push_back(link->text(QAccessible::Name));
        wait(1s);
        if (const QString now = link->text(QAccessible::Description); now != heardDescriptions.back())
            heardDescriptions.push_back(now);
    }

    heardNames.removeDuplicates();
    EXPECT_EQ(heardNames.join(" | ").toStdString(), "Send a new code");
    EXPECT_EQ(buttonText("resend"), "Send a new code");
    EXPECT_EQ(link->text(QAccessible::Name), QStringLiteral("Send a new code"));
    const QStringList coarse = {QStringLiteral("Available in 1 minute"), QStringLiteral("Available in under a minute"),
                                QStringLiteral("Available in under 30 seconds"),
                                QStringLiteral("Available in a few seconds"), QString()};
    EXPECT_EQ(heardDescriptions.join(" | ").toStdString(), coarse.join(" | ").toStdString());
}

TEST_F(SignInFormTest, TheServerFieldHidesOnTheResetFace)
{
    model->setSignInMode(SignInMode::forgotPassword);
    makeForm();
    type("email", "ada@example.com");
    click("submit");
    ASSERT_TRUE(transport->fail(HTTPMethod::post, "password_reset", "no route"));
    run();
    EXPECT_TRUE(shows("server"));
    model->setSignInMode(SignInMode::resetPassword);
    EXPECT_FALSE(shows("server"));
    click("switchMode");
    EXPECT_TRUE(shows("server"));
}

// In a window just tall enough for the sign-in face, the taller face for a new account brings the
// scroll bar and signing in again takes it away: the e-mail field keeps its place and width in every
// frame, the bar lying over the form's trailing margin, and with nothing to scroll the field stands
// as far from either side.
TEST_F(SignInFormTest, AScrollBarThatComesOrGoesWithTheFaceLeavesTheFieldsInPlace)
{
    const app::ManualReduceMotion moving(false, QApplication::instance());
    model->setSignInMode(SignInMode::signIn);
    makeForm();
    auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("formScroll"));
    ASSERT_NE(scroll, nullptr);
    const auto settle = [&] {
        for (int turn = 0; turn < 3; ++turn) {
            stepMotions(*form, 1);
            QApplication::processEvents();
        }
    };
    settle();
    const QWidget* content = scroll->widget();
    form->resize(form->width(), std::max({content->minimumSizeHint().height(), content->sizeHint().height(),
                                          content->heightForWidth(scroll->viewport()->width())}) + 10);
    settle();
    ASSERT_FALSE(scroll->verticalScrollBar()->isVisible()) << "ten points to spare";
    QWidget* email = find("emailField")->parentWidget();
    const struct {
        const char* what;
        SignInMode mode;
        bool scrolls;
    } changes[] = {{"a new account", SignInMode::createAccount, true}, {"signing in", SignInMode::signIn, false}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        const QRect stood = drawnPart(*email).drawn;
        int frame = 0;
        watchChange(*form, *executor, [&] { model->setSignInMode(change.mode); }, [&] {
            const QRect drawn = drawnPart(*email).drawn;
            EXPECT_EQ(std::pair(drawn.left(), drawn.width()), std::pair(stood.left(), stood.width())) << "frame " << frame++;
        });
        settle();
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), change.scrolls);
        const QRect inPane(email->mapTo(scroll, QPoint(0, 0)), email->size());
        if (!change.scrolls) EXPECT_EQ(inPane.left(), scroll->width() - 1 - inPane.right()) << "even margins";
    }
}

// Under Reduce Motion the "Forgot password?" link that goes with the sign-in face fades where it
// was seen, though the subtitle above takes one line fewer at once.
TEST_F(SignInFormTest, UnderReduceMotionTheForgotLinkFadesWhereItStood)
{
    const app::ManualReduceMotion reduce(true, QApplication::instance());
    model->setSignInMode(SignInMode::signIn);
    makeForm();
    stepMotions(*form, 1);
    EXPECT_EQ(watchChange(*form, *executor, [&] { model->setSignInMode(SignInMode::createAccount); }, {}, true),
              std::vector<std::string>{});
    EXPECT_FALSE(shows("forgotPassword"));
}

TEST_F(SignInFormTest, AChangeOfFaceGlidesTheFieldsThatStayAndTheServerFieldDropsInFromAbove)
{
    // The box that holds a field, its title and its message, and where it is drawn.
    const auto box = [this](const std::string& name) { return find((name + "Field").c_str())->parentWidget(); };
    const auto drawnAt = [this](QWidget* widget) {
        return QPointF(widget->mapTo(form.get(), QPoint(0, 0))) + app::motionLookOf(*widget).offset;
    };
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        model->setSignInMode(SignInMode::signIn);
        makeForm();
        auto* email = box("email");
        const QPointF stood = drawnAt(email);
        // The password and its "Forgot password?" link stand in one block, which closes the link's room.
        auto* passwordBlock = find("forgotPassword")->parentWidget();
        const int blockStood = passwordBlock->height();
        auto* oldLink = find<QPushButton>("switchMode");
        model->setSignInMode(SignInMode::createAccount);
        // Each face has its own footer link, which comes and goes with it, keeping its words and width.
        auto* newLink = find<QPushButton>("switchMode");
        EXPECT_NE(newLink, oldLink);
        EXPECT_EQ(oldLink->text().toStdString(), "Create an account");
        EXPECT_EQ(newLink->text().toStdString(), "Sign in");
        EXPECT_EQ(app::motionLookOf(*newLink->parentWidget()).opacity, 0);
        EXPECT_TRUE(shows("name"));
        EXPECT_FALSE(shows("forgotPassword"));
        auto* name = box("name");
        EXPECT_EQ(app::motionLookOf(*name).opacity, 0) << "the new face's field fades in";
        // Under Reduce Motion it waits unseen until the link that goes has faded.
        EXPECT_EQ(runningDurations(*name), reduce ? std::vector<int>{} : std::vector<int>{180});
        QPointer<QWidget> going = leavingPicture(*form);
        ASSERT_TRUE(going) << "the old face's link fades out where it stood";
        // The e-mail field, on both faces, moves from where it stood to its new place over the
        // change; under Reduce Motion it waits where it is while the link fades, then stands in its place.
        const QPointF start = drawnAt(email);
        if (!reduce) EXPECT_EQ(start, stood);
        // A quarter in: the field travels only a few points, and on the curve its last half point
        // is reached well before the end, where it stands at its place.
        stepMotions(*form, 0.25);
        const QPointF halfway = drawnAt(email);
        const int blockHalfway = passwordBlock->height();
        const QPointF place = email->mapTo(form.get(), QPoint(0, 0));
        ASSERT_NE(place, stood);
        if (reduce)
            EXPECT_EQ(halfway, start);
        else
            EXPECT_TRUE(halfway.y() != stood.y() && halfway.y() != place.y()) << halfway.y();
        // The title and subtitle cross-fade: the old words fade out where they stood.
        for (const char* words : {"title", "subtitle"}) {
            SCOPED_TRACE(words);
            EXPECT_NE(app::fadingTextOf(*find<QLabel>(words)), nullptr);
            EXPECT_GT(app::motionLookOf(*find<QLabel>(words)).opacity, 0);
        }
        EXPECT_EQ(text("title"), "Create account");
        EXPECT_TRUE(goneAfterMotions(*form, going));
        if (reduce) {
            EXPECT_EQ(runningDurations(*name), std::vector<int>{120}) << "then it fades in";
            stepMotions(*form, 1);
        }
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const int blockPlace = passwordBlock->height();
        ASSERT_LT(blockPlace, blockStood);
        if (reduce)
            EXPECT_EQ(blockHalfway, blockStood);
        else
            EXPECT_TRUE(blockHalfway < blockStood && blockHalfway > blockPlace) << blockHalfway;
        EXPECT_EQ(drawnAt(email), QPointF(email->mapTo(form.get(), QPoint(0, 0))));
        for (const char* words : {"title", "subtitle"}) {
            EXPECT_EQ(app::fadingTextOf(*find<QLabel>(words)), nullptr);
            EXPECT_EQ(app::motionLookOf(*find<QLabel>(words)), app::MotionLook{});
        }
        EXPECT_EQ(app::motionLookOf(*name), app::MotionLook{});

        model->setSignInMode(SignInMode::signIn);
        stepMotions(*form, 1);
        type("email", "ada@example.com");
        type("password", "secret");
        click("submit");
        ASSERT_TRUE(transport->fail(HTTPMethod::post, "session", "no route"));
        run();
        auto* server = box("server");
        ASSERT_TRUE(shows("server"));
        const auto look = app::motionLookOf(*server);
        EXPECT_EQ(look.opacity, 0);
        EXPECT_EQ(look.offset, reduce ? QPointF() : QPointF(0, -server->sizeHint().height()));
        stepMotions(*form, 1);
        EXPECT_EQ(app::motionLookOf(*server), app::MotionLook{});
        model->setSignInMode(SignInMode::resetPassword);
        EXPECT_FALSE(shows("server"));
        EXPECT_TRUE(leavingPicture(*form)) << "it leaves upwards, fading";
        stepMotions(*form, 1);
    }
}

// A change of face cross-fades the submit button's words and the password field's prompt with the
// title and the fields, from its first frame to the form animation's end.
TEST_F(SignInFormTest, AChangeOfFaceCrossFadesTheSubmitWordsAndThePasswordPrompt)
{
    AnimationClock animations{*executor};
    const auto frames = [&](int count) {
        for (int at = 0; at < count; ++at) playFrame(*executor, animations, 16ms);
    };
    struct Change {
        SignInMode from;
        SignInMode to;
        const char* wordsWere;
        const char* words;
        const char* prompt;
    };
    for (const auto& change : {Change{SignInMode::signIn, SignInMode::createAccount, "Sign in", "Create account",
                                      "At least 10 characters"},
                               Change{SignInMode::createAccount, SignInMode::signIn, "Create account", "Sign in", ""}}) {
        SCOPED_TRACE(change.words);
        model->setSignInMode(change.from);
        makeForm();
        frames(20);
        auto* submit = qobject_cast<app::StyledButton*>(find<QPushButton>("submit"));
        auto* password = find<QLineEdit>("password");
        ASSERT_TRUE(submit && password);
        model->setSignInMode(change.to);
        for (int at = 0; at < 6; ++at) {
            const auto fade = app::labelFadeOf(*submit);
            ASSERT_TRUE(fade) << "frame " << at;
            EXPECT_EQ(fade->from.toStdString(), change.wordsWere);
            EXPECT_NE(app::fadingTextOf(*password), nullptr) << "frame " << at;
            frames(1);
        }
        frames(20);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(app::labelFadeOf(*submit));
        EXPECT_EQ(app::fadingTextOf(*password), nullptr);
        EXPECT_EQ(submit->text().toStdString(), change.words);
        EXPECT_EQ(password->placeholderText().toStdString(), change.prompt);
    }
}

// The old title and subtitle fade where their labels are drawn in every frame of a change of face,
// its first step of the glide included, never left a frame behind where they stood.
TEST_F(SignInFormTest, AChangeOfFaceFadesTheOldWordsWhereTheirLabelsAreDrawnInEveryFrame)
{
    const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(false, QApplication::instance());
    for (const auto& faces : {std::pair{SignInMode::createAccount, SignInMode::forgotPassword},
                              std::pair{SignInMode::forgotPassword, SignInMode::signIn}}) {
        const SignInMode to = faces.second;
        model->setSignInMode(faces.first);
        makeForm();
        form->resize(400, 700);
        int frame = 0;
        int faded = 0;
        watchChange(*form, *executor, [&] { model->setSignInMode(to); }, [&] {
            for (const char* name : {"title", "subtitle"}) {
                auto* label = find<QLabel>(name);
                QWidget* words = app::fadingTextOf(*label);
                if (!words) continue;
                ++faded;
                const QRect drawn = drawnPart(*label).drawn;
                EXPECT_LE(std::abs(drawnPart(*words).drawn.top() - drawn.top()), 1)
                    << name << "'s old words at " << drawnPart(*words).drawn.top() << ", the label at " << drawn.top()
                    << " in frame " << frame;
            }
            ++frame;
        });
        EXPECT_GT(faded, 4) << "the old words fade over frames";
    }
}

// Old words that took more lines than the new ones keep all their lines while they fade: the
// subtitle's second line does not vanish as the label takes its one new line.
TEST_F(SignInFormTest, OldWordsOnMoreLinesFadeWholeAsTheirLabelTakesFewer)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "full motion");
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduced, QApplication::instance());
        model->setSignInMode(SignInMode::signIn);
        makeForm();
        form->resize(400, 700);
        stepMotions(*form, 1);
        auto* subtitle = find<QLabel>("subtitle");
        const int before = subtitle->height();
        std::vector<int> fading;
        watchChange(
            *form, *executor, [&] { model->setSignInMode(SignInMode::createAccount); },
            [&] {
                if (QWidget* words = app::fadingTextOf(*subtitle); words && words->isVisible())
                    fading.push_back(words->height());
            },
            reduced);
        ASSERT_LT(subtitle->height(), before) << "the new words take fewer lines";
        ASSERT_FALSE(fading.empty());
        for (std::size_t frame = 0; frame < fading.size(); ++frame)
            EXPECT_GE(fading[frame], before - 1) << "frame " << frame;
    }
}

// A refusal that stays while its words change (an unreachable server, then an address without a
// scheme) cross-fades them in place, where they were swapped in one frame.
TEST_F(SignInFormTest, ANewMessageOnAShownLineCrossFadesItsWords)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "full motion");
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        makeForm();
        type("email", "ada@example.com");
        type("password", "secret");
        click("submit");
        ASSERT_TRUE(transport->fail(HTTPMethod::post, "session", "no route"));
        run();
        find<QLineEdit>("server")->clear();
        type("server", "localhost");
        stepMotions(*form, 1);
        auto* error = find<QLabel>("error");
        const std::string was = error->text().toStdString();
        std::vector<double> opacities;
        const auto found = watchChange(
            *form, *executor, [&] { QTest::mouseClick(find<QPushButton>("submit"), Qt::LeftButton); },
            [&] {
                if (app::fadingTextOf(*error)) opacities.push_back(app::motionLookOf(*error).opacity);
            },
            reduced);
        EXPECT_NE(text("error"), was);
        ASSERT_GT(opacities.size(), 2u) << "the old words fade out as the new ones come";
        EXPECT_LT(opacities.front(), 0.5);
        EXPECT_GT(opacities.back(), 0.9);
        EXPECT_EQ(found, std::vector<std::string>{});
    }
}

// Under Reduce Motion, new words on more lines fade in where the old ones stood: the subtitle keeps
// its first line under the title while the rest of the form waits, where it stood by its bottom
// edge and so rose into the title's room.
TEST_F(SignInFormTest, UnderReduceMotionNewWordsOnMoreLinesKeepTheirFirstLineWhereItStood)
{
    const app::ManualReduceMotion reduce(true, QApplication::instance());
    model->stageSignInScreen(SignInMode::forgotPassword);
    makeForm();
    form->resize(400, 800);
    stepMotions(*form, 1);
    auto* subtitle = find<QLabel>("subtitle");
    const auto drawnTop = [&] { return subtitle->mapTo(form.get(), QPoint(0, 0)).y() + app::motionLookOf(*subtitle).offset.y(); };
    const double stood = drawnTop();
    const int before = subtitle->height();
    std::vector<double> tops;
    const auto found = watchChange(
        *form, *executor, [&] { model->stageSignInScreen(SignInMode::resetPassword); },
        [&] {
            if (app::fadingTextOf(*subtitle)) tops.push_back(drawnTop());
        },
        true);
    ASSERT_GT(subtitle->height(), before) << "the new words take more lines";
    ASSERT_FALSE(tops.empty());
    for (const double top : tops) EXPECT_EQ(top, stood);
    EXPECT_EQ(found, std::vector<std::string>{});
}

// A face without the password fades the password's block out as it was drawn, its field and its
// link in it, not as an empty box: what it holds goes with it, where it stood, under Reduce Motion
// too, where the words above take their new lines at once.
TEST_F(SignInFormTest, ThePasswordsBlockFadesOutShowingWhatItHeld)
{
    for (const bool reduced : {false, true}) {
        for (const SignInMode from : {SignInMode::signIn, SignInMode::createAccount}) {
            SCOPED_TRACE(from == SignInMode::signIn ? "from signing in" : "from creating an account");
            SCOPED_TRACE(reduced ? "under Reduce Motion" : "moving");
            const app::ManualReduceMotion reduce(reduced, QApplication::instance());
            model->setSignInMode(from);
            makeForm();
            stepMotions(*form, 1);
            QApplication::processEvents();
            QWidget* block = find("forgotPassword")->parentWidget();
            ASSERT_TRUE(block->isVisible());
            const QRect stood(block->mapTo(form.get(), QPoint(0, 0)), block->size());
            const QImage drawn = app::plainPicture(*block).toImage();

            model->setSignInMode(SignInMode::forgotPassword);
            EXPECT_FALSE(block->isVisible());
            stepMotions(*form, 0.1);
            EXPECT_GT(opacityPicturing(*form, drawn, stood), 0) << "a picture of it as it was drawn fades where it stood";
            stepMotions(*form, 1);
        }
    }
}

TEST_F(SignInFormTest, AnAnswerAfterTheFormWentAwayWritesNothing)
{
    type("email", "ada@example.com");
    type("password", "secret");
    click("submit");
    form.reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "session", 401, errorBody("invalid_credentials", "Wrong.")));
    run();
    EXPECT_EQ(model->phase(), app::AppPhase::signedOut);
}

TEST_F(SignInFormTest, TheSampleDataLinkOpensTheSampleWorkspace)
{
    ASSERT_TRUE(shows("sampleData"));
    click("sampleData");
    run();
    EXPECT_EQ(model->phase(), app::AppPhase::workspace);
    EXPECT_TRUE(model->isSample());
    model->setSignInMode(SignInMode::createAccount);
    EXPECT_FALSE(shows("sampleData"));
}

TEST_F(SignInFormTest, StagedResetFacesShowTheRequestForTheSampleAddress)
{
    const std::string sample(app::AppModel::sampleEmailAddress);
    model->stageSignInScreen(SignInMode::forgotPassword);
    executor->runUntilIdle();
    EXPECT_EQ(find<QLineEdit>("email")->text().toStdString(), sample);
    EXPECT_TRUE(find<QPushButton>("submit")->isEnabled());

    model->stageSignInScreen(SignInMode::resetPassword);
    executor->runUntilIdle();
    EXPECT_EQ(text("subtitle"), "If " + sample + " has a Kestrove account, a code is on its way to it. Codes work for 30 minutes.");

    // A form built on the staged face holds the address too; an address typed over it stays.
    model->stageSignInScreen(SignInMode::forgotPassword);
    makeForm();
    EXPECT_EQ(find<QLineEdit>("email")->text().toStdString(), sample);
    find<QLineEdit>("email")->clear();
    type("email", "ada@example.com");
    model->setSignInMode(SignInMode::signIn);
    model->setSignInMode(SignInMode::forgotPassword);
    EXPECT_EQ(find<QLineEdit>("email")->text().toStdString(), "ada@example.com");
}

TEST_F(SignInFormTest, LinksThatOpenTheirRowSetTheirWordsOnTheColumnsEdge)
{
    const int inset = static_cast<int>(app::controlMetrics(app::ControlSize::small).padding);
    ASSERT_GT(inset, 0);
    struct Case {
        SignInMode mode;
        const char* link;
    };
    for (const auto& c : {Case{SignInMode::signIn, "sampleData"}, Case{SignInMode::resetPassword, "switchMode"}}) {
        model->setSignInMode(c.mode);
        // The old face's parts have faded out of the column.
        stepMotions(*form, 1);
        QApplication::processEvents();
        auto* link = find<QPushButton>(c.link);
        ASSERT_TRUE(shows(c.link)) << c.link;
        const int column = find("title")->mapTo(form.get(), QPoint(0, 0)).x();
        EXPECT_EQ(link->mapTo(form.get(), QPoint(0, 0)).x() + inset, column) << c.link;
        EXPECT_GE(link->width(), link->sizeHint().width()) << c.link;
    }
    // "Forgot password?" ends its words where the field ends.
    model->setSignInMode(SignInMode::signIn);
    QApplication::processEvents();
    auto* forgot = find<QPushButton>("forgotPassword");
    const auto fieldEnd = [&](QWidget* widget) { return widget->mapTo(form.get(), QPoint(widget->width(), 0)).x(); };
    EXPECT_EQ(fieldEnd(forgot) - inset, fieldEnd(find("passwordField")));
    EXPECT_GE(forgot->width(), forgot->sizeHint().width());
    // After its question the link stays in line.
    model->setSignInMode(SignInMode::forgotPassword);
    QApplication::processEvents();
    EXPECT_EQ(find<QPushButton>("switchMode")->geometry().left(), find<QLabel>("question")->geometry().right() + 1);
}

// A new face gives its field the keyboard as the link's press brought it (marked after a key, not
// after a click), and nothing in between: the old face's parts, hiding, do not throw it on through
// the form's switches as Tab would.
TEST_F(SignInFormTest, ANewFaceHandsTheKeyboardStraightToItsField)
{
    for (const auto& change : faceSwitches) {
        const FocusCame came = switchFace(change).first;
        const FocusCame straight = {
            {change.field, change.byKey ? Qt::OtherFocusReason : Qt::ActiveWindowFocusReason}};
        EXPECT_EQ(came, straight) << change.name;
        EXPECT_EQ(app::keyboardBroughtFocus(), change.byKey) << change.name;
    }
}

TEST_F(SignInFormTest, TheAppearanceToggleSwitchesToTheOtherAppearance)
{
    for (const auto& [shown, label, chosen] :
         {std::tuple{Appearance::dark, "Switch to light appearance", app::AppearancePreference::light},
          std::tuple{Appearance::light, "Switch to dark appearance", app::AppearancePreference::dark}}) {
        app::forceAppearance(*form, shown);
        auto* toggle = find<QPushButton>("appearanceToggle");
        EXPECT_EQ(toggle->toolTip().toStdString(), label);
        EXPECT_EQ(toggle->accessibleName().toStdString(), label);
        click("appearanceToggle");
        EXPECT_EQ(model->appearance(), chosen);
    }
}

// The toggle shows the symbol of the appearance it switches to, as the app draws its symbols, in
// the ghost style's ink at the size the label's font gives it.
TEST_F(SignInFormTest, TheAppearanceToggleDrawsTheSymbolOfTheAppearanceItOffers)
{
    for (const auto& [shown, symbol] : {std::pair{Appearance::dark, "sun.max"}, std::pair{Appearance::light, "moon"}}) {
        app::forceAppearance(*form, shown);
        QApplication::processEvents();
        auto* toggle = find<QPushButton>("appearanceToggle");
        const QImage drawn = form->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QRect area(toggle->mapTo(form.get(), QPoint(0, 0)), toggle->size());
        // A ghost button at rest draws no body: the form's ground, and the symbol centred on it.
        QImage expected(area.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(drawn.pixelColor(area.topLeft()));
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            const QPointF centre = QRectF(expected.rect()).center();
            app::drawSymbol(painter, symbol, QRectF(centre.x() - 6.5, centre.y() - 6.5, 13, 13),
                            app::resolve(app::GhostButtonStyle::colors(false, false).ink, *toggle), 1.3);
        }
        EXPECT_TRUE(picturesPart(drawn, area, expected)) << symbol;
    }
}

// Every face is heard as it shows, refusals included: a field that tells its message as the focus
// comes to it leaves the line under it unread, so reading on hears the message once.
TEST_F(SignInFormTest, EveryFaceIsHeardAsItShows)
{
    const auto audit = [this](const QString& screen) {
        stepMotions(*form, 1);
        QApplication::processEvents();
        for (const auto& finding : unexcused(auditAccessibility(*form), "sign-in"))
            ADD_FAILURE() << screen.toStdString() << ": " << finding;
    };
    for (const auto& [mode, screen] : {std::pair{SignInMode::signIn, "sign in"},
                                       std::pair{SignInMode::createAccount, "create account"},
                                       std::pair{SignInMode::forgotPassword, "forgot password"},
                                       std::pair{SignInMode::resetPassword, "reset password"}}) {
        model->setSignInMode(mode);
        makeForm();
        audit(QString::fromLatin1(screen));
    }
    model->setSignInMode(SignInMode::createAccount);
    makeForm();
    refusedRegistration();
    ASSERT_TRUE(shows("emailMessage"));
    audit(QStringLiteral("refused registration"));
    click("joinWithCode");
    audit(QStringLiteral("refused registration, joining with a code"));
}

} // namespace
using ScreenshotBusSignInForm = OverScreenReaderBus<SignInFormTest>;

// A screen reader hears only the field a new face starts on.
TEST_F(ScreenshotBusSignInForm, ANewFaceIsHeardFromItsField)
{
    for (const auto& change : faceSwitches) {
        const auto told = switchFace(change).second;
        EXPECT_EQ(told, std::vector<QObject*>{find<QLineEdit>(change.field)}) << change.name;
    }
}

// A screen reader reads a control holding the keyboard again each time it is told that its name
// or its description changed: the counting link tells no change of its steady name, and a change
// of its description only as the wait moves on to its next coarse step.
TEST_F(ScreenshotBusSignInForm, TheCountingResendLinkTellsOnlyTheStepsOfItsWait)
{
    click("forgotPassword");
    type("email", "ada@example.com");
    click("submit");
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "password_reset", 204));
    run();
    wait(60s);
    click("resend");
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "password_reset", 204));
    run();
    auto* resend = find<QPushButton>("resend");
    resend->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(buttonText("resend"), "Send a new code in 1:00");

    static std::vector<QAccessible::Event>* toldOfLink = nullptr;
    static QObject* link = nullptr;
    std::vector<QAccessible::Event> told;
    toldOfLink = &told;
    link = resend;
    // What the app hears goes on to it as before, so the test hears what a user hears.
    static QAccessible::UpdateHandler passedOn = nullptr;
    passedOn = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (toldOfLink && event->object() == link) toldOfLink->push_back(event->type());
        if (passedOn) passedOn(event);
    });
    for (int second = 0; second < 60; ++second) wait(1s);
    QAccessible::installUpdateHandler(passedOn);
    toldOfLink = nullptr;
    link = nullptr;

    ASSERT_EQ(buttonText("resend"), "Send a new code") << "the screen counted to the end";
    EXPECT_EQ(std::count(told.begin(), told.end(), QAccessible::NameChanged), 0);
    EXPECT_EQ(std::count(told.begin(), told.end(), QAccessible::DescriptionChanged), 4)
        << "under a minute, under 30 seconds, a few seconds, and none once it may be pressed";
}

} // namespace kestrove::test
