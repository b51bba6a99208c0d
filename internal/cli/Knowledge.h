#pragma once

#include "Platform/Time.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Reading the record's references back from arguments, and the small helpers of the knowledge
// and transcript commands.
namespace kestrove::cli {

// The number of an entry reference ("D12", "r5", "12"); leading zeros kept. Anything else is the
// usage error "%q is not an entry in the record. ...".
std::string itemID(std::string_view reference);
// The source number at the start of a reference ("S4", "4", "S4v2", "S4v2·p3"); anything else is
// the usage error "%q is not a source. Sources are named like S4.".
std::string sourceID(std::string_view reference);
// Trimmed, lower-cased, without "·", "." and ":": the form passage references are compared in.
std::string normalizeReference(std::string_view reference);
// A source's title from its file: a Markdown file's first "# " heading among its first 20 lines,
// else the base name without its extension, "_" and "-" read as blanks.
std::string titleOf(std::string_view path, std::string_view content);
// A copy with every text upper-cased.
std::vector<std::string> upperAll(const std::vector<std::string>& texts);

// The whole file a command names; a relative path is taken from `folder`. A failure throws
// "couldn't read %s: %w" with the path as typed.
std::string readNamedFile(const std::filesystem::path& folder, const std::string& typed);

// The instant in UTC to the second: "2026-03-01T09:30:00Z".
std::string utcSeconds(platform::Instant instant);

} // namespace kestrove::cli
