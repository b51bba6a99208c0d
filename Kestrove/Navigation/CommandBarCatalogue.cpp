/*
 * Builds the command bar's entries from the state of the model and its store, each with a closure
 * that does its work when the row is run. commandBarCatalogue chooses between the company list and
 * the full listing; for the full one, helpers append to one vector, so their call order is the row
 * order. The closures hold the model weakly, share ownership of the store and executor where they
 * need them, and copy the ids and texts they use, so none points back into a record. Work that
 * awaits runs in small coroutines started with spawn.
 */
#include "Kestrove/Navigation/CommandBarCatalogue.h"

#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Knowledge/AgentContext.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/Clipboard.h"
#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Copy/CopyClarify.h"
#include "KestroveKit/Copy/CopyCommandBar.h"
#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ContextPack.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QPointer>

#include <algorithm>
#include <memory>

namespace kestrove::app {
namespace {

namespace CommandBarText = Copy::CommandBar;

// What every action needs: the model while it lives, the store and executor it was built with.
struct CommandBarContext {
    // Turns null when the model is destroyed, so it is tested before each use, and again after an
    // await that the model may not have survived.
    QPointer<AppModel> model;
    // Shared, because an operation waiting on the store must keep that store alive even after the
    // model has dropped it or taken another.
    std::shared_ptr<WorkspaceStore> store;
    std::shared_ptr<Executor> executor;
};

// Store operations whose answer the bar does not use. Free functions taking their arguments by
// value: the operations outlive the entries that start them.
Task<void> approveFromCommandBar(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId)
{
    co_await store->approveReadiness(taskId, std::nullopt);
}

Task<void> advanceFromCommandBar(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::int64_t stageId)
{
    co_await store->moveTask(taskId, stageId, std::nullopt);
}

Task<void> takeFromCommandBar(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::int64_t personId)
{
    co_await store->setExecutionOwner(taskId, personId);
}

// Loads the pack, then looks for it in the store: whether an entry is there for the task decides
// between copying and the toast, not a result of the load. The model can be destroyed during the
// wait, hence the test after it.
Task<void> copyContextFromCommandBar(QPointer<AppModel> model, std::shared_ptr<WorkspaceStore> store,
                                     std::int64_t taskId)
{
    co_await store->loadContextPack(taskId, std::nullopt);
    if (!model) co_return;
    const auto& packs = store->contextPacks();
    if (const auto pack = packs.find(taskId); pack != packs.end()) {
        copyAgentContext(pack->second, *model);
        co_return;
    }
    model->showToast(std::string(CommandBarText::contextUnavailable), Tone::attention, "exclamationmark.circle");
}

// Ends the session on the store the workspace showed, after the model has left it (leaving the
// sample data puts another store in its place).
Task<void> signOutFromCommandBar(QPointer<AppModel> model)
{
    if (!model) co_return;
    const auto store = model->store();
    model->signOut();
    co_await store->signOut();
}

Task<void> refreshFromCommandBar(QPointer<AppModel> model)
{
    if (!model) co_return;
    co_await model->refresh();
}

Task<void> switchFromCommandBar(QPointer<AppModel> model, std::int64_t companyId)
{
    if (!model) co_return;
    co_await model->switchCompany(companyId);
}

// Called directly from an entry's run. None of the sheet entries sets keepsOpen, so
// CommandBarSession::runSelected has already asked the model to close the bar when the sheet is
// set.
void showSheetFromCommandBar(const QPointer<AppModel>& model, WorkspaceSheet sheet)
{
    if (model) model->setSheet(std::move(sheet));
}

// Fills what the entries have in common. route, identifier and keepsOpen keep their defaults; a
// caller that needs one sets it on the returned command before adding it to the list.
CommandBarCommand commandBarEntry(std::string id, std::string_view section, std::string title, std::string symbol,
                        std::function<void()> run, std::optional<std::string> subtitle = std::nullopt)
{
    CommandBarCommand command;
    command.id = std::move(id);
    command.section = std::string(section);
    command.title = std::move(title);
    command.subtitle = std::move(subtitle);
    command.symbol = std::move(symbol);
    command.run = std::move(run);
    return command;
}

// The entries on the Task page on top, under its identifier.
void appendCommandBarTaskEntries(std::vector<CommandBarCommand>& out, const CommandBarContext& context, const TaskDetail& task)
{
    // The detail is read during this call alone: whatever an action needs later is copied into its
    // closure, since the store may replace the detail before the row is run. Sharing one section
    // keeps these rows under a single header while they stand together.
    const auto& store = *context.store;
    const std::string& section = task.identifier;
    const std::int64_t taskId = task.id;
    const auto model = context.model;
    const auto storeHeld = context.store;
    const auto executor = context.executor;

    if (task.permissions.canApproveReadiness && task.readinessStatus != ReadinessStatus::approved)
        out.push_back(commandBarEntry("approve", section, std::string(CommandBarText::approveReadiness), "hand.raised",
                            [model, storeHeld, executor, taskId] {
                                if (!model) return;
                                // perform gets a callable that creates the operation, not one
                                // already created, so the store call does not begin while the
                                // arguments are put together.
                                spawn(executor, model->perform(std::string(CommandBarText::readinessApproved), [storeHeld, taskId] {
                                    return approveFromCommandBar(storeHeld, taskId);
                                }));
                            },
                            std::string(CommandBarText::doesNotStartWork)));

    if (const ProjectDetail* project = store.projectDetail(task))
        if (const auto next = project->stageAfter(task.stage)) {
            // Id and name are taken from the same stage here, so the row's title, the text given
            // to perform and the move itself agree. No row is built when the Project's detail is
            // not found or no stage follows the task's own.
            const std::int64_t stageId = next->id;
            const std::string stageName = next->name;
            out.push_back(commandBarEntry("advance", section, CommandBarText::moveTo(stageName), "arrow.right.circle",
                                [model, storeHeld, executor, taskId, stageId, stageName] {
                                    if (!model) return;
                                    spawn(executor, model->perform(CommandBarText::movedTo(stageName), [storeHeld, taskId, stageId] {
                                        return advanceFromCommandBar(storeHeld, taskId, stageId);
                                    }));
                                }));
        }

    if (const auto& account = store.account(); task.permissions.canTakeExecution && account) {
        // The person is whoever is signed in when the list is built; with no account there is no
        // row, whatever the permission says.
        const std::int64_t personId = account->id;
        out.push_back(commandBarEntry("take", section, std::string(CommandBarText::takeExecution), "person.crop.circle.badge.checkmark",
                            [model, storeHeld, executor, taskId, personId] {
                                if (!model) return;
                                // The callable copies its captured values into a new coroutine at
                                // each call, so it can be called again for another try.
                                spawn(executor, model->performRetryable(std::string(CommandBarText::executionOwnerTaken),
                                                                        [storeHeld, taskId, personId] {
                                                                            return takeFromCommandBar(storeHeld, taskId,
                                                                                                      personId);
                                                                        }));
                            }));
    }

    out.push_back(commandBarEntry("copy-context", section, std::string(CommandBarText::copyContext), "doc.on.clipboard",
                        [model, storeHeld, executor, taskId] {
                            // The model is not tested before starting: the load needs only the
                            // store, and the coroutine tests the model once the wait is over.
                            spawn(executor, copyContextFromCommandBar(model, storeHeld, taskId));
                        },
                        std::string(CommandBarText::fromStatementOfRecord)));

    // The copy is made even if the model is gone; only the toast needs it. The identifier goes in
    // as the subtitle, so typing it finds this row by subtitle, rank 3, while the Task's own row,
    // if its list is loaded, comes at rank 0.
    out.push_back(commandBarEntry("copy", section, std::string(CommandBarText::copyIdentifier), "doc.on.doc",
                        [model, identifier = task.identifier] {
                            Clipboard::copyPlainText(identifier);
                            if (model) model->showToast(CommandBarText::copied(identifier), Tone::positive, "checkmark.circle");
                        },
                        task.identifier));
}

void appendCommandBarGoTo(std::vector<CommandBarCommand>& out, const CommandBarContext& context, const AppModel& model)
{
    const auto& store = *context.store;
    const auto held = context.model;
    const auto go = [held](Destination destination) {
        return [held, destination] {
            if (held) held->navigate(destination);
        };
    };
    const bool guest = model.isGuest();
    if (!guest)
        out.push_back(commandBarEntry("go-brief", CommandBarText::goTo, std::string(Copy::Brief::dailyBrief), "sunrise",
                            go(Destination::brief())));
    out.push_back(commandBarEntry("go-overview", CommandBarText::goTo, std::string(Copy::dashboard), "square.grid.2x2",
                        go(Destination::overview())));
    if (!guest)
        out.push_back(commandBarEntry("go-decisions", CommandBarText::goTo, std::string(Copy::waitingOnYou), "tray",
                            go(Destination::decisions()), CommandBarText::itemCount(store.inboxCount())));

    if (!store.overview()) return;
    for (const ProjectOverview& project : store.overview()->projects) {
        const std::int64_t projectId = project.id;
        auto command = commandBarEntry("project-" + std::to_string(projectId), CommandBarText::goTo, project.name, "circle.fill",
                             [held, projectId] {
                                 if (!held) return;
                                 held->revealProject(projectId);
                                 // Drops the board focus kept for this Project alone, before
                                 // navigating, so the page does not open with the old one; other
                                 // Projects keep theirs.
                                 held->editBoardFocus([projectId](auto& focus) { focus.erase(projectId); });
                                 held->navigate(Destination::project(projectId));
                             },
                             project.key);
        command.route = project.routeColour;
        out.push_back(std::move(command));
    }
}

std::string_view commandBarTaskSymbol(StageCategory category)
{
    // There is no default label, so a compiler can warn when a category is added without a symbol.
    // unknown, and a value outside the enum, fall to the last return and look like backlog.
    switch (category) {
    case StageCategory::backlog: return "circle.dashed";
    case StageCategory::ready: return "circle.dotted.circle";
    case StageCategory::inProgress: return "play.circle";
    case StageCategory::review: return "eye";
    case StageCategory::complete: return "checkmark.seal";
    case StageCategory::unknown: break;
    }
    return "circle.dashed";
}

void appendCommandBarLoadedTasks(std::vector<CommandBarCommand>& out, const CommandBarContext& context)
{
    const auto& lists = context.store->taskLists();
    std::vector<std::int64_t> projectIds;
    projectIds.reserve(lists.size());
    for (const auto& [projectId, tasks] : lists) projectIds.push_back(projectId);
    // Sorting makes the order independent of the map's own. Lists for Projects 12, 3 and 7 come
    // out as 3, 7, 12. It matters because the idle view shows the first 8 Tasks: with 5 Tasks in
    // Project 3 and 6 in Project 7, that is all 5 of the first and 3 of the second.
    std::sort(projectIds.begin(), projectIds.end());
    const auto held = context.model;
    for (const std::int64_t projectId : projectIds)
        for (const TaskSummary& task : lists.at(projectId)) {
            const std::int64_t taskId = task.id;
            auto command = commandBarEntry("task-" + std::to_string(taskId), CommandBarText::tasks, task.title,
                                 std::string(commandBarTaskSymbol(task.stage.category)),
                                 [held, taskId] {
                                     if (held) held->openTask(taskId);
                                 },
                                 task.stage.name);
            // Set here and on no other kind of entry, so these alone can match by identifier
            // prefix, the best rank.
            command.identifier = task.identifier;
            out.push_back(std::move(command));
        }
}

void appendCommandBarActions(std::vector<CommandBarCommand>& out, const CommandBarContext& context, AppModel& model,
                   std::function<void()> showCompanies)
{
    const auto& store = *context.store;
    const auto held = context.model;
    const auto executor = context.executor;
    const auto& company = store.currentCompany();
    const auto companyName = company ? std::optional(company->name) : std::nullopt;

    if (model.canCreateProjects())
        out.push_back(commandBarEntry("new-project", CommandBarText::actions, std::string(CommandBarText::newProject), "plus.square",
                            [held] { showSheetFromCommandBar(held, {WorkspaceSheet::NewProject{}}); },
                            platformKeyNames("⇧⌘N")));
    if (model.canCreateProjects() && !model.isSample())
        out.push_back(commandBarEntry("add-transcript", CommandBarText::actions,
                            std::string(Copy::Transcripts::addCallTranscript) + "…", "waveform",
                            [held] { showSheetFromCommandBar(held, {WorkspaceSheet::AddTranscript{}}); },
                            platformKeyNames("⇧⌘T")));
    if (store.account()) {
        auto command = commandBarEntry("switch-company", CommandBarText::actions, std::string(CommandBarText::switchCompany), "building.2",
                             std::move(showCompanies), companyName);
        // Its action changes the session's listing in place; closing first would take away the
        // panel meant to show the companies.
        command.keepsOpen = true;
        out.push_back(std::move(command));
    }
    if (model.canEditCategories())
        out.push_back(commandBarEntry("invite", CommandBarText::actions, std::string(CommandBarText::invitePeople), "person.badge.plus",
                            [held] { showSheetFromCommandBar(held, {WorkspaceSheet::Invite{}}); }, companyName));
    out.push_back(commandBarEntry("refresh", CommandBarText::actions, std::string(CommandBarText::refresh), "arrow.clockwise",
                        [held, executor] { spawn(executor, refreshFromCommandBar(held)); }, platformKeyNames("⌘R")));

    // Read when the list is built and captured, so the row's text, symbol and effect agree even if
    // the preference changes before it is run. Any preference other than light counts as not
    // light, and the row then switches to light.
    const bool light = model.appearance() == AppearancePreference::light;
    out.push_back(commandBarEntry("appearance", CommandBarText::actions, CommandBarText::useAppearance(light), light ? "moon" : "sun.max", [held, light] {
        if (held) held->setAppearance(light ? AppearancePreference::dark : AppearancePreference::light);
    }));
    out.push_back(commandBarEntry("sign-out", CommandBarText::actions,
                        std::string(model.isSample() ? CommandBarText::leaveSampleData : CommandBarText::signOut),
                        "rectangle.portrait.and.arrow.right",
                        [held, executor] { spawn(executor, signOutFromCommandBar(held)); }));
}

std::vector<CommandBarCommand> commandBarCompanies(const CommandBarContext& context)
{
    std::vector<CommandBarCommand> out;
    const auto& store = *context.store;
    const auto held = context.model;
    const auto executor = context.executor;
    const auto& current = store.currentCompany();
    if (const auto& account = store.account())
        for (const CompanyRef& company : account->companies) {
            // Compared by id, since names may repeat. If company 7 is current, row company-7 has
            // the checkmark and says it is shown now; the others give the role held there.
            const bool shown = current && current->id == company.id;
            const std::int64_t companyId = company.id;
            out.push_back(commandBarEntry("company-" + std::to_string(companyId), CommandBarText::switchCompanySection, company.name,
                                shown ? "checkmark" : "building.2",
                                [held, executor, companyId] { spawn(executor, switchFromCommandBar(held, companyId)); },
                                std::string(shown ? CommandBarText::shownNow : Copy::companyRoleName(company.role))));
        }
    out.push_back(commandBarEntry("join-company", CommandBarText::otherCompanies, std::string(Copy::Company::joinAnother), "ticket",
                        [held] { showSheetFromCommandBar(held, {WorkspaceSheet::JoinCompany{}}); }));
    out.push_back(commandBarEntry("start-company", CommandBarText::otherCompanies, std::string(Copy::Company::startAnother), "plus",
                        [held] { showSheetFromCommandBar(held, {WorkspaceSheet::StartCompany{}}); }));
    return out;
}

} // namespace

std::vector<CommandBarCommand> commandBarCatalogue(AppModel& model, CommandBarListing listing,
                                                   std::function<void()> showCompanies)
{
    // Fixes the store for this list: entries that call the store directly keep using it even if
    // the model takes another before they run.
    const CommandBarContext context{QPointer<AppModel>(&model), model.store(), model.executor()};
    if (!context.store) return {};
    if (listing == CommandBarListing::companies) return commandBarCompanies(context);

    std::vector<CommandBarCommand> out;
    const auto& path = model.path();
    // Only the last page on the path counts, and only when its detail is loaded; otherwise the
    // Task section is left out and the rest of the list is built as usual.
    if (!path.empty()) {
        const auto& details = context.store->taskDetails();
        if (const auto task = details.find(path.back().id); task != details.end())
            appendCommandBarTaskEntries(out, context, task->second);
    }
    // This order is the one rankCommandBarEntries keeps among equal ranks, so moving a call also
    // changes search results.
    appendCommandBarGoTo(out, context, model);
    appendCommandBarLoadedTasks(out, context);
    appendCommandBarActions(out, context, model, std::move(showCompanies));
    return out;
}

} // namespace kestrove::app
