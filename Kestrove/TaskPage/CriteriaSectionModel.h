#pragma once

// The decisions of the acceptance-criteria section and its one action: adding a criterion, saved
// after the section's previous save, on the criteria the store holds when the save runs.

#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::app {

class AppModel;

enum class CriteriaAddBorder { none, dashed, focused };

struct CriteriaSectionLook {
    int count = 0;
    bool showsCount = false;
    bool showsNoneAgreed = false;
    bool showsList = false;
    bool showsAddRow = false;
    double addRowPadding = 8;
    double addRowHeight = 30;
    CriteriaAddBorder addRowBorder = CriteriaAddBorder::none;
    // Adding a condition asks for reassessment of an approved readiness.
    bool showsReassessmentNote = false;
    // "No Acceptance Criteria yet." for a person who may not add any.
    bool showsNoCriteria = false;

    friend bool operator==(const CriteriaSectionLook&, const CriteriaSectionLook&) = default;
};
CriteriaSectionLook criteriaSectionLook(const TaskDetail& task, std::string_view draft, bool focused);

// What one Return noted for its save.
struct CriterionSubmission {
    std::int64_t taskId = 0;
    // The first line of the draft, without its list marker.
    std::string criterion;
    // The criteria as the section showed them.
    std::optional<std::string> notedCriteria;
    // The draft exactly as typed, brought back when the save fails.
    std::string draft;

    friend bool operator==(const CriterionSubmission&, const CriterionSubmission&) = default;
};
// None when the draft holds no line.
std::optional<CriterionSubmission> criterionSubmission(const TaskDetail& task, std::string draft);

// The stored Task's criteria when it has them, else the noted ones, else nothing.
std::string criteriaBase(const std::optional<std::string>& stored, const std::optional<std::string>& noted);
// The base trimmed, then the criterion as a "- " line after it.
std::string appendedCriteria(std::string_view base, std::string_view criterion);

// The section's draft and its last save; shared with the saves, which outlive the section.
struct CriteriaDraftState {
    std::string draft;
    std::optional<TaskHandle<void>> adding;
    // Set while a section shows the draft: tells it the draft came back.
    std::function<void()> restored;
};

// Return in the field: notes the submission, empties the draft and starts the save after the
// previous one. False when the draft held nothing to add (it then stays as typed).
bool addCriterion(AppModel& model, const std::shared_ptr<CriteriaDraftState>& state, const TaskDetail& task);

Task<void> saveCriterion(QPointer<AppModel> model, std::shared_ptr<CriteriaDraftState> state,
                         CriterionSubmission submission, std::optional<TaskHandle<void>> previous);

} // namespace kestrove::app
