#include "Kestrove/Controls/SecretsNotice.h"

#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <QLabel>
#include <QPushButton>

#include <memory>

namespace kestrove::test {
namespace {

constexpr const char* secretsFileNotice =
    "No unlocked keyring is available, so secrets are kept in /home/ada/.local/share/Kestrove/Keyring/secrets, a "
    "file readable only by you.";

class SecretsNoticeTest : public AppModelTest {};

TEST_F(SecretsNoticeTest, TheNoticeShowsOnceTheFileIsChosenAndStaysAwayOnceDismissed)
{
    std::optional<std::string> notice;
    auto strip = std::make_unique<app::SecretsNotice>(*model, [&notice] { return notice; });
    EXPECT_FALSE(strip->shown());
    EXPECT_TRUE(strip->isHidden()) << "the keyring is used, or not asked for yet";

    // Chosen later, when the session is first kept: the strip looks again as the model changes.
    notice = secretsFileNotice;
    model->setFlapMotion(!model->flapMotion());
    ASSERT_TRUE(strip->shown());
    EXPECT_EQ(*strip->shown(), secretsFileNotice);
    EXPECT_FALSE(strip->isHidden());
    EXPECT_EQ(strip->findChild<app::LimitedLines*>(QStringLiteral("secretsNoticeText"))->text().toStdString(),
              secretsFileNotice);

    strip->dismissButton()->click();
    EXPECT_FALSE(strip->shown());
    EXPECT_TRUE(strip->isHidden());
    EXPECT_EQ(defaults->boolean(app::SecretsNotice::dismissedKey), true);

    // A later window, or a later run over the same settings, does not show it again.
    app::SecretsNotice again(*model, [&notice] { return notice; });
    EXPECT_FALSE(again.shown());
    EXPECT_TRUE(again.isHidden());
}

TEST_F(SecretsNoticeTest, AStripMadeInsideAViewNotShownYetComesWithIt)
{
    for (const bool told : {true, false}) {
        SCOPED_TRACE(told ? "a notice to tell" : "none");
        QWidget view;
        std::optional<std::string> notice;
        if (told) notice = secretsFileNotice;
        auto* strip = new app::SecretsNotice(*model, [&notice] { return notice; }, &view);
        view.resize(900, 40);
        view.show();
        EXPECT_EQ(strip->isVisible(), told);
        // Gone once dismissed, and back for a notice told after the view was shown.
        if (told) strip->dismissButton()->click();
        EXPECT_FALSE(strip->isVisible());
    }
}

} // namespace
} // namespace kestrove::test
