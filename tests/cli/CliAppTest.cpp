/*
 * Checks how cli::App settles who and what a command works on: the token, company, user, person,
 * Project and Task, and how it asks, reads and prints at a terminal. The tests call App's methods
 * directly, without a command line. The CliTest fixture supplies a stored sign-in, a server with
 * scripted replies, an environment map and string streams, and makeApp builds an App over them. An
 * App keeps what it has fetched, so a test builds a new one where an earlier answer must not carry
 * over, and keeps the same one to count requests.
 */
#include "internal/cli/App.h"

#include "tests/cli/CliHarness.h"
#include "tests/cli/CliTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrove;
using namespace kestrove::cli;
using kestrove::test::CliTest;
using kestrove::test::json;
using kestrove::test::writeText;

namespace {

using kestrove::test::twoCompanies;

// Runs the action and returns the exit code the program would end with: 0 when nothing is thrown,
// otherwise what exitCode makes of the exception. The message is written only on a throw. After a
// success the string keeps what the action itself put there, and the currentCompany test relies on
// that.
template <typename Action>
int exitOf(Action&& action, std::string* message = nullptr)
{
    try {
        action();
    } catch (...) {
        // The exception is held as a pointer because it is used twice: rethrown to read its text,
        // then handed to exitCode.
        auto error = std::current_exception();
        if (message) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& failure) {
                *message = failure.what();
            }
        }
        return exitCode(error);
    }
    return 0;
}

class CliSession : public CliTest {};

TEST_F(CliSession, WithoutATokenTheClientIsTheSignedOutError)
{
    // Neither a stored sign-in nor KESTROVE_TOKEN exists here, so building the client throws and
    // ends with code 3.
    auto app = makeApp();
    std::string message;
    EXPECT_EQ(exitOf([&] { app->api(nullptr); }, &message), 3);
    EXPECT_EQ(message, "You are not signed in. Sign in with: kestrove auth login");
}

TEST_F(CliSession, TheClientCarriesTokenCompanyAndUserAgent)
{
    // The first 12 is the chosen company and the list holds the stored ones. The chosen id must
    // come out as the X-Kestrove-Company header below.
    signIn(12, {{12, "Acme", "admin"}});
    server.on("GET", "/api/v1/overview", json("{}"));
    auto app = makeApp();
    // The path is given without its prefix. The client adds /api/v1/, which is why the scripted
    // route above matches.
    app->api(nullptr).Get(nullptr, "overview");
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.header("Authorization"), "Bearer secret-token");
    EXPECT_EQ(request.header("X-Kestrove-Company"), "12");
    EXPECT_EQ(request.header("User-Agent"), api::UserAgentFor("1.2.3"));
    EXPECT_EQ(request.header("Accept"), "application/json");
}

TEST_F(CliSession, TheEnvironmentsTokenWinsOverTheStoredOne)
{
    signIn();
    // The account stays stored, so this shows that the variable takes precedence over it. Company
    // is empty because no flag, variable or link names one for this token.
    env["KESTROVE_TOKEN"] = "from-ci";
    auto app = makeApp();
    EXPECT_EQ(app->api(nullptr).Token, "from-ci");
    EXPECT_EQ(app->api(nullptr).Company, "");
}

