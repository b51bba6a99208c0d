#include "Kestrove/Settings/SettingsView.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::SettingsTab;

std::vector<SettingsTab> settingsViewTestTabs(const std::vector<app::SettingsPaneInfo>& panes)
{
    std::vector<SettingsTab> tabs;
    for (const auto& info : panes) tabs.push_back(info.tab);
    return tabs;
}

TEST(SettingsPanes, AdminsSeeSevenPanesEveryoneElseFive)
{
    const std::vector<SettingsTab> everyone{SettingsTab::general, SettingsTab::account, SettingsTab::brief,
                                            SettingsTab::company, SettingsTab::agents};
    const std::vector<SettingsTab> admins{SettingsTab::general, SettingsTab::account, SettingsTab::brief,
                                          SettingsTab::company, SettingsTab::ai,      SettingsTab::concourse,
                                          SettingsTab::agents};
    const struct {
        std::optional<CompanyRole> role;
        const std::vector<SettingsTab>& tabs;
    } cases[] = {
        {std::nullopt, everyone},
        {CompanyRole::member, everyone},
        {CompanyRole::guest, everyone},
        {CompanyRole::admin, admins},
    };
    for (const auto& c : cases) EXPECT_EQ(settingsViewTestTabs(app::settingsPanesFor(c.role)), c.tabs);
}

