/*
 * Keeps a person's place on the setup journey, whose stops and order depend on how it started.
 * Answers and skips are stored under the stops' raw texts, and record and skip together keep a
 * stop from being in both. Position and neighbours come from the stop list alone, while nextStop
 * also looks at the answers. encoded and fromData carry the progress through JSON, and the hash at
 * the end covers the same fields as that JSON.
 */
#include "KestroveKit/Records/SetupProgress.h"

#include "KestroveKit/Wire/Hasher.h"

#include <algorithm>
#include <array>

namespace kestrove {
namespace {

// The order here is the journey itself: nextStop, position and both neighbour lookups follow it.
constexpr std::array<SetupStop, 6> createdCompanyStops{SetupStop::aboutYou,   SetupStop::connectAI,
                                                       SetupStop::firstProject, SetupStop::invite,
                                                       SetupStop::howItWorks, SetupStop::firstTask};
constexpr std::array<SetupStop, 5> joinedWithCodeStops{SetupStop::aboutYou, SetupStop::connectAI,
                                                       SetupStop::yourProjects, SetupStop::howItWorks,
                                                       SetupStop::firstTask};

std::string key(SetupStop stop)
{
    return std::string(rawValue(stop));
}

// Only a missing name throws here; an explicit null is returned and left to the caller's decoding.
const JSONValue& required(const JSONObject& object, std::string_view name, const CodingPath& path)
{
    const JSONValue* value = object.find(name);
    if (!value)
        coding::throwKeyNotFound(path, name);
    return *value;
}

// A missing name and an explicit null both read as nothing; any other value is decoded under its
// own path.
template <class T>
std::optional<T> optionalMember(const JSONObject& object, std::string_view name, const CodingPath& path)
{
    const JSONValue* value = object.find(name);
    if (!value || value->isNull())
        return std::nullopt;
    const CodingPath memberPath(path, name);
    return coding::decodeValue<T>(*value, memberPath);
}

} // namespace

std::string_view setupRoleAnswer(SetupRole role) noexcept
{
    switch (role) {
    case SetupRole::software: return "I build software";
    case SetupRole::design: return "I design";
    case SetupRole::operations: return "I run operations or marketing";
    case SetupRole::support: return "I support customers";
    }
    return {};
}

// The span views constant arrays, not this object, so it stays valid after the progress is gone.
std::span<const SetupStop> SetupProgress::stops() const noexcept
{
    if (start == SetupStart::joinedWithCode)
        return joinedWithCodeStops;
    return createdCompanyStops;
}

SetupStopState SetupProgress::state(SetupStop stop) const
{
    // The answer is looked up first, so a stop that decoded data lists as both answered and
    // skipped reads as answered.
    if (auto answer = answers.find(key(stop)); answer != answers.end())
        return {SetupStopState::Kind::answered, answer->second};
    if (skipped.contains(key(stop)))
        return {SetupStopState::Kind::skipped, {}};
    return {};
}

bool SetupProgress::isAnswered(SetupStop stop) const
{
    return answers.contains(key(stop));
}

std::optional<SetupStop> SetupProgress::nextStop() const
{
    // Skipping does not move this on: with aboutYou answered and connectAI skipped, the next stop
    // is still connectAI.
    for (SetupStop stop : stops())
        if (!isAnswered(stop))
            return stop;
    return std::nullopt;
}

std::optional<int> SetupProgress::position(SetupStop stop) const
{
    const auto journey = stops();
    const auto found = std::find(journey.begin(), journey.end(), stop);
    // A stop of the other journey has no position, such as firstProject after joining with a code,
    // and so no neighbours either.
    if (found == journey.end())
        return std::nullopt;
    return static_cast<int>(found - journey.begin()) + 1;
}

std::optional<SetupStop> SetupProgress::stopAfter(SetupStop stop) const
{
    const auto place = position(stop);
    if (!place || *place >= static_cast<int>(stops().size()))
        return std::nullopt;
    // The 1-based place is already the 0-based index of the following stop: aboutYou has place 1,
    // and index 1 is connectAI. The check above keeps the last stop from reading past the end.
    return stops()[static_cast<std::size_t>(*place)];
}

std::optional<SetupStop> SetupProgress::stopBefore(SetupStop stop) const
{
    const auto place = position(stop);
    if (!place || *place <= 1)
        return std::nullopt;
    // One step back for the 1-based count and one for the previous stop: place 3 gives index 1,
    // the second stop.
    return stops()[static_cast<std::size_t>(*place - 2)];
}

std::string SetupProgress::summary(SetupStop stop,
                                   const std::function<std::string(SetupStop, std::optional<SetupRole>)>& hint) const
{
    if (auto answer = answers.find(key(stop)); answer != answers.end())
        return answer->second;
    // Reached for open and skipped stops alike. The function must hold a target by then, since
    // calling an empty std::function throws.
    return hint(stop, role);
}

void SetupProgress::chooseRole(SetupRole chosen)
{
    role = chosen;
    // Goes through record so that a skipped aboutYou becomes answered; choosing again replaces the
    // earlier words.
    record(SetupStop::aboutYou, std::string(setupRoleAnswer(chosen)));
}

void SetupProgress::record(SetupStop stop, std::string answer)
{
    answers[key(stop)] = std::move(answer);
    // Dropping the skip keeps the stop out of both collections, the rule that skip() guards from
    // the other side.
    skipped.erase(key(stop));
}

void SetupProgress::skip(SetupStop stop)
{
    if (!isAnswered(stop))
        skipped.insert(key(stop));
}

std::optional<std::string> SetupProgress::encoded() const
{
    try {
        // Only JSONEncodingError turns into an empty result; other exceptions reach the caller.
        return writeJSON(JSONCoding<SetupProgress>::encode(*this));
    } catch (const JSONEncodingError&) {
        return std::nullopt;
    }
}

std::optional<SetupProgress> SetupProgress::fromData(const std::optional<std::string>& data)
{
    if (!data)
        return std::nullopt;
    try {
        return JSONCoding<SetupProgress>::decode(readJSON(*data), CodingPath());
    } catch (const JSONDecodingError&) {
        return std::nullopt;
    }
}

// start, answers and skipped must be present, while the other three may be absent or null. Stop
// texts are not checked against SetupStop: an unfamiliar one is kept and written back by encode,
// though no lookup by stop finds it.
SetupProgress JSONCoding<SetupProgress>::decode(const JSONValue& value, const CodingPath& path)
{
    const JSONObject& object = coding::decodeObject(value, path);
    SetupProgress progress;
    {
        const CodingPath keyPath(path, "start");
        progress.start = coding::decodeValue<SetupStart>(required(object, "start", path), keyPath);
    }
    {
        const CodingPath keyPath(path, "answers");
        progress.answers =
            coding::decodeValue<std::map<std::string, std::string>>(required(object, "answers", path), keyPath);
    }
    {
        const CodingPath keyPath(path, "skipped");
        const auto skipped = coding::decodeValue<std::vector<std::string>>(required(object, "skipped", path), keyPath);
        // The stored array becomes a set, so duplicates collapse and the stored order is lost.
        progress.skipped.insert(skipped.begin(), skipped.end());
    }
    progress.role = optionalMember<SetupRole>(object, "role", path);
    progress.projectId = optionalMember<std::int64_t>(object, "projectId", path);
    progress.taskId = optionalMember<std::int64_t>(object, "taskId", path);
    return progress;
}

JSONValue JSONCoding<SetupProgress>::encode(const SetupProgress& progress)
{
    std::vector<JSONObject::Member> answers;
    for (const auto& [stop, answer] : progress.answers)
        answers.emplace_back(stop, answer);
    // Both the map and the set iterate in sorted order, so the order in which stops were answered
    // or skipped does not affect what is written.
    JSONValue::Array skipped(progress.skipped.begin(), progress.skipped.end());
    std::vector<JSONObject::Member> members{{"start", rawValue(progress.start)},
                                            {"answers", JSONValue::object(std::move(answers))},
                                            {"skipped", JSONValue(std::move(skipped))}};
    // Absent values are left out instead of written as null; decode reads both as nothing.
    if (progress.role)
        members.emplace_back("role", rawValue(*progress.role));
    if (progress.projectId)
        members.emplace_back("projectId", *progress.projectId);
    if (progress.taskId)
        members.emplace_back("taskId", *progress.taskId);
    return JSONValue::object(std::move(members));
}

} // namespace kestrove

std::size_t std::hash<kestrove::SetupProgress>::operator()(const kestrove::SetupProgress& progress) const
{
    kestrove::Hasher hasher;
    hasher.feedBytes(kestrove::rawValue(progress.start));
    hasher.feedBool(progress.role.has_value());
    if (progress.role)
        hasher.feedBytes(kestrove::rawValue(*progress.role));
    // The counts mark where answers end and skipped stops begin. Without them, one answer pair and
    // two skipped stops with the same two texts would feed the hasher alike.
    hasher.feed(progress.answers.size());
    for (const auto& [stop, answer] : progress.answers) {
        hasher.feedBytes(stop);
        hasher.feedBytes(answer);
    }
    hasher.feed(progress.skipped.size());
    for (const auto& stop : progress.skipped)
        hasher.feedBytes(stop);
    for (const auto& id : {progress.projectId, progress.taskId}) {
        // The flag tells the two numbers apart: without it, project 5 with no task would feed the
        // same as task 5 with no project.
        hasher.feedBool(id.has_value());
        if (id)
            hasher.feed(static_cast<std::uint64_t>(*id));
    }
    return static_cast<std::size_t>(hasher.result());
}
