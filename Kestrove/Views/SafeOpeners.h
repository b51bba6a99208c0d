#pragma once

// One way for every screen to open what the server, agents or clients send. Links open only when
// they are http or https with a host; any other text shows as plain text. Files are written 0600
// into a per-user 0700 folder under a safe name, and only images and documents are opened with
// the desktop; executables and launchers (scripts, .desktop files, AppImages, binaries) are never
// opened, only saved where the user chooses. The desktop's side (opening a URL, showing a file in
// the file manager) goes through a seam that tests replace, so nothing is launched.

#include "Kestrove/Platform/SafeFileNames.h"
#include "KestroveKit/Async/Task.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QUrl;
class QWidget;

namespace kestrove::app {

// --- Links

// True for a link a view may open (and show as a link): http or https with a host. Surrounding
// white space is ignored.
bool isOpenableLink(std::string_view text);
// Opens an openable link with the desktop; false, and nothing opened, for any other text.
bool openLink(std::string_view text);

// --- Files

enum class ReceivedFileKind { image, document, other };

// What a file is, by its name's extension from the allow-lists; a MIME type other than empty or
// "application/octet-stream" must agree with it, and content that starts like an executable or a
// launcher is `other` whatever its name says.
ReceivedFileKind receivedFileKind(std::string_view fileName, std::string_view mimeType, std::string_view bytes);

// The per-user folder received files are written to: "Kestrove/Received Files" in the cache folder.
std::filesystem::path receivedFilesFolder();

// What a received file does to one already in its folder under the same name.
enum class ReceivedFileWrite {
    // Stands beside it, numbered ("name 2.pdf").
    numbered,
    // Takes its place at once (a symbolic link there is replaced, never followed): a folder kept
    // for one file holds its latest copy.
    replacing,
};

// Creates a file in `folder` (made 0700 when missing) under the safe form of `name`, with mode
// 0600, never through a symbolic link; a name already taken is numbered or replaced as `write`
// says. Refuses, with platform::FileError, a folder that is a symbolic link or not the user's; one
// the user owns but others may enter is closed to them first. Blocking: call it off the main thread.
std::filesystem::path writeReceivedFile(const std::filesystem::path& folder, std::string_view name, std::string_view bytes,
                                        ReceivedFileWrite write = ReceivedFileWrite::numbered);

// Replaces the file at `path`, a place the user chose, atomically; 0600 and never executable, and a
// symbolic link there is replaced rather than followed. Throws platform::FileError. Blocking.
void writeChosenFile(const std::filesystem::path& path, std::string_view bytes);

enum class OpenableKinds { images, documents, imagesAndDocuments };

struct ReceivedFileOpening {
    enum class Outcome {
        opened,
        // Not a kind the screen opens: offer to save it where the user chooses.
        saveOnly,
        writeFailed,
        // Written, but the desktop opened nothing.
        openFailed,
    };
    Outcome outcome = Outcome::saveOnly;
    std::filesystem::path path; // the written file, when it was written
    std::string error;          // the cause of a failed write
};

// For a screen that opens a received file: writes one of the kinds it opens into `folder` (off the
// main thread) and opens it with the desktop. Anything else is not written (saveOnly).
Task<ReceivedFileOpening> openReceivedFile(std::string name, std::string mimeType, std::string bytes,
                                           OpenableKinds kinds,
                                           std::filesystem::path folder = receivedFilesFolder(),
                                           ReceivedFileWrite write = ReceivedFileWrite::numbered);

// Asks where to save with the desktop's save dialog, a sheet over `parent` starting in the
// Downloads folder with the safe name, and writes the file there (off the main thread). Nothing
// when the user cancels; platform::FileError when the write fails.
Task<std::optional<std::filesystem::path>> saveReceivedFileAs(QWidget* parent, std::string name, std::string bytes);

// Shows the file in the desktop's file manager.
void revealInFolder(const std::filesystem::path& path);

// --- The desktop's side

struct DesktopActions {
    // QDesktopServices::openUrl by default.
    std::function<bool(const QUrl&)> openUrl;
    // The file manager's ShowItems over D-Bus by default, else the containing folder opened.
    std::function<void(const std::filesystem::path&)> reveal;
};

const DesktopActions& desktopActions();

// Replaces the desktop's actions while it lives (tests).
class ScopedDesktopActions {
public:
    explicit ScopedDesktopActions(DesktopActions actions);
    ~ScopedDesktopActions();
    ScopedDesktopActions(const ScopedDesktopActions&) = delete;
    ScopedDesktopActions& operator=(const ScopedDesktopActions&) = delete;

private:
    DesktopActions previous_;
};

} // namespace kestrove::app
