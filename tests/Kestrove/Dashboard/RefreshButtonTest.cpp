#include "Kestrove/Dashboard/RefreshButton.h"

#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

class RefreshButtonTest : public AppModelTest {};

TEST_F(RefreshButtonTest, ShowsASpinnerWhileRequestsRunAndStaysEnabled)
{
    EXPECT_FALSE(app::refreshShowsSpinner(0));
    EXPECT_TRUE(app::refreshShowsSpinner(1));
    EXPECT_TRUE(app::refreshShowsSpinner(3));

    enterWorkspace();
    app::RefreshButton button(*model);
    EXPECT_EQ(button.toolTip(), "Refresh (Ctrl+R)");
    EXPECT_EQ(button.accessibleName(), "Refresh");
    EXPECT_FALSE(button.showsSpinner());
    model->store()->setActiveRequests(2);
    EXPECT_TRUE(button.showsSpinner());
    EXPECT_TRUE(button.isEnabled());
    model->store()->setActiveRequests(0);
    EXPECT_FALSE(button.showsSpinner());

    // Pressing it refreshes the workspace through the store.
    const auto before = transport->requests().size();
    button.click();
    run();
    EXPECT_GT(transport->requests().size(), before);
}

// While its spinner turns the button is heard busy, "Refresh" then "Loading", where a screen reader
// heard the same idle button throughout (the bus test hears it told as it changes).
TEST_F(RefreshButtonTest, IsHeardBusyWhileItsSpinnerTurns)
{
    enterWorkspace();
    app::RefreshButton button(*model);
    button.show();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(face, nullptr);
    for (const bool busy : {true, false}) {
        SCOPED_TRACE(busy ? "turning" : "still");
        model->store()->setActiveRequests(busy ? 1 : 0);
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_EQ(face->text(QAccessible::Name), "Refresh");
        EXPECT_EQ(bool(face->state().busy), busy);
        // The key its tooltip shows is its shortcut, not said again in its description.
        EXPECT_EQ(face->text(QAccessible::Description), busy ? "Loading" : "");
        EXPECT_EQ(face->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                  QStringList{"Ctrl+R"});
    }
}

} // namespace
} // namespace kestrove::test
