#pragma once

// The sheet through which a person adds knowledge sources to one Project: files (each a new
// source or a new version of one the Project has), pasted text, or a link with what it says. The
// server reads what is sent and proposes what was agreed; nothing becomes knowledge by itself.
// The files are the Knowledge page's pending list, lent to the sheet: both change the same list.

#include "Kestrove/Knowledge/AddSourceSheetModel.h"
#include "KestroveKit/Async/Task.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QMimeData;

namespace kestrove {
struct ProjectDetail;
}

namespace kestrove::app {

class AppModel;
class KestroveSwitch;
class KeyedRows;
class SheetHeight;
class KestroveTextField;
class TextEditorBox;
class SegmentedControl;
class StyledButton;
class ThemedLabel;

class AddSourceSheet final : public QDialog {
    Q_OBJECT

public:
    AddSourceSheet(AppModel& model, const ProjectDetail& project, std::shared_ptr<PendingSourceFiles> files,
                   AddSourceMode mode, QWidget* parent = nullptr);
    ~AddSourceSheet() override;

    // Told the new source's id when an add added exactly one.
    std::function<void(std::int64_t)> onAdded;

    const AddSourceFields& fields() const noexcept { return fields_; }
    const std::vector<PendingSourceFile>& files() const noexcept;
    bool canAdd() const;

    void setMode(AddSourceMode mode);
    // Reads the files (off the main thread), then shows files mode with them appended.
    void takeFiles(std::vector<std::filesystem::path> files);
    void removeFile(const std::string& id);
    // Only a file that starts a new source takes another kind.
    void chooseKind(const std::string& fileId, SourceKind kind);
    // Sends what the mode shows, one request after another; closes only on success.
    void add();
    // Opens the file chooser over the sheet.
    void chooseFiles();
    // True when the drop held files; each is then read by itself.
    bool takeDrop(const QMimeData& dropped);

    StyledButton* addButton() const noexcept { return add_; }
    StyledButton* cancelButton() const noexcept { return cancel_; }
    KestroveSwitch* aiSwitch() const noexcept { return aiSwitch_; }
    SegmentedControl* modePicker() const noexcept { return modePicker_; }
    KestroveTextField* pasteTitle() const noexcept { return pasteTitle_; }
    StyledButton* pasteKind() const noexcept { return pasteKind_; }
    TextEditorBox* pasteContent() const noexcept { return pasteContent_; }
    KestroveTextField* linkTitle() const noexcept { return linkTitle_; }
    KestroveTextField* linkAddress() const noexcept { return linkAddress_; }
    TextEditorBox* linkContent() const noexcept { return linkContent_; }
    QWidget* fileList() const noexcept { return fileList_; }
    QAbstractButton* chooseBox() const noexcept;
    // How far the drop outline shows, 0 to 1.
    double dropOutline() const noexcept;

    static constexpr int sheetWidth = 560;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Flows;
    class ChooseBox;
    class DropOutline;

    QWidget* buildFilesPanel();
    QWidget* buildPastePanel();
    QWidget* buildLinkPanel();
    void rebuildFileRows();
    QWidget* fileRow(const PendingSourceFile& file, const PendingFileRowFace& face);
    // The sheet shows its fields' change, the room of what comes and goes opening and closing and
    // the sheet's height following on the toggle motion.
    void refresh();
    void showFields();
    void setDropping(bool dropping);
    void showKindMenu(QWidget* anchor, SourceKind current, std::function<void(SourceKind)> choose);

    AppModel& model_;
    std::int64_t projectId_;
    std::string projectName_;
    std::shared_ptr<PendingSourceFiles> files_;
    AddSourceFields fields_;
    std::vector<PendingFileRowFace> shownRows_;
    // The pending files' rows, kept by the file's id.
    KeyedRows* fileRows_ = nullptr;

    QBoxLayout* column_ = nullptr;
    SegmentedControl* modePicker_ = nullptr;
    QWidget* filesPanel_ = nullptr;
    QWidget* pastePanel_ = nullptr;
    QWidget* linkPanel_ = nullptr;
    QWidget* fileList_ = nullptr;
    ChooseBox* chooseBox_ = nullptr;
    KestroveTextField* pasteTitle_ = nullptr;
    StyledButton* pasteKind_ = nullptr;
    TextEditorBox* pasteContent_ = nullptr;
    KestroveTextField* linkTitle_ = nullptr;
    KestroveTextField* linkAddress_ = nullptr;
    TextEditorBox* linkContent_ = nullptr;
    KestroveSwitch* aiSwitch_ = nullptr;
    ThemedLabel* aiLabel_ = nullptr;
    StyledButton* cancel_ = nullptr;
    StyledButton* add_ = nullptr;
    DropOutline* outline_ = nullptr;
    SheetHeight* height_ = nullptr;
};

// Shows the sheet window-modal over `host` for the Project, lent the page's pending files; the task
// ends once it is closed, with its result (QDialog::Accepted after an add).
Task<int> presentAddSourceSheet(AppModel& model, const ProjectDetail& project,
                                std::shared_ptr<PendingSourceFiles> files, AddSourceMode mode, QWidget* host);

} // namespace kestrove::app
