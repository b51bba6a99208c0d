/*
 * Turns the command tree into roff for the manual and into completion scripts for bash and zsh.
 * The manual functions walk the listed commands and write a paragraph for each one with its flags.
 * The completion functions first flatten the tree into a CompletionTable, then write its maps out
 * as shell arrays next to a fixed shell function that looks words up in them. The maps are ordered
 * by their keys, so the arrays come out sorted whatever the order of the tree.
 */
#include "internal/cli/Manual.h"

#include <algorithm>
#include <map>
#include <set>

namespace kestrove::cli {

namespace {

// Text as roff prints it: a backslash and a hyphen-minus kept as typed, a line never read as a
// request.
std::string roffText(std::string_view text)
{
    std::string out;
    // Starts true because the text may be placed at the beginning of an output line. For ".a-b"
    // the result is "\&.a\-b": the "\&" prints nothing but keeps the dot from being the line's
    // first character.
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        lineStart = c == '\n';
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

// The placeholder shown after a flag. Empty means the flag takes no value, and flagParagraph then
// leaves the placeholder out.
std::string valueName(const Flag& flag)
{
    switch (flag.kind) {
    case Flag::Kind::text:
    case Flag::Kind::textList: return "TEXT";
    case Flag::Kind::integer: return "N";
    case Flag::Kind::boolean: return "";
    }
    return "";
}

// For a text flag "kind" with the shorthand "k" the tag line is "\fB\-k\fR, \fB\-\-kind\fR
// \fITEXT\fR". The .TP request takes one line as the tag and what follows as the indented body, so
// the newline before the usage has to stay.
std::string flagParagraph(const Flag& flag)
{
    std::string out = ".TP\n";
    if (!flag.shorthand.empty()) out += "\\fB" + roffText("-" + flag.shorthand) + "\\fR, ";
    out += "\\fB" + roffText("--" + flag.name) + "\\fR";
    const std::string value = valueName(flag);
    if (!value.empty()) out += " \\fI" + value + "\\fR";
    out += "\n" + roffText(flag.usage);
    if (!flag.defaultText.empty()) out += roffText(" (default " + flag.defaultText + ")");
    return out + "\n";
}

std::string flagParagraphs(const std::vector<const Flag*>& flags)
{
    std::vector<const Flag*> sorted = flags;
    std::sort(sorted.begin(), sorted.end(), [](const Flag* a, const Flag* b) { return a->name < b->name; });
    std::string out;
    for (const Flag* flag : sorted) out += flagParagraph(*flag);
    return out;
}

// The pointers are borrowed from the command, so neither these lists nor a CompletionTable may
// outlive the tree.
std::vector<const Flag*> localFlags(const Command& command)
{
    std::vector<const Flag*> flags;
    for (const auto& flag : command.LocalFlags()) flags.push_back(flag.get());
    return flags;
}

// Appends the command and then, depth first, its listed descendants. The .RS and .RE pair indents
// only the flags; it is closed before the children are written, so they stand at the same level as
// their parent and are told apart by their use line.
void commandParagraphs(const Command& command, std::string& out)
{
    out += ".TP\n\\fB" + roffText(command.UseLine()) + "\\fR\n";
    if (!command.Aliases.empty()) {
        std::string aliases;
        for (const auto& alias : command.Aliases) aliases += (aliases.empty() ? "" : ", ") + alias;
        out += roffText("(also: " + aliases + ") ");
    }
    out += roffText(command.Short) + "\n";
    // The root's persistent flags have a section of their own; a command's own ones are
    // offered below it as well.
    const auto flags = localFlags(command);
    if (!flags.empty()) out += ".RS\n" + flagParagraphs(flags) + ".RE\n";
    for (const Command* child : listedChildren(command)) commandParagraphs(*child, out);
}

// Every command with the words that lead to it, keyed by its path ("kestrove task").
struct CompletionTable {
    // The listed command words at a path.
    std::map<std::string, std::vector<const Command*>> commands;
    // "<path> <word>" (a name or an alias) to the path it leads to.
    std::map<std::string, std::string> steps;
    // The flags offered at a path, help's included.
    std::map<std::string, std::vector<const Flag*>> flags;
};

// Fills the three maps for this command and then for its listed children; an unlisted command is
// never entered, so neither it nor what lies below it can be completed. A name and its aliases
// lead to one path: "kestrove knowledge source ls" and "kestrove knowledge source list" both step
// to the latter.
void collect(const Command& command, CompletionTable& table)
{
    const std::string path = command.CommandPath();
    auto flags = localFlags(command);
    for (const Flag* flag : command.InheritedFlags()) flags.push_back(flag);
    std::sort(flags.begin(), flags.end(), [](const Flag* a, const Flag* b) { return a->name < b->name; });
    table.flags[path] = flags;
    const auto children = listedChildren(command);
    table.commands[path] = children;
    for (const Command* child : children) {
        table.steps[path + " " + child->Name()] = child->CommandPath();
        for (const auto& alias : child->Aliases) table.steps[path + " " + alias] = child->CommandPath();
        collect(*child, table);
    }
}

CompletionTable completionTable(const Command& root)
{
    CompletionTable table;
    collect(root, table);
    return table;
}

// Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped quote
// and opens it again: it's becomes 'it'\''s'.
std::string singleQuoted(std::string_view text)
{
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

// zsh's $'…' quoting, where a newline separates the entries of one value.
std::string dollarQuoted(std::string_view text)
{
    std::string out = "$'";
    for (const char c : text) {
        // Written as a backslash and an n, which zsh turns back into a newline, so each value
        // stays on one line of the script.
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\\' || c == '\'') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "'";
}

std::vector<std::string> flagWords(const Flag& flag)
{
    std::vector<std::string> words{"--" + flag.name};
    if (!flag.shorthand.empty()) words.push_back("-" + flag.shorthand);
    return words;
}

// A described entry for zsh's _describe: a colon in the word or the text would end its part.
std::string described(std::string_view word, std::string_view text)
{
    std::string out;
    // Only the word needs its colons escaped: the first bare colon ends it, and the rest is the
    // description.
    for (const char c : word) {
        if (c == ':') out += '\\';
        out += c;
    }
    out += ':';
    for (const char c : text) {
        // A newline would split the description into a second entry, since newlines separate
        // entries in the zsh arrays.
        if (c == '\n') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Where the path's flags taking a value are named ("<path> --project"), so that the word after
// one is never read as a command.
std::set<std::string> valuedFlags(const CompletionTable& table)
{
    std::set<std::string> valued;
    for (const auto& [path, flags] : table.flags) {
        for (const Flag* flag : flags) {
            // A boolean flag stands alone, so the word after it may still be a command.
            if (flag->kind == Flag::Kind::boolean) continue;
            for (const auto& word : flagWords(*flag)) valued.insert(path + " " + word);
        }
    }
    return valued;
}

} // namespace

std::string ManualCommands(const Command& root)
{
    std::string out;
    const auto children = listedChildren(root);
    std::set<const Command*> placed;
    for (const auto& group : root.Groups()) {
        // Collected apart from the output, so a group without listed commands gets no heading.
        std::string members;
        for (const Command* child : children) {
            if (child->GroupID != group.id) continue;
            commandParagraphs(*child, members);
            placed.insert(child);
        }
        if (!members.empty()) out += ".SS " + roffText(group.title) + "\n" + members;
    }
    std::string others;
    for (const Command* child : children) {
        if (!placed.contains(child)) commandParagraphs(*child, others);
    }
    // When no command belongs to a group there are no headings above, so this one is left out too.
    if (!others.empty()) out += (placed.empty() ? "" : ".SS Additional commands\n") + others;
    return out;
}

// The help entry is already written in escaped form and comes last, outside the sorting.
std::string ManualGlobalFlags(const Command& root)
{
    auto flags = localFlags(root);
    std::sort(flags.begin(), flags.end(), [](const Flag* a, const Flag* b) { return a->name < b->name; });
    return flagParagraphs(flags) + ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nhelp for the command\n";
}

// The arrays are local to the generated function, so they leave nothing behind in the user's
// shell. `local -A` needs bash 4 or later.
std::string BashCompletion(const Command& root)
{
    const auto table = completionTable(root);
    const std::string name = root.Name();
    const std::string function = "_" + name;
    std::string out = "# bash completion for " + name + ", made from its command tree\n";
    out += function + "()\n{\n";
    out += "    local -A commands=(\n";
    for (const auto& [path, children] : table.commands) {
        std::string words;
        for (const Command* child : children) words += (words.empty() ? "" : " ") + child->Name();
        out += "        [" + singleQuoted(path) + "]=" + singleQuoted(words) + "\n";
    }
    out += "    )\n    local -A steps=(\n";
    for (const auto& [step, path] : table.steps) {
        out += "        [" + singleQuoted(step) + "]=" + singleQuoted(path) + "\n";
    }
    out += "    )\n    local -A flags=(\n";
    for (const auto& [path, flags] : table.flags) {
        std::string words = "--help -h";
        for (const Flag* flag : flags) {
            for (const auto& word : flagWords(*flag)) words += " " + word;
        }
        out += "        [" + singleQuoted(path) + "]=" + singleQuoted(words) + "\n";
    }
    out += "    )\n    local -A valued=(\n";
    // The script only tests for a non-empty value, so the 1 merely marks the key as present.
    for (const auto& flag : valuedFlags(table)) out += "        [" + singleQuoted(flag) + "]=1\n";
    out += "    )\n";
    // Walks the words before the cursor to find the command being completed. In `kestrove
    // knowledge source add --title x` the place moves to "kestrove knowledge source add"; --title
    // is listed as valued there, so x is skipped. A word that leads nowhere, such as a file name,
    // leaves the place as it is.
    out += "    local at=" + singleQuoted(name) + " word i\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        word=${COMP_WORDS[i]}\n"
           "        case $word in\n"
           "            -*=*) ;;\n"
           "            -*) [[ -n ${valued[\"$at $word\"]:-} ]] && ((i++)) ;;\n"
           "            *) [[ -n ${steps[\"$at $word\"]:-} ]] && at=${steps[\"$at $word\"]} ;;\n"
           "        esac\n"
           "    done\n"
           "    local current=${COMP_WORDS[COMP_CWORD]}\n"
           "    if [[ $current == -* ]]; then\n"
           "        mapfile -t COMPREPLY < <(compgen -W \"${flags[$at]}\" -- \"$current\")\n"
           "    elif [[ -n ${commands[$at]} ]]; then\n"
           "        mapfile -t COMPREPLY < <(compgen -W \"${commands[$at]}\" -- \"$current\")\n"
           "    fi\n"
           "}\n";
    // With `-o default` readline completes file names when the function offers nothing, as after a
    // command without subcommands.
    out += "complete -o default -F " + function + " " + name + "\n";
    return out;
}

// The generated function works like the bash one, but zsh counts words from 1, so its loop starts
// at 2 to pass over the program's name. The (f) flag splits an array value into its entries at the
// newlines. The script's last line calls the function because an autoloaded file's body is what
// runs on first use.
std::string ZshCompletion(const Command& root)
{
    const auto table = completionTable(root);
    const std::string name = root.Name();
    const std::string prefix = "_" + name + "_";
    std::string out = "#compdef " + name + "\n# zsh completion for " + name + ", made from its command tree\n\n";
    // An autoloaded file runs inside a function, where plain typeset would make the arrays local;
    // -g keeps them for later calls, and the prefix keeps their names apart from others in the
    // shell.
    out += "typeset -gA " + prefix + "commands " + prefix + "steps " + prefix + "flags " + prefix + "valued\n";
    out += prefix + "commands=(\n";
    for (const auto& [path, children] : table.commands) {
        // Stays empty for a command without listed children, and the script then completes file
        // names.
        std::string entries;
        for (const Command* child : children) {
            entries += (entries.empty() ? "" : "\n") + described(child->Name(), child->Short);
        }
        out += "  " + singleQuoted(path) + " " + dollarQuoted(entries) + "\n";
    }
    out += ")\n" + prefix + "steps=(\n";
    for (const auto& [step, path] : table.steps) out += "  " + singleQuoted(step) + " " + singleQuoted(path) + "\n";
    out += ")\n" + prefix + "flags=(\n";
    for (const auto& [path, flags] : table.flags) {
        std::string entries = described("--help", "help for the command") + "\n" + described("-h", "help for the command");
        for (const Flag* flag : flags) {
            for (const auto& word : flagWords(*flag)) entries += "\n" + described(word, flag->usage);
        }
        out += "  " + singleQuoted(path) + " " + dollarQuoted(entries) + "\n";
    }
    out += ")\n" + prefix + "valued=(\n";
    for (const auto& flag : valuedFlags(table)) out += "  " + singleQuoted(flag) + " 1\n";
    out += ")\n\n";
    // `path` is zsh's own array of the search path, so the place is kept under another name.
    out += "_" + name + "() {\n"
           "  local at=" + singleQuoted(name) + " word i\n"
           "  local -a entries\n"
           "  for ((i = 2; i < CURRENT; i++)); do\n"
           "    word=${words[i]}\n"
           "    case $word in\n"
           "      -*=*) ;;\n"
           "      -*) (( ${+" + prefix + "valued[$at $word]} )) && (( i++ )) ;;\n"
           "      *) (( ${+" + prefix + "steps[$at $word]} )) && at=${" + prefix + "steps[$at $word]} ;;\n"
           "    esac\n"
           "  done\n"
           "  if [[ ${words[CURRENT]} == -* ]]; then\n"
           "    entries=(${(f)" + prefix + "flags[$at]})\n"
           "    _describe -t flags flag entries\n"
           "  elif [[ -n ${" + prefix + "commands[$at]} ]]; then\n"
           "    entries=(${(f)" + prefix + "commands[$at]})\n"
           "    _describe -t commands command entries\n"
           "  else\n"
           "    _files\n"
           "  fi\n"
           "}\n\n"
           "_" + name + " \"$@\"\n";
    return out;
}

} // namespace kestrove::cli
