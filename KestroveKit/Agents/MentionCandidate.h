#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Who a question can mention with "@", and what a written question mentions.
namespace kestrove {

struct Person;
struct TaskDetail;
struct TaskQuestion;

struct MentionCandidate {
    std::int64_t personId = 0; // 0 for everyone
    std::string name;
    std::optional<std::string> role;
    std::string initials;
    std::optional<std::string> agentName; // set when this is the agent working for the person
    bool isEveryone = false;

    static const MentionCandidate& everyone();

    // "everyone", "agent-<id>-<agent name>" or "person-<id>".
    std::string id() const;
    // What is written after "@": the agent name when set, else the name.
    const std::string& mentionName() const { return agentName ? *agentName : name; }
    const std::string& shownName() const { return mentionName(); }

    // Whether the text mentions the token ("@" and a name): a literal, case-sensitive
    // occurrence that starts a word and is not followed by a letter or number.
    static bool matches(std::string_view token, std::string_view text);

    friend bool operator==(const MentionCandidate&, const MentionCandidate&) = default;
};

namespace MentionQuery {

struct Active {
    std::size_t position = 0; // byte offset of the "@"
    std::string query;        // the text after it

    friend bool operator==(const Active&, const Active&) = default;
};

// The "@" being typed: one that starts the text or follows whitespace, with a query of at most
// 30 characters and no line break.
std::optional<Active> active(std::string_view text);
std::optional<std::string> query(std::string_view text);
inline std::optional<std::string> current(std::string_view text) { return query(text); }
// Replaces the query being typed by the name and one blank; without one the text is unchanged.
std::string complete(std::string_view text, std::string_view name);

} // namespace MentionQuery

namespace MentionCandidates {

struct Lists {
    std::vector<MentionCandidate> lead;  // everyone, the working agent, the Task's owners
    std::vector<MentionCandidate> other; // the Project's people and guests, by name
};

// The current user is never offered; each person once, in the first place that names them.
Lists build(const TaskDetail& task, const std::vector<Person>& people, const std::vector<Person>& guests,
            std::int64_t currentUserId);
// Keeps, in order, the candidates whose name or one of its words starts with the query,
// ignoring case and diacritics.
std::vector<MentionCandidate> filter(const std::vector<MentionCandidate>& candidates, std::string_view query);
std::vector<MentionCandidate> forQuestion(const TaskQuestion& question);
inline std::vector<MentionCandidate> fromQuestion(const TaskQuestion& question) { return forQuestion(question); }

std::vector<std::int64_t> mentionedPeople(std::string_view text, const std::vector<MentionCandidate>& candidates);
bool mentionsAgent(std::string_view text, const std::vector<MentionCandidate>& candidates);
bool mentionsEveryone(std::string_view text);

} // namespace MentionCandidates

// The picker's memory of its highlight and of being closed for the current "@".
struct MentionPickerState {
    int selection = 0;
    std::optional<std::string> closedBefore; // the text before the "@" when the picker was closed

    bool isOpen(std::string_view text) const;
    int move(int step, int rowCount);
    void close(std::string_view text);
    void textChanged(std::string_view text);

    friend bool operator==(const MentionPickerState&, const MentionPickerState&) = default;
};

} // namespace kestrove
