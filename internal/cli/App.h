#pragma once

#include "internal/api/Client.h"
#include "internal/api/CompanyRef.h"
#include "internal/api/Person.h"
#include "internal/api/Project.h"
#include "internal/api/Response.h"
#include "internal/cli/Command.h"
#include "internal/cli/Errors.h"
#include "internal/cli/Tasks.h"
#include "internal/config/Config.h"
#include "internal/ui/Format.h"
#include "internal/ui/IO.h"

#include "Platform/Process.h"
#include "Platform/Time.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrove::api {
struct Overview;
struct Inbox;
struct InboxItem;
struct DecisionRequest;
struct KnowledgeItem;
struct Transcript;
} // namespace kestrove::api

namespace kestrove::cli {

struct brief;
struct calendarAnswer;
struct calendarTask;
struct calendarMark;
struct inboxAction;

using Context = api::Context;

struct ImportPreview;

// The repository link file ".kestrove.json" of a working folder or one of its parents.
struct RepoLink {
    std::string project;  // a Project key
    std::string company;  // a company name or id; empty when the file names none
    std::filesystem::path folder;
};

// Reads ".kestrove.json" in this folder alone; none when it is missing, unreadable, not JSON or
// names no Project.
std::optional<RepoLink> readRepoLink(const std::filesystem::path& folder);

// A person named by an argument.
struct PersonChoice {
    std::int64_t id = 0;
    std::string name;  // as shown: "you" for "me", the digits as typed, else the person's name
    std::string initials;
    std::string kind;
};

// The flags every command takes.
struct GlobalFlags {
    std::string server;
    std::string company;
    bool json = false;
    bool zulu = false;
    bool noColor = false;
};

// The context of one run of the tool: its streams, environment, hooks, flags, configuration and
// what the run has already fetched. Commands take everything from here, so tests run them
// in-process against a fake server.
class App {
public:
    explicit App(ui::IO io);
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    ui::IO IO;
    std::string Version;
    // The network client of every API client; null gives each its own with a 60-second limit.
    std::shared_ptr<api::HTTPClient> HTTP;
    // Environment lookup; without one every variable reads as unset.
    std::function<std::string(std::string_view)> Getenv;
    // The working folder at start.
    std::filesystem::path Dir;
    // Opens an address in the browser; throws when it cannot.
    std::function<void(const std::string& url)> OpenURL;
    // Waits; without one the system clock is used.
    std::function<void(std::chrono::milliseconds)> Sleep;
    // The running executable's absolute path; throws when unknown.
    std::function<std::filesystem::path()> Executable;
    // Starts the tool's own executable with these arguments, detached; throws when it cannot.
    std::function<void(const std::vector<std::string>& args)> Spawn;
    // As Spawn, for a command that ends right after (the hook): the program stays this process's
    // child until then, and starts sooner; with the process id of a git push under way (else 0),
    // once that push has ended. Without one, Spawn.
    std::function<void(const std::vector<std::string>& args, std::int64_t gitPID)> SpawnBeforeExit;
    // This computer's name; without one the host name is used.
    std::function<std::string()> ComputerName;
    // Runs a program (git); without one platform::runProcess.
    std::function<platform::ProcessResult(const platform::ProcessOptions&)> RunProcess;

    GlobalFlags flags;
    config::Config Cfg;
    bool CfgLoaded = false;

    // Parses the arguments (without the program's name), runs the command and gives the exit
    // code; a failure is reported on standard error.
    int Run(const std::vector<std::string>& arguments);

    // A command under the root: how it is built, its help group (none when empty) and every word
    // that names it (its name, then its aliases).
    struct CommandFamily {
        std::unique_ptr<Command> (App::*build)();
        std::string_view group;
        std::vector<std::string_view> words;
    };
    // Every command under the root, in the tree's order.
    static const std::vector<CommandFamily>& families();

    // The whole command tree.
    std::unique_ptr<Command> root();
    // The tree with only the commands that the arguments name, so that a run builds and parses
    // no more than it can reach; `whole` tells whether every command is in it, as the help
    // command and a "--name=" argument need. A run that comes to the root itself needs the whole
    // tree as well, for its help.
    std::unique_ptr<Command> rootFor(const std::vector<std::string>& arguments, bool& whole);
    // The start-up step of every command whose own does not replace it: loads the
    // configuration, applies Zulu time and --no-color.
    void prepare(Command& command);

