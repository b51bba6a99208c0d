// What drawing a large board costs: building it (decisions, cards, columns), laying it out and
// painting one frame off-screen, a repaint alone, and one step of a drag hovering over a column,
// each against a board with no cards.

#include "bench/board/BenchApplication.h"
#include "Kestrove/Board/BoardColumn.h"
#include "Kestrove/Board/ColumnDrop.h"
#include "Kestrove/Board/PriorityDrag.h"
#include "Kestrove/Board/ProjectBoard.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "KestroveKit/Agents/PluginUpdater.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/API/APIClient.h"
#include "KestroveKit/Store/CompanyMemory.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "KestroveKit/Store/SnapshotCache.h"
#include "KestroveKit/Store/TokenStore.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace kestrove;

QApplication& paintBenchApplication() { return kestrove::bench::benchApplication(); }

// The sample workspace, with a Project of six stages and `count` Tasks spread over them.
struct PaintBenchWorkspace {
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    QTemporaryDir folder;
    std::unique_ptr<app::AppModel> model;
    ProjectDetail project;
    std::vector<TaskSummary> tasks;

    explicit PaintBenchWorkspace(std::int64_t count)
    {
        paintBenchApplication();
        app::AppModelEnvironment environment;
        environment.executor = executor;
        environment.defaults =
            std::make_shared<app::QSettingsUserDefaults>(std::filesystem::path(folder.path().toStdString()) / "bench.settings");
        const auto wall = std::make_shared<platform::FixedWallClock>(Instant(std::chrono::seconds(1772704800)));
        const auto clock = [wall] { return wall->now(); };
        // Never signed in to: the workspace is the sample one.
        environment.makeStore = [executor = executor, clock](const std::string& server) {
            APIClient client(server, std::nullopt, std::make_shared<SampleTransport>(false, clock));
            return WorkspaceStore::make(executor, std::move(client), std::make_shared<InMemoryTokenStore>(), std::nullopt,
                                        clock, std::make_shared<InMemoryCompanyMemory>(), nullptr);
        };
        environment.wallClock = wall;
        environment.calendar = [] { return platform::Calendar::utc(); };
        environment.defaultServerURL = "https://bench.kestrove.invalid";
        environment.pluginUpdater = std::make_shared<PluginUpdater>();
        model = std::make_unique<app::AppModel>(std::move(environment));
        spawn(executor, model->enterSampleData(false));
        executor->runUntilIdle();

        project.id = 900;
        project.name = "Bench";
        project.key = "BN";
        project.routeColour = RouteColour::blue;
        project.role = ProjectRole::member;
        const StageCategory categories[] = {StageCategory::backlog,    StageCategory::ready,  StageCategory::inProgress,
                                            StageCategory::inProgress, StageCategory::review, StageCategory::complete};
        const char* names[] = {"Backlog", "Ready", "Doing", "Testing", "Review", "Done"};
        for (std::int64_t i = 0; i < 6; ++i)
            project.stages.push_back(Stage{9000 + i, names[i], categories[i], i});
        const Instant now = model->wallClock()->now();
        for (std::int64_t id = 1; id <= count; ++id) {
            TaskSummary task;
            task.id = 90000 + id;
            task.number = id;
            task.projectId = project.id;
            task.identifier = "BN-" + std::to_string(id);
            task.title = "Make the departure board show task " + std::to_string(id) + " clearly";
            // The complete column shows its rows for the week: put a sixth of the cards there.
            task.stage = project.stages[static_cast<std::size_t>(id % 6)];
            task.position = id;
            task.readinessStatus = ReadinessStatus::approved;
            task.primaryOwner.id = 40;
            task.primaryOwner.name = "Ada Lovelace";
            task.updatedAt = now - std::chrono::hours(id % 100);
            if (task.stage.category == StageCategory::complete) task.completedAt = now - std::chrono::hours(id % 100);
            tasks.push_back(std::move(task));
        }
        model->store()->storeProjectDetail(project);
        model->store()->storeServerList(tasks, project.id);
        executor->runUntilIdle();
    }
};

