#pragma once

// The sheet that brings Tasks from a file into one Project: the file is read as text, the server
// is asked for a dry run, and only the import button sends it for real.

#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskImportResult.h"

#include <QDialog>
#include <QList>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QBoxLayout;

namespace kestrove {
struct ProjectDetail;
}

namespace kestrove::app {

class AppModel;
class ImportDropZone;
class KeyedRows;
class SheetHeight;
class RouteDot;
class StyledButton;
class KestroveSwitch;
class ThemedLabel;

// The sheet's state; every member starts as a new sheet has it.
struct ImportTasksState {
    bool choosing = false;
    bool dropTargeted = false;
    // The file read last, as sent to the server.
    std::optional<TaskImportFile> file;
    // The answer of the latest dry run.
    std::optional<TaskImportResult> preview;
    bool previewing = false;
    // Dry runs started; only the latest one's answer is shown.
    std::int64_t previewGeneration = 0;
    bool importing = false;
    bool sectionsAsDeliverables = true;

    friend bool operator==(const ImportTasksState&, const ImportTasksState&) = default;
};

// One Task the import adds.
struct ImportedTaskRow {
    std::string identifier;
    std::string title;
    // "was KV-3 · Subtask of Billing"; empty without notes.
    std::string notes;
    std::string stage;

    friend bool operator==(const ImportedTaskRow&, const ImportedTaskRow&) = default;
};

struct ImportPreviewFace {
    std::string summary;
    std::string sourceLine;
    std::optional<std::string> alreadyHere;
    std::optional<std::string> newDeliverables;
    // The list shows only when there are rows.
    std::vector<ImportedTaskRow> rows;
    std::vector<std::string> warnings;

    friend bool operator==(const ImportPreviewFace&, const ImportPreviewFace&) = default;
};

// What the sheet shows.
struct ImportTasksFace {
    std::string title;
    std::optional<RouteColour> routeDot;

    // The drop zone: its symbol (in ink when `inked`, else muted) and two lines.
    std::string dropSymbol;
    bool dropInked = false;
    std::string dropHeadline;
    std::string dropNote;
    bool dropEnabled = true;

    bool showsSections = false;
    bool sectionsEnabled = true;

    // "Reading the file" with a spinner while a dry run is in flight; else the preview, if any.
    bool reading = false;
    std::optional<ImportPreviewFace> preview;

    std::string importTitle;
    // Importing: the button waits for the answer, keeping the keyboard that pressed it.
    bool importBusy = false;
    // Whether there is something to import, the import under way aside.
    bool importEnabled = false;

    friend bool operator==(const ImportTasksFace&, const ImportTasksFace&) = default;
};

ImportPreviewFace importPreviewFace(const TaskImportResult& result);
// `project` is the store's detail of the receiving Project, when loaded.
ImportTasksFace importTasksFace(const ImportTasksState& state, const ProjectDetail* project);

class ImportTasksSheet final : public QDialog {
    Q_OBJECT

public:
    ImportTasksSheet(AppModel& model, std::int64_t projectId, QWidget* parent = nullptr);
    ~ImportTasksSheet() override;

    std::int64_t projectId() const noexcept { return projectId_; }
    const ImportTasksState& state() const noexcept { return state_; }
    const ImportTasksFace& face() const noexcept { return face_; }

    // Reads the file on a worker; its text becomes `file` and starts a dry run. A file that
    // cannot be read, is too large or is no text leaves everything as it was, with a toast.
    void readFile(const QString& path);
    // True when the drop was taken: the first local file decides; web links are passed over.
    bool handleDrop(const QList<QUrl>& urls);
    void runPreview();
    void startImport();
    // Opens the file chooser over the sheet.
    void chooseFile();
    void setSectionsAsDeliverables(bool on);
    // A drag with files entered (true) or left the drop zone.
    void setDropTargeted(bool over);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Flows;

    void update(ImportTasksState state);
    // Shows the face's change: what comes and goes fades as its room opens and closes, and the
    // sheet's height and what follows glide on the curve.
    void showFace();
    void showFaceNow();
    void showResult(const ImportTasksFace& face);
    std::optional<ProjectDetail> project() const;

    AppModel& model_;
    std::int64_t projectId_;
    // Reads started; only the latest one's file is taken.
    std::int64_t readGeneration_ = 0;
    ImportTasksState state_;
    ImportTasksFace face_;

    ImportDropZone* dropZone_ = nullptr;
    RouteDot* routeDot_ = nullptr;
    ThemedLabel* title_ = nullptr;
    QWidget* sections_ = nullptr;
    KestroveSwitch* sectionsSwitch_ = nullptr;
    // Where the result stands in the sheet's column.
    QBoxLayout* result_ = nullptr;
    // The result's lines, kept by what each says (reading, summary, the list, each warning).
    KeyedRows* lines_ = nullptr;
    StyledButton* importButton_ = nullptr;
    QBoxLayout* column_ = nullptr;
    SheetHeight* height_ = nullptr;
    std::optional<ImportTasksFace> shown_;
};

} // namespace kestrove::app
