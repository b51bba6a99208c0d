/*
 * Keeps one secret per service and account pair, either through libsecret on the session bus or in
 * a tab-separated text file. The keyring calls each run under a Deadline, which turns a time limit
 * into a cancellation, and failures leave as KeyringError. The file path is layered: loadEntries
 * reads and parses, changeEntries does lock, load, change and write in that order, and the store's
 * methods supply only the change itself. makeDefaultSecretStore picks between the two once, when
 * it is called, so a keyring unlocked later doesn't alter the store already handed out.
 */
#include "Platform/Keyring.h"

#include "Platform/Files.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <libsecret/secret.h>

namespace kestrove::platform {

namespace fs = std::filesystem;

namespace {

// ---- Secret Service ------------------------------------------------------------------------

// A GCancellable that a watcher thread cancels when the time is up: libsecret's and GDBus's
// synchronous calls take a cancellable but no time limit of their own.
class Deadline {
public:
    // The clock starts here, not at the first call that uses the cancellable, so several calls
    // sharing one Deadline share one limit. The predicate makes wait_for return done_, so a
    // spurious wake-up neither cancels early nor ends the watch.
    explicit Deadline(std::chrono::milliseconds limit)
        : cancellable_(g_cancellable_new()), watcher_([this, limit] {
              std::unique_lock lock(mutex_);
              if (!finished_.wait_for(lock, limit, [this] { return done_; })) g_cancellable_cancel(cancellable_);
          })
    {
    }
    // Ends the watcher early, so a call that returns quickly doesn't wait out the limit.
    ~Deadline()
    {
        {
            // Setting the flag under the mutex closes the gap between the watcher's check of done_
            // and its going to sleep. Without the lock the notification could fall into that gap,
            // and join would then last until the limit ran out.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        finished_.notify_all();
        // The watcher may still be cancelling, so it has to finish before the reference is
        // dropped.
        watcher_.join();
        g_object_unref(cancellable_);
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    GCancellable* cancellable() const { return cancellable_; }
    // True once the watcher has cancelled; failInKeyring uses it to tell a timeout from other
    // errors.
    bool expired() const { return g_cancellable_is_cancelled(cancellable_); }

private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    GCancellable* cancellable_;
    // Declared last because members are built in order: the thread uses the mutex, the condition,
    // the flag and the cancellable as soon as it starts.
    std::thread watcher_;
};

const SecretSchema* secretSchema()
{
    // Built once, on first use, and kept for the life of the program, so the returned pointer
    // stays valid. The value-initialised array leaves a null name after the two attributes, which
    // is how libsecret finds the end of the list.
    static const SecretSchema schema = [] {
        SecretSchema made{};
        made.name = "inc.tovra.kestrove.Secret";
        // Items other programs stored with the same attributes are found too.
        made.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
        made.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &schema;
}

// Takes ownership of `error`, which may be null. Its message is copied into `cause` before the
// error is freed, and an expired deadline takes precedence over the message, which would otherwise
// speak only of a cancelled operation.
[[noreturn]] void failInKeyring(const char* action, const std::string& service, const std::string& account,
                                GError* error, const Deadline& deadline)
{
    std::string cause = deadline.expired() ? "the keyring did not answer in time"
                                           : (error && error->message ? error->message : "unknown error");
    if (error) g_error_free(error);
    throw KeyringError("cannot " + std::string(action) + " the secret of " + service + " for " + account +
                       " in the keyring: " + cause);
}

// An unset variable and an empty one both give an empty string, so callers need a single test.
std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The session bus's address as GDBus would find it, without ever starting a bus.
std::string sessionBusAddress()
{
    // The variable wins when set. Otherwise a runtime folder of /run/user/1000 gives
    // "unix:path=/run/user/1000/bus", but only if a socket is there. An empty result means there
    // is no bus to try.
    std::string address = environmentValue("DBUS_SESSION_BUS_ADDRESS");
    if (!address.empty()) return address;
    const std::string runtime = environmentValue("XDG_RUNTIME_DIR");
    if (runtime.empty()) return {};
    const fs::path socket = fs::path(runtime) / "bus";
    struct stat info {};
    if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
    return "unix:path=" + socket.string();
}

// ---- File store ----------------------------------------------------------------------------

constexpr char fileHeader[] = "# service\taccount\tsecret, percent-encoded; readable only by you\n";

// Control characters include the tab and newline that separate fields and lines, '%' starts an
// escape, and a leading '#' would turn an entry into a comment line. Bytes from 0x80 up pass
// unchanged, so UTF-8 text stays as it is.
bool needsEscape(unsigned char c)
{
    return c < 0x20 || c == 0x7f || c == '%' || c == '#';
}

std::string encode(const std::string& text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    // Going through unsigned char keeps bytes from 0x80 up positive, for the range test and for
    // the digit lookup. A tab, 0x09, becomes "%09" and '#', 0x23, becomes "%23".
    for (unsigned char c : text) {
        if (needsEscape(c)) {
            encoded += '%';
            encoded += digits[c >> 4];
            encoded += digits[c & 0xf];
        } else {
            encoded += static_cast<char>(c);
        }
    }
    return encoded;
}

// Reverses encode, and also takes lowercase digits and characters that encode would have escaped.
// Gives nullopt for a broken escape, which makes parseEntries skip the whole line.
std::optional<std::string> decode(std::string_view text)
{
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%41" has size 3, so 0 + 2 passes and yields 'A',
        // while "%4" is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hex(text[i + 1]), low = hex(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        // Steps over the two digits; the loop's own increment steps over the '%'.
        i += 2;
    }
    return decoded;
}

struct Entry {
    std::string service;
    std::string account;
    std::string secret;
};

// A line that cannot be read is left out and counted: one damaged line must not lock every other
// secret away.
std::vector<Entry> parseEntries(const std::string& contents, std::size_t& skipped)
{
    // Pairs that occur twice are all kept, in file order. `skipped` is only added to, so the
    // caller sets it to zero first.
    std::vector<Entry> entries;
    for (size_t start = 0; start < contents.size();) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos) end = contents.size();
        std::string_view line(contents.data() + start, end - start);
        // For a last line without a newline this moves past the end of the contents, which ends
        // the loop.
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::optional<std::string>> fields;
        // Splits at each tab and keeps empty fields: "a\tb\t" gives three fields with an empty
        // secret, while "a\tb" gives two and is skipped. Decoding comes after the split, so an
        // escaped tab can't be taken for a separator.
        for (size_t fieldStart = 0;;) {
            size_t tab = line.find('\t', fieldStart);
            fields.push_back(decode(line.substr(fieldStart, tab == std::string_view::npos ? tab : tab - fieldStart)));
            if (tab == std::string_view::npos) break;
            fieldStart = tab + 1;
        }
        if (fields.size() != 3 || !fields[0] || !fields[1] || !fields[2]) {
            ++skipped;
            continue;
        }
        entries.push_back({std::move(*fields[0]), std::move(*fields[1]), std::move(*fields[2])});
    }
    return entries;
}

// An entry always has its two tabs, so even one with three empty fields is not a blank line, which
// parseEntries would pass over. Comment lines read from the old file are not carried over; only
// the fixed header is written.
std::string formatEntries(const std::vector<Entry>& entries)
{
    std::string contents = fileHeader;
    for (const auto& entry : entries)
        contents += encode(entry.service) + '\t' + encode(entry.account) + '\t' + encode(entry.secret) + '\n';
    return contents;
}

// No contents means no entries, so a first write starts from an empty list. FileError is turned
// into KeyringError, the type the stores' callers are told to expect.
std::vector<Entry> loadEntries(const fs::path& file, std::size_t& skipped)
{
    std::optional<std::string> contents;
    try {
        contents = readFile(file);
    } catch (const FileError& error) {
        throw KeyringError(error.what());
    }
    return contents ? parseEntries(*contents, skipped) : std::vector<Entry>();
}

// Holds the lock file beside the secrets while a change is read, made and written.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const fs::path& path)
    {
        // Each lock opens the file anew because flock belongs to the open file description; that
        // makes two threads of one process exclude each other too. O_CLOEXEC stops a program
        // started meanwhile from inheriting the descriptor and holding the lock on.
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) fail(path);
        // Waits without a time limit for the current holder. A signal that interrupts the wait
        // only leads to another try.
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                // The destructor doesn't run when a constructor throws, so the descriptor is
                // closed here. close may change errno, which fail reads for its message, hence the
                // saved copy.
                int error = errno;
                ::close(fd_);
                errno = error;
                fail(path);
            }
        }
    }
    // Closing the descriptor releases the lock; the lock file itself stays in place for the next
    // writer.
    ~ExclusiveLock() { ::close(fd_); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
    [[noreturn]] static void fail(const fs::path& path)
    {
        throw KeyringError("cannot lock " + path.string() + ": " + std::error_code(errno, std::generic_category()).message());
    }
    int fd_ = -1;
};

