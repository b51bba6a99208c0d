#pragma once

// A capture image's tile (its preview, its upload state and its remove button) and the add tile
// that opens the file chooser, 88 × 66 points each.

#include "Kestrove/Model/AppModelTypes.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <string>

class QMenu;
class QVariantAnimation;

namespace kestrove::app {

class HoverFade;

struct NewTaskImageTileFace {
    enum class Mark { progress, failed, none };

    // Half while uploading; drawn when the image has a preview.
    double previewOpacity = 1;
    Mark mark = Mark::none;
    // The attention edge of a failed upload, else the quiet tile edge.
    bool failedEdge = false;
    // Under the pointer or the keyboard, and always once the upload failed.
    bool showsRemove = false;
    std::string help;
    // What a screen reader hears of the tile, its file (told busy while it uploads); and with its
    // remove button, the one stop Tab makes on the tile, how the upload stands: "Uploading", or
    // the failure as the tile's help says it.
    std::string name;
    std::string removeHelp;
    std::string removeState;

    friend bool operator==(const NewTaskImageTileFace&, const NewTaskImageTileFace&) = default;
};

// `reached`: the pointer is over the tile or the keyboard on its remove button.
NewTaskImageTileFace newTaskImageTileFace(const NewTaskImage& image, bool reached);

inline constexpr int newTaskTileWidth = 88;
inline constexpr int newTaskTileHeight = 66;

class NewTaskImageTile final : public QWidget {
    Q_OBJECT

public:
    NewTaskImageTile(NewTaskImage image, std::function<void()> remove, QWidget* parent = nullptr);
    ~NewTaskImageTile() override;

    void setImage(NewTaskImage image);
    const NewTaskImage& image() const noexcept { return image_; }
    bool hovered() const noexcept { return hovered_; }
    NewTaskImageTileFace face() const;
    QAbstractButton* removeButton() const noexcept;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    class RemoveButton;
    // How strongly each part of the upload state is drawn, 0 to 1.
    struct Look {
        double preview = 0;
        double ring = 0;
        double failed = 0;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look lookOf(const NewTaskImageTileFace& face) const;
    Look drawnLook() const;

    void setHovered(bool hovered);
    void refresh();

    NewTaskImage image_;
    bool hovered_ = false;
    RemoveButton* remove_ = nullptr;
    HoverFade* removeFade_ = nullptr;
    QVariantAnimation* spin_ = nullptr;
    double spinAngle_ = 0;
    // A change of the upload state fades from the look drawn then to the new one.
    Look from_;
    Look to_;
    double level_ = 1;
    bool built_ = false;
};

// The dashed tile that adds images: a click chooses files; its menu chooses or pastes.
class NewTaskAddImageTile final : public QAbstractButton {
    Q_OBJECT

public:
    NewTaskAddImageTile(std::function<void()> choose, std::function<void()> paste, QWidget* parent = nullptr);

    // "Add" under the symbol, only while the capture has no image: shown, the word fades as the
    // symbol glides to its place, on the curve of the change that brings or takes the images.
    void setShowsWord(bool shows);
    bool showsWord() const noexcept { return showsWord_; }
    // "Choose images" and "Paste image" (enabled when the clipboard can give an image or a URL).
    QMenu* makeMenu(QWidget* parent) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void popUpMenu(const QPoint& at);

    std::function<void()> choose_;
    std::function<void()> paste_;
    bool showsWord_ = true;
    // How far the word shows, 0 to 1, and the symbol with it.
    double wordLevel_ = 1;
    // Under Reduce Motion the symbol fades out of the one place and into the other.
    bool symbolFades_ = false;
};

} // namespace kestrove::app