// The board laid out; with `complete`, also every card below the first screens, which it builds
// a few at a time after that.
// Lets the cards' entrance play out: a board at rest draws no card through an effect.
void settleBoard()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1500) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
}

std::unique_ptr<app::ProjectBoard> builtBoard(PaintBenchWorkspace& workspace, bool complete = true)
{
    auto board = std::make_unique<app::ProjectBoard>(*workspace.model, workspace.project, workspace.tasks);
    board->resize(1600, 1000);
    board->setAttribute(Qt::WA_DontShowOnScreen);
    board->show();
    QApplication::sendPostedEvents();
    if (complete) {
        workspace.executor->runUntilIdle();
        QApplication::sendPostedEvents();
    }
    return board;
}

void paintFrame(QWidget& widget, QImage& frame)
{
    QPainter painter(&frame);
    widget.render(&painter);
}

// From nothing to a frame painted: with `complete`, after every card was built, else as soon as
// the first screen is.
void boardBuild(benchmark::State& state, bool complete)
{
    PaintBenchWorkspace workspace(state.range(0));
    QImage frame(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto board = builtBoard(workspace, complete);
        paintFrame(*board, frame);
        state.PauseTiming();
        board.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        workspace.executor->runUntilIdle();
        state.ResumeTiming();
    }
    state.counters["cards"] = static_cast<double>(state.range(0));
}

void BM_BoardFirstFrame(benchmark::State& state)
{
    boardBuild(state, false);
}
BENCHMARK(BM_BoardFirstFrame)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_BoardWholeBuild(benchmark::State& state)
{
    boardBuild(state, true);
}
BENCHMARK(BM_BoardWholeBuild)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_BoardRepaint(benchmark::State& state)
{
    PaintBenchWorkspace workspace(state.range(0));
    auto board = builtBoard(workspace);
    settleBoard();
    QImage frame(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) paintFrame(*board, frame);
}
BENCHMARK(BM_BoardRepaint)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

// A drag from another column moving over the Doing column, stepping between two places: the
// target, the insertion line, and the repaint either of what changed (the line's old and new
// place) or of the whole column.
void boardDragHover(benchmark::State& state, bool wholeColumn)
{
    PaintBenchWorkspace workspace(state.range(0));
    auto board = builtBoard(workspace);
    settleBoard();
    const Stage& doing = workspace.project.stages[2];
    auto* column = board->columnView(doing.id);
    auto* line = column->findChild<app::InsertionLine*>();
    const auto dragged = workspace.tasks.empty() ? std::int64_t{1} : workspace.tasks.front().id;
    const auto data = board->drag().begin(dragged, {});
    app::ColumnDrop drop;
    drop.stage = doing;
    drop.cards = std::make_shared<const std::vector<TaskSummary>>(board->board().column(doing.id)->cards);
    drop.drag = std::shared_ptr<app::PriorityDrag>(&board->drag(), [](app::PriorityDrag*) {});
    const auto lineRect = [&] {
        if (!line || !line->isVisible()) return QRect();
        return QRect(line->parentWidget()->mapTo(column, line->geometry().topLeft()), line->size());
    };
    QImage frame(column->size(), QImage::Format_ARGB32_Premultiplied);
    const double ys[] = {140, 400};
    std::size_t step = 0;
    for (auto _ : state) {
        const QRect before = lineRect();
        drop.updateTarget(ys[step++ % 2]);
        QApplication::sendPostedEvents();
        QPainter painter(&frame);
        if (wholeColumn)
            column->render(&painter);
        else
            column->render(&painter, QPoint(), QRegion(before) + QRegion(lineRect()));
    }
}

void BM_BoardDragHover(benchmark::State& state)
{
    boardDragHover(state, false);
}
BENCHMARK(BM_BoardDragHover)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_BoardDragHoverWholeColumn(benchmark::State& state)
{
    boardDragHover(state, true);
}
BENCHMARK(BM_BoardDragHoverWholeColumn)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
