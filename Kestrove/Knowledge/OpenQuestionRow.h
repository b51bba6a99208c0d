#pragma once

// One open question of a Project's record: its reference, the question and who raised it when,
// and, for those who may answer it, an Answer button whose popover takes the answer. The popover
// closes before the answer is handed on; what the answer does, and how it ends, is the caller's.

#include "Kestrove/Knowledge/KnowledgeRecordModel.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/KnowledgeItem.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QAbstractButton;

namespace kestrove {
class Executor;
}

namespace kestrove::app {

class AppModel;
class DecisionPopover;

class OpenQuestionRow final : public QWidget {
public:
    using Answer = std::function<Task<void>(std::string)>;

    OpenQuestionRow(KnowledgeItem item, bool canAnswer, Answer answer, std::shared_ptr<Executor> executor,
                    QWidget* parent = nullptr);

    const KnowledgeItem& item() const noexcept { return item_; }
    const OpenQuestionContent& content() const noexcept { return content_; }
    // Null for those who may not answer.
    QAbstractButton* answerButton() const noexcept { return answerButton_; }
    // The answer popover is shown.
    bool answering() const noexcept { return answering_; }
    // The popover while it is shown.
    DecisionPopover* popover() const noexcept;

    // As the Answer button does: shows the popover.
    void startAnswering();

    static constexpr int spacing = 16;
    static constexpr int verticalInset = 18;
    static constexpr int textSpacing = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static Task<void> showPopover(QPointer<OpenQuestionRow> row, QPointer<DecisionPopover> popover,
                                  QPointer<QWidget> anchor);
    static Task<void> closeThenAnswer(QPointer<OpenQuestionRow> row, Answer answer, std::string text);
    void closePopover();

    KnowledgeItem item_;
    OpenQuestionContent content_;
    Answer answer_;
    std::shared_ptr<Executor> executor_;
    QAbstractButton* answerButton_ = nullptr;
    QPointer<DecisionPopover> popover_;
    bool answering_ = false;
};

// The answer the Knowledge page gives a question's row: the store records it through the model,
// which shows "<reference> answered." or the refusal. It outlives the row and the model.
OpenQuestionRow::Answer recordKnowledgeAnswer(AppModel& model, const KnowledgeItem& item);

} // namespace kestrove::app