// A change rewrites the file whole, also to drop lines that cannot be read.
template <typename Change>
void changeEntries(const fs::path& folder, const fs::path& file, std::size_t& skipped, Change change)
{
    // The folder comes first, as opening the lock file can't create it. The lock comes before the
    // load: two writers that both loaded the old entries would each write them back, and the later
    // one would undo the other's change. The lock is held until the write is over.
    try {
        ensurePrivateFolder(folder);
        ExclusiveLock lock(fs::path(file) += ".lock");
        auto entries = loadEntries(file, skipped);
        // `change` returns whether it altered the entries. With nothing altered the file is left
        // alone, unless lines were skipped.
        if (!change(entries) && skipped == 0) return;
        writeFileAtomically(file, formatEntries(entries), privateFileMode);
    } catch (const FileError& error) {
        throw KeyringError(error.what());
    }
}

} // namespace

// ---- SecretServiceStore ----------------------------------------------------------------------

SecretServiceStore::SecretServiceStore(std::chrono::milliseconds callTimeout, std::chrono::milliseconds probeTimeout)
    : callTimeout_(callTimeout), probeTimeout_(probeTimeout)
{
}

bool SecretServiceStore::isAvailable() const
{
    const std::string address = sessionBusAddress();
    if (address.empty()) return false;

    // One deadline covers the connection and both questions to the bus together.
    Deadline deadline(probeTimeout_);
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, deadline.cancellable(), &error);
    if (!connection) {
        g_clear_error(&error);
        return false;
    }
    const int callTimeoutMs = static_cast<int>(probeTimeout_.count());
    // Returns null on failure, otherwise a reply the caller must unref. Clearing the error resets
    // the pointer to null, which the next call needs, and makes a failed question count as a no.
    auto askBus = [&](const char* method, GVariant* arguments, const char* replyType) {
        GVariant* reply = g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", method, arguments,
                                                      G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE, callTimeoutMs,
                                                      deadline.cancellable(), &error);
        g_clear_error(&error);
        return reply;
    };

    bool available = false;
    if (GVariant* reply = askBus("NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"), "(b)")) {
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        available = owned;
        g_variant_unref(reply);
    }
    // A keyring that the bus starts on first use counts as available.
    if (!available) {
        if (GVariant* reply = askBus("ListActivatableNames", nullptr, "(as)")) {
            GVariantIter* names = nullptr;
            const gchar* name = nullptr;
            g_variant_get(reply, "(as)", &names);
            while (!available && g_variant_iter_next(names, "&s", &name))
                available = std::string_view(name) == "org.freedesktop.secrets";
            g_variant_iter_free(names);
            g_variant_unref(reply);
        }
    }
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
    return available;
}

