#pragma once

// The system symbol of each kind of knowledge source, for kind menus and source headers.

#include "KestroveKit/Records/KnowledgePassage.h"

#include <string_view>

namespace kestrove::app {

std::string_view symbol(SourceKind kind) noexcept;

} // namespace kestrove::app
