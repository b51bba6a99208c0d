#include "Platform/Process.h"
#include "Platform/DetachedChild.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kestrove::platform {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

ProcessError::ProcessError(const std::string& what, std::error_code code) : std::runtime_error(what), code_(code) {}

namespace {

std::error_code systemCode(int error)
{
    return {error, std::generic_category()};
}

[[noreturn]] void failToRun(const std::string& program, const std::string& cause, int error)
{
    throw ProcessError("cannot run " + program + ": " + cause, systemCode(error));
}

[[noreturn]] void failToRun(const std::string& program, int error)
{
    failToRun(program, systemCode(error).message(), error);
}

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            fd_ = other.release();
        }
        return *this;
    }
    ~Descriptor() { reset(); }

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    void reset()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Descriptor read;
    Descriptor write;
};

Pipe makePipe(const std::string& program)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) failToRun(program, errno);
    Pipe pipe{Descriptor(fds[0]), Descriptor(fds[1])};
    // A child's redirections must never find one of its sources already sitting on 0-2 (possible
    // when this process runs with a standard stream closed).
    for (Descriptor* end : {&pipe.read, &pipe.write}) {
        if (end->get() > STDERR_FILENO) continue;
        int moved = ::fcntl(end->get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        if (moved < 0) failToRun(program, errno);
        *end = Descriptor(moved);
    }
    return pipe;
}

// A new pseudo-terminal: `read` is the controlling side (read and written by us), `write` the
// terminal the child gets as its standard streams.
Pipe makePseudoTerminal(const std::string& program)
{
    Descriptor controller(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!controller.isOpen()) failToRun(program, errno);
    char name[128];
    if (::grantpt(controller.get()) != 0 || ::unlockpt(controller.get()) != 0 ||
        ::ptsname_r(controller.get(), name, sizeof name) != 0)
        failToRun(program, errno);
    Descriptor terminal(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!terminal.isOpen()) failToRun(program, errno);
    Pipe ends{std::move(controller), std::move(terminal)};
    for (Descriptor* end : {&ends.read, &ends.write}) {
        if (end->get() > STDERR_FILENO) continue;
        int moved = ::fcntl(end->get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        if (moved < 0) failToRun(program, errno);
        *end = Descriptor(moved);
    }
    return ends;
}

void setNonBlocking(int fd)
{
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

void ignoreBrokenPipes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(SIGPIPE, nullptr, &current) != 0) return;
        if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL) ::signal(SIGPIPE, SIG_IGN);
    });
}

std::string nameOf(std::string_view entry)
{
    return std::string(entry.substr(0, entry.find('=')));
}

std::vector<std::string> childEnvironment(const ProcessEnvironment& environment)
{
    std::vector<std::string> entries;
    if (environment.inherit) {
        for (char** entry = environ; entry && *entry; ++entry)
            entries.emplace_back(*entry);
    }
    std::erase_if(entries, [&](const std::string& entry) {
        const std::string name = nameOf(entry);
        return std::find(environment.remove.begin(), environment.remove.end(), name) != environment.remove.end() ||
               std::any_of(environment.set.begin(), environment.set.end(),
                           [&](const auto& pair) { return pair.first == name; });
    });
    for (const auto& setting : environment.set) {
        const std::string& name = setting.first;
        // A later setting of the same name wins.
        std::erase_if(entries, [&](const std::string& entry) { return nameOf(entry) == name; });
        entries.push_back(name + "=" + setting.second);
    }
    return entries;
}

std::string defaultSearchPath()
{
    std::string path(256, '\0');
    size_t needed = ::confstr(_CS_PATH, path.data(), path.size());
    if (needed == 0) return "/usr/bin:/bin";
    if (needed > path.size()) {
        path.resize(needed);
        ::confstr(_CS_PATH, path.data(), path.size());
    }
    path.resize(needed - 1);
    return path;
}

