#pragma once

// The full-screen interface: one model, changed only by Update on the loop's thread; loads and
// actions run off the loop and hand back closures that the loop applies.
#include "internal/api/Client.h"
#include "internal/api/CompanyRef.h"
#include "internal/api/History.h"
#include "internal/api/Inbox.h"
#include "internal/api/Overview.h"
#include "internal/api/Project.h"
#include "internal/api/Task.h"
#include "internal/cli/Inbox.h"
#include "internal/ui/Keys.h"
#include "internal/ui/Runs.h"

#include "Platform/NlohmannJSON.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrove::cli {

class App;
struct tui;

// One entry of the inbox list: an inbox item or a call transcript, exactly one of the two.
struct waiting {
    std::optional<api::InboxItem> item;
    std::optional<api::Transcript> transcript;
};

// The item's key, or "transcript-" and the transcript's id.
std::string waitingKey(const waiting& entry);
// The index held inside a list of `length`: below the length, never below 0.
int clamp(int index, int length);

struct Cmd;
// A step run on the loop with the model.
using Apply = std::function<Cmd(tui&)>;

struct bootMsg {
    std::optional<api::CompanyRef> company;
    std::int64_t me = 0;
    std::exception_ptr err;
};
struct loadedMsg {
    std::exception_ptr err;
    Apply apply;
};
struct doneMsg {
    std::string said;
    std::exception_ptr err;
    Apply after;
};
struct liveMsg {
    bool on = false;
    bool change = false;
};
struct reloadMsg {};
struct sizeMsg {
    int width = 0;
    int height = 0;
};

using Msg = std::variant<ui::Key, sizeMsg, bootMsg, loadedMsg, doneMsg, liveMsg, reloadMsg>;

// A deferred step the loop runs off its thread; it yields at most one message. The name says
// what it is, for tests and for reading.
struct Job {
    std::string name;
    std::function<std::optional<Msg>()> run;
};

// What Update asks the loop to do next: jobs to run at once, or the end of the run.
struct Cmd {
    std::vector<Job> jobs;
    bool quit = false;

    explicit operator bool() const { return quit || !jobs.empty(); }
    std::vector<std::string> names() const;
};

Cmd batch(std::vector<Cmd> commands);
Cmd quitCmd();

// Live changes from the follow to the loop: a bounded queue whose waits end when the run does.
class liveChannel {
public:
    liveChannel(api::Context ctx, std::size_t capacity);
    ~liveChannel();
    liveChannel(const liveChannel&) = delete;
    liveChannel& operator=(const liveChannel&) = delete;

    // Waits for room; false when the run ended first.
    bool send(liveMsg message);
    // Waits for a message; none when the run ended first.
    std::optional<liveMsg> receive();

private:
    api::Context ctx_;
    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<liveMsg> queue_;
    bool ended_ = false;
    std::uint64_t callback_ = 0;
};

struct prompt {
    std::string label;
    ui::TextInput input;
    bool confirm = false;
    bool optional = false;
    std::function<Cmd(const std::string&)> submit;
};

struct menu {
    std::string title;
    std::vector<std::string> options;
    int cursor = 0;
    std::function<Cmd(int)> choose;
};

struct paletteEntry {
    std::string label;
    std::string hint;
    Apply run;
};

struct palette {
    ui::TextInput input;
    std::vector<paletteEntry> entries;
    int cursor = 0;

    std::vector<paletteEntry> matches() const;
};

// The screens, numbered as the tabs step through them.
enum screen : int { overviewScreen = 0, inboxScreen = 1, boardScreen = 2, taskScreen = 3 };

// The style set of the interface, built once.
struct tuiStyles {
    ui::Style bar, barGrey, mark, barAccent, liveDot, dim, bold, accent, green, orange, red, selection, rule, key,
        box;
};
const tuiStyles& styles();
// A route colour's hex by its name; none for a name the table lacks.
const std::map<std::string, std::string>& routeColourHex();
// The colour of a route by name, grey for an unknown name.
ui::Colour routeColour(std::string_view name);

// " label " in bold on the route colour.
ui::Line routeBullet(std::string_view label, std::string_view colourName);
// Key and label pairs as one line of hints.
ui::Line keyHints(const std::vector<std::string>& pairs);
// A blank indent followed by a styled text.
ui::Line indented(std::string indent, std::string text, const ui::Style& style);
// Exactly `lines` lines of `width` cells.
ui::Block fit(const ui::Block& text, int width, int lines);

