/*
 * Runs a curses screen on two given descriptors and turns input into keys. The constructor sets up
 * pipes, signal handler and curses in that order, and the destructor restores them. Draw copies a
 * grid of cells to curses, while Read bypasses curses and polls the input together with two pipes,
 * one written by the resize handler and one by Wake. The resize pipe is shared by the whole
 * process, so one Terminal at a time can use it.
 */
#include "internal/ui/Terminal.h"

#include <curses.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <map>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kestrove::ui {

namespace {

// At file level because a signal handler is given no object; -1 means no terminal is listening.
int resizePipe[2] = {-1, -1};

extern "C" void onResize(int)
{
    if (resizePipe[1] >= 0) {
        const char byte = 1;
        // The result can be ignored: if the pipe is full, a waiting byte already wakes Read.
        [[maybe_unused]] auto written = ::write(resizePipe[1], &byte, 1);
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

struct RGB {
    int r = 0, g = 0, b = 0;
};

// "#ff8000" gives 255, 128, 0. Text of another shape gives black, and a character that is no hex
// digit counts as 0.
RGB parseHex(const std::string& hex)
{
    if (hex.size() != 7 || hex[0] != '#') return {};
    auto part = [&](std::size_t i) { return hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1]); };
    return {part(1), part(3), part(5)};
}

// The squared distance is enough, as results are only compared with each other.
int distance(RGB a, RGB b)
{
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// The nearest colour among the xterm 256: the 6×6×6 cube or the grey ramp.
int nearest256(RGB c)
{
    static constexpr int levels[] = {0, 95, 135, 175, 215, 255};
    auto level = [](int v) {
        int best = 0;
        for (int i = 1; i < 6; ++i)
            if (std::abs(levels[i] - v) < std::abs(levels[best] - v)) best = i;
        return best;
    };
    const int ri = level(c.r), gi = level(c.g), bi = level(c.b);
    const RGB cube{levels[ri], levels[gi], levels[bi]};
    // The ramp has 24 greys from 8 to 238 in steps of 10. For 128, 128, 128 the step is (128 - 8)
    // / 10 = 12, an exact match, while the cube's nearest level is 135, so the result is 232 + 12
    // = 244.
    const int grey = std::clamp(((c.r + c.g + c.b) / 3 - 8) / 10, 0, 23);
    const RGB ramp{8 + grey * 10, 8 + grey * 10, 8 + grey * 10};
    return distance(c, cube) <= distance(c, ramp) ? 16 + 36 * ri + 6 * gi + bi : 232 + grey;
}

int nearest8(RGB c)
{
    static constexpr RGB basic[] = {{0, 0, 0},     {205, 0, 0},   {0, 205, 0},   {205, 205, 0},
                                    {0, 0, 238},   {205, 0, 205}, {0, 205, 205}, {229, 229, 229}};
    // The index is the curses colour number; on a tie the lower one stays.
    int best = 0;
    for (int i = 1; i < 8; ++i)
        if (distance(c, basic[i]) < distance(c, basic[best])) best = i;
    return best;
}

} // namespace

struct Terminal::Impl {
    FILE* in = nullptr;
    FILE* out = nullptr;
    SCREEN* screen = nullptr;
    int inFd = -1;
    int outFd = -1;
    bool plain = false;
    bool dark = true;
    int colours = 0;
    int wake[2] = {-1, -1};
    struct sigaction previous {};
    KeyDecoder decoder;
    std::map<std::pair<int, int>, int> pairs;

    int colourOf(const Colour& colour) const
    {
        const std::string& hex = dark ? colour.dark : colour.light;
        // -1 stands for the terminal's own colour, which use_default_colors lets a pair contain.
        if (hex.empty()) return -1;
        const RGB rgb = parseHex(hex);
        return colours >= 256 ? nearest256(rgb) : nearest8(rgb);
    }

