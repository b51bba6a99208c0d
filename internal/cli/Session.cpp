// The session: its client, its company and its people.
#include "internal/cli/App.h"
#include "internal/cli/Envelopes.h"
#include "internal/cli/Finders.h"

#include "Platform/Text.h"

#include <charconv>

namespace kestrove::cli {

namespace {

// Signs, spaces and empty text all fail, so "-5" and "" are not numbers here.
bool allDigits(std::string_view text)
{
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A number too large for 64 signed bits gives nullopt instead of a wrapped value:
// 9223372036854775807 is accepted, one more is not.
std::optional<std::int64_t> decimal(std::string_view text)
{
    if (!allDigits(text)) return std::nullopt;
    std::int64_t value = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

// Server and Company are not set here; accountClient adds the server, and api the company.
api::Client App::baseClient(std::string token) const
{
    api::Client client;
    client.Token = std::move(token);
    client.UserAgent = userAgent();
    client.HTTP = HTTP;
    return client;
}

// A token from the environment wins over the stored account's. The client carries no company,
// which is why companyFor can use it while the company is still being worked out.
api::Client App::accountClient()
{
    std::lock_guard guard(lock_);
    std::string token = env("KESTROVE_TOKEN");
    if (token.empty()) {
        if (const config::Account* stored = account()) token = stored->Token;
    }
    if (token.empty()) throw signedOut();
    api::Client client = baseClient(std::move(token));
    client.Server = server();
    return client;
}

// The client is built once and shared by reference. The lock is held throughout, including any
// request companyFor makes, and accountClient, repoLink and companyFor take it again on the same
// thread. If one of them throws, client_ stays unset and the next call starts over.
api::Client& App::api(const Context& ctx)
{
    std::lock_guard guard(lock_);
    if (client_) return *client_;
    api::Client client = accountClient();
    const auto link = repoLink();
    client.Company = companyFor(ctx, link ? link->company : std::string());
    client_ = std::move(client);
    return *client_;
}

std::vector<api::CompanyRef> App::fetchCompanies(const Context& ctx, const api::Client& client)
{
    CompaniesEnvelope envelope;
    client.Fetch(ctx, "companies", {}, envelope);
    rememberCompanies(envelope.companies);
    return envelope.companies;
}

// Does nothing without a stored account, as when only an environment token is in use.
void App::rememberCompanies(const std::vector<api::CompanyRef>& companies)
{
    std::lock_guard guard(lock_);
    config::Account* stored = account();
    if (!stored) return;
    std::vector<config::Company> list;
    for (const auto& company : companies) list.push_back(config::Company{company.id, company.name, company.role});
    // An unchanged list returns here, so the configuration is written only when something differs.
    if (list == stored->Companies) return;
    stored->Companies = std::move(list);
    try {
        saveConfig();
    } catch (const config::Error&) {
        // The list is a convenience; a configuration that cannot be written fails no command here.
    }
}

// The flag comes first, then the environment, then the given value (the repository link's
// company), and last the stored choice. The result is an id as text, or empty when nothing names a
// company.
std::string App::companyFor(const Context& ctx, std::string_view given)
{
    std::string text = flags.company;
    if (text.empty()) text = env("KESTROVE_COMPANY");
    if (text.empty()) text = std::string(given);
    text = platform::trimmed(text);
    std::lock_guard guard(lock_);
    const config::Account* stored = account();
    if (text.empty()) return stored && stored->CompanyID != 0 ? std::to_string(stored->CompanyID) : std::string();
    // Digits are taken as an id without a lookup, so a company whose name is all digits can be
    // chosen only by its id.
    if (allDigits(text)) return text;
    if (stored) {
        const std::string wanted = platform::lowercased(text);
        // The remembered names are tried first to save a request; if two differ only in case, the
        // first one wins.
        for (const auto& company : stored->Companies) {
            if (platform::lowercased(company.Name) == wanted) return std::to_string(company.ID);
        }
    }
    // This must not go through api, which may be waiting for this very result and would call back
    // here without end.
    const auto companies = fetchCompanies(ctx, accountClient());
    const auto& chosen = pick(text, companies, [](const api::CompanyRef& company) { return company.name; }, "company");
    return std::to_string(chosen.id);
}

std::int64_t App::me(const Context& ctx)
{
    // With an environment token the stored user may be someone else, so the server is asked. A
    // stored id of 0 counts as unknown.
    if (env("KESTROVE_TOKEN").empty()) {
        std::lock_guard guard(lock_);
        if (const config::Account* stored = account(); stored && stored->UserID != 0) return stored->UserID;
    }
    UserEnvelope envelope;
    api(ctx).Fetch(ctx, "me", {}, envelope);
    return envelope.user.id;
}

// "me" and plain numbers are settled before any names are compared, and a number is not checked
// against the list of people. Digits too large for an id are treated as a name. Without a project
// the whole company is searched.
PersonChoice App::person(const Context& ctx, const api::Project* project, std::string_view text)
{
    const std::string typed = platform::trimmed(text);
    if (platform::lowercased(typed) == "me") return PersonChoice{me(ctx), "you", "", ""};
    if (auto id = decimal(typed)) return PersonChoice{*id, std::string(text), "", ""};
    auto choice = [](const api::Person& chosen) {
        return PersonChoice{chosen.id, chosen.name, chosen.initials, chosen.kind};
    };
    if (project) {
        std::vector<api::Person> members;
        for (const auto& member : project->members) members.push_back(member.user);
        return choice(pick(text, members, [](const api::Person& p) { return p.name; }, "person on " + project->name));
    }
    std::vector<api::Person> people;
    {
        std::lock_guard guard(lock_);
        // The list is fetched once and stored only after the request succeeds, so a failure is
        // tried again next time. The copy taken below lets pick run without the lock.
        if (!people_) {
            UsersEnvelope envelope;
            api(ctx).Fetch(ctx, "users", {}, envelope);
            people_ = std::move(envelope.users);
        }
        people = *people_;
    }
    return choice(pick(text, people, [](const api::Person& p) { return p.name; }, "person in the company"));
}

api::CompanyRef App::currentCompany(const Context& ctx)
{
    api::Client& client = api(ctx);
    const auto companies = fetchCompanies(ctx, client);
    // The client's company may come from an old setting, so it must appear in the fresh list. It
    // is compared as a number, and text that is no valid id matches nothing.
    if (!client.Company.empty()) {
        const auto id = decimal(client.Company);
        for (const auto& company : companies) {
            if (id && company.id == *id) return company;
        }
        throw usageError(
            "You are not in the company this session was working in. Choose one with: kestrove company use NAME");
    }
    if (companies.size() == 1) return companies.front();
    if (companies.size() > 1)
        throw usageError("You are in several companies. Choose one with: kestrove company use NAME");
    throw usageError("You're not in a company yet. Start one with kestrove company create NAME, or join one with "
                     "kestrove company join CODE.");
}

} // namespace kestrove::cli
