#include "Kestrove/Brief/BriefSettingsPane.h"
#include "Kestrove/Settings/SettingsView.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::SettingsTab;

TEST(SettingsPanes, AMissingPaneShowsTheFirstOfferedOne)
{
    const std::vector<app::SettingsPaneInfo> offered{
        {SettingsTab::brief, "Brief", "sunrise", QSize(520, 380)},
        {SettingsTab::agents, "Agents", "gearshape", QSize(560, 700)},
    };
    const struct {
        SettingsTab selected;
        SettingsTab shown;
    } cases[] = {
        {SettingsTab::brief, SettingsTab::brief},
        {SettingsTab::agents, SettingsTab::agents},
        {SettingsTab::general, SettingsTab::brief},
        {SettingsTab::ai, SettingsTab::brief},
    };
    for (const auto& c : cases) EXPECT_EQ(app::shownSettingsTab(c.selected, offered), c.shown);
    EXPECT_EQ(app::shownSettingsTab(SettingsTab::ai, {}), SettingsTab::ai);
    EXPECT_EQ(app::settingsPanes().front().tab, SettingsTab::brief);
}

class SettingsViewTest : public AppModelTest {};

TEST_F(SettingsViewTest, TheBriefTabShowsTheBriefPaneAndIsSelectedByTheModel)
{
    QtMessageGuard guard;
    model->setSettingsTab(SettingsTab::general);
    {
        app::SettingsView view(*model);
        view.show();
        EXPECT_EQ(view.shownTab(), SettingsTab::brief) << "never an empty window";
        EXPECT_EQ(model->settingsTab(), SettingsTab::general) << "showing writes nothing";
        ASSERT_NE(view.pane(SettingsTab::brief), nullptr);
        EXPECT_NE(view.pane(SettingsTab::brief)->findChild<app::BriefSettingsPane*>(), nullptr);
        EXPECT_EQ(view.pane(SettingsTab::brief)->size(), QSize(520, 380));
        EXPECT_EQ(view.pane(SettingsTab::general), nullptr);

        auto* tab = qobject_cast<QAbstractButton*>(view.tabButton(SettingsTab::brief));
        ASSERT_NE(tab, nullptr);
        tab->click();
        EXPECT_EQ(model->settingsTab(), SettingsTab::brief);
        EXPECT_EQ(view.shownTab(), SettingsTab::brief);
        run();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.takeMessages().empty());
}

} // namespace
} // namespace kestrove::test