TEST_F(CliSession, TheCompanyComesFromFlagThenEnvironmentThenLinkThenChoice)
{
    // Each step adds a stronger source and leaves the weaker ones in place. The stored choice is
    // 12, the link changes that to 13, the variable brings it back to 12 and the flag makes it 99.
    // A wrong order would show up as the value of an earlier step.
    signIn(12, {{12, "Acme", "admin"}, {13, "Beta Works", "member"}});
    writeText(workFolder.path() / ".kestrove.json", R"({"project":"KV","company":"beta works"})");
    {
        auto app = makeApp();
        EXPECT_EQ(app->api(nullptr).Company, "13");  // the link's company, by name among the stored ones
    }
    env["KESTROVE_COMPANY"] = "acme";
    {
        auto app = makeApp();
        EXPECT_EQ(app->api(nullptr).Company, "12");
    }
    {
        auto app = makeApp();
        // 99 is not among the stored companies, so an id given in digits is not checked against
        // them.
        app->flags.company = "99";
        EXPECT_EQ(app->api(nullptr).Company, "99");  // digits stand as they are
    }
    // The stored list was enough to turn both names into ids, so the server was never asked.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CliSession, ACompanyNameNotStoredIsPickedAmongTheServersList)
{
    signIn();
    server.on("GET", "/api/v1/companies", json(twoCompanies));
    auto app = makeApp();
    // Part of a name in any case is enough: "beta" finds Beta Works, id 13, in the list the server
    // sends.
    app->flags.company = "beta";
    EXPECT_EQ(app->api(nullptr).Company, "13");
    // The list fetched on the way is kept in the stored account.
    ASSERT_EQ(storedConfig().AccountFor(server.baseUrl())->Companies.size(), 2u);

    auto other = makeApp();
    // A name that matches nothing is a usage error, code 2, and the message offers the names that
    // would have worked.
    other->flags.company = "Nope";
    std::string message;
    EXPECT_EQ(exitOf([&] { other->api(nullptr); }, &message), 2);
    EXPECT_EQ(message, "There is no company named \"Nope\". There is Acme and Beta Works.");
}

TEST_F(CliSession, CurrentCompanyFollowsTheClientsCompany)
{
    server.on("GET", "/api/v1/companies", json(twoCompanies));
    // One turn of the table: the stored company id, where 0 means none chosen, the server's
    // company list, and either the resulting name or the error text.
    struct Case {
        std::int64_t chosen;
        std::string body;
        std::string result;
    };
    // A chosen id must still be in the server's list, so 99 fails even though there are companies
    // to fall back on. With none chosen, a single company is taken without asking, while two or
    // none are errors with their own advice.
    const std::vector<Case> cases = {
        {13, twoCompanies, "Beta Works"},
        {0, R"({"companies":[{"id":12,"name":"Acme"}]})", "Acme"},
        {99, twoCompanies,
         "You are not in the company this session was working in. Choose one with: kestrove company use NAME"},
        {0, twoCompanies, "You are in several companies. Choose one with: kestrove company use NAME"},
        {0, R"({"companies":[]})",
         "You're not in a company yet. Start one with kestrove company create NAME, or join one with kestrove "
         "company join CODE."},
    };
    for (const auto& item : cases) {
        // Signing in again stores this turn's choice, and the new reply replaces the one scripted
        // for the same route.
        signIn(item.chosen);
        server.on("GET", "/api/v1/companies", json(item.body));
        auto app = makeApp();
        std::string result;
        // The same string serves both outcomes. On success the lambda stores the company name and
        // exitOf leaves it alone; on a throw the assignment never happens and exitOf stores the
        // error text.
        const int code = exitOf([&] { result = app->currentCompany(nullptr).name; }, &result);
        EXPECT_EQ(result, item.result);
        EXPECT_EQ(code, item.result == "Acme" || item.result == "Beta Works" ? 0 : 2);
    }
}

TEST_F(CliSession, MeIsTheStoredUserUnlessTheTokenComesFromTheEnvironment)
{
    signIn();
    server.on("GET", "/api/v1/me", json(R"({"user":{"id":41,"name":"CI bot"}})"));
    // The stored account already knows its user, 7, so no request is needed.
    EXPECT_EQ(makeApp()->me(nullptr), 7);
    EXPECT_TRUE(server.requests().empty());
    // A token from the environment may belong to someone other than the stored user, so the id now
    // has to come from the server.
    env["KESTROVE_TOKEN"] = "ci";
    EXPECT_EQ(makeApp()->me(nullptr), 41);
}

TEST_F(CliSession, PersonResolvesMeIdsMembersAndThePeopleOfTheCompany)
{
    signIn();
    server.on("GET", "/api/v1/users",
              json(R"({"users":[{"id":3,"name":"Grace Hopper","initials":"GH","kind":"human"},)"
                   R"({"id":4,"name":"Claude","initials":"C","kind":"agent"}]})"));
    auto app = makeApp();
    // The word "me" counts in any case. It gives the signed-in user's id but the name "you", for
    // use in sentences.
    EXPECT_EQ(app->person(nullptr, nullptr, "ME").name, "you");
    EXPECT_EQ(app->person(nullptr, nullptr, "ME").id, 7);
    // Digits are taken as an id without a lookup: 42 is not in the people list, and its name is
    // just the digits.
    EXPECT_EQ(app->person(nullptr, nullptr, "42").id, 42);
    EXPECT_EQ(app->person(nullptr, nullptr, "42").name, "42");
    const PersonChoice grace = app->person(nullptr, nullptr, "grace");
    EXPECT_EQ(grace.id, 3);
    EXPECT_EQ(grace.name, "Grace Hopper");
    EXPECT_EQ(grace.initials, "GH");
    EXPECT_EQ(app->person(nullptr, nullptr, "claude").kind, "agent");
    EXPECT_EQ(server.requests().size(), 1u);  // the people are fetched once a run

    api::Project project;
    project.name = "Website";
    // With a Project passed, the search covers its members instead of the company's people. Ada is
    // found here though the company list lacks her, and Grace is refused below though that list
    // has her.
    project.members = {{1, {5, "Ada", "A", "human"}, "lead"}};
    EXPECT_EQ(app->person(nullptr, &project, "ada").id, 5);
    std::string message;
    EXPECT_EQ(exitOf([&] { app->person(nullptr, &project, "grace"); }, &message), 2);
    EXPECT_EQ(message, "There is no person on Website named \"grace\". There is Ada.");
}

class CliProjects : public CliTest {
protected:
    void SetUp() override { signIn(); }
};

TEST_F(CliProjects, TheRepositoryLinkIsFoundInTheNearestFolderThatHasOne)
{
    // The company is a JSON number here and is read back as the text "12". The link file may also
    // give it as a name.
    writeText(workFolder.path() / ".kestrove.json", R"({"project":"KV","company":12})");
    const auto deep = workFolder.path() / "src" / "app";
    std::filesystem::create_directories(deep);
    auto app = makeApp();
    // The search starts in src/app and climbs. Neither that folder nor src has a link file yet, so
    // the one in the work folder is found, and link->folder names that folder rather than the
    // starting one.
    app->Dir = deep;
    const auto link = app->repoLink();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->project, "KV");
    EXPECT_EQ(link->company, "12");
    EXPECT_EQ(link->folder, workFolder.path());

    // A nearer file that does not parse, or names no Project, ends the search with no link.
    for (const char* text : {"{oops", R"({"company":"Acme"})", R"({"project":""})", "[]"}) {
        // This file lies between the starting folder and the valid link above it. If the search
        // went on past a bad file, it would return KV and the check would fail.
        writeText(workFolder.path() / "src" / ".kestrove.json", text);
        auto again = makeApp();
        again->Dir = deep;
        EXPECT_FALSE(again->repoLink()) << text;
        EXPECT_FALSE(readRepoLink(workFolder.path() / "src")) << text;
    }
}

