#pragma once

// The sheet that hands a call transcript to the server: a meeting name, the text pasted or read
// from a file, and the last four transcripts with their state. A file is read whole, off the main
// thread; the add runs on after the sheet closes.

#include "Kestrove/Company/AddTranscriptSheetModel.h"

#include <QDialog>
#include <QPointer>

#include <filesystem>
#include <optional>
#include <string>

class QVBoxLayout;

namespace kestrove::app {

struct Animation;
class AppModel;
class KeyedRows;
class KestroveTextField;
class SheetHeight;
class StyledButton;
class SymbolView;
class TextEditorBox;
class ThemedLabel;

class RecentTranscriptRow final : public QWidget {
public:
    RecentTranscriptRow(const CallTranscript& transcript, platform::Instant now, QWidget* parent = nullptr);
    const RecentTranscriptFace& face() const noexcept { return face_; }
    // The call moved on: its state, words and lines change in place, crossing over on `animation`
    // (none: at once), the lines that come and go fading as the row takes its new height.
    void setFace(RecentTranscriptFace face, const Animation* animation);

private:
    void showLines(bool animated);

    RecentTranscriptFace face_;
    SymbolView* symbol_ = nullptr;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* time_ = nullptr;
    // The status line or the placements' lines, under the head, kept by what each shows.
    KeyedRows* lines_ = nullptr;
};

class AddTranscriptSheet final : public QDialog {
public:
    explicit AddTranscriptSheet(AppModel& model, QWidget* parent = nullptr);
    ~AddTranscriptSheet() override;

    const std::string& name() const noexcept { return name_; }
    const std::string& content() const noexcept { return content_; }
    const std::optional<std::string>& fileName() const noexcept { return fileName_; }
    bool adding() const noexcept { return adding_; }
    bool reading() const noexcept { return reading_; }

    void setName(std::string name);
    void setContent(std::string content);
    // What the picker chose: read off the main thread, then shown in the editor.
    void readFile(std::filesystem::path path);
    void chooseFile();
    void add();

    KestroveTextField* nameField() const noexcept { return nameField_; }
    TextEditorBox* editor() const noexcept { return editor_; }
    ThemedLabel* fileLabel() const noexcept { return fileLabel_; }
    StyledButton* addButton() const noexcept { return add_; }
    StyledButton* chooseButton() const noexcept { return choose_; }
    QWidget* recentSection() const noexcept { return recent_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Flows;

    // Each plays its part's change; the `show` ones show it as it stands.
    void refresh();
    void showState();
    void refreshRecent();
    void showRecent();
    void takeRead(const std::string& fileName, TranscriptFileRead read);

    QPointer<AppModel> model_;
    std::string name_;
    std::string content_;
    std::optional<std::string> fileName_;
    bool importing_ = false;
    bool reading_ = false;
    bool adding_ = false;

    QVBoxLayout* column_ = nullptr;
    SheetHeight* height_ = nullptr;
    KestroveTextField* nameField_ = nullptr;
    TextEditorBox* editor_ = nullptr;
    ThemedLabel* fileLabel_ = nullptr;
    StyledButton* choose_ = nullptr;
    StyledButton* add_ = nullptr;
    QWidget* recent_ = nullptr;
    // The recent transcripts' rows, kept by id.
    KeyedRows* recentRows_ = nullptr;
};

} // namespace kestrove::app
