/*
 * Checks the box that shows a command with a copy button, and the popover for connecting an agent,
 * which holds such a box. A copy puts the text on the clipboard, turns the button to "Copied" and
 * starts a wait of 1.6 s on an executor whose time moves only by hand, so the tests can stand
 * exactly before and after its end. The fixture shares that executor with the boxes and fails a
 * test if Qt reported anything. Other tests follow the symbols' cross-fade, what a screen reader
 * hears, and a box deleted while its wait is still running.
 */
#include "Kestrove/Views/CommandBox.h"

#include "Kestrove/Knowledge/ConnectAgentPopover.h"
#include "Kestrove/Views/Clipboard.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace kestrove::app {
namespace {

using namespace std::chrono_literals;

class CommandBoxTest : public ::testing::Test {
protected:
    // Held by the fixture as well as by the boxes, so it outlives a box that a test deletes early.
    std::shared_ptr<kestrove::ManualExecutor> executor = std::make_shared<kestrove::ManualExecutor>();
    kestrove::test::QtMessageGuard qtMessages;

    void advance(kestrove::Duration by)
    {
        // Moving the time can make work ready, so what has become ready is then run until nothing
        // is left. Without that, a reset could be due but not yet done when a test looks.
        executor->advance(by);
        executor->runUntilIdle();
    }
    // Runs after the test body's own widgets have gone, so messages from destroying them are
    // counted too.
    void TearDown() override { EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>()); }
};

// The clipboard holds the command alone; each press starts its own 1.6 s wait and none stops an
// earlier one, so two presses let the check mark go 1.6 s after the first.
TEST_F(CommandBoxTest, CopyPutsTheCommandAloneAndTheCheckMarkGoesAfterTheFirstWait)
{
    const std::string command = "claude mcp add --transport http kestrove https://kestrove.example.com/mcp";
    CommandBox box(command, true, executor);
    ASSERT_NE(box.copyButton(), nullptr);
    EXPECT_EQ(box.copyButton()->accessibleName(), QStringLiteral("Copy command"));
    EXPECT_EQ(box.copyButton()->toolTip(), QStringLiteral("Copy"));

    box.copyButton()->click();
    EXPECT_EQ(Clipboard::plainText(), command);
    // The exact list of formats is compared, so an added HTML form of the command would fail the
    // test.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_TRUE(box.copied());
    EXPECT_EQ(box.copyButton()->accessibleName(), QStringLiteral("Copied"));

    advance(800ms);
    // The second copy comes at 800 ms. At 1,599 ms the box is still copied, and at 1,600 ms the
    // first wait ends and takes the check mark away.
    box.copy();
    advance(799ms);
    EXPECT_TRUE(box.copied());
    advance(1ms);
    EXPECT_FALSE(box.copied()) << "the first press's wait ended";
    EXPECT_EQ(box.copyButton()->accessibleName(), QStringLiteral("Copy command"));
    // This reaches 2,400 ms, when the second wait ends. The box has already been reset, and it
    // must simply stay so.
    advance(800ms);
    EXPECT_FALSE(box.copied());
}

