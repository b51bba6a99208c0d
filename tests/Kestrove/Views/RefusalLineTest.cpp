#include "Kestrove/Views/RefusalLine.h"

#include "Kestrove/Platform/Announcements.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace kestrove::test {
namespace {

// A refusal is heard when it comes onto a screen that is already shown, once, and not when a page
// opens with it standing there (the page reads it in its place).
TEST(RefusalLine, AMessageThatComesOnScreenIsHeardOnce)
{
    struct Case {
        const char* what;
        std::function<void(QWidget& page, app::RefusalLine& line)> act;
        QStringList heard;
    };
    const std::vector<Case> cases{
        {"shown under a field",
         [](QWidget&, app::RefusalLine& line) {
             line.setMessage("Give it a title.");
             line.show();
         },
         {QStringLiteral("Give it a title.")}},
        {"shown, then its message set in the same turn",
         [](QWidget&, app::RefusalLine& line) {
             line.show();
             line.setMessage("Give it a title.");
         },
         {QStringLiteral("Give it a title.")}},
        {"a new message on a line already shown",
         [](QWidget&, app::RefusalLine& line) {
             line.setMessage("Give it a title.");
             line.show();
             QApplication::sendPostedEvents();
             line.setMessage("That address is taken.");
             line.setMessage("That address is taken.");
             line.show();
         },
         {QStringLiteral("Give it a title."), QStringLiteral("That address is taken.")}},
        {"hidden again before its turn ends", [](QWidget&, app::RefusalLine& line) {
             line.setMessage("Give it a title.");
             line.show();
             line.hide();
         },
         {}},
        {"given a message while hidden", [](QWidget&, app::RefusalLine& line) { line.setMessage("Give it a title."); },
         {}},
        {"standing as its page opens",
         [](QWidget& page, app::RefusalLine& line) {
             page.hide();
             line.setMessage("Give it a title.");
             line.show();
             page.show();
         },
         {}},
    };
    for (const auto& c : cases) {
        QStringList heard;
        app::ScopedAnnouncer announcer([&heard](QWidget*, const QString& text) { heard.push_back(text); });
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* line = new app::RefusalLine({}, &page);
        line->hide();
        column->addWidget(line);
        page.show();
        c.act(page, *line);
        QApplication::sendPostedEvents();
        EXPECT_EQ(heard, c.heard) << c.what;
    }
}

// A form refused on several fields at once is heard in one announcement, the refusals in the order
// they stand on the screen whatever order they came in, after the focus is back on the field: a
// screen reader told them one by one would speak only the last. Refusals of later turns, or of
// another window, are heard on their own.
TEST(RefusalLine, TheRefusalsOfOneTurnAreHeardTogetherInTheOrderTheyStand)
{
    struct Heard {
        QString text;
        QWidget* window = nullptr;
        QWidget* focus = nullptr;
    };
    std::vector<Heard> heard;
    app::ScopedAnnouncer announcer([&heard](QWidget* context, const QString& text) {
        heard.push_back({text, context->window(), QApplication::focusWidget()});
    });
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* field = new QLineEdit(&form);
    column->addWidget(field);
    std::vector<app::RefusalLine*> lines;
    for (int index = 0; index < 3; ++index) {
        auto* line = new app::RefusalLine({}, &form);
        line->hide();
        column->addWidget(line);
        lines.push_back(line);
    }
    QWidget other;
    auto* otherLine = new app::RefusalLine({}, &other);
    otherLine->hide();
    new QVBoxLayout(&other);
    other.layout()->addWidget(otherLine);
    form.show();
    other.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // Set from the last field up, as a form may refuse them.
    lines[2]->setMessage("Give it an address.");
    lines[2]->show();
    lines[0]->setMessage("Give it a title");
    lines[0]->show();
    otherLine->setMessage("That name is taken.");
    otherLine->show();
    lines[1]->setMessage("Pick a colour.");
    lines[1]->show();
    field->setFocus();
    QApplication::sendPostedEvents();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].text, QStringLiteral("Give it a title. Pick a colour. Give it an address."));
    EXPECT_EQ(heard[0].window, &form);
    EXPECT_EQ(heard[0].focus, field) << "heard after the field the focus returns to";
    EXPECT_EQ(heard[1].text, QStringLiteral("That name is taken."));
    EXPECT_EQ(heard[1].window, &other);

    heard.clear();
    lines[1]->setMessage("Pick a darker colour.");
    lines[0]->hide();
    QApplication::sendPostedEvents();
    lines[2]->setMessage("That address is taken.");
    QApplication::sendPostedEvents();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].text, QStringLiteral("Pick a darker colour."));
    EXPECT_EQ(heard[1].text, QStringLiteral("That address is taken."));
}

// A refusal mended while the keyboard stays in its field leaves the window's reading with the line,
// also when the page holding the line goes, or is deleted while shown, and the keyboard stays
// outside it: told once, it would otherwise be heard there until the focus moves, though the screen
// no longer shows it.
TEST(RefusalLine, ARefusalGoneFromTheScreenIsNoLongerHeard)
{
    const struct {
        const char* name;
        std::function<void(QPointer<QWidget>& page, app::RefusalLine& line)> leave;
    } cases[] = {
        {"the line goes", [](QPointer<QWidget>&, app::RefusalLine& line) { line.hide(); }},
        {"its page goes", [](QPointer<QWidget>& page, app::RefusalLine&) { page->hide(); }},
        {"its page is deleted", [](QPointer<QWidget>& page, app::RefusalLine&) { delete page.data(); }},
        {"its page is deleted once the refusal changed",
         [](QPointer<QWidget>& page, app::RefusalLine& line) {
             line.setMessage("Type the address again.");
             QApplication::sendPostedEvents();
             delete page.data();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget form;
        auto* column = new QVBoxLayout(&form);
        auto* field = new QLineEdit(&form);
        column->addWidget(field);
        QPointer<QWidget> page = new QWidget(&form);
        auto* line = new app::RefusalLine({}, page);
        (new QVBoxLayout(page))->addWidget(line);
        line->hide();
        column->addWidget(page);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        field->setFocus();

        line->setMessage("Use a whole email address.");
        line->show();
        QApplication::sendPostedEvents();
        auto* told = form.findChild<QLabel*>("kestroveAnnouncements");
        ASSERT_NE(told, nullptr);
        ASSERT_TRUE(told->isVisible());
        EXPECT_EQ(told->accessibleName(), QStringLiteral("Use a whole email address."));

        c.leave(page, *line);
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_FALSE(told->isVisible()) << "the mended refusal is still among what the window tells";
        if (!page) continue;
        page->show();
        EXPECT_FALSE(told->isVisible()) << "the page shown again brings the mended refusal back";
    }
}

} // namespace
} // namespace kestrove::test
