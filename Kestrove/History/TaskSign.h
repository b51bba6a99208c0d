#pragma once

// The head of the Task page, drawn like a platform sign: crumbs back to the Task's Project,
// Deliverable and parent ending in the Task's own code (which copies itself), the kind of work on
// the right, a heavy rule, then the title and one sentence on where the Task stands.

#include "KestroveKit/Records/TaskDetail.h"

#include <QWidget>

#include <string>
#include <vector>

class QAbstractButton;
class QHBoxLayout;

namespace kestrove::app {

class AppModel;
class LayoutMotion;
class LimitedLines;

// The sign's crumb and title faces, and the chevron between two crumbs; the Task page preview
// draws its sign with them too.
QFont signCrumbFont();
QFont signTitleFont();
class SignChevron final : public QWidget {
public:
    explicit SignChevron(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// What the sign shows, decided without drawing; `statement` is where the Task stands now.
struct TaskSignContent {
    enum class CrumbKind { project, deliverable, parent, task };
    struct Crumb {
        CrumbKind kind = CrumbKind::project;
        // As written; drawn in capitals.
        std::string label;
        std::string help;
        friend bool operator==(const Crumb&, const Crumb&) = default;
    };

    std::vector<Crumb> crumbs;
    std::string note;
    std::string title;
    std::string statement;

    static std::string kindNote(const TaskDetail& task);
    static TaskSignContent of(const TaskDetail& task, std::string statement);
    friend bool operator==(const TaskSignContent&, const TaskSignContent&) = default;
};

class TaskSign final : public QWidget {
    Q_OBJECT

public:
    TaskSign(AppModel& model, TaskDetail task, QWidget* parent = nullptr);
    ~TaskSign() override;

    // Equal inputs leave the sign as it is; the statement is worked out again in any case.
    void setTask(TaskDetail task);
    const TaskSignContent& content() const noexcept { return content_; }
    std::vector<QAbstractButton*> crumbButtons() const;
    // The crumbs' actions, as a click runs them.
    void activate(TaskSignContent::CrumbKind kind);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct ShownCrumb {
        TaskSignContent::CrumbKind kind = TaskSignContent::CrumbKind::project;
        // The chevron before it; none for the first.
        QWidget* chevron = nullptr;
        QAbstractButton* button = nullptr;
    };

    void build();
    // With `fades`, changed words cross-fade.
    void showContent(bool fades);
    void showCrumbs();
    std::string statementNow() const;

    AppModel& model_;
    TaskDetail task_;
    TaskSignContent content_;
    LayoutMotion* motion_ = nullptr;
    QWidget* crumbLine_ = nullptr;
    QHBoxLayout* crumbRow_ = nullptr;
    std::vector<ShownCrumb> crumbs_;
    QWidget* note_ = nullptr;
    QWidget* titleBlock_ = nullptr;
    LimitedLines* title_ = nullptr;
    LimitedLines* statement_ = nullptr;
};

} // namespace kestrove::app
