// The full-screen interface's loop: boot, loads, actions, live follow, keys, prompts, menus and
// the palette.
#include "internal/cli/App.h"
#include "internal/cli/Envelopes.h"
#include "internal/cli/Errors.h"
#include "internal/cli/TUIModel.h"
#include "internal/cli/Watch.h"

#include "Platform/Text.h"

#include <re2/re2.h>

#include <algorithm>
#include <sstream>
#include <thread>

namespace kestrove::cli {

namespace {

// Project keys are compared without regard to case, so "web" from the environment matches "WEB"
// from the server.
bool sameKey(std::string_view a, std::string_view b)
{
    return platform::lowercased(a) == platform::lowercased(b);
}

// Splits on whitespace; runs of blanks give no empty words, and blank text gives an empty list.
std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

} // namespace

// Gives an entry an identity that can be compared across two loads, which loadInbox uses to keep
// the cursor on it. A transcript with id 12 becomes "transcript-12"; an entry holding neither kind
// gives an empty string.
std::string waitingKey(const waiting& entry)
{
    if (entry.item) return entry.item->key;
    if (entry.transcript) return "transcript-" + std::to_string(entry.transcript->id);
    return {};
}

// Brings a cursor into a list: clamp(7, 5) is 4 and clamp(-1, 5) is 0. An empty list also gives 0,
// which is not a valid position there, so callers must check for emptiness before indexing.
int clamp(int index, int length)
{
    if (index >= length) index = length - 1;
    return std::max(index, 0);
}

std::vector<std::string> Cmd::names() const
{
    std::vector<std::string> out;
    for (const auto& job : jobs) out.push_back(job.name);
    if (quit) out.push_back("quit");
    return out;
}

// Joins commands into one, keeping their jobs in order. A single quit among them makes the whole
// batch quit.
Cmd batch(std::vector<Cmd> commands)
{
    Cmd out;
    for (auto& command : commands) {
        for (auto& job : command.jobs) out.jobs.push_back(std::move(job));
        out.quit = out.quit || command.quit;
    }
    return out;
}

Cmd quitCmd()
{
    Cmd command;
    command.quit = true;
    return command;
}

// A bounded queue between follow, which sends, and the waitLive job, which receives. Cancelling
// the context sets ended_ and wakes both sides, so neither stays blocked at shutdown.
liveChannel::liveChannel(api::Context ctx, std::size_t capacity) : ctx_(std::move(ctx)), capacity_(capacity)
{
    if (ctx_) {
        callback_ = ctx_->onCancel([this] {
            std::lock_guard lock(mutex_);
            ended_ = true;
            changed_.notify_all();
        });
        // No callback was registered, so none will come to end the channel; it is marked as ended
        // at once.
        if (callback_ == 0) ended_ = true;
    }
}

liveChannel::~liveChannel()
{
    // The callback holds a pointer to this channel, so it has to be removed before the channel is
    // gone.
    if (ctx_ && callback_) ctx_->removeCallback(callback_);
}

// Blocks while the queue is full. False means the channel has ended, which follow takes as its
// signal to stop.
bool liveChannel::send(liveMsg message)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ended_ || queue_.size() < capacity_; });
    if (ended_) return false;
    queue_.push_back(message);
    changed_.notify_all();
    return true;
}

// Blocks until there is a message or the channel ends. The end is tested first, so messages still
// queued at that point are dropped.
std::optional<liveMsg> liveChannel::receive()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ended_ || !queue_.empty(); });
    if (ended_) return std::nullopt;
    liveMsg message = queue_.front();
    queue_.pop_front();
    // Senders and receivers wait on the same condition variable, so all are woken and each checks
    // its own condition again.
    changed_.notify_all();
    return message;
}

// The parameter ctx has been moved from by the time the channel is built, which is why the channel
// takes this->ctx. That needs ctx to be declared before changes in the class.
tui::tui(App& app, api::Client client, api::Context ctx)
    : ctx(std::move(ctx)), app(app), client(std::move(client)),
      changes(std::make_shared<liveChannel>(this->ctx, 16))
{
    // A starting size for the view, used until the first sizeMsg arrives.
    taskView.Width = 100;
    taskView.Height = 20;
}

// ---- Boot, loads and actions ----

