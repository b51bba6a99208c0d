#include "Kestrove/Platform/FocusHandOn.h"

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

} // namespace
} // namespace kestrove::test
