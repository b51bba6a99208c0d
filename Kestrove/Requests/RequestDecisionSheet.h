#pragma once

// The sheet the request detail opens for a decision: join with a Task, ask the client or decline.
// Each opens window-modal over `parent` with fresh state, reads the request's Project from the
// store and deletes itself once closed; its `finished` signal tells the detail it went.

#include "Kestrove/Requests/RequestDecisionModel.h"

class QWidget;

namespace kestrove {
struct ConcourseRequest;
}

namespace kestrove::app {

class AppModel;
class JoinRequestSheet;
class RequestMessageSheet;
class RequestSheetFrame;

RequestSheetFrame* showRequestDecisionSheet(AppModel& model, RequestDecision decision,
                                            const ConcourseRequest& request, QWidget* parent);
JoinRequestSheet* showJoinWithTaskSheet(AppModel& model, const ConcourseRequest& request, QWidget* parent);
RequestMessageSheet* showAskClientSheet(AppModel& model, const ConcourseRequest& request, QWidget* parent);
RequestMessageSheet* showDeclineRequestSheet(AppModel& model, const ConcourseRequest& request, QWidget* parent);

} // namespace kestrove::app
