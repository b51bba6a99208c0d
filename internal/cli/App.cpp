/*
 * Carries one run of the tool from its arguments to its exit code. Run builds a command tree,
 * parses against it, copies the global flags into the App, runs one start-up step and then the
 * command. A failure on that path is thrown, and report turns it into a message on standard error
 * and an exit code. The flags must be read before the start-up step, since colour, Zulu time and
 * the choice of server depend on them. The configuration is loaded on first need, so helpers such
 * as server and account also work for commands that skip prepare.
 */
#include "internal/cli/App.h"

#include "internal/api/JSON.h"
#include "internal/ui/Text.h"

#include "Platform/Paths.h"

#include <condition_variable>
#include <iterator>
#include <mutex>
#include <thread>

namespace kestrove::cli {

App::App(ui::IO io) : IO(std::move(io)) {}

int App::Run(const std::vector<std::string>& arguments)
{
    try {
        bool whole = false;
        std::unique_ptr<Command> tree = rootFor(arguments, whole);
        const auto context = platform::Cancellation::make();
        tree->SetContext(context);
        ParsedCommandLine parsed;
        try {
            parsed = ParseCommandLine(*tree, arguments);
            // The root's own work and help list every command; the parse comes out the same.
            if (!whole && parsed.command == tree.get()) {
                // This assignment destroys the first tree, so parsed.command points at nothing
                // until the second parse replaces it. The new tree also needs the context set
                // again.
                tree = root();
                tree->SetContext(context);
                parsed = ParseCommandLine(*tree, arguments);
            }
        } catch (...) {
            // Flags parsed before the failure still count, so report can follow --json and
            // --no-color for a bad command line.
            readGlobalFlags(*tree);
            throw;
        }
        readGlobalFlags(*tree);
        Command& command = *parsed.command;
        if (parsed.help || !command.Runnable()) {
            *IO.Out << HelpText(command) << std::flush;
            return 0;
        }
        if (command.Args) {
            const int count = static_cast<int>(parsed.args.size());
            // A negative max means no upper limit.
            if (count < command.Args->min || (command.Args->max >= 0 && count > command.Args->max))
                throw usagef("Usage: %s %s", command.CommandPath(), command.Args->synopsis);
        }
        // Only the nearest step up the tree runs, and it receives the command being run, not the
        // one that declares it. A command with its own step therefore replaces prepare and must do
        // any of its work that it needs.
        for (Command* above = &command; above; above = above->Parent()) {
            if (above->PersistentPreRun) {
                above->PersistentPreRun(command);
                break;
            }
        }
        command.Run(command, parsed.args);
        IO.Out->flush();
        return 0;
    } catch (...) {
        // Output written before the failure goes out first, so the error message follows it on a
        // terminal.
        IO.Out->flush();
        return report(*this, std::current_exception());
    }
}

void App::readGlobalFlags(const Command& root)
{
    auto text = [&](std::string_view name) {
        const Flag* flag = root.LookupFlag(name);
        return flag ? flag->text : std::string();
    };
    auto boolean = [&](std::string_view name) {
        const Flag* flag = root.LookupFlag(name);
        return flag && flag->boolean;
    };
    flags.server = text("server");
    flags.company = text("company");
    flags.json = boolean("json");
    flags.zulu = boolean("zulu");
    flags.noColor = boolean("no-color");
    // Colour is only ever turned off here; without the flag the stream's own setting stands.
    if (flags.noColor) IO.Colour = false;
}

void App::prepare(Command& command)
{
    loadConfig();
    // Any non-empty value turns Zulu time on, even "0".
    IO.Zulu = flags.zulu || !env("KESTROVE_ZULU").empty();
    if (flags.noColor) IO.Colour = false;
    kickFlush(command);
}

std::string App::env(std::string_view name) const
{
    return Getenv ? Getenv(name) : std::string();
}

void App::loadConfig()
{
    // The lock is recursive, so a method already holding it may call this. CfgLoaded is set only
    // after Load returns, so a load that throws is tried again on the next call.
    std::lock_guard guard(lock_);
    if (CfgLoaded) return;
    Cfg = config::Load([this](std::string_view name) { return env(name); });
    CfgLoaded = true;
}

void App::saveConfig()
{
    std::lock_guard guard(lock_);
    Cfg.Save();
}

std::string App::server()
{
    loadConfig();
    return config::ChooseServer(flags.server, [this](std::string_view name) { return env(name); }, Cfg);
}

config::Account* App::account()
{
    // server() comes first because it also loads Cfg, which the lookup reads.
    const std::string address = server();
    return Cfg.AccountFor(address);
}

std::string App::userAgent() const
{
    return api::UserAgentFor(Version);
}

void App::needTerminal(std::string_view what)
{
    if (!IO.Interactive()) throw exitError(4, ui::Sprintf("%s needs a person at the terminal.", what));
}

void App::confirmPerson(std::string_view what, std::string_view question)
{
    // Both refusals throw, so a caller must ask before it changes anything and may go on only when
    // this returns.
    if (!IO.Interactive()) {
        throw exitError(4, ui::Sprintf("%s needs a person at the terminal, where Kestrove asks you to confirm it. "
                                       "Nothing was changed.",
                                       what));
    }
    if (!IO.Confirm(question)) throw exitError(1, "Not confirmed. Nothing was changed.");
}

std::string App::text(std::string_view argument)
{
    if (argument != "-") return std::string(argument);
    if (IO.InTerminal) *IO.Err << IO.Dim("Type the text, then press Ctrl-D on an empty line.") << '\n' << std::flush;
    // Reads to end of input. Only line ends at the very end are dropped: "a\n\nb\r\n" becomes
    // "a\n\nb".
    std::string all{std::istreambuf_iterator<char>(*IO.In), std::istreambuf_iterator<char>()};
    while (!all.empty() && (all.back() == '\n' || all.back() == '\r')) all.pop_back();
    return all;
}

void App::printJSON(std::string_view body)
{
    if (api::Response::isBlank(body)) return;
    std::string_view trimmed = body;
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\n' || trimmed.back() == '\r' ||
                                trimmed.back() == '\t'))
        trimmed.remove_suffix(1);
    // The indented text is complete before anything is written, so a syntax error leaves no
    // partial output ahead of the fallback.
    try {
        // JSON strings may carry C1 controls unescaped.
        *IO.Out << shown(api::IndentJSON(trimmed, "", "  ")) << '\n';
    } catch (const api::SyntaxError&) {
        *IO.Out << shown(body);
    }
}

