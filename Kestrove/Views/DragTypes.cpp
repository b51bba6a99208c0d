/*
 * Packs a dragged thing's name and id into mime data, reads the id back, and turns Qt's drag
 * events into a drop target's calls. The kind selects the format string, so writing and reading
 * must both go through dragType to match. On the receiving side, an enter is validated first,
 * moves and a leave are passed on, and a drop reports through its result whether it was taken.
 */
#include "Kestrove/Views/DragTypes.h"

#include <QByteArray>
#include <QDropEvent>
#include <QMimeData>

#include <charconv>

namespace kestrove::app {

QString dragType(DragKind kind)
{
    switch (kind) {
    case DragKind::task: return QStringLiteral("inc.tovra.kestrove.task");
    case DragKind::project: return QStringLiteral("inc.tovra.kestrove.project");
    case DragKind::category: return QStringLiteral("inc.tovra.kestrove.category");
    }
    return {};
}

std::unique_ptr<QMimeData> makeDragData(DragKind kind, std::int64_t id, const std::string& name)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(QString::fromStdString(name));
    data->setData(dragType(kind), QByteArray::number(static_cast<qlonglong>(id)));
    return data;
}

std::optional<std::int64_t> parseDraggedId(const QByteArray& bytes)
{
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    // from_chars takes a minus sign but not a plus; a plus may not be followed by another sign.
    if (first != last && *first == '+') {
        ++first;
        if (first == last || *first == '-') return std::nullopt;
    }
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(first, last, id);
    // The whole input must be used up: "+42" gives 42, while "42x" stops at the x and gives none,
    // as does a number beyond 64 bits.
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return id;
}

bool carries(const QMimeData& data, DragKind kind)
{
    return data.hasFormat(dragType(kind));
}

std::optional<std::int64_t> draggedId(const QMimeData& data, DragKind kind)
{
    if (!carries(data, kind)) return std::nullopt;
    return parseDraggedId(data.data(dragType(kind)));
}

bool isOwnDrag(const QDropEvent& event)
{
    return event.source() != nullptr;
}

bool deliverDropEvent(QEvent& event, const DropCalls& calls)
{
    switch (event.type()) {
    case QEvent::DragEnter: {
        auto& enter = static_cast<QDragEnterEvent&>(event);
        // A refused enter still returns true, since the event was dealt with; being ignored, it
        // brings this widget no moves or drop from Qt.
        if (!calls.validate(*enter.mimeData())) {
            enter.ignore();
            return true;
        }
        if (calls.entered) calls.entered(enter.position().y());
        // The action is set before accept() because the source may have proposed another one, such
        // as a copy.
        enter.setDropAction(Qt::MoveAction);
        enter.accept();
        return true;
    }
    case QEvent::DragMove: {
        auto& move = static_cast<QDragMoveEvent&>(event);
        calls.updated(move.position().y());
        move.setDropAction(Qt::MoveAction);
        move.accept();
        return true;
    }
    case QEvent::DragLeave:
        calls.exited();
        event.accept();
        return true;
    case QEvent::Drop: {
        auto& dropped = static_cast<QDropEvent&>(event);
        // Validation is not repeated here, so `perform` has the last word on the data it is given.
        if (calls.perform(*dropped.mimeData(), dropped.position().y())) {
            dropped.setDropAction(Qt::MoveAction);
            dropped.accept();
        } else {
            dropped.ignore();
        }
        return true;
    }
    default: return false;
    }
}

} // namespace kestrove::app
