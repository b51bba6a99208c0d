#pragma once

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace kestrove::test {

// A folder on a small file system of its own, to be filled up or made read-only while code writes
// into it. Where this process may mount (root, as in the build's containers) it is a tmpfs in a
// mount namespace private to the calling thread: use the folder from that thread only. Elsewhere it
// is a plain temporary folder; `fill` then caps the size of files this process writes
// (RLIMIT_FSIZE, so writes fail with EFBIG) and `makeReadOnly` takes the write bits away, which
// stops anyone but root.
class SmallDisk {
public:
    // Null, with `why` set, when neither way works here (root that may not mount).
    static std::unique_ptr<SmallDisk> make(std::string& why, std::size_t bytes = 256 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    bool isRealFileSystem() const { return mounted_; }

    // Uses up the free space: the next write of any size fails.
    void fill();
    // Gives the space back.
    void unfill();
    // Every folder on it refuses new files and renames.
    void makeReadOnly();
    void makeWritable();

    struct Fault;
    void inflict(const Fault& fault);
    void repair(const Fault& fault);

private:
    SmallDisk() = default;

    std::filesystem::path folder_;
    bool mounted_ = false;
    bool sizeCapped_ = false;
};

// A fault of the disk with its repair, and the system's error for it on a file system of its own.
struct SmallDisk::Fault {
    const char* name;
    void (SmallDisk::*inflict)();
    void (SmallDisk::*repair)();
    int cause;
};
inline void SmallDisk::inflict(const Fault& fault) { (this->*fault.inflict)(); }
inline void SmallDisk::repair(const Fault& fault) { (this->*fault.repair)(); }

inline const SmallDisk::Fault diskFaults[] = {
    {"full", &SmallDisk::fill, &SmallDisk::unfill, ENOSPC},
    {"read-only", &SmallDisk::makeReadOnly, &SmallDisk::makeWritable, EROFS},
};

// The whole file, or "<missing>".
std::string contentsOf(const std::filesystem::path& file);

// Runs `write` over and over in a forked child and kills it with SIGKILL at a random point, after
// `completed` whole runs at the least (0-2, drawn). The child reports each completed run; returns
// how many it reported. Throws std::runtime_error when the child stops reporting.
int killWhileWriting(const std::function<void(int round)>& write, unsigned seed);

} // namespace kestrove::test