// Relative candidates are taken from `base` (the current folder when empty).
std::optional<fs::path> findExecutableFrom(std::string_view name, std::string_view searchPath, const fs::path& base)
{
    auto isExecutableFile = [&](const fs::path& candidate) {
        struct stat info {};
        return ::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0;
    };
    auto fromBase = [&](fs::path candidate) { return base.empty() || candidate.is_absolute() ? candidate : base / candidate; };
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string_view::npos) {
        fs::path candidate = fromBase(fs::path(std::string(name)));
        return isExecutableFile(candidate) ? std::optional(candidate) : std::nullopt;
    }
    for (;;) {
        size_t colon = searchPath.find(':');
        std::string_view folder = searchPath.substr(0, colon);
        fs::path candidate = fromBase(fs::path(folder.empty() ? std::string(".") : std::string(folder)) / std::string(name));
        if (isExecutableFile(candidate)) return candidate;
        if (colon == std::string_view::npos) return std::nullopt;
        searchPath.remove_prefix(colon + 1);
    }
}

// The program's absolute path, looked up with the PATH the child will see; relative names are
// taken from the working folder, as the child would see them after changing into it.
fs::path resolveProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                        const std::optional<fs::path>& workingFolder)
{
    const std::string& name = argv.front();
    std::string searchPath = defaultSearchPath();
    for (const auto& entry : environment) {
        if (entry.starts_with("PATH=")) searchPath = entry.substr(5);
    }
    std::error_code ignored;
    const fs::path base = fs::absolute(workingFolder.value_or(fs::path(".")), ignored);
    if (auto found = findExecutableFrom(name, searchPath, base)) return *found;
    struct stat info {};
    if (name.find('/') != std::string::npos && ::stat((base / name).c_str(), &info) == 0)
        failToRun(name, S_ISDIR(info.st_mode) ? EISDIR : EACCES);
    failToRun(name, "program not found", ENOENT);
}

void checkWorkingFolder(const std::vector<std::string>& argv, const std::optional<fs::path>& folder)
{
    if (argv.empty() || argv.front().empty()) throw ProcessError("cannot run a program without a name", systemCode(EINVAL));
    const std::string& program = argv.front();
    if (!folder) return;
    struct stat info {};
    if (::stat(folder->c_str(), &info) != 0) failToRun(program, "working folder " + folder->string() + ": " + systemCode(errno).message(), errno);
    if (!S_ISDIR(info.st_mode)) failToRun(program, "working folder " + folder->string() + " is not a folder", ENOTDIR);
}

std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (auto& string : strings)
        pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

int openPidDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// What the child does between fork and exec, all prepared beforehand: after fork only
// async-signal-safe calls are allowed, since another thread may have held a lock.
struct ChildPlan {
    const char* program = nullptr;
    char* const* argv = nullptr;
    char* const* envp = nullptr;
    const char* workingFolder = nullptr;
    int standardInput = -1;  // -1: the null device
    int standardOutput = -1;
    int standardError = -1;
    bool ownGroup = false;
    // A session of its own whose controlling terminal is its standard input (a pseudo-terminal).
    bool ownSession = false;
    // A session of its own without a terminal.
    bool newSession = false;
    // The lowest CPU priority: background work that must leave the processor to the rest.
    bool background = false;
    // A process descriptor: the program is started once that process has ended, or after
    // `awaitLimit` milliseconds.
    int awaited = -1;
    int awaitLimit = -1;
    int highestDescriptor = 1024;
};

enum class ChildStep : int { started, session, fork, group, redirect, workingFolder, exec, terminal };

struct ChildReport {
    ChildStep step;
    int value;  // the process id once started, otherwise the error
};

void report(int fd, ChildStep step, int value)
{
    ChildReport message{step, value};
    [[maybe_unused]] auto ignored = ::write(fd, &message, sizeof message);
}

void closeDescriptorsExcept(int kept, int highest)
{
    auto closeRange = [highest](int first, int last) {
        if (first > last) return;
        if (::close_range(static_cast<unsigned>(first), static_cast<unsigned>(last), 0) == 0) return;
        for (int fd = first; fd <= std::min(last, highest); ++fd)
            ::close(fd);
    };
    if (kept < 0) return closeRange(STDERR_FILENO + 1, std::numeric_limits<int>::max());
    closeRange(STDERR_FILENO + 1, kept - 1);
    closeRange(kept + 1, std::numeric_limits<int>::max());
}

