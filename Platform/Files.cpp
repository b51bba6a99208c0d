#include "Platform/Files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrove::platform {

namespace fs = std::filesystem;

FileError::FileError(const std::string& what, fs::path path, std::error_code code)
    : std::runtime_error(what), path_(std::move(path)), code_(code)
{
}

namespace {

[[noreturn]] void fail(const std::string& action, const fs::path& path, int error)
{
    std::error_code code(error, std::generic_category());
    throw FileError(action + " " + path.string() + ": " + code.message(), path, code);
}

// Closes on scope exit; close errors that matter are checked explicitly before that.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

mode_t toMode(fs::perms perms)
{
    return static_cast<mode_t>(perms & fs::perms::mask);
}

// Creates `folder` and its missing ancestors, each 0700; existing ones are not touched.
void createPrivateFolders(const fs::path& folder)
{
    std::vector<fs::path> missing;
    for (fs::path current = folder; !current.empty();) {
        struct stat info {};
        if (::stat(current.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) fail("cannot create folder", current, ENOTDIR);
            break;
        }
        if (errno != ENOENT) fail("cannot create folder", current, errno);
        missing.push_back(current);
        fs::path parent = current.parent_path();
        if (parent == current) break;
        current = std::move(parent);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0) {
            if (errno != EEXIST) fail("cannot create folder", *it, errno);
            // Someone else made it in the meantime; it must still be a folder.
            struct stat info {};
            if (::stat(it->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) fail("cannot create folder", *it, ENOTDIR);
            continue;
        }
        // The umask may have taken bits away; the folder is the user's alone, exactly.
        if (::chmod(it->c_str(), 0700) != 0) fail("cannot set the mode of", *it, errno);
    }
}

std::string uniqueSuffix()
{
    static std::atomic<unsigned> counter{0};
    // Drawn from the system for each name: seeding a generator from std::random_device first asks
    // the processor about itself, which costs every short-lived process that writes one file.
    unsigned long long random = 0;
    if (::getentropy(&random, sizeof random) != 0) random = static_cast<unsigned long long>(::time(nullptr));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, ".%ld.%u.%016llx", static_cast<long>(::getpid()), counter++, random);
    return buffer;
}

void writeAll(int fd, std::string_view bytes, const fs::path& path)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fail("cannot write", path, errno);
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void syncFolder(const fs::path& folder)
{
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) fail("cannot open folder", folder, errno);
    // Some file systems refuse fsync on a folder; the rename has happened either way.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP) fail("cannot sync folder", folder, errno);
}

// Moves the finished temporary file to `path` only when nothing is there yet.
void moveIntoPlaceKeepingExisting(const fs::path& temporary, const fs::path& path)
{
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS) fail("cannot create", path, errno);
    // A file system without the no-replace rename: a hard link is refused just the same.
    if (::link(temporary.c_str(), path.c_str()) != 0) fail("cannot create", path, errno);
    ::unlink(temporary.c_str());
}

} // namespace

void writeFileAtomically(const fs::path& path, std::string_view bytes, fs::perms mode, bool durable,
                         ExistingFile existing)
{
    if (path.empty() || !path.has_filename()) fail("cannot write", path, EINVAL);
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    try {
        createPrivateFolders(folder);
    } catch (const FileError& error) {
        throw FileError("cannot write " + path.string() + ": " + error.what(), path, error.code());
    }

    const mode_t wanted = toMode(mode);
    fs::path temporary;
    int raw = -1;
    for (int attempt = 0; raw < 0; ++attempt) {
        temporary = folder / ("." + path.filename().string() + ".tmp" + uniqueSuffix());
        raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, wanted);
        if (raw < 0 && (errno != EEXIST || attempt == 16)) fail("cannot write", path, errno);
    }
    FileDescriptor fd(raw);
    try {
        // open() honours the umask; the caller asked for this mode exactly.
        if (::fchmod(fd.get(), wanted) != 0) fail("cannot set the mode of", path, errno);
        writeAll(fd.get(), bytes, path);
        if (durable && ::fsync(fd.get()) != 0) fail("cannot sync", path, errno);
        if (::close(fd.release()) != 0) fail("cannot write", path, errno);
        if (existing == ExistingFile::keep)
            moveIntoPlaceKeepingExisting(temporary, path);
        else if (::rename(temporary.c_str(), path.c_str()) != 0)
            fail("cannot replace", path, errno);
    } catch (...) {
        fd.reset();
        ::unlink(temporary.c_str());
        throw;
    }
    if (durable) syncFolder(folder);
}

std::optional<std::string> readFile(const fs::path& path)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        fail("cannot read", path, errno);
    }
    std::string contents;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail("cannot read", path, errno);
        }
        if (got == 0) break;
        contents.append(buffer, static_cast<size_t>(got));
    }
    return contents;
}

void ensurePrivateFolder(const fs::path& path)
{
    if (path.empty()) fail("cannot create folder", path, EINVAL);
    createPrivateFolders(path);
}

} // namespace kestrove::platform
