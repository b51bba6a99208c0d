/*
 * Decides which Tasks pass the Project screen's filter, and converts that filter to and from its
 * stored text. Reading goes from the parser through plainTree to JSONCoding's decode; writing goes
 * through encode to writeJSON. The three admits functions each test one condition and let every
 * Task through while that condition is unset, so a default filter hides nothing. Label matching
 * relies on lower-cased names on both sides: toggleLabel lower-cases what it stores, and
 * activeLabels and admitsLabel lower-case the names they compare with it.
 */
#include "KestroveKit/Records/TaskViewFilter.h"

#include "Platform/Text.h"

#include "Platform/NlohmannJSON.h"

#include <algorithm>

namespace kestrove {
namespace {

bool containsText(const std::set<std::string>& texts, std::string_view text)
{
    // A linear scan, because textEquals decides membership here and not the set's own ordering.
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& member) { return textEquals(member, text); });
}

// Stored data is read as it was written: keys are not converted, unlike the server's answers.
JSONValue plainTree(const nlohmann::json& json)
{
    switch (json.type()) {
    case nlohmann::json::value_t::boolean: return JSONValue(json.get<bool>());
    // Every number becomes a double, which is exact for integers only up to 2^53; none of the
    // filter's three keys holds a number.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return JSONValue(json.get<double>());
    case nlohmann::json::value_t::string: return JSONValue(json.get<std::string>());
    case nlohmann::json::value_t::array: {
        JSONValue::Array elements;
        for (const auto& element : json)
            elements.push_back(plainTree(element));
        return JSONValue(std::move(elements));
    }
    case nlohmann::json::value_t::object: {
        std::vector<JSONObject::Member> members;
        for (const auto& [key, member] : json.items())
            members.emplace_back(key, plainTree(member));
        return JSONValue(std::move(members));
    }
    default: return JSONValue();
    }
}

// Null stands for both a missing key and a JSON null. The pointer is for use while the decoded
// tree is still alive.
const JSONValue::Array* arrayOrNothing(const JSONObject& object, std::string_view key, const CodingPath& path)
{
    const JSONValue* value = object.find(key);
    if (!value || value->isNull())
        return nullptr;
    const CodingPath keyPath(path, key);
    return &coding::decodeArray(*value, keyPath);
}

} // namespace

TaskViewFilter JSONCoding<TaskViewFilter>::decode(const JSONValue& value, const CodingPath& path)
{
    const JSONObject& object = coding::decodeObject(value, path);
    TaskViewFilter filter;
    if (const JSONValue::Array* statuses = arrayOrNothing(object, "statuses", path)) {
        const CodingPath listPath(path, "statuses");
        for (std::size_t i = 0; i < statuses->size(); ++i) {
            const CodingPath elementPath(listPath, i);
            const auto category = coding::decodeValue<StageCategory>((*statuses)[i], elementPath);
            // If every stored word is unknown the set stays empty, which admits all categories
            // instead of hiding every Task.
            if (category != StageCategory::unknown)
                filter.statuses.insert(category);
        }
    }
    if (const JSONValue* onlyMine = object.find("onlyMine"); onlyMine && !onlyMine->isNull()) {
        const CodingPath keyPath(path, "onlyMine");
        filter.onlyMine = coding::decodeBool(*onlyMine, keyPath);
    }
    if (const JSONValue::Array* labels = arrayOrNothing(object, "labels", path)) {
        const CodingPath listPath(path, "labels");
        for (std::size_t i = 0; i < labels->size(); ++i) {
            const CodingPath elementPath(listPath, i);
            // Taken as stored, without lower-casing; duplicates collapse in the set.
            filter.labels.insert(coding::decodeString((*labels)[i], elementPath));
        }
    }
    return filter;
}

// Both sets iterate in sorted order, so equal filters give the same lists whatever order their
// entries were toggled in.
JSONValue JSONCoding<TaskViewFilter>::encode(const TaskViewFilter& filter)
{
    JSONValue::Array statuses;
    for (StageCategory category : filter.statuses)
        statuses.emplace_back(rawValue(category));
    JSONValue::Array labels(filter.labels.begin(), filter.labels.end());
    return JSONValue::object({{"statuses", JSONValue(std::move(statuses))},
                              {"onlyMine", filter.onlyMine},
                              {"labels", JSONValue(std::move(labels))}});
}

