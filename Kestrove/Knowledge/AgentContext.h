#pragma once

// Handing a Task's context to a coding agent by way of the clipboard.

#include <string_view>

namespace kestrove {
struct ContextPack;
}

namespace kestrove::app {

class AppModel;

// Puts the pack's Markdown on the clipboard as plain text (nothing else beside it) and confirms
// with a positive toast that gives the estimate grouped as `locale` groups digits.
void copyAgentContext(const ContextPack& pack, AppModel& model, std::string_view locale);
// The same in the user's locale.
void copyAgentContext(const ContextPack& pack, AppModel& model);

} // namespace kestrove::app
