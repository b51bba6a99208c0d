/*
 * Checks the terminal layer: when colour is used, how wide output may be, how questions are asked
 * and how headings are drawn. Most tests bind the IO object to string streams and set its terminal
 * flags by hand, so no real terminal is needed. Where the device itself matters, for its column
 * count and for hiding a password, a pseudo-terminal stands in and its slave descriptor is handed
 * to the IO object. Prompts are expected on the error stream, headings on the output stream.
 */
#include "internal/ui/IO.h"
#include "tests/cli/CliTestSupport.h"

#include <gtest/gtest.h>

#include <ext/stdio_filebuf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace ui = kestrove::ui;

namespace {

using kestrove::test::environment;

// Colour needs an output terminal, no non-empty NO_COLOR and a TERM other than "dumb". A missing
// TERM does not prevent it, and "dumber" shows that the whole value is compared, not its
// beginning.
TEST(UiColour, Rules)
{
    struct Case {
        bool outTerminal;
        std::map<std::string, std::string> env;
        bool want;
    };
    const Case cases[] = {
        {true, {{"TERM", "xterm-256color"}}, true},
        {true, {}, true},
        {false, {{"TERM", "xterm-256color"}}, false},
        {true, {{"NO_COLOR", "1"}, {"TERM", "xterm"}}, false},
        {true, {{"NO_COLOR", ""}, {"TERM", "xterm"}}, true}, // set but empty does not count
        {true, {{"TERM", "dumb"}}, false},
        {true, {{"TERM", "dumber"}}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::IO::ColourWanted(c.outTerminal, environment(c.env)), c.want);
}

// The streams are declared before io because members are built in order and io is constructed from
// them.
class UiIO : public ::testing::Test {
protected:
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    ui::IO io{in, out, err};

    void terminals()
    {
        io.InTerminal = io.OutTerminal = io.ErrTerminal = true;
    }
};

TEST_F(UiIO, StylesOnlyWithColourAndText)
{
    EXPECT_EQ(io.Bold("x"), "x");
    EXPECT_EQ(io.Red("x"), "x");
    io.Colour = true;
    EXPECT_EQ(io.Bold("x"), "\x1b[1mx\x1b[0m");
    EXPECT_EQ(io.Dim("x"), "\x1b[2mx\x1b[0m");
    EXPECT_EQ(io.Green("x"), "\x1b[32mx\x1b[0m");
    EXPECT_EQ(io.Yellow("x"), "\x1b[33mx\x1b[0m");
    EXPECT_EQ(io.Red("x"), "\x1b[31mx\x1b[0m");
    EXPECT_EQ(io.Blue("x"), "\x1b[34mx\x1b[0m");
    // Empty text gets no codes even with colour on, so an empty styled cell adds nothing to a
    // line.
    EXPECT_EQ(io.Bold(""), "");
}

TEST_F(UiIO, Tones)
{
    io.Colour = true;
    EXPECT_EQ(io.Tone("info", "t"), io.Blue("t"));
    EXPECT_EQ(io.Tone("error", "t"), io.Red("t"));
    EXPECT_EQ(io.Tone("quiet", "t"), io.Dim("t"));
    EXPECT_EQ(io.Tone("positive", "t"), io.Green("t"));
    EXPECT_EQ(io.Tone("attention", "t"), io.Yellow("t"));
    // Names are matched with their case, and an unknown or empty one leaves the text as it is.
    EXPECT_EQ(io.Tone("Info", "t"), "t");
    EXPECT_EQ(io.Tone("", "t"), "t");
}

TEST_F(UiIO, Width)
{
    // Zero means that no width is known, as when output goes to a file. A FixedWidth of zero
    // likewise counts as not set, which is why the terminal is consulted further down.
    EXPECT_EQ(io.Width(), 0);
    io.FixedWidth = 50;
    EXPECT_EQ(io.Width(), 50);
    io.FixedWidth = 0;
    io.OutTerminal = true;
    EXPECT_EQ(io.Width(), 100); // a terminal whose size cannot be read
}

// A pseudo-terminal pair, closed on destruction.
struct PseudoTerminal {
    // Both start at -1 so that the destructor closes only what was really opened, even when the
    // constructor returns early.
    int master = -1;
    int slave = -1;

    PseudoTerminal()
    {
        // O_NOCTTY keeps the pair from becoming the controlling terminal of the test process. The
        // slave can be opened only after grantpt and unlockpt; a failure in any step shows up
        // through ok().
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        const char* name = ::ptsname(master);
        if (name) slave = ::open(name, O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal()
    {
        if (slave >= 0) ::close(slave);
        if (master >= 0) ::close(master);
    }
    bool ok() const { return master >= 0 && slave >= 0; }

    bool echoOn() const
    {
        termios settings{};
        return ::tcgetattr(slave, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    }

    // What the terminal has shown so far.
    std::string shown() const
    {
        std::string text;
        char buffer[256];
        pollfd ready{master, POLLIN, 0};
        // A timeout of zero takes only what is already waiting, and polling before each read keeps
        // it from blocking on an empty terminal. Reading uses the text up, so a second call
        // returns only what came later.
        while (::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
            ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }
};

TEST_F(UiIO, WidthReadsTheTerminalColumns)
{
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    winsize size{};
    size.ws_col = 123;
    size.ws_row = 40;
    ASSERT_EQ(::ioctl(terminal.slave, TIOCSWINSZ, &size), 0);
    io.OutTerminal = true;
    io.OutFd = terminal.slave;
    EXPECT_EQ(io.Width(), 123);
    // A fixed width wins over the 123 columns the terminal reports.
    io.FixedWidth = 60;
    EXPECT_EQ(io.Width(), 60);
}

// Input and error must both be terminals, since questions are read from one and written to the
// other. OutTerminal stays false throughout, so redirected output does not stop a dialogue.
TEST_F(UiIO, Interactive)
{
    EXPECT_FALSE(io.Interactive());
    io.InTerminal = true;
    EXPECT_FALSE(io.Interactive());
    io.ErrTerminal = true;
    EXPECT_TRUE(io.Interactive());
    io.InTerminal = false;
    EXPECT_FALSE(io.Interactive());
}

TEST_F(UiIO, AskNeedsATerminal)
{
    // An answer is ready, yet nothing is read or prompted: input alone being a terminal is not
    // enough.
    in.str("answer\n");
    io.InTerminal = true;
    EXPECT_THROW(io.Ask("Name: "), ui::NoTerminal);
    EXPECT_EQ(err.str(), "");
    try {
        io.Ask("Name: ");
    } catch (const ui::NoTerminal& error) {
        EXPECT_STREQ(error.what(), "no terminal to ask in");
    }
}

TEST_F(UiIO, AskPromptsOnErrorAndTrims)
{
    terminals();
    in.str("  Ada Lovelace \t\nsecond\n");
    EXPECT_EQ(io.Ask("Name: "), "Ada Lovelace");
    EXPECT_EQ(io.Ask("Again: "), "second");
    EXPECT_EQ(err.str(), "Name: Again: ");
    EXPECT_EQ(out.str(), "");
}

// Input that ends right after some text still counts as an answer; only an end with no text
// cancels, as the next test shows.
TEST_F(UiIO, AskTakesALastLineWithoutNewline)
{
    terminals();
    in.str("last");
    EXPECT_EQ(io.Ask("> "), "last");
}

TEST_F(UiIO, EndOfInputCancels)
{
    terminals();
    in.str("");
    EXPECT_THROW(io.Ask("Name: "), ui::Cancelled);
    // The line break after the prompt comes from Ask itself, as no one pressed Enter; without it
    // later output would continue on the prompt's line.
    EXPECT_EQ(err.str(), "Name: \n");
    try {
        io.Ask("x");
    } catch (const ui::Cancelled& error) {
        EXPECT_STREQ(error.what(), "Cancelled. Nothing was changed.");
    }
}

TEST_F(UiIO, Confirm)
{
    terminals();
    struct Case {
        std::string answer;
        bool yes;
    };
    const Case cases[] = {{"y", true}, {"Y", true}, {"yes", true}, {" YeS ", true},
                          {"", false}, {"n", false}, {"yeah", false}, {"no", false}};
    for (const auto& c : cases) {
        // str() replaces the text but keeps the stream's state flags. Without clear(), a stream
        // that had reached its end would refuse to read the new answer.
        in.clear();
        in.str(c.answer + "\n");
        err.str("");
        EXPECT_EQ(io.Confirm("Move KV-1?"), c.yes) << c.answer;
        EXPECT_EQ(err.str(), "Move KV-1? [y/N] ");
    }
    in.clear();
    in.str("");
    EXPECT_THROW(io.Confirm("Move?"), ui::Cancelled);
}

TEST_F(UiIO, AskSecretReadsTheLineAndEndsIt)
{
    terminals();
    in.str("pass word \r\n");
    // Only the line ending, "\r\n" here, is removed. Blanks may belong to a password, so unlike
    // Ask this does not trim.
    EXPECT_EQ(io.AskSecret("Password: "), "pass word ");
    EXPECT_EQ(err.str(), "Password: \n");
    in.clear();
    in.str("");
    EXPECT_THROW(io.AskSecret("Password: "), ui::Cancelled);
}

TEST_F(UiIO, AskSecretDoesNotEchoAndRestoresTheTerminal)
{
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    ASSERT_TRUE(terminal.echoOn());
    // The FILE gets a duplicate of the descriptor because fclose closes what it holds; the
    // original stays open for the checks below and is closed by PseudoTerminal.
    std::unique_ptr<FILE, int (*)(FILE*)> file(::fdopen(::dup(terminal.slave), "r"), &std::fclose);
    ASSERT_NE(file, nullptr);
    __gnu_cxx::stdio_filebuf<char> buffer(file.get(), std::ios::in);
    std::istream terminalIn(&buffer);
    // Both must name the same terminal: characters are read through In, while echo is switched
    // through InFd.
    io.In = &terminalIn;
    io.InFd = terminal.slave;
    terminals();

    // Type only once echo is off: switching it off discards anything typed earlier.
    std::thread typist([&] {
        // The deadline ends the wait if echo is never switched off. The text is then typed anyway,
        // so AskSecret can return and the test fails on its checks instead of hanging.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (terminal.echoOn() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        const char typed[] = "hunter2\n";
        ASSERT_EQ(::write(terminal.master, typed, sizeof typed - 1), static_cast<ssize_t>(sizeof typed - 1));
    });
    std::string secret;
    // An exception must not leave the test here: destroying the thread before join() would
    // terminate the whole program.
    EXPECT_NO_THROW(secret = io.AskSecret("Password: "));
    typist.join();

    EXPECT_EQ(secret, "hunter2");
    // Echoed characters would come back on the master side, so their absence there shows that the
    // password was not displayed.
    EXPECT_EQ(terminal.shown().find("hunter2"), std::string::npos);
    EXPECT_TRUE(terminal.echoOn());
}

TEST_F(UiIO, SignFillsTheWidth)
{
    io.FixedWidth = 40;
    io.Sign("kv", "12 Tasks", "Kestrove");
    std::string rule;
    for (int i = 0; i < 40; ++i) rule += "─";
    // The heading is 40 wide: 2 for "KV" and 8 for "12 Tasks" leave 30 blanks between them.
    EXPECT_EQ(out.str(), "KV" + std::string(30, ' ') + "12 Tasks\n" + rule + "\nKestrove\n");
}

TEST_F(UiIO, SignIsAtMostSeventyTwoWide)
{
    std::string rule72;
    for (int i = 0; i < 72; ++i) rule72 += "─";
    // The sharp s becomes two letters in capitals. The literal is split so that the "e" is not
    // taken as another digit of the hex escape.
    io.Sign("stra\xc3\x9f" "e", "", ""); // no terminal: 72
    EXPECT_EQ(out.str(), "STRASSE\n" + rule72 + "\n");

    out.str("");
    io.FixedWidth = 100;
    io.Sign("kv", "right", "");
    // The width of 100 is capped at 72, and 72 - 2 - 5 leaves 65 blanks.
    EXPECT_EQ(out.str(), "KV" + std::string(65, ' ') + "right\n" + rule72 + "\n");
}

// The two texts need 15 characters where 10 are allowed. The line runs over the width rather than
// losing text or joining the two.
TEST_F(UiIO, SignKeepsTwoBlanksWhenCrowded)
{
    io.FixedWidth = 10;
    io.Sign("project", "12 Tasks", "");
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "PROJECT  12 Tasks");
}

TEST_F(UiIO, SignAndSectionStyles)
{
    io.Colour = true;
    io.FixedWidth = 12;
    io.Sign("kv", "2 Tasks", "Title");
    std::string rule;
    for (int i = 0; i < 12; ++i) rule += "─";
    // Blanks are counted on the bare text, 12 - 2 - 7 = 3, and the finished line is dimmed as a
    // whole.
    EXPECT_EQ(out.str(), "\x1b[2mKV   2 Tasks\x1b[0m\n\x1b[2m" + rule + "\x1b[0m\n\x1b[1mTitle\x1b[0m\n");

    out.str("");
    io.Section("Backlog (2)");
    EXPECT_EQ(out.str(), "\n\x1b[1mBacklog (2)\x1b[0m\n");
}

} // namespace
