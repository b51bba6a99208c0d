#include "Kestrove/Knowledge/AgentContext.h"

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/Clipboard.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Records/ContextPack.h"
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
