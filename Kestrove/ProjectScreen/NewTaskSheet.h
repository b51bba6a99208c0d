#pragma once

// The sheet that captures a new Task in a Project, or edits a capture still on its way: title,
// label, Deliverable, description, criteria and images, then Capture (handed to the store, which
// sends it in the background), Cancel or, when editing, Discard. Its decisions are
// NewTaskSheetState's; its images and their uploads live in a shared NewTaskImageList.

#include "Kestrove/ProjectScreen/NewTaskSheetState.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStoreTypes.h"

#include <QDialog>
#include <QPointer>
#include <QUrl>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QMimeData;
class QWidget;

namespace kestrove::app {

class AppModel;
class FlowLayout;
class HoverFade;
class KestroveTextField;
class LayoutMotion;
class SheetHeight;
class LabelChips;
class NewTaskAddImageTile;
class NewTaskImageList;
class NewTaskImageTile;
class StyledButton;
struct IncomingImage;

class NewTaskSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 560;

    NewTaskSheet(AppModel& model, ProjectDetail project, std::optional<std::int64_t> deliverableId,
                 std::optional<Capture> editing, QWidget* parent = nullptr);
    ~NewTaskSheet() override;

    // The fields as they stand, images included.
    NewTaskSheetState state() const;
    NewTaskSheetFace face() const;
    const std::shared_ptr<NewTaskImageList>& imageList() const noexcept { return images_; }

    // Capture Task: once, and only while it is enabled; then the sheet closes accepted.
    void capture();
    // Editing only: the capture leaves the store and its images' record goes; the sheet closes.
    void discard();
    void chooseDeliverable(std::optional<std::int64_t> deliverableId);
    void chooseLabel(std::optional<std::int64_t> labelId);
    // The intake's three ends: files to read, images already read, the clipboard.
    void addFiles(std::vector<QUrl> urls);
    void addImages(std::vector<IncomingImage> images);
    void pasteImages();
    // Opens the file chooser (importing while it shows).
    void chooseFiles();
    void removeImage(const std::string& imageId);

    KestroveTextField* titleField() const noexcept { return title_; }
    KestroveTextField* descriptionField() const noexcept { return description_; }
    KestroveTextField* criteriaField() const noexcept { return criteria_; }
    StyledButton* captureButton() const noexcept { return capture_; }
    StyledButton* discardButton() const noexcept { return discard_; }
    StyledButton* deliverablePicker() const noexcept { return picker_; }
    // None when the Project has no labels.
    LabelChips* labelChips() const noexcept { return labels_; }
    NewTaskAddImageTile* addTile() const noexcept { return addTile_; }
    std::vector<NewTaskImageTile*> tiles() const;
    QLabel* footerStatus() const noexcept { return status_; }
    // The outline shown while files are dragged over the sheet.
    QWidget* dropOutline() const noexcept { return dropOutline_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void build();
    QWidget* buildImagesSection();
    // Plays a change of the fields' state; `showFace` shows it as it stands.
    void refresh();
    void showFace();
    void syncTiles();
    void setDropping(bool dropping);
    // The paste command of the sheet: false when the clipboard holds no file or picture.
    bool pasteFromClipboard();
    bool dropFiles(const QMimeData* data);

    QPointer<AppModel> model_;
    ProjectDetail project_;
    std::optional<Capture> editing_;
    NewTaskSheetState fields_;
    std::shared_ptr<NewTaskImageList> images_;

    KestroveTextField* title_ = nullptr;
    KestroveTextField* description_ = nullptr;
    KestroveTextField* criteria_ = nullptr;
    LabelChips* labels_ = nullptr;
    StyledButton* picker_ = nullptr;
    QWidget* tileRow_ = nullptr;
    FlowLayout* tileFlow_ = nullptr;
    LayoutMotion* tileMotion_ = nullptr;
    NewTaskAddImageTile* addTile_ = nullptr;
    QWidget* hint_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* statusHolder_ = nullptr;
    HoverFade* statusFade_ = nullptr;
    StyledButton* discard_ = nullptr;
    StyledButton* capture_ = nullptr;
    QWidget* dropOutline_ = nullptr;
    std::map<std::string, NewTaskImageTile*> tilesById_;
    SheetHeight* height_ = nullptr;
};

} // namespace kestrove::app
