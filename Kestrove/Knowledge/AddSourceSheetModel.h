#pragma once

// What the add-source sheet decides, as pure functions of its fields and pending files: when the
// add button is enabled and what it reads, what each file row shows, and the requests one add
// sends.

#include "Kestrove/Knowledge/PendingSourceFile.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Wire/StringEnum.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

KESTROVE_STRING_ENUM(AddSourceMode, (files, "files"), (paste, "paste"), (link, "link"));

inline constexpr AddSourceMode addSourceModes[] = {AddSourceMode::files, AddSourceMode::paste, AddSourceMode::link};
std::string_view addSourceModeLabel(AddSourceMode mode);

// The sheet's own state; a new presentation starts from these values.
struct AddSourceFields {
    AddSourceMode mode = AddSourceMode::files;
    std::string title;
    SourceKind kind = SourceKind::meetingTranscript;
    std::string content;
    std::string link;
    bool aiAccess = true;
    bool importing = false;
    bool dropping = false;
    bool saving = false;

    friend bool operator==(const AddSourceFields&, const AddSourceFields&) = default;
};

// Whether what is given may be added, an add in flight aside. Link mode takes only an address the
// safe link opener would open: http or https with a host.
bool addable(const AddSourceFields& fields, const std::vector<PendingSourceFile>& files);
// Addable, and no add in flight.
bool canAdd(const AddSourceFields& fields, const std::vector<PendingSourceFile>& files);
std::string addLabel(const AddSourceFields& fields, const std::vector<PendingSourceFile>& files);
// "Adding" while an add is in flight, else addLabel.
std::string addButtonTitle(const AddSourceFields& fields, const std::vector<PendingSourceFile>& files);
std::string_view aiSwitchHelp(bool aiAccess);

struct PendingFileRowFace {
    std::string badge;
    std::string name;
    // The measure, then " · new version of <title>" for a new version.
    std::string detail;
    // Only a file that starts a new source offers its kind.
    bool offersKind = true;
    std::string kindLabel;
    std::string removeLabel;

    friend bool operator==(const PendingFileRowFace&, const PendingFileRowFace&) = default;
};
PendingFileRowFace pendingFileRowFace(const PendingSourceFile& file);

// One request of an add: a new source, or a new version of a source (`reviseId`).
struct AddSourceSend {
    // The pending file sent, in files mode.
    std::optional<std::string> fileId;
    std::optional<NewSource> source;
    std::optional<std::int64_t> reviseId;
    std::string content;
    std::optional<SourceFormat> format;
    std::optional<std::string> note;

    friend bool operator==(const AddSourceSend&, const AddSourceSend&) = default;
};

NewSource fileSource(const PendingSourceFile& file, bool aiAccess);
NewSource pastedSource(const AddSourceFields& fields);
NewSource linkSource(const AddSourceFields& fields);
// What one add sends, in order: the pasted text, the link, or every file one after another.
std::vector<AddSourceSend> addSourceSends(const AddSourceFields& fields, const std::vector<PendingSourceFile>& files);

} // namespace kestrove::app
