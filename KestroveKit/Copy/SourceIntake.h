#pragma once

#include "KestroveKit/Records/KnowledgeSource.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The rules the add-source flow applies to a file before sending it: whether it can be read,
// which kind of source it likely is, its format badge and which source it would revise.
namespace kestrove::SourceIntake {

// The 14 lower-case extensions read as knowledge sources.
const std::set<std::string, std::less<>>& readableExtensions();

// The lower-cased text after the last dot; empty without one, for a leading dot ('.vtt'), or
// when that text holds a blank ('v2. draft').
std::string fileExtension(std::string_view name);
bool canRead(std::string_view name);
// Never `link` or `unknown`.
SourceKind guessKind(std::string_view name);
// `format`: the records' raw format text ("text", "markdown", "transcript").
std::string formatBadge(std::string_view name, SourceKind kind, std::optional<std::string_view> format);
// The comparison key of a name: lower case, without a readable extension or a trailing version
// such as '_v2' or ' version 3.1'.
std::string baseName(std::string_view name);
// The first source whose title has the file's base name.
std::optional<KnowledgeSource> versionTarget(std::string_view fileName, const std::vector<KnowledgeSource>& sources);

} // namespace kestrove::SourceIntake
