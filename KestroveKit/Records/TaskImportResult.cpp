#include "KestroveKit/Records/TaskImportResult.h"

namespace kestrove {

bool ImportedTask::identifierChanged() const { return from && !textEquals(*from, identifier); }

} // namespace kestrove
