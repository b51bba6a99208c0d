#pragma once

// The lower half of the detail pane for a Knowledge proposal or open question: what follows from
// accepting or rejecting it, why it was proposed, the sources it cites, and the box that accepts,
// rejects or answers it. Every answer goes through AppModel.settleInboxItem; a failed one reloads
// the workspace.

#include "Kestrove/Knowledge/SourceFocus.h"
#include "Kestrove/Knowledge/SourceSheet.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/KnowledgeItem.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QHBoxLayout;
class QPlainTextEdit;
class QShortcut;

namespace kestrove {
struct ProjectDetail;
}

namespace kestrove::app {

class AppModel;
class CitationChip;
class LayoutMotion;
class RuledLabel;
class StyledButton;
class ThemedLabel;

// Answer mode for an open question; decision mode for every other status.
enum class KnowledgeDecisionMode { answer, decision };

// What stands at the end of the decision's label.
enum class KnowledgeDecisionTrailing { none, alsoWaiting, openInKnowledge };

struct KnowledgeDecisionLook {
    KnowledgeDecisionMode mode = KnowledgeDecisionMode::decision;
    // Only while proposed with a consequence; a missing side keeps its half of the row empty.
    bool showsConsequences = false;
    std::optional<std::string> ifAccepted;
    std::optional<std::string> ifRejected;
    // The rationale as written; "Open in Knowledge" then stands on its label.
    std::optional<std::string> rationale;
    bool showsSources = false;
    bool chipsEnabled = false;
    std::string decisionLabel;
    KnowledgeDecisionTrailing trailing = KnowledgeDecisionTrailing::none;
    std::string alsoWaitingText;
    std::string alsoWaitingHelp;
    std::string prompt;
    std::string hint;
    // Answer mode: one button; decision mode: Reject then Accept.
    std::string answerTitle;
    bool answerEnabled = false;
    std::string rejectTitle;
    std::string acceptTitle;
    bool decideEnabled = false;

    friend bool operator==(const KnowledgeDecisionLook&, const KnowledgeDecisionLook&) = default;
};
// `sourcesReadable`: the store holds the item's Project, which the citations' sources need, and a
// source reader is installed.
KnowledgeDecisionLook knowledgeDecisionLook(const InboxItem& item, const KnowledgeItem& knowledge,
                                            const std::string& text, bool working, bool sourcesReadable);


class KnowledgeDecision final : public QWidget {
public:
    KnowledgeDecision(AppModel& model, InboxItem item, KnowledgeItem knowledge, QWidget* parent = nullptr);
    ~KnowledgeDecision() override;

    const KnowledgeDecisionLook& look() const noexcept { return look_; }
    bool working() const noexcept { return working_; }
    std::string text() const;
    void setText(const std::string& text);
    // A newer record of the item, in place: the note being typed keeps its cursor and undo.
    void takeRecord(const InboxItem& item, const KnowledgeItem& knowledge);
    // The source a chip asked for; none while no source is open.
    const std::optional<SourceFocus>& focus() const noexcept { return focus_; }

    QPlainTextEdit* field() const noexcept { return field_; }
    // Null in the other mode.
    StyledButton* answerButton() const noexcept { return answer_; }
    StyledButton* rejectButton() const noexcept { return reject_; }
    StyledButton* acceptButton() const noexcept { return accept_; }
    // Null when the look shows none.
    QWidget* openInKnowledgeButton() const noexcept { return openButton_; }
    QWidget* alsoWaitingLine() const noexcept { return alsoWaiting_; }
    QWidget* consequencesRow() const noexcept { return consequences_; }
    const std::vector<CitationChip*>& chips() const noexcept { return chips_; }

    // The buttons' actions.
    void recordAnswer();
    void acceptProposal();
    void rejectProposal();
    void openInKnowledge();
    // Called by the send this view started, while the view lives.
    void sendEnded();

private:
    using Send = std::function<Task<void>(std::string)>;
    void submit(Send operation, std::function<void()> succeeded);
    void openSource(SourceFocus focus);
    void refresh();
    void fitField();
    QWidget* makeOpenButton(QWidget* parent);
    // `before`: the look of the record shown until now; none as the view is made.
    void showSections(const std::optional<KnowledgeDecisionLook>& before);
    QWidget* makeTrailing();
    void showButtons();

    AppModel& model_;
    InboxItem item_;
    KnowledgeItem knowledge_;
    bool working_ = false;
    std::optional<SourceFocus> focus_;
    KnowledgeDecisionLook look_;

    LayoutMotion* motion_ = nullptr;
    QWidget* consequences_ = nullptr;
    QWidget* why_ = nullptr;
    QWidget* sources_ = nullptr;
    QHBoxLayout* controls_ = nullptr;
    std::optional<Person> alsoWaitingPerson_;
    QWidget* openButton_ = nullptr;
    QWidget* alsoWaiting_ = nullptr;
    RuledLabel* decisionLabel_ = nullptr;
    std::vector<CitationChip*> chips_;
    QPlainTextEdit* field_ = nullptr;
    StyledButton* answer_ = nullptr;
    StyledButton* reject_ = nullptr;
    StyledButton* accept_ = nullptr;
    QShortcut* answerKey_ = nullptr;
};

} // namespace kestrove::app
