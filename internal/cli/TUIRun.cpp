// The `ui` command and the loop that runs the full-screen interface on the terminal.
#include "internal/cli/App.h"
#include "internal/cli/TUIModel.h"
#include "internal/cli/Watch.h"

#include "internal/ui/Screen.h"
#include "internal/ui/Terminal.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

namespace kestrove::cli {

namespace {

// Runs the jobs of commands on threads of their own and hands their messages to the loop.
class loop {
public:
    // The flag is set under the same mutex that next() waits with; otherwise the wake-up could
    // fall between its check and its sleep and be lost.
    explicit loop(const api::Context& ctx)
        : watch_(ctx, [this] {
              std::lock_guard lock(mutex_);
              ended_ = true;
              changed_.notify_all();
          })
    {
    }
    ~loop() { joinAll(); }

    // Called from the reader and from job threads, hence the lock. It never waits for room, as the
    // queue has no limit.
    void post(Msg message)
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(message));
        changed_.notify_all();
    }

    // Starts the jobs; true when the command ends the run.
    bool exec(Cmd command)
    {
        // The thread keeps a pointer to this loop, so the loop must outlive it; the destructor
        // joins for that reason. A job that yields no message posts nothing.
        for (auto& job : command.jobs) start([this, run = std::move(job.run)] {
            if (auto message = run()) post(std::move(*message));
        });
        return command.quit;
    }

    // workers_ has no lock of its own, so start, exec and joinAll belong on one thread. The work
    // must not throw, since an exception leaving a std::thread ends the process.
    void start(std::function<void()> work)
    {
        reap();
        auto& worker = workers_.emplace_back();
        // Stays valid while other workers come and go, because a std::list does not move its
        // elements.
        auto* done = &worker.done;
        worker.thread = std::thread([work = std::move(work), done] {
            work();
            done->store(true);
        });
    }

    // The next message; none once the run's context ended.
    std::optional<Msg> next()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return ended_ || !queue_.empty(); });
        // The end of the run wins over waiting messages; whatever is still queued is dropped.
        if (ended_) return std::nullopt;
        Msg message = std::move(queue_.front());
        queue_.pop_front();
        return message;
    }

    void joinAll()
    {
        for (auto& worker : workers_)
            if (worker.thread.joinable()) worker.thread.join();
        workers_.clear();
    }

private:
    struct worker {
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void reap()
    {
        for (auto it = workers_.begin(); it != workers_.end();) {
            // The flag is the last thing a worker sets, so this join hardly waits and the loop's
            // thread is not held up by running jobs.
            if (it->done.load()) {
                it->thread.join();
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Msg> queue_;
    bool ended_ = false;
    std::list<worker> workers_;
    // Declared last so that the mutex, queue and flag its callback uses exist before it and are
    // destroyed after it.
    platform::CancellationScope watch_;
};

void draw(ui::Terminal& terminal, const tui& model)
{
    ui::Screen grid(model.width, model.height);
    grid.Draw(model.View());
    terminal.Draw(grid);
}

} // namespace

std::unique_ptr<Command> App::uiCommand()
{
    auto command = std::make_unique<Command>("ui", "Open Kestrove full screen: overview, inbox, board and Tasks, updating live");
    command->Long = "Open Kestrove full screen in the terminal: where work stands, what waits on\n"
                    "you, a Project's board and each Task, kept current as teammates and agents\n"
                    "change things. Running kestrove with no command at a terminal opens it too.\n\n"
                    "Press ? inside for the keys.";
    command->Args = args(0, 0, "");
    command->Run = [this](Command& self, const std::vector<std::string>&) { runUI(self.Context()); };
    return command;
}

void App::runUI(const Context& parent)
{
    // Checked before the client is made or the terminal is touched, so a script gets a plain usage
    // error.
    if (!(IO.InTerminal && IO.OutTerminal && IO.ErrTerminal))
        throw usageError("The full-screen interface needs a terminal. In a script, use the commands: kestrove help");
    api::Client client = api(parent);
    const bool plain = flags.noColor;

    interruptScope interrupts(parent);
    const api::Context ctx = interrupts.context();
    std::exception_ptr fatal;
    bool ended = false;
    {
        ui::Terminal terminal(IO.InFd, IO.OutFd, plain, Getenv);
        tui model(*this, client, ctx);
        model.plain = terminal.Plain();
        loop jobs(ctx);
        model.beside = [&jobs](std::function<void()> work) { jobs.start(std::move(work)); };

        std::atomic<bool> stopReading{false};
        std::thread reader([&] {
            while (!stopReading.load()) {
                auto input = terminal.Read();
                // Checked again because the flag may have been set while Read was waiting; input
                // from that moment is discarded.
                if (stopReading.load()) break;
                if (input.resized) {
                    const auto [columns, lines] = terminal.Size();
                    // A new size travels through the queue like a key, so the model is changed on
                    // the loop's thread and not here.
                    jobs.post(sizeMsg{columns, lines});
                }
                for (auto& pressed : input.keys) jobs.post(std::move(pressed));
                if (input.closed) {
                    // Closed input is passed on as ctrl+c, and reading stops.
                    jobs.post(ui::KeyNamed("ctrl+c"));
                    break;
                }
            }
        });
        auto finish = [&] {
            // The order matters. The state is read before cancel, which would make it true in
            // every case. Cancelling comes before the joins so that jobs waiting on the context
            // can end, and the flag is set before Wake so that the reader sees it when Read
            // returns.
            ended = ctx->isCancelled();
            ctx->cancel();
            stopReading.store(true);
            terminal.Wake();
            reader.join();
            jobs.joinAll();
        };
        try {
            const auto [columns, lines] = terminal.Size();
            // The size is set before Init so that the first frame already fits the terminal.
            model.Update(sizeMsg{columns, lines});
            bool quit = jobs.exec(model.Init());
            draw(terminal, model);
            while (!quit) {
                auto message = jobs.next();
                if (!message) break;
                quit = jobs.exec(model.Update(std::move(*message)));
                if (!quit) draw(terminal, model);
            }
        } catch (...) {
            // The reader must be joined on this path too: destroying a std::thread that is still
            // joinable ends the process.
            finish();
            throw;
        }
        finish();
        // Copied out because the model is destroyed at the end of this block, while the error is
        // thrown after it.
        fatal = model.fatal;
    }
    // The terminal is back to normal before the frame prints anything.
    if (ended) return;
    if (fatal) std::rethrow_exception(fatal);
}

} // namespace kestrove::cli