bool SecretServiceStore::isUnlocked() const
{
    if (!isAvailable()) return false; // never lets GDBus start a bus of its own
    Deadline deadline(probeTimeout_);
    GError* error = nullptr;
    // This deadline is separate from the one isAvailable used, so the whole check can take up to
    // about two probe timeouts.
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, deadline.cancellable(), &error);
    g_clear_error(&error);
    if (!service) return false;
    SecretCollection* collection = secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT,
                                                                    SECRET_COLLECTION_NONE, deadline.cancellable(), &error);
    g_clear_error(&error);
    // A missing default collection counts as not unlocked. The answer is taken before the
    // references are dropped.
    const bool unlocked = collection && !secret_collection_get_locked(collection);
    if (collection) g_object_unref(collection);
    g_object_unref(service);
    return unlocked;
}

std::optional<std::string> SecretServiceStore::read(const std::string& service, const std::string& account)
{
    Deadline deadline(callTimeout_);
    GError* error = nullptr;
    // The attribute list is variadic, so its end marker is cast to a pointer; a bare null constant
    // might not be passed as one.
    SecretValue* value =
        secret_password_lookup_binary_sync(secretSchema(), deadline.cancellable(), &error, "service", service.c_str(),
                                           "account", account.c_str(), static_cast<char*>(nullptr));
    // A null value alone means that nothing matched, so only `error` tells a failure from a
    // missing secret.
    if (error) {
        if (value) secret_value_unref(value);
        failInKeyring("read", service, account, error, deadline);
    }
    if (!value) return std::nullopt;
    // The explicit length keeps zero bytes inside the secret, where a C string would stop at the
    // first.
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::string secret(bytes, length);
    secret_value_unref(value);
    return secret;
}

void SecretServiceStore::write(const std::string& service, const std::string& account, const std::string& secret)
{
    Deadline deadline(callTimeout_);
    GError* error = nullptr;
    SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
    // The label is what keyring programs show, such as "mail (ann)"; lookups go by the two
    // attributes.
    const std::string label = service + " (" + account + ")";
    secret_password_store_binary_sync(secretSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value,
                                      deadline.cancellable(), &error, "service", service.c_str(), "account",
                                      account.c_str(), static_cast<char*>(nullptr));
    // Released before the error check, because failInKeyring throws.
    secret_value_unref(value);
    if (error) failInKeyring("store", service, account, error, deadline);
}