[[noreturn]] void becomeProgram(const ChildPlan& plan, int reportFd)
{
    // First, so that even the preparations below yield the processor to the rest. Best effort: a
    // child that keeps its priority still does its work.
    if (plan.background) ::setpriority(PRIO_PROCESS, 0, 19);
    // Every signal is still blocked (see startProgram and forkWithSignalsBlocked): reset the
    // dispositions first so none of the parent's handlers can run here, then let signals through.
    // Ignored signals would otherwise stay ignored across exec.
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal == SIGKILL || signal == SIGSTOP) continue;
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        ::sigaction(signal, &byDefault, nullptr);
    }
    sigset_t noSignals;
    sigemptyset(&noSignals);
    ::sigprocmask(SIG_SETMASK, &noSignals, nullptr);

    if (plan.ownSession || plan.newSession) {
        if (::setsid() < 0) {
            report(reportFd, ChildStep::session, errno);
            ::_exit(127);
        }
    } else if (plan.ownGroup && ::setpgid(0, 0) != 0) {
        report(reportFd, ChildStep::group, errno);
        ::_exit(127);
    }
    int nullDevice = -1;
    if (plan.standardInput < 0 || plan.standardOutput < 0 || plan.standardError < 0) {
        int opened = ::open("/dev/null", O_RDWR);
        // Kept clear of 0-2 so that redirecting one stream cannot close it under another.
        nullDevice = opened < 0 ? -1 : ::fcntl(opened, F_DUPFD, STDERR_FILENO + 1);
        if (nullDevice < 0) {
            report(reportFd, ChildStep::redirect, errno);
            ::_exit(127);
        }
    }
    const int sources[] = {plan.standardInput, plan.standardOutput, plan.standardError};
    for (int target = STDIN_FILENO; target <= STDERR_FILENO; ++target) {
        int source = sources[target] < 0 ? nullDevice : sources[target];
        if (::dup2(source, target) < 0) {
            report(reportFd, ChildStep::redirect, errno);
            ::_exit(127);
        }
    }
    if (plan.ownSession && ::ioctl(STDIN_FILENO, TIOCSCTTY, 0) != 0) {
        report(reportFd, ChildStep::terminal, errno);
        ::_exit(127);
    }
    if (plan.workingFolder && ::chdir(plan.workingFolder) != 0) {
        report(reportFd, ChildStep::workingFolder, errno);
        ::_exit(127);
    }
    if (plan.awaited >= 0) {
        pollfd ended{plan.awaited, POLLIN, 0};
        while (::poll(&ended, 1, plan.awaitLimit) < 0 && errno == EINTR) {
        }
    }
    // Descriptors opened elsewhere without close-on-exec must not leak into the program.
    closeDescriptorsExcept(reportFd, plan.highestDescriptor);
    ::execve(plan.program, plan.argv, plan.envp);
    report(reportFd, ChildStep::exec, errno);
    ::_exit(127);
}

int highestDescriptor()
{
    return static_cast<int>(std::clamp<long>(::sysconf(_SC_OPEN_MAX), 256, 65536));
}

// Blocks every signal in the calling thread, so that no handler of this process runs in a child
// before becomeProgram has reset them; the destructor gives the mask back.
class SignalsBlocked {
public:
    SignalsBlocked()
    {
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_SETMASK, &all, &previous_);
    }
    ~SignalsBlocked()
    {
        const int error = errno;
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        errno = error;
    }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

// Starts the child that becomes the program. vfork lends it this process's memory until exec
// instead of copying it: the copy cost more than git itself, and every page this process wrote
// afterwards was copied once more. The child calls becomeProgram at once and never returns, so
// it writes nothing of this frame.
pid_t startProgram(const ChildPlan& plan, int reportFd)
{
    const SignalsBlocked blocked;
    const pid_t pid = ::vfork();
    if (pid == 0) becomeProgram(plan, reportFd);
    return pid;
}

// Forks with every signal blocked in the calling thread, so that no handler of this process runs
// in the child before becomeProgram has reset them. The parent gets its mask back.
pid_t forkWithSignalsBlocked()
{
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    pid_t pid = ::fork();
    if (pid != 0) {
        int error = errno;
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        errno = error;
    }
    return pid;
}