Cmd tui::Init()
{
    // Counts the boot job as running; Update takes it off again when bootMsg arrives. load and act
    // follow the same pairing, so their jobs return a message on failure too.
    ++busy;
    App* owner = &app;
    api::Context run = ctx;
    Cmd command;
    command.jobs.push_back({"boot", [owner, run]() -> std::optional<Msg> {
                                bootMsg message;
                                try {
                                    message.company = owner->currentCompany(run);
                                } catch (...) {
                                    // Without a company there is no point in asking for the user,
                                    // so the job stops here. A failure of the second read also
                                    // sets err, and Update quits on either.
                                    message.company.reset();
                                    message.err = std::current_exception();
                                    return message;
                                }
                                try {
                                    message.me = owner->me(run);
                                } catch (...) {
                                    message.err = std::current_exception();
                                }
                                return message;
                            }});
    return command;
}

// Splits a read in two: loader runs in the job and fetches, and the Apply it returns is run by
// Update with the tui. A loader should therefore capture copies and leave changes to the screen's
// state to its Apply.
Cmd tui::load(std::string name, std::function<Apply(const api::Context&)> loader)
{
    ++busy;
    api::Context run = ctx;
    Cmd command;
    command.jobs.push_back({std::move(name), [loader = std::move(loader), run]() -> std::optional<Msg> {
                                loadedMsg message;
                                try {
                                    message.apply = loader(run);
                                } catch (...) {
                                    // An exception cannot cross from the job to Update by itself,
                                    // so it travels in the message and Update rethrows it.
                                    message.apply = nullptr;
                                    message.err = std::current_exception();
                                }
                                return message;
                            }});
    return command;
}

Cmd tui::loadOverview()
{
    api::Client api = client;
    return load("loadOverview", [api](const api::Context& run) -> Apply {
        api::Overview answer;
        api.Fetch(run, "overview", {}, answer);
        return [answer](tui& m) -> Cmd {
            m.overview = answer;
            m.overviewCursor = clamp(m.overviewCursor, static_cast<int>(answer.projects.size()));
            // Once a Project is chosen, a later load refreshes the list and leaves the choice
            // alone. The code below therefore picks a starting Project, and does so when the key
            // is still empty and there is something to pick.
            if (!m.projectKey.empty() || answer.projects.empty()) return {};
            m.projectKey = answer.projects.front().key;
            const auto link = m.app.repoLink();
            // A repository link wins over KESTROVE_PROJECT, which is not read when a link exists.
            // If the preferred key matches nothing, the first Project stays. With Projects OPS and
            // WEB and a preference of "web", the key becomes "WEB" and the cursor 1.
            const std::string preferred = link ? link->project : m.app.env("KESTROVE_PROJECT");
            for (std::size_t i = 0; i < answer.projects.size(); ++i) {
                if (sameKey(answer.projects[i].key, preferred)) {
                    m.projectKey = answer.projects[i].key;
                    m.overviewCursor = static_cast<int>(i);
                }
            }
            return m.loadBoard(m.projectKey);
        };
    });
}

Cmd tui::loadInbox()
{
    api::Client api = client;
    return load("loadInbox", [api](const api::Context& run) -> Apply {
        api::Inbox answer;
        api.Fetch(run, "inbox", {}, answer);
        std::vector<waiting> entries;
        // Sorted items come first, then the transcripts in the order the server gave them.
        for (auto& item : sortInbox(answer.items)) entries.push_back(waiting{std::move(item), std::nullopt});
        for (auto& transcript : answer.transcripts) entries.push_back(waiting{std::nullopt, std::move(transcript)});
        return [entries = std::move(entries)](tui& m) -> Cmd {
            // The cursor follows the entry and not the position: if a new entry lands above the
            // one at 2, the cursor moves to 3. The key must be read before m.inbox is replaced. If
            // the entry is gone, the clamped old position stands.
            std::optional<std::string> remembered;
            if (const waiting* current = m.currentWaiting()) remembered = waitingKey(*current);
            m.inbox = entries;
            m.inboxCursor = clamp(m.inboxCursor, static_cast<int>(m.inbox.size()));
            if (remembered) {
                for (std::size_t i = 0; i < m.inbox.size(); ++i)
                    if (waitingKey(m.inbox[i]) == *remembered) m.inboxCursor = static_cast<int>(i);
            }
            return {};
        };
    });
}

