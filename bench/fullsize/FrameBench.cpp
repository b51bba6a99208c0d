// Frames of the whole app on the large workspace: the real main window, built off-screen over the
// snapshot cache that make_workspace.py writes, driven through scripted interactions. A step is
// one input of an interaction and everything the event loop then does before it would idle (posted
// events, layout, paint). A step can show several frames: work the views leave for later (cards
// below the first screen) runs between the window's repaints. So each step is also cut at the
// window's repaints: a shown frame is the work from the input, or from the last repaint, to the
// end of the next repaint; loop work over 1 ms after the last repaint is a frame of its own.
// Prints, per interaction, both (the slowest, the 95th percentile), and how often the board and
// the list computed their decisions against how often they painted.
//
//     KestroveFrameBench HOME_FOLDER [BOARD_PROJECT_ID [ONLY]]
//
// ONLY runs just the interactions whose names hold it ("switch", "Task page|live", "list" ...), for
// a profiler's sake.

#include "Kestrove/Board/BoardColumn.h"
#include "Kestrove/Board/ProjectBoard.h"
#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Navigation/CommandBar.h"
#include "Kestrove/Navigation/CommandBarSearch.h"
#include "Kestrove/Platform/QtExecutor.h"
#include "Kestrove/Platform/TabOrder.h"
#include "Kestrove/ProjectScreen/ProjectList.h"
#include "Kestrove/Shell/KestroveApp.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Store/SnapshotCache.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace kestrove;
using namespace kestrove::app;

// Counts paints of the widgets under one root, and the root's decisions through its signal.
struct Counts : QObject {
    int paints = 0;
    int repaints = 0;  // passes of the window's repaint (each paints every widget it covers), counted below
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

Counts& counts()
{
    static Counts shared;
    return shared;
}

// The steps run from main, outside any event loop: what they let go later (deleteLater) would
// never go, as no loop returns. A running loop deletes it once the event is handled; so does this.
void deleteLetGo()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Everything the loop has to do now, timers that fall due meanwhile (animations) included; and,
// when `arrived` is given, until it holds (a snapshot read on a worker has landed), up to 5 s.
void pump(const std::function<bool()>& arrived = {})
{
    QElapsedTimer waited;
    waited.start();
    for (int round = 0; round < 4 || (arrived && !arrived() && waited.elapsed() < 5000); ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        deleteLetGo();
    }
}

void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        deleteLetGo();
        QThread::msleep(1);
    }
}

bool waitFor(const std::function<bool()>& ready, int milliseconds = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!ready()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Marks the end of each of the window's repaints.
struct TimedApplication : QApplication {
    using QApplication::QApplication;
    std::vector<Clock::time_point> repainted;
    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool windowRepaint = event->type() == QEvent::UpdateRequest && receiver->isWidgetType() &&
                                   static_cast<QWidget*>(receiver)->isWindow();
        const bool handled = QApplication::notify(receiver, event);
        if (windowRepaint) {
            repainted.push_back(Clock::now());
            ++counts().repaints;
        }
        return handled;
    }
};

TimedApplication* timedApplication = nullptr;

struct Run {
    explicit Run(std::string named) : name(std::move(named)) {}
    std::string name;
    std::vector<double> frames;  // each step until idle
    std::vector<double> shown;   // the frames those steps showed
    int decisions = 0;
    int paints = 0;
    int repaints = 0;
};

std::vector<double>* shownFrames = nullptr;

double frame(const std::function<void()>& step, const std::function<bool()>& arrived = {})
{
    auto& repainted = timedApplication->repainted;
    repainted.clear();
    const auto start = Clock::now();
    step();
    pump(arrived);
    const auto end = Clock::now();
    if (shownFrames) {
        auto from = start;
        for (const auto at : repainted) {
            shownFrames->push_back(millisecondsBetween(from, at));
            from = at;
        }
        if (repainted.empty() || millisecondsBetween(from, end) > 1.0) shownFrames->push_back(millisecondsBetween(from, end));
    }
    return millisecondsBetween(start, end);
}

// Collects the shown frames of the steps into `run` while it lives.
struct Collecting {
    explicit Collecting(Run& run) { shownFrames = &run.shown; }
    ~Collecting() { shownFrames = nullptr; }
    Collecting(const Collecting&) = delete;
    Collecting& operator=(const Collecting&) = delete;
};

