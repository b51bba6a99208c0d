#pragma once

// Handing a Task's context to a coding agent by way of the clipboard, and the short token figure
// that stands for it.

#include <cstdint>
#include <optional>
#include <string>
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

// The pack the model's store holds for the Task now; null without a store or a pack.
const ContextPack* heldContextPack(const AppModel& model, std::int64_t taskId);

// "~1,240 / 8,000": the estimate over the budget, grouped as `locale` groups digits; none
// without a pack (null).
std::optional<std::string> contextBudgetLabel(const ContextPack* pack, std::string_view locale);
std::optional<std::string> contextBudgetLabel(const ContextPack* pack);

} // namespace kestrove::app
