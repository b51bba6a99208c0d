/*
 * Checks a message sheet from its showing to its deletion, and which keys its buttons report to a
 * screen reader. One test follows a single sheet through its texts, its colours in both
 * appearances and the click that ends it. The other holds a two-button sheet against a plain
 * dialog whose cancel button is wired by hand. Both build real widgets, so a QApplication must
 * exist first.
 */
#include "Kestrove/Controls/MessageSheet.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/StyledButton.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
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
    // The QPointer turns null when the sheet is destroyed, which the last check relies on; a raw
    // pointer would dangle there.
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
    // No event loop runs here, so a posted deletion would stay pending and the sheet would be
    // hidden but still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet);
}

// The dialog takes Escape for the button that cancels it: a screen reader hears that key with it, once.
TEST(MessageSheet, TheButtonThatEscapePressesTellsEscapeOnce)
{
    QWidget window;
    window.show();
    // Both dialogs are declared after their parent, so they are destroyed before it and the window
    // never deletes a stack object.
    MessageSheet choice("Remove the label?", "Tasks keep no trace of it.", SheetChoice{"Remove", true, "Cancel"}, &window);
    QDialog sheet(&window);
    auto* cancel = sheetCancelButton(sheet, GhostButtonStyle{ControlSize::regular}.body(), QStringLiteral("Cancel"));
    answerEscape(*cancel);
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(choice.findChild<StyledButton*>("cancelButton")),
                                    static_cast<QAbstractButton*>(cancel)}) {
        ASSERT_NE(button, nullptr);
        // Comparing the whole list catches a missing key and a doubled one alike.
        EXPECT_EQ(kestrove::test::pressKeys(*button), QStringList{QStringLiteral("Esc")});
    }
    EXPECT_TRUE(kestrove::test::pressKeys(*choice.findChild<StyledButton*>("confirmButton")).isEmpty());
}

} // namespace
} // namespace kestrove::app