// Both reads must succeed before anything is applied, so a failure leaves the board on screen as
// it was.
Cmd tui::loadBoard(std::string key)
{
    api::Client api = client;
    App* owner = &app;
    return load("loadBoard", [api, owner, key](const api::Context& run) -> Apply {
        ProjectEnvelope found;
        api.Fetch(run, "projects/" + api::PathEscape(key), {}, found);
        TasksEnvelope listed;
        api.Fetch(run, "projects/" + api::PathEscape(key) + "/tasks", {}, listed);
        owner->rememberProject(key, found.project);
        return [key, project = std::move(found.project), tasks = std::move(listed.tasks)](tui& m) -> Cmd {
            // A board for a Project no longer chosen is dropped.
            if (!sameKey(m.projectKey, key)) return {};
            m.project = project;
            m.tasks = tasks;
            // Comes last because the Project and its Tasks must both be in place before a cursor
            // is put among them.
            m.placeCursor();
            return {};
        };
    });
}

// Reads the Task, up to 20 history entries and the Task's Project, and applies them together, so
// the page never mixes a new Task with old history.
Cmd tui::loadTask(std::string reference)
{
    api::Client api = client;
    App* owner = &app;
    return load("loadTask", [api, owner, reference](const api::Context& run) -> Apply {
        TaskEnvelope found;
        api.Fetch(run, "tasks/" + api::PathEscape(reference), {}, found);
        api::History page;
        api.Fetch(run, "tasks/" + api::PathEscape(reference) + "/history", api::Values{{"limit", "20"}}, page);
        api::Project inProject = owner->project(run, found.task.project.key);
        return [task = std::move(found.task), entries = std::move(page.entries),
                inProject = std::move(inProject)](tui& m) -> Cmd {
            // Worked out before m.task is overwritten. A reread of the same Task keeps the scroll
            // position, while a different one starts at the top.
            const bool same = m.task && m.task->id == task.id;
            m.task = task;
            m.history = entries;
            m.taskProject = inProject;
            m.renderTask();
            if (!same) m.taskView.GotoTop();
            return {};
        };
    });
}

// The Task is reread while its screen is showing. With no Project chosen yet, the board is left to
// loadOverview, which loads it once it has picked one.
Cmd tui::reload()
{
    std::vector<Cmd> parts{loadOverview(), loadInbox()};
    if (!projectKey.empty()) parts.push_back(loadBoard(projectKey));
    if (current == taskScreen && task) parts.push_back(loadTask(task->identifier));
    return batch(std::move(parts));
}

// Runs a change in a job and carries its outcome to Update. run returns the sentence to show on
// success; after is called by Update, with the tui, when run did not throw.
Cmd tui::act(std::function<std::string(const api::Context&)> run, Apply after)
{
    ++busy;
    api::Context context = ctx;
    Cmd command;
    command.jobs.push_back({"act", [run = std::move(run), after = std::move(after), context]() -> std::optional<Msg> {
                                doneMsg message;
                                message.after = after;
                                try {
                                    message.said = run(context);
                                } catch (...) {
                                    message.err = std::current_exception();
                                }
                                return message;
                            }});
    return command;
}

// Takes one message per command. Update issues the next waitLive after each message, which keeps
// one receiver waiting. Once the channel has ended the job gives no message and the chain stops.
Cmd tui::waitLive()
{
    auto channel = changes;
    Cmd command;
    command.jobs.push_back({"waitLive", [channel]() -> std::optional<Msg> {
                                auto message = channel->receive();
                                if (!message) return std::nullopt;
                                return *message;
                            }});
    return command;
}

