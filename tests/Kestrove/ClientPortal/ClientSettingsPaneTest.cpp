/*
 * Drives the client settings pane through what it can show: nothing, a row with "Try again", the
 * form, or the notice that Concourse is off. The tests open it with showPane and change its input
 * through host answers, records put into the store, the read flag or a new sign-in, with run()
 * carrying out queued work before the checks that depend on it. They also follow the keyboard
 * focus when a control vanishes, the fades between faces, and the order of the two callbacks
 * behind "Open settings".
 */
#include "Kestrove/ClientPortal/ClientForm.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/ClientPortal/ClientPaneTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"

#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::ClientPaneFace;

TEST_F(ClientPaneTest, WaitsSilentlyThenOffersTryAgainOnceTheHostHasRead)
{
    // No record and a read not yet finished (the false) leave nothing to report, so neither a
    // failure nor a notice may flash up while the host is still loading.
    showPane(ProjectRole::lead, std::nullopt, false);
    EXPECT_EQ(pane->face(), ClientPaneFace::nothing);
    EXPECT_FALSE(pane->failureRow()->isVisibleTo(pane.get()));
    EXPECT_FALSE(pane->notice()->isVisibleTo(pane.get()));
    EXPECT_FALSE(pane->form());

    pane->setRead(true);
    EXPECT_TRUE(pane->failureRow()->isVisibleTo(pane.get()));
    pane->tryAgainButton()->click();
    // The click and this direct call both come before run(), so the second finds the first still
    // unanswered. One GET may go out, and the button stays disabled until its answer is in.
    pane->retry();
    run();
    EXPECT_EQ(sent(HTTPMethod::get, settingsPath), 1U) << "one retry at a time";
    EXPECT_FALSE(pane->tryAgainButton()->isEnabled());

    // A 503 ends the retry without a record. The row must stay and the button come back, or the
    // user would be left with no second try.
    transport->respond(HTTPMethod::get, settingsPath, 503);
    run();
    EXPECT_TRUE(pane->failureRow()->isVisibleTo(pane.get()));
    EXPECT_TRUE(pane->tryAgainButton()->isEnabled()) << "it can be pressed again";

    pane->tryAgainButton()->click();
    run();
    answer(HTTPMethod::get, settingsPath, clientTestConcourse());
    EXPECT_EQ(pane->face(), ClientPaneFace::form);
    EXPECT_FALSE(pane->failureRow()->isVisibleTo(pane.get()));
    ASSERT_TRUE(form());
    EXPECT_TRUE(form()->isVisibleTo(pane.get()));
}

// "Try again" pressed from the keyboard: what loads takes its row away, and the keyboard goes on
// to the first control of what shows in its place, read by name.
TEST_F(ClientPaneTest, TryAgainFromTheKeyboardHandsTheKeyboardToWhatLoadedInItsPlace)
{
    struct Case {
        const char* name;
        bool concourseOn;
    };
    showPane(ProjectRole::lead, std::nullopt);
    for (const Case& c : {Case{"the client's form", true}, Case{"Concourse is off", false}}) {
        SCOPED_TRACE(c.name);
        QWidget* tryAgain = pane->tryAgainButton();
        ASSERT_TRUE(tryAgain->isVisible());
        // The button needs the focus before the press: the keyboard has to be handed on only if
        // the row being hidden holds it.
        tryAgain->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tryAgain, Qt::Key_Space);
        run();
        auto record = clientTestConcourse();
        record.concourseOn = c.concourseOn;
        answer(HTTPMethod::get, settingsPath, record);
        QApplication::processEvents();
        ASSERT_FALSE(pane->failureRow()->isVisible());
        // One press can lead to either face, so the widget expected in the row's place follows the
        // flag that the answer carried.
        QWidget* shown = c.concourseOn ? static_cast<QWidget*>(form()) : pane->notice();
        ASSERT_TRUE(shown && shown->isVisible());
        QWidget* now = QApplication::focusWidget();
        ASSERT_TRUE(now);
        EXPECT_EQ(now, app::focusablesIn(*shown).front());
        EXPECT_FALSE(accessibleRead(*now).name.isEmpty());
        // The record lost again offers "Try again" for the next case.
        model->store()->markProjectConcourseUnavailable(12);
        run();
    }
}

TEST_F(ClientPaneTest, ConcourseOffShowsTheNoticeWhateverTheProjectSaysAndSwitchesInPlace)
{
    auto record = clientTestConcourse(true);
    record.concourseOn = false;
    showPane(ProjectRole::lead, record);
    EXPECT_EQ(pane->face(), ClientPaneFace::concourseOff);
    EXPECT_TRUE(pane->notice()->isVisibleTo(pane.get()));
    EXPECT_EQ(pane->notice()->title()->text(), QStringLiteral("Concourse is off for Company"));
    EXPECT_TRUE(pane->notice()->openSettingsButton()->isVisibleTo(pane.get())) << "an admin";
    EXPECT_FALSE(pane->form());
    auto* arch = pane->notice()->findChild<QWidget*>(QStringLiteral("concourseArch"));
    ASSERT_NE(arch, nullptr);
    EXPECT_EQ(accessibleReading(*arch), "hidden") << "the title names the portal";

    record.concourseOn = true;
    // The record changes in the store, not through a call on the pane, so this checks that an open
    // pane follows its record in both directions.
    model->store()->applyProjectConcourse(record, 12);
    run();
    ASSERT_TRUE(form());
    EXPECT_FALSE(pane->notice()->isVisibleTo(pane.get()));
    record.concourseOn = false;
    model->store()->applyProjectConcourse(record, 12);
    run();
    EXPECT_TRUE(pane->notice()->isVisibleTo(pane.get()));

    // A later 404 takes the record away.
    model->store()->markProjectConcourseUnavailable(12);
    run();
    // The host has already read, so a missing record now means notLoaded; the face nothing is kept
    // for a read still under way.
    EXPECT_EQ(pane->face(), ClientPaneFace::notLoaded);
}