void App::answer(const api::Response& response, const std::function<void()>& printer)
{
    if (flags.json) {
        printJSON(response.Body);
        return;
    }
    printer();
}

std::string App::shown(std::string_view serverText) const
{
    return IO.Shown(serverText);
}

std::string App::shownOnError(std::string_view serverText) const
{
    return IO.ShownOnError(serverText);
}

void App::sleep(std::chrono::milliseconds duration, const Context& ctx)
{
    if (Sleep) {
        Sleep(duration);
        return;
    }
    if (!ctx) {
        std::this_thread::sleep_for(duration);
        return;
    }
    std::mutex mutex;
    std::condition_variable woken;
    bool raised = false;
    // The callback sets raised under the mutex, so a cancellation can't slip in between the wait's
    // check and its sleep. The scope is declared after the locals its callback uses and so is
    // destroyed before them.
    platform::CancellationScope scope(ctx, [&] {
        std::lock_guard guard(mutex);
        raised = true;
        woken.notify_all();
    });
    std::unique_lock guard(mutex);
    // The predicate keeps a spurious wake-up from ending the wait early.
    woken.wait_for(guard, duration, [&] { return raised; });
}

std::string App::computerName() const
{
    return ComputerName ? ComputerName() : platform::computerName();
}

platform::ProcessResult App::runProcess(const platform::ProcessOptions& options) const
{
    return RunProcess ? RunProcess(options) : platform::runProcess(options);
}

int report(App& app, const std::exception_ptr& error)
{
    const int code = exitCode(error);
    // An error whose code is 0 ends the run quietly, with no message.
    if (code == 0) return 0;
    ui::IO& io = app.IO;
    if (app.flags.noColor) io.Colour = false;
    auto forError = [&](std::string_view text) { return app.shownOnError(text); };

    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const api::Error& refusal) {
        // A script gets the server's refusal itself, trimmed, without the "kestrove:" prefix or
        // the hint. Other errors, and refusals with a blank body, are written as text even under
        // --json.
        if (app.flags.json && !api::Response::isBlank(refusal.Raw)) {
            std::string_view body = refusal.Raw;
            const auto first = body.find_first_not_of(" \t\r\n");
            const auto last = body.find_last_not_of(" \t\r\n");
            *io.Err << forError(body.substr(first, last - first + 1)) << '\n' << std::flush;
            return code;
        }
        message = refusal.Text();
    } catch (const std::exception& failure) {
        message = failure.what();
    } catch (...) {
        message = "something went wrong";
    }
    *io.Err << io.Tone("error", "kestrove:") << ' ' << forError(message) << '\n';
    if (const std::string hint = hintFor(error); !hint.empty()) *io.Err << io.Dim(forError(hint)) << '\n';
    io.Err->flush();
    return code;
}

} // namespace kestrove::cli
