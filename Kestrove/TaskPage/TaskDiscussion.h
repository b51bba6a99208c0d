#pragma once

// The questions people and agents ask each other about a Task: the heading, the composer for a
// new question, the open and latest closed questions, and the earlier ones folded away.

#include "Kestrove/TaskPage/TaskDiscussionModel.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class KeyedRows;
class QuestionRow;

// The views of the question composer's step, plugged in here once they exist. Until then their
// places stay empty: no composer under the heading, no files under a body, and no Edit button
// (it would open nothing).
struct DiscussionSlots {
    // The composer for a new question (`editing` none) or for editing one; `finished` ends an edit.
    using Composer = std::function<QWidget*(AppModel& model, const TaskDetail& task,
                                            const std::optional<TaskQuestion>& editing,
                                            std::function<void()> finished, QWidget* parent)>;
    using Files = std::function<QWidget*(AppModel& model, std::int64_t taskId, std::int64_t questionId,
                                         const std::vector<QuestionFile>& files, bool compact, QWidget* parent)>;
    Composer composer;
    Files files;

    static DiscussionSlots& installed();
};

class TaskDiscussion final : public QWidget {
public:
    TaskDiscussion(AppModel& model, TaskDetail task, QWidget* parent = nullptr);

    // Equal Tasks change nothing; another Task folds the earlier questions again.
    void setTask(TaskDetail task);
    void toggleFolded();

    bool showsFolded() const noexcept { return showsFolded_; }
    const DiscussionLook& look() const noexcept { return look_; }
    QAbstractButton* foldToggle() const noexcept;
    // The rows in the order shown: the shown questions, then the folded ones while unfolded.
    std::vector<QuestionRow*> rows() const;
    // Where the new-question composer stands; empty until that view exists.
    QWidget* composerSlot() const noexcept { return composerSlot_; }

private:
    class FoldToggle;

    void refresh();

    AppModel& model_;
    TaskDetail task_;
    bool showsFolded_ = false;
    DiscussionLook look_;
    QWidget* composerSlot_;
    QWidget* composer_ = nullptr;
    QWidget* list_;
    QVBoxLayout* listColumn_;
    // The questions and the fold toggle between the shown and the folded ones.
    KeyedRows* rows_ = nullptr;
};

} // namespace kestrove::app