TEST_F(CliProjects, TheProjectKeyComesFromArgumentEnvironmentLinkOrTheOnlyProject)
{
    // The only Project is the last resort, used when argument, variable and link are all absent.
    // The calls below add the stronger sources one by one.
    server.on("GET", "/api/v1/projects", json(R"({"projects":[{"id":1,"key":"WEB","name":"Website"}]})"));
    // An argument is passed on as typed, without a change of case or a check that the Project
    // exists.
    EXPECT_EQ(makeApp()->projectKey(nullptr, "kv"), "kv");
    EXPECT_EQ(makeApp()->projectKey(nullptr, ""), "WEB");
    writeText(workFolder.path() / ".kestrove.json", R"({"project":"LNK"})");
    EXPECT_EQ(makeApp()->projectKey(nullptr, ""), "LNK");
    env["KESTROVE_PROJECT"] = "ENV";
    EXPECT_EQ(makeApp()->projectKey(nullptr, ""), "ENV");
    // Only the call that fell back to the list needed the server. The other three had a key at
    // hand.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(CliProjects, NoProjectOrSeveralAreUsageErrors)
{
    std::string message;
    // An empty list and a list of several both end with code 2, but the advice differs: start a
    // Project, or say which of the listed keys is meant.
    server.on("GET", "/api/v1/projects", json(R"({"projects":[]})"));
    EXPECT_EQ(exitOf([&] { makeApp()->projectKey(nullptr, ""); }, &message), 2);
    EXPECT_EQ(message, "You are in no Projects yet. Start one with: kestrove project create NAME --key KEY");
    server.on("GET", "/api/v1/projects", json(R"({"projects":[{"key":"WEB"},{"key":"KV"},{"key":"OPS"}]})"));
    EXPECT_EQ(exitOf([&] { makeApp()->projectKey(nullptr, ""); }, &message), 2);
    EXPECT_EQ(message, "Say which Project with --project KEY (WEB, KV, OPS), or run this in a repository linked to one.");
}

TEST_F(CliProjects, AProjectIsFetchedOnceARunUnderItsNameAndKey)
{
    server.on("GET", "/api/v1/projects/12",
              json(R"({"project":{"id":12,"key":"KV","name":"Kestrove","stages":[{"id":1,"name":"Ideas"}]}})"));
    auto app = makeApp();
    EXPECT_EQ(app->project(nullptr, "12").name, "Kestrove");
    // No reply is scripted for projects/kv, so this succeeds only because the Project fetched as
    // "12" was also kept under its key, compared without regard to case.
    EXPECT_EQ(app->project(nullptr, "kv").stages.size(), 1u);
    EXPECT_EQ(app->project(nullptr, "12").key, "KV");
    EXPECT_EQ(server.requests().size(), 1u);

    api::Project other;
    other.key = "Ops";
    other.name = "Operations";
    // The Project is kept under the given name and under its own key, Ops. Both lookups below are
    // answered without a request and ignore case.
    app->rememberProject("operations", other);
    EXPECT_EQ(app->project(nullptr, "OPS").name, "Operations");
    EXPECT_EQ(app->project(nullptr, "Operations").name, "Operations");

    std::string message;
    // The slash is escaped as %2F so that the key stays a single path segment. Nothing is scripted
    // for that path, and the failure ends with code 6.
    EXPECT_EQ(exitOf([&] { app->project(nullptr, "a/b"); }, &message), 6);
    EXPECT_EQ(server.requests().back().target, "/api/v1/projects/a%2Fb");
}

TEST_F(CliProjects, TaskRefTakesTheArgumentElseTheBranchOfALinkedRepository)
{
    std::vector<platform::ProcessOptions> runs;
    // The newline is there because git prints one, and it must not end up in the Task reference.
    std::string branch = "kv-12-fix-sign-in\n";
    auto app = [&] {
        auto made = makeApp();
        // Stands in for running git: it records what was asked and answers with the current value
        // of branch. The capture is by reference, so changing branch later changes the answer of
        // Apps made afterwards.
        made->RunProcess = [&](const platform::ProcessOptions& options) {
            runs.push_back(options);
            platform::ProcessResult result;
            result.exitCode = 0;
            result.standardOutput = branch;
            return result;
        };
        return made;
    };
    const std::string nameOne =
        "Name a Task, such as KV-12. On a branch named after one (kv-12-fix-sign-in) it can be left out.";
    std::string message;

    // A reference given as an argument is put in capitals and needs neither a link nor git.
    EXPECT_EQ(app()->taskRef(nullptr, {"web-3"}), "WEB-3");
    EXPECT_EQ(exitOf([&] { app()->taskRef(nullptr, {}); }, &message), 2);
    EXPECT_EQ(message, nameOne);
    EXPECT_TRUE(runs.empty());  // outside a linked repository git is not asked

    writeText(workFolder.path() / ".kestrove.json", R"({"project":"kv"})");
    // An empty argument counts as none given. The branch kv-12-fix-sign-in starts with the linked
    // key and a number, which gives KV-12.
    EXPECT_EQ(app()->taskRef(nullptr, {""}), "KV-12");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].argv, (std::vector<std::string>{"git", "symbolic-ref", "--quiet", "--short", "HEAD"}));
    // git runs in the folder that holds the link file, so the branch is that repository's.
    EXPECT_EQ(runs[0].workingFolder, workFolder.path());

    // The branch has the right shape, but its key is not the linked Project's. It is ignored and
    // the user is asked to name a Task.
    branch = "web-12-other-project\n";
    EXPECT_EQ(exitOf([&] { app()->taskRef(nullptr, {}); }, &message), 2);
    EXPECT_EQ(message, nameOne);
}

