/*
 * Checks the brief's settings in two layers. The first tests feed plain inputs to a function that
 * works out what the pane shows: either one message, or a form with its values and whether it
 * takes input. The rest show the real pane on a model whose server answers when the test says so.
 * There a control sends one changed field, the form is disabled until the answer comes, and the
 * pane then shows what the store holds. Requests and answers take effect through run(), so it
 * follows each click and each response before anything is checked.
 */
#include "Kestrove/Brief/BriefSettingsPane.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/StyledButton.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Views/GroupedForm.h"
#include "KestroveKit/Copy/CopyUpdates.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibilityAudit.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/support/TestTime.h"

#include "Platform/NlohmannJSON.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using nlohmann::json;

// The time zone, the next time and both shipped choices stay unset, so a test adds just the ones
// it is about. The values match the defaults of settingsJSON below.
BriefSettings paneSettings(bool email = true)
{
    BriefSettings settings;
    settings.email = email;
    settings.time = "07:30";
    settings.quiet = BriefQuietDay::short_;
    return settings;
}

// Null for briefEmail stands for a server that sent no such flag, which differs from false, where
// the footer adds a sentence.
CompanyRef paneCompany(std::optional<bool> briefEmail)
{
    CompanyRef company;
    company.id = 3;
    company.name = "Harbour Works";
    company.briefEmail = briefEmail;
    return company;
}

TEST(BriefSettingsFace, WithoutSettingsOneTextSaysWhy)
{
    // With no settings and neither flag, the answer is still to come, so the text says it is
    // loading. Either flag alone is enough for the other text.
    const struct {
        bool unavailable;
        bool isSample;
        std::string_view message;
    } cases[] = {
        {false, false, "Loading the brief."},
        {true, false, "This server doesn't send the brief by email yet."},
        {false, true, "This server doesn't send the brief by email yet."},
    };
    for (const auto& c : cases) {
        app::BriefSettingsPaneInputs inputs;
        inputs.unavailable = c.unavailable;
        inputs.isSample = c.isSample;
        const auto face = app::briefSettingsFace(inputs);
        EXPECT_EQ(face.message, std::string(c.message));
        EXPECT_FALSE(face.form.has_value());
    }
}

TEST(BriefSettingsFace, TheFormShowsTheStoredSettings)
{
    app::BriefSettingsPaneInputs inputs;
    inputs.settings = paneSettings();
    auto face = app::briefSettingsFace(inputs);
    ASSERT_TRUE(face.form);
    EXPECT_FALSE(face.message);
    EXPECT_TRUE(face.enabled);
    EXPECT_TRUE(face.form->email);
    EXPECT_TRUE(face.form->detailsEnabled);
    // The arrival times go in steps of a quarter of an hour from midnight, so 07:30 is 7 * 4 + 2 =
    // 30.
    EXPECT_EQ(face.form->arrivalIndex, 30U) << "07:30";
    EXPECT_EQ(face.form->quiet, BriefQuietDay::short_);
    EXPECT_EQ(face.form->footer, "Kestrove sets your time zone from this computer.");
    EXPECT_FALSE(face.form->shipped) << "the server sent neither shipped choice";

    // E-mail off greys out the arrival time and the quiet day.
    inputs.settings = paneSettings(false);
    // The form stays and keeps its values when the e-mail is off. Just the details are disabled,
    // so the switch can still turn the e-mail on again.
    face = app::briefSettingsFace(inputs);
    EXPECT_FALSE(face.form->detailsEnabled);
    EXPECT_EQ(face.form->footer, "The brief stays in the app. No email is sent.");

    // While a change is on its way nothing takes input.
    inputs.saving = true;
    EXPECT_FALSE(app::briefSettingsFace(inputs).enabled);
}

