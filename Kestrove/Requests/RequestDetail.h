#pragma once

// The selected client request beside the requests list: the client's words, answers and files,
// a similar Task, the messages, and the decision: accept in place, or join, ask and decline
// through their sheets; once decided, the outcome the client sees and the Task it went into.

#include "Kestrove/Requests/RequestsModel.h"
#include "KestroveKit/Records/ConcourseRequest.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QDialog;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class LayoutMotion;
class StyledButton;
class ThemedLabel;

class RequestDetail final : public QWidget {
public:
    RequestDetail(AppModel& model, ConcourseRequest request, ProjectDetail project, std::optional<Person> reader,
                  QWidget* parent = nullptr);

    // A newer value of the same request: the view state stays.
    void setRequest(ConcourseRequest request, ProjectDetail project, std::optional<Person> reader);
    const ConcourseRequest& request() const noexcept { return request_; }

    bool accepting() const noexcept { return accepting_; }
    std::optional<RequestAction> deciding() const noexcept { return deciding_; }
    // The decision button for the action, while shown.
    QAbstractButton* button(RequestAction action) const;
    // The accept path: one accept at a time; the buttons wait for it.
    void accept();
    // Opens the sheet of a join, ask or decline.
    void decide(RequestAction action);

    // The accept's end (the accept task calls it); its failure, if any, went to the model.
    void acceptEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Shows `request_` in the parts built for `was` (none: builds them all).
    void place(const ConcourseRequest* was, const std::optional<Person>& wasReader);
    void placeMessages();
    void placeDecision(RequestDecisionArea area, const std::string& firstName);
    // The decision buttons the state offers now, in the row that stays: what it no longer offers
    // fades where it stood, what it offers again comes in its place.
    void matchDecisionButtons(const std::string& firstName);
    StyledButton* decisionButton(RequestAction action, const std::string& firstName, QWidget* row);
    QWidget* section(QWidget* content);

    struct MessageRow {
        ConcourseRequestMessage message;
        QWidget* row;
        ThemedLabel* time;
    };

    AppModel& model_;
    ConcourseRequest request_;
    ProjectDetail project_;
    std::optional<Person> reader_;
    bool accepting_ = false;
    std::optional<RequestAction> deciding_;
    QPointer<QDialog> sheet_;
    QWidget* body_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    QWidget* header_ = nullptr;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* summary_ = nullptr;
    QWidget* words_ = nullptr;
    QVBoxLayout* wordsColumn_ = nullptr;
    ThemedLabel* quoted_ = nullptr;
    // The answered follow-ups and the files, under the words.
    QWidget* extras_ = nullptr;
    QWidget* similar_ = nullptr;
    QWidget* messages_ = nullptr;
    QVBoxLayout* messagesColumn_ = nullptr;
    std::vector<MessageRow> messageRows_;
    QWidget* decision_ = nullptr;
    QWidget* decideNote_ = nullptr;
    std::map<RequestAction, QAbstractButton*> buttons_;
};

} // namespace kestrove::app
