// settings: the signed-in person's own preferences.
#include "internal/cli/App.h"
#include "internal/cli/Envelopes.h"
#include "internal/cli/Finders.h"

#include "Platform/Text.h"

#include <array>

namespace kestrove::cli {

namespace {

// The --project-tab check and projectTab both read this list. The flag's help, its error text and
// the long help spell the names out by hand, so a new tab has to be added there too.
constexpr std::array<std::string_view, 5> projectTabs = {"overview", "timeline", "board", "list", "knowledge"};

// A user without a settings object counts as having this on.
bool clarifies(const api::User& user)
{
    return user.settings ? user.settings->clarifyTasks : true;
}

// Nothing but the exact value "bottom" gives "bottom"; missing settings or an unfamiliar value
// give "top".
std::string placement(const api::User& user)
{
    return user.settings && user.settings->newTaskPlacement == "bottom" ? "bottom" : "top";
}

// A stored tab that isn't in projectTabs is shown as "overview" instead of being echoed, so the
// table prints a known name whatever the server holds.
std::string projectTab(const api::User& user)
{
    if (user.settings && user.settings->projectTab) {
        for (auto tab : projectTabs) {
            if (*user.settings->projectTab == tab) return std::string(tab);
        }
    }
    return "overview";
}

} // namespace

std::unique_ptr<Command> App::settingsCommand()
{
    auto settings = std::make_unique<Command>("settings", "Show or change your personal settings");
    settings->Long = "Show your personal settings, or change them with the flags:\n\n"
                     "  Clarify the Tasks I capture   --clarify-tasks on|off\n"
                     "  Where new Tasks start         --new-tasks top|bottom\n"
                     "  The tab a Project opens on    --project-tab overview|timeline|board|list|knowledge";
    settings->Example = "  kestrove settings\n  kestrove settings --new-tasks bottom --clarify-tasks off";
    settings->Args = args(0, 0, "");
    // Run captures these three references and reads them when it is called, so the strings must
    // live as long as the command does.
    std::string& clarify = settings->StringFlag("clarify-tasks", "", "", "clarify the Tasks you capture: on or off");
    std::string& newTasks = settings->StringFlag("new-tasks", "", "", "where your new Tasks start: top or bottom");
    std::string& tab = settings->StringFlag("project-tab", "", "", "the tab a Project opens on: overview, timeline, "
                                                                   "board, list or knowledge");
    settings->Run = [this, &clarify, &newTasks, &tab](Command& command, const std::vector<std::string>&) {
        // Every value is checked before anything is sent; each setting goes alone, one request each.
        std::vector<nlohmann::json> changes;
        // Changed decides, not whether the text is empty, so --new-tasks "" is a usage error and
        // not a request to show the settings.
        if (command.Changed("clarify-tasks")) changes.push_back({{"clarify_tasks", onOff("--clarify-tasks", clarify)}});
        if (command.Changed("new-tasks")) {
            // Case and surrounding space don't matter: " Bottom " is checked and sent as "bottom".
            const std::string value = platform::lowercased(platform::trimmed(newTasks));
            if (value != "top" && value != "bottom") throw usageError("--new-tasks takes top or bottom.");
            changes.push_back({{"new_task_placement", value}});
        }
        if (command.Changed("project-tab")) {
            const std::string value = platform::lowercased(platform::trimmed(tab));
            bool known = false;
            for (auto candidate : projectTabs) known = known || value == candidate;
            if (!known) throw usageError("--project-tab takes overview, timeline, board, list or knowledge.");
            changes.push_back({{"project_tab", value}});
        }

        const auto& ctx = command.Context();
        const api::Client client = accountClient();
        api::Response response;
        if (changes.empty()) {
            response = client.Get(ctx, "me");
        } else {
            // The requests go out in the order the changes were added, and the last reply is the
            // one shown. If one throws, those before it have already been sent.
            for (const auto& change : changes) response = client.Patch(ctx, "me", change);
        }
        answer(response, [&] {
            // The table is filled from the server's reply and not from the flags, so it shows the
            // settings as the server now reports them.
            UserEnvelope envelope;
            response.Decode(envelope);
            if (!changes.empty()) say("Saved.");
            ui::Table table = IO.NewTable(-1);
            table.Style(0, [this](std::string_view cell) { return IO.Dim(cell); });
            table.Row("Clarify the Tasks I capture", clarifies(envelope.user) ? "on" : "off");
            table.Row("New Tasks start", "at the " + placement(envelope.user));
            table.Row("Projects open on", projectTab(envelope.user));
            table.Print();
        });
    };
    return settings;
}

} // namespace kestrove::cli