void SecretServiceStore::remove(const std::string& service, const std::string& account)
{
    Deadline deadline(callTimeout_);
    GError* error = nullptr;
    // The returned flag is ignored: false without an error means there was nothing to remove.
    secret_password_clear_sync(secretSchema(), deadline.cancellable(), &error, "service", service.c_str(), "account",
                               account.c_str(), static_cast<char*>(nullptr));
    if (error) failInKeyring("remove", service, account, error, deadline);
}

// ---- FileSecretStore -------------------------------------------------------------------------

FileSecretStore::FileSecretStore(fs::path folder, SecretStoreNotice notice)
    : folder_(std::move(folder)), file_(folder_ / "secrets"), notice_(std::move(notice))
{
}

void FileSecretStore::noticeSkipped(std::size_t skipped)
{
    // The order of the tests matters: the flag is set only when there is something to tell and
    // someone to tell it to, so an undamaged read doesn't use up the single notice. The atomic
    // exchange lets just one of several threads through.
    if (skipped == 0 || !notice_ || noticed_.exchange(true)) return;
    // The lines are never quoted: they may hold a secret.
    notice_("The secrets file " + file_.string() + " has " + std::to_string(skipped) +
            (skipped == 1 ? " line" : " lines") +
            " that cannot be read; the other secrets are kept, and the next change rewrites the file without them.");
}

std::optional<std::string> FileSecretStore::read(const std::string& service, const std::string& account)
{
    // Takes no lock and relies on writers replacing the file atomically. The notice goes out
    // before the search, so it comes even when the pair is not found. If a pair occurs twice, the
    // first entry wins.
    std::size_t skipped = 0;
    auto entries = loadEntries(file_, skipped);
    noticeSkipped(skipped);
    for (auto& entry : entries) {
        if (entry.service == service && entry.account == account) return std::move(entry.secret);
    }
    return std::nullopt;
}

void FileSecretStore::write(const std::string& service, const std::string& account, const std::string& secret)
{
    std::size_t skipped = 0;
    changeEntries(folder_, file_, skipped, [&](std::vector<Entry>& entries) {
        for (auto& entry : entries) {
            if (entry.service == service && entry.account == account) {
                // Storing the same secret again reports no change and so avoids a rewrite.
                if (entry.secret == secret) return false;
                entry.secret = secret;
                return true;
            }
        }
        entries.push_back({service, account, secret});
        return true;
    });
    // Called after changeEntries has returned, so the caller's notice function runs without the
    // lock held.
    noticeSkipped(skipped);
}

void FileSecretStore::remove(const std::string& service, const std::string& account)
{
    std::error_code missing;
    // With no file there is nothing to remove, and returning here avoids creating the folder and
    // lock file. If the check itself fails, the code goes on, so that the cause can surface as an
    // error.
    if (!fs::exists(file_, missing) && !missing) return;
    std::size_t skipped = 0;
    changeEntries(folder_, file_, skipped, [&](std::vector<Entry>& entries) {
        // Erases every entry for the pair; dropping just the first would let a duplicate reappear
        // on the next read.
        return std::erase_if(entries, [&](const Entry& entry) {
                   return entry.service == service && entry.account == account;
               }) > 0;
    });
    noticeSkipped(skipped);
}

// ---- Choosing ---------------------------------------------------------------------------------

std::unique_ptr<SecretStore> makeDefaultSecretStore(const fs::path& fallbackFolder, const SecretStoreNotice& notice,
                                                    const std::function<bool()>& secretServiceAvailable)
{
    // The keyring store is built with its default time limits, and `notice` is not called in this
    // case.
    if (secretServiceAvailable()) return std::make_unique<SecretServiceStore>();
    auto store = std::make_unique<FileSecretStore>(fallbackFolder, notice);
    if (notice)
        notice("No unlocked keyring is available, so secrets are kept in " + store->file().string() +
               ", a file readable only by you.");
    return store;
}

std::unique_ptr<SecretStore> makeDefaultSecretStore(const fs::path& fallbackFolder, const SecretStoreNotice& notice)
{
    // Asks isUnlocked rather than isAvailable, so a keyring that is running but locked leads to
    // the file store. The temporary store serves only this check.
    return makeDefaultSecretStore(fallbackFolder, notice, [] { return SecretServiceStore().isUnlocked(); });
}

} // namespace kestrove::platform
