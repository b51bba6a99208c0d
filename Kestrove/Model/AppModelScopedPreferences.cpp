/*
 * Keeps view preferences and the morning brief's day marks apart for each scope, company and
 * account. Each entry is found through scopedDefaultsKey; without a current company and account
 * there is no key, so reads come back empty and writes do nothing. Folded categories, deliverable
 * filters and hidden columns are also held in the state under that same key. Their getters prefer
 * the held copy and fall back to the stored JSON, while their setters replace the held copy first
 * and then the stored one.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "KestroveKit/Design/MorningArrival.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/SnapshotCache.h"
#include "Platform/Calendar.h"

#include "Platform/NlohmannJSON.h"

#include <algorithm>
#include <charconv>

// Arrays and dictionaries are kept in the user defaults as JSON. A stored value of another
// shape reads as empty as a whole and is replaced by the next write.
namespace kestrove::app {

namespace {

using Json = nlohmann::json;
using IdMap = std::map<std::int64_t, std::int64_t>;

// These names are the first part of the stored keys. Changing one makes the values already saved
// under it unreachable.
constexpr std::string_view briefShownOn = "briefShownOn";
constexpr std::string_view briefArrivedOn = "briefArrivedOn";
constexpr std::string_view foldedCategoriesName = "foldedCategories";
constexpr std::string_view deliverableFiltersName = "deliverableFilters";
constexpr std::string_view scopedHiddenColumnsName = "hiddenColumns";

std::optional<Json> storedJSON(const QSettingsUserDefaults& defaults, std::string_view key)
{
    const auto bytes = defaults.data(key);
    if (!bytes) return std::nullopt;
    // The last argument turns parse exceptions off, so malformed bytes come back as a discarded
    // value and read the same as a missing entry.
    Json value = Json::parse(*bytes, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

void storeJSON(QSettingsUserDefaults& defaults, std::string_view key, const Json& value)
{
    defaults.setData(key, value.dump());
}

// Integers only: 3.0 or "3" is not one.
std::optional<std::vector<std::int64_t>> integers(const Json& value)
{
    if (!value.is_array()) return std::nullopt;
    std::vector<std::int64_t> ids;
    for (const auto& element : value) {
        // One element of another kind rejects the whole array: [4, "5"] gives nullopt, not 4
        // alone.
        if (!element.is_number_integer()) return std::nullopt;
        ids.push_back(element.get<std::int64_t>());
    }
    return ids;
}

// A decimal id: an optional sign, then digits only, within range.
std::optional<std::int64_t> decimalId(std::string_view text)
{
    // std::from_chars accepts a minus sign but no plus sign, so the plus is taken off first: "+12"
    // reads as 12.
    if (text.starts_with('+')) text.remove_prefix(1);
    const bool negative = text.starts_with('-');
    const auto digits = text.substr(negative ? 1 : 0);
    // A lone sign or an empty key leaves no digits and is refused here.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t id = 0;
    // The parse starts at the minus sign, not at the digits, so the sign counts towards the range.
    // A number too large for 64 bits sets the error and gives nullopt.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

// A dictionary whose every value reads with `read`, keyed by Project id; entries whose key is no
// id are left out.
template <class Value, class Read>
std::map<std::int64_t, Value> projectDictionary(const std::optional<Json>& stored, Read read)
{
    if (!stored || !stored->is_object()) return {};
    std::map<std::int64_t, Value> entries;
    for (const auto& [key, element] : stored->items()) {
        auto value = read(element);
        // The value is read before the key is checked, so one unreadable value empties the result
        // even under a key that is no id. With a reader for integers, {"4": 1, "x": 2} gives 4 to
        // 1, while {"4": 1, "x": "y"} gives nothing.
        if (!value) return {};
        if (const auto id = decimalId(key)) entries[*id] = std::move(*value);
    }
    return entries;
}

// An unordered set has no fixed iteration order; sorting gives the same stored text for the same
// ids.
std::vector<std::int64_t> sortedIds(const std::unordered_set<std::int64_t>& ids)
{
    std::vector<std::int64_t> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace

// Sample data has a scope of its own, so choices made there do not mix with those kept for a
// server.
std::string AppModel::scope() const
{
    return state_->isSample ? std::string("sample") : SnapshotCache::serverKey(state_->serverURL);
}

// Joins name, scope, company id and account id with dots: "hiddenColumns" for company 7 and
// account 12 in the sample gives "hiddenColumns.sample.7.12". The state's store must be set before
// this is called.
std::optional<std::string> AppModel::scopedDefaultsKey(std::string_view name) const
{
    const auto& company = state_->store->currentCompany();
    const auto& account = state_->store->account();
    if (!company || !account) return std::nullopt;
    return std::string(name) + "." + scope() + "." + std::to_string(company->id) + "." + std::to_string(account->id);
}

bool AppModel::briefShownToday() const
{
    const auto key = scopedDefaultsKey(briefShownOn);
    if (!key) return false;
    const auto& environment = state_->environment;
    const auto today = MorningArrival::dayKey(environment.wallClock->now(), environment.calendar());
    return environment.defaults->text(*key) == today;
}

// Marks the brief as shown today and returns today's key if its arrival is still due. The arrival
// mark is only read here, so further calls on the same day return the day again until that mark is
// written elsewhere.
std::optional<std::string> AppModel::briefArrivalDay()
{
    const auto shownKey = scopedDefaultsKey(briefShownOn);
    const auto arrivedKey = scopedDefaultsKey(briefArrivedOn);
    if (!shownKey || !arrivedKey) return std::nullopt;
    const auto& environment = state_->environment;
    const auto today = MorningArrival::dayKey(environment.wallClock->now(), environment.calendar());
    // Written before the checks below, so briefShownToday turns true for the sample and for guests
    // too, although they get no arrival.
    environment.defaults->setText(*shownKey, today);
    if (state_->isSample || isGuest()) return std::nullopt;
    if (environment.defaults->text(*arrivedKey) == today) return std::nullopt;
    return today;
}

std::set<std::int64_t> AppModel::foldedCategories() const
{
    const auto key = scopedDefaultsKey(foldedCategoriesName);
    if (!key) return {};
    // A held set wins even when it is empty; unfolding the last category therefore does not bring
    // back an older stored value.
    if (const auto held = state_->foldedByCompany.find(*key); held != state_->foldedByCompany.end())
        return held->second;
    const auto stored = storedJSON(*state_->environment.defaults, *key);
    const auto ids = stored ? integers(*stored) : std::nullopt;
    return ids ? std::set<std::int64_t>(ids->begin(), ids->end()) : std::set<std::int64_t>{};
}

void AppModel::setFoldedCategories(std::set<std::int64_t> categoryIds)
{
    const auto key = scopedDefaultsKey(foldedCategoriesName);
    if (!key) return;
    // The held copy is replaced first because foldedCategories reads it before the defaults.
    editFoldedByCompany([&](auto& folded) { folded[*key] = categoryIds; });
    storeJSON(*state_->environment.defaults, *key, Json(std::vector<std::int64_t>(categoryIds.begin(), categoryIds.end())));
}

std::map<std::int64_t, std::int64_t> AppModel::deliverableFilters() const
{
    const auto key = scopedDefaultsKey(deliverableFiltersName);
    if (!key) return {};
    if (const auto held = state_->deliverablesByPerson.find(*key); held != state_->deliverablesByPerson.end())
        return held->second;
    return projectDictionary<std::int64_t>(storedJSON(*state_->environment.defaults, *key),
                                           [](const Json& value) -> std::optional<std::int64_t> {
                                               if (!value.is_number_integer()) return std::nullopt;
                                               return value.get<std::int64_t>();
                                           });
}

void AppModel::setDeliverableFilter(std::optional<std::int64_t> deliverableId, std::int64_t projectId)
{
    const auto key = scopedDefaultsKey(deliverableFiltersName);
    if (!key) return;
    // The stored value is one dictionary for all Projects, so the change is made on the full map;
    // starting from an empty one would lose the other Projects' filters.
    auto filters = deliverableFilters();
    if (deliverableId)
        filters[projectId] = *deliverableId;
    else
        filters.erase(projectId);
    editDeliverablesByPerson([&](auto& byPerson) { byPerson[*key] = filters; });
    Json stored = Json::object();
    // JSON object keys are strings, so the id is written as decimal text, which decimalId reads
    // back.
    for (const auto& [project, deliverable] : filters) stored[std::to_string(project)] = deliverable;
    storeJSON(*state_->environment.defaults, *key, stored);
}

// A filter counts only while its deliverable is still in the Project. With 9 kept for a Project
// whose deliverables are 7 and 8, this returns nullopt, and the kept entry stays as it is.
std::optional<std::int64_t> AppModel::deliverableFilter(const ProjectDetail& project) const
{
    const auto filters = deliverableFilters();
    const auto entry = filters.find(project.id);
    if (entry == filters.end()) return std::nullopt;
    const bool exists = std::any_of(project.deliverables.begin(), project.deliverables.end(),
                                    [&](const Deliverable& deliverable) { return deliverable.id == entry->second; });
    return exists ? std::optional(entry->second) : std::nullopt;
}

std::map<std::int64_t, HiddenColumns> AppModel::hiddenColumnsMap() const
{
    const auto key = scopedDefaultsKey(scopedHiddenColumnsName);
    if (!key) return {};
    if (const auto held = state_->hiddenColumnsByPerson.find(*key); held != state_->hiddenColumnsByPerson.end())
        return held->second;
    return projectDictionary<HiddenColumns>(storedJSON(*state_->environment.defaults, *key),
                                            [](const Json& value) -> std::optional<HiddenColumns> {
                                                // An element that is not an array of integers gives
                                                // nullopt, which makes projectDictionary drop the
                                                // whole map.
                                                const auto ids = integers(value);
                                                if (!ids) return std::nullopt;
                                                return HiddenColumns{{ids->begin(), ids->end()}};
                                            });
}

// Gathers up to three candidates, the outbox's pending set, the Project's own hidden ids and the
// locally kept set, and lets HiddenColumns::resolve choose between them. The flag passed along is
// false for the sample.
std::vector<std::int64_t> AppModel::hiddenColumns(const ProjectDetail& project) const
{
    std::optional<HiddenColumns> showing;
    if (const auto outbox = state_->hiddenColumnsOutboxes.find(project.id);
        outbox != state_->hiddenColumnsOutboxes.end())
        showing = outbox->second.showing;
    std::optional<HiddenColumns> local;
    const auto stored = hiddenColumnsMap();
    if (const auto entry = stored.find(project.id); entry != stored.end()) local = entry->second;
    const auto hidden = HiddenColumns::resolve(showing, project.hiddenStageIds, !state_->isSample, local);
    // Walking the sorted stages puts the ids in stage order and drops ids the Project no longer
    // has: hidden 3, 5 and 8 with stages in the order 5, 3, 6 gives 5, 3.
    std::vector<std::int64_t> ids;
    for (const auto& stage : project.sortedStages())
        if (hidden.stageIds.contains(stage.id)) ids.push_back(stage.id);
    return ids;
}

void AppModel::saveHiddenColumns(const std::vector<std::int64_t>& stageIds, std::int64_t projectId)
{
    const auto key = scopedDefaultsKey(scopedHiddenColumnsName);
    if (!key) return;
    auto columns = hiddenColumnsMap();
    // An empty list removes the entry instead of keeping an empty set, so hiddenColumns then finds
    // no local choice for this Project.
    if (stageIds.empty())
        columns.erase(projectId);
    else
        columns[projectId] = HiddenColumns{{stageIds.begin(), stageIds.end()}};
    editHiddenColumnsByPerson([&](auto& byPerson) { byPerson[*key] = columns; });
    Json stored = Json::object();
    for (const auto& [project, hidden] : columns) stored[std::to_string(project)] = sortedIds(hidden.stageIds);
    storeJSON(*state_->environment.defaults, *key, stored);
}

} // namespace kestrove::app
