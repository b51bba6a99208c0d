/*
 * Checks how announced words reach an assistive technology, first through an announcer that takes
 * the default's place for a scope, then through the default itself. The default puts the words in
 * the accessible name of a label in the view's window, which the tests find by its object name.
 * Reading that label through Qt's accessibility interface shows whether the words are still told,
 * and an event filter records when it is shown and hidden.
 */
#include "Kestrove/Platform/Announcements.h"

#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kestrove::app {
namespace {

TEST(Announcements, GoThroughTheReplaceableAnnouncer)
{
    // Outlives the observer, which fills it by reference, so the count can be checked again after
    // the scope ends.
    std::vector<std::pair<QWidget*, QString>> heard;
    {
        ScopedAnnouncer observer([&heard](QWidget* context, const QString& text) { heard.emplace_back(context, text); });
        QWidget view;
        announce(&view, QStringLiteral("Copied"));
        announce(&view, QString());
        announce(nullptr, QStringLiteral("Nowhere"));
        // Three calls leave one entry: neither the empty text nor the null context reaches the
        // observer.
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
    // Two levels below the window, so the parent check tells the window apart from the view's
    // direct parent.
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
    // The words stand only in the accessible name, so the label has nothing to draw.
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_EQ(label->accessibleName(), QStringLiteral("Copied"));
    EXPECT_TRUE(messages.takeMessages().empty());
}

// Qt's bridge to AT-SPI passes no alert on, and Orca speaks a notification as it comes on screen
// (Qt tells AT-SPI as the view is shown): each announcement brings the label on screen again, with
// its words, as a notification.
class ShownNotices final : public QObject {
public:
    std::vector<std::pair<QEvent::Type, QString>> seen;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Installed on the application, the filter sees every object's events, hence the check of
        // type and name. The accessible name is read as the event passes, before the label handles
        // it.
        if (auto* label = qobject_cast<QLabel*>(object);
            label && label->objectName() == QLatin1String("kestroveAnnouncements") &&
            (event->type() == QEvent::Show || event->type() == QEvent::Hide))
            seen.emplace_back(event->type(), label->accessibleName());
        // False lets the event go on, so watching does not change what is shown.
        return false;
    }
};

TEST(Announcements, TheLabelComesOnScreenAsANotificationWithTheWordsAndLeavesAsTheFocusMoves)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* next = new QLineEdit(&window);
    next->move(0, 40);
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ShownNotices notices;
    qApp->installEventFilter(&notices);
    announce(field, QStringLiteral("Moved to Done"));
    announce(field, QStringLiteral("Copied"));
    qApp->removeEventFilter(&notices);

    // The first announcement finds no label on screen, so no Hide comes before its Show. The
    // second changes the name before hiding, so its Hide already carries "Copied".
    EXPECT_EQ(notices.seen, (std::vector<std::pair<QEvent::Type, QString>>{{QEvent::Show, QStringLiteral("Moved to Done")},
                                                                         {QEvent::Hide, QStringLiteral("Copied")},
                                                                         {QEvent::Show, QStringLiteral("Copied")}}));
    auto* label = window.findChild<QLabel*>("kestroveAnnouncements");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(test::accessibleRead(*label).role, QAccessible::Notification);
    EXPECT_FALSE(test::accessibleRead(*label).hidden);

    next->setFocus();
    EXPECT_TRUE(test::accessibleRead(*label).hidden) << "the words stay told once the user has moved on";
}

TEST(Announcements, WithdrawnWordsLeaveTheReadingAndOthersStay)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.resize(300, 200);
    window.show();
    announce(field, QStringLiteral("Give it a title. Pick a colour."));
    auto* label = window.findChild<QLabel*>("kestroveAnnouncements");
    ASSERT_NE(label, nullptr);

    withdrawAnnouncement(field, QStringLiteral("Use a whole email address."));
    EXPECT_FALSE(test::accessibleRead(*label).hidden) << "words never told are no reason to take others back";
    // Only the second sentence of what was told, yet enough to take the whole announcement back.
    withdrawAnnouncement(field, QStringLiteral("Pick a colour."));
    EXPECT_TRUE(test::accessibleRead(*label).hidden);

    announce(field, QStringLiteral("Copied"));
    EXPECT_FALSE(test::accessibleRead(*label).hidden) << "a later announcement is told again";
    EXPECT_EQ(label->accessibleName(), QStringLiteral("Copied"));
}

} // namespace
} // namespace kestrove::app
