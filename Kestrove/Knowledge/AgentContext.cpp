/*
 * Puts a context pack on the clipboard, looks one up in the model's store and words its size as a
 * short label. The overloads without a locale only add the user's own, so each text is made in one
 * place.
 */
#include "Kestrove/Knowledge/AgentContext.h"

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/Clipboard.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Records/ContextPack.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

namespace kestrove::app {

void copyAgentContext(const ContextPack& pack, AppModel& model, std::string_view locale)
{
    Clipboard::copyPlainText(pack.markdown);
    model.showToast(Copy::Knowledge::contextCopied(pack.context.estimatedTokens, locale), Tone::positive,
                    "doc.on.clipboard");
}

void copyAgentContext(const ContextPack& pack, AppModel& model)
{
    copyAgentContext(pack, model, platform::userLocale());
}

} // namespace kestrove::app

namespace kestrove::app {

// The result points into the store's map, not at a copy: read it at once and look it up again
// after the store may have changed.
const ContextPack* heldContextPack(const AppModel& model, std::int64_t taskId)
{
    const auto& store = model.store();
    if (!store) return nullptr;
    const auto& packs = store->contextPacks();
    const auto found = packs.find(taskId);
    return found == packs.end() ? nullptr : &found->second;
}

std::optional<std::string> contextBudgetLabel(const ContextPack* pack, std::string_view locale)
{
    // Lets a caller pass the result of heldContextPack straight in.
    if (!pack) return std::nullopt;
    return "~" + platform::formatNumber(static_cast<double>(pack->context.estimatedTokens), locale) + " / " +
           platform::formatNumber(static_cast<double>(pack->context.budgetTokens), locale);
}

std::optional<std::string> contextBudgetLabel(const ContextPack* pack)
{
    return contextBudgetLabel(pack, platform::userLocale());
}

} // namespace kestrove::app