TEST(BriefSettingsFace, OddValuesSelectNothing)
{
    // A time must match a quarter hour exactly as written. "07:20" lies between two steps and
    // "7:30" lacks its leading zero, so neither selects anything. "23:45" is the last step, 23 * 4
    // + 3 = 95. An unknown quiet day selects neither choice instead of falling back to one.
    const struct {
        std::string time;
        BriefQuietDay quiet;
        std::optional<std::size_t> arrival;
        std::optional<BriefQuietDay> shownQuiet;
    } cases[] = {
        {"07:20", BriefQuietDay::nothing, std::nullopt, BriefQuietDay::nothing},
        {"7:30", BriefQuietDay::unknown, std::nullopt, std::nullopt},
        {"00:00", BriefQuietDay::short_, 0U, BriefQuietDay::short_},
        {"23:45", BriefQuietDay::unknown, 95U, std::nullopt},
    };
    for (const auto& c : cases) {
        app::BriefSettingsPaneInputs inputs;
        inputs.settings = paneSettings();
        inputs.settings->time = c.time;
        inputs.settings->quiet = c.quiet;
        const auto face = app::briefSettingsFace(inputs);
        EXPECT_EQ(face.form->arrivalIndex, c.arrival) << c.time;
        EXPECT_EQ(face.form->quiet, c.shownQuiet) << c.time;
    }
}

TEST(BriefSettingsFace, ShippedChoicesNeedBothAndTheFooterFollowsTheCompany)
{
    // The two Shipped values stand in the other order than the inputs, completed first and then in
    // review: in review true with completed false gives {false, true}. If either is missing, the
    // form has no shipped part at all.
    const struct {
        std::optional<bool> inReview;
        std::optional<bool> completed;
        std::optional<app::BriefSettingsForm::Shipped> shipped;
    } cases[] = {
        {true, false, app::BriefSettingsForm::Shipped{false, true}},
        {false, true, app::BriefSettingsForm::Shipped{true, false}},
        {true, std::nullopt, std::nullopt},
        {std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        app::BriefSettingsPaneInputs inputs;
        inputs.settings = paneSettings();
        inputs.settings->shippedInReview = c.inReview;
        inputs.settings->shippedCompleted = c.completed;
        EXPECT_EQ(app::briefSettingsFace(inputs).form->shipped, c.shipped);
    }

    app::BriefSettingsPaneInputs inputs;
    inputs.settings = paneSettings();
    inputs.settings->timeZone = "Europe/London";
    // London is on UTC in December, so 07:30Z is also 07:30 in the footer.
    inputs.settings->nextAt = at("2025-12-16T07:30:00Z");
    inputs.company = paneCompany(false);
    EXPECT_EQ(app::briefSettingsFace(inputs).form->footer,
              "Next brief: Tue 16 Dec at 07:30, Europe/London. An admin turned the brief email off for everyone in "
              "Harbour Works.");
    // A flag of true adds nothing. Just false brings the sentence about the admin, after the next
    // time.
    inputs.company = paneCompany(true);
    EXPECT_EQ(app::briefSettingsFace(inputs).form->footer, "Next brief: Tue 16 Dec at 07:30, Europe/London.");
}

TEST(BriefSettingsFace, OnlyARealWorkspaceLoads)
{
    // Loading takes both a workspace phase and data that is not the sample. The three cases after
    // this one break one condition each.
    EXPECT_TRUE(app::briefSettingsPaneLoads(false, app::AppPhase::workspace));
    EXPECT_FALSE(app::briefSettingsPaneLoads(true, app::AppPhase::workspace));
    EXPECT_FALSE(app::briefSettingsPaneLoads(false, app::AppPhase::signedOut));
    EXPECT_FALSE(app::briefSettingsPaneLoads(false, app::AppPhase::launching));
}

// The pane in a window, on a signed-in workspace whose server is held.
class BriefSettingsPaneTest : public AppModelTest {
protected:
    // Declared before the pane, so the guard is still there while the pane is destroyed.
    QtMessageGuard guard;
    // Owned by pointer so that a test can destroy the pane early. TearDown resets it again, which
    // does nothing when it is already null.
    std::unique_ptr<app::BriefSettingsPane> pane;

    static json settingsJSON(bool email, std::string_view time = "07:30", std::string_view quiet = "short")
    {
        // Both shipped fields are present, so the shipped section shows, and they differ, so
        // swapping the two switches would be noticed.
        return json{{"email", email},   {"time", time},          {"quiet", quiet},
                    {"time_zone", nullptr}, {"next_at", nullptr}, {"shipped_in_review", false},
                    {"shipped_completed", true}};
    }
    void showPane()
    {
        // The pane takes the model as it is now, so a test chooses the state of the model, signed
        // in or sample, before calling this.
        pane = std::make_unique<app::BriefSettingsPane>(*model);
        pane->resize(520, 380);
        pane->show();
        run();
    }
    // The pane showing stored settings with the e-mail on.
    void showLoadedPane()
    {
        enterWorkspace();
        showPane();
        // The response answers the request that showing the pane has sent, so it can come no
        // earlier than showPane.
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "brief/settings", 200, settingsJSON(true).dump()));
        run();
        ASSERT_TRUE(pane->face().form);
    }
    json onlyPatchBody()
    {
        // Reads the body of the sole PATCH, so a second one fails the test. EXPECT is used because
        // ASSERT cannot stand in a function that returns a value, and the empty case is then
        // caught before back() is called.
        const auto sent = transport->requests(HTTPMethod::patch, "brief/settings");
        EXPECT_EQ(sent.size(), 1U);
        return sent.empty() ? json() : json::parse(*sent.back().body);
    }
    std::vector<std::string> toastMessages() const
    {
        std::vector<std::string> messages;
        for (const auto& toast : model->toasts()) messages.push_back(toast.message);
        return messages;
    }
    void TearDown() override
    {
        // The pane works on the model, so it goes first, together with the widgets it left for
        // deferred deletion. The guard is read last, which also catches messages logged while the
        // model is taken down.
        pane.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        EXPECT_TRUE(guard.takeMessages().empty());
    }
};

