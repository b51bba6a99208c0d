/*
 * Checks how the JSON answers of the setup and sync commands are read: which fields must be there,
 * which may be absent, and which wrong types are refused. Tables of short JSON texts go through
 * tryDecode, which turns a decoding error into an empty result so that a row can simply say
 * whether it decodes. State texts that are not recognised become unknown instead of an error, so a
 * new state does not make the whole answer unreadable. Further tests cover the small rules on hook
 * texts and finish with stored output of the tool itself.
 */
#include "KestroveKit/Records/SetupAnswer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kestrove {
namespace {

// Catches the decoding error alone; another exception still fails the test rather than passing for
// a refused answer.
template <class T>
std::optional<T> tryDecode(const std::string& json)
{
    try {
        return decodeJSON<T>(json);
    } catch (const JSONDecodingError&) {
        return std::nullopt;
    }
}

// Shared by the setup and sync tables, so both state their rules in the same form.
struct PresenceCase {
    const char* json;
    bool decodes;
};

TEST(SetupAnswer, OnlyEmptyFoldersLeavesEverythingElseAbsent)
{
    // The keys "server" and "key" are no part of this answer and are ignored, not refused.
    auto answer = decodeJSON<SetupAnswer>(R"({"folders": [], "server": "x", "key": "k"})");
    EXPECT_TRUE(answer.folders.empty());
    EXPECT_EQ(answer.template_, std::nullopt);
    EXPECT_EQ(answer.switchedFrom, std::nullopt);
    EXPECT_EQ(answer.refused, std::nullopt);
}

TEST(SetupAnswer, PresenceRules)
{
    // Folders must be a list, though it may be empty; null or absence is refused. Each folder
    // needs a path and a state, and a template needs a path and a hook. Optional fields may be
    // left out, but when present must have the right type, so "refused": "yes" fails. A state of 3
    // fails as well, because falling back to unknown applies to texts, not to other types.
    const std::vector<PresenceCase> cases{
        {R"({"folders": [{"path": "/a", "state": "recording"}]})", true},
        {R"({"folders": [{"path": "/a"}]})", false},
        {R"({"folders": [{"state": "recording"}]})", false},
        {R"({"folders": [{"path": "/a", "state": 3}]})", false},
        {R"({})", false},
        {R"({"folders": null})", false},
        {R"({"folders": [], "template": {"path": "/t", "hook": "manual"}})", true},
        {R"({"folders": [], "template": {"path": "/t"}})", false},
        {R"({"folders": [], "refused": "yes"})", false},
        {R"({"folders": [], "switched_from": "https://a.example", "refused": true})", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tryDecode<SetupAnswer>(c.json).has_value(), c.decodes) << c.json;
}

TEST(SetupAnswer, FullAnswerReadsEveryField)
{
    // The line breaks inside the raw string fall between JSON tokens, where they count as white
    // space. A break inside a quoted value would make the text invalid.
    auto answer = decodeJSON<SetupAnswer>(R"({"folders": [{"path": "/a", "project": "KV", "state":
        "not_a_repository", "hook": "husky", "message": "m"}], "template": {"path": "/t", "hook": "hooks"},
        "switched_from": "https://old.example", "refused": false})");
    ASSERT_EQ(answer.folders.size(), 1u);
    EXPECT_EQ(answer.folders[0], (SetupAnswer::Line{"/a", "KV", SetupAnswer::State::notARepository, "husky", "m"}));
    // The template has no message in the JSON, which reads as absent and not as an empty text.
    EXPECT_EQ(answer.template_, (SetupAnswer::Template{"/t", "hooks", std::nullopt}));
    EXPECT_EQ(answer.switchedFrom, "https://old.example");
    // An explicit false is kept apart from an absent field, which would be nullopt.
    EXPECT_EQ(answer.refused, false);
}

TEST(SetupAnswer, StatesReadAndWriteTheirRawTexts)
{
    EXPECT_EQ(encodeJSON(SetupAnswer::State::notARepository), R"("not_a_repository")");
    EXPECT_EQ(encodeJSON(SetupAnswer::State::unknown), R"("unknown")");
    EXPECT_EQ(decodeJSON<SetupAnswer::State>(R"("other_remote")"), SetupAnswer::State::otherRemote);
    // The C++ case name is not the stored text, so "notARepository" is treated like any
    // unrecognised text.
    EXPECT_EQ(decodeJSON<SetupAnswer::State>(R"("notARepository")"), SetupAnswer::State::unknown);
    EXPECT_EQ(decodeJSON<SyncAnswer::State>(R"("caught_up")"), SyncAnswer::State::caughtUp);
    EXPECT_EQ(decodeJSON<SyncAnswer::State>(R"("caughtUp")"), SyncAnswer::State::unknown);
    EXPECT_EQ(decodeJSON<SyncAnswer::State>(R"("unknown")"), SyncAnswer::State::unknown);
    // Covers unknown too, since it is written as "unknown" and read back the same way. A case
    // added later is checked without a change here.
    for (auto state : allCases<SyncAnswer::State>())
        EXPECT_EQ(decodeJSON<SyncAnswer::State>(encodeJSON(state)), state);
    for (auto state : allCases<SetupAnswer::State>())
        EXPECT_EQ(decodeJSON<SetupAnswer::State>(encodeJSON(state)), state);
}

