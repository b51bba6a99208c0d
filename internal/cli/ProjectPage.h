#pragma once

#include "internal/api/Coding.h"
#include "internal/api/Project.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The records and plain helpers of the project commands.
namespace kestrove::cli {

struct ImportedTask {
    std::string identifier;
    std::string title;
    std::optional<api::Stage> stage;
};
BOOST_DESCRIBE_STRUCT(ImportedTask, (), (identifier, title, stage))

struct ExistingRow {
    std::string identifier;
    std::string title;
    std::string matchedBy;  // "earlier_import" or "same_title"
};
BOOST_DESCRIBE_STRUCT(ExistingRow, (), (identifier, title, matchedBy))

struct ImportedDeliverable {
    std::string letter;
    std::string title;
};
BOOST_DESCRIBE_STRUCT(ImportedDeliverable, (), (letter, title))

// What a Task import adds, or would add on a dry run.
struct ImportPreview {
    bool dryRun = false;
    std::string format;
    std::string sourceName;
    std::vector<ImportedTask> created;
    std::vector<ExistingRow> existing;
    std::vector<ImportedDeliverable> deliverables;
    std::int64_t dependencyCount = 0;
    std::vector<std::string> warnings;
};
BOOST_DESCRIBE_STRUCT(ImportPreview, (),
                      (dryRun, format, sourceName, created, existing, deliverables, dependencyCount, warnings))

struct ImportEnvelope {
    ImportPreview import;
};
BOOST_DESCRIBE_STRUCT(ImportEnvelope, (), (import))

// A select field's options after an edit.
struct RevisedOptions {
    std::vector<std::string> options;
    std::map<std::string, std::string> renamed;  // present name -> new name
    std::vector<std::string> dropped;
};

// The new options (the --option values, else the present ones with renames applied), the renames
// (each "Old=New", Old matched in any case) and the options no longer there. Usage errors for a
// rename that is not Old=New or names no option.
RevisedOptions revisedOptions(const api::Field& field, const std::vector<std::string>& options,
                              const std::vector<std::string>& renames);

// The first argument, or "".
std::string first(const std::vector<std::string>& arguments);

} // namespace kestrove::cli
