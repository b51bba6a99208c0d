/*
 * Checks that the view for a person without a company shows its card centred, and that its two
 * buttons only set which sheet the model asks for. The fixture also fails a test if Qt logged
 * messages while it ran or was torn down.
 */
#include "Kestrove/Setup/NoCompanyView.h"

#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>

namespace kestrove::test {
namespace {

class NoCompanyViewTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;

    void TearDown() override
    {
        // Widgets left to `deleteLater` are destroyed here, while the model still stands. The
        // messages are read last, so warnings from this and from the base's teardown count too.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
};

TEST_F(NoCompanyViewTest, EachButtonOnlyAsksForItsSheet)
{
    model->setPhase(app::AppPhase::workspace);
    app::NoCompanyView view(*model);
    view.resize(900, 600);
    view.show();
    run();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Kestrove"));
    auto* state = view.card()->findChild<app::EmptyState*>();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->titleLabel()->text(), QStringLiteral("You're not in a company yet"));
    ASSERT_TRUE(state->messageLabel());
    EXPECT_LE(view.card()->width(), app::NoCompanyView::cardWidth);
    // Centres are whole pixels, so rounding may put them one apart.
    EXPECT_NEAR(view.card()->geometry().center().x(), view.rect().center().x(), 1);
    EXPECT_TRUE(view.startButton()->isEnabled());
    EXPECT_TRUE(view.joinButton()->isEnabled());
    EXPECT_EQ(view.startButton()->text(), QStringLiteral("Start a company"));
    EXPECT_EQ(view.joinButton()->text(), QStringLiteral("Join with a code"));

    view.startButton()->click();
    EXPECT_EQ(model->sheet(), app::WorkspaceSheet{app::WorkspaceSheet::StartCompany{}});
    view.joinButton()->click();
    EXPECT_EQ(model->sheet(), app::WorkspaceSheet{app::WorkspaceSheet::JoinCompany{}});
    // Queued work is run first, so a request that a click had started would show up in the checks
    // below.
    run();
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_TRUE(model->toasts().empty());
    EXPECT_EQ(model->destination(), app::Destination::overview());
}

} // namespace
} // namespace kestrove::test
