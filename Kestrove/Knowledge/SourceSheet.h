#pragma once

// The sheet that reads one cited source of a Project, for views that show citations without
// knowing the reader: the knowledge views install it. Until then the chips show their citations
// and cannot be pressed.

#include "Kestrove/Knowledge/SourceFocus.h"

#include <functional>

class QWidget;

namespace kestrove {
struct ProjectDetail;
}

namespace kestrove::app {

class AppModel;

// Shows the sheet over `host`.
using SourceSheet = std::function<void(AppModel& model, const ProjectDetail& project, SourceFocus focus, QWidget* host)>;
SourceSheet& knowledgeSourceSheet();

} // namespace kestrove::app
