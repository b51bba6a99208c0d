#include "Kestrove/ProjectPages/ProjectTextSheets.h"

#include "Kestrove/Brief/ProjectBriefSheets.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Copy/CopyProjectBrief.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QPointer>

namespace kestrove::app {

namespace PB = Copy::ProjectBrief;

namespace {

// The store is the one shown when the save starts; the answer is not needed here.
Task<void> updateProjectText(QPointer<AppModel> model, std::int64_t projectId, ProjectChanges changes)
{
    auto store = model ? model->store() : nullptr;
    if (!store) co_return;
    auto updating = store->updateProject(projectId, std::move(changes));
    co_await std::move(updating);
}

BriefTextSheet* projectTextSheet(AppModel& model, std::string_view title, std::string_view note,
                                 std::string_view prompt, const std::optional<std::string>& initial,
                                 std::int64_t projectId, ProjectChanges (*change)(std::string), QWidget* parent)
{
    BriefTextSheet::Save save = [model = QPointer<AppModel>(&model), projectId, change](std::string text) {
        return updateProjectText(model, projectId, change(std::move(text)));
    };
    return new BriefTextSheet(model, std::string(title), std::string(note), std::string(prompt),
                              initial.value_or(std::string()), std::move(save), parent);
}

} // namespace

ProjectChanges projectWhyChange(std::string text)
{
    ProjectChanges changes;
    changes.brief = std::move(text);
    return changes;
}

ProjectChanges projectCriteriaChange(std::string text)
{
    ProjectChanges changes;
    changes.completionCriteria = std::move(text);
    return changes;
}

BriefTextSheet* projectWhySheet(AppModel& model, const ProjectDetail& project, QWidget* parent)
{
    return projectTextSheet(model, PB::whySheetTitle, PB::whySheetNote, PB::whyPrompt, project.brief, project.id,
                            &projectWhyChange, parent);
}

BriefTextSheet* projectCompletionCriteriaSheet(AppModel& model, const ProjectDetail& project, QWidget* parent)
{
    return projectTextSheet(model, PB::completionSheetTitle, PB::completionSheetNote, PB::completionPrompt,
                            project.completionCriteria, project.id, &projectCriteriaChange, parent);
}

} // namespace kestrove::app
