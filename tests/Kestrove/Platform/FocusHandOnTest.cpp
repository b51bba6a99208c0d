#include "Kestrove/Platform/FocusHandOn.h"

#include "Kestrove/Controls/FocusMark.h"
#include "tests/Kestrove/Platform/FocusTold.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

QPushButton* handOnButton(const char* name, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromLatin1(name), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A container made once the window shows, above the control that goes, is found by the views inside
// it: the window orders its Tab as they are read, and the container, which takes no focus itself,
// keeps the place it was made at, far from them.
TEST(FocusHandOn, APassGoesIntoAContainerMadeAfterTheWindowShowed)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(handOnButton("first", &window));
    QPushButton* going = handOnButton("going", &window);
    column->addWidget(going);
    column->addWidget(handOnButton("next", &window));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    going->setFocus();

    auto* heir = new QWidget(&window);
    auto* line = new QHBoxLayout(heir);
    QPushButton* menu = handOnButton("menu", heir);
    line->addWidget(menu);
    column->insertWidget(0, heir);
    heir->show();
    QApplication::sendPostedEvents();

    EXPECT_EQ(app::focusablesIn(*heir), std::vector<QWidget*>{menu});
    app::passFocusOn(*going, {heir});
    EXPECT_EQ(QApplication::focusWidget(), menu);
}

// The keyboard handed on from a control that goes, after a click on it, a key that brought the
// focus there or Return pressed on it where the focus came with its window, to an heir that Tab may have marked before; what is told meanwhile is kept.
struct HandedOn {
    bool marked = false;
    std::vector<QObject*> told;
    QObject* heir = nullptr;
};

// How the control goes: handed on by the app, or hidden or disabled, Qt moving the focus on as Tab
// would.
enum class Going { handedOn, hidden, disabled };

HandedOn handOnAfter(Qt::FocusReason broughtBy, bool heirTabbedBefore, bool returnPressed,
                     Going going = Going::handedOn)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QPushButton* control = handOnButton("remove", &window);
    QPushButton* heir = handOnButton("nextRow", &window);
    column->addWidget(control);
    column->addWidget(heir);
    auto* mark = new app::FocusMarkOver(*heir, 4);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    if (heirTabbedBefore) heir->setFocus(Qt::TabFocusReason);
    // The window gave its first control the focus as it came.
    control->clearFocus();
    if (broughtBy == Qt::ActiveWindowFocusReason) app::focusCameWithScreen();
    control->setFocus(broughtBy);
    if (returnPressed) QTest::keyClick(control, Qt::Key_Return);
    HandedOn handed;
    handed.heir = heir;
    handed.told = focusToldWhile([&] {
        switch (going) {
        case Going::handedOn: app::passFocusOn(*control, {heir}); break;
        case Going::hidden: control->hide(); break;
        case Going::disabled: control->setEnabled(false); break;
        }
    });
    EXPECT_EQ(QApplication::focusWidget(), heir);
    handed.marked = mark->isVisible();
    return handed;
}

struct HandOnWay {
    const char* name;
    Qt::FocusReason broughtBy;
    bool heirTabbedBefore;
    bool returnPressed;
    bool marked;
};

const HandOnWay handOnWays[] = {
    {"a click", Qt::MouseFocusReason, false, false, false},
    {"a click, where Tab had been on the heir before", Qt::MouseFocusReason, true, false, false},
    {"Tab", Qt::TabFocusReason, false, false, true},
    {"a shortcut", Qt::ShortcutFocusReason, false, false, true},
    {"a window that came with the focus", Qt::ActiveWindowFocusReason, false, false, false},
    {"Return where a window came with the focus", Qt::ActiveWindowFocusReason, false, true, true},
};

// A control that goes after a click hands the keyboard on unmarked: no key was pressed. So does one
// that hides or is disabled, though Qt moves the focus on with Tab's reason.
TEST(FocusHandOn, TheHeirWearsTheFocusMarkOnlyWhereAKeyBroughtTheFocus)
{
    for (const Going going : {Going::handedOn, Going::hidden, Going::disabled})
        for (const auto& way : handOnWays)
            EXPECT_EQ(handOnAfter(way.broughtBy, way.heirTabbedBefore, way.returnPressed, going).marked, way.marked)
                << way.name << ", going " << int(going);
}

using ScreenshotBusFocusHandOn = OverScreenReaderBus<::testing::Test>;

// Marked or not, the heir is the one control a screen reader is told the keyboard went to.
TEST_F(ScreenshotBusFocusHandOn, TheHeirIsToldOnceMarkedOrNot)
{
    for (const auto& way : handOnWays) {
        const HandedOn handed = handOnAfter(way.broughtBy, way.heirTabbedBefore, way.returnPressed);
        EXPECT_EQ(handed.marked, way.marked) << way.name;
        EXPECT_EQ(handed.told, std::vector<QObject*>{handed.heir}) << way.name;
    }
}

} // namespace
} // namespace kestrove::test
