// auth: signing in and out, and who the session is.
#include "internal/cli/App.h"
#include "internal/cli/Envelopes.h"

#include "internal/api/JSON.h"
#include "internal/api/User.h"

#include "Platform/Text.h"

#include <iterator>

namespace kestrove::cli {

namespace {

// Builds the auth command with its login, logout and status subcommands, whose Run lambdas share
// the App's configuration and server address. Login obtains a token and a user, from standard
// input or from a password exchange, and then both paths meet to write one account to the
// configuration. Logout asks the server to end the stored session and removes that account. Status
// only reads, combining the server's view of the user with the company in force. In login and
// logout, the configuration is changed in memory first and reaches disk with saveConfig.
std::vector<config::Company> storedCompanies(const std::vector<api::CompanyRef>& companies)
{
    std::vector<config::Company> list;
    for (const auto& company : companies) list.push_back(config::Company{company.id, company.name, company.role});
    return list;
}

// The user's record alone, never the token beside it.
std::string userBody(std::string_view body)
{
    // The raw text of the user value is copied into a new object, so fields this program doesn't
    // know still reach --json output. A body with no user gives {"user": null}, which is still
    // valid JSON.
    const api::JSONValue value = api::ParseJSON(body);
    const api::JSONValue* user = value.find("user");
    return "{\"user\": " + std::string(user ? user->raw : std::string_view("null")) + "}";
}

} // namespace

std::unique_ptr<Command> App::authCommand()
{
    auto auth = std::make_unique<Command>("auth", "Sign in and out, and see who you are signed in as");

    auto login = std::make_unique<Command>("login", "Sign in to a Kestrove server");
    login->Long = "Sign in with your e-mail address and password, asked at the terminal.\n"
                  "Scripts and CI give a session token on standard input instead.\n\n"
                  "The session is kept in the configuration file, readable by you alone.";
    login->Example = "  kestrove auth login\n"
                     "  kestrove auth login --server kestrove.example.com\n"
                     "  kestrove auth login --with-token < token.txt";
    login->Args = args(0, 0, "");
    // BoolFlag hands back a reference that the lambda captures, so the value is read when the
    // command runs, after parsing. Moving the unique_ptr into auth later leaves the Command itself
    // where it is.
    bool& withToken = login->BoolFlag("with-token", "", false, "read a session token from standard input");
    login->Run = [this, &withToken](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        const std::string address = server();
        // The client starts with an empty token because there is no session yet. The token path
        // fills it in below, while the password path sends its request without one.
        api::Client client = baseClient("");
        client.Server = address;
        std::string token;
        api::User user;
        std::string body;

        if (withToken) {
            // The hint goes to the error stream, and only when input is a terminal, so a piped
            // token needs no prompt and standard output stays clear for --json.
            if (IO.InTerminal) *IO.Err << IO.Dim("Paste the token, then press Ctrl-D.") << '\n' << std::flush;
            // Reads to the end of input, not just one line, which is why a person has to press
            // Ctrl-D.
            const std::string input{std::istreambuf_iterator<char>(*IO.In), std::istreambuf_iterator<char>()};
            // A token file usually ends in a newline. Trimming keeps it out of the token, and
            // makes input of nothing but blanks count as empty.
            token = platform::trimmed(input);
            if (token.empty())
                throw usageError("Give the token on standard input, such as: kestrove auth login --with-token < token.txt");
            client.Token = token;
            api::Response response;
            try {
                // Asking for the user's own record tests the token and fetches what the account
                // needs in a single request.
                response = client.Get(ctx, "me");
            } catch (const api::Error& refusal) {
                // Just the 401 becomes exit code 3. Other refusals carry on up unchanged, and in
                // either case the configuration hasn't been touched yet.
                if (refusal.Status == 401) throw exitError(3, "The server did not accept that token. Nothing was changed.");
                throw;
            }
            UserEnvelope envelope;
            response.Decode(envelope);
            user = std::move(envelope.user);
            body = response.Body;
        } else {
            // Checked before any prompt, so a script stops with exit code 4 instead of waiting for
            // an answer that can't come.
            if (!IO.Interactive()) {
                throw exitError(4, "Signing in needs a person at the terminal. Scripts and CI sign in with: "
                                   "kestrove auth login --with-token");
            }
            *IO.Err << "Signing in to " << address << '\n';
            const std::string email = IO.Ask("E-mail address: ");
            if (email.empty()) throw usageError("Give the e-mail address you sign in with.");
            const std::string password = IO.AskSecret("Password: ");
            api::Response response;
            try {
                response = client.Post(ctx, "session", nlohmann::json{{"email_address", email}, {"password", password}});
            } catch (const api::Error& refusal) {
                if (refusal.Status == 401 && refusal.Code != "invalid_credentials") {
                    throw exitError(3, "That e-mail address and password did not work. Nothing was changed.");
                }
                throw;
            }
            api::SessionGrant grant;
            response.Decode(grant);
            // Without this check an empty token would be saved, and logout treats an account with
            // an empty token as not signed in.
            if (grant.token.empty()) throw exitError(1, "The server signed you in without a session token. Nothing was changed.");
            token = std::move(grant.token);
            user = std::move(grant.user);
            // The answer to this request holds the token beside the user, so it is cut down before
            // --json can print it. The token path has no such need, as its body comes from the
            // request for the user's record.
            body = userBody(response.Body);
        }

        config::Account stored;
        stored.Token = token;
        stored.UserID = user.id;
        stored.EmailAddress = user.emailAddress;
        stored.Companies = storedCompanies(user.companies);
        // A company chosen earlier survives a new sign-in if the same user returns and still
        // belongs to it. With 7 chosen before and companies 3 and 7 now, 7 stays; if only 3 is
        // left, nothing is carried over. This must run before SetAccount, which writes the account
        // for the same address.
        if (const config::Account* previous = Cfg.AccountFor(address); previous && previous->UserID == user.id) {
            for (const auto& company : stored.Companies) {
                if (company.ID == previous->CompanyID) stored.CompanyID = company.ID;
            }
        }
        // Zero means no company is chosen. A sole membership leaves nothing to choose, so it is
        // taken; with two or more the user is told to pick.
        if (stored.CompanyID == 0 && stored.Companies.size() == 1) stored.CompanyID = stored.Companies.front().ID;
        Cfg.SetAccount(address, stored);
        // The address signed in to also becomes the configuration's server.
        Cfg.Server = address;
        saveConfig();

        // Reached only after the save, so printed JSON means the session is stored.
        if (flags.json) {
            printJSON(body);
            return;
        }
        const std::string who = user.emailAddress.empty() ? shown(user.name)
                                                           : shown(user.name) + " (" + shown(user.emailAddress) + ")";
        say("Signed in to %s as %s.", address, who);
        // Three outcomes are told apart here: a company in force, several with none chosen, and
        // none at all. A single company normally lands in the first, since it was picked above.
        if (stored.CompanyID != 0) {
            for (const auto& company : stored.Companies) {
                if (company.ID == stored.CompanyID) say("You work in %s.", shown(company.Name));
            }
        } else if (stored.Companies.size() > 1) {
            say("You are in several companies. Choose one with: kestrove company use NAME");
        } else {
            say("You're not in a company yet. Start one with kestrove company create NAME, or join one with kestrove "
                "company join CODE.");
        }
    };
    auth->AddCommand(std::move(login));

    auto logout = std::make_unique<Command>("logout", "Sign out, and forget the session on this computer");
    logout->Args = args(0, 0, "");
    logout->Run = [this](Command& command, const std::vector<std::string>&) {
        const std::string address = server();
        // The pointer refers to the configuration's own account, so its token has to be read
        // before RemoveAccount runs.
        const config::Account* stored = Cfg.AccountFor(address);
        if (!stored || stored->Token.empty()) {
            // A token from the environment isn't in the configuration, so there is nothing here to
            // remove and the user has to unset it.
            if (!env("KESTROVE_TOKEN").empty()) {
                say("Your session comes from KESTROVE_TOKEN. Unset it to sign out.");
            } else {
                say("You are not signed in to %s.", address);
            }
            return;
        }
        // Uses the stored token, so the session ended on the server is the one about to be
        // forgotten here.
        api::Client client = baseClient(stored->Token);
        client.Server = address;
        try {
            client.Delete(command.Context(), "session");
        } catch (const api::Error&) {
            // A session the server has already ended needs no ending.
        } catch (const api::UnreachableError&) {
            note("Couldn't reach %s, so the session was forgotten on this computer only.", address);
        }
        // Both handled failures end up here, so signing out works offline too. An exception of
        // another type skips this and leaves the account in place.
        Cfg.RemoveAccount(address);
        saveConfig();
        say("Signed out of %s.", address);
    };
    auth->AddCommand(std::move(logout));

    auto status = std::make_unique<Command>("status", "Show the server, who you are signed in as and your company");
    status->Args = args(0, 0, "");
    status->Run = [this](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        const std::string address = server();
        const bool fromEnvironment = !env("KESTROVE_TOKEN").empty();
        api::Client client = accountClient();
        const api::Response response = client.Get(ctx, "me");
        const auto link = repoLink();
        // The repository link's company is passed along if there is a link, and an empty string if
        // not. An empty result means no company is settled.
        const std::string companyID = companyFor(ctx, link ? link->company : std::string());
        answer(response, [&] {
            UserEnvelope envelope;
            response.Decode(envelope);
            const api::User& user = envelope.user;
            auto describe = [&](const api::CompanyRef& company) {
                return company.role.empty() ? shown(company.name) : shown(company.name) + " (" + company.role + ")";
            };
            std::string company;
            if (!companyID.empty()) {
                // Starts from the answer for a company the user doesn't belong to, and the loop
                // replaces it on a match. For "12" with memberships 3 and 12, the text ends as the
                // name of 12; with only 3 it stays "#12, which you are not in".
                company = "#" + companyID + ", which you are not in";
                for (const auto& candidate : user.companies) {
                    if (std::to_string(candidate.id) == companyID) company = describe(candidate);
                }
            } else if (user.companies.size() == 1) {
                // With no company settled, a single membership is shown as the company, so "not
                // chosen" appears only for two or more.
                company = describe(user.companies.front());
            } else if (user.companies.empty()) {
                company = "none yet";
            } else {
                company = "not chosen: kestrove company use NAME";
            }
            ui::Table table = IO.NewTable(-1);
            table.Style(0, [this](std::string_view cell) { return IO.Dim(cell); });
            table.Row("Server", address);
            table.Row("Signed in as", user.emailAddress.empty()
                                          ? shown(user.name)
                                          : shown(user.name) + " (" + shown(user.emailAddress) + ")");
            table.Row("Company", company);
            table.Row("Session", fromEnvironment ? std::string("from KESTROVE_TOKEN")
                                                 : "kept in " + Cfg.Path.string());
            table.Print();
        });
    };
    auth->AddCommand(std::move(status));
    return auth;
}

} // namespace kestrove::cli
