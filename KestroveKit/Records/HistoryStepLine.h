#pragma once

#include "KestroveKit/Records/WorkHistoryEntry.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kestrove {

// One Work History entry as a step line: a symbol and the server's sentence taken apart into
// pieces the screen draws as chips and links. A sentence of another shape stays plain text.
struct HistoryStepLine {
    struct Part {
        struct Text {
            std::string text;
            friend bool operator==(const Text&, const Text&) = default;
        };
        struct Strong {
            std::string text;
            friend bool operator==(const Strong&, const Strong&) = default;
        };
        struct Person {
            std::string name;
            std::optional<std::int64_t> id;
            friend bool operator==(const Person&, const Person&) = default;
        };
        struct Agent {
            std::string name;
            friend bool operator==(const Agent&, const Agent&) = default;
        };
        struct StageMove {
            std::string from;
            std::string to;
            friend bool operator==(const StageMove&, const StageMove&) = default;
        };
        struct Branch {
            std::string name;
            friend bool operator==(const Branch&, const Branch&) = default;
        };
        struct PullRequest {
            std::string url;
            friend bool operator==(const PullRequest&, const PullRequest&) = default;
        };

        std::variant<Text, Strong, Person, Agent, StageMove, Branch, PullRequest> value;

        friend bool operator==(const Part&, const Part&) = default;
    };

    // A system symbol's name, for the actions that have one.
    std::optional<std::string> symbol;
    std::vector<Part> parts;

    HistoryStepLine() = default;
    HistoryStepLine(std::optional<std::string> symbol, std::vector<Part> parts)
        : symbol(std::move(symbol)), parts(std::move(parts))
    {
    }
    explicit HistoryStepLine(const WorkHistoryEntry& entry);

    // Every pull request address the step lines of `entries` name, each once.
    static std::set<std::string> pullRequestURLs(const std::vector<WorkHistoryEntry>& entries);

    friend bool operator==(const HistoryStepLine&, const HistoryStepLine&) = default;
};

// The stages of "… Moved from <from> to <to>[,.]…", both or none.
std::optional<std::pair<std::string, std::string>> stageNames(std::string_view summary);
// The address after `marker` when it begins "http", up to the first white space, one final "."
// dropped.
std::optional<std::string> pullRequestFromSummary(std::string_view summary, std::string_view marker);

} // namespace kestrove

template <>
struct std::hash<kestrove::HistoryStepLine::Part> {
    std::size_t operator()(const kestrove::HistoryStepLine::Part& part) const noexcept;
};

template <>
struct std::hash<kestrove::HistoryStepLine> {
    std::size_t operator()(const kestrove::HistoryStepLine& line) const noexcept;
};
