#pragma once

// The inspector's Client section: who asked for the Task, how the client sees it on "On the way",
// and the links that show it there, change its title or stop showing it.

#include "Kestrove/Inspector/InspectorClientModel.h"
#include "Kestrove/Inspector/TaskInspectorModel.h"
#include "KestroveKit/Async/Task.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class KeyedRows;
class ShowOnTheWaySheet;

// Takes the Task off the client's list; reports a failure as perform does and lets the link act
// again either way.
Task<void> stopShowingToClient(QPointer<AppModel> model, std::shared_ptr<InspectorFactsState> state,
                               std::int64_t taskId, std::int64_t projectId);

class InspectorClient final : public QWidget {
public:
    InspectorClient(AppModel& model, std::shared_ptr<InspectorFactsState> state, TaskDetail task,
                    std::optional<ProjectDetail> project, QWidget* parent = nullptr);
    ~InspectorClient() override;

    void setInputs(TaskDetail task, std::optional<ProjectDetail> project);
    // Reads the shared flags again.
    void refresh();
    const std::optional<InspectorClientFacts>& facts() const noexcept { return facts_; }

    // Null while not shown.
    QLabel* askedLine() const;
    QAbstractButton* openRequestLink() const;
    QAbstractButton* editTitleLink() const;
    QAbstractButton* stopShowingLink() const;
    QAbstractButton* showItLink() const;
    ShowOnTheWaySheet* sheet() const;

    void openSheet();
    void stopShowing();

private:
    void place();
    QWidget* makePart(const std::string& name);
    // False when the part must be made again.
    bool updatePart(const std::string& name, QWidget& part);
    void presentSheet();

    AppModel& model_;
    std::shared_ptr<InspectorFactsState> state_;
    TaskDetail task_;
    std::optional<ProjectDetail> project_;
    std::optional<InspectorClientFacts> facts_;
    bool built_ = false;
    QVBoxLayout* stack_ = nullptr;
    KeyedRows* parts_ = nullptr;
    QPointer<ShowOnTheWaySheet> sheet_;
};

} // namespace kestrove::app