TEST_F(BriefSettingsPaneTest, LoadsWhenShownAndShowsTheAnswer)
{
    enterWorkspace();
    showPane();
    EXPECT_EQ(sent(HTTPMethod::get, "brief/settings"), 1U);
    // isVisibleTo asks whether the label would show if the pane did, so the check does not depend
    // on the pane being on screen.
    EXPECT_TRUE(pane->messageLabel()->isVisibleTo(pane.get()));
    EXPECT_EQ(pane->messageLabel()->text(), QStringLiteral("Loading the brief."));
    EXPECT_FALSE(pane->form()->isVisibleTo(pane.get()));

    transport->respond(HTTPMethod::get, "brief/settings", 200, settingsJSON(true).dump());
    run();
    EXPECT_FALSE(pane->messageLabel()->isVisibleTo(pane.get()));
    EXPECT_TRUE(pane->form()->isVisibleTo(pane.get()));
    EXPECT_TRUE(pane->emailSwitch()->isChecked());
    EXPECT_EQ(pane->arrivalPicker()->text(), QStringLiteral("07:30"));
    EXPECT_TRUE(pane->shortEmailChoice()->selected());
    EXPECT_FALSE(pane->sendNothingChoice()->selected());
    EXPECT_TRUE(pane->shippedSection()->isVisibleTo(pane.get()));
    EXPECT_TRUE(pane->completedSwitch()->isChecked());
    EXPECT_FALSE(pane->inReviewSwitch()->isChecked());

    // Shown again: loaded again.
    pane->hide();
    // Loading hangs on the show, not on the construction, so settings changed elsewhere are
    // fetched when the pane comes back.
    pane->show();
    run();
    EXPECT_EQ(sent(HTTPMethod::get, "brief/settings"), 2U);
}

TEST_F(BriefSettingsPaneTest, AServerWithoutBriefEmailSaysSo)
{
    enterWorkspace();
    showPane();
    // A 404 is read as a server without this feature, so the pane shows its own text and not the
    // message in the answer.
    transport->respond(HTTPMethod::get, "brief/settings", 404, R"({"error":{"code":"not_found","message":"None."}})");
    run();
    EXPECT_EQ(pane->messageLabel()->text(), QStringLiteral("This server doesn't send the brief by email yet."));
    EXPECT_FALSE(pane->form()->isVisibleTo(pane.get()));
}