// The copy symbol and the check mark cross-fade in place, each way: the one leaving is still seen
// as the other comes, and each ends alone.
TEST_F(CommandBoxTest, TheSymbolsCrossFadeOnACopyAndItsReset)
{
    // Animations follow this clock and not real time, so the fade can be looked at frame by frame.
    kestrove::test::AnimationClock clock{*executor};
    QWidget window;
    auto* box = new CommandBox("ls", true, executor, &window);
    // The height follows from the width because the command may wrap, so it is asked for at the
    // width used here.
    box->resize(240, box->heightForWidth(240));
    window.resize(box->size());
    window.show();
    QApplication::processEvents();
    // Pixels of the grey copy symbol and of the green check mark the button shows.
    const auto inks = [&box] {
        const QImage drawn = box->copyButton()->grab().toImage();
        // The corner pixel is taken as the background, which the grey symbol is then measured
        // against.
        const int under = drawn.pixelColor(0, 0).lightness();
        int grey = 0;
        int green = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor c = drawn.pixelColor(x, y);
                // A pixel is green when its green exceeds both other channels by more than 12:
                // (40, 160, 80) gives 160 - 80 = 80. It is grey when its channels lie within 8 of
                // each other and it is more than 24 darker than the background: (120, 120, 120) on
                // a lightness of 250 counts, as 120 < 226. The background itself is neither.
                if (c.green() - std::max(c.red(), c.blue()) > 12) ++green;
                else if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) < 8 &&
                         c.lightness() < under - 24)
                    ++grey;
            }
        return std::pair{grey, green};
    };
    // One frame of 16 ms moves the executor, then the animations, then lets Qt handle its events,
    // so timers and fades go forward together.
    const auto frame = [&] {
        advance(16ms);
        clock.advance();
        QApplication::processEvents();
    };
    const auto [restGrey, restGreen] = inks();
    // The copy symbol has to be seen at rest, or finding no grey later would prove nothing.
    ASSERT_GT(restGrey, 0);
    EXPECT_EQ(restGreen, 0);
    struct Way {
        const char* name;
        std::function<void()> change;
        bool toCopied;
    };
    // The second way starts where the first ended. The copy is followed by 20 frames, 20 x 16 =
    // 320 ms, well short of 1.6 s, so the box is still copied when the reset begins. It then runs
    // frames until the wait ends.
    for (const Way& way : {Way{"copy", [&] { box->copyButton()->click(); }, true},
                           Way{"reset", [&] { while (box->copied()) frame(); }, false}}) {
        SCOPED_TRACE(way.name);
        way.change();
        ASSERT_EQ(box->copied(), way.toCopied);
        bool bothSeen = false;
        for (int at = 0; at < 20; ++at) {
            frame();
            const auto [grey, green] = inks();
            // One frame with both inks is enough, as the exact moment they overlap does not
            // matter.
            bothSeen = bothSeen || (grey > 0 && green > 0);
        }
        EXPECT_TRUE(bothSeen);
        // After the 20 frames one symbol must be left alone: green after a copy, grey after a
        // reset.
        const auto [endGrey, endGreen] = inks();
        EXPECT_EQ(endGrey > 0, !way.toCopied);
        EXPECT_EQ(endGreen > 0, way.toCopied);
    }
}

// A text that is no command is copied by the name it is given, and is "Copied" for as long.
TEST_F(CommandBoxTest, ANamedCopyKeepsItsNameAroundTheCheckMark)
{
    CommandBox box(R"({ "project": "KV" })", true, executor);
    box.setCopyName("Copy");
    ASSERT_NE(box.copyButton(), nullptr);
    EXPECT_EQ(box.copyButton()->accessibleName(), QStringLiteral("Copy"));
    box.copy();
    EXPECT_EQ(box.copyButton()->accessibleName(), QStringLiteral("Copied"));
    // Longer than the 1.6 s wait, so the given name has to be back and not the default "Copy
    // command".
    advance(2s);
    EXPECT_EQ(box.copyButton()->accessibleName(), QStringLiteral("Copy"));
}

// While copied, a screen reader hears "Copied" alone, not the "Copy" help after it as a second
// state; a named copy whose name leaves the help out tells it again once the check mark goes.
TEST_F(CommandBoxTest, TheCopyButtonIsHeardInOneState)
{
    // An empty copyName leaves the box with its default name. The other two are what a screen
    // reader should hear while the box is not copied.
    struct Case {
        std::string copyName;
        std::string name;
        std::string description;
    };
    // The help text is "Copy". "Copy command" already holds that word, so no description is given,
    // while "Project context" does not and gets it as one.
    for (const Case& button : {Case{"", "Copy command", ""}, Case{"Project context", "Project context", "Copy"}}) {
        SCOPED_TRACE(button.name);
        CommandBox box("ls", true, executor);
        if (!button.copyName.empty()) box.setCopyName(button.copyName);
        ASSERT_NE(box.copyButton(), nullptr);
        // Asks the accessible interface afresh at each call, so it reports the button's state at
        // that moment.
        const auto heard = [&box] {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box.copyButton());
            return std::pair{face->text(QAccessible::Name).toStdString(), face->text(QAccessible::Description).toStdString()};
        };
        EXPECT_EQ(heard(), std::pair(button.name, button.description));
        box.copy();
        EXPECT_EQ(heard(), std::pair(std::string("Copied"), std::string()));
        advance(1600ms);
        EXPECT_EQ(heard(), std::pair(button.name, button.description));
    }
}

