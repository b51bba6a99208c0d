// What reaches the app from the agents and other programs: its links, the agent callback's
// delivery, and the agents' own configuration files with the repository's link file.
#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzInput.h"

#include "KestroveKit/Agents/AgentCallbackDelivery.h"
#include "KestroveKit/Agents/AgentConfig.h"
#include "KestroveKit/Agents/AppLink.h"
#include "KestroveKit/Agents/ConnectRoute.h"
#include "KestroveKit/Agents/PluginOff.h"
#include "KestroveKit/Agents/RepositoryFolder.h"
#include "KestroveKit/Async/Async.h"
#include "KestroveKit/Records/AgentConnection.h"
#include "Platform/Text.h"

#include <algorithm>
#include <memory>

namespace kestrove::fuzz {

namespace {

// The first line and the rest.
std::pair<std::string_view, std::string_view> firstLineOf(std::string_view input)
{
    // "a\nb\nc" gives "a" and "b\nc": the newline between the two is dropped and later ones stay
    // in the rest. Both parts are views into the input, so its bytes must outlive them.
    const std::size_t end = input.find('\n');
    // Without this branch npos + 1 would wrap to 0 and the rest would be the whole input again.
    if (end == std::string_view::npos) return {input, {}};
    return {input.substr(0, end), input.substr(end + 1)};
}

// Takes the network's place in checkDelivery: it keeps the requests it is given and answers 200
// with nothing else, so a delivery can run to its end and be judged by what it tried to send.
class RecordingTransport final : public HTTPTransport {
public:
    Task<HTTPResponse> send(HTTPRequest request) override
    {
        sent.push_back(std::move(request));
        co_return HTTPResponse{200, {}};
    }
    std::vector<HTTPRequest> sent;
};

// Asks the callback what it intends, runs the real delivery, then compares the two. The transport
// and the opener record their calls separately, so a delivery that took the wrong way, or both,
// shows up.
void checkDelivery(std::string_view address)
{
    AgentCallback callback;
    // Set as raw text, so that malformed addresses reach delivery() as well.
    callback.callbackUrl.text = std::string(address);
    const auto delivery = callback.delivery();
    auto transport = std::make_shared<RecordingTransport>();
    std::vector<std::string> opened;
    auto executor = std::make_shared<ManualExecutor>();
    // The opener holds a reference to the list above, which therefore has to outlive the run. It
    // returns true, so the case where opening fails is not covered here.
    auto run = spawn(executor, deliverAgentCallback(callback, transport, [&opened](const URL& url) {
                         opened.push_back(url.text);
                         return true;
                     }));
    // The spawned work is driven here, before the records and the result are read.
    executor->runUntilIdle();
    // Comes before result(), since a delivery still waiting once the executor is idle would have
    // no outcome to read.
    promise(run.done(), "a delivery ends");
    const auto outcome = run.result();
    switch (delivery) {
    // Both records must be empty and the outcome must say so too: a refusal reported as delivered
    // fails as much as one that sent something.
    case AgentCallback::Delivery::refused:
        promise(transport->sent.empty() && opened.empty() && outcome == AgentCallbackOutcome::notDelivered,
                "a refused callback goes nowhere");
        break;
    case AgentCallback::Delivery::openWithSystem:
        // The address must arrive byte for byte, so a rewritten or tidied one fails.
        promise(transport->sent.empty() && opened.size() == 1 && opened[0] == address,
                "a handed-over callback is only opened");
        break;
    case AgentCallback::Delivery::fetchOnThisMac: {
        promise(opened.empty() && transport->sent.size() == 1, "a fetched callback is one request");
        const auto& request = transport->sent[0];
        // Equality with the address also rules out a normalised URL, and the empty headers and
        // body mean that nothing but the address goes along.
        promise(request.method == HTTPMethod::get && request.url == address && request.headers.empty() &&
                    !request.body,
                "the callback's request is a bare GET of its address");
        promise(platform::lowercased(address.substr(0, 5)) == "http:", "only plain http is fetched");
        break;
    }
    }
}

} // namespace

// The same link goes through both parsers independently, then through the host comparison and a
// delivery, whether or not a parser accepted it.
int fuzzAppLinks(const std::uint8_t* data, std::size_t size)
{
    // The link, then on the next line the server the app is signed in to.
    const auto [link, server] = firstLineOf(textOf(data, size));
    if (const auto parsed = AppLink::parse(link)) {
        // The inequality works as an exclusive or: an Open link must have no server, and a link of
        // another kind must have one.
        promise(parsed->server().has_value() != std::holds_alternative<AppLink::Open>(parsed->value),
                "Task and question links name their server");
        // A question with id 7 must give the key "question-7".
        if (const auto* question = std::get_if<AppLink::Question>(&parsed->value))
            promise(parsed->inboxKey() == "question-" + std::to_string(question->id), "a question's inbox key");
    }
    if (const auto connect = ConnectLink::parse(link)) {
        const auto& id = connect->requestId;
        promise(!id.empty() && id.size() <= 128 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
                    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-';
                }),
                "a request id is 1 to 128 of its letters");
        (void)ConnectLink::hostLabel(connect->server);
        // Three standings with and without the sample make six decisions per link. Their values
        // are dropped; the calls just have to come back.
        for (const auto standing :
             {ConnectRoute::Standing::launching, ConnectRoute::Standing::signedOut, ConnectRoute::Standing::signedIn})
            for (const bool sample : {false, true}) (void)ConnectRoute::decide(*connect, standing, sample, server);
    }
    // Holds for arbitrary text too, so it stands outside the branches that need a parsed link.
    promise(ConnectLink::isSameServer(link, server) == ConnectLink::isSameServer(server, link),
            "being the same server goes both ways");
    (void)ConnectLink::hostLabel(link);
    checkDelivery(link);
    return 0;
}