void JSONCoding<TaskViewFilter>::feedHash(Hasher& hasher, const TaskViewFilter& filter)
{
    // Each size goes in ahead of its elements, so where one list ends is part of the hash. What is
    // fed must stay in step with operator==, or equal filters could hash differently.
    hasher.feed(filter.statuses.size());
    for (StageCategory category : filter.statuses)
        hasher.feedBytes(rawValue(category));
    hasher.feedBool(filter.onlyMine);
    hasher.feed(filter.labels.size());
    for (const std::string& label : filter.labels)
        feedText(hasher, label);
}

TaskViewFilter TaskViewFilter::fromStoredData(const std::optional<std::string>& data)
{
    if (!data)
        return {};
    // The last argument turns parse exceptions off; malformed text comes back as a discarded value
    // instead.
    const nlohmann::json json = nlohmann::json::parse(*data, nullptr, false);
    if (json.is_discarded())
        return {};
    // Valid JSON can still have the wrong shape, such as a text under "onlyMine", and that
    // surfaces as an exception from decoding.
    try {
        return decodeRecord<TaskViewFilter>(plainTree(json));
    } catch (const JSONDecodingError&) {
        return {};
    }
}

std::string TaskViewFilter::storedData() const
{
    try {
        return writeJSON(encodeRecord(*this));
    } catch (const JSONEncodingError&) {
        return {};
    }
}

void TaskViewFilter::toggleStatus(StageCategory category)
{
    // erase returns how many entries it removed: 0 means the category was off, so it is switched
    // on.
    if (!statuses.erase(category))
        statuses.insert(category);
}

void TaskViewFilter::toggleLabel(std::string_view name)
{
    std::string lowered = platform::lowercased(name);
    if (!labels.erase(lowered))
        labels.insert(std::move(lowered));
}

std::set<std::string> TaskViewFilter::activeLabels(const std::vector<TaskLabel>& projectLabels) const
{
    // With filter labels "bug" and "ui" and Project labels "Bug" and "Docs", the result is "bug";
    // "ui" stays in the filter for other Projects.
    std::set<std::string> names;
    for (const TaskLabel& label : projectLabels)
        names.insert(platform::lowercased(label.name));
    std::set<std::string> active;
    for (const std::string& label : labels)
        if (containsText(names, label))
            active.insert(label);
    return active;
}

bool TaskViewFilter::admitsStatus(const TaskSummary& task) const
{
    return statuses.empty() || statuses.contains(task.stage.category);
}

bool TaskViewFilter::admitsOwner(const TaskSummary& task, std::optional<std::int64_t> personId,
                                 bool personIsGuest) const
{
    // Without a known person there is nobody to match, so the condition is passed over instead of
    // hiding everything.
    if (!onlyMine || !personId)
        return true;
    // For a guest, owning the Task does not count, and a Task without capturedBy is hidden.
    if (personIsGuest)
        return task.capturedBy && task.capturedBy->id == *personId;
    return task.primaryOwner.id == *personId || (task.executionOwner && task.executionOwner->id == *personId);
}

bool TaskViewFilter::admitsLabel(const TaskSummary& task, const std::vector<TaskLabel>& projectLabels) const
{
    // Without label conditions nothing is hidden, and the Project's labels are not read for each Task.
    if (labels.empty() || !task.label)
        return true;
    const std::set<std::string> active = activeLabels(projectLabels);
    // An empty `active` means none of the filter's labels exist in this Project, so its Tasks all
    // stay visible.
    return active.empty() || containsText(active, platform::lowercased(task.label->name));
}

std::map<StageCategory, std::int64_t> TaskViewFilter::categoryCounts(const std::vector<TaskSummary>& tasks)
{
    std::map<StageCategory, std::int64_t> counts;
    // A new entry starts at 0 before the increment, so each stored count is at least 1; stages of
    // unknown category are counted under that key.
    for (const TaskSummary& task : tasks)
        ++counts[task.stage.category];
    return counts;
}

} // namespace kestrove
