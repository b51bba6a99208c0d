// company: the companies the user is in, and which one the tool works in.
#include "internal/cli/App.h"
#include "internal/cli/Envelopes.h"
#include "internal/cli/Finders.h"

#include "Platform/Text.h"

namespace kestrove::cli {

namespace {

constexpr std::string_view notInACompany =
    "You're not in a company yet. Start one with kestrove company create NAME, or join one with kestrove company "
    "join CODE.";

} // namespace

// Builds the whole company branch and returns it unattached. The Run closures capture this, so the
// App has to outlive the command tree. Aliases, Args and Run are set before AddCommand, because
// the move leaves the local pointer null.
std::unique_ptr<Command> App::companyCommand()
{
    auto company = std::make_unique<Command>("company", "Your companies: list them, choose one, start or join one");
    company->Aliases = {"companies"};

    // Makes the company the stored account's choice, adding it to the list when it is new.
    auto choose = [this](const api::CompanyRef& chosen) {
        const std::string address = server();
        config::Account stored;
        // Starts from a copy of the account held for this server, so its other fields survive the
        // write-back; without one, a default account is filled in.
        if (const config::Account* existing = Cfg.AccountFor(address)) stored = *existing;
        bool known = false;
        for (auto& entry : stored.Companies) {
            if (entry.ID == chosen.id) {
                // A company already listed is overwritten rather than skipped, so a changed name
                // or role is brought up to date too. With 4 and 9 stored, choosing 9 rewrites the
                // entry for 9, while choosing 12 appends a third one.
                entry = config::Company{chosen.id, chosen.name, chosen.role};
                known = true;
            }
        }
        if (!known) stored.Companies.push_back(config::Company{chosen.id, chosen.name, chosen.role});
        stored.CompanyID = chosen.id;
        Cfg.SetAccount(address, std::move(stored));
        saveConfig();
    };

    auto list = std::make_unique<Command>("list", "List the companies you are in");
    list->Aliases = {"ls"};
    list->Args = args(0, 0, "");
    list->Run = [this](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        const api::Client client = accountClient();
        const api::Response response = client.Get(ctx, "companies");
        CompaniesEnvelope envelope;
        response.Decode(envelope);
        rememberCompanies(envelope.companies);
        std::string current;
        // The marker for the current company is optional here, which is why a usageError from
        // companyFor leaves current empty instead of ending the listing. Other exceptions still
        // pass through.
        try {
            const auto link = repoLink();
            current = companyFor(ctx, link ? link->company : std::string());
        } catch (const usageError&) {
            // A --company that names none of them marks none.
        }
        // The closure borrows envelope and current by reference, so it has to run before this Run
        // returns and must not be kept.
        answer(response, [&] {
            if (envelope.companies.empty()) {
                say("%s", notInACompany);
                return;
            }
            ui::Table table = IO.NewTable(0);
            table.Style(1, [this](std::string_view cell) { return IO.Dim(cell); });
            table.Style(2, [this](std::string_view cell) { return IO.Green(cell); });
            for (const auto& entry : envelope.companies) {
                table.Row(shown(entry.name), entry.role, std::to_string(entry.id) == current ? "working here" : "");
            }
            table.Print();
        });
    };
    company->AddCommand(std::move(list));

    auto use = std::make_unique<Command>("use NAME", "Choose the company that commands work in");
    use->Long = "Choose the company that commands work in, by its name or id. The choice is kept\n"
                "for this server; --company or KESTROVE_COMPANY still choose for one run.";
    use->Args = args(1, 1, "NAME");
    // choose is captured by copy because it is a local of companyCommand and this closure runs
    // after that function has returned.
    use->Run = [this, choose](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const api::Client client = accountClient();
        const api::Response response = client.Get(ctx, "companies");
        CompaniesEnvelope envelope;
        response.Decode(envelope);
        rememberCompanies(envelope.companies);
        const std::string wanted = platform::trimmed(arguments.front());
        // Points into envelope.companies, so that vector must stay unchanged until the last use of
        // chosen below.
        const api::CompanyRef* chosen = nullptr;
        for (const auto& entry : envelope.companies) {
            // Ids are compared as text and come before names: the argument "12" takes the company
            // with id 12 even when another company is named "12". Only when no id matches does
            // pick search by name.
            if (std::to_string(entry.id) == wanted) chosen = &entry;
        }
        if (!chosen) {
            // With an empty list there is nothing to pick from, so the person is told how to start
            // or join a company instead of that the name is unknown.
            if (envelope.companies.empty()) throw usageError(std::string(notInACompany));
            chosen = &pick(wanted, envelope.companies, [](const api::CompanyRef& entry) { return entry.name; },
                           "company");
        }
        choose(*chosen);
        // Prints the one chosen company by hand, since the response holds the whole list and would
        // not show which was picked.
        if (flags.json) {
            printJSON(api::Marshal(CompanyEnvelope{*chosen}));
            return;
        }
        say("You work in %s now.", shown(chosen->name));
    };
    company->AddCommand(std::move(use));

    auto create = std::make_unique<Command>("create NAME", "Start a company, and work in it");
    create->Aliases = {"new"};
    create->Args = args(1, 1, "NAME");
    create->Run = [this, choose](Command& command, const std::vector<std::string>& arguments) {
        const std::string name = platform::trimmed(arguments.front());
        // Tested after trimming, so a name made of blanks is refused before a request is sent.
        if (name.empty()) throw usageError("Give the company a name.");
        const api::Response response =
            accountClient().Post(command.Context(), "companies", nlohmann::json{{"company", {{"name", name}}}});
        CompanyEnvelope envelope;
        response.Decode(envelope);
        // The choice is stored before the message, so "You work in it now" is not printed if
        // saving throws.
        choose(envelope.company);
        answer(response, [&] { say("Started %s. You work in it now.", shown(envelope.company.name)); });
    };
    company->AddCommand(std::move(create));

    auto join = std::make_unique<Command>("join CODE", "Join a company with an invitation code, and work in it");
    join->Args = args(1, 1, "CODE");
    join->Run = [this, choose](Command& command, const std::vector<std::string>& arguments) {
        const std::string code = platform::trimmed(arguments.front());
        if (code.empty()) throw usageError("Give the invitation code you were sent.");
        const api::Response response =
            accountClient().Post(command.Context(), "invitations/accept", nlohmann::json{{"code", code}});
        CompanyEnvelope envelope;
        response.Decode(envelope);
        choose(envelope.company);
        answer(response, [&] { say("Joined %s. You work in it now.", shown(envelope.company.name)); });
    };
    company->AddCommand(std::move(join));
    return company;
}

} // namespace kestrove::cli
