/*
 * Covers the knowledge commands in two layers. The first tests call the parsers for references and
 * file titles directly; the rest run whole commands against the fake server with a signed-in
 * account and a Project from the environment. A command is judged by its output together with the
 * target or body of the request it sent. JSON bodies are mostly compared after parsing, so the
 * order of their keys does not matter, and where input is refused or a person declines, the number
 * of requests shows that nothing was changed.
 */
#include "tests/cli/CliHarness.h"

#include "internal/cli/Errors.h"
#include "internal/cli/Knowledge.h"

#include "Platform/NlohmannJSON.h"

#include <gtest/gtest.h>

using namespace kestrove;
using kestrove::test::CliTest;
using kestrove::test::json;
using kestrove::test::writeText;

namespace {

TEST(KnowledgeReferences, EntrySourceAndPassageForms)
{
    // The parser returns just the digits, as text, so "D007" keeps its zeros. One leading letter
    // in either case is dropped. Two letters are refused, and so is "S12", because S names a
    // source and not an entry.
    for (const char* entry : {"d12", " D12 ", "12", "R12", "q12"}) EXPECT_EQ(cli::itemID(entry), "12") << entry;
    EXPECT_EQ(cli::itemID("D007"), "007");
    for (const char* bad : {"D12x", "DR12", "S12", ""}) EXPECT_THROW(cli::itemID(bad), cli::usageError) << bad;
    // The loop above has already shown that "DR12" throws, so this block only has to compare the
    // wording.
    try {
        cli::itemID("DR12");
    } catch (const cli::usageError& error) {
        EXPECT_STREQ(error.what(),
                     "\"DR12\" is not an entry in the record. Entries are named like D12, R5, C3, A7 or Q9.");
    }

    // Anything after the source number is dropped: a version or a passage, as in "S4v2·p3", still
    // leads to source 4.
    for (const char* source : {"S4", "s4", "4", "S4v2", "S4v2·p3", " S4 "}) EXPECT_EQ(cli::sourceID(source), "4");
    try {
        cli::sourceID("X4");
        // Without this line the test would also pass if nothing were thrown, since the comparison
        // sits in the handler.
        ADD_FAILURE();
    } catch (const cli::usageError& error) {
        EXPECT_STREQ(error.what(), "\"X4\" is not a source. Sources are named like S4.");
    }

    // Brings the spellings of a passage to one form, in lower case and without separators or outer
    // spaces, so that a typed reference can be compared with the one the server sends.
    for (const char* passage : {"S7v1·p1", "s7v1p1", "S7V1.P1", "s7v1:p1", " S7v1·p1 "})
        EXPECT_EQ(cli::normalizeReference(passage), "s7v1p1") << passage;
}

TEST(KnowledgeReferences, TitleOfAFile)
{
    // For a file that is not Markdown the text is ignored, even if it starts like a heading. The
    // title is the file name without folder and extension, with hyphens and underscores turned
    // into spaces.
    EXPECT_EQ(cli::titleOf("notes/weekly-sync.vtt", "# Not read\n"), "weekly sync");
    EXPECT_EQ(cli::titleOf("notes/kick_off-call.txt", ""), "kick off call");
    // In Markdown the first top-level heading with text wins. "## Sub" is passed over and a bare
    // "#" does not count; without a usable heading the file name serves.
    EXPECT_EQ(cli::titleOf("notes.md", "\n  # Roadmap  \nbody"), "Roadmap");
    EXPECT_EQ(cli::titleOf("NOTES.Markdown", "## Sub\n# Main\n"), "Main");
    EXPECT_EQ(cli::titleOf("notes.md", "## Only a subheading\n#\n"), "notes");
    std::string late;
    for (int i = 0; i < 20; ++i) late += "line\n";
    EXPECT_EQ(cli::titleOf("plan.md", late + "# Too late\n"), "plan");
}

class CliKnowledge : public CliTest {
protected:
    // Runs after the CliTest constructor, which signIn relies on: the configuration folder and the
    // server address must already be in the environment.
    void SetUp() override
    {
        signIn();
        // The key is lower case on purpose. It goes into request paths as given, which is why the
        // routes in these tests say "kv".
        env["KESTROVE_PROJECT"] = "kv";
    }
};

// Each entry covers one rule of the listing: the run of spaces in D1 is squeezed to one, rejected
// and superseded entries share a group, and D4 has a status that fits none of the groups and is
// not printed.
const char* listBody =
    R"({"items":[)"
    R"({"id":1,"reference":"D1","kind":"decision","statement":"Use   worktrees","status":"accepted"},)"
    R"({"id":2,"reference":"Q2","kind":"open_question","statement":"Screens?","status":"open","task":{"identifier":"KV-3"}},)"
    R"({"id":3,"reference":"D3","kind":"decision","statement":"Old way","status":"rejected","task":{"identifier":"KV-3"}},)"
    R"({"id":4,"reference":"D4","kind":"decision","statement":"Ghost","status":"draft"},)"
    R"({"id":5,"reference":"R5","kind":"requirement","statement":"BOM","status":"superseded"}]})";

TEST_F(CliKnowledge, ListSendsAgreedAsAcceptedAndGroupsByStatus)
{
    server.on("GET", "/api/v1/projects/kv/knowledge/items", json(listBody));
    // The tool's word "agreed" is sent as the server's "accepted", while the kind goes out as
    // typed. The fake server does not filter, so entries outside the request come back too and
    // show the grouping.
    const auto listed = run({"knowledge", "list", "--status", "agreed,open", "--kind", "question"});
    ASSERT_EQ(listed.code, 0) << listed.err;
    EXPECT_EQ(server.requests().back().target,
              "/api/v1/projects/kv/knowledge/items?kind=question&status=accepted%2Copen");
    // Only the last group prints the status of each entry, since its heading covers several.
    // Statements are padded to the longest in their group, so "BOM" gets six spaces to line up
    // with "Old way" and its two.
    EXPECT_EQ(listed.out, "KV  Statement of record\n"
                          "\nAgreed (1)\n"
                          "  D1  Use worktrees  decision\n"
                          "\nOpen (1)\n"
                          "  Q2  Screens?  open question · KV-3\n"
                          "\nSettled earlier (2)\n"
                          "  D3  Old way  decision · KV-3 · rejected\n"
                          "  R5  BOM      requirement · superseded\n");

    server.on("GET", "/api/v1/projects/kv/knowledge/items", json(R"({"items":[]})"));
    EXPECT_EQ(run({"knowledge", "list"}).out, "Nothing in the record matches.\n");
    // With no filter given the target carries no query string at all.
    EXPECT_EQ(server.requests().back().target, "/api/v1/projects/kv/knowledge/items");
}

TEST_F(CliKnowledge, ShowReadsTheReferenceBeforeAnyRequest)
{
    // The path uses the number in the reference, 12, while the entry's own id is 40. Keeping the
    // two apart shows which one a command uses.
    server.on("GET", "/api/v1/knowledge/items/12",
              json(R"({"item":{"id":40,"reference":"D12","kind":"decision","statement":"Each attempt runs alone.",)"
                   R"("status":"proposed","proposer_name":"Ada","rationale":"Isolation.",)"
                   R"("citations":[{"reference":"S7v1·p1","source_title":"Spec","quote":"one worktree"},)"
                   R"({"reference":"S8v1·p2","source_title":"Notes"}]}})"));
    const auto shown = run({"kb", "show", " d12 "});
    ASSERT_EQ(shown.code, 0) << shown.err;
    // The rule is appended piece by piece because "─" takes several bytes and cannot fill a string
    // as a single char.
    const std::string rule = [] {
        std::string line;
        for (int i = 0; i < 72; ++i) line += "─";
        return line;
    }();
    // A citation without a quote ends after the source title, with no colon and no empty quotation
    // marks.
    EXPECT_EQ(shown.out, "DECISION\n" + rule + "\nD12  Each attempt runs alone.\n"
                         "Proposed. Proposed by Ada. Not agreed until a person accepts it.\n"
                         "\nRationale\n  Isolation.\n"
                         "\nCites\n"
                         "  S7v1·p1  Spec: “one worktree”\n"
                         "  S8v1·p2  Notes\n");

    // Takes away both the Project and the stored configuration. The malformed reference must still
    // give the usage exit code 2, which shows that it is read before either of them is needed.
    env.erase("KESTROVE_PROJECT");
    std::filesystem::remove(configFolder.path() / "config.json");
    const std::size_t before = server.requests().size();
    const auto bad = run({"knowledge", "show", "DR12"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(CliKnowledge, SearchJoinsTheWordsAndKeepsBracketsWithoutColour)
{
    // The snippet spans two lines, and each must be indented in the output. The square brackets
    // around a match stay as they are, because this run is not at a terminal.
    server.on("GET", "/api/v1/projects/kv/knowledge/search",
              json(R"({"results":[{"reference":"S4v2·p3","heading":"Sign-in","snippet":"uses [magic] links\nand []",)"
                   R"("source":{"title":"Spec","authority":"authoritative"}},)"
                   R"({"reference":"S5v1·p1","snippet":"x","source":{"title":"Notes","authority":"supporting"}}]})"));
    // The loose words become one query, encoded as "magic+links". A limit of 0 is not sent as a
    // parameter, and --all-terms becomes "match=all".
    const auto found = run({"knowledge", "search", "magic", "links", "--limit", "0", "--all-terms"});
    ASSERT_EQ(found.code, 0) << found.err;
    EXPECT_EQ(server.requests().back().target, "/api/v1/projects/kv/knowledge/search?match=all&q=magic+links");
    EXPECT_EQ(found.out, "S4v2·p3  Spec › Sign-in (authoritative)\n  uses [magic] links\n  and []\n"
                         "\nS5v1·p1  Notes (supporting)\n  x\n");
}

TEST_F(CliKnowledge, ProposeResolvesCitationsThenPosts)
{
    // The server wants the id of a passage, not its reference, so a citation is resolved by
    // fetching the source and finding the passage in it.
    server.on("GET", "/api/v1/knowledge/sources/7",
              json(R"({"source":{"reference":"S7","passages":[{"id":70,"reference":"S7v1·p1"},{"id":71,"reference":"S7v1·p2"}]}})"));
    server.on("POST", "/api/v1/projects/kv/knowledge/items",
              json(R"({"item":{"reference":"Q9","status":"open"}})"));
    // The same passage is cited twice in two spellings. Both resolve to id 71, and they are
    // neither merged nor looked up just once: two GETs, then one POST with two equal citations.
    // The kind "question" is sent as "open_question".
    const auto proposed =
        run({"knowledge", "propose", "Screens?", "--kind", "question", "--cite", "s7v1p2", "--cite", "S7V1.P2"});
    ASSERT_EQ(proposed.code, 0) << proposed.err;
    EXPECT_EQ(proposed.out, "Q9 raised. It is open until someone who may decide answers it.\n");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "/api/v1/knowledge/sources/7");
    EXPECT_EQ(requests[1].path, "/api/v1/knowledge/sources/7");
    EXPECT_EQ(nlohmann::json::parse(requests[2].body),
              nlohmann::json::parse(R"({"item":{"kind":"open_question","statement":"Screens?"},)"
                                    R"("citations":[{"passage_id":71},{"passage_id":71}]})"));

    // The source number can be read from "7v1·p1", but without its S the reference equals neither
    // passage of S7. The message repeats it as typed and nothing is posted.
    const auto missing = run({"knowledge", "propose", "X", "--cite", "7v1·p1"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.err,
              "kestrove: S7 has no passage 7v1·p1. See its passages with: kestrove knowledge source show S7\n");

    // The terminals flag is false here, and an agreed entry needs a person to confirm it. That
    // refusal has exit code 4, apart from the 2 for wrong usage, and comes before any request.
    const std::size_t before = server.requests().size();
    const auto agreed = run({"knowledge", "propose", "X", "--agreed"});
    EXPECT_EQ(agreed.code, 4);
    EXPECT_EQ(agreed.err, "kestrove: Recording an agreed entry needs a person at the terminal, where Kestrove asks "
                          "you to confirm it. Nothing was changed.\n");
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(CliKnowledge, SettlingEchoesAsksAndPostsToTheFetchedEntry)
{
    server.on("GET", "/api/v1/knowledge/items/12",
              json(R"({"item":{"id":40,"reference":"D12","statement":"Each attempt runs alone.","status":"proposed"}})"));
    server.on("POST", "/api/v1/knowledge/items/40/accept", json(R"({"item":{}})"));
    // An empty reference in the answer leads to the wording "The new entry" instead of a name.
    server.on("POST", "/api/v1/knowledge/items/40/supersede", json(R"({"item":{"reference":""}})"));
    terminals = true;
    input = "y\n";
    const auto accepted = run({"knowledge", "accept", "D12"});
    ASSERT_EQ(accepted.code, 0) << accepted.err;
    // The entry is shown before the question, so the person sees what they are agreeing to. Both
    // go to standard error, which leaves only the result on standard output.
    EXPECT_EQ(accepted.err, "D12  Each attempt runs alone.\nAccept it into the agreed record under your name? Agents "
                            "treat agreed entries as binding. [y/N] ");
    EXPECT_EQ(accepted.out, "D12 accepted into the agreed record under your name.\n");
    // The note is sent even when none was given, as an empty string.
    EXPECT_EQ(nlohmann::json::parse(server.requests().back().body), (nlohmann::json{{"note", ""}}));

    input = "n\n";
    const std::size_t before = server.requests().size();
    const auto declined = run({"knowledge", "accept", "D12"});
    EXPECT_EQ(declined.code, 1);
    // The one extra request is the GET that fetched the entry for the question. After "n" no POST
    // follows, and the exit code is 1.
    EXPECT_EQ(server.requests().size(), before + 1);

    input = "y\n";
    // Here "-" is taken literally as the new statement and does not mean standard input, whose
    // only line answers the question.
    const auto superseded = run({"knowledge", "supersede", "D12", "-", "--rationale", "why"});
    ASSERT_EQ(superseded.code, 0) << superseded.err;
    EXPECT_EQ(superseded.out, "The new entry supersedes D12.\n");
    EXPECT_EQ(nlohmann::json::parse(server.requests().back().body),
              (nlohmann::json{{"statement", "-"}, {"rationale", "why"}}));
}

TEST_F(CliKnowledge, SourceAddSendsAFormForAFileAndJSONForStandardInput)
{
    server.on("POST", "/api/v1/projects/kv/knowledge/sources",
              json(R"({"source":{"reference":"S9","title":"Roadmap","reading":"reading","ai_access":false}})"));
    // The App's folder is workFolder, so the relative path in the command resolves to this file.
    // No title is given, so it is taken from the heading.
    writeText(workFolder.path() / "docs" / "notes.md", "# Roadmap\nbody\n");
    const auto added = run({"knowledge", "source", "add", "docs/notes.md", "--no-ai", "--format", "markdown"});
    ASSERT_EQ(added.code, 0) << added.err;
    EXPECT_EQ(added.out, "Added S9, Roadmap, to kv. It is being read for Tasks and decisions. It is excluded from AI.\n");
    // The form is searched for its parts and not compared as a whole, since the boundary between
    // them is not known here. Kind and authority were not given and show their defaults, reference
    // and supporting.
    const auto form = server.requests().back().body;
    for (const char* part : {"name=\"source[ai_access]\"\r\n\r\nfalse\r\n", "name=\"source[title]\"\r\n\r\nRoadmap\r\n",
                             "name=\"source[kind]\"\r\n\r\nreference\r\n", "name=\"format\"\r\n\r\nmarkdown\r\n",
                             "name=\"source[authority]\"\r\n\r\nsupporting\r\n", "filename=\"notes.md\""})
        EXPECT_NE(form.find(part), std::string::npos) << part;
    // An option that was not given is left out of the form instead of being sent empty.
    EXPECT_EQ(form.find("source[summary]"), std::string::npos);

    const std::size_t before = server.requests().size();
    // Standard input has no file name to fall back on for a title, so the command stops with a
    // usage error before it sends anything.
    input = "pasted\n\n";
    const auto untitled = run({"knowledge", "source", "add", "-"});
    EXPECT_EQ(untitled.code, 2);
    EXPECT_EQ(untitled.err, "kestrove: Text from standard input needs a --title.\n");
    EXPECT_EQ(server.requests().size(), before);

    // The input is still the text set for the run before, because each run reads it afresh. Its
    // trailing line breaks are removed, so "pasted\n\n" is sent as "pasted".
    const auto piped = run({"knowledge", "source", "add", "-", "--title", "Pricing notes", "--kind", "note"});
    ASSERT_EQ(piped.code, 0) << piped.err;
    EXPECT_EQ(nlohmann::json::parse(server.requests().back().body),
              nlohmann::json::parse(R"({"source":{"title":"Pricing notes","kind":"note","authority":"supporting",)"
                                    R"("ai_access":true,"shareable":false},"content":"pasted"})"));
}

TEST_F(CliKnowledge, SourceEditSendsOnlyWhatWasGiven)
{
    server.on("PATCH", "/api/v1/knowledge/sources/4", json(R"({"source":{}})"));
    terminals = true;
    input = "y\n";
    // The version in "S4v2" is dropped, since settings belong to the source. An empty title counts
    // as given and is sent, and with both archive options present the body carries a null
    // archived_at.
    const auto edited = run({"knowledge", "source", "edit", "S4v2", "--title", "", "--archive", "--unarchive"});
    ASSERT_EQ(edited.code, 0) << edited.err;
    EXPECT_EQ(edited.err, "Change the settings of S4? [y/N] ");
    EXPECT_EQ(edited.out, "S4 updated.\n");
    EXPECT_EQ(nlohmann::json::parse(server.requests().back().body),
              nlohmann::json::parse(R"({"source":{"title":"","archived_at":null}})"));

    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Covers three refusals: no change asked for, a bad value for an option and a bad reference.
    const Case refusals[] = {
        {{"knowledge", "source", "edit", "S4"}, "kestrove: Say what to change. See: kestrove knowledge source edit --help\n"},
        {{"knowledge", "source", "edit", "S4", "--ai", "maybe"}, "kestrove: --ai takes on or off.\n"},
        {{"knowledge", "source", "edit", "X4", "--ai", "on"}, "kestrove: \"X4\" is not a source. Sources are named like S4.\n"},
    };
    const std::size_t before = server.requests().size();
    for (const auto& c : refusals) {
        // A "y" is ready in case the command should ask. The exact error text shows that it does
        // not: the arguments are checked before the question.
        input = "y\n";
        const auto refused = run(c.args);
        EXPECT_EQ(refused.code, 2);
        EXPECT_EQ(refused.err, c.err);
    }
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(CliKnowledge, SourceListMarksAndRevise)
{
    // One source is listed but the server reports two as excluded. The closing sentence must use
    // the server's number and not count the sources shown.
    server.on("GET", "/api/v1/projects/kv/knowledge/sources",
              json(R"({"sources":[{"reference":"S1","title":"Spec","kind":"meeting_transcript","authority":"supporting",)"
                   R"("ai_access":false,"shareable":true,"archived_at":"2026-01-01T00:00:00Z","reading":"reading"}],)"
                   R"("excluded_from_ai":2})"));
    const auto listed = run({"knowledge", "source", "list", "--archived"});
    ASSERT_EQ(listed.code, 0) << listed.err;
    EXPECT_EQ(server.requests().back().target, "/api/v1/projects/kv/knowledge/sources?include_archived=true");
    EXPECT_EQ(listed.out, "S1  Spec  meeting transcript · supporting  Excluded from AI · Shareable · Archived · Being read\n"
                          "\n2 sources are excluded from AI and never reach agents.\n");

    // The name printed comes from "current_version" in the answer, so the new version number is
    // the server's to decide.
    server.on("POST", "/api/v1/knowledge/sources/4/revise",
              json(R"({"source":{"current_version":{"reference":"S4v3"}}})"));
    input = "new text\n";
    // In this command "-" does read the new text from standard input, without its final line
    // break. The run is not at a terminal, and the revision goes through without a question.
    const auto revised = run({"knowledge", "source", "revise", "S4", "-"});
    ASSERT_EQ(revised.code, 0) << revised.err;
    EXPECT_EQ(revised.out, "S4v3 is the current version. Earlier versions stay citable.\n");
    EXPECT_EQ(nlohmann::json::parse(server.requests().back().body),
              (nlohmann::json{{"content", "new text"}, {"note", ""}}));
}

} // namespace
