#pragma once

// What the record-this-computer sheet shows and decides, as plain functions of its state.

#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/RecordingKey.h"
#include "KestroveKit/Records/RecordingRow.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

using RecordingSheetRow = RecordingRow<ProjectSummary>;

// One row as drawn.
struct RecordingRowFace {
    std::string symbol;
    ThemedColor symbolColour;
    // The folder with the home folder as "~".
    std::optional<std::string> pathLine;
    std::optional<std::string> detail;
    ThemedColor detailColour;
    double detailSize = 13;
    bool selectable = false;
    // "Recording" or "Add one line" in place of buttons.
    std::optional<std::string> trailingText;
    ThemedColor trailingColour;
    bool offersSkip = false;
    bool offersChoose = false;

    friend bool operator==(const RecordingRowFace&, const RecordingRowFace&) = default;
};

RecordingRowFace recordingRowFace(const RecordingRowState& state, std::string_view homePath);

enum class RecordingRowsLayout { none, stack, scrolling };
// No rows, up to five in a stack, six or more in a 380-point scroll view.
RecordingRowsLayout recordingRowsLayout(std::size_t rows);

// What "Done" does.
struct RecordingDone {
    enum class Step { nothing, run, askMove };
    Step step = Step::nothing;
    std::optional<RecordingServer::Move> move;

    friend bool operator==(const RecordingDone&, const RecordingDone&) = default;
};
RecordingDone recordingDone(bool running, bool newClones, const std::vector<RecordingSheetRow>& rows,
                            const std::optional<std::string>& toolServer, std::string_view serverURL);

// The Projects whose rows are `ready`: the ones a run sets up.
std::set<std::int64_t> readyProjects(const std::vector<RecordingSheetRow>& rows);
// The sheet closes after a run when every row it set up records, no note came back and it is shown.
bool closesAfterRun(const std::set<std::int64_t>& setUp, const std::vector<RecordingSheetRow>& returned,
                    const std::optional<std::string>& note, bool isShown);

// What a run that leaves the sheet open tells, in the words the sheet shows: each row it set up that
// does not record, by its Project ("Kestrel, Add one line"), then the note under the checkbox.
std::vector<std::string> recordingRunOutcome(const std::set<std::int64_t>& setUp,
                                             const std::vector<RecordingSheetRow>& returned,
                                             const std::optional<std::string>& note, const std::string& home);

// The row of a Project: the first with its id.
RecordingSheetRow* rowOf(std::vector<RecordingSheetRow>& rows, std::int64_t projectId);

} // namespace kestrove::app