    // An environment variable through Getenv; empty when unset.
    std::string env(std::string_view name) const;
    // Reads the configuration file unless it is loaded already; throws config::Error.
    void loadConfig();
    void saveConfig();
    // --server, KESTROVE_SERVER, the configuration's server, else the default; normalised.
    std::string server();
    // The stored account of the current server, or nullptr.
    config::Account* account();
    // "kestrove-cli/<version> (<os>; <arch>)".
    std::string userAgent() const;

    // The session's client, made once a run: KESTROVE_TOKEN, else the stored account's token
    // (without one the signed-out error); the company resolved by companyFor with the repository
    // link's company. A failure to resolve the company leaves no client.
    api::Client& api(const Context& ctx);
    // A client of the session that names no company: for the account's own requests.
    api::Client accountClient();
    // A company's id as text: --company, else KESTROVE_COMPANY, else `given`. Digits stand as
    // they are; a name is matched in any case among the stored companies, else picked among GET
    // companies. With nothing given, the stored account's chosen company, else empty.
    std::string companyFor(const Context& ctx, std::string_view given);

    // The repository link of the working folder or its nearest parent that has one; read once.
    std::optional<RepoLink> repoLink();
    // The explicit key, else KESTROVE_PROJECT, else the link's Project, else the only Project.
    std::string projectKey(const Context& ctx, std::string_view explicitKey);
    // The whole Project, from this run's cache or GET projects/<key>.
    api::Project project(const Context& ctx, std::string_view keyOrID);
    void rememberProject(std::string_view name, const api::Project& project);
    // The Task the first argument names (normalised), else the Task of the git branch in a
    // linked repository; else a usage error.
    std::string taskRef(const Context& ctx, const std::vector<std::string>& args);
    // The signed-in user's id.
    std::int64_t me(const Context& ctx);
    // "me", an id, or a name picked among the Project's members (or the company's people when
    // `project` is null).
    PersonChoice person(const Context& ctx, const api::Project* project, std::string_view text);
    // The company the session works in (GET companies, which also refreshes the stored list).
    api::CompanyRef currentCompany(const Context& ctx);

    // Fails with exit code 4 "%s needs a person at the terminal." unless input and error are
    // terminals.
    void needTerminal(std::string_view what);
    // Asks the question at a terminal; anything but yes fails, and without a terminal it fails
    // with exit code 4.
    void confirmPerson(std::string_view what, std::string_view question);
    // The argument, or for "-" all of standard input without its trailing newlines.
    std::string text(std::string_view argument);
    // The body indented by two blanks with a final newline; a body that does not parse is written
    // unchanged; a blank one prints nothing.
    void printJSON(std::string_view body);
    // Under --json the response's body, else the command's own printer.
    void answer(const api::Response& response, const std::function<void()>& printer);

    template <typename... Args>
    void say(std::string_view format, const Args&... args)
    {
        *IO.Out << ui::Sprintf(format, args...) << '\n';
    }
    // A dim line on standard error; its arguments may be the server's.
    template <typename... Args>
    void note(std::string_view format, const Args&... args)
    {
        *IO.Err << IO.Dim(shownOnError(ui::Sprintf(format, args...))) << '\n';
    }
    // Server-written text as standard output may show it: without control characters when it is
    // a terminal, unchanged otherwise.
    std::string shown(std::string_view serverText) const;
    // The same for standard error.
    std::string shownOnError(std::string_view serverText) const;

    // Waits through the Sleep hook, or on the system clock; returns early when ctx is raised.
    void sleep(std::chrono::milliseconds duration, const Context& ctx = nullptr);
    platform::Instant now() const { return IO.now(); }
    std::string computerName() const;
    platform::ProcessResult runProcess(const platform::ProcessOptions& options) const;

    // Command families.
    std::unique_ptr<Command> authCommand();
    std::unique_ptr<Command> companyCommand();
    std::unique_ptr<Command> agentCommand();
    std::unique_ptr<Command> settingsCommand();
    std::unique_ptr<Command> apiCommand();
    std::unique_ptr<Command> helpCommand();

