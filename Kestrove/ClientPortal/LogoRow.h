#pragma once

// The brand card's logo row: the stored logo on a white tile with its file name and "Replace…",
// or, without one, a drop zone that takes a dropped file or opens a file chooser. Only a regular
// file is read, off the GUI thread; one over 1 MiB is refused, the refusal under the row.

#include "Kestrove/ClientPortal/BrandRow.h"
#include "KestroveKit/Records/CompanyConcourse.h"

#include <QImage>
#include <QPointer>

#include <optional>
#include <string>

class QAbstractButton;

namespace kestrove::app {

class AppModel;
class RefusalLine;
class StyledButton;
class ThemedLabel;
struct ConcourseSent;

// The white tile of the logo: the image fitted into 26 points, else the name's first letter.
class LogoTile final : public QWidget {
public:
    explicit LogoTile(QWidget* parent = nullptr);
    void setLogo(const std::optional<QImage>& logo, const std::string& name);
    const std::string& letter() const noexcept { return letter_; }
    bool showsImage() const noexcept { return logo_.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> logo_;
    std::string letter_;
};

// The arrow over a base line, in a 24-unit design space scaled into `box`.
void drawUploadGlyph(QPainter& painter, const QRectF& box);

class LogoRow final : public BrandRow {
public:
    LogoRow(AppModel& model, ConcourseBrand brand, QWidget* parent = nullptr);

    void setBrand(const ConcourseBrand& brand);
    void setLogo(const std::optional<QImage>& logo);
    // Reads the file at `path` off the GUI thread, then uploads it.
    void upload(const std::string& path);
    // The reading gave nothing to upload: a refusal under the row, else `reason` as a toast.
    void failReading(std::optional<std::string> refusal, const std::string& reason);
    void chooseFile();
    void finishUpload(const ConcourseSent& sent);

    bool uploading() const noexcept { return uploading_; }
    bool targeted() const noexcept { return targeted_; }
    // How far the drop zone shows `targeted`: 0 at rest, 1 lit, between while it changes.
    double targetedLevel() const noexcept { return targetedLevel_; }
    const std::optional<std::string>& refusal() const noexcept { return refusal_; }
    QAbstractButton* dropZone() const noexcept { return dropZone_; }
    StyledButton* replaceButton() const noexcept { return replace_; }
    QWidget* logoLine() const noexcept { return logoLine_; }
    LogoTile* tile() const noexcept { return tile_; }
    ThemedLabel* fileName() const noexcept { return fileName_; }
    RefusalLine* refusalLine() const noexcept { return refusalLine_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void refresh();
    void showFace();
    void setTargeted(bool targeted);

    QPointer<AppModel> model_;
    ConcourseBrand brand_;
    std::optional<QImage> logo_;
    bool uploading_ = false;
    std::optional<std::string> refusal_;
    bool targeted_ = false;
    double targetedLevel_ = 0;
    // Owns the running change of targetedLevel_.
    QPointer<QObject> targeting_;

    QAbstractButton* dropZone_ = nullptr;
    QWidget* logoLine_ = nullptr;
    LogoTile* tile_ = nullptr;
    ThemedLabel* fileName_ = nullptr;
    StyledButton* replace_ = nullptr;
    RefusalLine* refusalLine_ = nullptr;
};

} // namespace kestrove::app
