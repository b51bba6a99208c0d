/*
 * Creates and opens the sheet that matches a decision. showRequestDecisionSheet picks one of three
 * typed functions, ask and decline share RequestMessageSheet under different kinds, and all of
 * them end in openDecisionSheet. The caller gets the open sheet back at once and learns of its end
 * through the dialog's signals.
 */
#include "Kestrove/Requests/RequestDecisionSheet.h"

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Requests/JoinRequestSheet.h"
#include "Kestrove/Requests/RequestMessageSheet.h"
#include "KestroveKit/Records/ConcourseRequest.h"
#include "KestroveKit/Records/ProjectDetail.h"

namespace kestrove::app {

namespace {

template <class Sheet> Sheet* openDecisionSheet(Sheet* sheet)
{
    // Set before opening, so that any close also deletes the sheet. The returned pointer must
    // therefore not be used after the close unless it is guarded.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Unlike exec(), open() returns without waiting for an answer.
    sheet->open();
    return sheet;
}

RequestMessageSheet* showMessageSheet(AppModel& model, RequestMessageKind kind, const ConcourseRequest& request,
                                      const ProjectDetail& project, QWidget* parent)
{
    return openDecisionSheet(new RequestMessageSheet(model, kind, request, project, parent));
}

} // namespace

RequestSheetFrame* showRequestDecisionSheet(AppModel& model, RequestDecision decision, const ConcourseRequest& request,
                                            const ProjectDetail& project, QWidget* parent)
{
    switch (decision) {
    case RequestDecision::join: return showJoinWithTaskSheet(model, request, project, parent);
    case RequestDecision::ask: return showAskClientSheet(model, request, project, parent);
    case RequestDecision::decline: return showDeclineRequestSheet(model, request, project, parent);
    }
    // Only a value outside the enumerators gets here; RequestDetail::decide checks for null before
    // it records a sheet.
    return nullptr;
}

JoinRequestSheet* showJoinWithTaskSheet(AppModel& model, const ConcourseRequest& request, const ProjectDetail& project,
                                        QWidget* parent)
{
    return openDecisionSheet(new JoinRequestSheet(model, request, project, parent));
}

RequestMessageSheet* showAskClientSheet(AppModel& model, const ConcourseRequest& request, const ProjectDetail& project,
                                        QWidget* parent)
{
    return showMessageSheet(model, RequestMessageKind::ask, request, project, parent);
}

RequestMessageSheet* showDeclineRequestSheet(AppModel& model, const ConcourseRequest& request,
                                             const ProjectDetail& project, QWidget* parent)
{
    return showMessageSheet(model, RequestMessageKind::decline, request, project, parent);
}

} // namespace kestrove::app