    // Status, inbox, brief, calendar and watch commands
    std::unique_ptr<Command> statusCommand();
    std::unique_ptr<Command> inboxCommand();
    std::unique_ptr<Command> briefCommand();
    std::unique_ptr<Command> calendarCommand();
    std::unique_ptr<Command> watchCommand();
    // The overview page of GET overview.
    void printOverview(const api::Overview& overview);
    // A relative day: the clock time today, "yesterday", a weekday within the week, else the date.
    std::string since(platform::Instant time);
    void printBrief(const brief& daily);
    // Today's calendar day on the user's clock (UTC under --zulu).
    std::chrono::sys_days today();
    std::pair<std::chrono::sys_days, std::chrono::sys_days> calendarRange(const std::vector<std::string>& arguments,
                                                                          std::string_view dayFlag);
    // The time-zone name sent with calendar requests; empty when none is known.
    std::string zoneName();
    // "Fri 20 Nov", with the year outside today's year and " · today" on today.
    std::string dayHeading(std::string_view day, std::string_view todayText);
    std::string toneWord(std::string_view word);
    std::vector<std::string> markCells(std::string_view kind, const calendarTask& task);
    void printMarks(const std::vector<calendarMark>& marks, std::string_view indent);
    void printCalendarDay(const calendarAnswer& answer, std::chrono::sys_days day, std::string_view only);
    void printCalendarMonth(const calendarAnswer& answer, std::chrono::sys_days first, std::string_view only);
    // The inbox listing: sign, groups by kind, transcripts.
    void printInbox(const api::Inbox& inbox, const std::vector<api::InboxItem>& ordered);
    void printInboxGroup(std::string_view title, const std::vector<api::InboxItem>& items);
    // The ids of Projects by key; an unknown key is "There is no Project %s that you can see.".
    std::vector<std::int64_t> projectIDs(const Context& ctx, const std::vector<std::string>& keys);
    void triage(const Context& ctx, const std::vector<api::InboxItem>& items,
                const std::vector<api::Transcript>& transcripts);
    void printInboxDetail(const api::InboxItem& item);
    bool triageItem(const Context& ctx, const api::InboxItem& item);
    bool triageTranscript(const Context& ctx, const api::Transcript& transcript);
    // Offers the actions until one runs (true) or the person skips (false); stopTriage on "q".
    bool offer(const Context& ctx, const std::vector<inboxAction>& actions, std::string_view identifier);
    // The chosen key, empty for skip; stopTriage on "q".
    std::string choose(const std::vector<std::pair<std::string, std::string>>& choices);
    void viewTask(const Context& ctx, std::string_view identifier);
    // The actions of an item by its kind, sending through this run's API client.
    std::vector<inboxAction> inboxActions(const api::InboxItem& item);
    std::vector<inboxAction> transcriptActions(const api::Transcript& transcript);
    // Task commands
    std::unique_ptr<Command> taskCommand();
    std::unique_ptr<Command> taskListCommand();
    std::unique_ptr<Command> taskShowCommand();
    std::unique_ptr<Command> taskCreateCommand();
    std::unique_ptr<Command> taskEditCommand();
    std::unique_ptr<Command> taskMoveCommand();
    std::unique_ptr<Command> taskStartCommand();
    std::unique_ptr<Command> taskCompleteCommand();
    std::unique_ptr<Command> taskRankCommand();
    std::unique_ptr<Command> taskTakeCommand();
    std::unique_ptr<Command> taskAssignCommand();
    std::unique_ptr<Command> taskReadyCommand();
    std::unique_ptr<Command> taskUnreadyCommand();
    std::unique_ptr<Command> taskBlockCommand();
    std::unique_ptr<Command> taskUnblockCommand();
    std::unique_ptr<Command> taskReportCommand();
    std::unique_ptr<Command> taskDepCommand();
    std::unique_ptr<Command> taskChecklistCommand();
    std::unique_ptr<Command> taskCoOwnerCommand();
    std::unique_ptr<Command> taskAskCommand();
    std::unique_ptr<Command> taskAnswerCommand();
    std::unique_ptr<Command> taskWithdrawCommand();
    std::unique_ptr<Command> taskImageCommand();
    std::unique_ptr<Command> taskFileCommand();
    std::unique_ptr<Command> taskHistoryCommand();
    std::unique_ptr<Command> taskContextCommand();
    std::unique_ptr<Command> taskRestoreWordingCommand();
    // GET tasks/<ref>: the Task and the answer as it came.
    std::pair<api::Task, api::Response> fetchTask(const Context& ctx, std::string_view ref);
    // Digits are the id; any other reference is fetched.
    std::int64_t taskID(const Context& ctx, std::string_view ref);
    // Under --json the answer's body, else the printer's line for the answer's Task.
    void taskResult(const api::Response& response, const TaskPrinter& printer);
    // The printer's line for the answer's Task, whatever --json says.
    void printTaskAnswer(const api::Response& response, const TaskPrinter& printer);
    api::Project projectForTask(const Context& ctx, std::string_view ref);
    // Today in the user's zone, or UTC under Zulu.
    ui::Table taskTable();
    void taskRow(ui::Table& table, const api::TaskSummary& task);
    std::string taskNotes(const api::TaskSummary& task);
    std::string dueNote(const api::TaskSummary& task);
    bool isOverdue(const api::TaskSummary& task);
    // {key: value} indented: the --json output of listings built on the client.
    void printFilteredJSON(std::string_view key, std::string_view valueJSON);
    template <typename T>
    void printFiltered(std::string_view key, const T& value)
    {
        printFilteredJSON(key, api::Marshal(value));
    }
    void printTask(const api::Task& task);
    std::string standing(const api::Task& task);
    std::string readinessLine(const api::Readiness& readiness);
    std::string confidenceLine(const api::Confidence& confidence);
    // A titled text block, wrapped and indented; a blank text prints nothing.
    void block(std::string_view heading, std::string_view text);
    void printQuestion(const api::Question& question, std::string_view indent);
    // Pages a Work History path up to the limit and prints it.
    void history(const Context& ctx, std::string_view path, std::int64_t limit, bool withSubject);
    void printHistory(const std::vector<api::HistoryEntry>& entries, bool withSubject);
    // Fetches a file and saves it: "-" to standard output, else to the output path, else under the
    // default name's last element in the working folder, never over a file already there.
    void download(const Context& ctx, std::string_view path, const api::Values& query, std::string_view output,
                  std::string_view defaultName);
    void dateFields(nlohmann::json& body, std::string_view start, std::string_view due, bool noneClears);
    // {} or {"before_task_id"} / {"after_task_id"} from --above and --below.
    nlohmann::json place(const Context& ctx, std::string_view above, std::string_view below);
    void moveTasks(const Context& ctx, const std::vector<std::string>& refs, std::string_view stage,
                   const nlohmann::json& placement);
    api::Dependency dependency(const Context& ctx, std::string_view ref, std::string_view prerequisite);
    api::ChecklistStep checklistStep(const Context& ctx, std::string_view ref, std::string_view number);
    // Full-screen interface
    std::unique_ptr<Command> uiCommand();
    // Runs the full-screen interface until it is quit; needs terminals on all three streams.
    void runUI(const Context& ctx);

