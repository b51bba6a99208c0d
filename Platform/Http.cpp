/*
 * Runs one HTTP exchange synchronously on the calling thread through libcurl's multi interface and
 * turns the result into a response or a typed error. httpExchange builds a Transfer, configure
 * checks the request and sets the options, and a perform/poll loop drives it while the callbacks
 * fill in the response. The callbacks share the Transfer through a raw pointer: they record when
 * data last moved, which the loop compares with the no-progress limit, and why they stopped, which
 * is examined before libcurl's own result code. Connections outlive an exchange in a multi handle
 * kept per thread, while the easy handle, header list and form are released when the exchange
 * returns.
 */
#include "Platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace kestrove::platform {

namespace {

// A chain of ten redirects is followed; an eleventh ends the exchange with
// CURLE_TOO_MANY_REDIRECTS, which transportError words.
constexpr long maxRedirects = 10;

// Folds ASCII letters only, so the process locale cannot change which header names match. The size
// test must come first: std::equal takes its length from `a` and would read past a shorter `b`.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
               return lower(x) == lower(y);
           });
}

// Returns a view into the caller's text, so that text must outlive the result. Text that is all
// blanks gives an empty view.
std::string_view trimmed(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Accepts what may stand as a method or header name: "X-Trace" passes, while "", "Bad Name" and
// "Name:" do not. Since control characters and colons are refused, a name cannot spill into the
// value or start another line.
bool isToken(std::string_view text)
{
    static constexpr std::string_view separators = "()<>@,;:\\\"/[]?={} \t";
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return c > 32 && c < 127 && separators.find(static_cast<char>(c)) == std::string_view::npos;
    });
}

// A CR or LF would let a value begin a header line of its own, and a NUL would cut it short once
// it is passed on as a C string. Everything else passes, including an empty value and non-ASCII
// bytes.
bool isHeaderValue(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

HttpError makeError(HttpError::Kind kind, std::string message)
{
    return HttpError{kind, std::move(message)};
}

// The outcome is kept for the life of the process: after a failed start there is no second try,
// and later calls answer false as well.
bool curlReady()
{
    // Thread-safe once: a function-local static.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// Each thread keeps one multi handle so that its connections, resolved names and TLS sessions
// are reused by the next exchange on the same thread.
class ThreadMulti {
public:
    // Runs when the thread ends. By then no easy handle is attached, because each Transfer
    // detaches its own before it goes.
    ~ThreadMulti()
    {
        if (multi_) curl_multi_cleanup(multi_);
    }
    // Created on first use. A failed creation leaves the pointer null, so the next call tries
    // again; the caller must check for null.
    CURLM* get()
    {
        if (!multi_) multi_ = curl_multi_init();
        return multi_;
    }

private:
    CURLM* multi_ = nullptr;
};

// The handle belongs to the calling thread and must not be handed to another; curl_multi_wakeup is
// the one call on it that other threads may make.
CURLM* threadMulti()
{
    thread_local ThreadMulti multi;
    return multi.get();
}

// Owns what libcurl needs for one exchange. The callbacks and the error buffer hold its address,
// so it must stay in place while the easy handle lives; hence no copying.
struct Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    bool attached = false;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};
    // The clock starts with the object, so name lookup and connecting also count towards the
    // no-progress limit until something moves.
    std::chrono::steady_clock::time_point lastProgress = std::chrono::steady_clock::now();
    curl_off_t downloaded = 0;
    curl_off_t uploaded = 0;
    std::int64_t maxBodyBytes = HttpRequestOptions::defaultMaxBodyBytes;
    // Why a callback stopped the transfer: nothing may be thrown through libcurl's C frames, and
    // nothing is allocated there to say so.
    enum class Stop { no, tooLarge, outOfMemory };
    Stop stopped = Stop::no;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The order matters: the easy handle leaves the multi handle before it is destroyed, and the
    // form and header list, which it refers to without copying, are freed only after it. Null
    // members are fine, so a partly built Transfer can be dropped at any point.
    ~Transfer()
    {
        if (attached) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        curl_mime_free(mime);
        curl_slist_free_all(headers);
    }

    // On failure curl_slist_append returns null and leaves the old list intact, so `headers` is
    // overwritten only on success; otherwise the list would leak.
    bool addHeader(const std::string& line)
    {
        auto* grown = curl_slist_append(headers, line.c_str());
        if (!grown) return false;
        headers = grown;
        return true;
    }
};

