#pragma once

// The command bar's entries: which exist for the state of the model and its store, in which
// order and section, with which texts and symbols, and what each does when run. Plain C++, rebuilt
// on every change; an entry's action keeps the values it was built with.

#include "KestroveKit/Records/SharedEnums.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

class AppModel;

// What the bar lists: the whole catalogue, or the companies "Switch company…" opens.
enum class CommandBarListing { everything, companies };

// One entry of the bar.
struct CommandBarCommand {
    // Unique within a listing: "go-brief", "project-12", "task-40" ...
    std::string id;
    // The title of the run of entries it belongs to.
    std::string section;
    std::string title;
    // Shown at the row's end; searched.
    std::optional<std::string> subtitle;
    std::string symbol;
    // A Project's colour: the row shows a route dot in place of the symbol (when it has no identifier).
    std::optional<RouteColour> route;
    // A Task's identifier, in a column of its own; matched by prefix.
    std::optional<std::string> identifier;
    // Running it leaves the bar open.
    bool keepsOpen = false;
    // Called on the main thread; work that talks to the server starts its own task.
    std::function<void()> run;
};

// The entries of `listing` in catalogue order. `showCompanies` moves the bar to its company list
// (the action of "Switch company…").
std::vector<CommandBarCommand> commandBarCatalogue(AppModel& model, CommandBarListing listing,
                                                   std::function<void()> showCompanies);

} // namespace kestrove::app
