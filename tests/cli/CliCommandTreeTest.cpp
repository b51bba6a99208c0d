/*
 * Checks how a command line is resolved into a command, its arguments and its flags, and how help
 * text is laid out. The first tests build a small tree by hand with makeTree and pass it straight
 * to ParseCommandLine or HelpText. The later ones use run from CliTest, which gives back an exit
 * code and the text of both output streams, and compare the application's own commands with its
 * family table. Parsing writes flag values into the tree it is given, so a test that parses more
 * than once builds a new tree for each parse.
 */
#include "internal/cli/Command.h"
#include "internal/cli/Errors.h"

#include "tests/cli/CliHarness.h"

#include <gtest/gtest.h>

using namespace kestrove;
using namespace kestrove::cli;

namespace {

// The raw pointers look into commands and flag values owned through root, so they are valid only
// while root lives. Moving a Tree keeps them valid, because moving a unique_ptr leaves the Command
// it owns where it is.
struct Tree {
    std::unique_ptr<Command> root;
    Command* show = nullptr;
    Command* create = nullptr;
    Command* prePush = nullptr;
    Command* memberList = nullptr;
    Command* status = nullptr;
    std::vector<std::string>* fields = nullptr;
    std::string* project = nullptr;
    std::int64_t* limit = nullptr;
};

// Builds the tree from the leaves up: a child is handed to its parent with AddCommand, which takes
// ownership, and the parent is then handed to root. The local unique_ptr is empty after the move,
// so a pointer to a command is taken from the reference that AddCommand returns.
Tree makeTree()
{
    Tree tree;
    auto noop = [](Command&, const std::vector<std::string>&) {};
    tree.root = std::make_unique<Command>("kestrove", "The tool");
    // The trailing true lets the commands below use the flag as well. The flags of create leave it
    // out and belong to that command alone.
    tree.root->StringFlag("server", "", "", "the server", true);
    tree.root->BoolFlag("json", "", false, "print JSON", true);
    tree.root->AddGroup("stands", "Where work stands");
    tree.root->AddGroup("work", "Work");
    // No command joins this group, which lets the help test check that a group without commands
    // gets no heading.
    tree.root->AddGroup("record", "The record");
    tree.root->Run = noop;

    auto task = std::make_unique<Command>("task", "Capture and move Tasks");
    task->Aliases = {"tasks", "t"};
    // Has to match the first argument of an AddGroup call on root. A command without a GroupID,
    // such as member, is listed under "Additional Commands" instead.
    task->GroupID = "work";
    auto show = std::make_unique<Command>("show [TASK]", "Show a Task");
    show->Args = args(0, 1, "[TASK]");
    show->Run = noop;
    tree.show = &task->AddCommand(std::move(show));
    auto create = std::make_unique<Command>("create [TITLE]", "Capture a Task");
    create->Run = noop;
    // These addresses are taken before create is moved into task. They stay usable because the
    // Command itself does not move, and the tests also count on them surviving the flags added
    // afterwards.
    tree.fields = &create->StringListFlag("field", "", "a field");
    tree.project = &create->StringFlag("project", "p", "", "the Project");
    tree.limit = &create->IntFlag("limit", "", 50, "how many");
    tree.create = &task->AddCommand(std::move(create));
    tree.root->AddCommand(std::move(task));

    auto status = std::make_unique<Command>("status", "Where work stands");
    status->GroupID = "stands";
    status->Aliases = {"overview"};
    status->Run = noop;
    tree.status = &tree.root->AddCommand(std::move(status));

    auto member = std::make_unique<Command>("member", "Who is on a Project");
    member->StringFlag("project", "p", "", "the Project's key", true);
    auto list = std::make_unique<Command>("list", "List members");
    list->Run = noop;
    tree.memberList = &member->AddCommand(std::move(list));
    tree.root->AddCommand(std::move(member));

    // Both settings are made on hook and not on pre-push, yet the raw parsing has to hold for
    // pre-push too, so the parser must honour the setting of a parent.
    auto hook = std::make_unique<Command>("hook", "What the git hook runs");
    hook->Hidden = true;
    hook->DisableFlagParsing = true;
    hook->Run = noop;
    auto prePush = std::make_unique<Command>("pre-push REMOTE [URL]", "Queue a push");
    prePush->Run = noop;
    tree.prePush = &hook->AddCommand(std::move(prePush));
    tree.root->AddCommand(std::move(hook));
    return tree;
}

// Gives the parser's message as text, or "(parsed)" on success, so that a table of cases can hold
// both outcomes. Another type of exception is not caught and fails the calling test.
std::string parseError(Command& root, const std::vector<std::string>& arguments)
{
    try {
        ParseCommandLine(root, arguments);
    } catch (const commandLineError& error) {
        return error.what();
    }
    return "(parsed)";
}

// The same result is expected with flags before, after and between the command words. In the first
// case "x" must be consumed as the value of --server, or it would be looked up as a command.
// Asking show for "json" also proves that a flag declared on root is visible from a command two
// levels down.
TEST(CliCommandLine, GlobalFlagsGoBeforeOrAfterTheCommandWords)
{
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--json", "--server", "x", "task", "show", "kv-1"},
             {"task", "show", "kv-1", "--json", "--server=x"},
             {"t", "--json", "show", "--server", "x", "kv-1"},
         }) {
        Tree tree = makeTree();
        const ParsedCommandLine parsed = ParseCommandLine(*tree.root, arguments);
        EXPECT_EQ(parsed.command, tree.show);
        EXPECT_EQ(parsed.args, std::vector<std::string>{"kv-1"});
        EXPECT_TRUE(tree.show->Changed("json"));
        EXPECT_EQ(tree.root->LookupFlag("server")->text, "x");
        EXPECT_FALSE(parsed.help);
    }
}

