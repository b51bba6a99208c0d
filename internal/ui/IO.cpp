#include "internal/ui/IO.h"

#include "Platform/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ctime>
#include <iostream>
#include <optional>

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kestrove::ui {

Cancelled::Cancelled() : std::runtime_error("Cancelled. Nothing was changed.") {}

NoTerminal::NoTerminal() : std::runtime_error("no terminal to ask in") {}

IO::IO(std::istream& in, std::ostream& out, std::ostream& err) : In(&in), Out(&out), Err(&err) {}

IO IO::System(const Getenv& getenv)
{
    IO io(std::cin, std::cout, std::cerr);
    io.InFd = STDIN_FILENO;
    io.OutFd = STDOUT_FILENO;
    io.InTerminal = ::isatty(STDIN_FILENO) == 1;
    io.OutTerminal = ::isatty(STDOUT_FILENO) == 1;
    io.ErrTerminal = ::isatty(STDERR_FILENO) == 1;
    io.Colour = ColourWanted(io.OutTerminal, getenv);
    return io;
}

bool IO::ColourWanted(bool outTerminal, const Getenv& getenv)
{
    if (!outTerminal) return false;
    if (!getenv) return true;
    return getenv("NO_COLOR").empty() && getenv("TERM") != "dumb";
}

platform::Instant IO::now() const
{
    return Now ? Now() : std::chrono::system_clock::now();
}

bool IO::Interactive() const
{
    return InTerminal && ErrTerminal;
}

int IO::Width() const
{
    if (FixedWidth > 0) return FixedWidth;
    if (!OutTerminal) return 0;
    if (OutFd >= 0) {
        winsize size{};
        if (::ioctl(OutFd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    }
    return 100;
}

namespace {

// Turns the terminal's echo off for as long as it lives.
class EchoOff {
public:
    explicit EchoOff(int fd) : fd_(fd)
    {
        if (fd_ < 0 || ::isatty(fd_) != 1 || ::tcgetattr(fd_, &saved_) != 0) {
            fd_ = -1;
            return;
        }
        termios quiet = saved_;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        if (::tcsetattr(fd_, TCSAFLUSH, &quiet) != 0) fd_ = -1;
    }
    ~EchoOff()
    {
        if (fd_ >= 0) ::tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int fd_;
    termios saved_{};
};

} // namespace

std::string IO::Ask(std::string_view prompt)
{
    if (!Interactive()) throw NoTerminal();
    // Questions quote the server's names, and an escape in one could rewrite the question.
    *Err << Printable(prompt) << std::flush;
    std::string line;
    if (!std::getline(*In, line)) {
        *Err << '\n' << std::flush;
        throw Cancelled();
    }
    return platform::trimmed(line);
}

std::string IO::AskSecret(std::string_view prompt)
{
    if (!Interactive()) throw NoTerminal();
    *Err << Printable(prompt) << std::flush;
    std::string line;
    bool read;
    {
        EchoOff quiet(InFd);
        read = static_cast<bool>(std::getline(*In, line));
    }
    // The Enter that ended the line was not echoed either.
    *Err << '\n' << std::flush;
    if (!read) throw Cancelled();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool IO::Confirm(std::string_view question)
{
    std::string answer = platform::lowercased(Ask(std::string(question) + " [y/N] "));
    return answer == "y" || answer == "yes";
}

namespace {

std::string styled(bool colour, const char* code, std::string_view text)
{
    if (!colour || text.empty()) return std::string(text);
    std::string out = "\x1b[";
    out += code;
    out += 'm';
    out.append(text);
    out += "\x1b[0m";
    return out;
}

} // namespace

std::string IO::Bold(std::string_view text) const { return styled(Colour, "1", text); }
std::string IO::Dim(std::string_view text) const { return styled(Colour, "2", text); }
std::string IO::Green(std::string_view text) const { return styled(Colour, "32", text); }
std::string IO::Yellow(std::string_view text) const { return styled(Colour, "33", text); }
std::string IO::Red(std::string_view text) const { return styled(Colour, "31", text); }
std::string IO::Blue(std::string_view text) const { return styled(Colour, "34", text); }

std::string IO::Tone(std::string_view tone, std::string_view text) const
{
    if (tone == "info") return Blue(text);
    if (tone == "error") return Red(text);
    if (tone == "quiet") return Dim(text);
    if (tone == "positive") return Green(text);
    if (tone == "attention") return Yellow(text);
    return std::string(text);
}

std::string IO::Shown(std::string_view text) const
{
    return OutTerminal ? Printable(text) : std::string(text);
}

std::string IO::ShownOnError(std::string_view text) const
{
    return ErrTerminal ? Printable(text) : std::string(text);
}

void IO::Sign(std::string_view label, std::string_view right, std::string_view title)
{
    int width = Width();
    width = width == 0 ? 72 : std::min(width, 72);
    std::string top = platform::uppercased(Shown(label));
    const std::string rightText = Shown(right);
    if (!rightText.empty()) {
        auto used = static_cast<int>(platform::characterCount(top) + platform::characterCount(rightText));
        top += std::string(static_cast<std::size_t>(std::max(2, width - used)), ' ');
        top.append(rightText);
    }
    std::string rule;
    for (int i = 0; i < width; ++i) rule += "─";
    *Out << Dim(top) << '\n' << Dim(rule) << '\n';
    if (!title.empty()) *Out << Bold(Shown(title)) << '\n';
}

void IO::Section(std::string_view title)
{
    *Out << '\n' << Bold(Shown(title)) << '\n';
}

Table IO::NewTable(int flexColumn)
{
    return Table(*this, flexColumn);
}

namespace {

constexpr std::array<const char*, 12> monthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::tm brokenDown(platform::Instant time, bool utc)
{
    auto seconds = std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
    auto clock = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (utc) ::gmtime_r(&clock, &parts);
    else ::localtime_r(&clock, &parts);
    return parts;
}

std::string twoDigits(int value)
{
    std::string out = std::to_string(value);
    return out.size() < 2 ? "0" + out : out;
}

std::string dayText(int year, int month, int day, int currentYear)
{
    std::string out = std::to_string(day) + " " + monthNames[static_cast<std::size_t>(month - 1)];
    if (year != currentYear) out += " " + std::to_string(year);
    return out;
}

std::optional<int> digits(std::string_view text)
{
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::string IO::Clock(platform::Instant time) const
{
    std::tm parts = brokenDown(time, Zulu);
    return twoDigits(parts.tm_hour) + ":" + twoDigits(parts.tm_min) + (Zulu ? "Z" : "");
}

std::string IO::Day(platform::Instant time) const
{
    std::tm parts = brokenDown(time, Zulu);
    int currentYear = brokenDown(now(), Zulu).tm_year + 1900;
    return dayText(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, currentYear);
}

std::string IO::Stamp(platform::Instant time) const
{
    return Day(time) + " " + Clock(time);
}

std::string IO::Date(std::string_view date) const
{
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::string(date);
    auto year = digits(date.substr(0, 4));
    auto month = digits(date.substr(5, 2));
    auto day = digits(date.substr(8, 2));
    if (!year || !month || !day) return std::string(date);
    std::chrono::year_month_day parsed{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                       std::chrono::day(static_cast<unsigned>(*day))};
    if (!parsed.ok()) return std::string(date);
    int currentYear = brokenDown(now(), Zulu).tm_year + 1900;
    return dayText(*year, *month, *day, currentYear);
}

std::string IO::Ago(platform::Instant time) const
{
    const auto current = now();
    // Compared before subtracting: a zero time (year 1) is too far back for the difference.
    if (time <= current - std::chrono::hours(24 * 14)) return Day(time);
    auto elapsed = current - time;
    auto minutes = std::chrono::duration_cast<std::chrono::minutes>(elapsed).count();
    if (minutes < 1) return "now";
    if (minutes < 60) return std::to_string(minutes) + "m ago";
    auto hours = std::chrono::duration_cast<std::chrono::hours>(elapsed).count();
    if (hours < 24) return std::to_string(hours) + "h ago";
    return std::to_string(hours / 24) + "d ago";
}

} // namespace kestrove::ui
