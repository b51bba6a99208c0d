/*
 * Makes disks fail on purpose and kills writers midway, so that tests can see what is left on
 * disk. SmallDisk prefers a tmpfs mounted in a namespace of the calling thread and falls back to a
 * plain folder; mounted_ decides in each later method which way the fault is produced. The
 * destructor takes the faults back before it deletes the folder. killWhileWriting is independent
 * of this: it forks a writer, counts its reports over a pipe and kills it.
 */
#include "tests/support/DiskFaults.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrove::test {

namespace fs = std::filesystem;

namespace {

fs::path freshFolder()
{
    std::string pattern = (fs::temp_directory_path() / "kestrove-disk-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    return fs::path(name.data());
}

// The calling thread gets a mount namespace of its own whose mounts nobody else sees, once.
bool privateMounts(std::string& why)
{
    // Unsharing affects the calling thread alone, so the outcome is kept per thread. A failure is
    // remembered with its reason and is not tried again.
    thread_local int done = 0;  // 1 yes, -1 no
    thread_local std::string reason;
    if (done == 0) {
        if (::unshare(CLONE_NEWNS) != 0) {
            reason = std::string("unshare: ") + std::strerror(errno);
            done = -1;
        } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            reason = std::string("private mounts: ") + std::strerror(errno);
            done = -1;
        } else {
            done = 1;
        }
    }
    why = reason;
    return done == 1;
}

fs::path padding(const fs::path& folder)
{
    return folder / ".padding";
}

} // namespace

std::unique_ptr<SmallDisk> SmallDisk::make(std::string& why, std::size_t bytes)
{
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<SmallDisk> disk(new SmallDisk());
    disk->folder_ = freshFolder();
    if (privateMounts(why)) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", disk->folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
            disk->mounted_ = true;
            return disk;
        }
        why = std::string("mount: ") + std::strerror(errno);
    }
    // Root ignores the write bits that makeReadOnly takes away in a plain folder, so the fallback
    // would not produce that fault.
    if (::geteuid() == 0) {
        std::error_code ignored;
        fs::remove_all(disk->folder_, ignored);
        why = "running as root without the right to mount (" + why + ")";
        return nullptr;
    }
    return disk;
}

SmallDisk::~SmallDisk()
{
    // The order matters: the size cap applies to the whole process and must be lifted, and the
    // folder must be unmounted or writable again before it can be removed. MNT_DETACH lets the
    // unmount succeed even while files on it are open.
    unfill();
    if (mounted_) {
        ::umount2(folder_.c_str(), MNT_DETACH);
    } else {
        makeWritable();
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

void SmallDisk::fill()
{
    if (!mounted_) {
        // Files this process writes may no longer grow; the signal would end the process instead.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit drops to zero. The hard limit stays, so unfill can raise the soft
        // one again without privileges.
        limit.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        sizeCapped_ = true;
        return;
    }
    const int fd = ::open(padding(folder_).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "open padding");
    std::vector<char> block(4096, 'x');
    // Down to single bytes, so that not even the tail of a page is left.
    for (std::size_t size = block.size(); size > 0;) {
        // A successful write repeats with the same size; a full disk halves it, from 4096 to 2048
        // and on down to 1, then 0 ends the loop.
        if (::write(fd, block.data(), size) < 0) {
            if (errno != ENOSPC) {
                ::close(fd);
                throw std::system_error(errno, std::generic_category(), "write padding");
            }
            size /= 2;
        }
    }
    ::close(fd);
}

void SmallDisk::unfill()
{
    if (sizeCapped_) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
        sizeCapped_ = false;
    }
    if (mounted_) ::unlink(padding(folder_).c_str());
}

void SmallDisk::makeReadOnly()
{
    if (mounted_) {
        // A remount replaces the mount's flags, so nosuid and nodev are repeated to keep them.
        if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
            throw std::system_error(errno, std::generic_category(), "remount read-only");
        return;
    }
    // New files and renames are governed by the write bit of the folder, so files keep their own
    // permissions.
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored))
        if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
    fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::remove);
}

void SmallDisk::makeWritable()
{
    if (mounted_) {
        if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV, nullptr) != 0)
            throw std::system_error(errno, std::generic_category(), "remount writable");
        return;
    }
    std::error_code ignored;
    // The top folder comes first, so that the walk below can enter it.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored))
        if (entry.is_directory(ignored)) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
}

std::string contentsOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream out;
    // An empty file inserts nothing and gives an empty string, which stays distinct from the text
    // for a missing one.
    out << in.rdbuf();
    return out.str();
}

// The result is a lower bound, because the child can die between finishing a round and reporting
// it. With a result of 2, rounds 0 and 1 are complete, while round 2 may be untouched, half
// written or complete.
int killWhileWriting(const std::function<void(int round)>& write, unsigned seed)
{
    std::mt19937 random(seed);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    const pid_t child = ::fork();
    if (child < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
        ::close(pipeEnds[0]);
        for (int round = 0;; ++round) {
            char report = '+';
            try {
                write(round);
            } catch (...) {
                report = '!';
            }
            // _exit leaves without running the exit handlers and buffer flushes inherited from the
            // parent.
            if (::write(pipeEnds[1], &report, 1) != 1 || report == '!') ::_exit(1);
        }
    }
    ::close(pipeEnds[1]);
    // The parent has closed its own write end, so a dead child shows up as end of file here
    // instead of a wait until the timeout.
    const auto awaitReport = [&]() -> int {
        pollfd wait{pipeEnds[0], POLLIN, 0};
        // A guard against a hung child only; nothing here measures how long a write takes.
        if (::poll(&wait, 1, 60'000) <= 0) return -1;
        char report = 0;
        if (::read(pipeEnds[0], &report, 1) != 1) return -1;
        return report == '+' ? 1 : -1;
    };
    // The draws depend on the seed alone, but where the kill lands in a round still depends on
    // timing.
    const int wanted = static_cast<int>(random() % 3);
    int reported = 0;
    bool failed = false;
    while (reported < wanted && !failed) {
        if (awaitReport() == 1) ++reported;
        else failed = true;
    }
    if (!failed) std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Reports that were on their way when the child died.
    char late[64];
    // The child is reaped before the pipe is drained, so its write end is closed and the loop ends
    // at end of file. If 1 report was awaited and 2 more had arrived by the kill, the result is 3.
    for (ssize_t got; (got = ::read(pipeEnds[0], late, sizeof late)) > 0;)
        for (ssize_t i = 0; i < got; ++i) {
            if (late[i] == '+') ++reported;
            else failed = true;
        }
    ::close(pipeEnds[0]);
    // Thrown only here, once the child is reaped and the pipe closed, so a failure leaves neither
    // behind.
    if (failed) throw std::runtime_error("the writer in the child failed or stopped reporting");
    return reported;
}

} // namespace kestrove::test
