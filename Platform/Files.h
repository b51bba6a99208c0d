#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace kestrove::platform {

// A file operation that failed; the message names the path and the cause, never the contents.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& what, std::filesystem::path path, std::error_code code);

    const std::filesystem::path& path() const noexcept { return path_; }
    // The system's error, or an empty code when the failure was not a system call's.
    std::error_code code() const noexcept { return code_; }

private:
    std::filesystem::path path_;
    std::error_code code_;
};

inline constexpr std::filesystem::perms privateFileMode =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Replaces `path` with `bytes` so that readers see either the old file or the new one, never a
// part. Missing parent folders are created with mode 0700 (only those it creates); the file gets
// exactly `mode`, whatever the umask. Throws FileError, leaving the target untouched and no
// temporary file behind; the one exception is a failure to sync the folder after the rename,
// which is reported although the new contents are already in place. Without `durable` the file
// and the folder are not synced to disk: still all or nothing for readers, but a crash soon after
// may lose the new contents. With `ExistingFile::keep` a file already at `path` is never replaced:
// the write fails with EEXIST instead, however late the other file appeared.
enum class ExistingFile { replace, keep };
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::filesystem::perms mode = privateFileMode, bool durable = true,
                         ExistingFile existing = ExistingFile::replace);

// The whole file; nullopt when it does not exist. Throws FileError for any other failure
// (a folder, no permission, a read error).
std::optional<std::string> readFile(const std::filesystem::path& path);

// Creates the folder and any missing parents with mode 0700; an existing folder is left as it is.
// Throws FileError when something other than a folder is in the way or creation fails.
void ensurePrivateFolder(const std::filesystem::path& path);

} // namespace kestrove::platform
