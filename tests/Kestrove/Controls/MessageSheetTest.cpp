#include "Kestrove/Controls/MessageSheet.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/StyledButton.h"
#include "KestroveKit/Design/Tokens.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace kestrove::app {
namespace {

TEST(MessageSheet, ShowsItsWordsOnTheAppsSheetAndGoesWithItsButton)
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    QPointer<MessageSheet> sheet = showMessageSheet(&window, "Check for Updates", "Kestrove is up to date.");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), &window);
    EXPECT_EQ(sheet->findChild<QLabel*>("title")->text(), "Check for Updates");
    EXPECT_EQ(sheet->findChild<QLabel*>("message")->text(), "Kestrove is up to date.");

    for (const auto appearance : {Appearance::dark, Appearance::light}) {
        forceAppearance(*sheet, appearance);
        const QImage image = sheet->grab().toImage();
        EXPECT_EQ(image.pixelColor(2, 2), toQColor(Tokens::Palette::surface.resolved(appearance)));
        EXPECT_EQ(sheet->findChild<QLabel*>("message")->palette().color(QPalette::WindowText),
                  toQColor(Tokens::Palette::text2.resolved(appearance)));
    }

    auto* ok = sheet->findChild<StyledButton*>("okButton");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->body().colors, &PrimaryButtonStyle::colors);
    ok->click();
    EXPECT_FALSE(sheet->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet);
}

} // namespace
} // namespace kestrove::app