// What the pane shows instead takes its place in a fade: what goes leaves its picture fading where it
// stood, what comes fades in; nothing is swapped in one frame.
TEST_F(ClientPaneTest, WhatThePaneShowsInsteadFadesInAsWhatItReplacesFadesOut)
{
    using namespace std::chrono_literals;
    // Motion is fixed as on before the pane is built, so the fades do not depend on the setting of
    // the machine running the test.
    app::ManualReduceMotion moving(false, QApplication::instance());
    showPane(ProjectRole::lead, std::nullopt, false);
    AnimationClock animations{*executor};
    auto record = clientTestConcourse();
    struct Case {
        const char* name;
        std::function<void()> change;
        // A function rather than a pointer, because the widget is looked up after the change: the
        // form does not exist until its record has loaded.
        std::function<QWidget*()> comes;
        // False when the pane was blank before the change, since there is then nothing to leave a
        // fading picture.
        bool leaves;
    };
    // The cases build on each other and must keep this order: the retry presses the button in the
    // row the first case brought, and the last case turns off the record the retry loaded.
    const Case cases[] = {
        {"the host's load ends without a record", [this] { pane->setRead(true); },
         [this] { return pane->failureRow(); }, false},
        {"the retry loads the record",
         [&] {
             pane->tryAgainButton()->click();
             run();
             answer(HTTPMethod::get, settingsPath, record);
         },
         [this] { return static_cast<QWidget*>(form()); }, true},
        {"Concourse is turned off elsewhere",
         [&] {
             record.concourseOn = false;
             model->store()->applyProjectConcourse(record, 12);
             run();
         },
         [this] { return static_cast<QWidget*>(pane->notice()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Thirty frames of 16 ms play 480 ms, which lets earlier motion end, so that what is
        // measured next belongs to this change alone.
        for (int frame = 0; frame < 30; ++frame) playFrame(*executor, animations, 16ms);
        c.change();
        // Two frames put the check 32 ms into the fade, late enough for it to have begun and too
        // early for it to be over. A swap in one frame would already read 1.
        playFrame(*executor, animations, 16ms);
        playFrame(*executor, animations, 16ms);
        QWidget* comes = c.comes();
        ASSERT_TRUE(comes && comes->isVisible());
        const double opacity = drawnOpacity(*comes);
        EXPECT_GT(opacity, 0);
        EXPECT_LT(opacity, 1) << "it fades in";
        EXPECT_EQ(seenLeavingPicture(*pane) != nullptr, c.leaves) << "what it replaces fades where it stood";
        for (int frame = 0; frame < 30; ++frame) playFrame(*executor, animations, 16ms);
        EXPECT_EQ(drawnOpacity(*comes), 1);
        EXPECT_EQ(seenLeavingPicture(*pane), nullptr);
    }
}

TEST_F(ClientPaneTest, OpenSettingsClosesTheSheetFirstAndOpensTheConcoursePane)
{
    auto record = clientTestConcourse();
    record.concourseOn = false;
    showPane(ProjectRole::lead, record);
    // Each callback notes the settings tab at the moment it is called, so one comparison checks
    // both the order of the calls and when the tab changes.
    std::vector<std::string> calls;
    pane->setEnvironment([&] { calls.push_back("dismiss:" + std::to_string(static_cast<int>(model->settingsTab()))); },
                         [&] { calls.push_back("open:" + std::to_string(static_cast<int>(model->settingsTab()))); });
    pane->notice()->openSettingsButton()->click();
    const auto concourse = std::to_string(static_cast<int>(app::SettingsTab::concourse));
    const auto general = std::to_string(static_cast<int>(app::SettingsTab::general));
    // The sheet is dismissed while the tab is still general, and the tab is already concourse when
    // settings open. Choosing the tab after opening would give "open:" with the number of general.
    EXPECT_EQ(calls, (std::vector<std::string>{"dismiss:" + general, "open:" + concourse}));
}

TEST_F(ClientPaneTest, AMemberSeesTheNoticeWithoutTheWayToSettings)
{
    auto record = clientTestConcourse();
    record.concourseOn = false;
    // The project role stays lead while the company role drops to member: the button depends on
    // the role in the company, not on the one in the project.
    showPane(ProjectRole::lead, record, true, CompanyRole::member);
    EXPECT_TRUE(pane->notice()->isVisibleTo(pane.get()));
    EXPECT_FALSE(pane->notice()->openSettingsButton()->isVisibleTo(pane.get()));
}

// The user no longer an admin takes "Open settings" away under the keyboard: it goes on to the
// control after it, heard by name, not to the notice, which has none.
TEST_F(ClientPaneTest, OpenSettingsTakenAwayHandsTheKeyboardToTheNextControl)
{
    auto record = clientTestConcourse();
    record.concourseOn = false;
    showPane(ProjectRole::lead, record);
    // Qt adds a new widget at the end of the window's focus chain, so this button comes after
    // "Open settings". The pane is its parent and deletes it.
    auto* after = new QPushButton(QStringLiteral("Done"), pane.get());
    after->show();
    ASSERT_TRUE(keyboardTo(*pane->notice()->openSettingsButton()));
    // The new role arrives while the button has the focus, so hiding it would strand the keyboard
    // if the pane did not pass it on.
    signIn(9, 3, CompanyRole::member);
    run();
    ASSERT_FALSE(pane->notice()->openSettingsButton()->isVisibleTo(pane.get()));
    EXPECT_TRUE(keyboardKeptOn(*after, false));
}

} // namespace
} // namespace kestrove::test
