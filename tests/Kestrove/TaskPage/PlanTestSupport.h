#pragma once

#include "Kestrove/Controls/Motion.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kestrove::test {

inline Person planPerson(std::int64_t id, std::string name, std::string initials)
{
    Person person;
    person.id = id;
    person.name = std::move(name);
    person.initials = std::move(initials);
    person.kind = ActorKind::human;
    return person;
}

inline Stage planStage(StageCategory category)
{
    switch (category) {
    case StageCategory::ready: return {11, "Ready", category, 1};
    case StageCategory::inProgress: return {12, "Doing", category, 2};
    case StageCategory::review: return {13, "Review", category, 3};
    case StageCategory::complete: return {14, "Done", category, 4};
    case StageCategory::backlog:
    case StageCategory::unknown: break;
    }
    return {10, "Backlog", category, 0};
}

// Task 59 of Project "KV", editable by the viewer, with nothing in its plan.
inline TaskDetail planTask(std::int64_t id = 59)
{
    TaskDetail task;
    task.id = id;
    task.identifier = "KV-" + std::to_string(id);
    task.projectId = 1;
    task.number = id;
    task.title = "Show who reviewed a Task on its card";
    task.stage = planStage(StageCategory::backlog);
    task.project.id = 1;
    task.project.name = "Kestrel Vista";
    task.project.key = "KV";
    task.primaryOwner = planPerson(2, "Theo Lindqvist", "TL");
    task.permissions.canEdit = true;
    task.permissions.canApproveReadiness = true;
    return task;
}

inline ChecklistStep planStep(std::int64_t id, std::string title, bool done,
                              std::optional<Person> completedBy = std::nullopt)
{
    ChecklistStep step;
    step.id = id;
    step.title = std::move(title);
    step.position = id;
    step.done = done;
    step.completedBy = std::move(completedBy);
    return step;
}

inline Dependency planDependency(std::int64_t id, std::int64_t taskId, StageCategory category, bool satisfied,
                                 bool overridden = false)
{
    Dependency dependency;
    dependency.id = id;
    dependency.prerequisite.id = taskId;
    dependency.prerequisite.identifier = "KV-" + std::to_string(taskId);
    dependency.prerequisite.title = "Prerequisite " + std::to_string(taskId);
    dependency.prerequisite.stage = planStage(category);
    dependency.satisfied = satisfied;
    dependency.overridden = overridden;
    return dependency;
}

inline Blocker planBlocker(std::int64_t id, std::string description, platform::Instant raisedAt)
{
    Blocker blocker;
    blocker.id = id;
    blocker.description = std::move(description);
    blocker.raisedBy = planPerson(2, "Theo Lindqvist", "TL");
    blocker.raisedAt = raisedAt;
    return blocker;
}

inline TaskSummary planSubtask(std::int64_t id, StageCategory category)
{
    TaskSummary task;
    task.id = id;
    task.identifier = "KV-" + std::to_string(id);
    task.projectId = 1;
    task.number = id;
    task.title = "Small change " + std::to_string(id);
    task.stage = planStage(category);
    task.primaryOwner = planPerson(2, "Theo Lindqvist", "TL");
    return task;
}

// The server's answer of a Task request.
inline std::string planTaskAnswer(const TaskDetail& task)
{
    return nlohmann::json{{"task", nlohmann::json::parse(encodeJSON(task))}}.dump();
}

inline std::string planRefusal(std::string code, std::string message)
{
    return nlohmann::json{{"error", {{"code", std::move(code)}, {"message", std::move(message)}}}}.dump();
}

// The sections' fixture; the requests wait on the held transport.
class PlanSectionTest : public TaskSectionsTest {
protected:
    std::string lastBody(HTTPMethod method, std::string_view path) const
    {
        const auto sent = transport->requests(method, path);
        return sent.empty() ? std::string() : sent.back().body.value_or("");
    }
};

// A plan section shown in a column above a block of 24 points, as the page stacks what follows it.
struct PlanSectionHost {
    QWidget host;
    QWidget* below = nullptr;

    explicit PlanSectionHost(QWidget* section)
    {
        auto* column = new QVBoxLayout(&host);
        column->addWidget(section);
        below = new QWidget(&host);
        below->setFixedHeight(24);
        column->addWidget(below);
        column->addStretch(1);
        host.resize(520, 600);
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        QApplication::sendPostedEvents();
    }

    // Where the block is drawn from before `change` to its rest, frame by frame on the virtual
    // clock; `frame` looks at each.
    std::vector<double> belowPath(ManualExecutor& executor, const std::function<void()>& change,
                                  const std::function<void(int)>& frame = {})
    {
        using namespace std::chrono_literals;
        AnimationClock clock{executor};
        const auto top = [this] { return below->mapTo(&host, QPoint(0, 0)).y() + app::motionLookOf(*below).offset.y(); };
        std::vector<double> path{top()};
        change();
        for (int at = 0; at < 30; ++at) {
            playFrame(executor, clock, 16ms);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (frame) frame(at);
            path.push_back(top());
        }
        return path;
    }
};

// A plan row that came in rises from 6 points below as it fades in, and comes to rest.
inline void expectPlanRowRisesIn(QWidget& section, QWidget& row)
{
    stepMotions(section, 0);
    EXPECT_EQ(app::motionLookOf(row).opacity, 0);
    EXPECT_EQ(app::motionLookOf(row).offset, QPointF(0, 6));
    stepMotions(section, 1);
    EXPECT_EQ(app::motionLookOf(row), app::MotionLook{});
}

} // namespace kestrove::test
