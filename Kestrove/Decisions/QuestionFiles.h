#pragma once

// The files of an asked question: their thumbnails, chips and names, and opening one.

#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/TaskQuestion.h"

#include <QAbstractButton>
#include <QImage>
#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QGraphicsOpacityEffect;

namespace kestrove::app {

class AppModel;
class LayoutMotion;
class ProgressSpinner;
class SymbolView;

// The picture in `bytes` made from the full image, turned upright, its largest side at most
// 420 pixels; nothing when the bytes are no picture. Keeps no state: safe on any thread.
std::optional<QImage> makeQuestionFileThumbnail(std::string_view bytes);

// ---- Decisions

// The name a copy of the file is written under: the last path component, ":" turned into "-",
// leading dots removed; "File" when nothing is left.
std::string questionFileSafeName(std::string_view filename);

// A file size in decimal units, as file sizes read: "12 bytes", "245 KB", "1.2 MB", "1.23 GB";
// "Zero KB" for nothing.
std::string questionFileSizeText(std::int64_t byteSize);

// What the full and the compact form show.
struct QuestionFilesLook {
    // Full form: the pictures, then the other files, each in the server's order.
    std::vector<QuestionFile> pictures;
    std::vector<QuestionFile> others;
    // Compact form: "photo" when every file is a picture, else "paperclip", before the names,
    // each followed by its separator ("," after all but the last).
    std::string symbol;
    std::vector<std::string> names;

    friend bool operator==(const QuestionFilesLook&, const QuestionFilesLook&) = default;
};
QuestionFilesLook questionFilesLook(const std::vector<QuestionFile>& files);

enum class QuestionThumbnailState { loading, shown, failed };
// A held image wins over an earlier failure.
QuestionThumbnailState questionThumbnailState(bool hasImage, bool failed);

// "Open <name>" (the tooltip of every form) and "Picture <name>" (a thumbnail's accessible name).
std::string questionFileOpenHelp(std::string_view filename);
std::string questionFilePictureLabel(std::string_view filename);

// Where copies of question files go: "Question files" in the per-user folder of received files,
// then one folder per file id, so opening a file again replaces its copy.
std::filesystem::path questionFilesFolder();

// Fetches the file through the store (its cache first), writes it 0600 into its folder under
// `base` and opens it with the desktop when it is a picture or a document. Anything else (a script,
// a launcher, a program) is never written there nor opened: the save dialog over `anchor`'s window
// offers to keep it where the user chooses (nothing when `anchor` went meanwhile). Throws the
// store's WorkspaceError, and platform::FileError or std::runtime_error when writing fails.
Task<void> openQuestionFile(QPointer<AppModel> model, std::int64_t taskId, std::int64_t questionId,
                            QuestionFile file, QPointer<QWidget> anchor = {},
                            std::filesystem::path base = questionFilesFolder());

// The click of a thumbnail, chip or name: opens the file, reporting a failure as a toast (a
// WorkspaceError through AppModel::showError). Outlives the view that started it.
Task<void> openQuestionFileReporting(QPointer<AppModel> model, std::int64_t taskId, std::int64_t questionId,
                                     QuestionFile file, QPointer<QWidget> anchor);

// ---- Views

// One picture of the full form: its thumbnail over its name. Loads its thumbnail while shown.
class QuestionFileThumbnail final : public QAbstractButton {
public:
    QuestionFileThumbnail(AppModel& model, std::int64_t taskId, std::int64_t questionId, QuestionFile file,
                          QWidget* parent = nullptr);

    const QuestionFile& file() const noexcept { return file_; }
    QuestionThumbnailState state() const { return questionThumbnailState(!image_.isNull(), failed_); }
    const QImage& image() const noexcept { return image_; }
    // The load's ends (the loading task calls them).
    void showImage(QImage image);
    // `fades`: the bytes came but held no picture, and the symbol fades in as a picture would; a
    // fetch that failed shows it at once.
    void showFailure(bool fades = false);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void fadePictureIn();

    AppModel& model_;
    std::int64_t taskId_;
    std::int64_t questionId_;
    QuestionFile file_;
    QImage image_;
    bool failed_ = false;
    // How much of the picture, or of the symbol that stands for it, is drawn as it fades in.
    double pictureOpacity_ = 1;
    ProgressSpinner* spinner_;
    // The spinner still fades out under the picture coming in.
    bool spinnerLeaves_ = false;
};

// One other file of the full form: its symbol, name and size on a small raised plate.
class QuestionFileChip final : public QAbstractButton {
public:
    QuestionFileChip(AppModel& model, std::int64_t taskId, std::int64_t questionId, QuestionFile file,
                     QWidget* parent = nullptr);

    const QuestionFile& file() const noexcept { return file_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QuestionFile file_;
};

// One file of the compact form: its name and separator as plain text.
class QuestionFileName final : public QAbstractButton {
public:
    QuestionFileName(AppModel& model, std::int64_t taskId, std::int64_t questionId, QuestionFile file,
                     std::string separator, QWidget* parent = nullptr);

    const QuestionFile& file() const noexcept { return file_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QuestionFile file_;
};

class QuestionFiles final : public QWidget {
public:
    QuestionFiles(AppModel& model, std::int64_t taskId, std::int64_t questionId, std::vector<QuestionFile> files,
                  bool compact, QWidget* parent = nullptr);

    bool compact() const noexcept { return compact_; }
    const QuestionFilesLook& look() const noexcept { return look_; }
    // A newer list of the full form's files, in place: a file it showed keeps its thumbnail or chip
    // (its picture, hover and keyboard), one that goes fades and one that comes fades in, the
    // others gliding to their places.
    void setFiles(std::vector<QuestionFile> files);
    // In the order shown.
    const std::vector<QuestionFileThumbnail*>& thumbnails() const noexcept { return thumbnails_; }
    const std::vector<QuestionFileChip*>& chips() const noexcept { return chips_; }
    const std::vector<QuestionFileName*>& names() const noexcept { return names_; }
    // The compact form's symbol; none in the full form.
    SymbolView* symbol() const noexcept { return symbol_; }

private:
    void showFull();

    AppModel& model_;
    std::int64_t taskId_;
    std::int64_t questionId_;
    bool compact_;
    QuestionFilesLook look_;
    LayoutMotion* motion_ = nullptr;
    QWidget* pictures_ = nullptr;
    QWidget* others_ = nullptr;
    SymbolView* symbol_ = nullptr;
    std::vector<QuestionFileThumbnail*> thumbnails_;
    std::vector<QuestionFileChip*> chips_;
    std::vector<QuestionFileName*> names_;
};

// Plugs these views into the Task page's discussion.
void installQuestionFiles();

} // namespace kestrove::app
