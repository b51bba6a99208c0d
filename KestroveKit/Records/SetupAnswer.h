#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

KESTROVE_FORWARD_COMPATIBLE_ENUM(SetupAnswerState, (recording, "recording"), (manual, "manual"),
                                 (notARepository, "not_a_repository"), (notLinked, "not_linked"),
                                 (noRemote, "no_remote"), (otherRemote, "other_remote"), (removed, "removed"),
                                 (failed, "failed"), (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(SyncAnswerState, (caughtUp, "caught_up"), (waiting, "waiting"),
                                 (skipped, "skipped"), (gone, "gone"), (error, "error"), (unknown, "unknown"));

// One folder of the command-line tool's answer to `setup`.
struct SetupAnswerLine {
    std::string path;
    std::optional<std::string> project;
    SetupAnswerState state = SetupAnswerState::unknown;
    std::optional<std::string> hook;
    std::optional<std::string> message;

    // The tool joined a hook manager or hooks folder the repository already used, so the
    // person's own hooks were kept.
    bool keptExistingHooks() const;
};
KESTROVE_RECORD(SetupAnswerLine, (path, project, state, hook, message));

// What happened to the hook for repositories cloned later.
struct SetupAnswerTemplate {
    std::string path;
    std::string hook;
    std::optional<std::string> message;

    static constexpr std::string_view fallbackProblem =
        "Kestrove couldn't set up recording for repositories you clone later.";

    // Only the exact hook texts "manual" and "failed" are problems.
    std::optional<std::string> problem() const;
};
KESTROVE_RECORD(SetupAnswerTemplate, (path, hook, message));

// The tool's answer to `setup --json`.
struct SetupAnswer {
    using Line = SetupAnswerLine;
    using Template = SetupAnswerTemplate;
    using State = SetupAnswerState;

    std::vector<Line> folders;
    std::optional<Template> template_;
    std::optional<std::string> switchedFrom;
    std::optional<bool> refused;
};
KESTROVE_RECORD(SetupAnswer, (folders, template_, switchedFrom, refused));
KESTROVE_FIELD_RULES(SetupAnswer, {.field = "template_", .key = "template"});

// One folder of the tool's answer to `sync`.
struct SyncAnswerLine {
    std::string path;
    std::optional<std::string> project;
    SyncAnswerState state = SyncAnswerState::unknown;
    std::optional<std::string> message;
    std::int64_t commits = 0;
    bool sent = false;
};
KESTROVE_RECORD(SyncAnswerLine, (path, project, state, message, commits, sent));

// The tool's answer to `sync --json`.
struct SyncAnswer {
    using Line = SyncAnswerLine;
    using State = SyncAnswerState;

    std::vector<Line> folders;
    bool refused = false;
    std::optional<std::string> server;
};
KESTROVE_RECORD(SyncAnswer, (folders, refused, server));

} // namespace kestrove
