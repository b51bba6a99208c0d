// The one file that includes CLI11: it mirrors the command tree into CLI11 apps for one parse.
#include "internal/cli/Command.h"
#include "internal/cli/Errors.h"
#include "internal/ui/Format.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <set>
#include <string_view>

namespace kestrove::cli {

namespace {

// Turns the argument list into a command, its positional arguments and its flag values.
// ParseCommandLine first lets a raw command take its words as they are; otherwise it cuts the
// arguments at "--", has Binder mirror the named commands into CLI11 apps, and parses. Binder
// hands CLI11 references to the tree's own flags, so the parse writes straight into them, and it
// keeps maps from CLI11's objects back to the tree. Afterwards the deepest command is found,
// leftovers are refused, and flags are marked as changed before whole numbers are read from their
// text.
struct Binder {
    // CLI11 enters a command only for a word that is its name or alias, so only the commands
    // named among the arguments are mirrored: mirroring the whole tree cost more than the parse.
    std::set<std::string_view> words;
    std::map<const CLI::App*, Command*> commands;
    std::map<Command*, std::vector<std::string>*> positionals;
    std::vector<std::pair<Flag*, CLI::Option*>> options;
    // Whole-number flags are read as text first, so a bad number gets our own message.
    std::vector<std::pair<Flag*, std::unique_ptr<std::string>>> numbers;
    // Held by pointer, since CLI11 keeps a reference to the list it fills, and growing this vector
    // would move lists stored in place.
    std::vector<std::unique_ptr<std::vector<std::string>>> argumentLists;

    void bind(Command& command, CLI::App& app)
    {
        commands[&app] = &command;
        for (const auto& owned : command.LocalFlags()) {
            Flag* flag = owned.get();
            std::string names = flag->shorthand.empty() ? "" : "-" + flag->shorthand + ",";
            names += "--" + flag->name;
            CLI::Option* option = nullptr;
            switch (flag->kind) {
            case Flag::Kind::text:
                option = app.add_option(names, flag->text)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
                break;
            case Flag::Kind::boolean:
                option = app.add_flag(names, flag->boolean);
                break;
            case Flag::Kind::integer: {
                auto text = std::make_unique<std::string>();
                option = app.add_option(names, *text)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
                numbers.emplace_back(flag, std::move(text));
                break;
            }
            case Flag::Kind::textList:
                // Without this a list flag would swallow the words after it: "--option Small Size"
                // must leave Size as a positional.
                option = app.add_option(names, flag->list)->allow_extra_args(false);
                break;
            }
            options.emplace_back(flag, option);
        }
        // The root and commands that can't run get no positionals, so a stray word under them is
        // left over and reported as an unknown command.
        if (command.Runnable() && command.Parent()) {
            argumentLists.push_back(std::make_unique<std::vector<std::string>>());
            app.add_option("arguments", *argumentLists.back());
            positionals[&command] = argumentLists.back().get();
        }
        for (const auto& child : command.Commands()) {
            if (!named(*child)) continue;
            CLI::App* sub = app.add_subcommand(child->Name(), child->Short);
            for (const auto& alias : child->Aliases) sub->alias(alias);
            bind(*child, *sub);
        }
    }

