/*
 * Turns an API call into one HTTP exchange, and its result into a Response or an exception. The
 * verb methods, Upload and PostForm only choose a method, query and body, then meet in Do, which
 * builds the address and headers and hands the request to HTTPClient::Send. Send puts the time
 * limit and the caller's cancellation around the transport and reports a failed exchange as an
 * outcome value; Do translates that into a thrown error. The Client methods are const and keep
 * nothing between calls, except that clients without an HTTPClient share one default.
 */
#include "internal/api/Client.h"

#include "internal/ui/Format.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace kestrove::api {

namespace {

// Built on first use and kept until the program exits, so the returned reference stays valid. The
// language makes that first construction happen once even when threads race for it.
const std::shared_ptr<HTTPClient>& defaultHTTPClient()
{
    static const auto client = std::make_shared<HTTPClient>();
    return client;
}

// What Go's url.Error says: `Get "http://host/api/v1/me": <cause>`.
std::string urlErrorText(std::string_view method, const std::string& url, const std::string& cause)
{
    std::string operation;
    // Keeps the first letter and lowers the rest: "GET" becomes "Get", "PATCH" becomes "Patch".
    for (std::size_t i = 0; i < method.size(); ++i) {
        const char c = method[i];
        operation += i == 0 ? c : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return operation + " " + ui::Quote(url) + ": " + cause;
}

// Go's filepath.Base.
std::string baseName(std::string_view path)
{
    // An empty path gives ".", and one made of slashes gives "/". Trailing slashes go first, so
    // "a/b//" is cut to "a/b" and yields "b".
    if (path.empty()) return ".";
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    if (path == "/") return "/";
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The system's reason in Go's words: strerror's text with a small first letter.
std::string reason(int error)
{
    std::string text = std::strerror(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// Reads in chunks until read returns 0 and never asks for the size, so the file may grow or have
// no known length. Failures throw FileError.
std::string readWholeFile(const std::filesystem::path& file)
{
    const std::string name = file.string();
    // The error number arrives as an argument, so errno is taken before the string building here
    // can change it. A missing x.txt reads "couldn't read x.txt: open x.txt: no such file or
    // directory".
    auto fail = [&](std::string_view operation, int error) -> FileError {
        return FileError("couldn't read " + name + ": " + std::string(operation) + " " + name + ": " + reason(error),
                         std::error_code(error, std::generic_category()));
    };
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) throw fail("open", errno);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0) {
            // A signal interrupted the read before any byte arrived; nothing is lost by trying
            // again.
            if (errno == EINTR) continue;
            // close may overwrite errno, so the reason for the failed read is saved first.
            const int error = errno;
            ::close(descriptor);
            throw fail("read", error);
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return bytes;
}

} // namespace

// The transport watches one private cancellation that two sources can raise: the caller's ctx and
// the timer below. Keeping it apart from ctx means a timeout never raises the caller's own
// context, which other requests may share.
platform::HttpOutcome HTTPClient::Send(const platform::HttpRequest& request, const Context& ctx) const
{
    platform::HttpRequestOptions options;
    auto cancellation = platform::Cancellation::make();
    options.cancellation = cancellation;
    if (Timeout.count() > 0) {
        options.connectTimeout = Timeout;
        options.noProgressTimeout = Timeout;
    } else {
        // Without a limit no timer runs, and the no-progress timeout is set to a year instead of
        // keeping the option's default.
        options.noProgressTimeout = std::chrono::hours(24 * 365);
    }

    std::optional<platform::CancellationScope> forward;
    if (ctx) forward.emplace(ctx, [cancellation] { cancellation->cancel(); });

    // The limit covers the whole exchange, so a server that keeps trickling cannot hold us forever.
    struct Watch {
        // Guards both flags while the timer thread runs.
        std::mutex mutex;
        std::condition_variable changed;
        bool finished = false;
        bool fired = false;
    };
    auto watch = std::make_shared<Watch>();
    std::thread timer;
    if (Timeout.count() > 0) {
        timer = std::thread([watch, cancellation, limit = Timeout] {
            std::unique_lock lock(watch->mutex);
            // Returns true when the exchange finished first, false when the limit passed. The
            // predicate absorbs spurious wakeups and covers an exchange that finished before this
            // wait began.
            if (watch->changed.wait_for(lock, limit, [&] { return watch->finished; })) return;
            watch->fired = true;
            // Released before cancelling, so whatever cancel sets off does not run under the
            // mutex.
            lock.unlock();
            cancellation->cancel();
        });
    }

    platform::HttpOutcome outcome = Transport ? Transport(request, options) : platform::httpExchange(request, options);

    // Wakes the timer at once, so a quick answer does not wait out the limit. The join must come
    // before fired is read below: it is what makes that read without the lock sound.
    if (timer.joinable()) {
        {
            std::lock_guard lock(watch->mutex);
            watch->finished = true;
        }
        watch->changed.notify_all();
        timer.join();
    }
    // The transport reports a timeout and a caller's cancellation alike as cancelled; fired tells
    // them apart, and a raised ctx wins when both happened. An answer that completed just as the
    // timer fired is still returned.
    if (!outcome.ok() && outcome.error().kind == platform::HttpError::Kind::cancelled && watch->fired &&
        !(ctx && ctx->isCancelled())) {
        return platform::HttpError{platform::HttpError::Kind::timedOut,
                                   "The request timed out. (No answer within " + std::to_string(Timeout.count()) +
                                       " ms)"};
    }
    return outcome;
}

RequestBody RequestBody::JSONText(std::string json)
{
    RequestBody body;
    body.Bytes = std::move(json);
    body.ContentType = "application/json";
    return body;
}

// Empty bytes still count as a body, since Do tests whether Bytes is set and not whether it has
// content.
RequestBody RequestBody::Raw(std::string bytes, std::string contentType)
{
    RequestBody body;
    body.Bytes = std::move(bytes);
    body.ContentType = std::move(contentType);
    return body;
}

RequestBody RequestBody::Multipart(platform::HttpMultipartForm form)
{
    RequestBody body;
    body.Form = std::move(form);
    return body;
}

RequestBody RequestBody::JSON(const nlohmann::json& value)
{
    return JSONText(Marshal(value));
}

std::string Client::URL(std::string_view path, const Values& query) const
{
    std::string url;
    // Tested before the last branch, which would strip both slashes and put the path under
    // /api/v1/. The path is not escaped here, so callers pass it ready for use.
    if (path.starts_with("//")) {
        url = Server + std::string(path.substr(1));
    } else if (path.starts_with("/api/")) {
        url = Server + std::string(path);
    } else {
        while (path.starts_with('/')) path.remove_prefix(1);
        url = Server + "/api/v1/" + std::string(path);
    }
    if (!query.empty()) {
        url += url.find('?') == std::string::npos ? '?' : '&';
        url += query.Encode();
    }
    return url;
}

Response Client::Do(const Context& ctx, std::string_view method, std::string_view path, const Values& query,
                    const RequestBody& body) const
{
    platform::HttpRequest request;
    request.method = std::string(method);
    request.url = URL(path, query);
    request.headers.push_back({"Accept", "application/json"});
    // Bytes takes precedence if both are set. With neither, as in Get, the request has no body and
    // no Content-Type.
    if (body.Bytes) {
        request.body = *body.Bytes;
        if (!body.ContentType.empty()) request.headers.push_back({"Content-Type", body.ContentType});
    } else if (body.Form) {
        request.form = *body.Form;  // the form brings its own Content-Type with the boundary
    }
    if (!Token.empty()) request.headers.push_back({"Authorization", "Bearer " + Token});
    if (!Company.empty()) request.headers.push_back({"X-Kestrove-Company", Company});
    if (!UserAgent.empty()) request.headers.push_back({"User-Agent", UserAgent});

    const auto& http = HTTP ? HTTP : defaultHTTPClient();
    platform::HttpOutcome outcome = http->Send(request, ctx);
    if (!outcome.ok()) {
        // Checked before the failure's kind, so a raised ctx gives CanceledError whatever the
        // transport reported. A timeout is not a cancellation and ends as UnreachableError.
        if (ctx && ctx->isCancelled()) throw CanceledError();
        const platform::HttpError& failure = outcome.error();
        std::string err = urlErrorText(method, request.url, failure.message);
        if (failure.kind == platform::HttpError::Kind::tooLarge)
            throw AnswerTooLargeError(Server, std::move(err), failure.message);
        throw UnreachableError(Server, std::move(err));
    }
    platform::HttpResponse answer = std::move(outcome).response();
    // The error gets the path as the caller wrote it, not the full address. Statuses below 400,
    // redirects included, return as a normal Response.
    if (answer.status >= 400) throw Error::FromResponse(answer.status, std::string(path), std::move(answer.body));
    return Response{answer.status, std::move(answer.headers), std::move(answer.body)};
}

Response Client::Get(const Context& ctx, std::string_view path, const Values& query) const
{
    return Do(ctx, "GET", path, query);
}

Response Client::Post(const Context& ctx, std::string_view path) const
{
    return Do(ctx, "POST", path, {}, RequestBody::JSONText("{}"));
}

Response Client::Post(const Context& ctx, std::string_view path, const nlohmann::json& body) const
{
    return Do(ctx, "POST", path, {}, RequestBody::JSON(body));
}

Response Client::Put(const Context& ctx, std::string_view path) const
{
    return Do(ctx, "PUT", path, {}, RequestBody::JSONText("{}"));
}

Response Client::Put(const Context& ctx, std::string_view path, const nlohmann::json& body) const
{
    return Do(ctx, "PUT", path, {}, RequestBody::JSON(body));
}

Response Client::Patch(const Context& ctx, std::string_view path) const
{
    return Do(ctx, "PATCH", path, {}, RequestBody::JSONText("{}"));
}

Response Client::Patch(const Context& ctx, std::string_view path, const nlohmann::json& body) const
{
    return Do(ctx, "PATCH", path, {}, RequestBody::JSON(body));
}

Response Client::Delete(const Context& ctx, std::string_view path) const
{
    return Do(ctx, "DELETE", path);
}

Response Client::Delete(const Context& ctx, std::string_view path, const nlohmann::json& body) const
{
    return Do(ctx, "DELETE", path, {}, RequestBody::JSON(body));
}

Response Client::Upload(const Context& ctx, std::string_view path, const std::filesystem::path& file) const
{
    // Read completely before the request is built, so an unreadable file throws with nothing sent.
    // The whole content is held in memory.
    std::string bytes = readWholeFile(file);
    return Do(ctx, "POST", path, Values{{"filename", baseName(file.string())}},
              RequestBody::Raw(std::move(bytes), "application/octet-stream"));
}

Response Client::PostForm(const Context& ctx, std::string_view path,
                          const std::vector<std::pair<std::string, std::string>>& fields, std::string_view fileField,
                          std::string_view fileName, std::string bytes) const
{
    platform::HttpMultipartForm form;
    for (const auto& [name, value] : fields) form.addField(name, value);
    // Directories are dropped from the name: "out/log.txt" is sent as "log.txt", and an empty name
    // becomes ".".
    form.addFile(std::string(fileField), baseName(fileName), "application/octet-stream", std::move(bytes));
    return Do(ctx, "POST", path, {}, RequestBody::Multipart(std::move(form)));
}

std::string_view BuildOS()
{
#if defined(__APPLE__)
    return "darwin";
#elif defined(_WIN32)
    return "windows";
#elif defined(__linux__)
    return "linux";
#elif defined(__FreeBSD__)
    return "freebsd";
#else
#error "Name this system as Go does"
#endif
}

// Chosen at compile time. A processor without a branch, such as 32-bit RISC-V or big-endian
// PowerPC, stops the build instead of reporting a wrong name.
std::string_view BuildArch()
{
#if defined(__x86_64__) || defined(_M_X64)
    return "amd64";
#elif defined(__aarch64__) || defined(_M_ARM64)
    return "arm64";
#elif defined(__i386__) || defined(_M_IX86)
    return "386";
#elif defined(__arm__) || defined(_M_ARM)
    return "arm";
#elif defined(__riscv) && __riscv_xlen == 64
    return "riscv64";
#elif defined(__powerpc64__) && defined(__LITTLE_ENDIAN__)
    return "ppc64le";
#elif defined(__s390x__)
    return "s390x";
#else
#error "Name this processor as Go does"
#endif
}

// Version "dev" on 64-bit ARM Linux gives "kestrove-cli/dev (linux; arm64)".
std::string UserAgentFor(std::string_view version)
{
    return "kestrove-cli/" + std::string(version) + " (" + std::string(BuildOS()) + "; " + std::string(BuildArch()) +
           ")";
}

} // namespace kestrove::api