// A write or header callback stops the transfer by answering a count other than the one handed
// in (never 0 there).
constexpr std::size_t stopTransfer = 0;

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    transfer->lastProgress = std::chrono::steady_clock::now();
    auto& body = transfer->response.body;
    // The body never grows past the cap, so the unsigned subtraction cannot wrap. With a cap of 10
    // and 8 bytes held, a chunk of 3 exceeds the 2 left and is refused whole, while a chunk of 2
    // still fits.
    if (static_cast<std::uint64_t>(length) > static_cast<std::uint64_t>(transfer->maxBodyBytes) - body.size()) {
        // libcurl reports the refused chunk only as a write error; this flag is what lets
        // httpExchange tell the real reason.
        transfer->stopped = Transfer::Stop::tooLarge;
        return stopTransfer;
    }
    try {
        body.append(data, length);
    } catch (...) {
        transfer->stopped = Transfer::Stop::outOfMemory;
        return stopTransfer;
    }
    return length;
}

std::size_t onHeaderLine(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    transfer->lastProgress = std::chrono::steady_clock::now();
    auto& headers = transfer->response.headers;
    std::string_view line(data, size * count);
    try {
        if (line.substr(0, 5) == "HTTP/") {
            // A new answer begins (after a redirect or an interim 1xx): only the final one counts.
            headers.clear();
            return size * count;
        }
        // A line that starts with a blank continues the previous value: "X-A: one" followed by "
        // two" becomes "one two". With no header before it, it is dropped.
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            auto more = trimmed(line);
            if (!headers.empty() && !more.empty()) {
                headers.back().value += ' ';
                headers.back().value += more;
            }
            return size * count;
        }
        auto colon = line.find(':');
        // The empty line that ends the headers has no colon and falls through here, as does a line
        // with an empty name. Repeated names stay separate entries in the order received.
        if (colon != std::string_view::npos && colon > 0) {
            headers.push_back(
                {std::string(trimmed(line.substr(0, colon))), std::string(trimmed(line.substr(colon + 1)))});
        }
    } catch (...) {
        transfer->stopped = Transfer::Stop::outOfMemory;
        return stopTransfer;
    }
    return size * count;
}

// libcurl calls this regularly even when nothing moves, so only a changed byte count refreshes the
// clock. It is also where upload progress is noticed, since the other two callbacks see incoming
// data only.
int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded)
{
    auto* transfer = static_cast<Transfer*>(user);
    if (downloaded != transfer->downloaded || uploaded != transfer->uploaded) {
        transfer->downloaded = downloaded;
        transfer->uploaded = uploaded;
        transfer->lastProgress = std::chrono::steady_clock::now();
    }
    return 0;
}

// Covers failures of the transfer itself. An HTTP status such as 404 does not come here, as
// libcurl is not told to treat it as an error.
HttpError transportError(CURLcode code, const char* errorText)
{
    using Kind = HttpError::Kind;
    // The buffer starts out empty and libcurl fills it with the specific cause when it has one;
    // otherwise the general text for the code is used.
    std::string detail = errorText && *errorText ? errorText : curl_easy_strerror(code);
    auto withDetail = [&](std::string text) { return text + " (" + detail + ")"; };
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return makeError(Kind::timedOut, withDetail("The request timed out."));
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return makeError(Kind::cannotConnect, withDetail("A server with the specified hostname could not be found."));
    case CURLE_COULDNT_CONNECT:
        return makeError(Kind::cannotConnect, withDetail("Could not connect to the server."));
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return makeError(Kind::other, withDetail("A secure connection to the server could not be made."));
    case CURLE_TOO_MANY_REDIRECTS:
        return makeError(Kind::other, withDetail("There were too many redirects."));
    case CURLE_UNSUPPORTED_PROTOCOL:
        return makeError(Kind::other, withDetail("The URL is not supported."));
    case CURLE_URL_MALFORMAT:
        return makeError(Kind::other, withDetail("The URL is not valid."));
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return makeError(Kind::other, withDetail("The network connection was lost."));
    default:
        return makeError(Kind::other, withDetail("The request could not be completed."));
    }
}

