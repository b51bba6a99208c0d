/*
 * Turns the text of a "kestrove:" link into a typed value or nothing, and compares and labels
 * server URLs. Both parsers escape stray brackets in the query, split the URL, use the host as the
 * kind of link and then check the query values. The server text is validated but handed on as
 * written, so two spellings of one server stay different strings; isSameServer compares them by
 * normalized parts instead.
 */
#include "KestroveKit/Agents/AppLink.h"

#include "Platform/Text.h"
#include "Platform/Url.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

namespace kestrove {

namespace {

using platform::UrlComponents;

std::string lower(std::string_view text) { return platform::lowercased(text); }

// Strips every bracket at either end, so an IPv6 host compares equal with or without them.
std::string withoutBrackets(std::string host)
{
    while (!host.empty() && host.front() == '[')
        host.erase(host.begin());
    while (!host.empty() && host.back() == ']')
        host.pop_back();
    return host;
}

std::string decoded(std::string_view text)
{
    // Text that cannot be decoded is kept as written, so a bad escape does not by itself reject a
    // link.
    auto value = platform::percentDecoded(text);
    return value ? *value : std::string(text);
}

// Links arrive from other programs written loosely: an IPv6 server in a query keeps its brackets.
std::optional<UrlComponents> parseLink(std::string_view url)
{
    std::string text(url);
    // Only what follows the first "?" is rewritten; brackets before it belong to the URL's own
    // host. QueryItems later decodes "%5B" and "%5D" back to brackets.
    if (const auto question = text.find('?'); question != std::string::npos) {
        std::string query;
        for (char c : std::string_view(text).substr(question + 1)) {
            if (c == '[')
                query += "%5B";
            else if (c == ']')
                query += "%5D";
            else
                query += c;
        }
        text = text.substr(0, question + 1) + query;
    }
    return UrlComponents::parse(text);
}

// The parameters that occur once with a value; repeated and empty ones count as missing.
class QueryItems {
public:
    // Splits first and decodes afterwards, so an escaped "&" or "=" stays inside its name or
    // value. The name ends at the first "=": "a=b=c" gives "a" the value "b=c".
    explicit QueryItems(const std::optional<std::string>& query)
    {
        if (!query) return;
        std::string_view rest = *query;
        for (;;) {
            const auto amp = rest.find('&');
            const std::string_view item = rest.substr(0, amp);
            const auto equals = item.find('=');
            const std::string name = decoded(item.substr(0, equals));
            auto& entry = items_[name];
            ++entry.count;
            // "a" without "=" has no value and "a=" has an empty one; single() rejects both.
            entry.value = equals == std::string_view::npos ? std::nullopt
                                                            : std::optional<std::string>(decoded(item.substr(equals + 1)));
            if (amp == std::string_view::npos) break;
            rest.remove_prefix(amp + 1);
        }
    }

