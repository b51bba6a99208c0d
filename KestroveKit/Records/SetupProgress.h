#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace kestrove {

KESTROVE_STRING_ENUM(SetupStart, (createdCompany, "createdCompany"), (joinedWithCode, "joinedWithCode"));
KESTROVE_STRING_ENUM(SetupRole, (software, "software"), (design, "design"), (operations, "operations"),
                     (support, "support"));
KESTROVE_STRING_ENUM(SetupStop, (aboutYou, "aboutYou"), (connectAI, "connectAI"), (firstProject, "firstProject"),
                     (yourProjects, "yourProjects"), (invite, "invite"), (howItWorks, "howItWorks"),
                     (firstTask, "firstTask"));

// The words recorded as the about-you answer.
std::string_view setupRoleAnswer(SetupRole role) noexcept;

struct SetupStopState {
    enum class Kind { answered, open, skipped };
    Kind kind = Kind::open;
    // answered only
    std::string answer;

    friend bool operator==(const SetupStopState&, const SetupStopState&) = default;
};

// Where the person is on the setup journey after creating or joining a company.
struct SetupProgress {
    SetupStart start = SetupStart::createdCompany;
    std::optional<SetupRole> role;
    // By stop raw value.
    std::map<std::string, std::string> answers;
    // Stop raw values.
    std::set<std::string> skipped;
    std::optional<std::int64_t> projectId;
    std::optional<std::int64_t> taskId;

    SetupProgress() = default;
    explicit SetupProgress(SetupStart start) : start(start) {}

    std::span<const SetupStop> stops() const noexcept;
    SetupStopState state(SetupStop stop) const;
    bool isAnswered(SetupStop stop) const;
    std::optional<SetupStop> nextStop() const;
    bool hasOpenStop() const { return nextStop().has_value(); }
    // Counted from 1.
    std::optional<int> position(SetupStop stop) const;
    std::optional<SetupStop> stopAfter(SetupStop stop) const;
    std::optional<SetupStop> stopBefore(SetupStop stop) const;
    // The answer, or `hint` (the text catalogue's hint for the stop and role).
    std::string summary(SetupStop stop,
                        const std::function<std::string(SetupStop, std::optional<SetupRole>)>& hint) const;

    void chooseRole(SetupRole chosen);
    void record(SetupStop stop, std::string answer);
    // An answered stop stays answered.
    void skip(SetupStop stop);

    // The stored form (default coding); nullopt when it cannot be written or read.
    std::optional<std::string> encoded() const;
    static std::optional<SetupProgress> fromData(const std::optional<std::string>& data);

    friend bool operator==(const SetupProgress&, const SetupProgress&) = default;
};

template <>
struct JSONCoding<SetupProgress> {
    static SetupProgress decode(const JSONValue& value, const CodingPath& path);
    static JSONValue encode(const SetupProgress& progress);
};

} // namespace kestrove

template <>
struct std::hash<kestrove::SetupProgress> {
    std::size_t operator()(const kestrove::SetupProgress& progress) const;
};
