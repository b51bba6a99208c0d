#include "Kestrove/Views/FlowLayout.h"

#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace kestrove::app {
namespace {

// A container holding fixed-size children, laid out by a flow layout with 6 between neighbours
// and 4 between lines.
class FlowLayoutTest : public ::testing::Test {
protected:
    QWidget container;
    FlowLayout* flow = new FlowLayout(&container, 6, 4);
    std::vector<QWidget*> children;
    test::QtMessageGuard messages;

    FlowLayoutTest()
    {
        for (const QSize size : {QSize(40, 20), QSize(30, 10), QSize(50, 30), QSize(20, 20)}) {
            auto* child = new QWidget(&container);
            child->setFixedSize(size);
            flow->addWidget(child);
            children.push_back(child);
        }
    }
    std::vector<QPoint> placedAt(int width)
    {
        flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width)));
        std::vector<QPoint> at;
        for (const auto* child : children) at.push_back(child->geometry().topLeft());
        return at;
    }
    void TearDown() override { EXPECT_TRUE(messages.takeMessages().empty()); }
};

TEST_F(FlowLayoutTest, WrapsAtTheTrailingEdgeAndGrowsDownByTheTallestOfEachLine)
{
    struct Case {
        int width;
        std::vector<QPoint> at;
        int height;
    };
    const Case cases[] = {
        // All on one line: 40 + 6 + 30 + 6 + 50 + 6 + 20.
        {158, {{0, 0}, {46, 0}, {82, 0}, {138, 0}}, 30},
        // The third would end at 132: it starts the second line, 20 + 4 down.
        {100, {{0, 0}, {46, 0}, {0, 24}, {56, 24}}, 54},
        // One to a line; the 50-wide child overflows a 45-wide line rather than shrinking.
        {45, {{0, 0}, {0, 24}, {0, 38}, {0, 72}}, 92},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(flow->heightForWidth(c.width), c.height);
        EXPECT_EQ(placedAt(c.width), c.at);
    }
    // Every child at its own size: nothing shrinks or stretches.
    for (const auto* child : children) EXPECT_EQ(child->size(), child->minimumSize());
    EXPECT_EQ(flow->sizeHint(), QSize(158, 30));
    EXPECT_EQ(flow->minimumSize(), QSize(50, 30));
    EXPECT_TRUE(flow->hasHeightForWidth());
}

TEST_F(FlowLayoutTest, HiddenChildrenTakeNoRoomAndMarginsAlignmentAndSpacingApply)
{
    children[1]->hide();
    flow->setContentsMargins(10, 5, 10, 5);
    // 40 + 6 + 50 + 6 + 20 inside margins of 10: one line, just.
    EXPECT_EQ(flow->heightForWidth(142), 5 + 30 + 5);
    const auto at = placedAt(142);
    EXPECT_EQ(at[0], QPoint(10, 5));
    EXPECT_EQ(at[2], QPoint(56, 5));
    EXPECT_EQ(at[3], QPoint(112, 5));
    EXPECT_EQ(flow->heightForWidth(141), 5 + 30 + 4 + 20 + 5);

    children[1]->show();
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(2);
    flow->setLineSpacing(10);
    flow->setRowAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Lines [40, 30] (72 wide, 20 high) and [50, 20] (72 wide, 30 high), centred in 100.
    EXPECT_EQ(flow->heightForWidth(100), 20 + 10 + 30);
    EXPECT_EQ(placedAt(100), (std::vector<QPoint>{{14, 0}, {56, 5}, {14, 30}, {66, 35}}));
}

TEST(FlowLayoutEdges, NoChildrenTakeNoRoomAndAnOverflowingChildNeverBreaksARowAtItsStart)
{
    test::QtMessageGuard messages;
    QWidget empty;
    auto* none = new FlowLayout(&empty, 6, 4);
    EXPECT_EQ(none->sizeHint(), QSize(0, 0));
    EXPECT_EQ(none->heightForWidth(100), 0);

    // A child of no width with no gap leaves the row at its leading edge: the wide child after it
    // overflows that row rather than opening a new one; the next child does wrap.
    QWidget container;
    auto* flow = new FlowLayout(&container, 0, 4);
    std::vector<QWidget*> children;
    for (const QSize size : {QSize(0, 10), QSize(60, 20), QSize(10, 10)}) {
        auto* child = new QWidget(&container);
        child->setFixedSize(size);
        flow->addWidget(child);
        children.push_back(child);
    }
    EXPECT_EQ(flow->heightForWidth(50), 20 + 4 + 10);
    flow->setGeometry(QRect(0, 0, 50, 34));
    EXPECT_EQ(children[0]->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(children[1]->geometry(), QRect(0, 0, 60, 20)) << "sticks out past the right edge";
    EXPECT_EQ(children[2]->geometry().topLeft(), QPoint(0, 24));
    // With no width offered it is one row as wide as its children.
    EXPECT_EQ(flow->sizeHint(), QSize(70, 20));
    EXPECT_TRUE(messages.takeMessages().empty());
}

} // namespace
} // namespace kestrove::app