    bool named(const Command& command) const
    {
        if (words.count(command.Name())) return true;
        return std::any_of(command.Aliases.begin(), command.Aliases.end(),
                           [&](const std::string& alias) { return words.count(alias) > 0; });
    }
};

commandLineError unknownArgument(const std::string& argument, const Command& command)
{
    if (argument.rfind("--", 0) == 0) return commandLineError("unknown flag: " + argument.substr(0, argument.find('=')));
    // "-x5" is reported as 'x' in -x5; a lone "-" is too short for this and gets the message for
    // commands.
    if (argument.size() > 1 && argument[0] == '-')
        return commandLineError(ui::Sprintf("unknown shorthand flag: '%s' in %s", argument.substr(1, 1), argument));
    return commandLineError(ui::Sprintf("unknown command %q for %q", argument, command.CommandPath()));
}

// Whether some command has a flag of that name that takes a value.
bool takesValue(const Command& command, const std::string& name)
{
    for (const auto& flag : command.LocalFlags()) {
        if (flag->name == name && flag->kind != Flag::Kind::boolean) return true;
    }
    for (const auto& child : command.Commands()) {
        if (takesValue(*child, name)) return true;
    }
    return false;
}

std::string flagNames(const Flag& flag)
{
    return flag.shorthand.empty() ? "--" + flag.name : "-" + flag.shorthand + ", --" + flag.name;
}

} // namespace

ParsedCommandLine ParseCommandLine(Command& root, const std::vector<std::string>& arguments)
{
    // A command that takes its arguments raw is found by its words alone.
    {
        // The walk stops at the first word that names no child, such as a flag. One raw command on
        // the path makes those below it raw too, and what follows the used words is passed on
        // untouched, "--" and "--help" included.
        Command* at = &root;
        bool raw = root.DisableFlagParsing;
        std::size_t used = 0;
        while (used < arguments.size()) {
            Command* next = at->Find(arguments[used]);
            if (!next) break;
            at = next;
            raw = raw || at->DisableFlagParsing;
            ++used;
        }
        if (raw) {
            return ParsedCommandLine{at, std::vector<std::string>(arguments.begin() + used, arguments.end()), false};
        }
    }

    // Everything after "--" is positional, for whichever command the words before it name.
    auto mark = std::find(arguments.begin(), arguments.end(), "--");
    std::vector<std::string> afterMark(mark == arguments.end() ? mark : mark + 1, arguments.end());

    CLI::App app("", root.Name());
    // These settings come before bind, because CLI11 subcommands copy them from their parent when
    // they are added. CLI11's own help flag goes, as it would end the parse with an exception;
    // falling through lets a root flag stand after a subcommand.
    app.set_help_flag();
    app.allow_extras();
    app.fallthrough();
    // One command a level: a later word that names another command is an argument.
    app.require_subcommand(0, 1);
    bool help = false;
    app.add_flag("-h,--help", help);

    Binder binder;
    binder.words.insert(arguments.begin(), mark);
    binder.bind(root, app);

    // "--name=" gives the flag an empty value, which CLI11 reads only as a separate argument.
    std::vector<std::string> reversed;
    for (auto at = arguments.begin(); at != mark; ++at) {
        const std::string& argument = *at;
        // "--brief=" is 8 long, so the 5 letters from the third are the name "brief", and it
        // becomes "--brief" and "". "--brief=a=" stays whole, as its first "=" isn't its last
        // letter, and so does a boolean flag such as "--archived=".
        if (argument.size() > 3 && argument.rfind("--", 0) == 0 && argument.back() == '=' &&
            argument.find('=') == argument.size() - 1 && takesValue(root, argument.substr(2, argument.size() - 3))) {
            reversed.push_back(argument.substr(0, argument.size() - 1));
            reversed.emplace_back();
        } else {
            reversed.push_back(argument);
        }
    }
    // CLI11 takes a vector of arguments last one first.
    std::reverse(reversed.begin(), reversed.end());
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& error) {
        std::string what = error.what();
        throw commandLineError("flag needs an argument: " + what.substr(0, what.find(':')));
    } catch (const CLI::ConversionError& error) {
        // CLI11 says "Could not convert: --json = maybe".
        std::string what = error.what();
        // In that example "maybe" is the text after " = " and "--json" the text between the two
        // markers; a message of another shape is passed on as it is.
        const auto colon = what.find(": ");
        const auto equals = what.find(" = ");
        if (colon == std::string::npos || equals == std::string::npos || equals < colon) throw commandLineError(what);
        throw commandLineError(ui::Sprintf("invalid argument %q for %q flag", what.substr(equals + 3),
                                           what.substr(colon + 2, equals - colon - 2)));
    } catch (const CLI::ParseError& error) {
        throw commandLineError(error.what());
    }

    const CLI::App* at = &app;
    Command* command = &root;
    for (auto subcommands = at->get_subcommands(); !subcommands.empty(); subcommands = at->get_subcommands()) {
        at = subcommands.front();
        command = binder.commands.at(at);
    }

    if (const auto extras = app.remaining(true); !extras.empty()) throw unknownArgument(extras.front(), *command);

    ParsedCommandLine parsed;
    parsed.command = command;
    parsed.help = help;
    if (auto found = binder.positionals.find(command); found != binder.positionals.end()) {
        parsed.args = *found->second;
    }
    if (!afterMark.empty()) {
        // A command with no list of positionals can't take words after "--" either, so the first
        // of them is refused.
        if (!binder.positionals.count(command)) throw unknownArgument(afterMark.front(), *command);
        parsed.args.insert(parsed.args.end(), afterMark.begin(), afterMark.end());
    }

    // Presence counts, not the value, so "--brief=" is a change. The loop below needs this done
    // first, as it leaves a number flag that wasn't given at its default.
    for (auto& [flag, option] : binder.options) flag->changed = option->count() > 0;
    for (auto& [flag, text] : binder.numbers) {
        if (!flag->changed) continue;
        std::int64_t value = 0;
        const char* end = text->data() + text->size();
        // "12x" stops at the x and a value beyond 64 bits sets failure, so both are refused;
        // from_chars takes no leading blank or plus sign either.
        auto [stop, failure] = std::from_chars(text->data(), end, value);
        if (text->empty() || failure != std::errc() || stop != end) {
            throw commandLineError(
                ui::Sprintf("invalid argument %q for %q flag: it takes a whole number", *text, flagNames(*flag)));
        }
        flag->integer = value;
    }
    return parsed;
}

} // namespace kestrove::cli
