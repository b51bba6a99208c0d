/*
 * Matches the catalogue against a query and holds the state of one opening of the bar. Ranking
 * reads an index whose lower-cased keys stand at the same positions as their commands. The session
 * builds lists on request and keeps none, so its callers pass back the count or the list they
 * show; it announces each change so that a listener can draw again. A separate coroutine fills the
 * store with the task lists that the catalogue draws on.
 */
#include "Kestrove/Navigation/CommandBarSearch.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Copy/CopyCommandBar.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <algorithm>

namespace kestrove::app {
namespace {

bool commandBarBeginsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The first rank that applies, or none; `key` is not empty.
std::optional<int> commandBarRank(const CommandBarIndex::Keys& keys, std::string_view key)
{
    // An entry takes its best rank alone and so appears once: for key ab, title About gives 1 and
    // Label gives 2. An empty identifier cannot begin with a non-empty key.
    if (commandBarBeginsWith(keys.identifier, key)) return 0;
    if (commandBarBeginsWith(keys.title, key)) return 1;
    if (keys.title.find(key) != std::string::npos) return 2;
    if (keys.subtitle.find(key) != std::string::npos) return 3;
    return std::nullopt;
}

} // namespace

std::string commandBarQueryKey(std::string_view query)
{
    return platform::lowercased(platform::trimmed(query, platform::WhiteSpace::horizontal));
}

CommandBarIndex commandBarIndex(std::vector<CommandBarCommand> catalogue)
{
    CommandBarIndex index;
    index.keys.reserve(catalogue.size());
    for (const auto& command : catalogue)
        index.keys.push_back({command.identifier ? platform::lowercased(*command.identifier) : std::string(),
                              platform::lowercased(command.title),
                              command.subtitle ? platform::lowercased(*command.subtitle) : std::string()});
    index.commands = std::move(catalogue);
    return index;
}

std::vector<CommandBarCommand> rankCommandBarEntries(std::vector<CommandBarCommand> catalogue, std::string_view query)
{
    return rankCommandBarEntries(commandBarIndex(std::move(catalogue)), query);
}

std::vector<CommandBarCommand> rankCommandBarEntries(const CommandBarIndex& index, std::string_view query)
{
    const std::string key = commandBarQueryKey(query);
    const auto& catalogue = index.commands;
    std::vector<CommandBarCommand> out;
    if (key.empty()) {
        const auto isTask = [](const CommandBarCommand& command) { return command.section == Copy::CommandBar::tasks; };
        std::size_t tasks = 0;
        for (const auto& command : catalogue)
            if (!isTask(command)) out.push_back(command);
        // A second pass puts Tasks after the actions, which follow them in the catalogue. The
        // count rises for Tasks alone: of 11, the first 8 pass.
        for (const auto& command : catalogue)
            if (isTask(command) && tasks++ < commandBarIdleTaskLimit) out.push_back(command);
        return out;
    }
    std::vector<std::pair<int, std::size_t>> ranked;
    for (std::size_t at = 0; at < catalogue.size(); ++at)
        if (const auto rank = commandBarRank(index.keys[at], key)) ranked.emplace_back(*rank, at);
    // Stable, so equal ranks keep catalogue order: ranks 2, 1, none, 1 give positions 1, 3, 0. The
    // cut comes after sorting and so drops the weakest matches.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (ranked.size() > commandBarQueryLimit) ranked.resize(commandBarQueryLimit);
    out.reserve(ranked.size());
    for (const auto& [rank, at] : ranked) out.push_back(catalogue[at]);
    return out;
}

bool headsCommandBarSection(const std::vector<CommandBarCommand>& commands, std::size_t index)
{
    // Index 0 is settled first, as index - 1 would wrap around. Ranked rows can mix sections, so
    // sections A, B, A get three headers.
    return index < commands.size() && (index == 0 || commands[index].section != commands[index - 1].section);
}

std::shared_ptr<CommandBarSession> CommandBarSession::make(AppModel& model)
{
    return std::make_shared<CommandBarSession>(model);
}

CommandBarSession::CommandBarSession(AppModel& model) : model_(&model) {}

std::vector<CommandBarCommand> CommandBarSession::catalogue()
{
    if (!model_) return {};
    // A weak reference, so an entry does not keep the session alive. It needs a session owned by a
    // shared_ptr, as make provides.
    return commandBarCatalogue(*model_, listing_, [weak = weak_from_this()] {
        if (const auto session = weak.lock()) session->showCompanies();
    });
}

std::vector<CommandBarCommand> CommandBarSession::visibleCommands()
{
    return rankCommandBarEntries(catalogue(), query_);
}

void CommandBarSession::setQuery(std::string query)
{
    query_ = std::move(query);
    selection_ = 0;
    announce();
}

bool CommandBarSession::moveSelection(int step, std::size_t count)
{
    if (count == 0) return false;
    const int last = static_cast<int>(count) - 1;
    // Also pulls back a highlight left beyond a shorter list: from 7 among 3 rows, Up gives 2.
    selection_ = std::clamp(selection_ + step, 0, last);
    announce();
    return true;
}

void CommandBarSession::select(int index)
{
    selection_ = index;
    announce();
}

void CommandBarSession::runSelected(const std::vector<CommandBarCommand>& visible)
{
    if (selection_ < 0 || static_cast<std::size_t>(selection_) >= visible.size()) return;
    // A copy: closing redraws the bar, which replaces the list the entry came from.
    const CommandBarCommand chosen = visible[static_cast<std::size_t>(selection_)];
    // Closing comes before running, so that what the entry opens is set after the model has been
    // told to close the bar.
    if (!chosen.keepsOpen) close();
    if (chosen.run) chosen.run();
}

void CommandBarSession::showCompanies()
{
    // Nothing in the session sets this back; the full catalogue returns with a new session.
    listing_ = CommandBarListing::companies;
    query_.clear();
    selection_ = 0;
    announce();
}

void CommandBarSession::close()
{
    if (model_) model_->setIsCommandBarPresented(false);
}

void CommandBarSession::announce()
{
    if (changed_) changed_();
}

Task<void> preloadCommandBarTasks(std::shared_ptr<WorkspaceStore> store)
{
    if (!store || !store->overview()) co_return;
    // Ids are copied before the first wait, since the overview may be replaced during it.
    std::vector<std::int64_t> projectIds;
    for (const ProjectOverview& project : store->overview()->projects) projectIds.push_back(project.id);
    const std::int64_t epoch = store->companyEpoch();
    // Another company, or a signed-out store, has none of these Projects.
    const auto moved = [&store, epoch] { return store->companyEpoch() != epoch; };
    for (const std::int64_t projectId : projectIds) {
        // Covers the previous round's loadTasks; the test below covers showAllComplete.
        if (moved()) co_return;
        const bool listed = store->taskLists().contains(projectId);
        co_await store->showAllComplete(projectId, true);
        if (moved()) co_return;
        if (!listed && !store->taskLists().contains(projectId)) co_await store->loadTasks(projectId);
    }
}

} // namespace kestrove::app
