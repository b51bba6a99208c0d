#pragma once

#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/Controls/Motion.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/support/TestTime.h"

#include <QObject>
#include <QWidget>

#include <string>

namespace kestrove::test {

// A model on virtual time and a host whose views animate on the same clock; no Qt warning may
// be raised.
class BoardCardViewTest : public AppModelTest {
protected:
    QWidget host;
    QtMessageGuard guard;

    void SetUp() override
    {
        AppModelTest::SetUp();
        app::setMotionExecutor(host, executor);
    }
    void TearDown() override
    {
        EXPECT_TRUE(guard.takeMessages().empty());
        AppModelTest::TearDown();
    }
};

// The first descendant of that type: the board's views are not all known to Qt's meta-object
// system, so findChild cannot tell them apart.
template <class T>
T* boardChild(const QObject& root)
{
    for (auto* child : root.findChildren<QObject*>())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

inline Stage cardStage(StageCategory category, std::int64_t id = 3)
{
    static const char* names[] = {"Backlog", "Ready", "In Progress", "Review", "Complete", "Other"};
    return Stage{id, names[static_cast<int>(category)], category, id};
}

// A plain Task in progress: no signals, no footer, no marks.
inline TaskSummary cardTask(StageCategory category = StageCategory::ready)
{
    TaskSummary task;
    task.id = 41;
    task.identifier = "KES-41";
    task.projectId = 7;
    task.number = 41;
    task.title = "Draw the platform signs";
    task.stage = cardStage(category);
    task.primaryOwner = Person{5, "Ada Lovelace", "AL", ActorKind::human};
    task.readinessStatus = ReadinessStatus::approved;
    task.confidence.level = ConfidenceLevel::confirmed;
    task.updatedAt = at("2026-03-01T09:00:00Z");
    return task;
}

inline ProjectDetail cardProject()
{
    ProjectDetail project;
    project.id = 7;
    project.key = "KES";
    project.routeColour = RouteColour::blue;
    Deliverable deliverable;
    deliverable.id = 2;
    deliverable.projectId = 7;
    deliverable.letter = "B";
    deliverable.title = "Wayfinding";
    project.deliverables = {deliverable};
    return project;
}

// 2026-03-05 10:00 UTC, the app model tests' wall clock, in UTC and British English.
inline app::CardClock cardClock(const char* now = "2026-03-05T10:00:00Z")
{
    return app::CardClock{at(now), platform::Calendar::utc(), "UTC", "en_GB"};
}

inline app::TaskCardInputs cardInputs(TaskSummary task)
{
    app::TaskCardInputs inputs;
    inputs.task = std::move(task);
    inputs.project = cardProject();
    return inputs;
}

} // namespace kestrove::test