// Every report until the other end is closed, which exec does on success (close-on-exec).
std::vector<ChildReport> readReports(int fd)
{
    std::vector<ChildReport> reports;
    for (;;) {
        ChildReport message{};
        ssize_t got = ::read(fd, &message, sizeof message);
        if (got < 0 && errno == EINTR) continue;
        if (got != static_cast<ssize_t>(sizeof message)) return reports;
        reports.push_back(message);
    }
}

[[noreturn]] void failToStart(const std::string& name, const ChildReport& failure, const std::optional<fs::path>& workingFolder)
{
    if (failure.step == ChildStep::workingFolder && workingFolder)
        failToRun(name, "working folder " + workingFolder->string() + ": " + systemCode(failure.value).message(),
                  failure.value);
    failToRun(name, failure.value);
}

// Holds the texts a ChildPlan points into, so they outlive the fork.
class ChildTexts {
public:
    ChildTexts(const fs::path& program, std::vector<std::string> argv, std::vector<std::string> environment,
               const std::optional<fs::path>& workingFolder)
        : program_(program.string()), arguments_(std::move(argv)), environment_(std::move(environment)),
          folder_(workingFolder ? std::optional<std::string>(workingFolder->string()) : std::nullopt),
          argumentPointers_(pointersTo(arguments_)), environmentPointers_(pointersTo(environment_))
    {
    }
    ChildTexts(const ChildTexts&) = delete;
    ChildTexts& operator=(const ChildTexts&) = delete;

    ChildPlan plan() const
    {
        ChildPlan plan;
        plan.program = program_.c_str();
        plan.argv = argumentPointers_.data();
        plan.envp = environmentPointers_.data();
        plan.workingFolder = folder_ ? folder_->c_str() : nullptr;
        plan.highestDescriptor = highestDescriptor();
        return plan;
    }

private:
    std::string program_;
    std::vector<std::string> arguments_;
    std::vector<std::string> environment_;
    std::optional<std::string> folder_;
    std::vector<char*> argumentPointers_;
    std::vector<char*> environmentPointers_;
};

// Starts the program in its own process group with the given pipe ends as its standard streams.
pid_t startChild(const std::string& name, const fs::path& program, std::vector<std::string> argv,
                 std::vector<std::string> environment, const std::optional<fs::path>& workingFolder,
                 int standardInput, int standardOutput, int standardError, bool ownSession = false)
{
    const ChildTexts texts(program, std::move(argv), std::move(environment), workingFolder);
    ChildPlan plan = texts.plan();
    plan.standardInput = standardInput;
    plan.standardOutput = standardOutput;
    plan.standardError = standardError;
    plan.ownGroup = true;
    plan.ownSession = ownSession;

    Pipe reports = makePipe(name);
    const pid_t pid = startProgram(plan, reports.write.get());
    if (pid < 0) failToRun(name, errno);
    reports.write.reset();
    auto reported = readReports(reports.read.get());
    if (!reported.empty()) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        failToStart(name, reported.front(), workingFolder);
    }
    return pid;
}

