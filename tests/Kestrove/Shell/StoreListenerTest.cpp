/*
 * Checks that a listener deleted by an earlier listener's callback, in the middle of a store
 * announcement, is not called for that announcement.
 */
#include "Kestrove/Shell/StoreListener.h"

#include "KestroveKit/Store/WorkspaceError.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

namespace kestrove::test {
namespace {

using StoreListenerTest = AppModelTest;

TEST_F(StoreListenerTest, AListenerDeletedWhileTheStoreAnnouncesHearsNothingMore)
{
    int heard = 0;
    app::StoreListener* second = nullptr;
    const app::StoreListener first(
        *model,
        [&](StoreProperty) {
            delete second;
            // Nulled so that a further call deletes nothing and the last check can tell this
            // callback ran.
            second = nullptr;
        },
        nullptr);
    second = new app::StoreListener(*model, [&](StoreProperty) { ++heard; }, nullptr);
    model->store()->setLastError(WorkspaceError::offline());
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(second);
}

} // namespace
} // namespace kestrove::test