    // "task=1&task=2" counts two entries and gives nothing, rather than picking one of them.
    std::optional<std::string> single(const std::string& name) const
    {
        const auto found = items_.find(name);
        if (found == items_.end() || found->second.count != 1 || !found->second.value || found->second.value->empty())
            return std::nullopt;
        return found->second.value;
    }

private:
    struct Entry {
        int count = 0;
        std::optional<std::string> value;
    };
    std::map<std::string, Entry> items_;
};

std::optional<std::int64_t> positiveId(std::string_view text)
{
    // The digit check comes first because from_chars would accept a leading "-".
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number beyond the 64-bit range sets the error, and zero is refused; "007" passes as 7.
    if (error != std::errc{} || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

std::optional<std::string> validServer(const std::optional<std::string>& value)
{
    if (!value) return std::nullopt;
    const auto server = UrlComponents::parse(*value);
    if (!server) return std::nullopt;
    const std::string scheme = lower(server->scheme);
    if (scheme != "http" && scheme != "https") return std::nullopt;
    if (!server->host || withoutBrackets(lower(*server->host)).empty()) return std::nullopt;
    return value;
}

bool isValidRequestId(std::string_view text)
{
    // "request" is required, so it is never empty here.
    return text.size() <= 128 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
           });
}

// The decoded path split at "/", the empty text before the leading "/" dropped.
std::vector<std::string> pathPieces(const std::string& path)
{
    std::vector<std::string> pieces;
    // Decoding comes before the split, so "%2F" separates pieces just as "/" does. "/12" gives the
    // one piece "12", "/12/" gives "12" and an empty piece, and an empty path gives none.
    const std::string text = decoded(path);
    std::size_t start = 0;
    for (;;) {
        const auto slash = text.find('/', start);
        pieces.push_back(text.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    pieces.erase(pieces.begin());
    return pieces;
}

struct Identity {
    std::string scheme;
    std::string host;
    int port = 0;
    std::string path;

    friend bool operator==(const Identity&, const Identity&) = default;
};

// Scheme and host are lowercased, but the path keeps its case.
Identity identityOf(std::string_view url)
{
    Identity identity;
    const auto parts = UrlComponents::parse(url);
    if (!parts) return identity;
    identity.scheme = lower(parts->scheme);
    identity.host = withoutBrackets(lower(parts->host.value_or(std::string())));
    // With no port, https counts as 443 and any other scheme as 80, so a written default port
    // equals an absent one.
    identity.port = parts->port ? *parts->port : (identity.scheme == "https" ? 443 : 80);
    identity.path = decoded(parts->path);
    if (identity.path.ends_with("/")) identity.path.pop_back();
    return identity;
}

} // namespace

std::optional<AppLink> AppLink::parse(std::string_view url)
{
    const auto parts = parseLink(url);
    if (!parts || lower(parts->scheme) != "kestrove" || !parts->host) return std::nullopt;
    const auto pieces = pathPieces(parts->path);
    const QueryItems query(parts->query);
    const std::string host = lower(*parts->host);

    // A link of this kind takes no path, and its query is ignored.
    if (host == "open") {
        if (!pieces.empty()) return std::nullopt;
        return AppLink{Open{}};
    }
    if (host != "task" && host != "question") return std::nullopt;
    if (pieces.size() != 1) return std::nullopt;
    const auto id = positiveId(pieces.front());
    if (!id) return std::nullopt;
    if (host == "task") {
        const auto server = validServer(query.single("server"));
        if (!server) return std::nullopt;
        return AppLink{Task{*id, *server}};
    }
    // The path holds the question's id and the query its task's id; both must pass positiveId.
    const auto task = query.single("task");
    const auto taskId = task ? positiveId(*task) : std::nullopt;
    if (!taskId) return std::nullopt;
    const auto server = validServer(query.single("server"));
    if (!server) return std::nullopt;
    return AppLink{Question{*id, *taskId, *server}};
}

std::optional<std::string> AppLink::server() const
{
    if (const auto* task = std::get_if<Task>(&value)) return task->server;
    if (const auto* question = std::get_if<Question>(&value)) return question->server;
    return std::nullopt;
}

std::optional<std::string> AppLink::inboxKey() const
{
    if (const auto* question = std::get_if<Question>(&value)) return "question-" + std::to_string(question->id);
    return std::nullopt;
}

// AppLink::parse does not accept the host "connect", so a link fits at most one of the two
// parsers. The path is not looked at here.
std::optional<ConnectLink> ConnectLink::parse(std::string_view url)
{
    const auto parts = parseLink(url);
    if (!parts || lower(parts->scheme) != "kestrove" || !parts->host || lower(*parts->host) != "connect" ||
        !parts->query)
        return std::nullopt;
    const QueryItems query(parts->query);
    const auto server = validServer(query.single("server"));
    const auto request = query.single("request");
    if (!server || !request || !isValidRequestId(*request)) return std::nullopt;
    return ConnectLink{*server, *request};
}

bool ConnectLink::isSameServer(std::string_view a, std::string_view b)
{
    return identityOf(a) == identityOf(b);
}

std::string ConnectLink::hostLabel(std::string_view server)
{
    const auto parts = UrlComponents::parse(server);
    if (!parts) return {};
    std::string label = withoutBrackets(lower(parts->host.value_or(std::string())));
    // With the brackets stripped, a ":" in the host marks IPv6; they are put back so that a port
    // added after it can be told apart.
    if (label.find(':') != std::string::npos) label = "[" + label + "]";
    if (parts->port) {
        const std::string scheme = lower(parts->scheme);
        // Only the scheme's own default is left out: http on 443 still shows ":443".
        const bool isDefault = (scheme == "http" && *parts->port == 80) || (scheme == "https" && *parts->port == 443);
        if (!isDefault) label += ":" + std::to_string(*parts->port);
    }
    return label;
}

} // namespace kestrove
