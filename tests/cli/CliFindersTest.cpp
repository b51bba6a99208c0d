/*
 * Checks the helpers that turn typed words into a record, a switch value or a Task reference. They
 * are called directly on values built here, with no App and no server. Most tests run a table of
 * inputs, and refusals are compared as whole sentences, so a change of wording in a message has to
 * be made here too. Two small wrappers turn a thrown usageError into text, which lets a result and
 * a refusal be compared in the same way.
 */
#include "internal/cli/Errors.h"
#include "internal/cli/Finders.h"

#include <gtest/gtest.h>

using namespace kestrove;
using namespace kestrove::cli;

namespace {

// Catches usageError only: any other exception leaves the helper and fails the test. The bracketed
// text at the end makes a missing refusal show up as a readable mismatch.
std::string usageMessage(const std::function<void()>& action)
{
    try {
        action();
    } catch (const usageError& error) {
        return error.what();
    }
    return "(no usage error)";
}

// The "error: " prefix keeps a refusal from being mistaken for a picked name, so one result column
// can hold both outcomes.
std::string picked(const std::string& text, const std::vector<std::string>& names, const std::string& noun = "label")
{
    try {
        return names[pickIndex(text, names, noun)];
    } catch (const usageError& error) {
        return std::string("error: ") + error.what();
    }
}

TEST(CliPick, ChoosesExactThenTheOnlyPartialMatch)
{
    // "Feature" stands here twice on purpose. An exact match settles on the first of the two,
    // while a partial match such as "u" counts both and is refused as ambiguous, naming them in
    // list order.
    const std::vector<std::string> names = {"Bug", "Bugfix", "Feature", "Chore", "Feature"};
    struct Case {
        std::string text;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"bug", "Bug"},                // exact beats the partial "Bugfix"
        {"  FEATURE ", "Feature"},     // trimmed, any case, first of equal names
        {"fix", "Bugfix"},             // the only name containing it
        {"ore", "Chore"},
        {"u", "error: \"u\" matches Bug, Bugfix, Feature and Feature. Say which label."},
        {"e", "error: \"e\" matches Feature, Chore and Feature. Say which label."},
        {"spike", "error: There is no label named \"spike\". There is Bug, Bugfix, Feature, Chore and Feature."},
        {"say \"hi\"\n", "error: There is no label named \"say \\\"hi\\\"\\n\". There is Bug, Bugfix, Feature, "
                         "Chore and Feature."},
    };
    for (const auto& item : cases) EXPECT_EQ(picked(item.text, names), item.result) << item.text;
    // With nothing to choose from, the "There is ..." sentence that lists the names is left out.
    EXPECT_EQ(picked("x", {}, "stage in Web"), "error: There is no stage in Web named \"x\".");
    // Ignoring case has to reach beyond ASCII letters for this to match.
    EXPECT_EQ(picked("ÉTÉ", {"Été"}), "Été");
}

TEST(CliPick, WorksOnRecordsThroughTheirDisplayName)
{
    const std::vector<api::Person> people = {{1, "Ada Lovelace", "AL", "human"}, {2, "Alan Turing", "AT", "human"}};
    EXPECT_EQ(pick("turing", people, [](const api::Person& p) { return p.name; }, "person").id, 2);
}

api::Project sampleProject()
{
    api::Project project;
    project.name = "Website";
    project.key = "WEB";
    // Polish is listed before Building but has the later position, 3 against 2. Both are
    // in_progress, so "doing" must give id 3: among stages of one kind the lowest position wins,
    // not the first listed.
    project.stages = {{1, "Ideas", "backlog", 0},       {2, "Up next", "ready", 1},  {5, "Polish", "in_progress", 3},
                      {3, "Building", "in_progress", 2}, {4, "Review", "review", 4}, {6, "Shipped", "complete", 5}};
    project.labels = {{1, "Bug", "red", 0, false, false}, {2, "Feature", "blue", 1, true, false}};
    project.deliverables = {{10, "A", "Launch page", "", "", std::nullopt, {}, 0},
                            {11, "B", "Sign-up flow", "", "", std::nullopt, {}, 0}};
    return project;
}

TEST(CliFindStage, ByNameThenKindThenPick)
{
    const api::Project project = sampleProject();
    struct Case {
        std::string text;
        std::int64_t id;
    };
    const std::vector<Case> cases = {
        {" review ", 4}, {"SHIPPED", 6},     {"done", 6},  {"Completed", 6},   {"todo", 1},
        {"doing", 3},    {"in progress", 3}, {"In-Progress", 3}, {"started", 3}, {"progress", 3},
        {"ready", 2},    {"backlog", 1},     {"next", 2},  {"pol", 5},
    };
    for (const auto& item : cases) EXPECT_EQ(findStage(project, item.text).id, item.id) << item.text;
    EXPECT_EQ(usageMessage([&] { findStage(project, "s"); }),
              "\"s\" matches Ideas, Polish and Shipped. Say which stage in Website.");
    EXPECT_EQ(usageMessage([&] { findStage(project, "qa"); }),
              "There is no stage in Website named \"qa\". There is Ideas, Up next, Polish, Building, Review and "
              "Shipped.");
}

