#include "Kestrove/Controls/PageActions.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QApplication>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(PageActionsTest, ThePagesButtonsStandInOrderAtTheToolbarsTrailingEnd)
{
    QMainWindow window;
    auto* toolbar = window.addToolBar(QStringLiteral("Page"));
    auto* refresh = new QToolButton;
    refresh->setText(QStringLiteral("Refresh"));
    auto* menu = new QToolButton;
    menu->setText(QStringLiteral("Stages"));
    app::PageActions({refresh, menu}).addTo(*toolbar);
    window.resize(900, 400);
    window.show();
    QApplication::processEvents();

    EXPECT_LT(refresh->geometry().right(), menu->geometry().left());
    EXPECT_GT(refresh->x(), toolbar->width() / 2);
    EXPECT_GE(menu->geometry().right(), toolbar->width() - 24);

    // The room before them is not read; the buttons read as the page made them.
    expectReadings({
        {toolbar->findChild<QWidget*>(QStringLiteral("pageActionsSpacer")), "hidden"},
        {refresh, "button: Refresh"},
        {menu, "button: Stages"},
    });
}

} // namespace
} // namespace kestrove::test
