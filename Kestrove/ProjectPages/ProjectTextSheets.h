#pragma once

// The two small sheets that edit a Project's own texts: why it exists (its brief) and its
// completion criteria. The overview page opens the first; the Project settings open both.

#include "KestroveKit/API/RequestBodies.h"

#include <string>

class QWidget;

namespace kestrove {
struct ProjectDetail;
}

namespace kestrove::app {

class AppModel;
class BriefTextSheet;

// The change each sheet sends: that one text, every other field absent.
ProjectChanges projectWhyChange(std::string text);
ProjectChanges projectCriteriaChange(std::string text);

// Both start from the Project's text (empty without one) and save through the store's Project
// update; a refusal is thrown on to the sheet, which stays open.
BriefTextSheet* projectWhySheet(AppModel& model, const ProjectDetail& project, QWidget* parent);
BriefTextSheet* projectCompletionCriteriaSheet(AppModel& model, const ProjectDetail& project, QWidget* parent);

} // namespace kestrove::app