struct Spread {
    double median = 0;
    double p95 = 0;
    double slowest = 0;
    std::ptrdiff_t slowestAt = 0;
};

Spread spreadOf(const std::vector<double>& values)
{
    auto sorted = values;
    std::sort(sorted.begin(), sorted.end());
    Spread spread;
    spread.p95 = sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(sorted.size() * 0.95))];
    spread.median = sorted[sorted.size() / 2];
    spread.slowest = sorted.back();
    spread.slowestAt = std::max_element(values.begin(), values.end()) - values.begin();
    return spread;
}

void report(const Run& run)
{
    if (run.frames.empty()) {
        std::printf("%-28s no frames\n", run.name.c_str());
        return;
    }
    const Spread steps = spreadOf(run.frames);
    std::printf("%-28s steps  %4zu  median %6.2f ms  p95 %6.2f ms  slowest %7.2f ms (step %td)  decisions %4d  "
                "paints %5d  repaints %4d\n",
                run.name.c_str(), run.frames.size(), steps.median, steps.p95, steps.slowest, steps.slowestAt,
                run.decisions, run.paints, run.repaints);
    if (!run.shown.empty()) {
        const Spread shown = spreadOf(run.shown);
        std::printf("%-28s shown  %4zu  median %6.2f ms  p95 %6.2f ms  slowest %7.2f ms\n", "", run.shown.size(),
                    shown.median, shown.p95, shown.slowest);
    }
    std::fflush(stdout);
}

// Some views have no meta-object of their own, so the search casts each widget.
template <class View>
View* shown(QWidget& root)
{
    for (auto* widget : root.findChildren<QWidget*>())
        if (auto* view = dynamic_cast<View*>(widget); view && view->isVisible()) return view;
    return nullptr;
}

template <class View>
std::size_t countOf(QWidget& root)
{
    const auto widgets = root.findChildren<QWidget*>();
    return static_cast<std::size_t>(
        std::count_if(widgets.begin(), widgets.end(), [](QWidget* widget) { return dynamic_cast<View*>(widget); }));
}

// Scrolls every scroll bar of `bars` top to bottom in steps of `step` points, one frame a step.
Run scrollThrough(const std::string& name, const std::vector<QScrollBar*>& bars, int step)
{
    Run run(name);
    const Collecting collecting(run);
    const int paintsBefore = counts().paints, repaintsBefore = counts().repaints;
    for (auto* bar : bars) {
        for (int value = bar->minimum(); value <= bar->maximum(); value += step)
            run.frames.push_back(frame([bar, value] { bar->setValue(value); }));
        run.frames.push_back(frame([bar] { bar->setValue(bar->minimum()); }));
    }
    run.paints = counts().paints - paintsBefore;
    run.repaints = counts().repaints - repaintsBefore;
    return run;
}