// Started through beside after boot, this loops until the context is cancelled: connect, read
// events, report the loss, wait, try again. It reaches the interface through the changes channel
// and does not set the tui's state itself.
void tui::follow()
{
    std::chrono::seconds wait(1);
    const std::int64_t companyID = company ? company->id : 0;
    while (!(ctx && ctx->isCancelled())) {
        try {
            auto socket = cableOpen(ctx, client, companyID);
            {
                // The reader works on the socket, so on these paths it is stopped before the
                // socket is closed; keep that order when adding an exit.
                cableRead reader(ctx, *socket);
                while (true) {
                    const auto event = reader.next();
                    if (ctx && ctx->isCancelled()) {
                        reader.stop();
                        socket->close();
                        return;
                    }
                    // An error or a missing message ends this connection but not the following,
                    // which goes on to the retry below.
                    if (event.error || !event.message) break;
                    const auto& type = event.message->type;
                    if (type == "ping" || type == "welcome") continue;
                    if (type == "disconnect" || type == "reject_subscription") break;
                    // A confirmed subscription resets the wait. It then falls through to the send,
                    // so the screens are read again and catch up on what changed while there was
                    // no connection.
                    if (type == "confirm_subscription") {
                        wait = std::chrono::seconds(1);
                    }
                    if (!changes->send(liveMsg{true, true})) {
                        reader.stop();
                        socket->close();
                        return;
                    }
                }
                reader.stop();
            }
            socket->close();
        } catch (...) {
            // A failed attempt is told as "not live" and tried again after the wait.
        }
        // Tells the interface it is no longer live, without asking for a reload.
        if (!changes->send(liveMsg{false, false})) return;
        app.sleep(std::chrono::duration_cast<std::chrono::milliseconds>(wait), ctx);
        if (ctx && ctx->isCancelled()) return;
        // Doubled after the sleep while still under 30, so failed attempts wait 1, 2, 4, 8, 16 and
        // then 32 seconds, and stay at 32.
        if (wait < std::chrono::seconds(30)) wait *= 2;
    }
}

// Turns a job's exception into the notice line by rethrowing it and letting the handlers sort it
// by type. The first matching handler wins, so the general ones must stay below the specific ones.
void tui::explain(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const api::Error& refusal) {
        noticeTone = "attention";
        notice = refusal.Message;
        if (refusal.Code == "company_required") {
            notice += " Choose one with: kestrove company use NAME";
        } else if (refusal.Code == "readiness_required" || refusal.Code == "readiness_reassessment_needed") {
            notice += " Press a to approve readiness.";
        } else if (refusal.Code == "dependencies_unresolved") {
            auto found = refusal.Details.find("prerequisites");
            // Missing details give an empty list, and the extra sentence is then left out.
            const std::string list = found == refusal.Details.end() ? std::string() : detailList(found->second);
            if (!list.empty()) notice += " It waits on " + list + ".";
        }
    } catch (const api::AnswerTooLargeError& tooLarge) {
        // The server was reached: "Offline" would send the user looking at the network.
        noticeTone = "error";
        notice = tooLarge.what();
    } catch (const api::UnreachableError& offline) {
        noticeTone = "error";
        notice = "Offline. " + ui::Sprintf("Couldn't reach %s. Nothing was changed.", offline.Server);
    } catch (const std::exception& other) {
        noticeTone = "error";
        notice = other.what();
    } catch (...) {
        noticeTone = "error";
        notice = "unknown error";
    }
}

// ---- Update ----

