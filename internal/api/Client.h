#pragma once

#include "internal/api/Coding.h"
#include "internal/api/Error.h"
#include "internal/api/Response.h"
#include "internal/api/Values.h"

#include "Platform/Cancellation.h"
#include "Platform/Http.h"

#include "Platform/NlohmannJSON.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kestrove::api {

// What Go's context is to a request: raising it ends the request. Null never ends.
using Context = platform::CancellationPtr;

// The network client requests go through; one may serve every Client of a run.
class HTTPClient {
public:
    using Exchange =
        std::function<platform::HttpOutcome(const platform::HttpRequest&, const platform::HttpRequestOptions&)>;

    // The limit on a whole exchange, from connecting to the last byte; zero for none.
    std::chrono::milliseconds Timeout{std::chrono::seconds(60)};
    // Sends one request; empty means platform::httpExchange.
    Exchange Transport;

    // One exchange. A raised `ctx` ends it with HttpError::Kind::cancelled; one that outlives
    // Timeout ends with HttpError::Kind::timedOut.
    platform::HttpOutcome Send(const platform::HttpRequest& request, const Context& ctx) const;
};

// A request's body: JSON text, other bytes with their content type, or a multipart form.
struct RequestBody {
    std::optional<std::string> Bytes;
    std::string ContentType;
    std::optional<platform::HttpMultipartForm> Form;

    static RequestBody JSONText(std::string json);
    static RequestBody Raw(std::string bytes, std::string contentType);
    static RequestBody Multipart(platform::HttpMultipartForm form);
    // Any record, list or map the coder writes.
    template <class T>
    static RequestBody JSON(const T& value)
    {
        return JSONText(Marshal(value));
    }
    static RequestBody JSON(const nlohmann::json& value);
};

template <class T>
concept RecordBody = !std::is_convertible_v<const T&, nlohmann::json> && !std::is_same_v<T, RequestBody>;

// The tool's client of the server's API. Every request throws, instead of returning:
// - Error for an answer with status 400 or above;
// - CanceledError when `ctx` was raised;
// - UnreachableError when the server could not be reached or its answer not read.
struct Client {
    std::string Server;     // base address, such as "https://app.kestrove.com"
    std::string Token;      // sent as "Authorization: Bearer <token>" when not empty
    std::string Company;    // company id, sent as "X-Kestrove-Company" when not empty
    std::string UserAgent;  // sent when not empty
    std::shared_ptr<HTTPClient> HTTP;  // null: a client with the 60-second limit

    // The address of a path: "//x" is the server followed by "/x"; "/api/..." is the server
    // followed by the path; any other path loses its leading slashes and follows
    // "<server>/api/v1/". A non-empty query follows "?" (or "&" when the path has one).
    std::string URL(std::string_view path, const Values& query = {}) const;

    // Sends "Accept: application/json"; "Content-Type" with a body; "Authorization",
    // "X-Kestrove-Company" and "User-Agent" when set.
    Response Do(const Context& ctx, std::string_view method, std::string_view path, const Values& query = {},
                const RequestBody& body = {}) const;

    Response Get(const Context& ctx, std::string_view path, const Values& query = {}) const;

    // Without a body, the empty JSON object is sent.
    Response Post(const Context& ctx, std::string_view path) const;
    Response Post(const Context& ctx, std::string_view path, const nlohmann::json& body) const;
    template <RecordBody T>
    Response Post(const Context& ctx, std::string_view path, const T& body) const
    {
        return Do(ctx, "POST", path, {}, RequestBody::JSON(body));
    }

    Response Put(const Context& ctx, std::string_view path) const;
    Response Put(const Context& ctx, std::string_view path, const nlohmann::json& body) const;
    template <RecordBody T>
    Response Put(const Context& ctx, std::string_view path, const T& body) const
    {
        return Do(ctx, "PUT", path, {}, RequestBody::JSON(body));
    }

    Response Patch(const Context& ctx, std::string_view path) const;
    Response Patch(const Context& ctx, std::string_view path, const nlohmann::json& body) const;
    template <RecordBody T>
    Response Patch(const Context& ctx, std::string_view path, const T& body) const
    {
        return Do(ctx, "PATCH", path, {}, RequestBody::JSON(body));
    }

    // Without a body, nothing is sent (no Content-Type either).
    Response Delete(const Context& ctx, std::string_view path) const;
    Response Delete(const Context& ctx, std::string_view path, const nlohmann::json& body) const;
    template <RecordBody T>
    Response Delete(const Context& ctx, std::string_view path, const T& body) const
    {
        return Do(ctx, "DELETE", path, {}, RequestBody::JSON(body));
    }

    // GET, then Decode into `destination` (DecodeError when the body does not fit).
    template <class T>
    void Fetch(const Context& ctx, std::string_view path, const Values& query, T& destination) const
    {
        Get(ctx, path, query).Decode(destination);
    }

    // POSTs the file's bytes unchanged as "application/octet-stream" with the query "filename"
    // set to its base name. A file that cannot be read throws FileError "couldn't read %s: %w".
    Response Upload(const Context& ctx, std::string_view path, const std::filesystem::path& file) const;

    // POSTs a multipart form: the text fields in order, then one file part under `fileField`
    // named with the base name of `fileName`.
    Response PostForm(const Context& ctx, std::string_view path,
                      const std::vector<std::pair<std::string, std::string>>& fields, std::string_view fileField,
                      std::string_view fileName, std::string bytes) const;
};

// The build's system and processor in Go's words: "linux", "darwin", "windows"; "amd64",
// "arm64", "386", "arm".
std::string_view BuildOS();
std::string_view BuildArch();
// "kestrove-cli/<version> (<os>; <arch>)".
std::string UserAgentFor(std::string_view version);

} // namespace kestrove::api
