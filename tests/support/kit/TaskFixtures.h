#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>
#include <gtest/gtest.h>
#include "Platform/NlohmannJSON.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Complete server objects of a Task in its list and whole forms (every key present, snake_case
// as the server writes them), and the tools to bend one key at a time.
namespace kestrove::test {

using nlohmann::json;

json personJSON(std::int64_t id, std::string name, std::string initials, std::string kind = "human");

json stageJSON(std::int64_t id, std::string name, std::string category, std::int64_t position);

// A Task of the "Kestrel Vista" Project, KV-42, in review, with every optional key filled.
json taskSummaryFixture();

// KV-42 whole: the list fields above and the twenty the whole Task adds, lists of two where the
// order matters.
json taskDetailFixture();

// One bend of a fixture at a JSON pointer ("/readiness/approved_by").
enum class Bend { drop, null, wrongType };

std::string_view bendName(Bend bend);

// A value of another JSON type than the one the fixture holds there.
json wrongTypeFor(const json& value);

json bent(json document, const std::string& pointer, Bend bend);

json replaced(json document, const std::string& pointer, json value);

template <class Record>
std::optional<Record> decoded(const json& document)
{
    try {
        return decodeJSON<Record>(document.dump());
    } catch (const JSONDecodingError&) {
        return std::nullopt;
    }
}

// A wire pointer ("/code/pull_request/opened_at") in the keys the reader converts to
// ("/code/pullRequest/openedAt"); list indexes stay as they are.
json::json_pointer convertedPointer(std::string_view pointer);

// A decoded record written back out, to compare records key by key (absent optionals left out).
template <class Record>
json encodedAsJSON(const Record& record)
{
    return json::parse(encodeJSON(record));
}

// The record read from `bentDocument` lacks the member at `pointer` and otherwise equals the
// full record, given written back out as `wholeEncoded`.
template <class Record>
::testing::AssertionResult decodesWithout(const json& wholeEncoded, const json& bentDocument,
                                          const std::string& pointer)
{
    const auto record = decoded<Record>(bentDocument);
    if (!record)
        return ::testing::AssertionFailure() << "does not decode";
    const json::json_pointer at = convertedPointer(pointer);
    if (!wholeEncoded.contains(at))
        return ::testing::AssertionFailure() << "the full record has nothing at " << at.to_string();
    json expected = wholeEncoded;
    expected[at.parent_pointer()].erase(at.back());
    const json actual = encodedAsJSON(*record);
    if (actual != expected)
        return ::testing::AssertionFailure() << "decoded as " << actual.dump();
    return ::testing::AssertionSuccess();
}

// Every optional member of a described record holds a value (nested records not looked into).
template <class Record>
std::vector<std::string> emptyOptionals(const Record& record)
{
    std::vector<std::string> empty;
    boost::mp11::mp_for_each<boost::describe::describe_members<Record, boost::describe::mod_public>>(
        [&](auto member) {
            using Field = std::remove_cvref_t<decltype(record.*member.pointer)>;
            if constexpr (coding::IsOptional<Field>::value)
                if (!(record.*member.pointer).has_value())
                    empty.emplace_back(member.name);
        });
    return empty;
}

// How one key may be given: required keys fail when missing or null, optional ones read as
// absent; a value of the wrong JSON type fails either way.
enum class Presence { required, optional };

struct PresenceRule {
    std::string pointer;
    Presence presence;
};

template <class Record>
void checkPresenceRules(const json& full, const std::vector<PresenceRule>& rules)
{
    const auto whole = decoded<Record>(full);
    ASSERT_TRUE(whole.has_value());
    const json wholeEncoded = encodedAsJSON(*whole);
    for (const PresenceRule& rule : rules) {
        for (Bend bend : {Bend::drop, Bend::null, Bend::wrongType}) {
            SCOPED_TRACE(rule.pointer + " " + std::string(bendName(bend)));
            const json document = bent(full, rule.pointer, bend);
            if (rule.presence == Presence::required || bend == Bend::wrongType)
                EXPECT_FALSE(decoded<Record>(document).has_value());
            else
                EXPECT_TRUE(decodesWithout<Record>(wholeEncoded, document, rule.pointer));
        }
    }
}

// Texts that name no case read as `unknown` wherever they stand, and the record still decodes.
template <class Record>
void checkUnknownEnumTexts(const json& full, const std::vector<std::string>& pointers)
{
    for (const std::string& pointer : pointers) {
        for (const char* text : {"something_new", "unknown", "APPROVED", ""}) {
            SCOPED_TRACE(pointer + " = \"" + text + "\"");
            const auto record = decoded<Record>(replaced(full, pointer, text));
            ASSERT_TRUE(record.has_value());
            EXPECT_EQ(encodedAsJSON(*record).at(convertedPointer(pointer)), "unknown");
        }
    }
}

} // namespace kestrove::test
