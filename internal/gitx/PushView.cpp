/*
 * Builds the answers git would give a push hook by parsing the repository's own files, and gives
 * up as a whole when something falls outside what it can interpret. Control runs straight down
 * readView: environment and layout checks first, then configuration, HEAD, packed refs and loose
 * refs, and last a check that the listed objects exist. Helpers signal doubt by throwing
 * PushViewUnsure through unsure(), and ReadPushView turns that into nullopt, so a partly filled
 * view never reaches a caller. The order of the ref steps matters: packed refs enter the map first
 * and loose ones overwrite them.
 */
#include "internal/gitx/PushView.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrove::gitx {

namespace fs = std::filesystem;

namespace {

// Thrown where git might answer differently from what these files say; the caller asks git.
struct PushViewUnsure {};

// Being noreturn, it can end a branch of a function that must return a value, and the code after a
// check such as `if (!value) unsure();` may rely on the value being there.
[[noreturn]] void unsure()
{
    throw PushViewUnsure{};
}

// The file's bytes; nullopt when it does not exist.
std::optional<std::string> pushViewRead(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is not a folder, so the file cannot exist either.
        // Other errors, such as a denied permission, say nothing about the content and count as
        // doubt.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        unsure();
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before it delivers bytes; that is no failure, so the
        // same read is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            unsure();
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

// 0: missing, 'd' folder, 'f' regular file, 'o' anything else (a link, a device).
char pushViewKind(const fs::path& path)
{
    struct stat info {};
    // lstat does not follow a symbolic link, so a link comes back as 'o' even when it points to a
    // file or folder. Callers that insist on 'd' or 'f' thereby refuse links.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return 0;
        unsure();
    }
    if (S_ISDIR(info.st_mode)) return 'd';
    if (S_ISREG(info.st_mode)) return 'f';
    return 'o';
}

// Accepts 40 lower-case hex digits and nothing else: upper-case digits and 64-digit SHA-256 names
// fail. binaryId depends on this check having passed.
bool isObjectName(std::string_view text)
{
    return text.size() == 40 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Changes ASCII letters alone, so the result does not vary with the locale and other bytes pass
// through untouched.
std::string lowered(std::string_view text)
{
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The newline is missing here because readFile has already split at it; '\r' is included so that a
// file with CRLF line ends reads the same.
bool isConfigSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// The settings of git's configuration files that decide the answers, read as git reads them;
// anything these lines cannot be sure of (includes, URL rewriting, quoting, continued lines,
// extensions) makes the whole view unsure.
struct PushViewConfig {
    // Must be set before the first readFile, since addresses are collected just for the section of
    // this remote.
    std::string remote;
    // Grows in reading order across the files, so the order of the readFile calls decides which
    // address is at the front.
    std::vector<std::string> urls;

    void readFile(const fs::path& path)
    {
        const auto text = pushViewRead(path);
        if (!text) return;
        // The current section lasts from line to line but starts afresh with each file, so a
        // header in one file cannot claim keys of the next.
        std::string section, subsection;
        std::size_t start = 0;
        while (start < text->size()) {
            std::size_t end = text->find('\n', start);
            if (end == std::string::npos) end = text->size();
            readLine(std::string_view(*text).substr(start, end - start), section, subsection);
            // Without a final newline, end is the text's size and start becomes one more than
            // that, which ends the loop after the last line.
            start = end + 1;
        }
    }

private:
    void readLine(std::string_view line, std::string& section, std::string& subsection)
    {
        while (!line.empty() && isConfigSpace(line.front())) line.remove_prefix(1);
        while (!line.empty() && isConfigSpace(line.back())) line.remove_suffix(1);
        if (line.empty() || line.front() == '#' || line.front() == ';') return;
        // A trailing backslash continues the value on the next line, which this line-by-line
        // reading cannot follow. Comment lines have already returned, so a backslash at their end
        // does no harm.
        if (line.back() == '\\') unsure();
        if (line.front() == '[') {
            // The first ']' is taken even inside quotes. For `[remote "a]b"]` the inside is then
            // `remote "a`, whose quoted part does not end in a quote, and the check below refuses
            // it.
            const auto close = line.find(']');
            if (close == std::string_view::npos) unsure();
            std::string_view rest = line.substr(close + 1);
            while (!rest.empty() && isConfigSpace(rest.front())) rest.remove_prefix(1);
            // Git also allows a key on the same line as the header, as in `[core] bare = false`.
            // That form is refused; after the bracket there may be a comment or nothing.
            if (!rest.empty() && rest.front() != '#' && rest.front() != ';') unsure();
            const std::string_view inside = line.substr(1, close - 1);
            const auto quote = inside.find('"');
            if (quote == std::string_view::npos) {
                if (inside.find('.') != std::string_view::npos) unsure();
                section = lowered(inside);
                subsection.clear();
            } else {
                std::string_view name = inside.substr(0, quote);
                while (!name.empty() && isConfigSpace(name.back())) name.remove_suffix(1);
                const std::string_view quoted = inside.substr(quote);
                if (quoted.size() < 2 || quoted.back() != '"' || quoted.find('\\') != std::string_view::npos)
                    unsure();
                // For `[remote "origin"]` the name is `remote` and the quoted part `"origin"`,
                // which gives the subsection `origin`. The section is lower-cased because git
                // ignores its case; the subsection keeps its case because git compares it exactly.
                section = lowered(name);
                subsection = std::string(quoted.substr(1, quoted.size() - 2));
                // Something like `"a" "b"` passes the test on the first and last character, and
                // the quotes left in the middle give it away here.
                if (subsection.find('"') != std::string::npos) unsure();
            }
            if (section == "include" || section == "includeif" || section == "url" || section == "extensions")
                unsure();
            return;
        }
        const auto equals = line.find('=');
        // Without an equals sign the position is npos, so substr takes the whole line as the key
        // and `value` stays empty. A bare `bare` line, which git reads as true, therefore differs
        // from `bare = false`.
        std::string_view key = line.substr(0, equals);
        while (!key.empty() && isConfigSpace(key.back())) key.remove_suffix(1);
        const std::string name = lowered(key);
        std::optional<std::string_view> value;
        if (equals != std::string_view::npos) {
            std::string_view text = line.substr(equals + 1);
            while (!text.empty() && isConfigSpace(text.front())) text.remove_prefix(1);
            value = text;
        }
        if (section == "core") {
            if (name == "worktree") unsure();
            if (name == "bare" && !(value && isFalse(*value))) unsure();
            if (name == "repositoryformatversion" && !(value && *value == "0")) unsure();
        } else if (section == "remote" && subsection == remote && name == "url") {
            if (!value) unsure();
            std::string_view url = *value;
            const auto comment = url.find_first_of("#;");
            if (comment != std::string_view::npos) url = url.substr(0, comment);
            while (!url.empty() && isConfigSpace(url.back())) url.remove_suffix(1);
            if (url.empty() || url.find_first_of("\"\\ \t") != std::string_view::npos) unsure();
            urls.emplace_back(url);
        }
    }

    static bool isFalse(std::string_view value)
    {
        // An empty value is not among the accepted words, so `bare =` ends in doubt too.
        const std::string text = lowered(value);
        return text == "false" || text == "no" || text == "off" || text == "0";
    }
};

// A loose ref's file name part that git takes as written (a conservative subset of what
// check-ref-format allows); a name outside it might be one git ignores.
bool plainRefPart(std::string_view name)
{
    if (name.empty() || name.front() == '.' || name.back() == '.') return false;
    // Git uses names ending in ".lock" for its lock files and does not allow them as refs, so
    // meeting one means the folder may be changing right now.
    if (name.size() >= 5 && name.substr(name.size() - 5) == ".lock") return false;
    if (name.find("..") != std::string_view::npos || name.find("@{") != std::string_view::npos || name == "@")
        return false;
    // A slash is not in the list: callers must split a ref name and pass one part at a time.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == '+' || c == '@' || c == ',' || c == '=';
    });
}

// The loose refs under `folder` (as "<prefix><relative name>"), read into `refs` over the
// packed ones.
void readLooseRefs(const fs::path& folder, const std::string& prefix, std::map<std::string, std::string>& refs,
                   std::string_view skipped = {})
{
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) {
        if (errno == ENOENT || errno == ENOTDIR) return;
        unsure();
    }
    // The names are gathered and the listing closed before the loop below, so recursion does not
    // hold a chain of open folders and an unsure() in it leaves no listing open.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        names.push_back(name);
    }
    ::closedir(listing);
    for (const auto& name : names) {
        // The comparison uses the full ref name, and the recursive call does not pass `skipped`
        // on. With `refs/remotes/origin/HEAD` skipped, a branch `refs/remotes/origin/x/HEAD` is
        // still read.
        if (prefix + name == skipped) continue;
        if (!plainRefPart(name)) unsure();
        const fs::path path = folder / name;
        switch (pushViewKind(path)) {
        case 'd': readLooseRefs(path, prefix + name + "/", refs); break;
        case 'f': {
            const auto text = pushViewRead(path);
            if (!text) unsure();  // removed while read: git may see it either way
            std::string_view sha = *text;
            // One newline is taken off and no more; a file with CRLF or further lines fails the
            // object name test.
            if (!sha.empty() && sha.back() == '\n') sha.remove_suffix(1);
            if (!isObjectName(sha)) unsure();  // a symbolic or broken ref
            refs[prefix + name] = std::string(sha);
            break;
        }
        // Reached for links and devices, and for an entry that vanished between the listing and
        // the look at its kind.
        default: unsure();
        }
    }
}

