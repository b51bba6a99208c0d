/*
 * Turns the sheet's rows and settings into what is drawn and what a click on "Done" leads to, with
 * no widgets and no state of its own. recordingRowFace gives the symbol, colours, words and
 * buttons of one row, and recordingRunOutcome takes its words from the same face, so what is told
 * and what is drawn agree. readyProjects picks the Projects a run is for. After the run,
 * closesAfterRun and recordingRunOutcome judge the returned rows against that set, so it has to be
 * taken before the rows change state.
 */
#include "Kestrove/Recording/RecordThisMacSheetModel.h"

#include "Kestrove/Recording/RecordingLook.h"
#include "KestroveKit/Agents/AgentConfig.h"
#include "KestroveKit/Copy/CopyRecording.h"

#include <algorithm>

namespace kestrove::app {

namespace RCol = RecordingColor;
using RowKind = RecordingRowState::Kind;

RecordingRowFace recordingRowFace(const RecordingRowState& state, std::string_view homePath)
{
    // The starting face is a muted dashed circle without buttons. `recording` and `manual` replace
    // it whole and return, so their trailing words stand where buttons would; the other kinds
    // change parts of it and go on to the controls below.
    RecordingRowFace face{"circle.dashed", RCol::muted, {}, {}, RCol::muted, 13, false, {}, RCol::muted, false, false};
    const auto path = [&] { return abbreviatingHome(state.path, homePath); };
    switch (state.kind) {
    case RowKind::recording:
        face = {"checkmark.circle", RCol::green, Copy::Recording::keptHooks(path(), state.keptTheirHooks), state.message,
                RCol::secondary, 12, true, std::string(Copy::Recording::recording), RCol::green, false, false};
        return face;
    case RowKind::manual:
        face = {"exclamationmark.circle", RCol::orange, path(), state.message, RCol::secondary, 12, true,
                std::string(Copy::Recording::addOneLine), RCol::orange, false, false};
        return face;
    case RowKind::ready:
        face.pathLine = path();
        face.detail = std::string(Copy::Recording::recordsOnDone);
        break;
    case RowKind::problem:
        face.symbol = "exclamationmark.octagon";
        face.symbolColour = RCol::red;
        face.detail = state.message;
        face.detailColour = RCol::red;
        face.selectable = true;
        break;
    case RowKind::needsFolder: face.detail = std::string(Copy::Recording::notOnThisMac); break;
    case RowKind::skipped: face.detail = std::string(Copy::Recording::skippedOnThisMac); break;
    }
    for (const auto control : recordingRowControls(state)) {
        if (control == RecordingRowControl::skip) face.offersSkip = true;
        if (control == RecordingRowControl::choose) face.offersChoose = true;
    }
    return face;
}

RecordingRowsLayout recordingRowsLayout(std::size_t rows)
{
    if (rows == 0) return RecordingRowsLayout::none;
    return rows <= 5 ? RecordingRowsLayout::stack : RecordingRowsLayout::scrolling;
}

RecordingDone recordingDone(bool running, bool newClones, const std::vector<RecordingSheetRow>& rows,
                            const std::optional<std::string>& toolServer, std::string_view serverURL)
{
    if (running) return {};
    // With the checkbox off and no row ready, the run goes ahead without asking about a server
    // move. One ready row, or the checkbox, is enough for the question to come up when a move is
    // found.
    if (!newClones && readyProjects(rows).empty()) return {RecordingDone::Step::run, std::nullopt};
    if (auto move = RecordingServer::move(toolServer, serverURL)) return {RecordingDone::Step::askMove, move};
    return {RecordingDone::Step::run, std::nullopt};
}

std::set<std::int64_t> readyProjects(const std::vector<RecordingSheetRow>& rows)
{
    std::set<std::int64_t> ready;
    for (const auto& row : rows)
        if (row.state.kind == RowKind::ready) ready.insert(row.project.id);
    return ready;
}

bool closesAfterRun(const std::set<std::int64_t>& setUp, const std::vector<RecordingSheetRow>& returned,
                    const std::optional<std::string>& note, bool isShown)
{
    if (note || !isShown) return false;
    // Rows outside `setUp` don't count, so a skipped row keeps nothing open. With an empty `setUp`
    // every row passes, and a shown sheet closes unless a note came back.
    return std::all_of(returned.begin(), returned.end(), [&](const RecordingSheetRow& row) {
        return !setUp.contains(row.project.id) || row.state.kind == RowKind::recording;
    });
}

std::vector<std::string> recordingRunOutcome(const std::set<std::int64_t>& setUp,
                                             const std::vector<RecordingSheetRow>& returned,
                                             const std::optional<std::string>& note, const std::string& home)
{
    std::vector<std::string> told;
    for (const auto& row : returned) {
        if (!setUp.contains(row.project.id) || row.state.kind == RowKind::recording) continue;
        const auto face = recordingRowFace(row.state, home);
        // The trailing words win over the detail: a `manual` row tells its short label, a
        // `problem` row its message. A row with neither is left out.
        if (const auto& words = face.trailingText ? face.trailingText : face.detail)
            told.push_back(row.project.name + ", " + *words);
    }
    if (note) told.push_back(*note);
    return told;
}

RecordingSheetRow* rowOf(std::vector<RecordingSheetRow>& rows, std::int64_t projectId)
{
    // The pointer goes into `rows` itself, so writes through it change the row, and it holds only
    // until the vector grows or is replaced. It is null when no row has the id.
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const RecordingSheetRow& row) { return row.project.id == projectId; });
    return found == rows.end() ? nullptr : &*found;
}

} // namespace kestrove::app
