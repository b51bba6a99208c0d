// watch: Work History as it happens, over the live channel.
#include "internal/cli/Watch.h"

#include "internal/cli/App.h"
#include "internal/cli/Envelopes.h"

#include "Platform/Text.h"

#include "Platform/NlohmannJSON.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace kestrove::cli {

namespace {

// Follows Work History live: a WebSocket tells which Projects changed, and the entries themselves
// are then fetched over HTTP and printed. cableRead runs one thread that receives frames and one
// that times them out, and hands messages singly to the follower through a slot. The watcher
// connects, gathers changes for a moment, fetches what is newer than the last entry seen in each
// Project, and reconnects with growing pauses. interruptScope turns SIGINT and SIGTERM into a
// cancelled context, which is checked after each wait so that Ctrl-C ends the command normally.
constexpr auto readLimit = std::chrono::seconds(12);
constexpr auto dialLimit = std::chrono::seconds(15);
// Counted from the first change of a burst; those that arrive meanwhile join it and share one
// history fetch for each Project.
constexpr auto gathering = std::chrono::milliseconds(400);

// The entries of a history page as the server wrote each.
struct historyTexts {
    // Matched by position with the entries decoded as api::History from the same response, so
    // --json can print the server's own text.
    std::vector<api::RawJSON> entries;
};
BOOST_DESCRIBE_STRUCT(historyTexts, (), (entries))

} // namespace

// A set iterates in ascending order, so the ids come out sorted and without duplicates.
std::vector<std::int64_t> keysOf(const std::set<std::int64_t>& ids)
{
    return {ids.begin(), ids.end()};
}

// Drops the blanks between tokens and leaves everything else as it was: { "a": "x y" } becomes
// {"a":"x y"}. Parsing and dumping would instead sort the keys, as nlohmann::json does by default.
// Text that isn't valid JSON gives an empty string, which print() takes as nothing to write.
std::string compactJSON(std::string_view text)
{
    if (!nlohmann::json::accept(text)) return {};
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            out += c;
            // The character after a backslash is passed over, so an escaped quote doesn't end the
            // string. After two backslashes the flag is clear again, and a following quote does
            // end it.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (c == '"') inString = true;
        out += c;
    }
    return out;
}