// The search for a command ends at one that has no commands below it. After "task show" the word
// "status" is therefore an argument, although root has a command of that name, and an alias such
// as "t" is passed on as typed.
TEST(CliCommandLine, LaterWordsThatNameOtherCommandsAreArguments)
{
    Tree tree = makeTree();
    auto parsed = ParseCommandLine(*tree.root, {"task", "show", "status"});
    EXPECT_EQ(parsed.command, tree.show);
    EXPECT_EQ(parsed.args, std::vector<std::string>{"status"});

    // Assigning a new tree destroys the old commands, so parsed.command dangles until the next
    // parse overwrites it.
    tree = makeTree();
    parsed = ParseCommandLine(*tree.root, {"task", "create", "task", "show", "t"});
    EXPECT_EQ(parsed.command, tree.create);
    EXPECT_EQ(parsed.args, (std::vector<std::string>{"task", "show", "t"}));

    tree = makeTree();
    parsed = ParseCommandLine(*tree.root, {"overview", "task"});
    EXPECT_EQ(parsed.command, tree.status);
    EXPECT_EQ(parsed.args, std::vector<std::string>{"task"});
}

// Covers the spellings of a value: a separate word, joined with an equals sign, and stuck to the
// shorthand as in -pKV. Only the first equals sign splits, so --field=b=2 gives "b=2", and a comma
// does not split, so "a=1,2" stays one entry. The word after --limit is its value even when it
// starts with a dash, which is how -5 gets through.
TEST(CliCommandLine, FlagsOfEveryKindAndArgumentsInterleave)
{
    Tree tree = makeTree();
    const auto parsed = ParseCommandLine(
        *tree.root, {"task", "create", "first", "--field", "a=1,2", "second", "-pKV", "--field=b=2", "--limit", "-5"});
    EXPECT_EQ(parsed.command, tree.create);
    EXPECT_EQ(parsed.args, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(*tree.fields, (std::vector<std::string>{"a=1,2", "b=2"}));
    EXPECT_EQ(*tree.project, "KV");
    EXPECT_EQ(*tree.limit, -5);
    EXPECT_TRUE(tree.create->Changed("limit"));
    EXPECT_FALSE(tree.create->Changed("json"));
}

// Changed tells whether a flag was given, not whether its value differs: --limit 50 equals the
// default and still counts. A plain string flag given twice keeps the last value, here "y",
// whereas a list flag collects its values.
TEST(CliCommandLine, AFlagGivenWithItsDefaultCountsAsChanged)
{
    Tree tree = makeTree();
    ParseCommandLine(*tree.root, {"task", "create", "--limit", "50", "--json=false", "-p", "x", "-p", "y"});
    EXPECT_TRUE(tree.create->Changed("limit"));
    EXPECT_TRUE(tree.create->Changed("json"));
    EXPECT_FALSE(tree.root->LookupFlag("json")->boolean);
    EXPECT_EQ(*tree.project, "y");
    EXPECT_EQ(*tree.limit, 50);
}

// An empty value is not a missing one. --project= must not reach for the next word, so "x" remains
// an argument, and Changed is what separates an empty value from a flag that was not given.
TEST(CliCommandLine, AnEqualsSignWithNothingAfterItGivesAnEmptyValue)
{
    Tree tree = makeTree();
    const auto parsed = ParseCommandLine(*tree.root, {"--server=", "task", "create", "--project=", "x"});
    EXPECT_EQ(parsed.args, std::vector<std::string>{"x"});
    EXPECT_TRUE(tree.create->Changed("project"));
    EXPECT_TRUE(tree.create->Changed("server"));
    EXPECT_EQ(tree.root->LookupFlag("server")->text, "");
}

// Only the first "--" is the mark and is dropped. The second one comes after it and is kept as an
// ordinary argument, and -p there does not touch the project flag.
TEST(CliCommandLine, EverythingAfterTheMarkIsAnArgument)
{
    Tree tree = makeTree();
    const auto parsed = ParseCommandLine(*tree.root, {"task", "create", "a", "--", "--json", "-p", "--"});
    EXPECT_EQ(parsed.args, (std::vector<std::string>{"a", "--json", "-p", "--"}));
    EXPECT_FALSE(tree.create->Changed("json"));
    EXPECT_EQ(*tree.project, "");
}

// The project flag is declared on member, but it is given after list and read through list, so
// both parsing and LookupFlag have to climb to the parent.
TEST(CliCommandLine, PersistentFlagsReachTheCommandsBelow)
{
    Tree tree = makeTree();
    const auto parsed = ParseCommandLine(*tree.root, {"member", "list", "-p", "KV"});
    EXPECT_EQ(parsed.command, tree.memberList);
    EXPECT_TRUE(tree.memberList->Changed("project"));
    EXPECT_EQ(tree.memberList->LookupFlag("project")->text, "KV");
}

// Here even "--" is passed on, unlike in an ordinary parse, and --json leaves root's flag
// unchanged. The command words themselves are still resolved, since pre-push is found below hook.
TEST(CliCommandLine, RawCommandsGetEveryArgumentUnparsed)
{
    Tree tree = makeTree();
    const auto parsed = ParseCommandLine(*tree.root, {"hook", "pre-push", "--json", "origin", "--", "-x"});
    EXPECT_EQ(parsed.command, tree.prePush);
    EXPECT_EQ(parsed.args, (std::vector<std::string>{"--json", "origin", "--", "-x"}));
    EXPECT_FALSE(tree.root->LookupFlag("json")->changed);
}

TEST(CliCommandLine, HelpFlagMarksTheCommandItFollows)
{
    Tree tree = makeTree();
    const auto parsed = ParseCommandLine(*tree.root, {"task", "show", "-h"});
    EXPECT_EQ(parsed.command, tree.show);
    EXPECT_TRUE(parsed.help);
}

// A command with others below it, such as root or task, rejects a word it doesn't know, while
// "member list extra" parses because list has nothing below it. After "--" the word "status" is no
// longer looked up as a command, so root refuses it. The message for --bogus=1 drops the value,
// and the one for -zq names the first letter and the whole word. The twenty-digit number is beyond
// a 64-bit integer, whose largest value has nineteen digits, and must be refused, not clamped.
TEST(CliCommandLine, MisfitsGiveTheParsersMessages)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"nope"}, "unknown command \"nope\" for \"kestrove\""},
        {{"task", "nope"}, "unknown command \"nope\" for \"kestrove task\""},
        {{"member", "list", "extra"}, "(parsed)"},
        {{"--", "status"}, "unknown command \"status\" for \"kestrove\""},
        {{"status", "--bogus=1"}, "unknown flag: --bogus"},
        {{"task", "show", "-zq"}, "unknown shorthand flag: 'z' in -zq"},
        {{"status", "--server"}, "flag needs an argument: --server"},
        {{"status", "--json=maybe"}, "invalid argument \"maybe\" for \"--json\" flag"},
        {{"task", "create", "--limit", "ten"}, "invalid argument \"ten\" for \"--limit\" flag: it takes a whole number"},
        {{"task", "create", "--limit", "99999999999999999999"},
         "invalid argument \"99999999999999999999\" for \"--limit\" flag: it takes a whole number"},
    };
    for (const auto& item : cases) {
        Tree tree = makeTree();
        EXPECT_EQ(parseError(*tree.root, item.arguments), item.message) << item.arguments.front();
    }
}