TEST_F(CliProjects, TaskRefReadsARealGitBranch)
{
    // This test runs the real program, so it is skipped where git cannot be found in these
    // folders.
    if (!platform::findExecutable("git", "/usr/bin:/bin:/usr/local/bin")) GTEST_SKIP() << "git is not installed";
    auto git = [&](std::vector<std::string> argv) {
        platform::ProcessOptions options;
        argv.insert(argv.begin(), "git");
        options.argv = argv;
        options.workingFolder = workFolder.path();
        ASSERT_TRUE(platform::runProcess(options).succeeded());
    };
    git({"init", "--quiet"});
    // Pointing HEAD at a branch that does not exist yet avoids a commit, and with it the need for
    // a configured git identity. The feature/ part shows that the reference may follow a slash:
    // kv-7-fast-start gives KV-7.
    git({"symbolic-ref", "HEAD", "refs/heads/feature/kv-7-fast-start"});
    writeText(workFolder.path() / ".kestrove.json", R"({"project":"KV"})");
    EXPECT_EQ(makeApp()->taskRef(nullptr, {}), "KV-7");
}

class CliTerminal : public CliTest {};

TEST_F(CliTerminal, WithoutAPersonConfirmingAndAskingFailWithExitFour)
{
    auto app = makeApp();
    std::string message;
    // Without a terminal the question is not even printed, as the empty error stream below
    // confirms. Code 4 sets this apart from a person saying no, which is 1.
    EXPECT_EQ(exitOf([&] { app->confirmPerson("Completing a Task", "Complete KV-1?"); }, &message), 4);
    EXPECT_EQ(message, "Completing a Task needs a person at the terminal, where Kestrove asks you to confirm it. "
                       "Nothing was changed.");
    EXPECT_EQ(exitOf([&] { app->needTerminal("Signing in"); }, &message), 4);
    EXPECT_EQ(message, "Signing in needs a person at the terminal.");
    EXPECT_EQ(err->str(), "");
}

