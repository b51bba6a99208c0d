/*
 * Declares the wire record for one observed pull request, with an enum each for its state, its
 * review and its checks. The record macro names the fields separately from the struct, so a new
 * field has to be added in both places.
 */
#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrove {

KESTROVE_FORWARD_COMPATIBLE_ENUM(ObservedPullRequestState, (open, "open"), (closed, "closed"), (merged, "merged"),
                                 (unknown, "unknown"));
KESTROVE_FORWARD_COMPATIBLE_ENUM(ObservedPullRequestReview, (none, "none"), (approved, "approved"),
                                 (changesRequested, "changes_requested"), (unknown, "unknown"));
KESTROVE_FORWARD_COMPATIBLE_ENUM(ObservedPullRequestChecks, (none, "none"), (pending, "pending"), (passed, "passed"),
                                 (failed, "failed"), (unknown, "unknown"));

// A Task's pull request as the server last saw it on the code host.
struct ObservedPullRequest {
    using State = ObservedPullRequestState;
    using Review = ObservedPullRequestReview;
    using Checks = ObservedPullRequestChecks;

    std::int64_t number = 0;
    std::string url;
    std::string title;
    // Starts as `unknown`, so a record nobody has filled in does not pass for an open pull
    // request.
    State state = State::unknown;
    bool draft = false;
    // `none` is a reported value in its own right, so it stays distinct from this default.
    Review review = Review::unknown;
    Checks checks = Checks::unknown;
    std::optional<Instant> openedAt;
    std::optional<Instant> mergedAt;
    std::optional<Instant> closedAt;
};
KESTROVE_RECORD(ObservedPullRequest,
                (number, url, title, state, draft, review, checks, openedAt, mergedAt, closedAt));

} // namespace kestrove