// The expected text pins several orders. Groups follow the AddGroup calls: "stands" comes first
// although task was attached to root before status. Flags are sorted by name, since makeTree
// declares server before json. The hidden hook and the empty "record" group are absent, and the
// help flag appears without being declared in makeTree.
TEST(CliHelp, ListsGroupsInOrderSkipsHiddenAndEmptyOnesAndSortsTheRest)
{
    Tree tree = makeTree();
    auto zeta = std::make_unique<Command>("zeta", "Last by name");
    zeta->GroupID = "work";
    tree.root->AddCommand(std::move(zeta));
    const std::string help = HelpText(*tree.root);
    EXPECT_EQ(help, "The tool\n"
                    "\n"
                    "Usage:\n"
                    "  kestrove [flags]\n"
                    "  kestrove [command]\n"
                    "\n"
                    "Where work stands\n"
                    "  status      Where work stands\n"
                    "\n"
                    "Work\n"
                    "  task        Capture and move Tasks\n"
                    "  zeta        Last by name\n"
                    "\n"
                    "Additional Commands:\n"
                    "  member      Who is on a Project\n"
                    "\n"
                    "Flags:\n"
                    "  -h, --help            help for kestrove\n"
                    "      --json            print JSON\n"
                    "      --server string   the server\n"
                    "\n"
                    "Use \"kestrove [command] --help\" for more information about a command.\n");
}

