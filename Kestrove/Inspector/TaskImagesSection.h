#pragma once

// The Task page's area of the Brief and the images: the Brief block first (its header carries the
// add menu while the Task has no images), the hint of a drop, the design picture of an empty Task,
// then the images header and the grid of tiles and upload placeholders. The whole area takes
// dropped and pasted images. Its decisions are taskImagesSectionFace's; its state is shared with
// the uploads it starts.

#include "Kestrove/Controls/SoftShadow.h"
#include "Kestrove/Inspector/TaskImageUploads.h"

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "KestroveKit/Records/TaskDetail.h"
#endif

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QMimeData;

namespace kestrove::app {

struct Animation;
class HoverFade;
class LayoutMotion;
class AppModel;
class SectionHeader;
class ShadowHost;
class TaskImagePicture;

// The add menu: a press chooses files; the disclosure offers choosing and pasting.
class TaskImagesAddMenu final : public QAbstractButton {
    Q_OBJECT

public:
    TaskImagesAddMenu(QString title, std::function<void()> choose, std::function<void()> paste,
                      QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // The disclosure's menu, filled as it opens (paste enabled by what the clipboard holds).
    QMenu* menu() const noexcept { return menu_; }
    void openMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QRectF disclosureRect() const;

    std::function<void()> choose_;
    std::function<void()> paste_;
    QMenu* menu_ = nullptr;
};

// One image: its picture opens the viewer; under the pointer it casts a shadow and a remove button
// fades in.
class TaskImageTile final : public QWidget {
    Q_OBJECT

public:
    TaskImageTile(AppModel& model, std::int64_t taskId, TaskImageTileFace face, std::function<void()> open,
                  std::function<void()> remove, QWidget* parent = nullptr);
    const TaskImageTileFace& face() const noexcept { return face_; }
    void setFace(TaskImageTileFace face);
    QAbstractButton* removeButton() const noexcept { return remove_; }
    TaskImagePicture* picture() const noexcept { return picture_; }
    bool hovered() const noexcept { return hovered_; }
    // How far the picture is drawn lifted and the shadow it casts now (none at rest).
    double liftShown() const;
    SoftShadow shadowShown() const;
    // Tiles are 4:3 pictures over one line of name.
    static int heightFor(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setHovered(bool hovered);
    void showRemoveButton();
    // The host that draws the hover's shadow and the lifted picture's edge.
    ShadowHost* shadowHost() const;
    void applyHoverLook();

    TaskImageTileFace face_;
    std::function<void()> open_;
    std::function<void()> remove_action_;
    TaskImagePicture* picture_ = nullptr;
    QLabel* name_ = nullptr;
    QAbstractButton* remove_ = nullptr;
    bool hovered_ = false;
    bool removeShown_ = false;
    HoverFade* hoverFade_ = nullptr;
};

// One upload's placeholder: the dimmed preview once decoded, a spinner, "Uploading".
class TaskImageUploadTile final : public QWidget {
    Q_OBJECT

public:
    explicit TaskImageUploadTile(TaskImageUploadFace face, QWidget* parent = nullptr);
    void setUpload(TaskImageUploadFace face, TaskImageCache::Picture preview);
    const TaskImageUploadFace& face() const noexcept { return face_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TaskImageUploadFace face_;
    TaskImageCache::Picture preview_;
    QWidget* spinner_ = nullptr;
};

class TaskImagesSection final : public QWidget {
    Q_OBJECT

public:
    // Takes `brief`, the page's Brief block, and shows it first.
    TaskImagesSection(AppModel& model, TaskDetail task, QWidget* brief, QWidget* parent = nullptr);
    ~TaskImagesSection() override;

    void setTask(TaskDetail task);
    const TaskDetail& task() const noexcept { return task_; }
    const TaskImagesSectionFace& face() const noexcept { return face_; }
    const std::shared_ptr<TaskImagesSectionState>& state() const noexcept { return state_; }

    // The ways in: one batch each.
    void addFiles(std::vector<QUrl> urls);
    void addIncoming(std::vector<IncomingImage> images);
    void pasteFromPasteboard();
    void chooseFiles();
    // Drops are refused unless the user may revise; each dropped file is a batch of its own.
    bool acceptDrop(const QMimeData* data);
    void setDropping(bool dropping);
    // Asks to remove the image; the confirmation sends.
    void askToRemove(const TaskImage& image);

    // Its views, for tests.
    TaskImagesAddMenu* briefAddMenu() const noexcept { return briefAdd_; }
    TaskImagesAddMenu* imagesAddMenu() const noexcept { return imagesAdd_; }
    SectionHeader* imagesHeader() const noexcept { return imagesHeader_; }
    QWidget* designBlock() const noexcept { return design_; }
    QWidget* imagesBlock() const noexcept { return images_; }
    QLabel* dropHint() const noexcept { return dropHint_; }
    // The highlight of a drop while one hovers.
    QWidget* dropOutline() const noexcept { return outline_; }
    std::vector<TaskImageTile*> tiles() const;
    std::vector<TaskImageUploadTile*> uploadTiles() const;
    // The removal confirmation while one is shown.
    QWidget* removalConfirmation() const noexcept { return confirmation_; }

signals:
    void sectionChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void recompute();
    void applyGrid(const Animation& change, bool animated);
    // Tiles come and go on `change`, or at once without one.
    void placeGrid(const Animation* change);
    void applyDesign();
    void presentRemoval();
    void placeDropOutline();

    AppModel& model_;
    TaskDetail task_;
    std::shared_ptr<TaskImagesSectionState> state_;
    TaskImagesSectionFace face_;
    QWidget* brief_ = nullptr;
    SectionHeader* briefHeader_ = nullptr;
    TaskImagesAddMenu* briefAdd_ = nullptr;
    QLabel* dropHint_ = nullptr;
    QWidget* design_ = nullptr;
    TaskImagePicture* designPicture_ = nullptr;
    QWidget* images_ = nullptr;
    SectionHeader* imagesHeader_ = nullptr;
    TaskImagesAddMenu* imagesAdd_ = nullptr;
    QWidget* grid_ = nullptr;
    LayoutMotion* gridMotion_ = nullptr;
    // The image ids the grid was last given.
    std::vector<std::int64_t> shownImageIds_;
    // Plays the drop hint's coming and going: its room opens and closes with its fade.
    LayoutMotion* hintMotion_ = nullptr;
    // The Brief's header down to its accessory, and what follows the header in the Brief.
    LayoutMotion* briefMotion_ = nullptr;
    QPointer<QWidget> confirmation_;
    QPointer<QWidget> outline_;
    // Tiles animate in only once the grid has been shown.
    bool built_ = false;
};

} // namespace kestrove::app
