#pragma once

#include "internal/api/Coding.h"
#include "internal/api/History.h"
#include "internal/api/Task.h"

#include "Platform/Time.h"

#include "Platform/NlohmannJSON.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the Task commands share with each other and with the Project, inbox and full-screen
// commands: the server's Task envelopes and the small text rules of Tasks.
namespace kestrove::ui {
class IO;
}

namespace kestrove::cli {

struct TaskEnvelope {
    api::Task task;
};
BOOST_DESCRIBE_STRUCT(TaskEnvelope, (), (task))

struct TasksEnvelope {
    std::vector<api::TaskSummary> tasks;
};
BOOST_DESCRIBE_STRUCT(TasksEnvelope, (), (tasks))

// The Tasks of a list answer as the server wrote each one.
struct RawTasksEnvelope {
    std::vector<api::RawJSON> tasks;
};
BOOST_DESCRIBE_STRUCT(RawTasksEnvelope, (), (tasks))

// The entries of a Work History page as the server wrote each one.
struct RawHistoryPage {
    std::vector<api::RawJSON> entries;
};
BOOST_DESCRIBE_STRUCT(RawHistoryPage, (), (entries))

// Turns the Task of a write's answer into the line printed for it.
using TaskPrinter = std::function<std::string(const api::Task&)>;

// The word none, in any case, blanks around it ignored: it clears an optional value.
bool isNone(std::string_view text);

// The API path of a Task named by its reference.
std::string taskPath(std::string_view ref);

// Who carries out the Task: the Execution Owner, " via " and the agent when one works for them;
// empty without an Execution Owner.
std::string executionLineOrEmpty(const api::TaskSummary& task);

// "%d bytes" below 1024, "%.0f KB" below 1048576, else "%.1f MB".
std::string bytesWord(std::int64_t size);

// The names of the mentions that have a person ("Claude for Ada" for an agent acting for one),
// joined as a list; empty when none has a person.
std::string mentionNames(const std::vector<api::Mention>& mentions);

// The result line of every Checklist change.
std::string checklistLine(const api::Task& task);

// Whether a Task in `taskStage` counts as being in `chosen`, the stage `typed` chose: the very
// stage when the text is a stage's name, else every stage of the chosen one's kind.
bool sameStage(const api::Project& project, const api::Stage& chosen, std::string_view typed,
               const api::Stage& taskStage);

// "Name=value" texts of --field as the values to send, by field id in decimal: null clears,
// a number field's number is a number, a date field's value must be a date.
std::map<std::string, nlohmann::json> fieldValues(const api::Project& project, const std::vector<std::string>& texts);

// {"key": value} with the value's JSON text as it is.
std::string jsonObjectOf(std::string_view key, std::string_view valueJSON);

// Calendar days in the user's zone (UTC under Zulu).

} // namespace kestrove::cli
