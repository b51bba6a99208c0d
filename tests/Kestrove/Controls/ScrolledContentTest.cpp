#include "Kestrove/Controls/ScrolledContent.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Platform/FocusTold.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace kestrove::test {
namespace {

// Content that comes or goes takes or gives back the scroll bar's room in the pass it changes, with
// no turn of the event loop between: the screen never draws it for a frame at the width it had.
TEST(ScrolledContentTest, ScrollBarsTakeTheirRoomInThePassTheContentChanges)
{
    for (const bool grows : {true, false}) {
        SCOPED_TRACE(grows ? "taller than the area" : "shorter again");
        QScrollArea area;
        area.setWidgetResizable(true);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* tall = new QWidget(content);
        tall->setMinimumHeight(grows ? 10 : 900);
        column->addWidget(tall);
        app::setScrolledContent(area, content, {});
        area.resize(300, 200);
        area.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(area.verticalScrollBar()->isVisible(), !grows);
        const int width = area.viewport()->width();

        tall->setMinimumHeight(grows ? 900 : 10);
        app::takeScrollBarsRoomNow(area);

        EXPECT_EQ(area.verticalScrollBar()->isVisible(), grows);
        EXPECT_EQ(area.viewport()->width() < width, grows);
        EXPECT_EQ(content->width(), area.viewport()->width()) << "the content is laid out at the width it shows at";
    }
}

// A bar laid over the content comes and goes without moving what it holds: the content keeps the
// view's whole width, with margins as wide on either side, in the pass it changes and on the turn
// Qt shows or hides the bar, and the bar lies over the trailing margin.
TEST(ScrolledContentTest, ABarLaidOverTheContentComesAndGoesWithoutMovingIt)
{
    for (const bool grows : {true, false}) {
        SCOPED_TRACE(grows ? "taller than the area" : "shorter again");
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.setWidgetResizable(true);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(20, 0, 20, 0);
        auto* row = new QWidget(content);
        row->setMinimumHeight(grows ? 10 : 900);
        column->addWidget(row);
        app::setScrolledContent(area, content, {});
        app::layScrollBarOverContent(area);
        area.resize(300, 200);
        area.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(area.verticalScrollBar()->isVisible(), !grows);
        // Across: its height is what changes.
        const auto placed = [&] { return std::pair(row->mapTo(&area, QPoint(0, 0)).x(), row->width()); };
        const auto stood = placed();
        const int trailing = area.width() - stood.first - stood.second;
        if (grows) EXPECT_EQ(stood.first, trailing) << "nothing scrolls: even margins";

        row->setMinimumHeight(grows ? 900 : 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(placed(), stood) << "as the change is laid out";
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
        EXPECT_EQ(area.verticalScrollBar()->isVisible(), grows);
        EXPECT_EQ(placed(), stood) << "once the bar has come or gone";
        if (!grows) EXPECT_EQ(stood.first, trailing) << "nothing scrolls: even margins";
        if (grows) EXPECT_GE(area.verticalScrollBar()->mapTo(&area, QPoint(0, 0)).x(), stood.first + stood.second) << "over the margin";
    }
}

TEST(ScrolledContentTest, AStopIsHeardAsAPaneNamedForWhatItHoldsWithItsContentInside)
{
    app::AccessibleActions::install();
    struct Case {
        QString heardAs;
        QAccessible::Role role;
    };
    // Unnamed, it is an area its owner scrolls, left as Qt reads it.
    for (const Case& c : {Case{QStringLiteral("Board"), QAccessible::Pane}, Case{QString(), QAccessible::Client}}) {
        SCOPED_TRACE(c.heardAs.toStdString());
        auto area = std::make_unique<QScrollArea>();
        auto* content = new QWidget;
        app::setScrolledContent(*area, content, c.heardAs);
        area->show();

        QAccessibleInterface* stop = QAccessible::queryAccessibleInterface(area.get());
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(stop->text(QAccessible::Name), c.heardAs);
        EXPECT_EQ(stop->role(), c.role);
        EXPECT_TRUE(stop->state().focusable) << "the keys that scroll the page stay with it";
        EXPECT_GE(stop->indexOfChild(QAccessible::queryAccessibleInterface(area->viewport())), 0);
        EXPECT_FALSE(content->autoFillBackground()) << "the page's own ground shows through";
        EXPECT_FALSE(area->viewport()->autoFillBackground());
    }
}

// A page's scroll area is framed where Tab brings the keyboard to it, not where the page puts the
// focus on it as it opens, which a mouse user would see as a frame round the whole page.
TEST(ScrolledContentTest, AStopIsFramedOnlyWhereTabBringsTheKeyboard)
{
    QWidget window;
    auto* area = new QScrollArea(&window);
    area->setFocusPolicy(Qt::StrongFocus);
    app::setScrolledContent(*area, new QWidget, QStringLiteral("Setup"));
    area->setGeometry(0, 0, 300, 200);
    window.resize(300, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    const struct {
        Qt::FocusReason reason;
        bool framed;
    } ways[] = {{Qt::OtherFocusReason, false},
                {Qt::MouseFocusReason, false},
                {Qt::TabFocusReason, true},
                {Qt::BacktabFocusReason, true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.reason);
        area->clearFocus();
        area->setFocus(way.reason);
        ASSERT_TRUE(area->hasFocus());
        EXPECT_EQ(drawsFocusMark(*area), way.framed);
    }
}

// A pane that stops Tab only while it scrolls, inside a view on its way out of the Tab chain,
// stays out of it whatever its content does meanwhile, and comes back a stop only if it then
// scrolls: Tab never lands in what is going, nor on a pane that came back with nothing to scroll.
TEST(ScrolledContentTest, APaneOutOfTheTabChainComesBackAStopOnlyIfItScrolls)
{
    for (const bool grows : {true, false}) {
        SCOPED_TRACE(grows ? "its content comes to scroll while it is out" : "its content comes to fit while it is out");
        QWidget window;
        auto* holder = new QWidget(&window);
        auto* pane = new QScrollArea(holder);
        pane->setWidgetResizable(true);
        auto* content = new QWidget;
        content->setMinimumHeight(grows ? 10 : 900);
        app::setScrolledContent(*pane, content, QStringLiteral("Notes"));
        app::stopOnlyWhileItScrolls(*pane);
        (new QVBoxLayout(holder))->addWidget(pane);
        (new QVBoxLayout(&window))->addWidget(holder);
        window.resize(300, 200);
        window.show();
        const auto isStop = [pane] {
            for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
            return app::takesFocus(*pane);
        };
        ASSERT_EQ(isStop(), !grows);

        app::leaveTabChain(*holder);
        content->setMinimumHeight(grows ? 900 : 10);
        EXPECT_FALSE(isStop()) << "out of the chain";
        app::comeBackToTabChain(*holder);
        EXPECT_EQ(isStop(), grows) << "back in it";
    }
}

// How a pane holding the keyboard, or a control within it, has its content come to fit (or still
// scroll): where the keyboard goes, by name, and what a screen reader is told meanwhile.
struct StopThatGoes {
    const char* what;
    bool holdsAControl;
    bool controlHasIt;
    int heightAfter;
    const char* goesTo;
};

const StopThatGoes stopsThatGo[] = {
    {"to the first control it holds", true, false, 10, "inside"},
    {"to what follows a pane that holds none", false, false, 10, "after"},
    {"kept by the control within", true, true, 10, "inside"},
    {"kept by a pane that still scrolls", true, false, 600, "pane"},
};

struct KeyboardAfter {
    QString on;
    bool moved = false;
    std::vector<QObject*> told;
    QObject* focused = nullptr;
};

KeyboardAfter keyboardAfterContentFits(const StopThatGoes& c)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* pane = new QScrollArea(&window);
    pane->setObjectName(QStringLiteral("pane"));
    pane->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    QPushButton* inside = nullptr;
    if (c.holdsAControl) {
        inside = new QPushButton(QStringLiteral("Inside"), content);
        inside->setObjectName(QStringLiteral("inside"));
        inner->addWidget(inside);
    }
    content->setMinimumHeight(900);
    app::setScrolledContent(*pane, content, QStringLiteral("Notes"));
    app::stopOnlyWhileItScrolls(*pane);
    column->addWidget(pane);
    auto* after = new QPushButton(QStringLiteral("After"), &window);
    after->setObjectName(QStringLiteral("after"));
    column->addWidget(after);
    window.resize(300, 240);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* holder = c.controlHasIt ? static_cast<QWidget*>(inside) : pane;
    holder->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(holder->hasFocus());

    KeyboardAfter seen;
    seen.told = focusToldWhile([&] {
        content->setMinimumHeight(c.heightAfter);
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    });
    seen.focused = QApplication::focusWidget();
    seen.on = seen.focused ? seen.focused->objectName() : QString();
    seen.moved = seen.focused != holder;
    return seen;
}

// The keyboard on a pane whose content comes to fit, so that it is no stop any more, goes on where
// Tab would have taken it: the first control the pane holds, else what follows the pane. Where a
// control within holds it, or the pane still scrolls, it stays.
TEST(ScrolledContentTest, APaneThatStopsScrollingHandsOnTheKeyboardItHolds)
{
    for (const auto& c : stopsThatGo) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(keyboardAfterContentFits(c).on, QLatin1String(c.goesTo));
    }
}

using ScreenshotBusScrolledContent = OverScreenReaderBus<::testing::Test>;

// Where the keyboard goes on, a screen reader is told so once; where it stays, nothing is told.
TEST_F(ScreenshotBusScrolledContent, TheKeyboardAPaneHandsOnIsToldOnce)
{
    for (const auto& c : stopsThatGo) {
        SCOPED_TRACE(c.what);
        const KeyboardAfter seen = keyboardAfterContentFits(c);
        EXPECT_EQ(seen.on, QLatin1String(c.goesTo));
        EXPECT_EQ(seen.told, seen.moved ? std::vector<QObject*>{seen.focused} : std::vector<QObject*>{});
    }
}

} // namespace
} // namespace kestrove::test
