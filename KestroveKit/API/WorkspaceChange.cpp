/*
 * Builds a WorkspaceChange from JSON through the shared record decoder, and prints one with its
 * absent fields written as none.
 */
#include "KestroveKit/API/WorkspaceChange.h"

#include <ostream>

namespace kestrove {

WorkspaceChange decodeWorkspaceChange(const JSONValue& value)
{
    return decodeRecord<WorkspaceChange>(value);
}

std::ostream& operator<<(std::ostream& out, const WorkspaceChange& change)
{
    out << "WorkspaceChange(projectId: ";
    if (change.projectId) out << *change.projectId; else out << "none";
    out << ", taskId: ";
    if (change.taskId) out << *change.taskId; else out << "none";
    out << ", requestId: ";
    // The quotes keep an id whose text is none apart from an absent one.
    if (change.requestId) out << '"' << *change.requestId << '"'; else out << "none";
    return out << ')';
}

} // namespace kestrove
