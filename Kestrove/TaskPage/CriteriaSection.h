#pragma once

// A Task's acceptance criteria on its page: the heading with their number, the list and, for a
// person who may edit the Task, a field that adds one criterion at a time.

#include "Kestrove/TaskPage/CriteriaSectionModel.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;

namespace kestrove::app {

class AppModel;
class CriteriaList;
class LayoutMotion;
class ThemedLabel;

class CriteriaSection final : public QWidget {
public:
    static constexpr const char* scrollIdentifier = "acceptance-criteria";

    CriteriaSection(AppModel& model, TaskDetail task, QWidget* parent = nullptr);
    ~CriteriaSection() override;

    // Equal Tasks change nothing; the draft stays.
    void setTask(TaskDetail task);
    // Puts the cursor into the add field (when there is one).
    void focusField();

    const CriteriaSectionLook& look() const noexcept { return look_; }
    // Null without the permission to edit.
    QLineEdit* field() const noexcept;
    CriteriaList* list() const noexcept { return list_; }
    const std::string& draft() const noexcept { return state_->draft; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class AddRow;

    void submit();
    void refresh();
    void apply(const CriteriaSectionLook& look);

    AppModel& model_;
    TaskDetail task_;
    std::shared_ptr<CriteriaDraftState> state_;
    CriteriaSectionLook look_;
    bool focused_ = false;
    QLabel* count_;
    QWidget* noneAgreed_;
    CriteriaList* list_;
    AddRow* addRow_;
    QWidget* note_;
    ThemedLabel* noCriteria_;
    LayoutMotion* motion_;
};

} // namespace kestrove::app