struct tui {
    tui(App& app, api::Client client, api::Context ctx);

    api::Context ctx;
    App& app;
    api::Client client;
    int width = 100;
    int height = 30;
    screen current = overviewScreen;
    screen from = overviewScreen;
    std::optional<api::CompanyRef> company;
    std::int64_t me = 0;
    std::optional<api::Overview> overview;
    std::vector<waiting> inbox;
    std::string projectKey;
    std::optional<api::Project> project;
    std::vector<api::TaskSummary> tasks;
    bool mine = false;
    std::optional<api::Task> task;
    std::optional<api::Project> taskProject;
    std::vector<api::HistoryEntry> history;
    ui::Viewport taskView;
    int overviewCursor = 0;
    int inboxCursor = 0;
    int col = 0;
    std::map<int, int> rows;
    std::int64_t selected = 0;
    std::optional<cli::prompt> prompt;
    std::optional<cli::menu> menu;
    std::optional<cli::palette> palette;
    bool help = false;
    std::string notice;
    std::string noticeTone;
    int busy = 0;
    bool live = false;
    std::shared_ptr<liveChannel> changes;
    bool reloadPending = false;
    std::exception_ptr fatal;
    // No colour is drawn (--no-color or a terminal without colour).
    bool plain = false;
    // Starts the live follow beside the loop; without one the follow is not started.
    std::function<void(std::function<void()>)> beside;
    // The wait of a gathered reload; tests shorten nothing, they read the job's name.
    std::chrono::milliseconds reloadDelay{400};

    // The loop.
    Cmd Init();
    Cmd Update(Msg message);
    ui::Block View() const;

    // Loads and actions.
    Cmd load(std::string name, std::function<Apply(const api::Context&)> loader);
    Cmd loadOverview();
    Cmd loadInbox();
    Cmd loadBoard(std::string key);
    Cmd loadTask(std::string reference);
    Cmd reload();
    Cmd act(std::function<std::string(const api::Context&)> run, Apply after = nullptr);
    Cmd waitLive();
    void follow();
    void explain(const std::exception_ptr& error);

    // Keys, prompts, menus and the palette.
    Cmd key(const ui::Key& message);
    void ask(std::string label, bool optional, std::function<Cmd(const std::string&)> submit);
    void confirm(std::string label, std::function<Cmd()> run);
    Cmd promptKey(const ui::Key& message);
    Cmd menuKey(const std::string& name);
    Cmd paletteKey(const ui::Key& message);
    Cmd chooseProject();
    Cmd openBoard(std::string key);
    Cmd openTask(std::string reference);
    void openPalette();

    // Drawing.
    ui::Line header() const;
    ui::Block footer() const;
    ui::Block menuView() const;
    ui::Block paletteView() const;
    ui::Block helpView() const;
    // An App whose output is captured at a fixed width.
    std::unique_ptr<App> renderer(std::ostream& buffer, int fixedWidth) const;

    // Overview and inbox.
    ui::Block overviewView(int bodyHeight) const;
    Cmd overviewKey(const std::string& name);
    ui::Block inboxView(int bodyHeight) const;
    Cmd inboxKey(const std::string& name);
    ui::Block waitingDetail(const waiting* entry, int width) const;
    std::vector<inboxAction> waitingActions(const waiting& entry) const;
    const waiting* currentWaiting() const;
    Cmd runAction(const waiting& entry, const inboxAction& action);

    // Board.
    std::vector<std::vector<const api::TaskSummary*>> columns() const;
    void placeCursor();
    const api::TaskSummary* selectedTask() const;
    Cmd boardKey(const std::string& name);
    ui::Block boardView(int bodyHeight) const;
    Cmd rank(const api::TaskSummary& subject, const api::TaskSummary& neighbour, std::string field,
             std::string word);
    Cmd newTask();
    Cmd taskAction(const std::string& name, const api::TaskSummary& subject, const api::Project* inProject);
    Cmd moveTask(std::string identifier, api::Stage stage);

    // Task screen.
    void renderTask();
    ui::Block taskScreenView(int bodyHeight) const;
    Cmd taskKey(const ui::Key& message);
    nlohmann::json question(const api::Context& ctx, const api::Project* inProject, const std::string& text) const;
};

} // namespace kestrove::cli
