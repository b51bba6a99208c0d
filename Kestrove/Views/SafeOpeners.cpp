#include "Kestrove/Views/SafeOpeners.h"

#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/OffMain.h"
#include "Platform/Files.h"
#include "Platform/Paths.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileDialog>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrove::app {

namespace {

namespace fs = std::filesystem;


constexpr std::array<std::string_view, 11> openableImageExtensions{"avif", "bmp", "gif", "heic", "heif", "jpeg",
                                                                   "jpg",  "png", "tif", "tiff", "webp"};
constexpr std::array<std::string_view, 17> openableDocumentExtensions{
    "csv", "doc", "docx", "markdown", "md", "odp", "ods", "odt", "pdf", "ppt", "pptx", "rtf", "text", "tsv", "txt",
    "xls", "xlsx"};
// The MIME types a document may come with; a kind of its own for each family.
constexpr std::array<std::string_view, 11> openableDocumentTypes{
    "application/pdf", "application/rtf", "text/plain", "text/markdown", "text/csv", "text/tab-separated-values",
    "text/rtf", "application/msword", "application/vnd.ms-excel", "application/vnd.ms-powerpoint",
    "application/vnd.openxmlformats-officedocument."};

std::string asciiLowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return out;
}

std::string_view trimmedBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string extensionOf(std::string_view name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    return asciiLowered(name.substr(dot + 1));
}

