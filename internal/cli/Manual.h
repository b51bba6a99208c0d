#pragma once

#include "internal/cli/Command.h"

#include <string>

// The manual page's command list and the shells' completions, made from the command tree the
// help is made from, so that none of them can drift from the commands the tool takes.
namespace kestrove::cli {

// Roff for the manual page: every command below the root that help lists, one paragraph each
// ("kestrove task show [TASK]", then its short help and its own flags), in help's order.
std::string ManualCommands(const Command& root);
// Roff for the root's own flags, which every command takes.
std::string ManualGlobalFlags(const Command& root);

// A bash completion script for the tool: the commands and flags at the cursor's place in the
// tree, the words of a flag's value skipped; files where the tree offers nothing.
std::string BashCompletion(const Command& root);
// The same for zsh, with each command's and flag's short help beside it.
std::string ZshCompletion(const Command& root);

} // namespace kestrove::cli
