/*
 * Turns failed requests into exceptions whose what() is a sentence for the user. FromResponse
 * builds an Error from a status and a body: it takes what the body offers, then fills a missing
 * message from the status, with StatusText giving the reason phrase. The other constructors fix
 * their text once, when the exception is made, while Error works its text out again at each
 * what(), because its fields are public and may change.
 */
#include "internal/api/Error.h"

#include "internal/api/Coding.h"

namespace kestrove::api {

namespace {

// Keeps "error" as unparsed text, because it may be a string or an object; FromResponse looks at
// its kind before choosing how to read it.
struct ErrorEnvelope {
    RawJSON error;
};
BOOST_DESCRIBE_STRUCT(ErrorEnvelope, (), (error))

bool keyIs(std::string_view key, std::string_view name)
{
    if (key.size() != name.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        // Only `key` is folded, and only in ASCII, so `name` has to be given in lower case: "Code"
        // matches "code", but a name of "Code" would match nothing.
        const char c = key[i] >= 'A' && key[i] <= 'Z' ? static_cast<char>(key[i] - 'A' + 'a') : key[i];
        if (c != name[i]) return false;
    }
    return true;
}

} // namespace

Error Error::FromResponse(int status, std::string path, std::string body)
{
    Error error;
    error.Status = status;
    error.Path = std::move(path);
    // Stored before any parsing, so the body is kept even when reading it throws.
    error.Raw = std::move(body);

    // Each part is taken when it has its type, so a malformed "details" still leaves the code that
    // decides the exit status.
    try {
        ErrorEnvelope envelope;
        Unmarshal(error.Raw, envelope);
        if (!envelope.error.text.empty()) {
            const JSONValue value = ParseJSON(envelope.error.text);
            if (value.kind == JSONValue::Kind::String) error.Code = value.string;
            // A string value has no members, so the loop does nothing for {"error": "code"}.
            // Members come in body order, so of two "code" strings the later one wins.
            for (const auto& [key, member] : value.members) {
                if (keyIs(key, "code") && member.kind == JSONValue::Kind::String) error.Code = member.string;
                if (keyIs(key, "message") && member.kind == JSONValue::Kind::String) error.Message = member.string;
                if (keyIs(key, "details") && member.kind == JSONValue::Kind::Object) DecodeValue(member, error.Details);
            }
        }
    } catch (const std::exception&) {
        // Not JSON, or not an object: the fallbacks below speak for the status.
    }

    // Only the message decides whether a fallback is used, and a code from the body is kept. A 404
    // with {"error": "gone"} ends with Code "gone" and Message "Kestrove couldn't find that."
    if (error.Message.empty()) {
        switch (status) {
        case 401:
            if (error.Code.empty()) error.Code = "unauthenticated";
            error.Message = "Sign in to continue.";
            break;
        case 404:
            error.Message = "Kestrove couldn't find that.";
            break;
        case 429:
            error.Message = "Too many requests. Try again shortly.";
            break;
        default:
            error.Message = "The server answered " + std::to_string(status) + " " + StatusText(status) + ".";
        }
    }
    return error;
}

std::string Error::Text() const
{
    if (!Message.empty()) return Message;
    return "the server answered " + std::to_string(Status);
}

const char* Error::what() const noexcept
{
    // Building the string can throw, for instance when memory runs out, and an exception leaving a
    // noexcept function ends the program; hence the fixed literal in the handler.
    try {
        text_ = Text();
    } catch (...) {
        return "the server refused";
    }
    // The pointer leads into text_, so it holds until the next what() on this object or until the
    // object is destroyed or assigned to.
    return text_.c_str();
}

// The sentence is built from the member Server, as the parameter has been moved from by then. This
// needs Server to be declared before text_, since members are initialised in order of declaration.
UnreachableError::UnreachableError(std::string server, std::string err)
    : Server(std::move(server)), Err(std::move(err)), text_("Couldn't reach " + Server + ". Nothing was changed.")
{
}

// Lets a derived class give its own sentence in place of "Couldn't reach", while handlers for
// UnreachableError still catch it.
UnreachableError::UnreachableError(std::string server, std::string err, std::string text)
    : Server(std::move(server)), Err(std::move(err)), text_(std::move(text))
{
}

AnswerTooLargeError::AnswerTooLargeError(std::string server, std::string err, std::string reason)
    : UnreachableError(std::move(server), std::move(err), std::move(reason))
{
}

// The text of `cause` is copied into the message, so `cause` need not outlive this exception.
DecodeError::DecodeError(const std::exception& cause)
    : std::runtime_error(std::string("the server sent a response Kestrove could not read: ") + cause.what())
{
}

std::string StatusText(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 102: return "Processing";
    case 103: return "Early Hints";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 207: return "Multi-Status";
    case 208: return "Already Reported";
    case 226: return "IM Used";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Request Entity Too Large";
    case 414: return "Request URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Requested Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 418: return "I'm a teapot";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Entity";
    case 423: return "Locked";
    case 424: return "Failed Dependency";
    case 425: return "Too Early";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 451: return "Unavailable For Legal Reasons";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 506: return "Variant Also Negotiates";
    case 507: return "Insufficient Storage";
    case 508: return "Loop Detected";
    case 510: return "Not Extended";
    case 511: return "Network Authentication Required";
    default: return "";
    }
}

} // namespace kestrove::api
