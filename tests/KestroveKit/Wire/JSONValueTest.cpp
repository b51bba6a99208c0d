/*
 * Pins the value semantics of JSONValue: construction, accessors, equality, hashing, copying and
 * assignment. Equality ignores object member order, compares numbers as doubles and treats
 * canonically equivalent Unicode texts as one, for values and for object keys. Hashing has to
 * follow the same rules, since values are put in unordered sets, and `expectEqualAndHashAlike`
 * checks the two together.
 */
#include "KestroveKit/Wire/JSONValue.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <unordered_set>

using kestrove::JSONObject;
using kestrove::JSONValue;

namespace {

const std::string precomposed = "caf\xC3\xA9";   // café with U+00E9
const std::string decomposed = "cafe\xCC\x81";   // café with e + U+0301
const std::string kelvin = "\xE2\x84\xAA";       // U+212A KELVIN SIGN, canonically "K"

// Equal values must hash alike, or an unordered_set could hold both. Equality is asked from both
// sides, so an asymmetric comparison fails too.
void expectEqualAndHashAlike(const JSONValue& a, const JSONValue& b)
{
    EXPECT_EQ(a, b);
    EXPECT_EQ(b, a);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_EQ(std::hash<JSONValue>{}(a), std::hash<JSONValue>{}(b));
}

TEST(JSONValue, ConstructorsGiveTheirCases)
{
    EXPECT_EQ(JSONValue(true).kind(), JSONValue::Kind::boolean);
    EXPECT_EQ(JSONValue(7).asNumber(), std::optional<double>(7.0));
    EXPECT_EQ(JSONValue(std::int64_t{-3}).asNumber(), std::optional<double>(-3.0));
    EXPECT_EQ(JSONValue(2.5).asNumber(), std::optional<double>(2.5));
    // A string literal decays to a pointer, which overload resolution would sooner convert to bool
    // than to std::string; it has to come out as text.
    EXPECT_EQ(*JSONValue("text").asString(), "text");
    EXPECT_EQ(*JSONValue(std::string_view("view")).asString(), "view");
    EXPECT_EQ(*JSONValue(std::optional<std::string>("some")).asString(), "some");
    EXPECT_TRUE(JSONValue(std::optional<std::string>()).isNull());
    EXPECT_TRUE(JSONValue(nullptr).isNull());
    EXPECT_TRUE(JSONValue(std::nullopt).isNull());
    EXPECT_TRUE(JSONValue().isNull());
    EXPECT_EQ(JSONValue(JSONValue::Array{1, "a"}).asArray()->size(), 2u);
    // A repeated key keeps its last value: "a" ends as 3, and the object has two members, not
    // three.
    EXPECT_EQ(JSONValue::object({{"a", 1}, {"b", 2}, {"a", 3}}), JSONValue::object({{"b", 2}, {"a", 3}}));
    EXPECT_EQ(JSONValue::object({{"a", 1}, {"a", 3}}).asObject()->size(), 1u);
}

TEST(JSONValue, MemberLooksUpObjectsOnly)
{
    const JSONValue object = JSONValue::object({{"taskId", 4}, {"title", "x"}});
    ASSERT_NE(object.member("taskId"), nullptr);
    EXPECT_EQ(*object.member("taskId"), JSONValue(4));
    // Lookup takes the key as it is stored; task_id is not converted to taskId here.
    EXPECT_EQ(object.member("task_id"), nullptr);
    EXPECT_EQ(object.member("missing"), nullptr);
    EXPECT_EQ(JSONValue::array({1}).member("0"), nullptr);
    EXPECT_EQ(JSONValue("taskId").member("taskId"), nullptr);
    EXPECT_EQ(JSONValue().member(""), nullptr);
}

TEST(JSONValue, AccessorsAnswerOnlyForTheirOwnCase)
{
    const JSONValue values[] = {true, 1, "1", JSONValue::array(), JSONValue::object(), nullptr};
    for (const JSONValue& v : values) {
        EXPECT_EQ(v.asBool().has_value(), v.kind() == JSONValue::Kind::boolean);
        EXPECT_EQ(v.asNumber().has_value(), v.kind() == JSONValue::Kind::number);
        EXPECT_EQ(v.asString() != nullptr, v.kind() == JSONValue::Kind::string);
        EXPECT_EQ(v.asArray() != nullptr, v.kind() == JSONValue::Kind::array);
        EXPECT_EQ(v.asObject() != nullptr, v.kind() == JSONValue::Kind::object);
        EXPECT_EQ(v.isNull(), v.kind() == JSONValue::Kind::null);
    }
}

TEST(JSONValue, DifferentCasesAreNeverEqual)
{
    // true, 1, "1" and "true" look alike, and so do the zero and empty values. Each ordered pair
    // is compared, so equality must hold on the diagonal only.
    const JSONValue values[] = {true, 1, "1", "true", JSONValue::array({1}), JSONValue::object({{"1", 1}}), nullptr,
                                false, 0, "", JSONValue::array(), JSONValue::object()};
    for (std::size_t i = 0; i < std::size(values); ++i)
        for (std::size_t j = 0; j < std::size(values); ++j)
            EXPECT_EQ(values[i] == values[j], i == j) << i << " vs " << j;
}

TEST(JSONValue, NumbersCompareAsDoubles)
{
    // The two zeros have different bits but compare equal, so the hash cannot be taken from the
    // raw bits alone.
    expectEqualAndHashAlike(JSONValue(0.0), JSONValue(-0.0));
    expectEqualAndHashAlike(JSONValue(3), JSONValue(3.0));
    const JSONValue nan(std::numeric_limits<double>::quiet_NaN());
    // NaN is unequal even to itself, as with plain doubles, yet two NaN values still hash the
    // same.
    EXPECT_NE(nan, nan);
    EXPECT_EQ(nan.hash(), JSONValue(std::numeric_limits<double>::quiet_NaN()).hash());
    EXPECT_NE(JSONValue(1), JSONValue(1.0000000000000002));
}

TEST(JSONValue, ObjectsIgnoreMemberOrderAndArraysKeepIt)
{
    const JSONValue a = JSONValue::object({{"x", 1}, {"y", JSONValue::array({true, nullptr})}, {"z", "t"}});
    const JSONValue b = JSONValue::object({{"z", "t"}, {"y", JSONValue::array({true, nullptr})}, {"x", 1}});
    expectEqualAndHashAlike(a, b);
    // Each of these differs from `a` in one thing: the order inside the array, a missing member,
    // or the key w in place of z with the same size and value.
    EXPECT_NE(a, JSONValue::object({{"x", 1}, {"y", JSONValue::array({nullptr, true})}, {"z", "t"}}));
    EXPECT_NE(a, JSONValue::object({{"x", 1}, {"y", JSONValue::array({true, nullptr})}}));
    EXPECT_NE(a, JSONValue::object({{"x", 1}, {"y", JSONValue::array({true, nullptr})}, {"w", "t"}}));
    EXPECT_NE(JSONValue::array({1, 2}), JSONValue::array({2, 1}));
    // Swapping values between keys must change the hash input, not only the member set.
    EXPECT_NE(JSONValue::object({{"a", 1}, {"b", 2}}), JSONValue::object({{"a", 2}, {"b", 1}}));
    EXPECT_NE(JSONValue::object({{"a", 1}, {"b", 2}}).hash(), JSONValue::object({{"a", 2}, {"b", 1}}).hash());
}

TEST(JSONValue, TextsCompareByCanonicalEquivalence)
{
    expectEqualAndHashAlike(JSONValue(precomposed), JSONValue(decomposed));
    // The Kelvin sign is not ASCII but equals the ASCII letter K, so comparing bytes whenever one
    // side is ASCII would break this pair.
    expectEqualAndHashAlike(JSONValue("K"), JSONValue(kelvin));
    expectEqualAndHashAlike(JSONValue("OK"), JSONValue("O" + kelvin));
    EXPECT_NE(JSONValue("cafe"), JSONValue(precomposed));
    EXPECT_NE(JSONValue("abc"), JSONValue("abd"));
    EXPECT_NE(JSONValue("Abc"), JSONValue("abc"));

    const JSONValue keyedPrecomposed = JSONValue::object({{precomposed, 1}, {"b", 2}});
    const JSONValue keyedDecomposed = JSONValue::object({{"b", 2}, {decomposed, 1}});
    expectEqualAndHashAlike(keyedPrecomposed, keyedDecomposed);
    ASSERT_NE(keyedPrecomposed.member(decomposed), nullptr);
    EXPECT_EQ(*keyedPrecomposed.member(decomposed), JSONValue(1));
    ASSERT_NE(JSONValue::object({{kelvin, 5}}).member("K"), nullptr);

    // Canonically equivalent keys are one key; the later one wins.
    const JSONValue repeated = JSONValue::object({{precomposed, 1}, {decomposed, 2}});
    EXPECT_EQ(repeated.asObject()->size(), 1u);
    EXPECT_EQ(*repeated.member(precomposed), JSONValue(2));
}

TEST(JSONValue, HashesSpreadOverDistinctValues)
{
    std::unordered_set<std::size_t> hashes;
    // The arrays ["a", "b"] and ["ab"] hold the same characters, and the empty containers hold
    // nothing, so the hash has to reflect the kind and the boundaries between elements.
    const JSONValue values[] = {nullptr, false, true, 0, 1, -1, "", "a", "b", "ab", JSONValue::array(),
                                JSONValue::array({nullptr}), JSONValue::array({"a", "b"}), JSONValue::array({"ab"}),
                                JSONValue::object(), JSONValue::object({{"a", nullptr}}), JSONValue::object({{"", "a"}})};
    for (const JSONValue& v : values)
        hashes.insert(v.hash());
    EXPECT_EQ(hashes.size(), std::size(values));

    // Four entries leave two: one for both spellings of café, one for both zeros.
    std::unordered_set<JSONValue> set = {JSONValue(precomposed), JSONValue(decomposed), JSONValue(0.0), JSONValue(-0.0)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(JSONValue, CopiesShareNothing)
{
    JSONObject members;
    members.set("list", JSONValue::array({1, 2}));
    members.set("name", "a");
    const JSONValue original(members);
    // This is a copy of the members; writes to it must not reach `original`, whose name stays "a".
    JSONObject changed = *original.asObject();
    changed.set("name", "b");
    changed.set("added", true);
    EXPECT_EQ(*original.member("name"), JSONValue("a"));
    EXPECT_EQ(original.member("added"), nullptr);
    EXPECT_EQ(JSONValue(changed).asObject()->size(), 3u);
}

TEST(JSONValue, AssigningFromItsOwnPartIsSafe)
{
    JSONValue value = JSONValue::object({{"inner", JSONValue::array({"deep", JSONValue::object({{"k", "v"}})})}});
    // The source sits inside the target, so the assignment must take it out before the old tree is
    // released.
    value = *value.member("inner");
    EXPECT_EQ(value, JSONValue::array({"deep", JSONValue::object({{"k", "v"}})}));
    // asArray gives const access only, so the cast is what makes a move possible; `value` itself
    // is not const, which keeps this legal. The source is again a part of the target.
    value = std::move(const_cast<JSONValue&>(value.asArray()->back()));
    EXPECT_EQ(value, JSONValue::object({{"k", "v"}}));
    const JSONValue& same = value;
    value = same;
    EXPECT_EQ(value, JSONValue::object({{"k", "v"}}));
}

} // namespace
