#include "Kestrove/Requests/RequestDecisionSheet.h"

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Requests/JoinRequestSheet.h"
#include "Kestrove/Requests/RequestMessageSheet.h"
#include "KestroveKit/Records/ConcourseRequest.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"

namespace kestrove::app {

namespace {

ProjectDetail decisionProject(const AppModel& model, std::int64_t projectId)
{
    if (const auto& store = model.store()) {
        const auto found = store->projectDetails().find(projectId);
        if (found != store->projectDetails().end()) return found->second;
    }
    ProjectDetail project;
    project.id = projectId;
    return project;
}

template <class Sheet> Sheet* openDecisionSheet(Sheet* sheet)
{
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

RequestMessageSheet* showMessageSheet(AppModel& model, RequestMessageKind kind, const ConcourseRequest& request,
                                      QWidget* parent)
{
    return openDecisionSheet(
        new RequestMessageSheet(model, kind, request, decisionProject(model, request.projectId), parent));
}

} // namespace

RequestSheetFrame* showRequestDecisionSheet(AppModel& model, RequestDecision decision,
                                            const ConcourseRequest& request, QWidget* parent)
{
    switch (decision) {
    case RequestDecision::join: return showJoinWithTaskSheet(model, request, parent);
    case RequestDecision::ask: return showAskClientSheet(model, request, parent);
    case RequestDecision::decline: return showDeclineRequestSheet(model, request, parent);
    }
    return nullptr;
}

JoinRequestSheet* showJoinWithTaskSheet(AppModel& model, const ConcourseRequest& request, QWidget* parent)
{
    return openDecisionSheet(new JoinRequestSheet(model, request, decisionProject(model, request.projectId), parent));
}

RequestMessageSheet* showAskClientSheet(AppModel& model, const ConcourseRequest& request, QWidget* parent)
{
    return showMessageSheet(model, RequestMessageKind::ask, request, parent);
}

RequestMessageSheet* showDeclineRequestSheet(AppModel& model, const ConcourseRequest& request, QWidget* parent)
{
    return showMessageSheet(model, RequestMessageKind::decline, request, parent);
}

} // namespace kestrove::app
