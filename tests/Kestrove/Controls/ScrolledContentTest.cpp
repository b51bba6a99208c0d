#include "Kestrove/Controls/ScrolledContent.h"

#include "Kestrove/Platform/AccessibleActions.h"

#include <QAccessible>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <memory>

namespace kestrove::test {
namespace {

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

} // namespace
} // namespace kestrove::test
