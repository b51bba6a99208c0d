#pragma once

#include "KestroveKit/Records/ObservedPullRequest.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrove {

// The Task's branch and pull request.
struct TaskCode {
    std::optional<std::string> branchName;
    std::optional<std::string> pullRequestUrl;
    std::optional<ObservedPullRequest> observed;

    // The observed pull request's address when there is one (even an unusable one), else
    // pullRequestUrl; only an http or https URL with a host, returned as written.
    std::optional<std::string> pullRequestURL() const;
    // No non-empty branch name and no usable pull-request address.
    bool isEmpty() const;
};
KESTROVE_RECORD(TaskCode, (branchName, pullRequestUrl, observed));
KESTROVE_FIELD_RULES(TaskCode, {.field = "observed", .key = "pullRequest"});

// A text that parses as an absolute URL whose scheme, in any letter case, is "http" or
// "https" and which names a host.
bool isWebAddress(std::string_view text);

} // namespace kestrove
