#include "Kestrove/Controls/ScrolledContent.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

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

} // namespace
} // namespace kestrove::test
