#pragma once

// The sheet the request detail opens for a decision: join with a Task, ask the client or decline.
// Each opens window-modal over `parent` with fresh state for the request and the Project it
// belongs to, and deletes itself once closed; its `finished` signal tells the detail it went.

#include "Kestrove/Requests/RequestDecisionModel.h"

class QWidget;

namespace kestrove {
struct ConcourseRequest;
struct ProjectDetail;
}

namespace kestrove::app {

class AppModel;
class JoinRequestSheet;
class RequestMessageSheet;
class RequestSheetFrame;

RequestSheetFrame* showRequestDecisionSheet(AppModel& model, RequestDecision decision, const ConcourseRequest& request,
                                            const ProjectDetail& project, QWidget* parent);
JoinRequestSheet* showJoinWithTaskSheet(AppModel& model, const ConcourseRequest& request, const ProjectDetail& project,
                                        QWidget* parent);
RequestMessageSheet* showAskClientSheet(AppModel& model, const ConcourseRequest& request, const ProjectDetail& project,
                                        QWidget* parent);
RequestMessageSheet* showDeclineRequestSheet(AppModel& model, const ConcourseRequest& request,
                                             const ProjectDetail& project, QWidget* parent);

} // namespace kestrove::app
