#include "Kestrove/Shell/StartProbe.h"

#include "Kestrove/Board/ProjectBoard.h"
#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Shell/KestroveApp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace kestrove::app {

namespace {

bool onBoard(QObject* object)
{
    if (!dynamic_cast<TaskCard*>(object)) return false;
    for (auto* above = object->parent(); above; above = above->parent())
        if (qobject_cast<ProjectBoard*>(above)) return true;
    return false;
}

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

void writeFirstFrameLine()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "first-frame %lld\n", static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
    std::fflush(stderr);
}

void installStartProbe(KestroveApp& app)
{
    if (const char* wanted = std::getenv("KESTROVE_FIRST_FRAME"); wanted && *wanted)
        QCoreApplication::instance()->installEventFilter(new FirstCardFrame(&app, true));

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
