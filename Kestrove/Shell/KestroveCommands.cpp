/*
 * Builds the menus once from the list menuItems() returns, then updates the same actions in place.
 * inputs() reads the model and the updater into plain flags, menuItems() turns those into texts,
 * presence and enabling, and refresh() copies the result onto the actions. Change signals lead
 * there through scheduleRefresh(), while a chosen item leads to perform(), which refreshes first
 * and then calls the model or the updater. The constructor fills both maps, and the lookups by
 * command or group rely on it having covered every value.
 */
#include "Kestrove/Shell/KestroveCommands.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Navigation/AppUpdater.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace kestrove::app {
namespace {

// The Project shown and its loaded detail, if the destination is a Project.
const ProjectDetail* shownProjectDetail(const AppModel& model)
{
    // Null for any other destination, without a store, or while the detail is not loaded. Callers
    // read the result at once and keep no pointer to it.
    const auto* project = std::get_if<Destination::Project>(&model.destination().value);
    if (!project || !model.store()) return nullptr;
    const auto& details = model.store()->projectDetails();
    const auto found = details.find(project->id);
    return found == details.end() ? nullptr : &found->second;
}

} // namespace

KestroveCommands::KestroveCommands(AppModel& model, AppUpdater& updater, QMenuBar& bar, QObject* parent)
    : QObject(parent), model_(model), updater_(updater)
{
    // The update group opens the application's own menu, as the other platforms place it.
    menus_[MenuGroup::update] = bar.addMenu(QStringLiteral("&Kestrove"));
    // The order of these calls is the order on the bar: View stands before Go, though menuItems()
    // lists the inspector's item last.
    menus_[MenuGroup::createAndFind] = bar.addMenu(QStringLiteral("&File"));
    menus_[MenuGroup::inspector] = bar.addMenu(QStringLiteral("&View"));
    menus_[MenuGroup::go] = bar.addMenu(QStringLiteral("&Go"));
    menus_[MenuGroup::help] = bar.addMenu(QStringLiteral("&Help"));

    for (const auto& item : menuItems(inputs())) {
        QMenu* menu = menus_.at(item.group);
        // Separators are placed once, here; refresh() does not move them, so separatorBefore must
        // not depend on the inputs.
        if (item.separatorBefore) menu->addSeparator();
        auto* action = addLiteralMenuItem(*menu, QString::fromStdString(item.text));
        if (!item.shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
        // Copied for the lambda, since the list that owns the item is gone once the loop ends.
        const auto command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { perform(command); });
        actions_[command] = action;
    }
    // The loop sets no presence or enabling, so this gives the actions their first real state.
    refresh();

    connect(&model_, &AppModel::changed, this, &KestroveCommands::scheduleRefresh);
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, &KestroveCommands::scheduleRefresh);
    connect(&updater_, &AppUpdater::pendingChanged, this, &KestroveCommands::scheduleRefresh);
    connect(&updater_, &AppUpdater::canCheckForUpdatesChanged, this, &KestroveCommands::scheduleRefresh);
}

MenuInputs KestroveCommands::inputs() const
{
    const auto* detail = shownProjectDetail(model_);
    const bool inWorkspace = model_.phase() == AppPhase::workspace;
    MenuInputs in;
    in.updatePending = updater_.pending().has_value();
    in.canCheckForUpdates = updater_.canCheckForUpdates();
    in.canCreateProjects = model_.canCreateProjects();
    in.canEditCategories = model_.canEditCategories();
    // An unset role is passed as "", which matches none of the accepted roles, so the item stays
    // disabled.
    in.canImportTasks =
        canImportTasks(std::holds_alternative<Destination::Project>(model_.destination().value), detail != nullptr,
                       inWorkspace, model_.isSample(), detail && detail->role ? rawValue(*detail->role) : "");
    in.isGuest = model_.isGuest();
    in.hasTaskPages = !model_.path().empty();
    in.inWorkspace = inWorkspace;
    in.canRevisitSetup = model_.canOpenSetup();
    in.setupStopOpen = model_.setupStop().has_value();
    in.canFinishSetup = model_.hasUnfinishedSetup();
    in.canRecordThisMac = model_.canRecordThisMac();
    in.inspectorPresented = model_.isInspectorPresented();
    in.shownTaskUnavailable = model_.isShownTaskUnavailable();
    return in;
}

void KestroveCommands::perform(MenuCommand command)
{
    // A shortcut can fire for an item greyed out a moment ago.
    refresh();
    // Both are checked because menuItems() gives some absent items as enabled, such as
    // restartToUpdate with no update pending.
    if (!actions_.at(command)->isEnabled() || !actions_.at(command)->isVisible()) return;

    using C = MenuCommand;
    using S = WorkspaceSheet;
    switch (command) {
    case C::checkForUpdates: updater_.controller().checkForUpdates(); break;
    case C::restartToUpdate: updater_.installNow(); break;
    case C::newProject: model_.setSheet(S{S::NewProject{}}); break;
    case C::newCategory:
        if (model_.canEditCategories()) model_.startCategoryDraft(CategoryDraft{CategoryDraft::New{}});
        break;
    case C::addTranscript: model_.setSheet(S{S::AddTranscript{}}); break;
    case C::importTasks:
        // Looked up again for the Project's id, which the sheet needs.
        if (const auto* detail = shownProjectDetail(model_)) model_.setSheet(S{S::ImportTasks{detail->id}});
        break;
    case C::searchOrJump: model_.setIsCommandBarPresented(true); break;
    case C::dailyBrief: model_.navigate(Destination::brief()); break;
    case C::dashboard: model_.navigate(Destination::overview()); break;
    case C::waitingOnYou: model_.navigate(Destination::decisions()); break;
    case C::back:
        // pop_back() on an empty vector is undefined, hence the test. With two pages open, the
        // first one remains.
        if (!model_.path().empty()) model_.editPath([](std::vector<TaskRoute>& path) { path.pop_back(); });
        break;
    // The model's refresh, run on its executor; the menus' own refresh() is a different one.
    case C::refresh: spawn<void>(model_.executor(), model_.refresh()); break;
    case C::howItWorks: model_.openSetup(SetupStop::howItWorks); break;
    case C::finishSetup: model_.openSetup(); break;
    case C::recordThisMac: model_.setSheet(S{S::RecordThisMac{}}); break;
    case C::toggleInspector:
        if (!model_.isShownTaskUnavailable()) model_.setIsInspectorPresented(!model_.isInspectorPresented());
        break;
    }
}

QAction* KestroveCommands::action(MenuCommand command) const
{
    return actions_.at(command);
}

QMenu* KestroveCommands::menu(MenuGroup group) const
{
    return menus_.at(group);
}

void KestroveCommands::scheduleRefresh()
{
    // Several signals in one turn of the event loop lead to a single refresh. With `this` as the
    // timer's context, the call is dropped if the object is destroyed first.
    if (refreshScheduled_) return;
    refreshScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before refreshing, so that a change announced during the refresh schedules
        // another.
        refreshScheduled_ = false;
        refresh();
    });
}

void KestroveCommands::refresh()
{
    for (const auto& item : menuItems(inputs())) {
        // Cannot miss: menuItems() returns the same commands whatever the inputs, marking absent
        // ones instead of leaving them out.
        auto* action = actions_.at(item.command);
        action->setText(literalMenuText(QString::fromStdString(item.text)));
        action->setVisible(item.present);
        action->setEnabled(item.enabled);
    }
}

} // namespace kestrove::app