Cmd tui::Update(Msg message)
{
    if (auto* pressed = std::get_if<ui::Key>(&message)) return key(*pressed);
    if (auto* boot = std::get_if<bootMsg>(&message)) {
        --busy;
        if (boot->err) {
            fatal = boot->err;
            return quitCmd();
        }
        company = boot->company;
        me = boot->me;
        // Runs after company is set, because follow reads its id as it starts. If beside is empty,
        // nothing follows live changes.
        if (beside) {
            tui* self = this;
            beside([self] { self->follow(); });
        }
        return batch({loadOverview(), loadInbox(), waitLive()});
    }
    if (std::holds_alternative<reloadMsg>(message)) {
        // Cleared before the reads begin, so a change that arrives while they run can schedule
        // another reload.
        reloadPending = false;
        return reload();
    }
    if (auto* size = std::get_if<sizeMsg>(&message)) {
        width = size->width;
        height = size->height;
        taskView.Width = width;
        // Three rows are kept for the rest of the screen: a height of 24 leaves 21 for the Task,
        // and a height of 5 still gives 3.
        taskView.Height = std::max(3, height - 3);
        if (task) renderTask();
        return {};
    }
    if (auto* done = std::get_if<doneMsg>(&message)) {
        --busy;
        // A failed action neither reloads nor runs its after step; the notice is its whole effect.
        if (done->err) {
            explain(done->err);
            return {};
        }
        notice = done->said;
        noticeTone = "positive";
        std::vector<Cmd> parts{reload()};
        if (done->after) parts.push_back(done->after(*this));
        return batch(std::move(parts));
    }
    if (auto* loaded = std::get_if<loadedMsg>(&message)) {
        --busy;
        if (!loaded->err) return loaded->apply ? loaded->apply(*this) : Cmd{};
        // Rethrown just to look at the code. A refused sign-in ends the program with the error
        // kept in fatal; other errors fall through to explain and leave the interface running.
        try {
            std::rethrow_exception(loaded->err);
        } catch (const api::Error& refusal) {
            if (refusal.Code == "unauthenticated") {
                fatal = loaded->err;
                return quitCmd();
            }
        } catch (...) {
        }
        explain(loaded->err);
        return {};
    }
    if (auto* changed = std::get_if<liveMsg>(&message)) {
        live = changed->on;
        std::vector<Cmd> parts{waitLive()};
        // Gathers a burst of changes into one reload: the first starts the timer, and those
        // arriving before it fires find reloadPending set and add nothing.
        if (changed->change && !reloadPending) {
            reloadPending = true;
            auto delay = reloadDelay;
            App* owner = &app;
            api::Context run = ctx;
            Cmd timer;
            timer.jobs.push_back({"reloadTimer", [owner, run, delay]() -> std::optional<Msg> {
                                      owner->sleep(delay, run);
                                      // The sleep may have ended because of cancellation, and then
                                      // no reload should follow.
                                      if (run && run->isCancelled()) return std::nullopt;
                                      return reloadMsg{};
                                  }});
            parts.push_back(std::move(timer));
        }
        return batch(std::move(parts));
    }
    return {};
}

// ---- Keys ----

Cmd tui::key(const ui::Key& message)
{
    const std::string& name = message.name;
    // The order of these checks decides who gets a key. An open prompt, menu or palette takes it
    // before the shortcuts below, so "q" typed into a prompt is text, while ctrl+c quits from
    // anywhere.
    if (name == "ctrl+c") return quitCmd();
    if (prompt) return promptKey(message);
    if (menu) return menuKey(name);
    if (palette) return paletteKey(message);
    // Whatever key closes the help is used up by that and does nothing else.
    if (help) {
        help = false;
        return {};
    }
    // A notice lasts until the next key that gets this far; actions below may then set a new one.
    notice.clear();
    noticeTone.clear();
    // An inbox entry's own "r" or "p" action comes before reload and the Project chooser.
    if (current == inboxScreen && (name == "r" || name == "p")) {
        if (const waiting* entry = currentWaiting()) {
            for (const auto& action : waitingActions(*entry))
                if (action.key == name) return runAction(*entry, action);
        }
    }
    if (name == "q") return quitCmd();
    if (name == "1") return current = overviewScreen, Cmd{};
    if (name == "2") return current = inboxScreen, Cmd{};
    if (name == "3") return current = boardScreen, Cmd{};
    if (name == "tab" || name == "shift+tab") {
        if (current == taskScreen) current = from;
        else current = static_cast<screen>((current + (name == "tab" ? 1 : 2)) % 3);
        return {};
    }
    if (name == "/" || name == ":" || name == "ctrl+k") {
        openPalette();
        return {};
    }
    if (name == "p") return chooseProject();
    if (name == "r" || name == "ctrl+r") {
        notice = "Reading again.";
        noticeTone.clear();
        return reload();
    }
    if (name == "?") {
        help = true;
        return {};
    }
    // The screens get what is left: keys such as "p", "r" and "1" were taken above and do not
    // reach these handlers.
    switch (current) {
    case overviewScreen: return overviewKey(name);
    case inboxScreen: return inboxKey(name);
    case boardScreen: return boardKey(name);
    case taskScreen: return taskKey(message);
    }
    return {};
}

void tui::ask(std::string label, bool optional, std::function<Cmd(const std::string&)> submit)
{
    cli::prompt opened;
    opened.input.Limit = 4000;
    // The label is measured here, before it is moved from below. A screen of 100 with a label of
    // 30 leaves 64 columns for typing, and never fewer than 20.
    opened.input.Width = std::max(20, width - ui::TextWidth(label) - 6);
    opened.label = std::move(label);
    opened.optional = optional;
    opened.submit = std::move(submit);
    prompt = std::move(opened);
}