TEST_F(CommandBoxTest, ABoxThatGoesBeforeItsResetIsLeftAlone)
{
    auto* box = new CommandBox("ls", true, executor);
    box->copy();
    // Runs what is ready without moving the time, so the wait is known to be pending before the
    // box is deleted.
    executor->runUntilIdle();
    EXPECT_TRUE(executor->hasPendingTimers());
    // Made with new because the box has to go in the middle of the test, while its wait is still
    // running.
    delete box;
    advance(2s);
    EXPECT_FALSE(executor->hasPendingTimers()) << "the wait ran out and touched no box";
}

TEST_F(CommandBoxTest, FacesAndABoxWithoutCopy)
{
    EXPECT_EQ(commandBoxFace(false), (CommandBoxFace{"doc.on.doc", false, "Copy command"}));
    EXPECT_EQ(commandBoxFace(true), (CommandBoxFace{"checkmark", true, "Copied"}));
    CommandBox plain("/plugin install kestrove@kestrove", false, executor);
    // Built without copying, so there is no button at all and callers have to allow for null.
    EXPECT_EQ(plain.copyButton(), nullptr);
    EXPECT_EQ(plain.textLabel()->text(), QStringLiteral("/plugin install kestrove@kestrove"));
    // With plain text, Qt does not read anything in a command as markup.
    EXPECT_EQ(plain.textLabel()->textFormat(), Qt::PlainText) << "shown as written";
}

TEST(ConnectAgentPopoverFace, OneSlashBeforeMcpAndTheSampleNote)
{
    const std::string approve = "Then approve the connection in Kestrove when it asks.";
    const std::string sample = "Sample data has no server for an agent to connect to.";
    // The notes are named strings because the table holds references to them, so they must outlive
    // the loop.
    const struct {
        const char* server;
        bool isSample;
        const char* command;
        const std::string& note;
    } cases[] = {
        {"https://kestrove.example.com", false, "claude mcp add --transport http kestrove https://kestrove.example.com/mcp",
         approve},
        {"https://kestrove.example.com/", false,
         "claude mcp add --transport http kestrove https://kestrove.example.com/mcp", approve},
        {"https://kestrove.example.com//", false,
         "claude mcp add --transport http kestrove https://kestrove.example.com//mcp", approve},
        {"https://app.example.test", true, "claude mcp add --transport http kestrove https://app.example.test/mcp",
         sample},
    };
    // One trailing slash is dropped before "/mcp" is added, and no more than one: an address
    // ending in "//" keeps the other and gives "//mcp". Sample data changes the note but leaves
    // the command, title and explanation as they are.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        const auto face = connectAgentPopoverFace(c.server, c.isSample);
        EXPECT_EQ(face.command, c.command);
        EXPECT_EQ(face.note, c.note);
        EXPECT_EQ(face.title, "Connect a coding agent");
        EXPECT_EQ(face.explanation,
                  "Claude Code and other MCP clients can fetch this context themselves, search sources and propose "
                  "entries. Agents read the record with your access, can only propose, and never see sources "
                  "excluded from AI.");
    }
}

TEST_F(CommandBoxTest, ThePopoverOffersTheCommandWithItsCopyButtonWithSampleDataToo)
{
    // Given a trailing slash and sample data together, to show that the popover's own labels and
    // box follow the same rules as the face tested above.
    ConnectAgentPopover popover("https://app.example.test/", true, executor);
    ASSERT_NE(popover.commandBox(), nullptr);
    EXPECT_EQ(popover.commandBox()->text(), "claude mcp add --transport http kestrove https://app.example.test/mcp");
    EXPECT_NE(popover.commandBox()->copyButton(), nullptr);
    EXPECT_EQ(popover.noteLabel()->text(), QStringLiteral("Sample data has no server for an agent to connect to."));
}

} // namespace
} // namespace kestrove::app
