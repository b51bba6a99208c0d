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

class QAbstractButton;
class QDialog;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;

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
    void rebuild();
    QWidget* section(QWidget* content);

    AppModel& model_;
    ConcourseRequest request_;
    ProjectDetail project_;
    std::optional<Person> reader_;
    bool accepting_ = false;
    std::optional<RequestAction> deciding_;
    QPointer<QDialog> sheet_;
    QWidget* body_ = nullptr;
    std::map<RequestAction, QAbstractButton*> buttons_;
};

} // namespace kestrove::app
