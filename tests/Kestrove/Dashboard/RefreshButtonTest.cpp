#include "Kestrove/Dashboard/RefreshButton.h"

#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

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

} // namespace
} // namespace kestrove::test
