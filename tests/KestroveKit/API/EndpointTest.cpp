/*
 * Checks how an Endpoint is built and how its decode step turns an answer's bytes into a value.
 * Small envelope types around Widget are fed literal JSON, and readingError() turns a thrown
 * decoding error into a value whose kind and path can be compared. The last test joins both halves
 * by building an endpoint with widgetEndpoint() and running its decode step.
 */
#include "KestroveKit/API/Endpoint.h"

#include <gtest/gtest.h>

namespace kestrove::endpointtest {

struct Widget {
    std::int64_t id = 0;
    std::string name;
    // Being optional, this may be missing from the JSON, as in many bodies below, while a missing
    // id is an error.
    std::optional<Instant> dueAt;
};
KESTROVE_RECORD(Widget, (id, name, dueAt));

KESTROVE_ENVELOPE(WidgetEnvelope, widget, Widget);
KESTROVE_ENVELOPE(DecisionEnvelope, decisionRequest, Widget);
KESTROVE_ENVELOPE(ItemsEnvelope, items, std::vector<Widget>);

// Written the way the API builders are.
Endpoint<Widget> widgetEndpoint(std::string_view id)
{
    // The id is encoded before it is joined to the path, so a slash inside it can't start a new
    // segment: "a/1" gives "widgets/a%2F1".
    return Endpoint<Widget>(HTTPMethod::patch, "widgets/" + percentEncodedPathSegment(id),
                            decodeInEnvelope<WidgetEnvelope>())
        .withQuery({{"view", "full"}})
        .withBody(JSONValue::object({{"name", "Bolt"}}));
}

namespace {

using Kind = JSONDecodingError::Kind;

// Gives nullopt when the read succeeds. An exception of another type isn't caught here, so it
// fails the calling test instead of passing for a reading error.
template <class F>
std::optional<JSONDecodingError> readingError(F&& read)
{
    try {
        read();
    } catch (const JSONDecodingError& error) {
        return error;
    }
    return std::nullopt;
}

TEST(EnvelopeStep, GivesTheWrappedRecordAndIgnoresOtherMembers)
{
    const auto decode = decodeInEnvelope<WidgetEnvelope>();
    const Widget widget = decode(R"({"meta": 1, "widget": {"id": 7, "name": "Bolt", "due_at": "2025-03-07T14:05:09Z"}})");
    EXPECT_EQ(widget.id, 7);
    EXPECT_EQ(widget.name, "Bolt");
    EXPECT_TRUE(widget.dueAt);
}

TEST(EnvelopeStep, ReadsTheKeyByTheReadersKeyRule)
{
    const auto decode = decodeInEnvelope<DecisionEnvelope>();
    // Both the snake case and the camel case spelling must reach the same member.
    for (const char* body : {R"({"decision_request": {"id": 1, "name": "n"}})",
                             R"({"decisionRequest": {"id": 1, "name": "n"}})"}) {
        EXPECT_EQ(decode(body).id, 1) << body;
    }
}

TEST(EnvelopeStep, ListsAreReadInOrderAndMayBeEmpty)
{
    const auto decode = decodeInEnvelope<ItemsEnvelope>();
    EXPECT_TRUE(decode(R"({"items": []})").empty());
    const auto items = decode(R"({"items": [{"id": 2, "name": "b"}, {"id": 1, "name": "a"}]})");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, 2);
    EXPECT_EQ(items[1].id, 1);
}

TEST(EnvelopeStep, FailuresAreReadingErrors)
{
    struct Case {
        const char* body;
        Kind kind;
        const char* path;
    };
    // The path names the place of the failure from the outermost key inwards. It is empty when the
    // top level itself is at fault, as with an array in place of the object or text that isn't
    // JSON.
    const Case cases[] = {
        {R"({"widgets": [{"id": 1, "name": "a"}]})", Kind::keyNotFound, "widget"},
        {R"({"widget": null})", Kind::valueNotFound, "widget"},
        {R"({"widget": {"id": "7", "name": "a"}})", Kind::typeMismatch, "widget.id"},
        {R"({"widget": {"name": "a"}})", Kind::keyNotFound, "widget.id"},
        {R"([{"widget": {"id": 1, "name": "a"}}])", Kind::typeMismatch, ""},
        {"", Kind::invalidJSON, ""},
        {"<html>", Kind::invalidJSON, ""},
    };
    const auto decode = decodeInEnvelope<WidgetEnvelope>();
    for (const auto& c : cases) {
        auto error = readingError([&] { decode(c.body); });
        // Must be an ASSERT, because the lines below dereference the error.
        ASSERT_TRUE(error) << c.body;
        EXPECT_EQ(error->kind(), c.kind) << c.body;
        EXPECT_EQ(error->path(), c.path) << c.body;
    }
    // The first item is complete and the second lacks its id; indexes count from zero, so the path
    // is "items[1].id".
    auto listError = readingError([] { decodeInEnvelope<ItemsEnvelope>()(R"({"items": [{"id": 1, "name": "a"}, {}]})"); });
    ASSERT_TRUE(listError);
    EXPECT_EQ(listError->path(), "items[1].id");
}

TEST(WholeBodyStep, ReadsTheAnswerRecordItself)
{
    const auto decode = decodeWholeBody<Widget>();
    EXPECT_EQ(decode(R"({"id": 3, "name": "c", "extra": true})").id, 3);
    // Nothing is unwrapped here, so the required id is looked for beside "widget", not inside it,
    // and the read fails.
    EXPECT_TRUE(readingError([&] { decode(R"({"widget": {"id": 3, "name": "c"}})"); }));
}

TEST(RawAndNoContentSteps, NeverFail)
{
    // The explicit length keeps all six bytes. Without it the string would end at the leading zero
    // byte and be empty.
    const std::string binary("\x00\xFF{\"a\"", 6);
    for (const std::string& body : {std::string(), binary, std::string(R"({"task": null})")}) {
        EXPECT_EQ(decodeRawBytes()(body), body);
        EXPECT_EQ(decodeNoContent()(body), NoContent{});
    }
    EXPECT_EQ(std::hash<NoContent>{}(NoContent{}), std::hash<NoContent>{}(NoContent{}));
}

TEST(PathSegment, EncodesEverythingButThePathCharactersAndSlashOrSemicolon)
{
    // Text outside ASCII is encoded byte by byte, so the two bytes of one accented letter become
    // "%C3%A9". A percent sign is encoded too, giving "%25", so input that is already encoded
    // would be encoded twice.
    const std::pair<const char*, const char*> cases[] = {
        {"12", "12"},
        {"a/b c", "a%2Fb%20c"},
        {"50%?#", "50%25%3F%23"},
        {"a:b@c!$&'()*+,;=-._~", "a:b@c!$&'()*+,%3B=-._~"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(percentEncodedPathSegment(text), encoded) << text;
}

TEST(Endpoint, BuilderSetsEveryField)
{
    const auto endpoint = widgetEndpoint("a/1");
    EXPECT_EQ(endpoint.method, HTTPMethod::patch);
    EXPECT_EQ(endpoint.path, "widgets/a%2F1");
    EXPECT_EQ(endpoint.query, (std::vector<QueryItem>{{"view", "full"}}));
    EXPECT_EQ(endpoint.body, JSONValue::object({{"name", "Bolt"}}));
    EXPECT_FALSE(endpoint.upload);
    EXPECT_EQ(endpoint.decode(R"({"widget": {"id": 9, "name": "x"}})").id, 9);
    EXPECT_EQ(endpoint.answerKind, AnswerKind::envelope);
    EXPECT_EQ(endpoint.answerKey, "widget");
    // The key is reported as the envelope declares it, not in the snake case form the reader also
    // accepts.
    EXPECT_EQ(decodeInEnvelope<DecisionEnvelope>().key, "decisionRequest");
    EXPECT_EQ(decodeWholeBody<Widget>().kind, AnswerKind::wholeBody);
    EXPECT_EQ(decodeNoContent().kind, AnswerKind::noContent);
}

} // namespace
} // namespace kestrove::endpointtest