void typeText(QWidget& target, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&target, &release);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: KestroveFrameBench HOME_FOLDER [BOARD_PROJECT_ID [ONLY]]\n");
        return 2;
    }
    const std::filesystem::path home = std::filesystem::absolute(argv[1]);
    const std::int64_t boardId = argc > 2 ? std::strtoll(argv[2], nullptr, 10) : 1;
    const std::string only = argc > 3 ? argv[3] : "";
    const auto wanted = [&only](const std::string& name) {
        // Alternatives split by '|'.
        for (std::size_t start = 0;;) {
            const auto end = only.find('|', start);
            if (name.find(only.substr(start, end - start)) != std::string::npos) return true;
            if (end == std::string::npos) return false;
            start = end + 1;
        }
    };
    // The app's folders, all inside the workspace's: its cache, a fresh configuration, no keyring
    // service (the token is in the keyring's file form).
    std::filesystem::create_directories(home / "config");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("XDG_RUNTIME_DIR");

    TimedApplication application(argc, argv);
    timedApplication = &application;
    QApplication::setOrganizationName(QStringLiteral("Kestrove"));
    QApplication::setApplicationName(QStringLiteral("Kestrove"));
    // Its windows keep their Tab order as the app's do, at the cost the app pays.
    keepTabInReadingOrder();
    auto executor = std::make_shared<QtExecutor>();
    KestroveApp app(AppModel::standardEnvironment(executor));
    AppModel& model = app.model();
    app.openMainWindow();
    QWidget& window = app.mainWindow();
    window.resize(1320, 860);
    application.installEventFilter(&counts());

    if (!waitFor([&] { return model.phase() == AppPhase::workspace; })) {
        std::fprintf(stderr, "the workspace did not open from the snapshot cache\n");
        return 1;
    }
    // Once the restored company has been announced, which lands on the overview again.
    settle(1000);
    model.setProjectMode(ProjectMode::board, boardId);
    model.navigate(Destination::project(boardId));
    ProjectBoard* board = nullptr;
    if (!waitFor([&] {
            board = shown<ProjectBoard>(window);
            return board && board->tasks().size() > 0 && shown<TaskCard>(*board);
        })) {
        const auto& store = *model.store();
        std::fprintf(stderr, "the board of Project %lld did not show its cards (detail %s, %zu Tasks listed, %s)\n",
                     static_cast<long long>(boardId), store.projectDetails().contains(boardId) ? "in" : "missing",
                     store.taskLists().contains(boardId) ? store.taskLists().at(boardId).size() : 0,
                     board ? "a board shown" : "no board shown");
        for (auto* view : window.findChildren<ProjectBoard*>())
            std::fprintf(stderr, "board visible %d hidden %d\n", view->isVisible(), view->isHidden());
        std::fprintf(stderr, "destination %lld, window visible %d, cards %zu\n",
                     static_cast<long long>(model.destination().projectId().value_or(-1)), window.isVisible(),
                     countOf<TaskCard>(window));
        return 1;
    }
    // The board builds the cards below the first screen a few at a time: let it finish.
    settle(1500);
    int decisions = 0;
    QObject::connect(board, &ProjectBoard::boardChanged, [&decisions] { ++decisions; });
    std::printf("board: %zu Tasks, %zu cards built, %zu widgets\n", board->tasks().size(), countOf<TaskCard>(*board),
                static_cast<std::size_t>(board->findChildren<QWidget*>().size()));

    std::vector<Run> runs;
    if (wanted("scroll board (500 cards)")) {
        std::vector<QScrollBar*> bars;
        for (auto* column : board->findChildren<BoardColumn*>())
            if (column->isVisible()) bars.push_back(column->list().verticalScrollBar());
        decisions = 0;
        Run run = scrollThrough("scroll board (500 cards)", bars, 40);
        run.decisions = decisions;
        runs.push_back(run);
        report(runs.back());
    }
    if (wanted("switch Projects")) {
        Run run("switch Projects");
        const Collecting collecting(run);
        decisions = 0;
        const int paintsBefore = counts().paints, repaintsBefore = counts().repaints;
        for (int round = 0; round < 2; ++round)
            for (std::int64_t id = 1; id <= 20; ++id) {
                model.setProjectMode(ProjectMode::board, id);
                // The step lasts until the Project's Tasks are in.
                run.frames.push_back(frame([&model, id] { model.navigate(Destination::project(id)); },
                                           [&model, id] { return model.store()->taskLists().contains(id); }));
                settle(30);
            }
        run.frames.push_back(frame([&model, boardId] { model.navigate(Destination::project(boardId)); }));
        run.paints = counts().paints - paintsBefore;
        run.repaints = counts().repaints - repaintsBefore;
        runs.push_back(run);
        report(runs.back());
        settle(1500);
        std::printf("window after switching: %zu widgets, %zu boards\n",
                    static_cast<std::size_t>(window.findChildren<QWidget*>().size()), countOf<ProjectBoard>(window));
    }
    board = shown<ProjectBoard>(window);
    if (wanted("open a Task page")) {
        Run run("open a Task page");
        const Collecting collecting(run);
        const int paintsBefore = counts().paints, repaintsBefore = counts().repaints;
        const auto tasks = board ? board->tasks() : std::vector<TaskSummary>{};
        for (std::size_t i = 0; i < std::min<std::size_t>(tasks.size(), 20); ++i) {
            const auto id = tasks[i * 7 % tasks.size()].id;
            run.frames.push_back(frame([&model, id] { model.openTask(id); }));
            settle(30);
            run.frames.push_back(frame([&model] { model.setPath({}); }));
            settle(30);
        }
        run.paints = counts().paints - paintsBefore;
        run.repaints = counts().repaints - repaintsBefore;
        runs.push_back(run);
        report(runs.back());
    }
    if (wanted("type in the command bar")) {
        Run run("type in the command bar");
        const Collecting collecting(run);
        model.setIsCommandBarPresented(true);
        settle(500);
        auto* bar = shown<CommandBar>(window);
        const int paintsBefore = counts().paints, repaintsBefore = counts().repaints;
        if (bar && bar->field()) {
            for (int round = 0; round < 3; ++round) {
                for (const QChar c : QStringLiteral("board lobby"))
                    run.frames.push_back(frame([field = bar->field(), c] { typeText(*field, QString(c)); }));
                run.frames.push_back(frame([field = bar->field()] { field->clear(); }));
            }
        } else {
            std::fprintf(stderr, "no command bar\n");
        }
        run.paints = counts().paints - paintsBefore;
        run.repaints = counts().repaints - repaintsBefore;
        model.setIsCommandBarPresented(false);
        settle(500);
        runs.push_back(run);
        report(runs.back());
    }
    board = shown<ProjectBoard>(window);
    if (board && wanted("100 live changes")) {
        // A burst of live changes: the store's lists change as its reload after a settle writes
        // them, one Task moved or renamed per change.
        Run run("100 live changes");
        const Collecting collecting(run);
        decisions = 0;
        QObject::connect(board, &ProjectBoard::boardChanged, [&decisions] { ++decisions; });
        const int paintsBefore = counts().paints, repaintsBefore = counts().repaints;
        auto store = model.store();
        for (int change = 0; change < 100; ++change) {
            run.frames.push_back(frame([&store, boardId, change] {
                store->editTaskLists([&](auto& lists) {
                    auto& list = lists[boardId];
                    if (list.empty()) return;
                    auto& task = list[static_cast<std::size_t>(change * 37) % list.size()];
                    task.title = "Changed live " + std::to_string(change);
                    task.position = change;
                });
            }));
            settle(8);
        }
        run.decisions = decisions;
        run.paints = counts().paints - paintsBefore;
        run.repaints = counts().repaints - repaintsBefore;
        runs.push_back(run);
        report(runs.back());
    }
    if (wanted("scroll list (5,000 rows)")) {
        // The list of every Task of the workspace: all 5,000 put on one Project's list, once every
        // Project's list is in from the snapshots (as the command bar has them loaded).
        auto store = model.store();
        auto loading = spawn(model.executor(), preloadCommandBarTasks(store));
        waitFor([&loading] { return loading.done(); }, 60000);
        std::size_t listedTasks = 0;
        for (const auto& [id, list] : store->taskLists()) listedTasks += list.size();
        std::printf("list: %zu Tasks listed in %zu Projects\n", listedTasks, store->taskLists().size());
        const std::int64_t listId = boardId == 2 ? 3 : 2;
        model.setProjectMode(ProjectMode::list, listId);
        model.navigate(Destination::project(listId));
        ProjectList* list = nullptr;
        // The screen's own load of the Project lands first, so that it does not put back its list.
        bool ready = waitFor([&] { return (list = shown<ProjectList>(window)) != nullptr; });
        settle(1500);
        store->editTaskLists([&](auto& lists) {
            std::vector<TaskSummary> all;
            for (const auto& [id, list] : lists)
                for (auto task : list) {
                    task.projectId = listId;
                    all.push_back(std::move(task));
                }
            lists[listId] = std::move(all);
        });
        // The edit stands for an answer newer than the snapshot. Offline, the store's polls load
        // the Project again and, failing, would put the snapshot's Tasks back halfway through.
        store->noteHeldSync(SnapshotKey::tasks(listId), store->clock()());
        ready = ready && waitFor([&] { return (list = shown<ProjectList>(window)) != nullptr; });
        settle(1500);
        if (ready) std::printf("list: %zu Tasks shown\n", list->tasks().size());
        if (ready) {
            std::vector<QScrollBar*> bars;
            for (auto* area : list->findChildren<QAbstractScrollArea*>())
                if (area->isVisible() && area->verticalScrollBar()->maximum() > 0) bars.push_back(area->verticalScrollBar());
            std::printf("list: %zu scroll bars, %d points tall\n", bars.size(),
                        bars.empty() ? 0 : bars.front()->maximum());
            runs.push_back(scrollThrough("scroll list (5,000 rows)", bars, 120));
            std::printf("list: %zu Tasks shown after the scroll\n", list->tasks().size());
        } else {
            runs.push_back(Run("scroll list (5,000 rows)"));
        }
        report(runs.back());
    }
    return 0;
}