    // Recording commands
    std::unique_ptr<Command> setupCommand();
    std::unique_ptr<Command> hookCommand();
    std::unique_ptr<Command> syncCommand();
    std::unique_ptr<Command> checkCommand();
    // Starts a background flush when queued pushes wait, at most once every five minutes.
    void kickFlush(Command& command);
    // The path with "~" for the home folder.
    std::string tilde(const std::string& path) const;
    // The running executable's absolute path.
    std::filesystem::path cliPath();
    // This computer's name for its recording key.
    std::string deviceName();
    // The company's name when the stored account has several companies; else empty.
    std::string companyName(const std::string& companyID);
    // Project and knowledge commands
    std::unique_ptr<Command> knowledgeCommand();
    std::unique_ptr<Command> knowledgeListCommand(std::string& project);
    std::unique_ptr<Command> knowledgeShowCommand();
    std::unique_ptr<Command> knowledgeSearchCommand(std::string& project);
    std::unique_ptr<Command> knowledgeProposeCommand(std::string& project);
    std::unique_ptr<Command> knowledgeSettleCommand(const std::string& verb);
    std::unique_ptr<Command> knowledgeResolveCommand();
    std::unique_ptr<Command> knowledgeSupersedeCommand();
    std::unique_ptr<Command> sourceCommand(std::string& project);
    // "Agreed", "Proposed", ... styled as the status reads; any other status with blanks for "_".
    std::string statusWord(const api::KnowledgeItem& item);
    void printItem(const api::KnowledgeItem& item);
    // The server's [bracketed] matches in bold when colour is on; unchanged otherwise.
    std::string highlight(std::string_view snippet);
    // The entry an entry reference names (GET knowledge/items/<n>).
    api::KnowledgeItem fetchItem(const Context& ctx, std::string_view reference);
    // The id of the passage a reference such as "S4v2·p3" names, among its source's passages.
    std::int64_t passageID(const Context& ctx, std::string_view reference);