void tui::confirm(std::string label, std::function<Cmd()> run)
{
    ask(label + " Type y to confirm", false, [run = std::move(run)](const std::string&) { return run(); });
    // ask has just filled prompt, so it can be adjusted here. The limit of 3 leaves room for
    // "yes", which promptKey accepts as well as "y".
    prompt->confirm = true;
    prompt->input.Limit = 3;
}

Cmd tui::promptKey(const ui::Key& message)
{
    if (message.name == "esc") {
        prompt.reset();
        notice = "Cancelled. Nothing was changed.";
        noticeTone.clear();
        return {};
    }
    if (message.name == "enter") {
        const std::string text = platform::trimmed(prompt->input.Value());
        // The prompt is moved out and closed before submit runs. submit may open another prompt,
        // which a reset afterwards would throw away, and the function must outlive the prompt it
        // came from.
        cli::prompt closed = std::move(*prompt);
        prompt.reset();
        if (closed.confirm) {
            const std::string answer = platform::lowercased(text);
            if (answer == "y" || answer == "yes") return closed.submit(text);
            notice = "Not confirmed. Nothing was changed.";
            noticeTone.clear();
            return {};
        }
        // The text was trimmed, so blanks alone count as nothing typed and pass only when the
        // prompt is optional.
        if (!text.empty() || closed.optional) return closed.submit(text);
        notice = "Nothing typed. Nothing was changed.";
        noticeTone.clear();
        return {};
    }
    prompt->input.Update(message);
    return {};
}

Cmd tui::menuKey(const std::string& name)
{
    const int count = static_cast<int>(menu->options.size());
    if (name == "j" || name == "down") {
        menu->cursor = clamp(menu->cursor + 1, count);
    } else if (name == "k" || name == "up") {
        menu->cursor = clamp(menu->cursor - 1, count);
    } else if (name == "q" || name == "esc") {
        menu.reset();
    } else if (name == "enter") {
        // Closed before choose runs, for the same reason as in promptKey: the choice may open a
        // new menu or prompt.
        cli::menu closed = std::move(*menu);
        menu.reset();
        if (count == 0) return {};
        return closed.choose(clamp(closed.cursor, count));
    } else if (!name.empty() && name.size() <= 9 &&
               std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int n = std::stoi(name);
        if (n >= 1 && n <= count) {
            cli::menu closed = std::move(*menu);
            menu.reset();
            return closed.choose(n - 1);
        }
    }
    return {};
}

Cmd tui::chooseProject()
{
    // With fewer than two Projects there is nothing to choose between, so no menu opens.
    if (!overview || overview->projects.size() < 2) return {};
    cli::menu opened;
    opened.title = "Open a Project's board";
    for (std::size_t i = 0; i < overview->projects.size(); ++i) {
        const auto& project = overview->projects[i];
        opened.options.push_back(project.key + "  " + project.name);
        if (project.key == projectKey) opened.cursor = static_cast<int>(i);
    }
    tui* self = this;
    opened.choose = [self](int i) -> Cmd {
        // The overview may have changed while the menu was open: a position past its end
        // names no Project.
        if (!self->overview || i < 0 || i >= static_cast<int>(self->overview->projects.size())) return {};
        return self->openBoard(self->overview->projects[static_cast<std::size_t>(i)].key);
    };
    menu = std::move(opened);
    return {};
}

Cmd tui::openBoard(std::string key)
{
    current = boardScreen;
    // The board already held is shown as it is, without a new read.
    if (sameKey(key, projectKey) && project) return {};
    // Set before loadBoard, whose result is dropped unless it matches projectKey. The old Project,
    // Tasks and cursor are cleared too, so they do not appear under the new key while it loads.
    projectKey = std::move(key);
    project.reset();
    tasks.clear();
    col = 0;
    rows.clear();
    selected = 0;
    return loadBoard(projectKey);
}