TEST_F(BriefSettingsPaneTest, SampleDataNeverAsksTheServer)
{
    enterWorkspace();
    // This comes before the pane is shown, since showing it is what would send the request.
    model->setIsSample(true);
    showPane();
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_EQ(pane->messageLabel()->text(), QStringLiteral("This server doesn't send the brief by email yet."));
}

TEST_F(BriefSettingsPaneTest, AfterSignInWhileShownTheNewWorkspaceLoads)
{
    showPane();
    EXPECT_EQ(sent(HTTPMethod::get, "brief/settings"), 0U) << "not signed in";
    // The pane is on screen already and gets no new show event, so it has to notice the new phase
    // by itself.
    enterWorkspace();
    run();
    EXPECT_EQ(sent(HTTPMethod::get, "brief/settings"), 1U);
}

TEST_F(BriefSettingsPaneTest, TurningEmailOffWaitsForTheServerAndGreysTheFormMeanwhile)
{
    showLoadedPane();
    pane->emailSwitch()->click();
    run();
    // The body holds the changed field alone, so the save cannot overwrite the others with values
    // the pane happens to show.
    EXPECT_EQ(onlyPatchBody(), json({{"email", false}})) << "the one field";
    EXPECT_TRUE(pane->saving());
    EXPECT_FALSE(pane->form()->isEnabled());
    EXPECT_FALSE(pane->emailSwitch()->isEnabled());
    EXPECT_TRUE(pane->emailSwitch()->isChecked()) << "the stored value until the answer";
    EXPECT_FALSE(pane->arrivalPicker()->isEnabled());
    // isEnabled also counts disabled parents, while isEnabledTo(form) leaves the form out. True
    // here means that the picker was not disabled itself, as the stored e-mail is still on.
    EXPECT_TRUE(pane->arrivalPicker()->isEnabledTo(pane->form())) << "greyed by the form, not by the e-mail";

    transport->respond(HTTPMethod::patch, "brief/settings", 200, settingsJSON(false).dump());
    run();
    EXPECT_FALSE(pane->saving());
    EXPECT_TRUE(pane->form()->isEnabled());
    EXPECT_FALSE(pane->emailSwitch()->isChecked());
    // Now it is the other way round: the form is enabled again and the picker is off by itself,
    // because the stored e-mail is off.
    EXPECT_FALSE(pane->arrivalPicker()->isEnabled());
    EXPECT_FALSE(pane->shortEmailChoice()->isEnabled());
    EXPECT_EQ(pane->footerLabel()->text(), QStringLiteral("The brief stays in the app. No email is sent."));
    EXPECT_TRUE(toastMessages().empty()) << "no message on success";
}

TEST_F(BriefSettingsPaneTest, ARefusedChangeKeepsTheStoredValueAndReports)
{
    showLoadedPane();
    pane->completedSwitch()->click();
    run();
    EXPECT_EQ(onlyPatchBody(), json({{"shipped_completed", false}}));
    // The first change has no answer yet and the form is disabled, so this click must not send a
    // second PATCH.
    pane->inReviewSwitch()->click();
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::patch, "brief/settings").size(), 1U) << "one change at a time";

    // The server's own message becomes the toast, word for word, and the form is released as it is
    // after a success.
    transport->respond(HTTPMethod::patch, "brief/settings", 422,
                       R"({"error":{"code":"invalid","message":"Settings are locked."}})");
    run();
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Settings are locked."});
    EXPECT_FALSE(pane->saving());
    EXPECT_TRUE(pane->form()->isEnabled());
    // The switch never left the stored value, so a refusal has nothing to roll back.
    EXPECT_TRUE(pane->completedSwitch()->isChecked()) << "still what the store holds";
}

