/*
 * Builds a command's help as one string, from its introduction and usage down to its flags,
 * without printing it or changing the command. The sections after the usage bring their own blank
 * line in front, so a section that is left out leaves no gap. Flags travel as pairs of a name and
 * a FlagLine, which flagUsages sorts and aligns, once for the command's own flags and once for the
 * inherited ones. Child commands come from listedChildren, already sorted and without the hidden
 * ones.
 */
#include "internal/cli/Command.h"

#include "internal/ui/Format.h"

#include <algorithm>
#include <sstream>

namespace kestrove::cli {

namespace {

// The least width of the name column. With no name longer than 11 characters, descriptions start
// after 14: two of indent, 11 of name and one blank.
constexpr std::size_t minimumNamePadding = 11;

std::string trimRight(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t')) text.pop_back();
    return text;
}

std::string rightPad(const std::string& text, std::size_t width)
{
    // The comparison also keeps the unsigned subtraction from wrapping when the text is wider than
    // the column.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string typeName(const Flag& flag)
{
    switch (flag.kind) {
    case Flag::Kind::text: return "string";
    case Flag::Kind::integer: return "int";
    case Flag::Kind::textList: return "stringArray";
    // An empty type makes lineFor show the flag without a value word after it.
    case Flag::Kind::boolean: return "";
    }
    return "";
}

// One flag's row in two parts, kept apart until flagUsages knows the widest left part.
struct FlagLine {
    std::string left;
    std::string usage;
};

FlagLine lineFor(const std::string& name, const std::string& shorthand, const std::string& type, std::string usage)
{
    FlagLine line;
    // Six blanks take the place of "  -h, ", so long names line up with and without a shorthand.
    line.left = shorthand.empty() ? "      --" + name : "  -" + shorthand + ", --" + name;
    if (!type.empty()) line.left += " " + type;
    line.usage = std::move(usage);
    return line;
}

FlagLine lineFor(const Flag& flag)
{
    std::string usage = flag.usage;
    if (!flag.defaultText.empty()) {
        // Only a single text is quoted: "main" shows as (default "main"), the integer 20 as
        // (default 20).
        usage += flag.kind == Flag::Kind::text ? ui::Sprintf(" (default %q)", flag.defaultText)
                                               : " (default " + flag.defaultText + ")";
    }
    return lineFor(flag.name, flag.shorthand, typeName(flag), std::move(usage));
}

// Flags sorted by name, their usages aligned one column after the longest left-hand part.
std::string flagUsages(std::vector<std::pair<std::string, FlagLine>> lines)
{
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t width = 0;
    for (const auto& [name, line] : lines) width = std::max(width, line.left.size());
    std::string out;
    for (const auto& [name, line] : lines) {
        std::string usage = line.usage;
        for (std::size_t at = usage.find('\n'); at != std::string::npos; at = usage.find('\n', at + 1)) {
            // Further lines of a usage are indented by the column width and its gap of three, to
            // stand under the first. The blanks go in after the line break, and the search resumes
            // there, so the same break is not found again.
            usage.insert(at + 1, std::string(width + 3, ' '));
        }
        out += trimRight(rightPad(line.left, width) + "   " + usage) + "\n";
    }
    return out;
}

std::string commandLines(const std::vector<const Command*>& commands, std::size_t padding)
{
    std::string out;
    // Each line begins with its line break, so the caller can write a heading directly before the
    // list.
    for (const Command* command : commands) out += "\n  " + rightPad(command->Name(), padding) + " " + command->Short;
    return out;
}

} // namespace

std::vector<const Command*> listedChildren(const Command& command)
{
    // The pointers are borrowed from the command, which keeps owning its children.
    std::vector<const Command*> children;
    for (const auto& child : command.Commands()) {
        if (!child->Hidden) children.push_back(child.get());
    }
    std::sort(children.begin(), children.end(),
              [](const Command* a, const Command* b) { return a->Name() < b->Name(); });
    return children;
}

std::string HelpText(const Command& command)
{
    std::ostringstream out;
    const std::string intro = trimRight(command.Long.empty() ? command.Short : command.Long);
    if (!intro.empty()) out << intro << "\n\n";

    const auto children = listedChildren(command);
    // The built-in --help does not count here, so a command without other flags gets no "[flags]"
    // in its usage.
    const bool hasFlags = !command.LocalFlags().empty() || !command.InheritedFlags().empty();

    out << "Usage:";
    if (command.Runnable()) {
        std::string useLine = command.UseLine();
        if (hasFlags && useLine.find("[flags]") == std::string::npos) useLine += " [flags]";
        out << "\n  " << useLine;
    }
    if (!children.empty()) out << "\n  " << command.CommandPath() << " [command]";

    if (!command.Aliases.empty()) {
        out << "\n\nAliases:\n  " << command.Name();
        for (const auto& alias : command.Aliases) out << ", " << alias;
    }
    if (!command.Example.empty()) out << "\n\nExamples:\n" << command.Example;

    if (!children.empty()) {
        // One width serves all groups, so descriptions stand in the same column from section to
        // section.
        std::size_t padding = minimumNamePadding;
        for (const Command* child : children) padding = std::max(padding, child->Name().size());
        if (command.Groups().empty()) {
            out << "\n\nAvailable Commands:" << commandLines(children, padding);
        } else {
            for (const auto& group : command.Groups()) {
                std::vector<const Command*> members;
                for (const Command* child : children) {
                    if (child->GroupID == group.id) members.push_back(child);
                }
                if (!members.empty()) out << "\n\n" << group.title << commandLines(members, padding);
            }
            // Children whose GroupID matches no group are listed at the end rather than lost from
            // the help.
            std::vector<const Command*> others;
            for (const Command* child : children) {
                bool grouped = false;
                for (const auto& group : command.Groups()) grouped = grouped || child->GroupID == group.id;
                if (!grouped) others.push_back(child);
            }
            if (!others.empty()) out << "\n\nAdditional Commands:" << commandLines(others, padding);
        }
    }

    std::vector<std::pair<std::string, FlagLine>> local;
    for (const auto& flag : command.LocalFlags()) local.emplace_back(flag->name, lineFor(*flag));
    // Added by hand and then sorted among the others by name, so the Flags section has at least
    // this row.
    local.emplace_back("help", lineFor("help", "h", "", "help for " + command.Name()));
    out << "\n\nFlags:\n" << trimRight(flagUsages(local));

    std::vector<std::pair<std::string, FlagLine>> inherited;
    for (const Flag* flag : command.InheritedFlags()) inherited.emplace_back(flag->name, lineFor(*flag));
    if (!inherited.empty()) out << "\n\nGlobal Flags:\n" << trimRight(flagUsages(inherited));

    if (!children.empty()) {
        out << "\n\nUse \"" << command.CommandPath() << " [command] --help\" for more information about a command.";
    }
    out << "\n";
    return out.str();
}

} // namespace kestrove::cli