// The index format stores its numbers with the highest byte first; building them by shifts gives
// the same result on any host. Bytes 00 00 01 02 give 258. Each byte is widened before the shift
// so that the top one does not run into an int's sign bit.
std::uint32_t bigEndian32(const unsigned char* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

// True once `size` bytes are in `into`. A read may deliver less than asked, so it goes on from
// where the last one stopped; the end of the file before that is a failure, not a short success.
bool preadAll(int fd, void* into, std::size_t size, off_t at)
{
    auto* bytes = static_cast<unsigned char*>(into);
    while (size > 0) {
        const ssize_t got = ::pread(fd, bytes, size, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
        at += got;
    }
    return true;
}

// The objects of the repository's packs, looked up in their version 2 indexes.
class PackIndexes {
public:
    // Loads the fan-out table of each index, 8 + 1024 = 1032 bytes with the header, and leaves the
    // file open, so that a later lookup reads just the few entries it compares.
    explicit PackIndexes(const fs::path& packFolder)
    {
        DIR* listing = ::opendir(packFolder.c_str());
        if (!listing) {
            if (errno == ENOENT) return;
            unsure();
        }
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
        ::closedir(listing);
        for (const auto& name : names) {
            if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".idx") != 0) continue;
            const fs::path pack = packFolder / (name.substr(0, name.size() - 4) + ".pack");
            if (pushViewKind(pack) != 'f') continue;  // git uses an index only with its pack
            Index index;
            index.fd = ::open((packFolder / name).c_str(), O_RDONLY | O_CLOEXEC);
            if (index.fd < 0) unsure();
            indexes_.push_back(index);
            unsigned char head[8 + 256 * 4];
            if (!preadAll(index.fd, head, sizeof head, 0)) unsure();
            // The offsets that contains() computes hold for the version 2 layout, so another
            // signature or version cannot be searched here.
            if (std::memcmp(head, "\377tOc", 4) != 0 || bigEndian32(head + 4) != 2) unsure();
            for (int i = 0; i < 256; ++i) indexes_.back().fanout[static_cast<std::size_t>(i)] = bigEndian32(head + 8 + 4 * i);
        }
    }
    ~PackIndexes()
    {
        for (const auto& index : indexes_) ::close(index.fd);
    }
    // Each descriptor is closed by the destructor, so a copy would close it a second time.
    PackIndexes(const PackIndexes&) = delete;
    PackIndexes& operator=(const PackIndexes&) = delete;

    // fanout[b] counts the ids whose first byte is at most b, so those starting with b lie from
    // fanout[b-1] up to but not including fanout[b]. With fanout[2] = 10 and fanout[3] = 14, an id
    // starting with 03 can sit at 10 to 13; the search first reads position 12, at byte 1032 + 20
    // * 12 = 1272.
    bool contains(const std::array<unsigned char, 20>& id) const
    {
        for (const auto& index : indexes_) {
            std::uint32_t low = id[0] == 0 ? 0 : index.fanout[id[0] - 1u];
            std::uint32_t high = index.fanout[id[0]];
            while (low < high) {
                const std::uint32_t middle = low + (high - low) / 2;
                unsigned char found[20];
                if (!preadAll(index.fd, found, sizeof found, static_cast<off_t>(8 + 256 * 4 + 20ull * middle)))
                    unsure();
                const int order = std::memcmp(found, id.data(), 20);
                if (order == 0) return true;
                if (order < 0)
                    low = middle + 1;
                else
                    high = middle;
            }
        }
        return false;
    }

private:
    struct Index {
        int fd = -1;
        std::array<std::uint32_t, 256> fanout{};
    };
    std::vector<Index> indexes_;
};

