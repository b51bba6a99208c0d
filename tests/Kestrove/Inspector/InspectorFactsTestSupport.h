#pragma once

#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <string>
#include <vector>

namespace kestrove::test {

inline TaskField inspectorField(std::int64_t id, std::string name, TaskFieldKind kind, std::int64_t position,
                                std::vector<std::string> options = {})
{
    TaskField field;
    field.id = id;
    field.name = std::move(name);
    field.kind = kind;
    field.position = position;
    field.options = std::move(options);
    return field;
}

inline TaskFieldValue inspectorValue(std::int64_t fieldId, std::string name, TaskFieldKind kind, JSONValue value)
{
    return TaskFieldValue{fieldId, std::move(name), kind, std::move(value)};
}

inline TaskLabel inspectorLabel(std::int64_t id, std::string name, RouteColour colour, std::int64_t position)
{
    TaskLabel label;
    label.id = id;
    label.name = std::move(name);
    label.colour = colour;
    label.position = position;
    return label;
}

// KV-42's Project (17): Estimate (number, 3) and Client contact (text, 4) as the Task holds them,
// then Launch (date, 6) and Size (select, 5); three labels, Client (9) among them.
inline ProjectDetail inspectorProject()
{
    ProjectDetail project;
    project.id = 17;
    project.name = "Kestrel Vista";
    project.routeColour = RouteColour::blue;
    project.fields = std::vector{
        inspectorField(3, "Estimate", TaskFieldKind::number, 0),
        inspectorField(4, "Client contact", TaskFieldKind::text, 1),
        inspectorField(6, "Launch", TaskFieldKind::date, 3),
        inspectorField(5, "Size", TaskFieldKind::select, 2, {"Small", "Medium", "Large"}),
    };
    project.labels = std::vector{
        inspectorLabel(11, "Bug", RouteColour::red, 1),
        inspectorLabel(9, "Client", RouteColour::purple, 2),
        inspectorLabel(10, "Feature", RouteColour::green, 0),
    };
    return project;
}

// The server's answer to a request on KV-42: the whole Task, bent as the test needs.
inline std::string inspectorTaskAnswer(const std::function<void(nlohmann::json&)>& bend = {})
{
    auto task = taskDetailFixture();
    if (bend) bend(task);
    return nlohmann::json{{"task", task}}.dump();
}

// The signed-in model of the Task sections with KV-42 and its Project in the store.
class InspectorFactsTest : public TaskSectionsTest {
protected:
    void SetUp() override
    {
        TaskSectionsTest::SetUp();
        model->store()->storeProjectDetail(inspectorProject());
    }
    std::vector<HTTPRequest> edits() const { return transport->requests(HTTPMethod::patch, "tasks/4201"); }
    nlohmann::json lastEditBody() const { return nlohmann::json::parse(*edits().back().body); }
};

} // namespace kestrove::test
