/*
 * Computes what the board shows from the records and the view state, without changing either.
 * boardModel does the main work: it splits the stages into visible and hidden, settles what
 * concerns the whole board (slim columns, the review card, change marks, arrived captures), and
 * then builds one column per visible stage from those results. The smaller functions each hold one
 * rule that it or another caller applies. Every call starts afresh, so nothing carries over from
 * one evaluation to the next.
 */
#include "Kestrove/Board/BoardState.h"

#include "KestroveKit/Copy/CopyProjectBoard.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/HiddenColumns.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "Platform/Text.h"

#include <algorithm>
#include <chrono>

namespace kestrove::app {
namespace {

// The column's Tasks in the order it shows them: the complete order for a complete stage.
std::vector<TaskSummary> boardStageTasks(const Stage& stage, const std::vector<TaskSummary>& tasks,
                                         const std::unordered_set<std::int64_t>& arrivedIds)
{
    // Tasks whose capture card already stands for them are left out before sorting; a caller that
    // wants every Task of the stage passes an empty set.
    std::vector<TaskSummary> inStage;
    for (const TaskSummary& task : tasks)
        if (task.stage.id == stage.id && !arrivedIds.contains(task.id))
            inStage.push_back(task);
    return stage.category == StageCategory::complete ? TaskSummary::newestFirst(std::move(inStage))
                                                     : TaskSummary::inColumnOrder(std::move(inStage));
}

bool boardStageHasTask(std::int64_t stageId, const std::vector<TaskSummary>& tasks)
{
    return std::any_of(tasks.begin(), tasks.end(), [&](const TaskSummary& task) { return task.stage.id == stageId; });
}

} // namespace

// The pointer leads into `columns` and lasts only while the model lives and that vector is
// unchanged. A hidden stage has no column and gives null.
const BoardColumnModel* BoardModel::column(std::int64_t stageId) const
{
    const auto found = std::find_if(columns.begin(), columns.end(),
                                    [&](const BoardColumnModel& column) { return column.stage.id == stageId; });
    return found == columns.end() ? nullptr : &*found;
}

std::vector<std::int64_t> BoardModel::cardIds(std::int64_t stageId) const
{
    std::vector<std::int64_t> ids;
    if (const auto* shown = column(stageId))
        for (const TaskSummary& card : shown->cards) ids.push_back(card.id);
    return ids;
}

double boardColumnWidth(bool slim, double visibleWidth, std::size_t visibleCount, std::size_t slimCount,
                        double hiddenReserve)
{
    using namespace BoardMetrics;
    if (slim) return slimWidth;
    const double n = static_cast<double>(visibleCount);
    const double s = static_cast<double>(slimCount);
    const double gaps = visibleCount == 0 ? 0 : n - 1;
    // Insets, gaps, the hidden strip and slim columns are taken off first. With a width of 1124,
    // four columns of which one is slim and no strip, 1124 - 80 - 48 - 96 leaves 900, so each wide
    // column gets 300. At least 1 is divided by, which covers a board whose columns are all slim.
    const double share =
        (visibleWidth - 2 * inset - gaps * spacing - hiddenReserve - s * slimWidth) / std::max(n - s, 1.0);
    // When the share falls below the minimum, the columns together become wider than the visible
    // area.
    return std::max(minimumColumnWidth, share);
}

bool newTasksOnTop(const ProjectDetail& project, const PersonalSettings* settings)
{
    // A guest's own setting is ignored, and so is an account without a placement; both fall
    // through to the Project's.
    if (project.role != ProjectRole::guest && settings && settings->newTaskPlacement)
        return *settings->newTaskPlacement == NewTaskPlacement::top;
    return project.newTaskPlacement == NewTaskPlacement::top;
}

std::optional<TaskCode> boardTaskCode(const TaskSummary& task, const std::unordered_map<std::int64_t, TaskDetail>& details)
{
    if (task.code) return task.code;
    const auto stored = details.find(task.id);
    if (stored != details.end()) return stored->second.code;
    return std::nullopt;
}

double completeIdentifierWidth(const std::vector<TaskSummary>& cards)
{
    // An empty list has no longest identifier to measure, so it takes a fixed width. With cards, a
    // longest identifier of 6 characters gives 6.7 * 6 + 1 = 41.2.
    if (cards.empty()) return 34.5;
    std::size_t longest = 0;
    for (const TaskSummary& card : cards) longest = std::max(longest, platform::characterCount(card.identifier));
    return 6.7 * static_cast<double>(longest) + 1;
}

std::optional<std::int64_t> focusStage(const ProjectDetail& project, StageCategory category)
{
    const auto stage = project.firstStage(category);
    return stage ? std::optional(stage->id) : std::nullopt;
}

bool takesInjectedHold(const std::optional<HoldNotice>& injected, const std::vector<TaskSummary>& tasks)
{
    // The notice is tested first, so its Task id is read only when there is a notice.
    return injected && std::any_of(tasks.begin(), tasks.end(),
                                   [&](const TaskSummary& task) { return task.id == injected->taskId; });
}

BoardModel boardModel(const BoardInputs& inputs, const BoardViewState& state)
{
    using namespace BoardMetrics;
    static const std::vector<TaskSummary> noTasks;
    static const std::vector<Capture> noCaptures;
    // The Project must be set; the other pointers may be null, and missing Tasks or captures count
    // as empty lists.
    const ProjectDetail& project = *inputs.project;
    const std::vector<TaskSummary>& tasks = inputs.tasks ? *inputs.tasks : noTasks;
    const std::vector<Capture>& captures = inputs.captures ? *inputs.captures : noCaptures;

    BoardModel board;
    board.isGuest = project.role == ProjectRole::guest;
    board.newTasksOnTop = newTasksOnTop(project, inputs.settings);
    board.sortedStages = project.sortedStages();
    HiddenColumns hidden;
    hidden.stageIds = inputs.hiddenIds;
    board.visibleStages = hidden.visibleStages(board.sortedStages);
    board.hiddenStages = hidden.hiddenStages(board.sortedStages);
    // The strip's 200 plus one gap of 16, so 216 is kept from the columns as soon as one stage is
    // hidden.
    board.hiddenReserve = board.hiddenStages.empty() ? 0 : spacing + hiddenStripWidth;
    board.routeRunsOn = board.hiddenStages.empty() ? 0 : spacing;

    // Only an empty ready stage turns slim, judged by the filtered Tasks. A hovering drag or a
    // focus request makes it wide again, and an unset target or focus equals no stage id.
    for (const Stage& stage : board.visibleStages)
        if (stage.category == StageCategory::ready && !boardStageHasTask(stage.id, tasks) &&
            state.targeted != stage.id && state.focused != stage.id)
            board.slimIds.insert(stage.id);

    std::unordered_set<std::int64_t> reviewIds;
    if (inputs.inbox)
        for (const InboxItem& item : inputs.inbox->items) {
            // Any inbox item with a Task marks its card as waiting, but only the review kind makes
            // it a candidate for the review offer.
            if (!item.task) continue;
            board.waitingIds.insert(item.task->id);
            if (item.kind == InboxKind::review) reviewIds.insert(item.task->id);
        }
    if (!reviewIds.empty()) {
        // Only the few under review are put in column order, not the whole board.
        std::vector<TaskSummary> underReview;
        for (const TaskSummary& task : tasks)
            if (reviewIds.contains(task.id)) underReview.push_back(task);
        if (const auto review = TaskSummary::longestInStage(reviewIds, TaskSummary::inColumnOrder(std::move(underReview))))
            board.reviewTaskId = review->id;
    }

    // The strip counts the Project's changes, not only those the filters let through.
    if (inputs.changes) board.marks = inputs.changes->visibleChanges(inputs.storedTasks ? *inputs.storedTasks : tasks);
    // Tasks of hidden stages are included, so a move into or out of a hidden column changes these
    // texts too.
    board.stageTexts.reserve(tasks.size());
    for (const TaskSummary& task : tasks)
        board.stageTexts.push_back(std::to_string(task.id) + "-" + std::to_string(task.stage.id));

    // A capture that has just arrived shows as its capture card, not twice.
    std::unordered_set<std::int64_t> arrivedIds;
    for (const Capture& capture : captures)
        if (const TaskDetail* arrived = capture.arrivedTask()) arrivedIds.insert(arrived->id);
    // Compared by id below, so a second Backlog column gets no captures.
    const auto firstBacklog = project.firstStage(StageCategory::backlog);
    const Instant weekStart = inputs.now - std::chrono::seconds(recentSeconds);

    const std::size_t slimCount = board.slimIds.size();
    for (std::size_t index = 0; index < board.visibleStages.size(); ++index) {
        const Stage& stage = board.visibleStages[index];
        BoardColumnModel column;
        column.stage = stage;
        column.index = static_cast<int>(index);
        column.space = "board-column-" + std::to_string(stage.id);
        column.isTargeted = state.targeted == stage.id;
        column.isFocused = state.focused == stage.id;
        column.isSlim = board.slimIds.contains(stage.id);
        column.width = boardColumnWidth(column.isSlim, inputs.visibleWidth, board.visibleStages.size(), slimCount,
                                        board.hiddenReserve);
        column.offersNewTask = stage.category == StageCategory::backlog ||
                               (stage.category == StageCategory::ready && !board.isGuest);
        if (firstBacklog && firstBacklog->id == stage.id) {
            column.captures = captures;
            column.capturesOnTop = board.newTasksOnTop;
            // Captures arrive oldest first; reversing the column's own copy puts the newest at the
            // top.
            if (column.capturesOnTop) std::reverse(column.captures.begin(), column.captures.end());
        }
        // Failed captures stay in the column but are not counted. Other columns have no captures
        // and count 0 here.
        std::int64_t counted = 0;
        for (const Capture& capture : column.captures)
            if (!capture.failure()) ++counted;

        std::vector<TaskSummary> all = boardStageTasks(stage, tasks, arrivedIds);
        if (column.isComplete()) {
            std::vector<TaskSummary> week = TaskSummary::finishedSince(weekStart, all);
            // With 12 completed Tasks here, 3 of them finished this week, and 8 not sent by the
            // server, the total is 20: the note tells of 3 and the toggle offers all 20.
            const auto total = static_cast<std::int64_t>(all.size()) + inputs.omittedComplete;
            const auto recent = static_cast<std::int64_t>(week.size());
            column.count = total + counted;
            if (recent > 0 && recent < total) column.note = Copy::ProjectBoard::thisWeekCount(recent);
            // `all` may be emptied here, so the week's cards and the total must be taken from it
            // beforehand.
            column.cards = state.showsAllComplete ? std::move(all) : std::move(week);
            // When every completed Task falls within the week, both views are the same and no
            // toggle is offered.
            if (recent < total) {
                if (column.cards.empty()) column.emptyWeekText = std::string(Copy::ProjectBoard::nothingCompletedThisWeek);
                column.completeToggle = state.showsAllComplete ? std::string(Copy::ProjectBoard::showThisWeekOnly)
                                                               : Copy::ProjectBoard::showAllCount(total);
            }
            column.identifierWidth = completeIdentifierWidth(column.cards);
        } else {
            column.count = static_cast<std::int64_t>(all.size()) + counted;
            column.cards = std::move(all);
        }
        // Counted once the cards are settled, so a complete column showing only its week counts
        // arrivals among those cards alone.
        if (inputs.changes) column.arrivals = inputs.changes->arrivedCount(column.cards, stage);
        board.columns.push_back(std::move(column));
    }

    // Walks the visible stages from left to right, so selected Tasks of hidden stages or behind a
    // filter are not carried. The empty set keeps Tasks shown as capture cards, and completed
    // Tasks older than the week count as well.
    if (!state.selection.isEmpty()) {
        for (const Stage& stage : board.visibleStages)
            for (const TaskSummary& task : boardStageTasks(stage, tasks, {}))
                if (state.selection.ids.contains(task.id)) board.selectedInBoardOrder.push_back(task.id);
    }
    return board;
}

} // namespace kestrove::app
