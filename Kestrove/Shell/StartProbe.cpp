#include "Kestrove/Shell/StartProbe.h"

#include "Kestrove/Board/ProjectBoard.h"
#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Shell/KestroveApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace kestrove::app {

namespace {

ProjectBoard* boardAbove(QObject* object)
{
    for (auto* above = object; above; above = above->parent())
        if (auto* board = qobject_cast<ProjectBoard*>(above)) return board;
    return nullptr;
}

bool onBoard(QObject* object)
{
    return dynamic_cast<TaskCard*>(object) && boardAbove(object->parent());
}

// Laid out: a card has its place on the board, even while its entrance still holds it faded out.
// Taking input: the board is shown and enabled with no modal window over it.
bool boardReady(const ProjectBoard& board)
{
    if (!board.isVisible() || !board.isEnabled() || QApplication::activeModalWidget()) return false;
    const auto cards = board.findChildren<TaskCard*>();
    return std::any_of(cards.begin(), cards.end(),
                       [&board](const TaskCard* card) { return card->isVisibleTo(&board) && !card->size().isEmpty(); });
}

// Sees the first paint of a board whose first screen is laid out; the line goes out once that
// paint pass is over.
class BoardReadyFrame final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint) return false;
        const auto* board = boardAbove(watched);
        if (!board || !boardReady(*board)) return false;
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            writeStartLine("board-ready");
            deleteLater();
        });
        return false;
    }
};

// Sees the first board card's paint; the line goes out once the paint pass that drew it is over.
class FirstCardFrame final : public QObject {
public:
    explicit FirstCardFrame(QObject* parent, bool writes = false) : QObject(parent), writes_(writes) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && onBoard(watched)) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                if (writes_) writeFirstFrameLine();
                deleteLater();
            });
        }
        return false;
    }

private:
    bool writes_;
};

} // namespace

void writeStartLine(const char* what)
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "%s %lld\n", what, static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
    std::fflush(stderr);
}

void writeFirstFrameLine()
{
    writeStartLine("first-frame");
}

void installStartProbe(KestroveApp& app)
{
    if (const char* wanted = std::getenv("KESTROVE_FIRST_FRAME"); wanted && *wanted) {
        QCoreApplication::instance()->installEventFilter(new FirstCardFrame(&app, true));
        QCoreApplication::instance()->installEventFilter(new BoardReadyFrame(&app));
    }

    const char* board = std::getenv("KESTROVE_START_BOARD");
    if (!board || !*board) return;
    const auto place = Destination::project(std::strtoll(board, nullptr, 10));
    AppModel& model = app.model();
    // The launch lands on its own destination, and again once the restored company is announced;
    // the probe goes back to the board until the board has been drawn.
    auto* until = new FirstCardFrame(&app);
    QCoreApplication::instance()->installEventFilter(until);
    QObject::connect(&model, &AppModel::changed, until, [&model, place](AppProperty property) {
        if (property != AppProperty::phase && property != AppProperty::destination) return;
        if (model.phase() == AppPhase::workspace && !(model.destination() == place)) model.navigate(place);
    });
}

} // namespace kestrove::app
