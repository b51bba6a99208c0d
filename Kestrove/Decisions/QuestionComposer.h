#pragma once

// The composer that asks a question on a Task or edits one: a prompt row that opens into an
// editor with the text, the attached files, a status note and the buttons. "@" opens a panel of
// people to mention; files come from the paperclip's open panel or a drop. Uploads and the send
// outlive the view: they hold its state by shared pointer and the model by QPointer.

#include "Kestrove/Decisions/QuestionComposerModel.h"
#include "Kestrove/Platform/Announcements.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskQuestion.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QLabel;
class QMimeData;
class QPlainTextEdit;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class AskFileChip;
class FlowLayout;
class KeyedRows;
class LayoutMotion;
class MentionKeyFilter;
class MentionPicker;
class StoreWatch;
class StyledButton;

// What the composer's work shares with the view; the view redraws through `changed` and clears
// it when it goes.
struct QuestionComposerState {
    std::int64_t taskId = 0;
    bool open = false;
    std::string draft;
    std::vector<MentionCandidate> chosen;
    MentionPickerState picker;
    std::vector<AskFile> files;
    bool sending = false;
    std::optional<std::string> problem;
    bool importing = false;
    bool dropping = false;
    bool hovered = false;
    std::function<void()> changed;

    void notify() const
    {
        if (changed) changed();
    }
    AskFile* file(const std::string& id);
};

class QuestionComposer final : public QWidget {
    Q_OBJECT

public:
    QuestionComposer(AppModel& model, TaskDetail task, std::optional<TaskQuestion> editing,
                     std::function<void()> finished, QWidget* parent = nullptr);
    ~QuestionComposer() override;

    // ---- Operations ----
    void expand();
    void cancel();
    // True when Escape closed the composer (no words, no file); otherwise the key is the field's.
    bool escapePressed();
    bool canSend() const;
    void send();
    // Checks the files (size, count, a failed one of the same name), adds them and starts one
    // upload each; opens the composer first. Nothing for an edit.
    void addFiles(const std::vector<QUrl>& urls);
    void removeFile(const std::string& fileId);
    void choose(const MentionCandidate& candidate);
    // The open panel, for several files of any kind.
    void openFilePanel();
    void setDraft(const std::string& draft);
    void setDropping(bool dropping);

    // ---- What it shows ----
    const QuestionComposerState& state() const noexcept { return *state_; }
    bool editing() const noexcept { return editing_.has_value(); }
    QuestionComposerLook look() const;
    MentionCandidates::Lists candidateLists() const;
    std::optional<MentionCandidates::Lists> shownRows() const;
    std::vector<MentionCandidate> knownCandidates() const;
    bool fieldFocused() const;

    QWidget* promptRow() const noexcept;
    QWidget* editor() const noexcept;
    QAbstractButton* promptButton() const noexcept { return promptButton_; }
    // The paperclip of the face shown.
    QAbstractButton* attachButton() const;
    StyledButton* sendButton() const noexcept { return send_; }
    StyledButton* cancelButton() const noexcept { return cancel_; }
    QPlainTextEdit* field() const noexcept { return field_; }
    QLabel* statusLabel() const noexcept { return status_; }
    // The problem line and its text while a problem is shown; none while it is not, or fading out.
    QLabel* problemLabel() const;
    QWidget* problemLine() const;
    const std::vector<AskFileChip*>& chips() const noexcept { return chips_; }
    // The mention panel while it is shown.
    MentionPicker* mentionPicker() const noexcept { return picker_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    class Face;
    class Field;

    void buildPrompt();
    void buildEditor();
    void refresh();
    void showLook(const QuestionComposerLook& shown);
    void refreshAvatars();
    void refreshProblem(const std::optional<std::string>& problem);
    void refreshFiles(const std::optional<std::string>& status);
    void refreshStatus(const std::optional<std::string>& status);
    void placeFiles();
    void fitFilesRow();
    void refreshPicker();
    void showPicker();
    void placePicker();
    void expandAnimated();
    void reset();
    void fieldEdited();
    void focusField();
    bool acceptsDrop(const QMimeData* data) const;
    const TaskDetail& currentTask() const;

    AppModel& model_;
    TaskDetail task_;
    std::optional<TaskQuestion> editing_;
    std::function<void()> finished_;
    std::shared_ptr<QuestionComposerState> state_;
    StoreWatch* watch_ = nullptr;
    bool settingText_ = false;
    bool wasOpen_ = false;
    bool refreshed_ = false;

    QWidget* promptAvatar_ = nullptr;
    QWidget* editorAvatar_ = nullptr;
    QWidget* avatarColumn_ = nullptr;
    std::optional<std::pair<std::int64_t, std::string>> avatarFor_;
    bool avatarsMade_ = false;
    Face* promptRow_ = nullptr;
    QAbstractButton* promptButton_ = nullptr;
    QAbstractButton* promptAttach_ = nullptr;
    Face* editor_ = nullptr;
    QPlainTextEdit* field_ = nullptr;
    MentionKeyFilter* keys_ = nullptr;
    KeyedRows* problemRows_ = nullptr;
    QWidget* filesRow_ = nullptr;
    FlowLayout* filesFlow_ = nullptr;
    KeyedRows* fileChips_ = nullptr;
    LayoutMotion* filesMotion_ = nullptr;
    // Plays the change of face.
    LayoutMotion* faceMotion_ = nullptr;
    QWidget* bar_ = nullptr;
    // Plays the status's changes in the action bar.
    LayoutMotion* barMotion_ = nullptr;
    std::vector<AskFileChip*> chips_;
    QAbstractButton* editorAttach_ = nullptr;
    QLabel* status_ = nullptr;
    StyledButton* cancel_ = nullptr;
    StyledButton* send_ = nullptr;
    StyledButton* promptSend_ = nullptr;
    MentionPicker* picker_ = nullptr;
    std::optional<MentionCandidates::Lists> pickerRows_;
    ResultsTelling pickerTelling_;
    std::vector<QPointer<QWidget>> watchedAncestors_;
};

// Puts the composer into the Task page's discussion.
void installQuestionComposer();

} // namespace kestrove::app
