#include "Kestrove/Views/RefusalLine.h"

#include "Kestrove/Platform/Announcements.h"

#include <QApplication>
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

} // namespace
} // namespace kestrove::test