TEST_F(CliTerminal, AtATerminalOnlyYesGoesOn)
{
    terminals = true;
    struct Case {
        std::string typed;
        int code;
    };
    // Only "y" and "yes" agree, with case and surrounding blanks ignored; "yep" does not count.
    // Empty input means the stream ended without an answer, which is reported as cancelled rather
    // than not confirmed.
    for (const auto& item : std::vector<Case>{{"y\n", 0}, {" YES \n", 0}, {"n\n", 1}, {"yep\n", 1}, {"", 1}}) {
        input = item.typed;
        auto app = makeApp();
        std::string message;
        EXPECT_EQ(exitOf([&] { app->confirmPerson("Completing", "Complete KV-1?"); }, &message), item.code)
            << item.typed;
        if (item.typed == "n\n") {
            EXPECT_EQ(message, "Not confirmed. Nothing was changed.");
        }
        if (item.typed.empty()) {
            EXPECT_EQ(message, "Cancelled. Nothing was changed.");
        }
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // output begins with the question.
        EXPECT_EQ(err->str().rfind("Complete KV-1? [y/N] ", 0), 0u) << err->str();
    }
}

TEST_F(CliTerminal, TextReadsStandardInputForADash)
{
    input = "first line\nsecond\n\n\n";
    auto app = makeApp();
    // A dash reads all of standard input. Line breaks at the end are dropped and those inside are
    // kept, while text given directly, as on the next line, is left untouched.
    EXPECT_EQ(app->text("-"), "first line\nsecond");
    EXPECT_EQ(app->text("as typed\n"), "as typed\n");
    EXPECT_EQ(err->str(), "");

    // At a terminal a hint is printed, since the program would otherwise wait in silence. It goes
    // to the error stream so that it does not mix with results.
    terminals = true;
    input = "typed\n";
    app = makeApp();
    EXPECT_EQ(app->text("-"), "typed");
    EXPECT_EQ(err->str(), "Type the text, then press Ctrl-D on an empty line.\n");
}