template<std::size_t N> bool inAllowList(const std::array<std::string_view, N>& list, std::string_view value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Executables and launchers, whatever they are named: ELF, PE, Mach-O, scripts, desktop entries.
bool looksExecutable(std::string_view bytes)
{
    const auto startsWith = [bytes](std::string_view magic) { return bytes.substr(0, magic.size()) == magic; };
    if (startsWith("\x7f" "ELF") || startsWith("MZ") || startsWith("#!")) return true;
    for (const std::string_view macho : {std::string_view("\xfe\xed\xfa\xce", 4), std::string_view("\xfe\xed\xfa\xcf", 4),
                                         std::string_view("\xce\xfa\xed\xfe", 4), std::string_view("\xcf\xfa\xed\xfe", 4),
                                         std::string_view("\xca\xfe\xba\xbe", 4)})
        if (startsWith(macho)) return true;
    return bytes.substr(0, 4096).find("[Desktop Entry]") != std::string_view::npos;
}

bool documentTypeAgrees(const std::string& type)
{
    for (const std::string_view known : openableDocumentTypes)
        if (type == known || (known.back() == '.' && type.rfind(known, 0) == 0)) return true;
    return type.rfind("application/vnd.oasis.opendocument.", 0) == 0;
}

bool kindOpens(ReceivedFileKind kind, OpenableKinds kinds)
{
    switch (kind) {
    case ReceivedFileKind::image: return kinds != OpenableKinds::documents;
    case ReceivedFileKind::document: return kinds != OpenableKinds::images;
    case ReceivedFileKind::other: return false;
    }
    return false;
}

[[noreturn]] void refuseFolder(const fs::path& folder, int error)
{
    const std::error_code code(error, std::generic_category());
    throw platform::FileError("cannot write into " + folder.string() + ": " + code.message(), folder, code);
}

// With the error of the system call that just failed.
[[noreturn]] void refuseWith(const fs::path& path)
{
    const int error = errno;
    refuseFolder(path, error);
}

class OwnedDescriptor {
public:
    explicit OwnedDescriptor(int fd) : fd_(fd) {}
    ~OwnedDescriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    OwnedDescriptor(OwnedDescriptor&& other) noexcept : fd_(other.release()) {}
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(OwnedDescriptor&&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The folder, opened without following a link, checked to be the user's alone.
OwnedDescriptor openPrivateFolder(const fs::path& folder)
{
    platform::ensurePrivateFolder(folder);
    OwnedDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        refuseFolder(folder, error == ENOTDIR ? ELOOP : error);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) refuseWith(folder);
    if (!S_ISDIR(info.st_mode)) refuseFolder(folder, ENOTDIR);
    if (info.st_uid != ::geteuid()) refuseFolder(folder, EPERM);
    if ((info.st_mode & 0077) != 0 && ::fchmod(fd.get(), 0700) != 0) refuseWith(folder);
    return fd;
}

std::string numberedName(const std::string& safe, int number)
{
    if (number == 1) return safe;
    const auto dot = safe.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string base = hasExtension ? safe.substr(0, dot) : safe;
    const std::string extension = hasExtension ? safe.substr(dot) : std::string();
    return base + " " + std::to_string(number) + extension;
}

void writeEverything(int fd, std::string_view bytes, const fs::path& path)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            refuseWith(path);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

fs::path writeReceivedOffMain(fs::path folder, std::string name, std::string bytes, ReceivedFileWrite write)
{
    return writeReceivedFile(folder, name, bytes, write);
}

void writeChosenOffMain(fs::path path, std::string bytes) { writeChosenFile(path, bytes); }

QUrl localFileUrl(const fs::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

void revealWithFileManager(const fs::path& path)
{
    const QUrl folder = localFileUrl(path.parent_path());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        desktopActions().openUrl(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{localFileUrl(path).toString()} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [folder](QDBusPendingCallWatcher* done) {
        // No file manager answers on the bus: the folder itself, opened by the desktop.
        if (done->isError()) desktopActions().openUrl(folder);
        done->deleteLater();
    });
}

DesktopActions& currentDesktopActions()
{
    static DesktopActions actions{[](const QUrl& url) { return QDesktopServices::openUrl(url); }, revealWithFileManager};
    return actions;
}

} // namespace

bool isOpenableLink(std::string_view text)
{
    const std::string_view trimmed = trimmedBlanks(text);
    if (trimmed.empty()) return false;
    const QUrl url(QString::fromUtf8(trimmed.data(), static_cast<qsizetype>(trimmed.size())), QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool openLink(std::string_view text)
{
    if (!isOpenableLink(text)) return false;
    const std::string_view trimmed = trimmedBlanks(text);
    return desktopActions().openUrl(
        QUrl(QString::fromUtf8(trimmed.data(), static_cast<qsizetype>(trimmed.size())), QUrl::StrictMode));
}

ReceivedFileKind receivedFileKind(std::string_view fileName, std::string_view mimeType, std::string_view bytes)
{
    if (looksExecutable(bytes)) return ReceivedFileKind::other;
    const std::string extension = extensionOf(safeFileName(fileName));
    ReceivedFileKind kind = ReceivedFileKind::other;
    if (inAllowList(openableImageExtensions, extension))
        kind = ReceivedFileKind::image;
    else if (inAllowList(openableDocumentExtensions, extension))
        kind = ReceivedFileKind::document;
    std::string type = asciiLowered(trimmedBlanks(mimeType.substr(0, mimeType.find(';'))));
    if (type.empty() || type == "application/octet-stream") return kind;
    if (kind == ReceivedFileKind::image)
        return type.rfind("image/", 0) == 0 && type != "image/svg+xml" ? kind : ReceivedFileKind::other;
    if (kind == ReceivedFileKind::document) return documentTypeAgrees(type) ? kind : ReceivedFileKind::other;
    return kind;
}

fs::path receivedFilesFolder() { return platform::cacheFolder() / "Kestrove" / "Received Files"; }

fs::path writeReceivedFile(const fs::path& folder, std::string_view name, std::string_view bytes, ReceivedFileWrite write)
{
    const OwnedDescriptor directory = openPrivateFolder(folder);
    const std::string safe = safeFileName(name);
    const bool replacing = write == ReceivedFileWrite::replacing;
    for (int number = 1;; ++number) {
        // Replacing writes a hidden partial file first and renames it over the name, so a reader
        // sees the old copy or the new one, never half of one.
        const std::string candidate = replacing ? ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(number)
                                                : numberedName(safe, number);
        const int raw = ::openat(directory.get(), candidate.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (raw < 0) {
            const int error = errno;
            // Taken (by a file or a link): the next number. Anything else is a failure.
            if (error == EEXIST && number < 10000) continue;
            refuseFolder(folder / candidate, error);
        }
        OwnedDescriptor file(raw);
        const fs::path path = folder / candidate;
        try {
            // The umask may have taken bits away from 0600; the file gets exactly that.
            if (::fchmod(file.get(), 0600) != 0) refuseWith(path);
            writeEverything(file.get(), bytes, path);
            if (::fsync(file.get()) != 0) refuseWith(path);
            if (::close(file.release()) != 0) refuseWith(path);
            if (replacing && ::renameat(directory.get(), candidate.c_str(), directory.get(), safe.c_str()) != 0)
                refuseWith(folder / safe);
        } catch (...) {
            ::unlinkat(directory.get(), candidate.c_str(), 0);
            throw;
        }
        return replacing ? folder / safe : path;
    }
}

void writeChosenFile(const fs::path& path, std::string_view bytes)
{
    platform::writeFileAtomically(path, bytes, platform::privateFileMode);
}

Task<ReceivedFileOpening> openReceivedFile(std::string name, std::string mimeType, std::string bytes,
                                           OpenableKinds kinds, fs::path folder, ReceivedFileWrite write)
{
    ReceivedFileOpening opening;
    if (!kindOpens(receivedFileKind(name, mimeType, bytes), kinds)) co_return opening;
    try {
        opening.path = co_await offMain(&writeReceivedOffMain, std::move(folder), std::move(name), std::move(bytes), write);
    } catch (const std::runtime_error& error) {
        opening.outcome = ReceivedFileOpening::Outcome::writeFailed;
        opening.error = error.what();
        co_return opening;
    }
    opening.outcome = desktopActions().openUrl(localFileUrl(opening.path)) ? ReceivedFileOpening::Outcome::opened
                                                                        : ReceivedFileOpening::Outcome::openFailed;
    co_return opening;
}

Task<std::optional<fs::path>> saveReceivedFileAs(QWidget* parent, std::string name, std::string bytes)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty()) dialog->setDirectory(downloads);
    dialog->selectFile(QString::fromStdString(safeFileName(name)));
    Answer<QString> chosen;
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen](const QString& file) { chosen.give(file); });
    const std::optional<QString> file = co_await presentSheet(dialog, chosen);
    if (!file || file->isEmpty()) co_return std::nullopt;
    fs::path path = file->toStdString();
    co_await offMain(&writeChosenOffMain, path, std::move(bytes));
    co_return path;
}

void revealInFolder(const fs::path& path) { desktopActions().reveal(path); }

const DesktopActions& desktopActions() { return currentDesktopActions(); }

ScopedDesktopActions::ScopedDesktopActions(DesktopActions actions)
    : previous_(std::exchange(currentDesktopActions(), std::move(actions)))
{
}

ScopedDesktopActions::~ScopedDesktopActions() { currentDesktopActions() = std::move(previous_); }

} // namespace kestrove::app
