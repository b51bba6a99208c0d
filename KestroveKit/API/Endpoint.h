#pragma once

#include "KestroveKit/API/HTTPTransport.h"
#include "KestroveKit/Wire/JSONValue.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A server call as data, and the four ways of reading its answer.
//
// Declaring an envelope and a builder that answers with its wrapped record:
//
//   KESTROVE_ENVELOPE(TaskEnvelope, task, TaskDetail);                 // {"task": {...}}
//   KESTROVE_ENVELOPE(TasksEnvelope, tasks, std::vector<TaskSummary>); // {"tasks": [...]}
//
//   Endpoint<TaskDetail> API::renameTask(std::string_view id, std::string title)
//   {
//       return Endpoint<TaskDetail>(HTTPMethod::patch, "tasks/" + percentEncodedPathSegment(id),
//                                   decodeInEnvelope<TaskEnvelope>())
//           .withBody(JSONValue::object({{"task", JSONValue::object({{"title", std::move(title)}})}}));
//   }
//
// Other answers: decodeWholeBody<Overview>(), decodeRawBytes(), decodeNoContent().
namespace kestrove {

// One query item, encoded only when the request is built.
struct QueryItem {
    std::string name;
    std::string value;

    friend bool operator==(const QueryItem&, const QueryItem&) = default;
};

// The answer of a call whose answer carries nothing the app reads. All values are equal.
struct NoContent {
    friend bool operator==(NoContent, NoContent) noexcept { return true; }
};

// Turns the body of a 2xx answer into the answer. A JSONDecodingError it throws becomes the
// client's DecodingFailure; anything else it throws passes through unchanged.
template <class T>
using DecodeStep = std::function<T(std::string_view body)>;

// How an answer is read, kept beside the reading itself so a builder's choice can be checked.
enum class AnswerKind { envelope, wholeBody, rawBytes, noContent, custom };

template <class T>
struct AnswerReading {
    DecodeStep<T> step;
    AnswerKind kind = AnswerKind::custom;
    std::string key; // the envelope's key, in the reader's converted form

    T operator()(std::string_view body) const { return step(body); }
};

template <class T>
struct Endpoint {
    using Answer = T;

    Endpoint() = default;
    Endpoint(HTTPMethod method, std::string path, DecodeStep<T> decode)
        : method(method), path(std::move(path)), decode(std::move(decode))
    {
    }
    Endpoint(HTTPMethod method, std::string path, AnswerReading<T> reading)
        : method(method), path(std::move(path)), decode(std::move(reading.step)), answerKind(reading.kind),
          answerKey(std::move(reading.key))
    {
    }

    // For builders: `Endpoint<X>(method, path, decode).withQuery(...).withBody(...)`.
    Endpoint withQuery(std::vector<QueryItem> items) &&
    {
        query = std::move(items);
        return std::move(*this);
    }
    Endpoint withBody(JSONValue json) &&
    {
        body = std::move(json);
        return std::move(*this);
    }
    Endpoint withUpload(std::string bytes) &&
    {
        upload = std::move(bytes);
        return std::move(*this);
    }

    // The same request with its answer read as present, so that "the server has none" can go
    // through the same apply step as an answer.
    Endpoint<std::optional<T>> optional() const
    {
        Endpoint<std::optional<T>> wrapped;
        wrapped.method = method;
        wrapped.path = path;
        wrapped.query = query;
        wrapped.body = body;
        wrapped.upload = upload;
        wrapped.decode = [decode = decode](std::string_view answer) { return std::optional<T>(decode(answer)); };
        wrapped.answerKind = answerKind;
        wrapped.answerKey = answerKey;
        return wrapped;
    }

    HTTPMethod method = HTTPMethod::get;
    // Below "/api/v1/", without a leading "/", each id already percent-encoded as one segment.
    std::string path;
    std::vector<QueryItem> query;
    std::optional<JSONValue> body;
    // Raw bytes sent instead of the JSON body.
    std::optional<std::string> upload;
    DecodeStep<T> decode;
    AnswerKind answerKind = AnswerKind::custom;
    std::string answerKey;
};

// A text as one URL path segment: everything but the path's characters, and "/" and ";", is
// percent-encoded ("a/b c;d" is "a%2Fb%20c%3Bd").
std::string percentEncodedPathSegment(std::string_view text);

namespace detail {

template <class Envelope>
typename Envelope::Wrapped decodeEnvelopeBody(std::string_view body)
{
    return Envelope::unwrap(decodeJSON<Envelope>(body));
}

template <class T>
T decodeWholeBodyOf(std::string_view body)
{
    return decodeJSON<T>(body);
}

std::string rawBytesOf(std::string_view body);
NoContent noContentOf(std::string_view body);

} // namespace detail

// Reads the body as the envelope record and gives what it wraps. The body must be a JSON object
// holding the envelope's key (matched like every key read: "decision_request" and
// "decisionRequest" both fill decisionRequest) with a readable, non-null value; other members
// are ignored.
template <class Envelope>
AnswerReading<typename Envelope::Wrapped> decodeInEnvelope()
{
    return {&detail::decodeEnvelopeBody<Envelope>, AnswerKind::envelope, std::string(Envelope::key)};
}

// Reads the whole body as the answer record.
template <class T>
AnswerReading<T> decodeWholeBody()
{
    return {&detail::decodeWholeBodyOf<T>, AnswerKind::wholeBody, {}};
}

// Gives the body's bytes unchanged.
inline AnswerReading<std::string> decodeRawBytes()
{
    return {&detail::rawBytesOf, AnswerKind::rawBytes, {}};
}

// Ignores the body, whatever it holds.
inline AnswerReading<NoContent> decodeNoContent()
{
    return {&detail::noContentOf, AnswerKind::noContent, {}};
}

} // namespace kestrove

template <>
struct std::hash<kestrove::NoContent> {
    std::size_t operator()(kestrove::NoContent) const noexcept { return 0; }
};

template <>
struct std::hash<kestrove::QueryItem> {
    std::size_t operator()(const kestrove::QueryItem& item) const noexcept;
};

// Declares the one-key envelope record `Name` whose field `member` holds the wrapped answer
// (the remaining arguments: its type). The wire key is member's snake_case form. Use at namespace
// scope; read it with decodeInEnvelope<Name>().
#define KESTROVE_ENVELOPE(Name, member, ...)                                                                  \
    struct Name {                                                                                             \
        using Wrapped = __VA_ARGS__;                                                                          \
        static constexpr std::string_view key = #member;                                                      \
        Wrapped member{};                                                                                     \
        static Wrapped unwrap(Name&& envelope) { return std::move(envelope.member); }                         \
    };                                                                                                        \
    KESTROVE_RECORD(Name, (member))