// Loopback traffic never goes through a proxy; the user's own exclusions are kept.
std::string noProxyList()
{
    // The lower-case variable wins, and an empty one counts as unset. Both are read here because
    // setting CURLOPT_NOPROXY overrides the environment, so the user's exclusions would otherwise
    // be lost.
    const char* fromEnvironment = std::getenv("no_proxy");
    if (!fromEnvironment || !*fromEnvironment) fromEnvironment = std::getenv("NO_PROXY");
    std::string list = fromEnvironment ? fromEnvironment : "";
    if (trimmed(list) == "*") return "*";
    if (!list.empty()) list += ',';
    return list + "localhost,127.0.0.1,::1";
}

// Returns nullopt when the handle is ready to run, or the reason the request was refused. The
// request must outlive the transfer, because its body is not copied.
std::optional<HttpError> configure(Transfer& transfer, const HttpRequest& request, const HttpRequestOptions& options)
{
    using Kind = HttpError::Kind;
    CURL* easy = transfer.easy;

    if (!isToken(request.method)) return makeError(Kind::other, "The request method is not valid.");
    if (request.body && request.form) return makeError(Kind::other, "A request cannot carry both a body and a form.");

    bool hasContentType = false;
    bool hasExpect = false;
    for (const auto& header : request.headers) {
        // Header text never goes into a message: it may hold a token.
        if (!isToken(header.name) || !isHeaderValue(header.value))
            return makeError(Kind::other, "The request has a header that is not valid.");
        // Remembered so that the caller's own header is not countermanded by the removals added
        // after the loop.
        hasContentType = hasContentType || equalsIgnoringCase(header.name, "Content-Type");
        hasExpect = hasExpect || equalsIgnoringCase(header.name, "Expect");
        // "Name;" is libcurl's spelling of a header with an empty value ("Name:" would remove it).
        auto line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        if (!transfer.addHeader(line)) return makeError(Kind::other, "Out of memory.");
    }
    // No 100-continue round trip; and no default form Content-Type that the caller did not ask for.
    if (!hasExpect && !transfer.addHeader("Expect:")) return makeError(Kind::other, "Out of memory.");
    // A POST counts even without a body, since libcurl would label its empty field data as a
    // URL-encoded form. A multipart form is left out: libcurl must write that Content-Type itself
    // because it carries the boundary.
    const bool sendsFields = !request.form && (request.body || request.method == "POST");
    if (sendsFields && !hasContentType && !transfer.addHeader("Content-Type:"))
        return makeError(Kind::other, "Out of memory.");

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    // Keeps libcurl from using signals for its timeouts, which would be unsafe with exchanges on
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With redirects off, a 3xx answer is returned to the caller like any other response.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
    // Left off on purpose: libcurl then drops Authorization and Cookie on a redirect to another origin.
    curl_easy_setopt(easy, CURLOPT_UNRESTRICTED_AUTH, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Compressed answers are welcome: the body's cap counts the bytes as decoded, so a small
    // answer that inflates without end is stopped like a large one.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // A local is enough here, as libcurl copies string options; CURLOPT_POSTFIELDS below is the
    // exception.
    const auto noProxy = noProxyList();
    curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
    // The no-progress limit is watched by the exchange loop, not by CURLOPT_LOW_SPEED_TIME: libcurl's check
    // averages over a window of up to five seconds refreshed on whole-second ticks, so it stops transfers
    // that are still moving and notices a stall only seconds late.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    // Zero would select libcurl's default connect timeout instead of an immediate one, so the
    // least value passed is 1 ms. The total timeout is raised likewise, because zero there means
    // no limit.
    const auto connectMs = std::max<std::int64_t>(options.connectTimeout.count(), 1);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectMs));
    if (options.totalTimeout) {
        const auto totalMs = std::max<std::int64_t>(options.totalTimeout->count(), 1);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalMs));
    }
    // An answer that announces a length past the cap is refused before its body moves.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);

    // Setting a form or post fields already makes the request a POST, so any other method, such as
    // PUT, has to replace the verb by CURLOPT_CUSTOMREQUEST.
    const bool isPost = request.method == "POST";
    if (request.form) {
        // Stored in the Transfer at once, so an early return while parts are being added still
        // frees the form.
        transfer.mime = curl_mime_init(easy);
        if (!transfer.mime) return makeError(Kind::other, "Out of memory.");
        for (const auto& part : request.form->parts) {
            curl_mimepart* mimePart = curl_mime_addpart(transfer.mime);
            if (!mimePart || curl_mime_name(mimePart, part.name.c_str()) != CURLE_OK ||
                curl_mime_data(mimePart, part.value.data(), part.value.size()) != CURLE_OK)
                return makeError(Kind::other, "Out of memory.");
            if (part.fileName && curl_mime_filename(mimePart, part.fileName->c_str()) != CURLE_OK)
                return makeError(Kind::other, "Out of memory.");
            // A file without a content type is left for libcurl to label, which goes by the file
            // name's extension.
            if (part.fileName && !part.contentType.empty() &&
                curl_mime_type(mimePart, part.contentType.c_str()) != CURLE_OK)
                return makeError(Kind::other, "Out of memory.");
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer.mime);
        if (!isPost) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else if (request.body || isPost) {
        // Null post fields would make libcurl ask its read callback for the data, so a POST
        // without a body points at an empty string with size 0.
        static const char empty[] = "";
        const auto size = static_cast<curl_off_t>(request.body ? request.body->size() : 0);
        // The explicit size lets the body contain zero bytes; without it libcurl would measure the
        // data with strlen.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, size);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body ? request.body->data() : empty);
        if (!isPost) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else if (request.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        // Naming HEAD through CURLOPT_CUSTOMREQUEST would change only the verb, and libcurl would
        // still wait for the body the headers announce.
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    return std::nullopt;
}

} // namespace

// Gives a copy of the first match. A header that may repeat, such as Set-Cookie, has to be read by
// walking the list.
std::optional<std::string> findHeader(const HttpHeaders& headers, std::string_view name)
{
    for (const auto& header : headers) {
        if (equalsIgnoringCase(header.name, name)) return header.value;
    }
    return std::nullopt;
}

// The absent file name is what marks a part as a plain field. Returns the form itself so that
// calls can be chained.
HttpMultipartForm& HttpMultipartForm::addField(std::string name, std::string value)
{
    parts.push_back({std::move(name), std::move(value), std::nullopt, {}});
    return *this;
}

HttpMultipartForm& HttpMultipartForm::addFile(std::string fieldName, std::string fileName, std::string contentType,
                                              std::string bytes)
{
    // The part stores its bytes before the file name, unlike this method's parameters; both are
    // strings, so swapping them would still compile.
    parts.push_back({std::move(fieldName), std::move(bytes), std::move(fileName), std::move(contentType)});
    return *this;
}

// Does the one-time library start ahead of the first exchange, which otherwise does it itself.
// After false, exchanges fail with "could not be started".
bool prepareHttp()
{
    return curlReady();
}

HttpOutcome httpExchange(const HttpRequest& request, const HttpRequestOptions& options)
{
    using Kind = HttpError::Kind;
    const HttpError cancelled = makeError(Kind::cancelled, "The request was cancelled.");
    if (options.cancellation && options.cancellation->isCancelled()) return cancelled;
    if (!curlReady()) return makeError(Kind::other, "The network library could not be started.");

    Transfer transfer;
    transfer.multi = threadMulti();
    transfer.easy = curl_easy_init();
    if (!transfer.multi || !transfer.easy) return makeError(Kind::other, "The network library could not be started.");
    // A negative cap becomes 0, which admits no body byte. onBody compares unsigned, so a negative
    // value would act there as an enormous limit.
    transfer.maxBodyBytes = std::max<std::int64_t>(options.maxBodyBytes, 0);
    if (auto invalid = configure(transfer, request, options)) return *invalid;

    if (curl_multi_add_handle(transfer.multi, transfer.easy) != CURLM_OK)
        return makeError(Kind::other, "The request could not be started.");
    // Set only once the handle is really attached, since the destructor detaches on the strength
    // of this flag.
    transfer.attached = true;

    std::atomic<bool> stop{false};
    // Declared after everything it touches, so it is gone (and its callback finished) before they are.
    CancellationScope scope(options.cancellation, [&stop, multi = transfer.multi] {
        // May run on another thread, hence the atomic. The flag is set before the wakeup so that
        // the loop finds it when poll returns; a wakeup that arrives before poll makes the next
        // poll return at once, so the cancellation is not slept through.
        stop = true;
        curl_multi_wakeup(multi);
    });

    // At least 1 ms, because with a limit of 0 the idle test would hold on the first pass,
    // whatever the transfer was doing.
    const auto noProgressLimit = std::max(options.noProgressTimeout, std::chrono::milliseconds(1));
    auto failed = [](CURLMcode status) {
        return makeError(Kind::other,
                         std::string("The request could not be completed. (") + curl_multi_strerror(status) + ")");
    };
    for (;;) {
        if (stop) return cancelled;
        int running = 0;
        CURLMcode status = curl_multi_perform(transfer.multi, &running);
        if (status != CURLM_OK) return failed(status);
        // Checked before the idle time, so a transfer that has just completed is not reported as
        // timed out.
        if (running == 0) break;
        auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                          transfer.lastProgress);
        if (idle >= noProgressLimit) {
            return makeError(Kind::timedOut,
                             "The request timed out. (No data moved for " + std::to_string(idle.count()) + " ms)");
        }
        // Sleeps until the limit could be reached, but at most a second. With a limit of 30000 ms,
        // 29400 ms idle gives a wait of 600 ms, and 5 ms idle gives 1000. Socket activity or a
        // wakeup ends the wait sooner.
        auto wait = std::clamp<std::int64_t>((noProgressLimit - idle).count(), 1, 1000);
        status = curl_multi_poll(transfer.multi, nullptr, 0, static_cast<int>(wait), nullptr);
        if (status != CURLM_OK) return failed(status);
    }

    CURLcode result = CURLE_OK;
    bool finished = false;
    int left = 0;
    // Reads the queue to its end and copies the result out, as a message is not valid for long.
    // Comparing the handle makes sure that the result is this exchange's own.
    while (CURLMsg* message = curl_multi_info_read(transfer.multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == transfer.easy) {
            result = message->data.result;
            finished = true;
        }
    }
    if (!finished) return makeError(Kind::other, "The request ended without an answer.");
    // The cap can be hit in two ways: onBody stops while bytes arrive, or libcurl refuses an
    // announced length. Both must be tested before the general result check, which would report
    // them as an ordinary transport failure.
    if (transfer.stopped == Transfer::Stop::tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        constexpr std::int64_t megabyte = 1024 * 1024;
        const std::int64_t limit = transfer.maxBodyBytes;
        // Whole megabytes are shortened: 10485760 reads "10 MB", while 1500000 reads "1500000
        // bytes".
        const std::string size = limit >= megabyte && limit % megabyte == 0 ? std::to_string(limit / megabyte) + " MB"
                                                                            : std::to_string(limit) + " bytes";
        return makeError(Kind::tooLarge, "The answer is larger than " + size + ", so it was not read.");
    }
    if (transfer.stopped == Transfer::Stop::outOfMemory) return makeError(Kind::other, "Out of memory.");
    if (result != CURLE_OK) return transportError(result, transfer.errorText);

    // After redirects this is the status of the last answer, matching the headers that
    // onHeaderLine kept.
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.response.status = static_cast<int>(status);
    // The explicit move is needed because a member of a local is not moved implicitly; without it
    // the whole body would be copied.
    return std::move(transfer.response);
}

} // namespace kestrove::platform
