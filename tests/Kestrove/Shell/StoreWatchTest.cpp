/*
 * Checks that a watch deleted in another watch's storeChanged handler does not signal for the
 * store change being announced at that moment.
 */
#include "Kestrove/Controls/StoreWatch.h"

#include "KestroveKit/Store/WorkspaceError.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

namespace kestrove::test {
namespace {

using StoreWatchTest = AppModelTest;

TEST_F(StoreWatchTest, AWatchDeletedWhileTheStoreAnnouncesHearsNothingMore)
{
    int heard = 0;
    app::StoreWatch first(*model, nullptr);
    auto* second = new app::StoreWatch(*model, nullptr);
    QObject::connect(&first, &app::StoreWatch::storeChanged, [&second] {
        delete second;
        second = nullptr;
    });
    QObject::connect(second, &app::StoreWatch::storeChanged, [&heard] { ++heard; });
    // The watch built earlier has to be told earlier: if second were told before it, heard would
    // be 1.
    model->store()->setLastError(WorkspaceError::offline());
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(second);
}

} // namespace
} // namespace kestrove::test