// Own and inherited flags get separate sections, each with its own column width, set here by
// --field stringArray and by --server string. A default is shown for limit, which has 50, but not
// for the string flags, whose default is empty.
TEST(CliHelp, ACommandShowsItsUsageFlagsAndInheritedFlags)
{
    Tree tree = makeTree();
    // The example is printed as it stands, so it has to bring its own two spaces of indentation.
    tree.create->Example = "  kestrove task create \"Fix it\"";
    tree.create->Aliases = {"add", "new"};
    EXPECT_EQ(HelpText(*tree.create), "Capture a Task\n"
                                      "\n"
                                      "Usage:\n"
                                      "  kestrove task create [TITLE] [flags]\n"
                                      "\n"
                                      "Aliases:\n"
                                      "  create, add, new\n"
                                      "\n"
                                      "Examples:\n"
                                      "  kestrove task create \"Fix it\"\n"
                                      "\n"
                                      "Flags:\n"
                                      "      --field stringArray   a field\n"
                                      "  -h, --help                help for create\n"
                                      "      --limit int           how many (default 50)\n"
                                      "  -p, --project string      the Project\n"
                                      "\n"
                                      "Global Flags:\n"
                                      "      --json            print JSON\n"
                                      "      --server string   the server\n");
}

using kestrove::test::CliTest;

TEST_F(CliTest, AGroupCommandPrintsItsHelpAndSucceeds)
{
    const auto result = run({"company"});
    EXPECT_EQ(result.code, 0);
    // The heading and the line are matched as one string, so a "[flags]" line between them, as
    // root has, would fail the test.
    EXPECT_NE(result.out.find("Usage:\n  kestrove company [command]\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\n  use         Choose the company that commands work in\n"), std::string::npos);
    EXPECT_EQ(result.err, "");
}

