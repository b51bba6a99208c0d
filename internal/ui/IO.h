#pragma once

#include "Platform/Time.h"
#include "internal/ui/Table.h"
#include "internal/ui/Text.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

// The tool's terminal output: streams, styles, tables and time formats.
namespace kestrove::ui {

// Environment lookup: the value of a variable, empty when unset.
using Getenv = std::function<std::string(std::string_view name)>;

// A person ended a question with end of input. The frame ends the run with exit code 1 and this
// text.
class Cancelled : public std::runtime_error {
public:
    Cancelled();
};

// Asking needs standard input and standard error on a terminal.
class NoTerminal : public std::runtime_error {
public:
    NoTerminal();
};

class IO {
public:
    // Streams that are not terminals, colour off, local time, the system clock.
    IO(std::istream& in, std::ostream& out, std::ostream& err);

    // The process's standard streams (std::cin, std::cout, std::cerr on descriptors 0, 1, 2),
    // with terminals detected and Colour set by ColourWanted.
    static IO System(const Getenv& getenv);

    // Colour is on when output is a terminal, NO_COLOR is unset or empty and TERM is not "dumb".
    // The frame turns it off again under --no-color.
    static bool ColourWanted(bool outTerminal, const Getenv& getenv);

    std::istream* In;
    std::ostream* Out;
    std::ostream* Err;
    // Descriptors behind In and Out, for reading without echo and for the window size; -1 when
    // the streams are not backed by one.
    int InFd = -1;
    int OutFd = -1;
    bool InTerminal = false;
    bool OutTerminal = false;
    bool ErrTerminal = false;
    bool Colour = false;
    // Times in UTC, with "Z" on times of day.
    bool Zulu = false;
    // Used as the width when positive.
    int FixedWidth = 0;
    // The clock; the system clock when empty.
    std::function<platform::Instant()> Now;

    platform::Instant now() const;

    // Standard input and standard error are both terminals.
    bool Interactive() const;
    // FixedWidth when positive; 0 when output is not a terminal; else the terminal's columns,
    // or 100 when they cannot be read.
    int Width() const;

    // Prints the prompt on standard error, without control characters, and reads one line, trimmed. Throws NoTerminal without
    // a terminal on input and error; end of input prints a newline and throws Cancelled.
    std::string Ask(std::string_view prompt);
    // As Ask, with the terminal's echo off while the line is typed (passwords); the line is not
    // trimmed, only its line ending removed.
    std::string AskSecret(std::string_view prompt);
    // Asks the question followed by " [y/N] "; true for "y" or "yes" in any case.
    bool Confirm(std::string_view question);

    // Text from outside (the server's) as standard output may show it: without control
    // characters (Printable) when it is a terminal, unchanged otherwise. ShownOnError is the same
    // for standard error.
    std::string Shown(std::string_view text) const;
    std::string ShownOnError(std::string_view text) const;

    // The text wrapped in the terminal attribute and a reset; plain when colour is off or the
    // text is empty.
    std::string Bold(std::string_view text) const;
    std::string Dim(std::string_view text) const;
    std::string Green(std::string_view text) const;
    std::string Yellow(std::string_view text) const;
    std::string Red(std::string_view text) const;
    std::string Blue(std::string_view text) const;
    // "info" blue, "error" red, "quiet" dim, "positive" green, "attention" yellow; else plain.
    std::string Tone(std::string_view tone, std::string_view text) const;

    // Prints a sign on standard output: the label upper-cased with the right-hand text at the
    // far end (dim), a rule (dim), and the title in bold when not empty. At most 72 columns.
    // Its texts may be the server's: they are Shown.
    void Sign(std::string_view label, std::string_view right, std::string_view title);
    // Prints an empty line, then the title (Shown) in bold.
    void Section(std::string_view title);

    // A table that prints on this IO's output at its width.
    Table NewTable(int flexColumn);

    // "14:05" in local time; "13:05Z" under Zulu.
    std::string Clock(platform::Instant time) const;
    // "5 Mar 14:05", "5 Mar 2025 14:05" outside the current year; "Z" after the time under Zulu.
    std::string Stamp(platform::Instant time) const;
    // "5 Mar", "5 Mar 2025" outside the current year.
    std::string Day(platform::Instant time) const;
    // A "2026-03-05" date as Day prints it; any other text unchanged.
    std::string Date(std::string_view date) const;
    // "now", "5m ago", "3h ago", "6d ago", and from 14 days on as Day.
    std::string Ago(platform::Instant time) const;
};

} // namespace kestrove::ui
