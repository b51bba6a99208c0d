/*
 * Checks how a history entry becomes a line made of an optional icon name and a list of typed
 * parts such as people, stages, branches and addresses. The entry's action picks the icon and the
 * wording rule, and the parts are then taken from its summary and its details. Where a summary
 * does not fit the rule for its action, the line falls back to the whole summary as one text part.
 * Further tests cover the extraction of pull request addresses and the equality and hashing of
 * parts.
 */
#include "KestroveKit/Records/HistoryStepLine.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace kestrove {
namespace {

using Part = HistoryStepLine::Part;

// Id, subject, actor name, attribution and time are fixed, so the rows below differ just in
// action, summary and details. Details default to an empty object, which makes the summary the one
// source of wording.
WorkHistoryEntry entry(std::string action, std::string summary, JSONValue details = JSONValue::object(),
                       ActorKind kind = ActorKind::human)
{
    return WorkHistoryEntry{1,
                            HistorySubject{SubjectType::task, 42, "KV-42", "Lobby board"},
                            HistoryActor{7, "Ada Lovelace", kind},
                            std::move(action),
                            std::move(summary),
                            Attribution::observed,
                            std::move(details),
                            Instant{}};
}

Part text(std::string t) { return Part{Part::Text{std::move(t)}}; }
// The id is optional because a summary gives a name alone; the id has to come from the details.
Part person(std::string name, std::optional<std::int64_t> id) { return Part{Part::Person{std::move(name), id}}; }
Part agent(std::string name) { return Part{Part::Agent{std::move(name)}}; }
Part stageMove(std::string from, std::string to) { return Part{Part::StageMove{std::move(from), std::move(to)}}; }
Part branch(std::string name) { return Part{Part::Branch{std::move(name)}}; }
Part pullRequest(std::string url) { return Part{Part::PullRequest{std::move(url)}}; }

JSONValue details(std::vector<JSONObject::Member> members) { return JSONValue::object(std::move(members)); }

// For links, the branch comes from the details, and the address from the details or from the
// summary after "pull request". An empty branch name counts as none, and "#311" is no address, so
// that row keeps its summary whole. With both a branch and an address, "and" is put between them.
TEST(HistoryStepLine, WordingByAction)
{
    const std::string pr = "https://github.com/tovra/kv/pull/311";
    // For moves, words ahead of "Moved from" are dropped, as "Ada: " is, and so is the final
    // period. The target stage ends at the first comma, and what follows becomes a text part:
    // "Review, then Complete" gives the stage "Review" and the text "then Complete". Without " to
    // " there is no second stage, so the summary stays whole, period included.
    const struct {
        const char* name;
        // For owner changes, executionOwnerId belongs to the new owner and
        // previousExecutionOwnerId to the old one. A fractional id is cut and not rounded, so 7.9
        // gives 7. When the details have no id, the person part is still made, with an empty id.
        WorkHistoryEntry entry;
        // For approvals, the fixed "approved automatically" wording needs automatic to be true;
        // false, or details that are not an object, leaves the summary in place. An action with no
        // rule, such as "task.renamed", gets no icon but still shows its summary.
        HistoryStepLine line;
    } cases[] = {
        {"move", entry("task.stage_changed", "Moved from Backlog to Ready."),
         {"arrow.right", {text("Moved from"), stageMove("Backlog", "Ready")}}},
        {"move with a tail", entry("task.stage_changed", "Ada: Moved from Backlog to Ready, ahead of the review."),
         {"arrow.right", {text("Moved from"), stageMove("Backlog", "Ready"), text("ahead of the review")}}},
        {"move cut at a comma", entry("task.stage_changed", "Moved from In progress to Review, then Complete."),
         {"arrow.right", {text("Moved from"), stageMove("In progress", "Review"), text("then Complete")}}},
        {"move without to", entry("task.stage_changed", "Moved from Backlog."),
         {"arrow.right", {text("Moved from Backlog.")}}},
        {"branch only", entry("task.code_linked", "Linked code.", details({{"branchName", "kv-42"}})),
         {"link", {text("Linked"), branch("kv-42")}}},
        {"address only", entry("task.code_linked", "Linked pull request " + pr + "."),
         {"link", {text("Linked"), pullRequest(pr)}}},
        {"branch and address", entry("task.code_linked", "Linked.", details({{"branchName", "kv-42"}, {"pullRequestUrl", pr}})),
         {"link", {text("Linked"), branch("kv-42"), text("and"), pullRequest(pr)}}},
        {"empty branch, marker without http", entry("task.code_linked", "Linked pull request #311.", details({{"branchName", ""}})),
         {"link", {text("Linked pull request #311.")}}},
        {"owner changed", entry("task.execution_owner_changed",
                                "Execution Owner changed from Ada Lovelace to Grace Hopper, working through Codex.",
                                details({{"executionOwnerId", 8}, {"previousExecutionOwnerId", 7.9}})),
         {"person",
          {text("Execution Owner changed from"), person("Ada Lovelace", 7), text("to"), person("Grace Hopper", 8),
           text("working through"), agent("Codex")}}},
        {"owner set", entry("task.execution_owner_changed", "Execution Owner set to Grace Hopper."),
         {"person", {text("Execution Owner set to"), person("Grace Hopper", std::nullopt)}}},
        {"is working through", entry("task.execution_owner_changed", "Grace Hopper is working through Claude Code",
                                     details({{"executionOwnerId", 8}})),
         {"person", {person("Grace Hopper", 8), text("is working through"), agent("Claude Code")}}},
        {"owner changed without to", entry("task.execution_owner_changed", "Execution Owner changed from Ada."),
         {"person", {text("Execution Owner changed from Ada.")}}},
        {"owner other shape", entry("task.execution_owner_changed", "Ada took the Task."),
         {"person", {text("Ada took the Task.")}}},
        {"automatic approval", entry("readiness.approved", "Approved.", details({{"automatic", true}})),
         {"checkmark.circle",
          {Part{Part::Strong{"Readiness"}}, text("approved automatically so work could start.")}}},
        {"manual approval", entry("readiness.approved", "Ada approved readiness.", details({{"automatic", false}})),
         {"checkmark.circle", {text("Ada approved readiness.")}}},
        {"approval with details not an object", entry("readiness.approved", "Approved.", JSONValue("automatic")),
         {"checkmark.circle", {text("Approved.")}}},
        {"created", entry("task.created", "Raised KV-42."), {"plus", {text("Raised KV-42.")}}},
        {"handed off", entry("task.handed_off", "Handed off."), {"square.and.arrow.up", {text("Handed off.")}}},
        {"primary owner", entry("task.primary_owner_changed", "Owner is Ada."), {"person", {text("Owner is Ada.")}}},
        {"other action", entry("task.renamed", "Renamed."), {std::nullopt, {text("Renamed.")}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HistoryStepLine(c.entry), c.line) << c.name;
}

TEST(HistoryStepLine, PullRequestFromSummary)
{
    // The period that ends the sentence is not part of the address.
    EXPECT_EQ(pullRequestFromSummary("Opened pull request https://x.test/pull/1. Then more", "pull request "),
              "https://x.test/pull/1");
    // Just one trailing period is removed, so the second stays in the result.
    EXPECT_EQ(pullRequestFromSummary("pull request https://x.test/a..", "pull request "), "https://x.test/a.");
    EXPECT_EQ(pullRequestFromSummary("pull request https://x.test/a\nnext", "pull request "), "https://x.test/a");
    EXPECT_EQ(pullRequestFromSummary("pull request ftp://x", "pull request "), std::nullopt);
    // The address must start right after the marker. The marker ends in one space, so a second
    // space leaves a text that does not begin with http, and nothing is found.
    EXPECT_EQ(pullRequestFromSummary("pull request  https://x", "pull request "), std::nullopt);
}

TEST(HistoryStepLine, PullRequestURLsNameEachAddressOnce)
{
    // The same address comes once from a summary and once from details, and the set keeps it once.
    // The third entry also names an address but is a hand-off and not a code link, so it adds
    // nothing.
    const std::string pr = "https://github.com/tovra/kv/pull/311";
    const std::vector<WorkHistoryEntry> entries = {
        entry("task.code_linked", "Linked pull request " + pr),
        entry("task.code_linked", "Linked.", details({{"pullRequestUrl", pr}})),
        entry("task.handed_off", "Handed off pull request https://elsewhere.test/9"),
    };
    EXPECT_EQ(HistoryStepLine::pullRequestURLs(entries), std::set<std::string>{pr});
}

TEST(HistoryStepLine, PartsHashByCaseAndPayload)
{
    // Most of these carry the same "x", so the set reaches eight only if equality looks at the
    // kind of part as well as its payload. An absent person id must also differ from an id of 0.
    std::unordered_set<Part> parts = {text("x"), Part{Part::Strong{"x"}}, agent("x"), branch("x"), pullRequest("x"),
                                      person("x", std::nullopt), person("x", 0), stageMove("x", "")};
    EXPECT_EQ(parts.size(), 8u);
    // A line worked out from an entry and one put together by hand are equal, so they must have
    // the same hash.
    EXPECT_EQ(std::hash<HistoryStepLine>{}(HistoryStepLine(entry("task.created", "Raised."))),
              std::hash<HistoryStepLine>{}(HistoryStepLine("plus", {text("Raised.")})));
}

} // namespace
} // namespace kestrove