// Needs 40 lower-case hex digits and does not check them, so isObjectName must have accepted the
// text. The pair "a3" becomes 10 * 16 + 3 = 163.
std::array<unsigned char, 20> binaryId(const std::string& sha)
{
    auto nibble = [](char c) { return static_cast<unsigned char>(c <= '9' ? c - '0' : c - 'a' + 10); };
    std::array<unsigned char, 20> id{};
    for (std::size_t i = 0; i < 20; ++i) id[i] = static_cast<unsigned char>(nibble(sha[2 * i]) << 4 | nibble(sha[2 * i + 1]));
    return id;
}

// for-each-ref leaves out refs whose object is missing, and so must this view: each object is
// looked for loose, then in the packs.
class ObjectCheck {
public:
    explicit ObjectCheck(const fs::path& objects) : objects_(objects), packs_(objects / "pack") {}
    void require(const std::string& sha)
    {
        // Several refs often point to the same commit; its lookup is done once and then
        // remembered.
        if (known_.count(sha)) return;
        // A loose object lies in a folder named by its first two digits, in a file named by the
        // other 38. That costs one lstat, so it is tried before the search through the packs.
        if (pushViewKind(objects_ / sha.substr(0, 2) / sha.substr(2)) != 'f' && !packs_.contains(binaryId(sha)))
            unsure();
        known_.insert(sha);
    }

private:
    fs::path objects_;
    PackIndexes packs_;
    std::set<std::string> known_;
};