// The first byte picks the reader by its remainder and the other bytes are the text: 99 % 6 is 3,
// the TOML case. Changing the divisor or the order of cases gives stored inputs another meaning.
int fuzzAgentConfig(const std::uint8_t* data, std::size_t size)
{
    // An empty input has no byte to choose by, and size - 1 would wrap round to a huge length.
    if (size == 0) return 0;
    const std::string text(textOf(data + 1, size - 1));
    // Present even when the text is empty; an absent file is passed as std::nullopt below.
    const std::optional<std::string> file = text;
    // A fixed folder rather than the real one, so that an input behaves the same on every machine.
    const std::string home = "/home/ada";
    switch (data[0] % 6) {
    case 0:
        // Claude Code's ".claude.json".
        for (const auto& entry : ClaudeCodeConfig::plainServers(text, "https://kestrove.example/")) {
            promise((entry.scope() == "local") == entry.projectPath.has_value(), "a folder's entry is local");
            (void)entry.id();
            (void)entry.removeCommandText(home);
        }
        (void)PluginOff::candidateFolders(file, {});
        break;
    case 1: (void)ClaudeCodeConfig::installedPluginVersion(text); break;
    case 2: {
        // A settings file, read as the user's, the organisation's and a folder's.
        (void)ClaudeCodeConfig::pluginEnabled(file);
        (void)PluginOff::enabledValue(file);
        // The text fills two of the folder's settings at once, and the last one stays absent.
        const ClaudeFolderSettings folder{"/work/site", file, file, std::nullopt};
        // First the text stands alone as the first argument; then "{}" takes that place and the
        // text comes in as the second argument and through the folder.
        for (const auto& off : {PluginOff::forClaudeCode(file, std::nullopt, {}),
                                PluginOff::forClaudeCode(std::string("{}"), file, {folder})}) {
            if (!off) continue;
            (void)off->commandText(PluginAgent::claudeCode, home);
            (void)off->folders();
            (void)off->canTurnOn();
            (void)off->commands("/usr/bin/claude", PluginAgent::claudeCode);
        }
        break;
    }
    case 3: {
        // Codex's "config.toml".
        (void)CodexConfig::pluginEnabled(file);
        for (const bool installed : {false, true})
            if (const auto off = PluginOff::forCodex(file, installed)) (void)off->commandText(PluginAgent::codex, home);
        break;
    }
    case 4: {
        // A repository: ".kestrove.json" and git's files, as "--file NAME" sections.
        ScratchFolder folder;
        folder.write(filesOf(text));
        const auto read = RepositoryFolder::read(folder.path());
        if (const auto* repository = std::get_if<RepositoryFolder>(&read)) {
            (void)repository->displayPath(home);
            // A key that upper-casing would change, such as "kv", fails; "KV" passes.
            if (repository->linkedKey)
                promise(*repository->linkedKey == platform::uppercased(*repository->linkedKey), "a key is upper-cased");
        }
        (void)RepositoryFolder::markerKey(folder.path());
        break;
    }
    // Takes the remainder 5. The whole text serves as a git configuration, whose origin, if found,
    // is normalised in turn; its first line alone serves as a remote's address.
    default: {
        // A remote's address and a git configuration's text.
        const auto [first, rest] = firstLineOf(text);
        if (const auto origin = RepositoryFolder::originURL(text)) (void)RepositoryFolder::normalizedRemote(*origin);
        (void)RepositoryFolder::normalizedRemote(std::string(first));
        (void)RepositoryFolder::githubRepositoryFromRemote(first);
        (void)RepositoryFolder::withoutCredentials(first);
        (void)ClaudeCodeConfig::pointsAtServer(first, rest);
        (void)abbreviatingHome(first, rest);
        break;
    }
    }
    return 0;
}

} // namespace kestrove::fuzz