TEST(SettingsPanes, LosingTheAdminRoleLeavesOnlyTheAdminPanes)
{
    const struct {
        SettingsTab selected;
        std::optional<CompanyRole> role;
        std::optional<SettingsTab> moved;
    } cases[] = {
        {SettingsTab::ai, CompanyRole::member, SettingsTab::general},
        {SettingsTab::concourse, std::nullopt, SettingsTab::general},
        {SettingsTab::concourse, CompanyRole::guest, SettingsTab::general},
        {SettingsTab::company, CompanyRole::member, std::nullopt},
        {SettingsTab::ai, CompanyRole::admin, std::nullopt},
        {SettingsTab::agents, CompanyRole::admin, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(app::settingsTabAfterRoleChange(c.selected, c.role), c.moved);
}

TEST(SettingsPanes, APaneFitsTheScreensRoomButNeverBelow360)
{
    const struct {
        int preferred;
        std::optional<int> room;
        std::optional<int> screen;
        int height;
    } cases[] = {
        {720, 650, std::nullopt, 650},
        {760, 650, 2000, 650},
        {480, 650, std::nullopt, 480},
        {480, 300, std::nullopt, 360},
        {760, std::nullopt, 800, 710},
        {760, std::nullopt, 300, 360},
        {760, std::nullopt, std::nullopt, 760},
        {380, 2000, std::nullopt, 380},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::settingsPaneHeight(c.preferred, c.room, c.screen), c.height) << c.preferred;
    EXPECT_EQ(app::settingsScreenRoom(828, 800, 1000), 972);
}

TEST(SettingsPanes, AMissingPaneShowsTheFirstOfferedOne)
{
    const std::vector<app::SettingsPaneInfo> offered{
        {SettingsTab::brief, "Brief", "sunrise", QSize(520, 380)},
        {SettingsTab::agents, "Agents", "gearshape", QSize(560, 700)},
    };
    EXPECT_EQ(app::shownSettingsTab(SettingsTab::agents, offered), SettingsTab::agents);
    EXPECT_EQ(app::shownSettingsTab(SettingsTab::ai, offered), SettingsTab::brief);
    EXPECT_EQ(app::shownSettingsTab(SettingsTab::ai, {}), SettingsTab::ai);
}

class SettingsViewTest : public AppModelTest {};

TEST_F(SettingsViewTest, TabsFollowTheModelAndTheRole)
{
    QtMessageGuard guard;
    enterWorkspace(9, 3, CompanyRole::admin);
    model->setSettingsTab(SettingsTab::concourse);
    {
        app::SettingsView view(*model);
        view.show();
        EXPECT_EQ(view.shownTab(), SettingsTab::concourse);
        ASSERT_NE(view.pane(SettingsTab::general), nullptr);
        EXPECT_EQ(view.pane(SettingsTab::general)->width(), 520);

        auto* tab = qobject_cast<QAbstractButton*>(view.tabButton(SettingsTab::account));
        ASSERT_NE(tab, nullptr);
        tab->click();
        EXPECT_EQ(model->settingsTab(), SettingsTab::account);
        EXPECT_EQ(view.shownTab(), SettingsTab::account);

        model->setSettingsTab(SettingsTab::concourse);
        auto company = *model->store()->currentCompany();
        company.role = CompanyRole::member;
        model->store()->setCurrentCompany(company);
        EXPECT_EQ(model->settingsTab(), SettingsTab::general) << "an admin's pane closes with the role";
        EXPECT_EQ(view.pane(SettingsTab::concourse), nullptr);
        EXPECT_EQ(view.tabButton(SettingsTab::concourse), nullptr);

        company.role = CompanyRole::admin;
        model->store()->setCurrentCompany(company);
        EXPECT_EQ(model->settingsTab(), SettingsTab::general);
        EXPECT_NE(view.pane(SettingsTab::concourse), nullptr);
        run();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    run();
    EXPECT_TRUE(guard.takeMessages().empty());
}

TEST_F(SettingsViewTest, AMeasuredRoomResizesThePanesOnceAndOnlyWhenItChanges)
{
    model->setSettingsTab(SettingsTab::agents);
    app::SettingsView view(*model);
    int changes = 0;
    QObject::connect(&view.roomReader(), &app::ScreenRoomReader::roomChanged, [&changes] { ++changes; });
    view.roomReader().report(650);
    view.roomReader().report(650);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view.pane(SettingsTab::agents)->size(), QSize(560, 650));
    EXPECT_EQ(view.pane(SettingsTab::account)->size(), QSize(520, 480));
    view.roomReader().report(300);
    EXPECT_EQ(view.pane(SettingsTab::agents)->height(), 360);
    view.roomReader().report(1200);
    EXPECT_EQ(view.pane(SettingsTab::agents)->size(), QSize(560, 700)) << "a taller screen gives the height back";
    EXPECT_EQ(view.pane(SettingsTab::company)->size(), QSize(620, 600));
    run();
}

// The tab of the pane shown is heard as the selected one, and the keyboard starts on it as the
// window opens: every tab was a plain button and the keyboard sat on "General" whatever showed,
// with no mark of where it was.
TEST_F(SettingsViewTest, TheShownPanesTabIsHeardSelectedAndTakesTheKeyboardFirst)
{
    QtMessageGuard guard;
    enterWorkspace(9, 3, CompanyRole::admin);
    model->setSettingsTab(SettingsTab::concourse);
    {
        QWidget window;
        auto* view = new app::SettingsView(*model, &window);
        (new QVBoxLayout(&window))->addWidget(view);
        const auto expectSelected = [view](SettingsTab shown) {
            for (const auto& info : app::settingsPanes()) {
                const QAccessible::State state = QAccessible::queryAccessibleInterface(view->tabButton(info.tab))->state();
                EXPECT_TRUE(state.selectable) << info.title;
                EXPECT_EQ(bool(state.selected), info.tab == shown) << info.title;
            }
        };
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(QApplication::focusWidget(), view->tabButton(SettingsTab::concourse));
        expectSelected(SettingsTab::concourse);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), view->tabButton(SettingsTab::ai));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        expectSelected(SettingsTab::ai);
        // The keyboard's place among the tabs shows, as on every control it reaches.
        expectFocusMarkOnlyFromTheKeyboard(*view->tabButton(SettingsTab::ai));
        run();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    run();
    EXPECT_TRUE(guard.takeMessages().empty());
}

// The tab the keyboard starts on shows the mark when a key opened the window, and none when a click
// did: it was given the focus as Tab gives it, and framed after a click too.
TEST_F(SettingsViewTest, TheTabTheKeyboardStartsOnIsMarkedOnlyWhenAKeyOpenedTheWindow)
{
    QtMessageGuard guard;
    enterWorkspace(9, 3, CompanyRole::member);
    const struct {
        const char* name;
        bool byKey;
    } cases[] = {{"opened by a click", false}, {"opened from the keyboard", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window takes the keyboard as the view comes, as a window that opens does.
        QWidget window;
        auto* view = new app::SettingsView(*model, &window);
        (new QVBoxLayout(&window))->addWidget(view);
        view->hide();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        if (c.byKey)
            QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
        else
            QTest::mouseClick(&window, Qt::LeftButton);
        view->show();
        QWidget* tab = view->tabButton(SettingsTab::general);
        ASSERT_EQ(QApplication::focusWidget(), tab);
        EXPECT_EQ(drawsFocusMark(*tab), c.byKey);
    }
    // The way the keyboard came is the application's: it does not carry into the next test.
    app::focusCameWithScreen();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    run();
    EXPECT_TRUE(guard.takeMessages().empty());
}

// The keyboard on a tab whose pane goes with the admin's role goes to the tab of the pane now shown,
// marked as the keyboard had it: Qt threw it on to the tab after it, "Agents", heard as though its
// pane were the one open.
TEST_F(SettingsViewTest, TheKeyboardOnATabThatGoesWithTheRoleGoesToTheShownPanesTab)
{
    QtMessageGuard guard;
    for (const auto tab : {SettingsTab::ai, SettingsTab::concourse}) {
        SCOPED_TRACE(static_cast<int>(tab));
        enterWorkspace(9, 3, CompanyRole::admin);
        model->setSettingsTab(tab);
        QWidget window;
        auto* view = new app::SettingsView(*model, &window);
        (new QVBoxLayout(&window))->addWidget(view);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Reached by Tab, where the window gave it the focus as it became active.
        view->tabButton(tab)->clearFocus();
        view->tabButton(tab)->setFocus(Qt::TabFocusReason);
        auto company = *model->store()->currentCompany();
        company.role = CompanyRole::member;
        model->store()->setCurrentCompany(company);
        QApplication::processEvents();
        ASSERT_EQ(view->shownTab(), SettingsTab::general);
        EXPECT_EQ(QApplication::focusWidget(), view->tabButton(SettingsTab::general));
        EXPECT_TRUE(drawsFocusMark(*view->tabButton(SettingsTab::general)));
        view->tabButton(SettingsTab::general)->clearFocus();
        run();
    }
    // The way the keyboard came is the application's: it does not carry into the next test.
    app::focusCameWithScreen();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    run();
    EXPECT_TRUE(guard.takeMessages().empty());
}

} // namespace
} // namespace kestrove::test