    std::unique_ptr<Command> decisionCommand();
    void printDecision(const api::DecisionRequest& request);

    std::unique_ptr<Command> transcriptCommand();
    void printTranscript(const api::Transcript& transcript);
    // The numeric ids of Projects named by key, in order; an unknown one is a usage error.

    std::unique_ptr<Command> projectCommand();
    std::unique_ptr<Command> projectListCommand();
    std::unique_ptr<Command> projectShowCommand();
    std::unique_ptr<Command> projectBoardCommand();
    std::unique_ptr<Command> projectCreateCommand();
    std::unique_ptr<Command> projectEditCommand();
    std::unique_ptr<Command> projectArchiveCommand(bool archive);
    std::unique_ptr<Command> projectMemberCommand();
    std::unique_ptr<Command> projectGuestCommand();
    std::unique_ptr<Command> projectStageCommand();
    std::unique_ptr<Command> projectLabelCommand();
    std::unique_ptr<Command> projectFieldCommand();
    std::unique_ptr<Command> projectHistoryCommand();
    std::unique_ptr<Command> projectExportCommand();
    std::unique_ptr<Command> projectImportCommand();
    std::unique_ptr<Command> projectLinkCommand();
    std::unique_ptr<Command> projectCIKeyCommand();
    void printProject(const api::Project& project);
    void printImport(const ImportPreview& preview, std::string_view key);
    // The key and the member that a person text names on the Project; "%s is not on %s." when
    // that person holds no membership.
    std::pair<std::string, api::ProjectMember> projectMembership(const Context& ctx, std::string_view projectFlag,
                                                                 std::string_view personText);
    std::pair<std::string, api::Label> projectLabel(const Context& ctx, std::string_view projectFlag,
                                                    std::string_view name);
    std::pair<std::string, api::Field> projectField(const Context& ctx, std::string_view projectFlag,
                                                    std::string_view name);
    std::pair<api::Project, api::Deliverable> findProjectDeliverable(const Context& ctx, std::string_view projectFlag,
                                                                     std::string_view text);

    std::unique_ptr<Command> categoryCommand();
    std::unique_ptr<Command> deliverableCommand();
    // The company's categories (GET project_categories), in its order.
    std::vector<api::Category> categories(const Context& ctx);
    std::int64_t categoryID(const Context& ctx, std::string_view name);

private:
    std::unique_ptr<Command> root(const std::function<bool(const CommandFamily&)>& wanted);
    api::Client baseClient(std::string token) const;
    std::vector<api::CompanyRef> fetchCompanies(const Context& ctx, const api::Client& client);
    void rememberCompanies(const std::vector<api::CompanyRef>& companies);
    void readGlobalFlags(const Command& root);

    // Guards everything below: commands may fetch from several threads.
    std::recursive_mutex lock_;
    std::optional<api::Client> client_;
    std::map<std::string, api::Project> projects_;
    std::optional<std::vector<api::Person>> people_;
    bool repoLinkRead_ = false;
    std::optional<RepoLink> repoLink_;
};

// Prints a failed command's error on standard error ("kestrove:", the message, a dim hint; under
// --json a refusal's body instead) and gives its exit code.
int report(App& app, const std::exception_ptr& error);

// The tool's entry: builds the App from the process's environment and runs it.
int Main(int argc, char** argv);

} // namespace kestrove::cli
