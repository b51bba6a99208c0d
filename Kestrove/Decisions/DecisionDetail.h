#pragma once

// The right-hand pane of the decisions inbox: one waiting item in full (its kind over a rule, the
// title, status and meta line, the asker or the detail) and, below, the action that answers it,
// chosen by its kind. The inbox makes a new pane for every item, so typed text and a send in
// progress never carry over; a newer record of the same item is shown in the same pane. The pane
// never sends anything itself: answers go through AppModel.settleInboxItem.

#include "Kestrove/Decisions/DecisionDetailModel.h"

#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>

class QHBoxLayout;
class QScrollArea;
class QShortcut;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class CriteriaList;
class KestroveTextField;
class KnowledgeDecision;
class LayoutMotion;
class QuestionDecision;
class RuledLabel;
class NextStepBar;
class StandingBoard;
class StyledButton;
class TaskDates;
class ThemedLabel;

// What the user has typed into a pane, and where, for the pane of the item's newer record.
struct DecisionDraft {
    enum class Field { none, response, knowledge, question };
    std::string response;
    std::string knowledge;
    std::string question;
    Field focused = Field::none;
    int scrolled = 0;
};

class DecisionDetail final : public QWidget {
public:
    DecisionDetail(AppModel& model, InboxItem item, QWidget* parent = nullptr);
    ~DecisionDetail() override;

    const InboxItem& item() const noexcept { return item_; }
    const DecisionHeaderLook& header() const noexcept { return header_; }
    DecisionActionBlock block() const noexcept { return block_; }
    bool working() const noexcept { return working_; }
    std::string response() const;

    QScrollArea* scrollArea() const noexcept { return scroll_; }
    // The rule note when it opens a Task; null otherwise.
    QWidget* ruleNoteButton() const noexcept { return ruleNoteButton_; }
    QWidget* metaIdentifierButton() const noexcept { return metaIdentifier_; }
    ThemedLabel* timeLabel() const noexcept { return time_; }
    // Null unless the item's kind shows it.
    KestroveTextField* responseField() const noexcept { return responseField_; }
    StyledButton* recordButton() const noexcept { return record_; }
    StyledButton* acknowledgeButton() const noexcept { return acknowledge_; }
    StyledButton* openTaskButton() const noexcept { return openTask_; }
    StyledButton* requestsButton() const noexcept { return requests_; }
    KnowledgeDecision* knowledgeDecision() const noexcept { return knowledge_; }
    QuestionDecision* questionDecision() const noexcept { return question_; }
    QWidget* ownerCard() const noexcept { return ownerCard_; }
    // The Task block's pieces, once the Task is in the store.
    QWidget* taskProgress() const noexcept { return progress_; }
    QWidget* taskBlock() const noexcept { return taskBlock_; }
    NextStepBar* nextStepBar() const noexcept { return nextStep_; }
    StandingBoard* standingBoard() const noexcept { return standing_; }
    TaskDates* taskDates() const noexcept { return dates_; }
    QWidget* confirmationComposer() const noexcept { return composer_; }
    CriteriaList* criteriaList() const noexcept { return criteria_; }
    QWidget* latestUpdate() const noexcept { return latest_; }

    DecisionDraft draft() const;
    // Fields this pane does not have drop their text.
    void takeDraft(const DecisionDraft& draft);
    // A newer record of the same item, in place, whatever changed: each piece that stays takes
    // the newer words where it stands, so the answer being written keeps its cursor and undo and
    // what is under the pointer or the keyboard stays; a piece that comes or goes fades. False
    // for another item's record.
    bool setItem(const InboxItem& item);

    // The answers.
    void recordDecision();
    void acknowledge();
    // Called by the send this pane started, while the pane lives.
    void sendEnded();

private:
    QWidget* buildRuled(QWidget& content);
    QWidget* makeRuleNote(QWidget& parent);
    void showRuled(const DecisionHeaderLook& before);
    // Lays the header out, with the pieces kept from the record before.
    void buildHeader(QVBoxLayout& header, QWidget& content);
    void showHeader(const DecisionHeaderLook& before, const InboxItem& was);
    QWidget* buildMetaLine(QWidget& parent);
    void showMetaLine();
    void buildActions(QVBoxLayout& actions, QWidget& content);
    void showActions(const InboxItem& was);
    void showHandoverTask();
    void buildDecisionCard(QVBoxLayout& actions, QWidget& content);
    void buildHandover(QVBoxLayout& actions, QWidget& content);
    void buildTaskBlock(const TaskDetail& task);
    void refreshHandoverOwner(const TaskDetail* task);
    void refreshLatestUpdate(const TaskDetail& task);
    const TaskDetail* storedTask() const;
    void refresh();
    LayoutMotion& contentMotion();
    // Whether the stored Task now brings a piece to the pane or takes one away.
    bool taskBringsOrTakesAway() const;

    AppModel& model_;
    InboxItem item_;
    bool working_ = false;
    DecisionHeaderLook header_;
    DecisionActionBlock block_ = DecisionActionBlock::none;
    std::optional<HandoverLook> handover_;
    std::optional<TaskBlockLook> taskLook_;

    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    // Plays the pane's changes: a newer record of the item, and what its Task brings or takes away.
    LayoutMotion* contentMotion_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QVBoxLayout* headerColumn_ = nullptr;
    RuledLabel* ruled_ = nullptr;
    QWidget* ruleNoteButton_ = nullptr;
    QWidget* metaIdentifier_ = nullptr;
    std::optional<std::int64_t> metaIdentifierTask_;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* statement_ = nullptr;
    QWidget* statusPill_ = nullptr;
    QWidget* metaLine_ = nullptr;
    QWidget* askedBy_ = nullptr;
    ThemedLabel* detail_ = nullptr;
    // The meta line's pieces by the part they show.
    std::map<std::string, QWidget*> metaPieces_;
    ThemedLabel* time_ = nullptr;
    QVBoxLayout* actions_ = nullptr;
    KestroveTextField* responseField_ = nullptr;
    StyledButton* record_ = nullptr;
    QShortcut* primaryKey_ = nullptr;
    StyledButton* acknowledge_ = nullptr;
    StyledButton* openTask_ = nullptr;
    StyledButton* requests_ = nullptr;
    KnowledgeDecision* knowledge_ = nullptr;
    QuestionDecision* question_ = nullptr;
    QVBoxLayout* handoverColumn_ = nullptr;
    QHBoxLayout* handoverRow_ = nullptr;
    QWidget* ownerCard_ = nullptr;
    QWidget* progress_ = nullptr;
    QWidget* taskBlock_ = nullptr;
    NextStepBar* nextStep_ = nullptr;
    StandingBoard* standing_ = nullptr;
    TaskDates* dates_ = nullptr;
    QWidget* composer_ = nullptr;
    CriteriaList* criteria_ = nullptr;
    QVBoxLayout* latestPlace_ = nullptr;
    QWidget* latest_ = nullptr;
};

} // namespace kestrove::app
