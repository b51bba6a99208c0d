#pragma once

// The ways the week sign leaves the app: its PNG, a copy for sharing in the user's own private
// folder, a file saved where the user chooses, and the clipboard. Each renders the picture afresh
// from the content, with the day counts shown.

#include "KestroveKit/Async/Task.h"

#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace kestrove {
struct WeekSignContent;
}

namespace kestrove::app::WeekSignExport {

// The picture as PNG bytes: 1080 × 1350 pixels, no alpha; none when rendering or encoding fails.
std::optional<std::string> pngData(const WeekSignContent& content);

// Where share copies go: "Kestrove-week-sign" in the user's own 0700 cache folder, never a shared
// temporary folder that others could write a file into first.
std::filesystem::path shareFolder();

// A new copy of the PNG under the content's file name, in a folder of its own (a fresh UUID) in
// `folder`, written 0600; none when it cannot be written.
std::optional<std::filesystem::path> temporaryFile(const WeekSignContent& content,
                                                   const std::filesystem::path& folder = shareFolder());

// The desktop has no sharing picker: the share copy (written in `folder`) is shown in the file
// manager, ready to attach or drag. A copy that cannot be written is a failure shown over `parent`.
void share(QWidget* parent, const WeekSignContent& content, const std::filesystem::path& folder = shareFolder());

// Writes the PNG to `path` in one step: it replaces what was there, and a failed write leaves
// neither a partial file nor the old one damaged. Throws platform::FileError.
void writeTo(const std::filesystem::path& path, const std::string& png);

// Asks where to save (PNG only, proposing the content's file name) over `parent`, and writes the
// file there. Nothing when the user cancels or rendering fails; a failed write is shown.
Task<void> save(QWidget* parent, WeekSignContent content);

// Puts the picture on the clipboard as PNG (and TIFF where it can be made); false, and the
// clipboard untouched, when rendering failed.
bool copyImage(const WeekSignContent& content);

} // namespace kestrove::app::WeekSignExport