    int pairOf(int fg, int bg)
    {
        if (fg < 0 && bg < 0) return 0;
        auto found = pairs.find({fg, bg});
        if (found != pairs.end()) return found->second;
        const int pair = alloc_pair(fg, bg);
        // A failed allocation is remembered as pair 0, so those cells fall back to the default
        // colours and later lookups do not try again.
        pairs[{fg, bg}] = pair < 0 ? 0 : pair;
        return pairs[{fg, bg}];
    }
};

Terminal::Terminal(int inFd, int outFd, bool plain, const std::function<std::string(std::string_view)>& getenv)
    : impl_(std::make_unique<Impl>())
{
    auto& d = *impl_;
    d.inFd = inFd;
    d.outFd = outFd;
    // Wide characters need a UTF-8 character type.
    if (!std::setlocale(LC_CTYPE, "")) std::setlocale(LC_CTYPE, "C.UTF-8");
    const std::string colourFgBg = getenv ? getenv("COLORFGBG") : std::string();
    // The background is the part after the last semicolon: "0;15" means light and "15;0" dark.
    // Without the variable, dark is assumed.
    if (auto semi = colourFgBg.rfind(';'); semi != std::string::npos) {
        const std::string background = colourFgBg.substr(semi + 1);
        d.dark = !(background == "7" || background == "15");
    }
    if (::pipe(d.wake) != 0 || ::pipe(resizePipe) != 0) throw std::runtime_error("couldn't start the terminal");
    // Read drains the pipes until a read fails, which needs non-blocking ends; it also keeps the
    // handler and Wake from hanging on a full pipe.
    for (int fd : {d.wake[0], d.wake[1], resizePipe[0], resizePipe[1]}) ::fcntl(fd, F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = onResize;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGWINCH, &action, &d.previous);

    // Curses gets duplicates, so closing these streams leaves the caller's descriptors open.
    d.in = ::fdopen(::dup(inFd), "r");
    d.out = ::fdopen(::dup(outFd), "w");
    const std::string term = getenv ? getenv("TERM") : std::string();
    if (d.in && d.out) d.screen = newterm(term.empty() ? nullptr : term.c_str(), d.out, d.in);
    if (!d.screen) {
        // The destructor does not run when a constructor throws, so what was set up so far is
        // undone here.
        if (d.in) std::fclose(d.in);
        if (d.out) std::fclose(d.out);
        ::sigaction(SIGWINCH, &d.previous, nullptr);
        for (int fd : {d.wake[0], d.wake[1], resizePipe[0], resizePipe[1]}) ::close(fd);
        resizePipe[0] = resizePipe[1] = -1;
        throw std::runtime_error("couldn't start the terminal " + (term.empty() ? std::string("(TERM is unset)") : term));
    }
    set_term(d.screen);
    // In raw mode ctrl+c arrives as a byte for the decoder instead of raising a signal.
    raw();
    noecho();
    nonl();
    curs_set(0);
    d.plain = plain || !has_colors();
    if (!d.plain) {
        start_color();
        use_default_colors();
        d.colours = COLORS;
        if (d.colours < 8) d.plain = true;
    }
    erase();
    refresh();
    // Asks the terminal to bracket pasted text, which lets the decoder tell a paste from typing.
    std::fputs("\x1b[?2004h", d.out);
    std::fflush(d.out);
}

Terminal::~Terminal()
{
    auto& d = *impl_;
    std::fputs("\x1b[?2004l", d.out);
    std::fflush(d.out);
    curs_set(1);
    endwin();
    // The screen still uses both streams, so it is deleted before they are closed.
    delscreen(d.screen);
    std::fclose(d.in);
    std::fclose(d.out);
    ::sigaction(SIGWINCH, &d.previous, nullptr);
    // The previous handler is back by now, so a late resize cannot write to a closed pipe.
    for (int fd : {d.wake[0], d.wake[1], resizePipe[0], resizePipe[1]}) ::close(fd);
    resizePipe[0] = resizePipe[1] = -1;
}

bool Terminal::Plain() const { return impl_->plain; }

std::pair<int, int> Terminal::Size() const
{
    struct winsize size {};
    // Some terminals report a size of 0; the size curses knows is used then, as when the call
    // fails.
    if (::ioctl(impl_->outFd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
        return {size.ws_col, size.ws_row};
    return {COLS, LINES};
}

void Terminal::Draw(const Screen& grid)
{
    auto& d = *impl_;
    const auto [columns, lines] = Size();
    // The handler above only writes a byte, so curses learns a new size here, before its bounds
    // are used.
    if (columns != COLS || lines != LINES) resizeterm(lines, columns);
    for (int y = 0; y < grid.Height() && y < LINES; ++y) {
        for (int x = 0; x < grid.Width() && x < COLS; ++x) {
            const Cell& cell = grid.At(x, y);
            // The wide character drawn one cell earlier already covers this one; writing here
            // would damage it.
            if (cell.continuation) continue;
            attr_t attributes = A_NORMAL;
            if (cell.style.bold) attributes |= A_BOLD;
            if (cell.style.faint) attributes |= A_DIM;
            int pair = 0;
            if (d.plain) {
                // Without colour a highlighted row still has to show.
                if (!cell.style.bg.empty()) attributes |= A_REVERSE;
            } else {
                pair = d.pairOf(d.colourOf(cell.style.fg), d.colourOf(cell.style.bg));
            }
            // The pair goes through the last argument as an int, where ncurses accepts numbers too
            // large for a short.
            attr_set(attributes, static_cast<short>(0), &pair);
            mvaddstr(y, x, cell.text.c_str());
        }
    }
    attr_set(A_NORMAL, static_cast<short>(0), nullptr);
    // Hidden or not, the cursor is what a terminal screen reader reads from.
    if (const auto caret = grid.Caret(); caret && caret->first < COLS && caret->second < LINES)
        move(caret->second, caret->first);
    refresh();
}

// Blocks until there are keys, a resize, a wake or the end of input. One pass checks all three
// sources, so several may be reported together.
Terminal::Input Terminal::Read()
{
    auto& d = *impl_;
    Input input;
    while (input.keys.empty() && !input.resized && !input.closed && !input.woken) {
        pollfd fds[3] = {{d.inFd, POLLIN, 0}, {d.wake[0], POLLIN, 0}, {resizePipe[0], POLLIN, 0}};
        // A lone escape is the esc key once nothing follows it shortly.
        const int ready = ::poll(fds, 3, d.decoder.Pending() ? 30 : -1);
        if (ready < 0) {
            // A resize signal interrupts the poll itself; its byte in the pipe is found on the
            // next pass.
            if (errno == EINTR) continue;
            input.closed = true;
            break;
        }
        if (ready == 0) {
            input.keys = d.decoder.Flush();
            continue;
        }
        char buffer[4096];
        if (fds[1].revents & POLLIN) {
            // Emptying the pipe turns several wakes into one.
            while (::read(d.wake[0], buffer, sizeof buffer) > 0) {
            }
            input.woken = true;
        }
        if (fds[2].revents & POLLIN) {
            while (::read(resizePipe[0], buffer, sizeof buffer) > 0) {
            }
            input.resized = true;
        }
        // A hang-up or error is read too, since the read then tells whether bytes remain or the
        // input has ended.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const auto got = ::read(d.inFd, buffer, sizeof buffer);
            if (got <= 0) {
                if (got < 0 && errno == EINTR) continue;
                input.closed = true;
            } else {
                // Bytes that stop inside a sequence may complete no key; the loop then polls again
                // with the short timeout.
                input.keys = d.decoder.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
            }
        }
    }
    return input;
}

void Terminal::Wake()
{
    // The byte stays in the pipe, so a wake sent before Read starts waiting is not lost.
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(impl_->wake[1], &byte, 1);
}

} // namespace kestrove::ui