TEST_F(CliTerminal, PrintJSONReindentsWithoutRespellingAnything)
{
    auto app = makeApp();
    // Parsing and writing the values again would turn 1.50 into 1.5 and could reorder keys or
    // rewrite escapes. Only the white space between tokens may change, and an empty array stays on
    // one line.
    app->printJSON(R"({"b":1.50,"a":[],"s":"\u00e9\/","o":{"x":1e3,"y":[true,null]}})" "\n");
    EXPECT_EQ(out->str(), "{\n"
                          "  \"b\": 1.50,\n"
                          "  \"a\": [],\n"
                          "  \"s\": \"\\u00e9\\/\",\n"
                          "  \"o\": {\n"
                          "    \"x\": 1e3,\n"
                          "    \"y\": [\n"
                          "      true,\n"
                          "      null\n"
                          "    ]\n"
                          "  }\n"
                          "}\n");
    out->str("");
    // A body that is not JSON is passed through with a single line break at its end, and one of
    // nothing but white space prints nothing.
    app->printJSON("not json\n");
    app->printJSON(" \n\t");
    EXPECT_EQ(out->str(), "not json\n");
}

TEST_F(CliTerminal, AnswerPrintsTheBodyUnderJSONAndThePrinterOtherwise)
{
    api::Response response;
    response.Body = R"({"ok":true})";
    auto app = makeApp();
    int printed = 0;
    app->answer(response, [&] { ++printed; });
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(out->str(), "");
    app->flags.json = true;
    // The count stays at 1: under --json the body replaces the printer's text and the printer is
    // not called.
    app->answer(response, [&] { ++printed; });
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(out->str(), "{\n  \"ok\": true\n}\n");
}

TEST_F(CliTerminal, SayAndNoteFormatWithGoVerbs)
{
    auto app = makeApp();
    app->IO.Colour = true;
    // %q puts the text in double quotes. say writes to the output stream, and note writes to the
    // error stream, dimmed when colour is on. Both add the line break.
    app->say("Moved %s to %q (%d).", "KV-1", "Up next", 3);
    app->note("%s waits", "KV-2");
    EXPECT_EQ(out->str(), "Moved KV-1 to \"Up next\" (3).\n");
    EXPECT_EQ(err->str(), "\x1b[2mKV-2 waits\x1b[0m\n");
}

TEST_F(CliTerminal, PrepareAppliesZuluAndNoColour)
{
    auto app = makeApp();
    app->IO.Colour = true;
    app->flags.noColor = true;
    Command command("x");
    app->prepare(command);
    EXPECT_FALSE(app->IO.Colour);
    EXPECT_FALSE(app->IO.Zulu);
    EXPECT_TRUE(app->CfgLoaded);

    env["KESTROVE_ZULU"] = "1";
    app = makeApp();
    // The variable alone switches Zulu on, with no flag set on this App.
    app->prepare(command);
    EXPECT_TRUE(app->IO.Zulu);
}

} // namespace
