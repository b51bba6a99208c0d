/*
 * Shows the update card in a real window, once per appearance, and checks what accessibility
 * reads, what a press does and how it looks. One updater, backed by a fake framework, serves both
 * passes and holds an install callback that only counts. Each pass builds a new frame and card,
 * presses the restart button through accessibility and saves a picture.
 */
#include "Kestrove/Navigation/AppUpdater.h"
#include "Kestrove/Navigation/UpdateCard.h"
#include "Kestrove/Look/Appearance.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/FakeUpdateFramework.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace kestrove::test {
namespace {

// The sidebar's card for an update that waits for quit, at the sidebar's width, in both
// appearances: heard as the update and its version in one line, then the restart by what it does.
TEST(UpdateCardGallery, TheSidebarsUpdateCardInBothAppearances)
{
    // Declared ahead of the widgets and read after the loop, so one check covers both appearances.
    QtMessageGuard messages;
    app::FakeFramework::Log updates;
    app::AppUpdater updater{std::make_unique<app::FakeFramework>(updates),
                            [] { return std::optional<std::filesystem::path>(); }};
    int installs = 0;
    updater.updateWillInstallOnQuit("2.4.0", [&installs] { ++installs; });
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        QWidget frame;
        paintGalleryCanvas(frame, appearance);
        // The frame owns the layout and the card, so both go with it at the end of each pass,
        // before the updater the card was given.
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(12, 12, 12, 12);
        auto* card = new app::UpdateCard(updater, "2.4.0", &frame);
        column->addWidget(card);
        // The width is fixed while the height comes from the size hint, which counts the card only
        // because it was added first.
        frame.resize(240, frame.sizeHint().height());
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        EXPECT_EQ(heardInOrder(frame),
                  (QStringList{QStringLiteral("Update ready, version 2.4.0"), QStringLiteral("Restart to update")}));
        auto* restart = card->findChild<QPushButton*>(QStringLiteral("restart"));
        ASSERT_NE(restart, nullptr);
        // The count carries over between passes, from 0 to 1 in light and from 1 to 2 in dark, so
        // the check compares against the value just before the press. The callback is registered
        // once and must still run on the second press.
        const int before = installs;
        accessiblePress(*restart);
        EXPECT_EQ(installs, before + 1) << "a screen reader's press restarts to update";
        // Taken after the press, so the picture shows the card as the press left it.
        saveGalleryShot(frame.grab().toImage(), QStringLiteral("update-card-"), QStringLiteral("pending"), appearance);
    }
    EXPECT_TRUE(messages.takeMessages().empty());
}

} // namespace
} // namespace kestrove::test