// A frame that can't be decoded gives nullopt instead of an exception, so one odd frame doesn't
// end the connection.
std::optional<cableMessage> readCableMessage(std::string_view frame)
{
    cableMessage message;
    try {
        api::Unmarshal(frame, message);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return message;
}

// Decodes the payload carried inside a channel message. Without a Project id there is no history
// to fetch, so such a payload counts as no change; a missing Task id is accepted.
std::optional<cableChange> readCableChange(const cableMessage& message)
{
    cableChange change;
    try {
        api::Unmarshal(message.message.text, change);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!change.projectID) return std::nullopt;
    return change;
}

// The live channel.

std::unique_ptr<platform::WebSocketClient> cableOpen(const api::Context& ctx, const api::Client& client,
                                                     std::int64_t companyID)
{
    std::string url = client.Server;
    // Replacing just these four letters covers both schemes: http becomes ws, and https becomes
    // wss because its s stays.
    if (const auto at = url.find("http"); at != std::string::npos) url.replace(at, 4, "ws");
    url += "/cable";
    platform::WebSocketOptions options;
    options.connectTimeout = dialLimit;
    options.closeTimeout = std::chrono::seconds(1);
    auto socket = platform::WebSocketClient::connect(url, {{"Authorization", "Bearer " + client.Token}}, options, ctx);
    // The identifier travels as a string that itself holds JSON, hence the two dumps, one inside
    // the other.
    const nlohmann::json identifier = {{"channel", "WorkspaceChannel"}, {"company_id", companyID}};
    const nlohmann::json subscribe = {{"command", "subscribe"}, {"identifier", identifier.dump()}};
    try {
        // A failed send closes the socket before the exception goes on, and listen() then reports
        // the attempt as not live.
        socket->sendText(subscribe.dump());
    } catch (...) {
        socket->close(1000);
        throw;
    }
    return socket;
}

// Starts two threads that share the state under mutex_ and signal each change through changed_.
// The socket is held by reference, so it has to outlive this object.
cableRead::cableRead(const api::Context& ctx, platform::WebSocketClient& socket)
    : socket_(socket), stop_(platform::Cancellation::make())
{
    // Ending the context ends the reader and wakes the follower.
    if (ctx) parent_ = std::make_unique<platform::CancellationScope>(ctx, [this] { wake(); stop_->cancel(); });
    // Sleeps without a limit while no read is pending, since a frame waiting to be taken has no
    // deadline.
    watchdog_ = std::thread([this] {
        std::unique_lock guard(mutex_);
        while (!stopped_) {
            if (!readDeadline_) {
                changed_.wait(guard);
                continue;
            }
            const auto deadline = *readDeadline_;
            // Cancels only if the deadline it slept on is still the current one. Suppose a read
            // due at second 12 ends at second 3 and the next begins at once: the deadline is now
            // 15, the comparison fails and the loop waits afresh.
            if (changed_.wait_until(guard, deadline) == std::cv_status::timeout && readDeadline_ == deadline &&
                readCancel_) {
                readCancel_->cancel();
                readDeadline_.reset();
            }
        }
    });
    reader_ = std::thread([this] { read(); });
}

cableRead::~cableRead()
{
    stop();
}

// The flag is set under the lock so that a thread about to wait can't miss it, and cancelling
// stop_ then reaches a receive in progress. Joining comes last, because both threads need these
// signals to finish. Calling it twice does no harm: the joins are skipped once done.
void cableRead::stop()
{
    {
        std::lock_guard guard(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }
    stop_->cancel();
    parent_.reset();
    if (reader_.joinable()) reader_.join();
    if (watchdog_.joinable()) watchdog_.join();
}

// Receives until stopped or failed, with a fresh cancellation and deadline for each frame. Any
// frame restarts the limit, pings and unreadable ones included, so it measures silence on the
// channel rather than the lack of news.
void cableRead::read()
{
    while (true) {
        platform::WebSocketMessage frame;
        auto cancel = platform::Cancellation::make();
        {
            // Token and deadline change under one lock, so the watchdog can't pair the deadline of
            // this read with the token of the last.
            std::lock_guard guard(mutex_);
            if (stopped_) return;
            readCancel_ = cancel;
            readDeadline_ = std::chrono::steady_clock::now() + readLimit;
            changed_.notify_all();
        }
        try {
            // Links stop() to this read's own token, so a receive can be ended either by the
            // watchdog or by the whole reader stopping.
            platform::CancellationScope chained(stop_, [cancel] { cancel->cancel(); });
            frame = socket_.receive(cancel);
        } catch (...) {
            std::lock_guard guard(mutex_);
            readDeadline_.reset();
            // Stored and never cleared: once the slot is empty, every later next() returns this
            // error.
            if (!error_) error_ = std::current_exception();
            changed_.notify_all();
            return;
        }
        std::optional<cableMessage> message = readCableMessage(frame.data);
        if (!message) continue;
        std::unique_lock guard(mutex_);
        // Cleared before the wait below, so a follower that is slow to print isn't mistaken for a
        // silent server.
        readDeadline_.reset();
        slot_ = std::move(message);
        changed_.notify_all();
        // Handed over only when taken: the follower sets the pace.
        changed_.wait(guard, [this] { return !slot_ || stopped_; });
        if (stopped_) return;
    }
}

// Blocks until there is something to report. A message goes before an error, so the last frame
// received isn't lost when the connection fails, and both go before a wake, which stays set until
// its turn comes.
cableRead::Event cableRead::next()
{
    std::unique_lock guard(mutex_);
    changed_.wait(guard, [this] { return slot_ || error_ || woken_ || stopped_; });
    Event event;
    if (slot_) {
        event.message = std::move(slot_);
        // A moved-from optional still counts as filled, so it has to be reset for the reader to
        // see that the slot is free.
        slot_.reset();
        changed_.notify_all();
    } else if (error_) {
        event.error = error_;
    } else {
        // A stopped reader with nothing else to report also ends up here, so the caller is never
        // left waiting.
        event.woken = true;
        woken_ = false;
    }
    return event;
}

void cableRead::wake()
{
    std::lock_guard guard(mutex_);
    woken_ = true;
    changed_.notify_all();
}

// Interrupts.

namespace {

// Global because a signal handler gets no context of its own. The descriptor is -1 whenever no
// scope has handlers installed.
std::atomic<int> signalPipe{-1};
std::atomic<bool> interrupted{false};
std::atomic<bool> scopeActive{false};
struct sigaction previousInt{};
struct sigaction previousTerm{};

// Runs in signal context, where only async-signal-safe work is allowed. It therefore sets a flag
// and writes one byte, and leaves cancelling to the listener thread.
extern "C" void onInterrupt(int)
{
    interrupted.store(true);
    const int fd = signalPipe.load();
    if (fd >= 0) {
        const char byte = 's';
        [[maybe_unused]] auto ignored = ::write(fd, &byte, 1);
    }
}

} // namespace

// Makes a context that ends with the parent or on an interrupt. Handlers belong to the process, so
// only one scope at a time installs them; a second one, or one whose pipe can't be made, still
// follows its parent.
interruptScope::interruptScope(const api::Context& parent) : context_(platform::Cancellation::make())
{
    if (parent) {
        auto child = context_;
        parent_ = std::make_unique<platform::CancellationScope>(parent, [child] { child->cancel(); });
    }
    bool expected = false;
    if (!scopeActive.compare_exchange_strong(expected, true)) return;
    int fds[2];
    if (::pipe(fds) != 0) {
        scopeActive = false;
        return;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    interrupted = false;
    // The pipe is published before the handlers are installed, so a signal that comes right after
    // finds it ready.
    signalPipe = fds[1];
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previousInt);
    ::sigaction(SIGTERM, &action, &previousTerm);
    installed_ = true;
    auto context = context_;
    const int readEnd = fds[0];
    listener_ = std::thread([context, readEnd] {
        char byte = 0;
        // The byte 's' stands for a signal and cancels the context; 'q' comes from the destructor
        // and ends the loop. The thread holds its own reference to the context.
        while (::read(readEnd, &byte, 1) == 1) {
            if (byte == 's') context->cancel();
            else break;
        }
        ::close(readEnd);
    });
}

interruptScope::~interruptScope()
{
    // The order matters: the old handlers come back first, then the descriptor is withdrawn, then
    // 'q' ends the listener. The write end is closed only after the join, and scopeActive is
    // released last so that a new scope finds everything put back.
    if (installed_) {
        ::sigaction(SIGINT, &previousInt, nullptr);
        ::sigaction(SIGTERM, &previousTerm, nullptr);
        const int writeEnd = signalPipe.exchange(-1);
        const char byte = 'q';
        [[maybe_unused]] auto ignored = ::write(writeEnd, &byte, 1);
        listener_.join();
        ::close(writeEnd);
        interrupted = false;
        scopeActive = false;
    }
    parent_.reset();
}

// Looks at the flag as well as the context, so the answer is right even if the listener thread
// hasn't yet read its byte.
bool interruptScope::ended()
{
    if (installed_ && interrupted.load()) context_->cancel();
    return context_->isCancelled();
}

// The follower.

class watcher {
public:
    watcher(App& app, api::Client client, std::int64_t companyID, bool oneProject, interruptScope& interrupts)
        : app_(app), client_(std::move(client)), companyID_(companyID), oneProject_(oneProject),
          interrupts_(interrupts)
    {
    }

    // Project ids with their keys. The command fills it before run(); when the whole company is
    // followed, listen() adds Projects that turn up later.
    std::map<std::int64_t, std::string> followed;

    // Records the newest entry as already seen, so only what comes after it is printed. A Project
    // without history starts at 0, below any id it will get.
    void mark(const api::Context& ctx, std::int64_t projectID)
    {
        api::History history;
        client_.Get(ctx, ui::Sprintf("projects/%d/history", projectID), {{"limit", "1"}}).Decode(history);
        lastSeen_[projectID] = history.entries.empty() ? 0 : history.entries.front().id;
    }

    // Listens, and reconnects after each drop, until an interrupt or an exitError, which is
    // returned as final. Every other failure leads to another try.
    std::exception_ptr run(const api::Context& ctx)
    {
        auto wait = std::chrono::seconds(1);
        while (true) {
            auto [live, error] = listen(ctx);
            if (interrupts_.ended()) return cancelled();
            try {
                // Rethrowing is how the type of a stored exception is tested. That needs a
                // non-null pointer, so every return of listen() has to carry an exception.
                std::rethrow_exception(error);
            } catch (const exitError&) {
                return error;
            } catch (...) {
            }
            // The pauses run 1, 2, 4, 8, 16 and 32 seconds and then stay at 32, because doubling
            // stops once 30 is passed. A connection that was confirmed starts the series again at
            // 1.
            if (live) wait = std::chrono::seconds(1);
            app_.note("The live channel dropped. Reconnecting in %s.", std::to_string(wait.count()) + "s");
            app_.IO.Err->flush();
            app_.sleep(wait, ctx);
            if (interrupts_.ended()) return cancelled();
            // Entries recorded while the channel was down sent no message here, so each followed
            // Project is fetched once, with no Tasks named.
            for (const auto& [projectID, key] : std::map(followed)) catchUp(ctx, projectID, {});
            if (wait < std::chrono::seconds(30)) wait *= 2;
        }
    }

private:
    static std::exception_ptr cancelled() { return std::make_exception_ptr(api::CanceledError()); }

    // A failed fetch is noted and following goes on. lastSeen_ moves only as entries are printed,
    // so a later fetch can still bring what this one missed.
    void catchUp(const api::Context& ctx, std::int64_t projectID, const std::vector<std::int64_t>& tasks)
    {
        try {
            show(ctx, projectID, tasks);
        } catch (const std::exception& failure) {
            if (!interrupts_.ended()) {
                app_.note("%s", failure.what());
                app_.IO.Err->flush();
            }
        }
    }

    // Runs one connection to its end and returns whether the subscription was confirmed, along
    // with the reason it ended.
    std::pair<bool, std::exception_ptr> listen(const api::Context& ctx)
    {
        std::unique_ptr<platform::WebSocketClient> socket;
        try {
            socket = cableOpen(ctx, client_, companyID_);
        } catch (...) {
            return {false, std::current_exception()};
        }
        // Every way out closes the socket, then ends the reader and the timer, in that order.
        auto session = platform::Cancellation::make();
        std::thread timer;
        std::uint16_t closing = 1001;
        std::optional<cableRead> reader;
        struct Ending {
            std::function<void()> run;
            ~Ending() { run(); }
        } ending{[&] {
            socket->close(closing);
            session->cancel();
            // The timer thread holds a plain pointer to the reader, so it is joined before the
            // reader is destroyed. Cancelling the session first cuts its sleep short.
            if (timer.joinable()) timer.join();
            reader.reset();
        }};
        reader.emplace(ctx, *socket);

        bool live = false;
        bool timing = false;
        std::map<std::int64_t, std::set<std::int64_t>> pending;
        while (true) {
            cableRead::Event event = reader->next();
            // Checked before the event itself: an ended context wakes the reader and may also
            // break its receive, and neither should pass for news or a dropped channel.
            if (interrupts_.ended()) {
                closing = 1000;
                return {live, cancelled()};
            }
            if (event.error) return {live, event.error};
            if (event.woken) {
                // A wake counts only while a burst is being gathered. Changes to Tasks 7 and 9 of
                // Project 3 within that time end as one catchUp for 3 with both ids.
                if (!timing) continue;
                timing = false;
                if (timer.joinable()) timer.join();
                for (const auto& [projectID, tasks] : pending) catchUp(ctx, projectID, keysOf(tasks));
                pending.clear();
                continue;
            }
            const cableMessage& message = *event.message;
            const std::string& type = message.type;
            if (type == "ping" || type == "welcome") continue;
            if (type == "confirm_subscription") {
                live = true;
                continue;
            }
            if (type == "reject_subscription")
                return {live, std::make_exception_ptr(
                                  exitError(5, "Kestrove refused the live channel for this company."))};
            if (type == "disconnect") {
                if (message.reason == "unauthorized") return {live, std::make_exception_ptr(signedOut())};
                return {live, std::make_exception_ptr(std::runtime_error("the server closed the live channel"))};
            }
            const std::optional<cableChange> change = readCableChange(message);
            if (!change) continue;
            const std::int64_t projectID = *change->projectID;
            // With a single Project chosen, changes elsewhere are ignored. Otherwise the new
            // Project is followed from 0, so its first fetch prints every entry on the page.
            if (!followed.contains(projectID)) {
                if (oneProject_) continue;
                followed[projectID] = "";
                lastSeen_[projectID] = 0;
            }
            // The entry is made even when the change names no Task, so the Project's history is
            // still fetched.
            auto& tasks = pending[projectID];
            if (change->taskID) tasks.insert(*change->taskID);
            if (!timing) {
                timing = true;
                // The last timer may have finished but still be joinable, and assigning over a
                // joinable std::thread ends the program.
                if (timer.joinable()) timer.join();
                cableRead* waker = &*reader;
                timer = std::thread([this, session, waker] {
                    app_.sleep(gathering, session);
                    if (!session->isCancelled()) waker->wake();
                });
            }
        }
    }

    // Prints the entries newer than the last one seen, oldest first, then a line for each changed
    // Task that got none.
    void show(const api::Context& ctx, std::int64_t projectID, const std::vector<std::int64_t>& tasks)
    {
        const api::Response response =
            client_.Do(ctx, "GET", ui::Sprintf("projects/%d/history", projectID), {{"limit", "50"}});
        api::History history;
        response.Decode(history);
        historyTexts raw;
        response.Decode(raw);
        std::vector<fresh> news;
        // Read once before the loop, as lastSeen_ rises while entries are printed. With 40 seen
        // and a page of 43, 42, 40, the output is 42, then 43.
        const std::int64_t seen = lastSeen_[projectID];
        for (std::size_t i = 0; i < history.entries.size(); ++i) {
            if (history.entries[i].id > seen)
                news.push_back({history.entries[i], i < raw.entries.size() ? raw.entries[i].text : std::string()});
        }
        std::stable_sort(news.begin(), news.end(),
                         [](const fresh& a, const fresh& b) { return a.entry.id < b.entry.id; });
        std::set<std::int64_t> withLine;
        for (const auto& item : news) {
            if (item.entry.id > lastSeen_[projectID]) lastSeen_[projectID] = item.entry.id;
            if (item.entry.subject.type == "task") withLine.insert(item.entry.subject.id);
            print(item.json, item.entry);
        }
        // A Task that changed without a new entry had its Discussion changed, which Work History
        // doesn't record. A Task that can't be fetched is skipped and the rest still get their
        // lines.
        for (std::int64_t taskID : tasks) {
            if (withLine.contains(taskID)) continue;
            std::string identifier;
            try {
                identifier = discussionTask(ctx, taskID);
            } catch (const std::exception&) {
                continue;
            }
            std::string line;
            if (app_.flags.json) {
                line = app_.shown(nlohmann::json{{"discussion", true}, {"task", identifier}}.dump()) + "\n";
            } else {
                line = ui::Sprintf("%s  %s  %s\n", app_.IO.Dim(app_.IO.Clock(app_.now())),
                                   app_.IO.Bold(app_.shown(identifier)),
                                   app_.IO.Dim("Its Discussion changed: a question, an answer or a withdrawal."));
            }
            *app_.IO.Out << line << std::flush;
        }
    }

    std::string discussionTask(const api::Context& ctx, std::int64_t taskID);

    // Writes one entry and flushes it at once, so a script reading through a pipe gets each line
    // as it happens.
    void print(const std::string& json, const api::HistoryEntry& entry)
    {
        std::string line;
        if (app_.flags.json) {
            // JSON keeps U+0080-U+009F raw in strings, and a terminal reads them as controls.
            line = app_.shown(compactJSON(json));
            if (line.empty()) return;
            line += '\n';
        } else {
            std::string suffix;
            // Any other attribution adds no remark. An agent's report sent from the command line
            // ends in " (agent-reported) (via the command line)".
            if (entry.attribution == "unconfirmed") suffix = " (unconfirmed)";
            else if (entry.attribution == "agent_reported") suffix = " (agent-reported)";
            else if (entry.attribution == "human_reported") suffix = " (human-reported)";
            if (auto via = entry.details.find("via");
                via != entry.details.end() && via->second.is_string() && via->second.get<std::string>() == "cli")
                suffix += " (via the command line)";
            auto& io = app_.IO;
            line = ui::Sprintf("%s  %s  %s  %s%s\n", io.Dim(io.Clock(entry.occurredAt.Instant())),
                               io.Bold(app_.shown(entry.subject.label)), app_.shown(entry.actor.name),
                               app_.shown(entry.summary), io.Dim(suffix));
        }
        *app_.IO.Out << line << std::flush;
    }

    App& app_;
    api::Client client_;
    std::int64_t companyID_;
    bool oneProject_;
    interruptScope& interrupts_;
    // The highest entry id seen in each Project, by Project id; this is what keeps repeated
    // fetches from printing an entry twice.
    std::map<std::int64_t, std::int64_t> lastSeen_;
};

std::unique_ptr<Command> App::watchCommand()
{
    auto watch = std::make_unique<Command>("watch", "Follow Work History as it happens, across the company or in one Project");
    watch->Long = "Follow what teammates and coding agents do as it happens: each new Work\n"
                  "History entry is printed as it is recorded, over Kestrove's live channel.\n"
                  "Press Ctrl-C to stop.\n"
                  "\n"
                  "With --json each entry is printed as one line of JSON, for a script to read.";
    watch->Example = "  kestrove watch\n"
                     "  kestrove watch -p KV\n"
                     "  kestrove watch --json | jq -r .summary";
    watch->Args = args(0, 0, "");
    auto& only = watch->StringFlag("project", "p", "", "only this Project");
    watch->Run = [this, &only](Command& command, const std::vector<std::string>&) {
        // Comes first so that the requests below use its context and Ctrl-C can end them too.
        interruptScope interrupts(command.Context());
        const api::Context& ctx = interrupts.context();
        const api::Client client = api(ctx);
        const api::CompanyRef company = currentCompany(ctx);
        ProjectsEnvelope listed;
        client.Get(ctx, "projects").Decode(listed);

        watcher follower(*this, client, company.id, !only.empty(), interrupts);
        for (const auto& project : listed.projects) {
            // Keys are compared without regard to case, so "-p kv" finds KV; with no --project,
            // every listed Project is followed.
            if (only.empty() || platform::lowercased(project.key) == platform::lowercased(only))
                follower.followed[project.id] = project.key;
        }
        if (!only.empty() && follower.followed.empty())
            throw usagef("There is no Project %s that you can see.", only);
        for (const auto& [projectID, key] : follower.followed) follower.mark(ctx, projectID);
        note("Following %s. Press Ctrl-C to stop.", only.empty() ? company.name : platform::uppercased(only));
        IO.Err->flush();

        const std::exception_ptr ending = follower.run(ctx);
        // After an interrupt the command returns normally. Any other ending is rethrown for the
        // caller to report.
        if (interrupts.ended()) return;
        std::rethrow_exception(ending);
    };
    return watch;
}

// Looks the Task up by its id in decimal, because a change message brings only the number while
// people know the Task by its identifier. An exception passes to show(), which skips that Task.
std::string watcher::discussionTask(const api::Context& ctx, std::int64_t taskID)
{
    return app_.fetchTask(ctx, std::to_string(taskID)).first.identifier;
}

} // namespace kestrove::cli
