#pragma once

// What the app's drags carry: the dragged thing's name as plain text, which any receiver may read,
// and its id as decimal digits under the app's own format, which only this process acts on.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QByteArray;
class QDropEvent;
class QEvent;
class QMimeData;

namespace kestrove::app {

enum class DragKind { task, project, category };

// "inc.tovra.kestrove.task", "inc.tovra.kestrove.project", "inc.tovra.kestrove.category".
QString dragType(DragKind kind);

// A new payload for one drag (a QDrag takes it over).
std::unique_ptr<QMimeData> makeDragData(DragKind kind, std::int64_t id, const std::string& name);

// Decimal digits with an optional leading "+" or "-"; none for anything else (empty, other
// characters, out of range).
std::optional<std::int64_t> parseDraggedId(const QByteArray& bytes);

bool carries(const QMimeData& data, DragKind kind);
// The id under the kind's format; none without the format or with an id that does not read.
std::optional<std::int64_t> draggedId(const QMimeData& data, DragKind kind);

// A drag this process started: Qt names its source widget only for drags of its own process.
bool isOwnDrag(const QDropEvent& event);

// What a drop target over one widget answers to the platform's drag events; the heights are in
// the widget's coordinates. A drag it validates is a move.
struct DropCalls {
    std::function<bool(const QMimeData&)> validate;
    std::function<void(double y)> entered; // may be empty
    std::function<void(double y)> updated;
    std::function<void()> exited;
    std::function<bool(const QMimeData&, double y)> perform;
};
// Delivers a drag event to the calls; false for an event that is not a drag's.
bool deliverDropEvent(QEvent& event, const DropCalls& calls);

} // namespace kestrove::app
