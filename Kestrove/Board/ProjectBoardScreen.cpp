/*
 * Builds one ProjectBoard the first time both records are there, then keeps feeding that same
 * widget. The constructor and the store watch both end in showBoard, which looks the Project's id
 * up in two maps of the store and can be called at any time, in any order.
 */
#include "Kestrove/Board/ProjectBoardScreen.h"

#include "Kestrove/Board/ProjectBoard.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <QVBoxLayout>

namespace kestrove::app {

ProjectBoardScreen::ProjectBoardScreen(AppModel& model, std::int64_t projectId, QWidget* parent)
    : QWidget(parent), model_(model), projectId_(projectId)
{
    setObjectName(QStringLiteral("projectBoardScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projectDetails || property == StoreProperty::taskLists ||
            property == StoreProperty::connection)
            showBoard();
    });
    // Records already in the store bring no signal of their own, so they are looked up once here.
    showBoard();
}

ProjectBoardScreen::~ProjectBoardScreen() = default;

void ProjectBoardScreen::showBoard()
{
    const auto& store = model_.store();
    if (!store) return;
    const auto& details = store->projectDetails();
    const auto& lists = store->taskLists();
    const auto project = details.find(projectId_);
    const auto tasks = lists.find(projectId_);
    // A Project with an empty Task list still has its entry and gets a board; if an entry goes
    // later, the board keeps its last records.
    if (project == details.end() || tasks == lists.end()) return;
    if (board_) {
        // Compared by value: a connection change that leaves both records equal does not reach the
        // board.
        if (board_->project() != project->second || board_->tasks() != tasks->second)
            board_->setInputs(project->second, tasks->second);
        return;
    }
    board_ = new ProjectBoard(model_, project->second, tasks->second, {}, this);
    layout()->addWidget(board_);
}

} // namespace kestrove::app
