#include "Kestrove/Platform/Announcements.h"

#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kestrove::app {
namespace {

TEST(Announcements, GoThroughTheReplaceableAnnouncer)
{
    std::vector<std::pair<QWidget*, QString>> heard;
    {
        ScopedAnnouncer observer([&heard](QWidget* context, const QString& text) { heard.emplace_back(context, text); });
        QWidget view;
        announce(&view, QStringLiteral("Copied"));
        announce(&view, QString());
        announce(nullptr, QStringLiteral("Nowhere"));
        EXPECT_EQ(heard, (std::vector<std::pair<QWidget*, QString>>{{&view, QStringLiteral("Copied")}}));
    }
    QWidget view;
    announce(&view, QStringLiteral("Not heard by the observer"));
    EXPECT_EQ(heard.size(), 1u);
}

TEST(Announcements, TheDefaultNamesOneSizelessLabelOfTheWindow)
{
    test::QtMessageGuard messages;
    QWidget window;
    auto* view = new QWidget(new QWidget(&window));
    window.resize(300, 200);
    window.show();
    announce(view, QStringLiteral("Moved to Done"));
    announce(view, QStringLiteral("Copied"));
    const auto labels = window.findChildren<QLabel*>("kestroveAnnouncements");
    ASSERT_EQ(labels.size(), 1);
    const QLabel* label = labels.front();
    EXPECT_EQ(label->parentWidget(), &window);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(label->size().isEmpty());
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_EQ(label->accessibleName(), QStringLiteral("Copied"));
    EXPECT_TRUE(messages.takeMessages().empty());
}

} // namespace
} // namespace kestrove::app
