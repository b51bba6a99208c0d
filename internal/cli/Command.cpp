/*
 * Holds the command tree and its flags. A parent owns its children and each child points back to
 * its parent, so paths, inherited flags and the context are found by walking upwards. Flag values
 * live inside the flags themselves: the declaring methods return references to them, which command
 * code reads at run time.
 */
#include "internal/cli/Command.h"

#include <stdexcept>
#include <utility>

namespace kestrove::cli {

ArgsRule args(int min, int max, std::string synopsis)
{
    return ArgsRule{min, max, std::move(synopsis)};
}

Command::Command(std::string use, std::string shortHelp) : Use(std::move(use)), Short(std::move(shortHelp)) {}

// Takes the first word of Use: "create NAME" gives "create". Without a blank, find returns npos
// and the whole text is the name.
std::string Command::Name() const
{
    return Use.substr(0, Use.find(' '));
}

// Recurses to the root, giving text such as "kestrove category create".
std::string Command::CommandPath() const
{
    return parent_ ? parent_->CommandPath() + " " + Name() : Name();
}

std::string Command::UseLine() const
{
    return parent_ ? parent_->CommandPath() + " " + Use : Use;
}

Command& Command::Root()
{
    Command* command = this;
    while (command->parent_) command = command->parent_;
    return *command;
}

// Takes ownership and returns a reference that survives later additions, because the vector holds
// pointers and growing it doesn't move the commands.
Command& Command::AddCommand(std::unique_ptr<Command> child)
{
    if (!child) throw std::invalid_argument("no command to add");
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

Command* Command::Find(std::string_view name) const
{
    // Names are tried across all children before any alias, so an alias can't hide a sibling's
    // real name, whatever order they were added in.
    for (const auto& child : children_) {
        if (child->Name() == name) return child.get();
    }
    for (const auto& child : children_) {
        for (const auto& alias : child->Aliases) {
            if (alias == name) return child.get();
        }
    }
    return nullptr;
}

void Command::AddGroup(std::string id, std::string title)
{
    groups_.push_back(CommandGroup{std::move(id), std::move(title)});
}

Flag& Command::addFlag(Flag::Kind kind, std::string name, std::string shorthand, std::string usage, bool persistent)
{
    // Checked before anything is stored, so a refused flag leaves the command unchanged. An empty
    // shorthand is allowed.
    if (shorthand.size() > 1) throw std::invalid_argument("a flag's shorthand is one letter: " + shorthand);
    auto flag = std::make_unique<Flag>();
    flag->kind = kind;
    flag->name = std::move(name);
    flag->shorthand = std::move(shorthand);
    flag->usage = std::move(usage);
    flag->persistent = persistent;
    // Each flag has its own allocation, so the references handed out earlier stay valid as more
    // flags are added.
    flags_.push_back(std::move(flag));
    return *flags_.back();
}

std::string& Command::StringFlag(std::string name, std::string shorthand, std::string value, std::string usage,
                                 bool persistent)
{
    Flag& flag = addFlag(Flag::Kind::text, std::move(name), std::move(shorthand), std::move(usage), persistent);
    // Copied before the move on the next line empties value.
    flag.defaultText = value;
    flag.text = std::move(value);
    return flag.text;
}

bool& Command::BoolFlag(std::string name, std::string shorthand, bool value, std::string usage, bool persistent)
{
    Flag& flag = addFlag(Flag::Kind::boolean, std::move(name), std::move(shorthand), std::move(usage), persistent);
    flag.boolean = value;
    // A false default leaves defaultText alone, as a zero default does in IntFlag.
    if (value) flag.defaultText = "true";
    return flag.boolean;
}

std::int64_t& Command::IntFlag(std::string name, std::string shorthand, std::int64_t value, std::string usage,
                               bool persistent)
{
    Flag& flag = addFlag(Flag::Kind::integer, std::move(name), std::move(shorthand), std::move(usage), persistent);
    flag.integer = value;
    if (value != 0) flag.defaultText = std::to_string(value);
    return flag.integer;
}

std::vector<std::string>& Command::StringListFlag(std::string name, std::string shorthand, std::string usage,
                                                  bool persistent)
{
    return addFlag(Flag::Kind::textList, std::move(name), std::move(shorthand), std::move(usage), persistent).list;
}

// Lists the persistent flags of the ancestors, nearest first, leaving out those hidden by a closer
// one.
std::vector<const Flag*> Command::InheritedFlags() const
{
    std::vector<const Flag*> inherited;
    for (const Command* above = parent_; above; above = above->parent_) {
        for (const auto& flag : above->flags_) {
            if (!flag->persistent) continue;
            bool shadowed = false;
            // Any own flag of the same name hides the inherited one, persistent or not. If both
            // parent and root declare a persistent "server", only the parent's is listed.
            for (const auto& own : flags_) shadowed = shadowed || own->name == flag->name;
            for (const Flag* seen : inherited) shadowed = shadowed || seen->name == flag->name;
            if (!shadowed) inherited.push_back(flag.get());
        }
    }
    return inherited;
}

Flag* Command::LookupFlag(std::string_view name)
{
    // Casting const away is legitimate here: this overload runs on a non-const command and the
    // flags themselves aren't const.
    return const_cast<Flag*>(std::as_const(*this).LookupFlag(name));
}

const Flag* Command::LookupFlag(std::string_view name) const
{
    // Own flags match whether persistent or not; from the ancestors only persistent ones count.
    // The nearest match wins, in line with InheritedFlags.
    for (const auto& flag : flags_) {
        if (flag->name == name) return flag.get();
    }
    for (const Command* above = parent_; above; above = above->parent_) {
        for (const auto& flag : above->flags_) {
            if (flag->persistent && flag->name == name) return flag.get();
        }
    }
    return nullptr;
}

bool Command::Changed(std::string_view name) const
{
    const Flag* flag = LookupFlag(name);
    // An unknown name answers false rather than failing.
    return flag && flag->changed;
}

// Returns the root's context, so it has to be set on the root; one held by a subcommand is not
// consulted.
const platform::CancellationPtr& Command::Context() const
{
    const Command* command = this;
    while (command->parent_) command = command->parent_;
    return command->context_;
}

} // namespace kestrove::cli