TEST(CliFinders, LabelFieldAndDeliverable)
{
    // Not const, because the fields are filled in halfway: the first lookup needs a Project
    // without any, which is answered with the command that adds them.
    api::Project project = sampleProject();
    EXPECT_EQ(findLabel(project, "feat").id, 2);
    EXPECT_EQ(usageMessage([&] { findLabel(project, "x"); }),
              "There is no label in Website named \"x\". There is Bug and Feature.");

    EXPECT_EQ(usageMessage([&] { findField(project, "Priority"); }),
              "Website has no fields yet. A Project lead adds them with: kestrove project field add NAME --kind KIND");
    project.fields = {{1, "Priority", "select", {"Low", "High"}, 0}, {2, "Estimate", "number", {}, 1}};
    EXPECT_EQ(findField(project, "est").id, 2);

    // A Deliverable answers to its letter as well as to part of its title. Neither title contains
    // a "b", so only the letter can lead to id 11.
    EXPECT_EQ(findDeliverable(project, " b ").id, 11);
    EXPECT_EQ(findDeliverable(project, "launch").id, 10);
    EXPECT_EQ(usageMessage([&] { findDeliverable(project, "Z"); }),
              "There is no Deliverable in Website named \"Z\". There is Launch page and Sign-up flow.");
}

TEST(CliOnOff, AcceptsTheSixWordsInAnyCase)
{
    // The first argument only names the option in the message. Unlike the name lookups, the value
    // is not trimmed, so " on" is refused.
    for (const char* yes : {"on", "ON", "yes", "True"}) EXPECT_TRUE(onOff("--ai", yes)) << yes;
    for (const char* no : {"off", "No", "FALSE"}) EXPECT_FALSE(onOff("--ai", no)) << no;
    for (const char* other : {"", "1", "enable", " on"}) {
        EXPECT_EQ(usageMessage([&] { onOff("--ai", other); }), "--ai takes on or off.") << other;
    }
}

TEST(CliOrDash, StandsInForEmptyTextOnly)
{
    EXPECT_EQ(orDash("", "—"), "—");
    EXPECT_EQ(orDash(" ", "—"), " ");
    EXPECT_EQ(orDash("Ada", "nobody"), "Ada");
}

TEST(CliTaskReferences, NormaliseAndSplitOffTheProject)
{
    struct Case {
        std::string text;
        std::string normalized;
        std::string project;
    };
    // The accepted keys start with a letter and run from two to six letters or digits: "abcdef-1"
    // passes, "abcdefg-1" and "k-1" do not. Text that is no reference comes back exactly as typed,
    // not uppercased, and yields an empty project.
    const std::vector<Case> cases = {
        {"kv-12", "KV-12", "KV"},         {"Web2-7", "WEB2-7", "WEB2"},   {"abcdef-1", "ABCDEF-1", "ABCDEF"},
        {"abcdefg-1", "abcdefg-1", ""},   {"k-1", "k-1", ""},             {"2k-1", "2k-1", ""},
        {"kv-", "kv-", ""},               {"kv-12x", "kv-12x", ""},       {"42", "42", ""},
        {" kv-1", " kv-1", ""},           {"kv-1-2", "kv-1-2", ""},       {"", "", ""},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(normalizeTask(item.text), item.normalized) << item.text;
        EXPECT_EQ(projectOfTask(item.text), item.project) << item.text;
    }
}

TEST(CliTaskReferences, ABranchNamesATaskOfTheLinkedProjectOnly)
{
    struct Case {
        std::string branch;
        std::string key;
        std::string task;
    };
    // The key is compared without regard to case and the result is uppercased. The number must end
    // the branch or be followed by a hyphen, so "kv-12fix" names no Task. An empty key matches
    // nothing.
    const std::vector<Case> cases = {
        {"kv-12-fix-sign-in", "KV", "KV-12"},
        {"feature/KV-7", "kv", "KV-7"},
        {"ada/kv-3-x", "Kv", "KV-3"},
        {"kv-12", "WEB", ""},
        {"fix-kv-12", "KV", ""},    // the key must start the branch or follow a slash
        {"kv-12fix", "KV", ""},
        {"main", "KV", ""},
        {"kv-12", "", ""},
    };
    for (const auto& item : cases) EXPECT_EQ(taskOfBranch(item.branch, item.key), item.task) << item.branch;
}

} // namespace