// Makes sure the child is gone and reaped whatever way runProcess leaves.
class ChildReaper {
public:
    explicit ChildReaper(pid_t pid) : pid_(pid) {}
    ~ChildReaper()
    {
        if (reaped_) return;
        ::kill(-pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;

    // True once the child has ended; `status` then holds its wait status, or nullopt when
    // someone else reaped it (a program that set SIGCHLD to be ignored).
    bool poll(std::optional<int>& status)
    {
        if (reaped_) return true;
        int raw = 0;
        pid_t got = ::waitpid(pid_, &raw, WNOHANG);
        if (got == pid_) {
            status = raw;
            reaped_ = true;
        } else if (got < 0 && errno == ECHILD) {
            reaped_ = true;
        }
        return reaped_;
    }

private:
    pid_t pid_;
    bool reaped_ = false;
};

// Reads what is there; returns false once the writer has closed its end.
bool drainInto(int fd, std::string& sink)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            sink.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got == 0) return false;
        if (errno == EINTR) continue;
        // A pseudo-terminal reports EIO once no process holds its terminal side any more.
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

int millisecondsUntil(Clock::time_point when, Clock::time_point now)
{
    if (when <= now) return 0;
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
    return static_cast<int>(std::min<long long>(wait, 60'000));
}

bool groupExists(pid_t group)
{
    return ::kill(-group, 0) == 0 || errno == EPERM;
}

} // namespace

std::optional<fs::path> findExecutable(std::string_view name, std::string_view searchPath)
{
    return findExecutableFrom(name, searchPath, fs::path());
}

namespace {

// runProcess, with the child's standard input read from `inputFrom` or its standard output
// written to `outputTo` when they are open (in place of `input` or of collecting the output);
// both are closed here once the child holds them.
ProcessResult runProcessWith(const ProcessOptions& options, Descriptor inputFrom, Descriptor outputTo)
{
    ProcessResult result;
    const std::string name = options.argv.empty() ? std::string() : options.argv.front();
    auto environment = childEnvironment(options.environment);
    checkWorkingFolder(options.argv, options.workingFolder);
    const fs::path program = resolveProgram(options.argv, environment, options.workingFolder);
    ignoreBrokenPipes();
    if (options.cancellation && options.cancellation->isCancelled()) {
        result.cancelled = true;
        return result;
    }

    Pipe output;
    Pipe errors;
    Pipe input;
    if (options.pseudoTerminal) {
        output = makePseudoTerminal(name);
    } else {
        if (!outputTo.isOpen()) output = makePipe(name);
        if (!options.mergeStandardError || outputTo.isOpen()) errors = makePipe(name);
        if (options.input && !inputFrom.isOpen()) input = makePipe(name);
    }
    Pipe wake = makePipe(name);
    setNonBlocking(wake.read.get());
    setNonBlocking(wake.write.get());

    pid_t pid = 0;
    if (options.pseudoTerminal) {
        const int terminal = output.write.get();
        pid = startChild(name, program, options.argv, std::move(environment), options.workingFolder, terminal,
                         terminal, terminal, true);
        // Input is typed into the terminal through its controlling side.
        if (options.input) input.write = Descriptor(::fcntl(output.read.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
    } else {
        const int standardInput = inputFrom.isOpen() ? inputFrom.get() : input.read.get();
        const int standardOutput = outputTo.isOpen() ? outputTo.get() : output.write.get();
        pid = startChild(name, program, options.argv, std::move(environment), options.workingFolder, standardInput,
                         standardOutput, errors.write.isOpen() ? errors.write.get() : standardOutput);
    }
    ChildReaper reaper(pid);
    inputFrom.reset();
    outputTo.reset();
    input.read.reset();
    output.write.reset();
    errors.write.reset();
    setNonBlocking(output.read.get());
    setNonBlocking(errors.read.get());
    if (input.write.isOpen()) setNonBlocking(input.write.get());
    std::string_view pendingInput =
        options.input && input.write.isOpen() ? std::string_view(*options.input) : std::string_view();
    if (pendingInput.empty()) input.write.reset();

    Descriptor exitWatch(openPidDescriptor(pid));
    CancellationScope onCancel(options.cancellation, [fd = wake.write.get()] {
        char byte = 1;
        [[maybe_unused]] auto ignored = ::write(fd, &byte, 1);
    });

    const auto grace = options.killGrace;
    const auto started = Clock::now();
    std::optional<Clock::time_point> deadline;
    if (options.timeLimit) deadline = started + *options.timeLimit;
    std::optional<Clock::time_point> killAt;
    bool killed = false;
    std::optional<Clock::time_point> drainUntil;
    std::optional<int> status;
    bool exited = false;

    auto terminate = [&](Clock::time_point now) {
        if (killAt) return;
        ::kill(-pid, SIGTERM);
        killAt = now + grace;
    };

    for (;;) {
        auto now = Clock::now();
        if (!exited && reaper.poll(status)) {
            exited = true;
            drainUntil = now + grace;
        }
        if (deadline && !killAt && !exited && now >= *deadline) {
            result.timedOut = true;
            terminate(now);
        }
        if (killAt && !killed && now >= *killAt) {
            ::kill(-pid, SIGKILL);
            killed = true;
        }
        if (exited && ((!output.read.isOpen() && !errors.read.isOpen()) || now >= *drainUntil)) break;

        std::vector<pollfd> watched;
        auto watch = [&](const Descriptor& fd, short events) {
            if (fd.isOpen()) watched.push_back({fd.get(), events, 0});
        };
        watch(output.read, POLLIN);
        watch(errors.read, POLLIN);
        watch(input.write, POLLOUT);
        watch(wake.read, POLLIN);
        if (!exited) watch(exitWatch, POLLIN);

        int timeout = -1;
        auto consider = [&](Clock::time_point when) {
            int wait = millisecondsUntil(when, now);
            timeout = timeout < 0 ? wait : std::min(timeout, wait);
        };
        if (deadline && !killAt && !exited) consider(*deadline);
        if (killAt && !killed) consider(*killAt);
        if (drainUntil) consider(*drainUntil);
        // Without a descriptor that reports the child's end, look for it now and then.
        if (!exited && !exitWatch.isOpen()) consider(now + std::chrono::milliseconds(20));

        if (::poll(watched.data(), watched.size(), timeout) < 0) {
            if (errno == EINTR) continue;
            throw ProcessError("cannot watch " + name + ": " + systemCode(errno).message(), systemCode(errno));
        }
        for (const auto& entry : watched) {
            if (entry.revents == 0) continue;
            if (entry.fd == output.read.get()) {
                if (!drainInto(entry.fd, result.standardOutput)) output.read.reset();
            } else if (entry.fd == errors.read.get()) {
                if (!drainInto(entry.fd, result.standardError)) errors.read.reset();
            } else if (entry.fd == input.write.get()) {
                ssize_t written = ::write(entry.fd, pendingInput.data(), std::min<size_t>(pendingInput.size(), 65536));
                if (written > 0) pendingInput.remove_prefix(static_cast<size_t>(written));
                // A child that closed its input (EPIPE) simply did not want the rest.
                if (pendingInput.empty() || (written < 0 && errno != EAGAIN && errno != EINTR)) input.write.reset();
            } else if (entry.fd == wake.read.get()) {
                char bytes[16];
                while (::read(entry.fd, bytes, sizeof bytes) > 0) {
                }
                if (!killAt && !exited) {
                    result.cancelled = true;
                    terminate(Clock::now());
                }
            }
        }
    }

    // The leader is gone; others in its group that shrugged off SIGTERM still get SIGKILL.
    if (killAt && !killed) {
        while (groupExists(pid) && Clock::now() < *killAt)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (groupExists(pid)) ::kill(-pid, SIGKILL);
    }

    if (status) {
        if (WIFEXITED(*status)) result.exitCode = WEXITSTATUS(*status);
        if (WIFSIGNALED(*status)) result.signal = WTERMSIG(*status);
    }
    return result;
}

} // namespace

ProcessResult runProcess(const ProcessOptions& options)
{
    return runProcessWith(options, {}, {});
}

std::pair<PipedRun, PipedRun> runPiped(const ProcessOptions& writer, const ProcessOptions& reader)
{
    Pipe joint = makePipe(reader.argv.empty() ? std::string() : reader.argv.front());
    PipedRun first;
    PipedRun second;
    std::exception_ptr writerFault;
    // Side by side: the reader takes the output as it comes, so it is never held here.
    std::thread writing([&first, &writerFault, &writer, end = std::move(joint.write)]() mutable {
        try {
            first.result = runProcessWith(writer, {}, std::move(end));
        } catch (const ProcessError& error) {
            first.startFailure = error;
        } catch (...) {
            writerFault = std::current_exception();
        }
    });
    std::exception_ptr readerFault;
    try {
        // A reader that cannot start closes its end, and the writer ends on the broken pipe.
        second.result = runProcessWith(reader, std::move(joint.read), {});
    } catch (const ProcessError& error) {
        second.startFailure = error;
    } catch (...) {
        readerFault = std::current_exception();
    }
    writing.join();
    if (readerFault) std::rethrow_exception(readerFault);
    if (writerFault) std::rethrow_exception(writerFault);
    return {std::move(first), std::move(second)};
}

int spawnDetached(const std::vector<std::string>& argv, const ProcessEnvironment& environment,
                  const std::optional<fs::path>& workingFolder)
{
    checkWorkingFolder(argv, workingFolder);
    const std::string& name = argv.front();
    auto environmentEntries = childEnvironment(environment);
    const fs::path program = resolveProgram(argv, environmentEntries, workingFolder);

    const ChildTexts texts(program, argv, std::move(environmentEntries), workingFolder);
    const ChildPlan plan = texts.plan();

    // Two forks: the intermediate process starts a new session, forks the program and exits at
    // once, so the program is adopted by the system and nobody here ever has to wait for it.
    Pipe reports = makePipe(name);
    const pid_t intermediate = forkWithSignalsBlocked();
    if (intermediate < 0) failToRun(name, errno);
    if (intermediate == 0) {
        const int reportFd = reports.write.get();
        if (::setsid() < 0) {
            report(reportFd, ChildStep::session, errno);
            ::_exit(1);
        }
        const pid_t detached = ::fork();
        if (detached < 0) {
            report(reportFd, ChildStep::fork, errno);
            ::_exit(1);
        }
        if (detached > 0) {
            report(reportFd, ChildStep::started, detached);
            ::_exit(0);
        }
        becomeProgram(plan, reportFd);
    }
    reports.write.reset();
    while (::waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
    }

    std::optional<int> started;
    for (const auto& message : readReports(reports.read.get())) {
        if (message.step != ChildStep::started) failToStart(name, message, workingFolder);
        started = message.value;
    }
    if (!started) failToRun(name, "the starting process ended unexpectedly", ECHILD);
    return *started;
}

namespace {

// The plan of a child that outlives this process (a session of its own, the lowest priority),
// handed to `start`.
template <typename Start>
int startDetachedChildWith(const std::vector<std::string>& argv, const ProcessEnvironment& environment,
                           const std::optional<fs::path>& workingFolder, Start start)
{
    checkWorkingFolder(argv, workingFolder);
    auto environmentEntries = childEnvironment(environment);
    const fs::path program = resolveProgram(argv, environmentEntries, workingFolder);

    const ChildTexts texts(program, argv, std::move(environmentEntries), workingFolder);
    ChildPlan plan = texts.plan();
    plan.newSession = true;
    // It starts while the process it leaves behind (git, for the hook) still has work to do.
    plan.background = true;
    return start(plan);
}

} // namespace

int spawnDetachedChild(const std::vector<std::string>& argv, const ProcessEnvironment& environment,
                       const std::optional<fs::path>& workingFolder)
{
    return startDetachedChildWith(argv, environment, workingFolder, [&](const ChildPlan& plan) {
        const std::string& name = argv.front();
        // One vfork instead of spawnDetached's two forks: this process is not copied, and it goes
        // on as soon as the program's exec has begun.
        Pipe reports = makePipe(name);
        const pid_t pid = startProgram(plan, reports.write.get());
        if (pid < 0) failToRun(name, errno);
        reports.write.reset();
        const auto reported = readReports(reports.read.get());
        if (!reported.empty()) {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            failToStart(name, reported.front(), workingFolder);
        }
        return pid;
    });
}

int spawnDetachedChildAfter(int awaited, std::chrono::milliseconds longest, const std::vector<std::string>& argv,
                            const ProcessEnvironment& environment, const std::optional<fs::path>& workingFolder)
{
    // Opened here, while the awaited process still waits for this one (an ancestor, say): the
    // child, which may run much later at its low priority, could otherwise find the number
    // taken by another process.
    const Descriptor watched(awaited > 0 ? openPidDescriptor(awaited) : -1);
    if (!watched.isOpen()) return spawnDetachedChild(argv, environment, workingFolder);
    return startDetachedChildWith(argv, environment, workingFolder, [&](ChildPlan plan) {
        plan.awaited = watched.get();
        plan.awaitLimit = static_cast<int>(
            std::clamp<std::chrono::milliseconds::rep>(longest.count(), 0, std::numeric_limits<int>::max()));
        // A copy that waits, rather than vfork, which would hold this process until the exec.
        // Nobody is left to hear of a failure once the wait is over: the child then just ends.
        const pid_t pid = forkWithSignalsBlocked();
        if (pid < 0) failToRun(argv.front(), errno);
        if (pid == 0) becomeProgram(plan, -1);
        return pid;
    });
}

} // namespace kestrove::platform
