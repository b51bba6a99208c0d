#pragma once

// Loads a Task's pushed commits while a view shows that Task: when the view comes on screen and
// whenever the Task changes (the earlier Task's run cancelled). Shows nothing and reports nothing;
// what the store holds afterwards follows the store's rules.

#include "KestroveKit/Async/Task.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace kestrove {
class WorkspaceStore;
struct WorkspaceStoreState;
} // namespace kestrove

namespace kestrove::app {

class AppModel;
class KeyedTaskBase;

class TaskCommitsLoader final : public QObject {
public:
    // A child of `content`; runs while `content` is displayed.
    TaskCommitsLoader(AppModel& model, QWidget& content, std::optional<std::int64_t> taskId, bool always);

    std::optional<std::int64_t> taskId() const;
    void setTaskId(std::optional<std::int64_t> taskId);

    // The store holds an answer for the Task that shows a card (the moment the card comes in).
    static bool hasCode(const WorkspaceStore* store, std::optional<std::int64_t> taskId);
    // Whether a run asks the store for a load.
    static bool needsLoad(const WorkspaceStore* store, std::optional<std::int64_t> taskId, bool always);

private:
    KeyedTaskBase* run_ = nullptr;
};

// One run: awaits the store's load of the Task's commits when needsLoad says so.
Task<void> loadTaskCommitsOnce(std::shared_ptr<WorkspaceStore> store, std::optional<std::int64_t> taskId, bool always);

} // namespace kestrove::app
