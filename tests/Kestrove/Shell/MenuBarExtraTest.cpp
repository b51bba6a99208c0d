#include "Kestrove/Shell/MenuBarExtra.h"

#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Shell/UpdateCard.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Overview.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/FakeUpdateFramework.h"

#include <QAbstractButton>
#include <QLabel>

namespace kestrove::test {
namespace {

using MenuBarExtraTest = AppModelTest;

TEST_F(MenuBarExtraTest, TheLabelCountsOnlyInTheWorkspace)
{
    signIn();
    Overview overview;
    overview.board.decisions = 4;
    overview.agentHandedOffAt = at("2026-03-05T09:00:00Z");
    model->store()->setOverview(overview);

    // Launching, then signed out: whatever the store still holds.
    for (const auto next : {app::AppPhase::signedOut, app::AppPhase::workspace}) {
        const auto inputs = app::menuBarLabelInputs(*model);
        EXPECT_EQ(inputs.count, 0);
        EXPECT_FALSE(inputs.handedOffAt);
        model->setPhase(next);
    }
    const auto inputs = app::menuBarLabelInputs(*model);
    EXPECT_EQ(inputs.count, 4);
    EXPECT_EQ(inputs.handedOffAt, at("2026-03-05T09:00:00Z"));
}

TEST_F(MenuBarExtraTest, ThePanelOffersTheNewestPendingUpdate)
{
    app::FakeFramework::Log log;
    app::AppUpdater updater(std::make_unique<app::FakeFramework>(log), [] { return std::optional<std::filesystem::path>(); });
    int opened = 0;
    app::MenuBarPanel panel(*model, updater, [&] { ++opened; });
    EXPECT_EQ(panel.findChild<QWidget*>("updateRow"), nullptr);
    panel.findChild<QAbstractButton*>("openMainWindow")->click();
    EXPECT_EQ(opened, 1);

    std::vector<std::string> installed;
    updater.updateWillInstallOnQuit("2.0", [&] { installed.push_back("2.0"); });
    updater.updateWillInstallOnQuit("2.1", [&] { installed.push_back("2.1"); });
    auto* row = panel.findChild<app::UpdateRow*>("updateRow");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("version")->text(), "Version 2.1 is ready.");
    row->findChild<QAbstractButton*>("restart")->click();
    EXPECT_EQ(installed, std::vector<std::string>{"2.1"});
}

// The wordmark reads on the panel in either appearance, and the buttons are the app's own.
TEST_F(MenuBarExtraTest, ThePanelDrawsItsWordmarkAndButtonsInTheAppearanceShown)
{
    app::FakeFramework::Log log;
    app::AppUpdater updater(std::make_unique<app::FakeFramework>(log), [] { return std::optional<std::filesystem::path>(); });
    app::MenuBarPanel panel(*model, updater, [] {});
    auto* name = panel.findChild<QLabel*>("wordmarkName");
    ASSERT_NE(name, nullptr);
    for (const auto appearance : {Appearance::dark, Appearance::light}) {
        app::applyAppearance(appearance == Appearance::dark ? app::AppearancePreference::dark
                                                            : app::AppearancePreference::light);
        panel.grab();
        EXPECT_EQ(app::appearanceOf(panel), appearance);
        EXPECT_EQ(name->palette().color(QPalette::WindowText),
                  app::toQColor(Tokens::Palette::text1.resolved(appearance)));
    }
    app::applyAppearance(app::AppearancePreference::system);

    auto* open = panel.findChild<app::StyledButton*>("openMainWindow");
    auto* quit = panel.findChild<app::StyledButton*>("quit");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(open->body().colors, &app::PrimaryButtonStyle::colors);
    EXPECT_EQ(quit->body().colors, &app::SecondaryButtonStyle::colors);
}

} // namespace
} // namespace kestrove::test