PushView readView(const fs::path& top, const std::string& remote,
                  const std::function<std::string(std::string_view)>& getenv)
{
    // Variables git's commands would inherit and that change where or how they read.
    for (const char* name : {"GIT_CONFIG_PARAMETERS", "GIT_CONFIG_COUNT", "GIT_CONFIG", "GIT_CONFIG_GLOBAL",
                             "GIT_CONFIG_SYSTEM", "GIT_COMMON_DIR", "GIT_OBJECT_DIRECTORY",
                             "GIT_ALTERNATE_OBJECT_DIRECTORIES", "GIT_NAMESPACE", "GIT_REPLACE_REF_BASE",
                             "GIT_DEFAULT_HASH", "GIT_REF_STORAGE"})
        if (!getenv(name).empty()) unsure();
    // Two of the configuration paths below can depend on HOME, so without it there is no telling
    // which settings git would read.
    const std::string home = getenv("HOME");
    if (home.empty() || top.empty() || !top.is_absolute()) unsure();
    // Names that are no plain remote name make git treat them as an address or a pattern.
    if (remote.empty() || remote.front() == '.' || remote.front() == '-' ||
        remote.find_first_of("/\\*?[ \t\n\"") != std::string::npos)
        unsure();

    const fs::path gitDir = top / ".git";
    if (pushViewKind(gitDir) != 'd') unsure();  // a worktree's or submodule's ".git" file
    // These redirect refs or objects to another place or another format, so whatever kind of entry
    // exists under these names, the plain files may not be the whole truth.
    for (const char* other : {"commondir", "reftable", "objects/info/alternates"})
        if (pushViewKind(gitDir / other) != 0) unsure();
    // Remotes described by these old files are read only for names the configuration lacks.
    if (pushViewKind(gitDir / "remotes" / remote) != 0 || pushViewKind(gitDir / "branches" / remote) != 0) unsure();

    PushViewConfig config;
    config.remote = remote;
    // An empty value counts as not set, and the system file is then read. Values outside the two
    // word lists are doubt rather than a guess.
    const std::string noSystem = lowered(getenv("GIT_CONFIG_NOSYSTEM"));
    if (noSystem.empty() || noSystem == "0" || noSystem == "false" || noSystem == "no" || noSystem == "off")
        config.readFile("/etc/gitconfig");
    else if (!(noSystem == "1" || noSystem == "true" || noSystem == "yes" || noSystem == "on"))
        unsure();
    const std::string xdg = getenv("XDG_CONFIG_HOME");
    config.readFile(xdg.empty() ? fs::path(home) / ".config" / "git" / "config" : fs::path(xdg) / "git" / "config");
    config.readFile(fs::path(home) / ".gitconfig");
    // The other configuration files may be absent and then add nothing; the repository's own must
    // be there as a regular file.
    if (pushViewKind(gitDir / "config") != 'f') unsure();
    config.readFile(gitDir / "config");
    if (config.urls.empty()) unsure();

    PushView view;
    view.Top = top;
    view.RemoteURL = config.urls.front();

    // HEAD: a branch (which may not exist yet) or a detached commit.
    if (pushViewKind(gitDir / "HEAD") != 'f') unsure();
    // If HEAD vanishes after the check above, the text is empty, matches neither form below and
    // ends in doubt.
    std::string head = pushViewRead(gitDir / "HEAD").value_or("");
    if (!head.empty() && head.back() == '\n') head.pop_back();
    std::string headBranch, detached;
    if (head.rfind("ref: refs/heads/", 0) == 0) {
        // Dropping "ref: " leaves the full name, such as `refs/heads/topic/a`. Dropping the 11
        // characters of `refs/heads/` leaves `topic/a`, whose parts `topic` and `a` are then
        // checked one by one.
        headBranch = head.substr(5);
        std::string_view rest = std::string_view(headBranch).substr(11);
        for (std::size_t slash; (slash = rest.find('/')) != std::string_view::npos; rest.remove_prefix(slash + 1))
            if (!plainRefPart(rest.substr(0, slash))) unsure();
        if (!plainRefPart(rest)) unsure();
    }
    else if (isObjectName(head))
        detached = head;
    else
        unsure();

    const std::string heads = "refs/heads/";
    const std::string prefix = "refs/remotes/" + remote + "/";
    std::map<std::string, std::string> refs;
    if (const auto packed = pushViewRead(gitDir / "packed-refs")) {
        std::size_t start = 0;
        while (start < packed->size()) {
            std::size_t end = packed->find('\n', start);
            if (end == std::string::npos) end = packed->size();
            const std::string_view line = std::string_view(*packed).substr(start, end - start);
            start = end + 1;
            if (line.empty() || line.front() == '#') continue;
            // A '^' line gives the commit behind the annotated tag on the line before it. Its form
            // is checked, but no branch needs it.
            if (line.front() == '^') {
                if (!isObjectName(line.substr(1))) unsure();
                continue;
            }
            // 42 is the shortest possible line: 40 digits, a space and at least one character of
            // the name.
            if (line.size() < 42 || line[40] != ' ' || !isObjectName(line.substr(0, 40))) unsure();
            const std::string name(line.substr(41));
            // Tags and other remotes are left out. The prefix ends in a slash, so the remote
            // `origin` does not pick up the refs of `origin2`.
            if (name.rfind(heads, 0) == 0 || name.rfind(prefix, 0) == 0) refs[name] = std::string(line.substr(0, 40));
        }
    }
    readLooseRefs(gitDir / "refs" / "heads", heads, refs);
    // The remote's HEAD names its default branch; the hook leaves it out, resolved or not.
    readLooseRefs(gitDir / "refs" / "remotes" / remote, prefix, refs, prefix + "HEAD");

    ObjectCheck objects(gitDir / "objects");
    bool onBranch = false;
    auto addTip = [&view](const std::string& sha) {
        // Branches at the same commit give one tip, at the place of the first of them.
        if (std::find(view.Tips.begin(), view.Tips.end(), sha) == view.Tips.end()) view.Tips.push_back(sha);
    };
    // In the order for-each-ref lists them: by name, the branches before the remote's refs.
    for (const auto& [name, sha] : refs) {
        if (name != prefix + "HEAD") objects.require(sha);
        if (name.rfind(heads, 0) == 0) {
            addTip(sha);
            onBranch = onBranch || name == headBranch;
            continue;
        }
        if (name == prefix + "HEAD") continue;
        view.Refs[name.substr(prefix.size())] = sha;
    }
    // On a branch without commits `detached` is empty, so nothing is added. A detached commit that
    // is also a branch tip is not listed twice.
    if (!onBranch && !detached.empty()) {
        objects.require(detached);
        addTip(detached);
    }
    return view;
}

} // namespace

std::optional<PushView> ReadPushView(const fs::path& folder, const std::string& remote,
                                     const std::function<std::string(std::string_view)>& getenv)
{
    // PushViewUnsure does not derive from std::exception, so it needs its own handler. The second
    // one covers failures such as exhausted memory, which also end in asking git.
    try {
        return readView(folder, remote, getenv);
    } catch (const PushViewUnsure&) {
        return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace kestrove::gitx
