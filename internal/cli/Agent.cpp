// agent: the coding agents connected to the user's account.
#include "internal/cli/App.h"
#include "internal/cli/Finders.h"

#include "internal/api/AgentConnection.h"

#include "Platform/Text.h"

namespace kestrove::cli {

namespace {

// Adds the client's name in brackets only when it is present and differs from the agent's, so a
// name is not shown twice.
std::string displayName(const api::AgentConnection& connection)
{
    if (connection.clientName.empty() || connection.clientName == connection.agentName) return connection.agentName;
    return connection.agentName + " (" + connection.clientName + ")";
}

// Puts known reason codes into words and passes any other through unchanged, so an unfamiliar one
// still reaches the user.
std::string endReason(std::string_view reason)
{
    if (reason == "refresh_reused") return "its sign-in was used twice";
    if (reason == "expired") return "unused for 90 days";
    return std::string(reason);
}

} // namespace

// Builds the command with its two subcommands; no request is made until a Run handler is called.
// The handlers capture this, so the App must outlive the returned command.
std::unique_ptr<Command> App::agentCommand()
{
    auto agent = std::make_unique<Command>("agent", "The coding agents connected to your account");
    agent->Aliases = {"agents"};

    auto list = std::make_unique<Command>("list", "List the coding agents that act for you, and the ones that stopped");
    list->Aliases = {"ls"};
    list->Args = args(0, 0, "");
    list->Run = [this](Command& command, const std::vector<std::string>&) {
        const api::Response response = accountClient().Get(command.Context(), "agent_connections");
        // The callback captures response and other locals by reference, so it has to run before
        // this handler returns.
        answer(response, [&] {
            api::AgentConnectionList connections;
            response.Decode(connections);
            if (connections.agentConnections.empty()) {
                say("No coding agents are connected to your account.");
            } else {
                ui::Table table = IO.NewTable(1);
                // Style numbers are column positions in the order Row fills them: number, name,
                // status, times, plugin. Moving a cell means moving its style.
                table.Style(0, [this](std::string_view cell) { return IO.Dim(cell); });
                table.Style(1, [this](std::string_view cell) { return IO.Bold(cell); });
                // Everything other than "failing" is coloured green, including a status not known
                // here.
                table.Style(2, [this](std::string_view cell) {
                    return cell == "failing" ? IO.Red(cell) : IO.Green(cell);
                });
                table.Style(3, [this](std::string_view cell) { return IO.Dim(cell); });
                for (const auto& connection : connections.agentConnections) {
                    std::string used = connection.lastUsedAt ? "used " + IO.Ago(connection.lastUsedAt->Instant())
                                                             : std::string("never used");
                    // Stays blank unless the plugin is outdated or missing, so other states add no
                    // note.
                    std::string plugin;
                    if (connection.plugin == "outdated") plugin = "plugin out of date";
                    if (connection.plugin == "missing") plugin = "no plugin";
                    table.Row(std::to_string(connection.id), shown(displayName(connection)),
                              orDash(connection.status, "working"),
                              "connected " + IO.Day(connection.connectedAt.Instant()) + ", " + used, plugin);
                }
                table.Print();
            }
            // Stands outside the branch above, so ended agents are listed even when none are
            // connected.
            if (!connections.disconnected.empty()) {
                IO.Section("Ended");
                ui::Table ended = IO.NewTable(0);
                ended.Style(1, [this](std::string_view cell) { return IO.Dim(cell); });
                for (const auto& gone : connections.disconnected) {
                    std::string name = gone.agentName;
                    // The client name is optional in this record, so it is tested before it is
                    // read. The rule is the one in displayName, and the two should change
                    // together.
                    if (gone.clientName && !gone.clientName->empty() && *gone.clientName != gone.agentName)
                        name += " (" + *gone.clientName + ")";
                    std::string why = "ended " + IO.Day(gone.disconnectedAt.Instant());
                    if (!gone.reason.empty()) why += ": " + endReason(gone.reason);
                    ended.Row(shown(name), why);
                }
                ended.Print("  ");
            }
        });
    };
    agent->AddCommand(std::move(list));

    auto disconnect = std::make_unique<Command>("disconnect AGENT", "Stop a coding agent from acting for you");
    disconnect->Long = "Stop a coding agent from acting for you. Name it by the number that\n"
                       "kestrove agent list shows, or by its name.";
    disconnect->Aliases = {"remove"};
    disconnect->Args = args(1, 1, "AGENT");
    disconnect->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        // One client serves both requests: the list is fetched first because the deletion needs a
        // number, while the user may have typed a name.
        const api::Client client = accountClient();
        api::AgentConnectionList connections;
        client.Fetch(ctx, "agent_connections", {}, connections);
        const std::string wanted = platform::trimmed(arguments.front());
        // Points into connections.agentConnections, so that list must stay alive and unchanged
        // until the final message has been built.
        const api::AgentConnection* chosen = nullptr;
        // Numbers go first, so an agent whose name happens to be "12" does not hide connection 12.
        // The comparison is on text: "012" does not match 12 and goes on to the search by name.
        for (const auto& connection : connections.agentConnections) {
            if (std::to_string(connection.id) == wanted) chosen = &connection;
        }
        // The address of the result is kept, so pick must return a reference to an element of the
        // list, not to a temporary.
        if (!chosen) chosen = &pick(wanted, connections.agentConnections, displayName, "agent");
        const api::Response response = client.Delete(ctx, "agent_connections/" + std::to_string(chosen->id));
        // The name comes from the list fetched before the deletion, so no further request is
        // needed to show it.
        answer(response, [&] { say("Disconnected %s. It can no longer act for you.", shown(displayName(*chosen))); });
    };
    agent->AddCommand(std::move(disconnect));
    return agent;
}

} // namespace kestrove::cli
