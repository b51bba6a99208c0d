#pragma once

#include "Platform/Cancellation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The command tree: what each command is called, what it takes and what it runs. The parser
// (CLI11) stays inside Parse.cpp, so command files never include it.
namespace kestrove::cli {

class Command;

// A command's work: the command as parsed and its positional arguments. Failures are thrown.
using RunFunction = std::function<void(Command& command, const std::vector<std::string>& args)>;

// The positional-argument check of a command: at least `min`, at most `max` (no limit when
// negative); outside that, the usage error "Usage: %s %s" with the command's path and `synopsis`.
struct ArgsRule {
    int min = 0;
    int max = -1;
    std::string synopsis;
};

ArgsRule args(int min, int max, std::string synopsis);

// A help group of the root command.
struct CommandGroup {
    std::string id;
    std::string title;
};

// One flag of a command. Its value lives here, so the reference a command's builder keeps stays
// valid for the tree's life.
struct Flag {
    enum class Kind { text, boolean, integer, textList };

    Kind kind = Kind::text;
    std::string name;       // long name, without dashes
    std::string shorthand;  // one letter or empty
    std::string usage;
    bool persistent = false;  // also offered by every command below this one
    bool changed = false;     // given on the command line (even with its default value)

    std::string text;
    bool boolean = false;
    std::int64_t integer = 0;
    std::vector<std::string> list;
    std::string defaultText;  // as help shows it; empty for the zero value
};

class Command {
public:
    // `use` is the use line: the name, then the argument synopsis ("show [TASK]").
    explicit Command(std::string use, std::string shortHelp = {});
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    std::string Use;
    std::vector<std::string> Aliases;
    std::string Short;
    std::string Long;
    std::string Example;
    std::string GroupID;
    bool Hidden = false;
    // Every argument, flags included, reaches the command as it is; the global flags are not
    // parsed either.
    bool DisableFlagParsing = false;
    std::optional<ArgsRule> Args;
    // Without one, running the command prints its help.
    RunFunction Run;
    // The start-up step for this command and every command below it; the nearest one up the tree
    // runs before a command's work.
    std::function<void(Command&)> PersistentPreRun;

    std::string Name() const;
    // The program's name and the command words: "kestrove task show".
    std::string CommandPath() const;
    // The parent's path followed by the use line: "kestrove task show [TASK]".
    std::string UseLine() const;
    Command* Parent() const { return parent_; }
    Command& Root();
    bool Runnable() const { return static_cast<bool>(Run); }
    bool HasSubCommands() const { return !children_.empty(); }

    // Takes the child and returns it.
    Command& AddCommand(std::unique_ptr<Command> child);
    const std::vector<std::unique_ptr<Command>>& Commands() const { return children_; }
    // The child called `name` or carrying it as an alias, or nullptr.
    Command* Find(std::string_view name) const;

    void AddGroup(std::string id, std::string title);
    const std::vector<CommandGroup>& Groups() const { return groups_; }

    // Flags. `shorthand` is one letter or empty. Persistent flags are offered by every command
    // below this one as well.
    std::string& StringFlag(std::string name, std::string shorthand, std::string value, std::string usage,
                            bool persistent = false);
    bool& BoolFlag(std::string name, std::string shorthand, bool value, std::string usage, bool persistent = false);
    std::int64_t& IntFlag(std::string name, std::string shorthand, std::int64_t value, std::string usage,
                          bool persistent = false);
    // Each use appends one value; values are never split at commas.
    std::vector<std::string>& StringListFlag(std::string name, std::string shorthand, std::string usage,
                                             bool persistent = false);

    // The flags defined on this command.
    const std::vector<std::unique_ptr<Flag>>& LocalFlags() const { return flags_; }
    // The persistent flags of the commands above this one.
    std::vector<const Flag*> InheritedFlags() const;
    // This command's flag of that name, else an inherited persistent one; nullptr when none.
    Flag* LookupFlag(std::string_view name);
    const Flag* LookupFlag(std::string_view name) const;
    // Whether the flag was given on the command line.
    bool Changed(std::string_view name) const;

    // The run's cancellation context (never raised by the tool itself); set on the root.
    const platform::CancellationPtr& Context() const;
    void SetContext(platform::CancellationPtr context) { context_ = std::move(context); }

private:
    Flag& addFlag(Flag::Kind kind, std::string name, std::string shorthand, std::string usage, bool persistent);

    Command* parent_ = nullptr;
    std::vector<std::unique_ptr<Command>> children_;
    std::vector<std::unique_ptr<Flag>> flags_;
    std::vector<CommandGroup> groups_;
    platform::CancellationPtr context_;
};

// What the command line asked for.
struct ParsedCommandLine {
    Command* command = nullptr;
    std::vector<std::string> args;
    bool help = false;  // -h or --help was given
};

// Parses the arguments (without the program's name) against the tree. Throws
// commandLineError with a message for the person when they do not fit.
ParsedCommandLine ParseCommandLine(Command& root, const std::vector<std::string>& arguments);

// The command's help: its long help (else short help), then its usage.
std::string HelpText(const Command& command);
// The subcommands help and the manual list: the visible ones, by name.
std::vector<const Command*> listedChildren(const Command& command);

} // namespace kestrove::cli
