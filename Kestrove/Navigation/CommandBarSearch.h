#pragma once

// The command bar apart from drawing: its search and ranking, its section headers, its state
// (query, highlight, listing) with the keyboard's rules, running an entry and closing, and the
// loading of Tasks that widens what it searches.

#include "Kestrove/Navigation/CommandBarCatalogue.h"
#include "KestroveKit/Async/Task.h"

#include <QPointer>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
class WorkspaceStore;
}

namespace kestrove::app {

class AppModel;

// At most this many entries answer a query; at most this many Tasks show without one.
inline constexpr std::size_t commandBarQueryLimit = 40;
inline constexpr std::size_t commandBarIdleTaskLimit = 8;

// The query as matched: blanks and tabs trimmed from both ends (line breaks kept), lower-cased.
std::string commandBarQueryKey(std::string_view query);

// The catalogue with the texts it is matched by, lower-cased once: a keystroke ranks it again
// without building or lower-casing anything.
struct CommandBarIndex {
    struct Keys {
        // Empty where the entry has none.
        std::string identifier;
        std::string title;
        std::string subtitle;
    };
    std::vector<CommandBarCommand> commands;
    std::vector<Keys> keys;
};
CommandBarIndex commandBarIndex(std::vector<CommandBarCommand> catalogue);

// What shows for `query`. Without one: every entry outside "Tasks" in catalogue order, then the
// first Tasks. With one: the entries whose identifier begins with it, then those whose title
// begins with it, then whose title holds it, then whose subtitle holds it, each rank in catalogue
// order, cut to the query limit.
std::vector<CommandBarCommand> rankCommandBarEntries(std::vector<CommandBarCommand> catalogue,
                                                     std::string_view query);
std::vector<CommandBarCommand> rankCommandBarEntries(const CommandBarIndex& index, std::string_view query);

// Entry `index` opens a section: it is the first, or its section differs from the one before.
bool headsCommandBarSection(const std::vector<CommandBarCommand>& commands, std::size_t index);

// One opening of the bar: it starts with an empty query, the first row highlighted and the whole
// catalogue, and ends when it closes. Shared, so the entry that opens the company list can reach it
// without outliving it.
class CommandBarSession final : public std::enable_shared_from_this<CommandBarSession> {
public:
    static std::shared_ptr<CommandBarSession> make(AppModel& model);
    explicit CommandBarSession(AppModel& model);

    const std::string& query() const noexcept { return query_; }
    int selection() const noexcept { return selection_; }
    CommandBarListing listing() const noexcept { return listing_; }

    // The catalogue of the current listing, and what of it the query lets through.
    std::vector<CommandBarCommand> catalogue();
    std::vector<CommandBarCommand> visibleCommands();

    // Every change of the query puts the highlight back on the first row.
    void setQuery(std::string query);
    // Up (-1) or Down (+1) among `count` rows, stopping at either end; false, leaving the key to
    // others, when there is no row.
    bool moveSelection(int step, std::size_t count);
    void select(int index);
    // Runs the highlighted one of `visible` (the list shown), closing the bar first unless the entry
    // keeps it open; an index outside the list does nothing.
    void runSelected(const std::vector<CommandBarCommand>& visible);
    // The company list, with an empty query and the first row highlighted.
    void showCompanies();
    void close();

    // Called after each change of query, highlight or listing.
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

private:
    void announce();

    QPointer<AppModel> model_;
    std::string query_;
    int selection_ = 0;
    CommandBarListing listing_ = CommandBarListing::everything;
    std::function<void()> changed_;
};

// Walks the overview's Projects in order, one at a time: asks for each Project's complete Tasks
// too, and loads its list when it had none before and still has none. Without an overview it does
// nothing; failures stay in the store. It stops when the store leaves the company it started in.
Task<void> preloadCommandBarTasks(std::shared_ptr<WorkspaceStore> store);

} // namespace kestrove::app