TEST_F(BriefSettingsPaneTest, EachControlSendsItsOneField)
{
    showLoadedPane();
    // Each answer gives the same settings back, so the next control starts from 07:30, the short
    // e-mail and in review off. It has to come before the next click, because a save in progress
    // blocks the form.
    const auto answerAndRun = [&] {
        transport->respond(HTTPMethod::patch, "brief/settings", 200, settingsJSON(true).dump());
        run();
    };

    // The caller owns the menu, so the test can go through its actions without popping it up.
    std::unique_ptr<QMenu> menu(pane->makeArrivalMenu());
    const auto actions = menu->actions();
    // A day has 24 * 4 = 96 quarter hours, one action each, in the same order as the arrival
    // index.
    ASSERT_EQ(actions.size(), 96);
    EXPECT_TRUE(actions[30]->isChecked());
    EXPECT_EQ(std::count_if(actions.begin(), actions.end(), [](QAction* a) { return a->isChecked(); }), 1);
    // Action 33 is 33 / 4 = 8 hours and one quarter, so 08:15.
    actions[33]->trigger();
    run();
    EXPECT_EQ(json::parse(*transport->requests(HTTPMethod::patch, "brief/settings").back().body),
              json({{"time", "08:15"}}))
        << "the time alone, never a zone";
    answerAndRun();

    pane->sendNothingChoice()->click();
    run();
    // The transport keeps the earlier requests, so back() picks the newest. The total of 3 is
    // checked at the end.
    EXPECT_EQ(json::parse(*transport->requests(HTTPMethod::patch, "brief/settings").back().body),
              json({{"quiet", "none"}}));
    answerAndRun();

    pane->inReviewSwitch()->click();
    run();
    EXPECT_EQ(json::parse(*transport->requests(HTTPMethod::patch, "brief/settings").back().body),
              json({{"shipped_in_review", true}}));
    answerAndRun();
    EXPECT_EQ(transport->requests(HTTPMethod::patch, "brief/settings").size(), 3U);
}

// The quiet-day row is heard as one group of two choices named by its title, its rule as the
// group's description, neither read again as a text, where the row was a filler whose name no one
// heard; the choice shown is the checked one, and a screen reader's toggle sends as a click does.
TEST_F(BriefSettingsPaneTest, TheQuietDayChoicesAreHeardAsOneGroupOfRadioButtonsUnderTheirTitle)
{
    showLoadedPane();
    const QString title = app::qt(Copy::BriefSettings::onAQuietDay);
    const QString rule = app::qt(Copy::BriefSettings::quietDayRule);
    // The group is the widget that holds both choices, so it is reached as the parent of one of
    // them.
    QAccessibleInterface* choices = QAccessible::queryAccessibleInterface(pane->shortEmailChoice()->parentWidget());
    EXPECT_EQ(choices->role(), QAccessible::Grouping);
    EXPECT_EQ(choices->text(QAccessible::Name), title);
    EXPECT_EQ(choices->text(QAccessible::Description), rule);
    const QStringList heard = heardInOrder(*pane);
    // Once means that the title is heard as the group's name and not again as a label beside it.
    EXPECT_EQ(heard.count(title), 1) << heard.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(heard.contains(rule)) << "the rule is heard with the choices, as their description";
    for (const auto& [choice, taken] : {std::pair{pane->shortEmailChoice(), true}, std::pair{pane->sendNothingChoice(), false}}) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(choice);
        EXPECT_EQ(face->role(), QAccessible::RadioButton);
        EXPECT_EQ(bool(face->state().checked), taken);
    }
    // Each finding that remains after the excused ones is reported as a failure of its own, so one
    // run lists them together.
    for (const AuditFinding& finding : unexcused(auditAccessibility(*pane), "brief-settings"))
        ADD_FAILURE() << finding;

    // This goes through the accessibility interface instead of a mouse click and has to end in the
    // same request.
    accessibleToggle(*pane->sendNothingChoice());
    run();
    EXPECT_EQ(onlyPatchBody(), json({{"quiet", "none"}}));
}