// The hook text decides whether there is a problem at all, and the message merely supplies its
// wording. So "failed" without a message gives the fallback, while "hooks" gives nothing even
// though it has a message.
TEST(SetupAnswer, TemplateProblemNeedsExactHookText)
{
    struct Case {
        std::string hook;
        std::optional<std::string> message;
        std::optional<std::string> problem;
    };
    const std::string fallback(SetupAnswer::Template::fallbackProblem);
    const std::vector<Case> cases{
        {"failed", std::nullopt, fallback},
        {"manual", "Add it yourself.", "Add it yourself."},
        {"Manual", "Add it yourself.", std::nullopt},
        {"hooks", "ignored", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ((SetupAnswer::Template{"/t", c.hook, c.message}.problem()), c.problem) << c.hook;
    // The rows compare against the constant itself, so this line is what notices a change in the
    // wording.
    EXPECT_EQ(fallback, "Kestrove couldn't set up recording for repositories you clone later.");
}

TEST(SetupAnswer, OnlyHookManagersKeepExistingHooks)
{
    // These texts must match exactly; "Husky" with a capital is refused below.
    for (const char* hook : {"husky", "lefthook", "hooks_path"})
        EXPECT_TRUE((SetupAnswer::Line{"/a", {}, SetupAnswer::State::recording, hook, {}}.keptExistingHooks()));
    // Optionals rather than plain texts, so that a line with no hook at all can be one of the
    // cases.
    for (std::optional<std::string> hook : {std::optional<std::string>("hooks"), std::optional<std::string>("Husky"),
                                            std::optional<std::string>()})
        EXPECT_FALSE((SetupAnswer::Line{"/a", {}, SetupAnswer::State::recording, hook, {}}.keptExistingHooks()));
}

TEST(SyncAnswer, PresenceRules)
{
    // Stricter than the setup answer: refused is required and may not be null, and each folder
    // also needs commits and sent. Commits must be a whole number, so 2.5 is refused instead of
    // rounded. Server may be left out.
    const std::vector<PresenceCase> cases{
        {R"({"folders": [{"path": "/a", "state": "waiting", "commits": 2, "sent": true}], "refused": false})", true},
        {R"({"folders": [], "refused": false, "server": "https://k.example"})", true},
        {R"({"folders": []})", false},
        {R"({"folders": [], "refused": null})", false},
        {R"({"folders": [{"path": "/a", "state": "waiting", "sent": true}], "refused": false})", false},
        {R"({"folders": [{"path": "/a", "state": "waiting", "commits": 2}], "refused": false})", false},
        {R"({"folders": [{"path": "/a", "commits": 2, "sent": true}], "refused": false})", false},
        {R"({"folders": [{"path": "/a", "state": 1, "commits": 2, "sent": true}], "refused": false})", false},
        {R"({"folders": [{"path": "/a", "state": "waiting", "commits": 2.5, "sent": true}], "refused": false})",
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tryDecode<SyncAnswer>(c.json).has_value(), c.decodes) << c.json;
}

TEST(SyncAnswer, UnknownStateStillDecodes)
{
    // Combines an unrecognised state with two extra keys, "skipped_until" and "fetched". The state
    // becomes unknown, the extra keys are ignored, and the rest of the line is still read in full.
    auto answer = decodeJSON<SyncAnswer>(R"({"folders": [{"path": "/a", "project": "KV", "state": "paused",
        "message": "m", "commits": 4, "sent": false, "skipped_until": "x", "fetched": true}], "refused": true})");
    ASSERT_EQ(answer.folders.size(), 1u);
    EXPECT_EQ(answer.folders[0], (SyncAnswer::Line{"/a", "KV", SyncAnswer::State::unknown, "m", 4, false}));
    EXPECT_TRUE(answer.refused);
    EXPECT_EQ(answer.server, std::nullopt);
}

// The answers the command-line tool really printed, kept in tests/support/fixtures.
std::string toolAnswer(const std::string& name)
{
    // The folder is fixed at compile time through the macro, so the tests do not depend on the
    // working directory.
    const std::filesystem::path file = std::filesystem::path(KESTROVE_FIXTURES_DIR) / name;
    std::ifstream in(file);
    // FAIL() returns from the function without a value and cannot be used in one that returns a
    // string, so the failure is recorded and a text returned. That "{}" has no folders, so
    // decoding it throws and the test ends there.
    if (!in) {
        ADD_FAILURE() << "no fixture " << file;
        return "{}";
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ToolAnswers, TheAppReadsWhatTheToolPrints)
{
    const auto setup = decodeJSON<SetupAnswer>(toolAnswer("setup-answer.json"));
    // Must stop the test on a wrong size, because the next lines read the first folder.
    ASSERT_EQ(setup.folders.size(), 1u);
    EXPECT_EQ(setup.folders[0].state, SetupAnswer::State::recording);
    EXPECT_EQ(setup.folders[0].project, "KV");
    EXPECT_EQ(setup.folders[0].hook, "hooks");
    EXPECT_EQ(setup.template_, std::nullopt);
    // The tool writes refused even when it is false; were it left out, this would be nullopt and
    // not equal to false.
    EXPECT_EQ(setup.refused, false);

    const auto sync = decodeJSON<SyncAnswer>(toolAnswer("sync-answer.json"));
    ASSERT_EQ(sync.folders.size(), 1u);
    EXPECT_EQ(sync.folders[0].state, SyncAnswer::State::caughtUp);
    EXPECT_EQ(sync.folders[0].commits, 2);
    EXPECT_TRUE(sync.folders[0].sent);
    EXPECT_FALSE(sync.refused);
    // Checks that a server is given without tying the test to its address.
    EXPECT_TRUE(sync.server.has_value());
}

} // namespace
} // namespace kestrove