TEST_F(CliTest, RootHelpHasTheAccountGroupAndTheGlobalFlags)
{
    const auto result = run({});
    EXPECT_EQ(result.code, 0);
    // Joining the heading to the first entry pins that agent leads its group, as api leads the
    // ungrouped commands below.
    EXPECT_NE(result.out.find("Company and account\n  agent "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\n  settings    "), std::string::npos);
    EXPECT_NE(result.out.find("\nAdditional Commands:\n  api         "), std::string::npos);
    // The trailing space after a flag without a value keeps a longer flag name from matching.
    for (const char* flag : {"--server string", "--company string", "--json ", "--zulu ", "--no-color "})
        EXPECT_NE(result.out.find(flag), std::string::npos) << flag;
    EXPECT_NE(result.out.find("print the server's answer as JSON"), std::string::npos);
    EXPECT_NE(result.out.find("show times in Zulu (UTC) instead of local time"), std::string::npos);
    EXPECT_NE(result.out.find("print without colour"), std::string::npos);
}

TEST_F(CliTest, TheHelpCommandAndFlagShowACommandsHelp)
{
    const auto viaCommand = run({"help", "company", "use"});
    const auto viaFlag = run({"company", "use", "--help"});
    EXPECT_EQ(viaCommand.code, 0);
    EXPECT_EQ(viaCommand.out, viaFlag.out);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(viaCommand.out.rfind("Choose the company that commands work in, by its name or id.", 0), 0u);

    const auto unknown = run({"help", "company", "nope"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err, "kestrove: unknown command \"nope\" for \"kestrove company\"\nSee: kestrove help\n");
}

// Help and --version must succeed without a readable configuration, otherwise a damaged file would
// block them as well. A command that needs the configuration fails with 1 and names the file's
// full path.
TEST_F(CliTest, HelpAndVersionWorkWithABrokenConfiguration)
{
    kestrove::test::writeText(configFolder.path() / "config.json", "{not json");
    EXPECT_EQ(run({"help"}).code, 0);
    const auto version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "kestrove 1.2.3\n");
    const auto broken = run({"company", "list"});
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.err.find((configFolder.path() / "config.json").string()), std::string::npos) << broken.err;
}

TEST_F(CliTest, ArgumentCountsOutsideTheRuleAreUsageErrors)
{
    const auto few = run({"company", "use"});
    EXPECT_EQ(few.code, 2);
    EXPECT_EQ(few.err, "kestrove: Usage: kestrove company use NAME\n");
    const auto many = run({"auth", "status", "extra"});
    EXPECT_EQ(many.code, 2);
    EXPECT_EQ(many.err, "kestrove: Usage: kestrove auth status \n");
    // The counts have to be checked before anything is sent.
    EXPECT_TRUE(server.requests().empty());
}

// A parser error adds the "See:" line, while a wrong number of arguments prints only the usage
// line.
TEST_F(CliTest, ParserMessagesExitTwoWithTheHelpHint)
{
    const auto result = run({"company", "list", "--nope"});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.err, "kestrove: unknown flag: --nope\nSee: kestrove help\n");
}

} // namespace

namespace {

// A run builds only the commands its arguments name, found by the words of the family table: a
// word missing there would make that name or alias an unknown command.
TEST_F(CliTest, EachFamilyIsNamedByExactlyTheWordsOfItsCommand)
{
    auto app = makeApp();
    const auto whole = app->root();
    // The loop below uses one index for both lists, so a difference in length has to stop the test
    // before it reads past the end. The index also ties the order of the families to the order of
    // root's commands.
    ASSERT_EQ(whole->Commands().size(), App::families().size());
    for (std::size_t i = 0; i < App::families().size(); ++i) {
        const App::CommandFamily& family = App::families()[i];
        const Command& built = *whole->Commands()[i];
        // The name comes first and the aliases follow in their declared order. The comparison is
        // exact, so the family's words need the same order.
        std::vector<std::string> words{built.Name()};
        words.insert(words.end(), built.Aliases.begin(), built.Aliases.end());
        EXPECT_EQ(std::vector<std::string>(family.words.begin(), family.words.end()), words) << built.Name();
    }
}

// In {"--company", "task"} the word "task" is a flag's value, although it also names a family. A
// run that took it for a command would build only that family and print a shorter list, so the
// output is compared with the help of the complete tree.
TEST_F(CliTest, RootHelpListsEveryCommandWhateverWordsTheArgumentsHold)
{
    const auto app = makeApp();
    const std::string full = HelpText(*app->root());
    // Guards the reference text: if it lacked commands itself, the comparisons below could pass
    // without proving anything.
    ASSERT_NE(full.find("\n  watch "), std::string::npos) << full;
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {}, {"--json"}, {"--company", "task"}, {"--server", "api", "--json"}, {"--company", "help"}}) {
        const auto result = run(arguments);
        EXPECT_EQ(result.code, 0) << testing::PrintToString(arguments) << result.err;
        EXPECT_EQ(result.out, full) << testing::PrintToString(arguments);
    }
    const auto unknown = run({"--verbose"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err, "kestrove: unknown flag: --verbose\nSee: kestrove help\n");
}

// The expected help comes from the complete tree through the command's main name. The runs reach
// the same command through aliases, with a flag between the words, or through help, and must not
// lose inherited flags or other text.
TEST_F(CliTest, ACommandNamedByAnAliasShowsTheHelpOfTheWholeTree)
{
    const auto app = makeApp();
    const auto whole = app->root();
    const std::string expected = HelpText(*whole->Find("task")->Find("show"));
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"t", "show", "--help"}, {"tasks", "--json", "show", "-h"}, {"help", "task", "show"}}) {
        const auto result = run(arguments);
        EXPECT_EQ(result.code, 0) << arguments.front() << result.err;
        EXPECT_EQ(result.out, expected) << arguments.front();
    }
}

} // namespace