// The arrival time is heard as the pop-up picker it is, with the time it shows, where a screen
// reader heard a button "Arrives at" and no time; it follows the stored time.
TEST_F(BriefSettingsPaneTest, TheArrivalTimeIsHeardAsAPickerWithTheTimeItShows)
{
    showLoadedPane();
    const auto expectHeard = [this](const char* time) {
        const AccessibleRead read = accessibleRead(*pane->arrivalPicker());
        EXPECT_EQ(read.role, QAccessible::ComboBox) << read;
        // Labelled by what it sets, named by the time it shows, as a screen reader hears a combo box.
        EXPECT_EQ(read.label, app::qt(Copy::BriefSettings::arrivesAt)) << read;
        EXPECT_EQ(read.name, QString::fromLatin1(time)) << read;
        EXPECT_EQ(read.value, QString::fromLatin1(time)) << read;
    };
    expectHeard("07:30");
    auto later = paneSettings();
    later.time = "08:15";
    // The change goes straight into the store with no request from the pane, so the picker must be
    // watching the store and not just its own saves.
    model->store()->setBriefSettings(later);
    run();
    expectHeard("08:15");
}

// The footer's new words take a second line: they come in where the old ones stood, and the
// section below glides down with the footer's height instead of jumping there.
TEST_F(BriefSettingsPaneTest, LongerFooterWordsMoveTheSectionBelowOnTheCurve)
{
    showLoadedPane();
    // With a zone and a next time the footer is one sentence. Both shipped values are set because
    // the section measured below shows only when both are there.
    BriefSettings next = paneSettings();
    next.timeZone = "Europe/London";
    next.nextAt = at("2025-12-16T07:30:00Z");
    next.shippedCompleted = true;
    next.shippedInReview = false;
    model->store()->setBriefSettings(next);
    run();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    // Plays the motions started by the new settings to their end, so that the position measured
    // next is one at rest.
    stepMotions(*pane, 1);
    QApplication::processEvents();
    // During a glide a widget is drawn away from its layout position by a motion offset. Adding y
    // and offset for each parent up to the pane gives the place where it is really seen.
    const auto drawnTop = [this](const QWidget& widget) {
        double top = 0;
        for (const QWidget* at = &widget; at && at != pane.get(); at = at->parentWidget())
            top += at->y() + app::motionLookOf(*at).offset.y();
        return top;
    };
    QWidget& below = *pane->shippedSection();
    const double from = drawnTop(below);
    const int footerHeight = pane->footerLabel()->height();

    // A company with the brief e-mail turned off adds a second sentence to the footer, which makes
    // it taller.
    model->store()->setCurrentCompany(paneCompany(false));
    run();
    // Handling one layout request can post another to a parent, so several rounds are needed for
    // the new size to work its way up.
    for (int round = 0; round < 3; ++round) QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_NE(app::fadingTextOf(*pane->footerLabel()), nullptr);
    stepMotions(*pane, 0);
    // At the start of the motion nothing may have moved, though the new layout is already known. A
    // difference here would be the jump.
    EXPECT_EQ(drawnTop(below), from);
    EXPECT_EQ(pane->footerLabel()->height(), footerHeight);
    // Partway through, the section must have left its old place.
    stepMotions(*pane, 0.3);
    EXPECT_GT(drawnTop(below), from);
    stepMotions(*pane, 1);
    const double to = drawnTop(below);
    // The whole way has to be more than 8 pixels, so a small shift from rounding does not count as
    // the new line.
    EXPECT_GT(to, from + 8);
    EXPECT_GT(pane->footerLabel()->height(), footerHeight);
    // The fading text is removed by a deferred delete, so that event is delivered before checking
    // that it is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app::fadingTextOf(*pane->footerLabel()), nullptr);
}

TEST_F(BriefSettingsPaneTest, ASaveOutlivesThePane)
{
    showLoadedPane();
    pane->emailSwitch()->click();
    run();
    // The PATCH is still unanswered when the pane goes, so the answer must not need the pane to
    // reach the store.
    pane.reset();
    transport->respond(HTTPMethod::patch, "brief/settings", 200, settingsJSON(false).dump());
    run();
    // The next line dereferences the settings, so the test stops here if there are none.
    ASSERT_TRUE(model->store()->briefSettings());
    EXPECT_FALSE(model->store()->briefSettings()->email) << "the answer reached the store";
}

} // namespace
} // namespace kestrove::test