Cmd tui::openTask(std::string reference)
{
    // When one Task is opened from another, from keeps the earlier screen, so going back does not
    // lead to the Task screen itself.
    if (current != taskScreen) from = current;
    current = taskScreen;
    // The same Task stays visible while it is read again; another one is cleared, which brings up
    // the placeholder until the load arrives.
    if (!task || task->identifier != reference) task.reset();
    return loadTask(std::move(reference));
}

void tui::openPalette()
{
    cli::palette opened;
    opened.input.Placeholder = "A Task, a Project or a screen";
    opened.input.Width = std::clamp(width - 12, 20, 60);
    auto show = [](screen target) {
        return [target](tui& m) -> Cmd {
            m.current = target;
            return {};
        };
    };
    opened.entries.push_back({"Overview", "where work stands", show(overviewScreen)});
    opened.entries.push_back({"Waiting on you", "the inbox", show(inboxScreen)});
    opened.entries.push_back({"Board", projectKey, show(boardScreen)});
    opened.entries.push_back({"New Task", "capture in " + projectKey, [](tui& m) -> Cmd {
                                  m.current = boardScreen;
                                  return m.newTask();
                              }});
    opened.entries.push_back({"Refresh", "read everything again", [](tui& m) { return m.reload(); }});
    opened.entries.push_back({"Quit", "", [](tui&) { return quitCmd(); }});
    if (overview) {
        for (const auto& project : overview->projects) {
            // The key is copied into the entry, because a reload may replace the overview while
            // the palette is open.
            const std::string key = project.key;
            opened.entries.push_back(
                {project.key + "  " + project.name, "board", [key](tui& m) { return m.openBoard(key); }});
        }
    }
    for (const auto& summary : tasks) {
        const std::string identifier = summary.identifier;
        opened.entries.push_back({summary.identifier + "  " + summary.title, summary.stage.name,
                                  [identifier](tui& m) { return m.openTask(identifier); }});
    }
    palette = std::move(opened);
}

// An entry is kept when its label contains all the typed words, in any order and without regard to
// case: "log web" finds "WEB-12  Fix login". Nothing typed keeps the whole list.
std::vector<paletteEntry> palette::matches() const
{
    const std::string query = platform::trimmed(input.Value());
    const auto terms = words(platform::lowercased(query));
    std::vector<paletteEntry> kept;
    for (const auto& entry : entries) {
        const std::string label = platform::lowercased(entry.label);
        if (std::all_of(terms.begin(), terms.end(),
                        [&](const std::string& term) { return label.find(term) != std::string::npos; }))
            kept.push_back(entry);
    }
    // Matches a letter, one to five more letters or digits, a dash and a number, so "web-12"
    // counts as a Task reference and "w-1" does not.
    static const RE2 reference("^(?i)[a-z][a-z0-9]{1,5}-\\d+$");
    if (RE2::FullMatch(query, reference)) {
        const std::string upper = platform::uppercased(query);
        const bool listed = std::any_of(kept.begin(), kept.end(), [&](const paletteEntry& entry) {
            // The added space stops "WEB-1" from being taken as listed because "WEB-12" is.
            return entry.label.rfind(upper + " ", 0) == 0;
        });
        if (!listed) {
            // Put first, so Enter opens the typed Task even when it is not among those loaded for
            // the board.
            kept.insert(kept.begin(),
                        paletteEntry{upper, "open this Task", [upper](tui& m) { return m.openTask(upper); }});
        }
    }
    return kept;
}

Cmd tui::paletteKey(const ui::Key& message)
{
    const std::string& name = message.name;
    const int count = static_cast<int>(palette->matches().size());
    if (name == "up" || name == "ctrl+p") {
        palette->cursor = clamp(palette->cursor - 1, count);
    } else if (name == "down" || name == "ctrl+n") {
        palette->cursor = clamp(palette->cursor + 1, count);
    } else if (name == "esc") {
        palette.reset();
    } else if (name == "enter") {
        // The matches are copies and outlive the reset. The palette is closed first because the
        // entry may change screens or open something of its own.
        auto found = palette->matches();
        const int at = clamp(palette->cursor, count);
        palette.reset();
        if (!found.empty()) return found[static_cast<std::size_t>(at)].run(*this);
    } else {
        palette->input.Update(message);
        // Typing changes the matches, so the old position would point at an unrelated entry.
        palette->cursor = 0;
    }
    return {};
}

} // namespace kestrove::cli
