#include "KestroveKit/Records/TaskField.h"

#include "KestroveKit/Records/CalendarDate.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "Platform/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <set>

namespace kestrove {
namespace {

std::string trimmedLower(std::string_view text) { return platform::lowercased(platform::trimmed(text)); }

} // namespace

bool TaskField::nameIsFree(std::string_view candidate, std::optional<std::int64_t> leaveOutId,
                           const std::vector<TaskField>& fields)
{
    const std::string wanted = trimmedLower(candidate);
    return std::none_of(fields.begin(), fields.end(), [&](const TaskField& field) {
        return field.id != leaveOutId && textEquals(platform::lowercased(field.name), wanted);
    });
}

std::optional<std::string> TaskField::matchingOption(std::string_view text) const
{
    const std::string wanted = trimmedLower(text);
    for (const std::string& option : options)
        if (textEquals(platform::lowercased(option), wanted))
            return option;
    return std::nullopt;
}

std::map<std::int64_t, std::int64_t> TaskField::usageCounts(const std::vector<TaskSummary>& tasks)
{
    std::map<std::int64_t, std::int64_t> counts;
    for (const TaskSummary& task : tasks)
        if (task.fields)
            for (const TaskFieldValue& value : *task.fields)
                if (value.isSet())
                    ++counts[value.fieldId];
    return counts;
}

bool TaskFieldValue::isSetValue(const JSONValue& value) noexcept
{
    if (value.isNull())
        return false;
    const std::string* text = value.asString();
    return !text || !text->empty();
}

JSONValue TaskFieldChange::jsonValue() const
{
    struct Visitor {
        JSONValue operator()(const Text& c) const { return JSONValue(c.value); }
        JSONValue operator()(const Number& c) const { return JSONValue(c.value); }
        JSONValue operator()(const Date& c) const { return JSONValue(c.value); }
        JSONValue operator()(const Option& c) const { return JSONValue(c.value); }
        JSONValue operator()(const Clear&) const { return JSONValue(); }
    };
    return std::visit(Visitor{}, change);
}

std::optional<JSONValue> TaskFieldChange::heldValue() const
{
    if (isClear())
        return std::nullopt;
    return jsonValue();
}

bool operator==(const TaskFieldChange& a, const TaskFieldChange& b)
{
    return a.change.index() == b.change.index() && a.jsonValue() == b.jsonValue();
}

void TaskFieldChange::feedHash(Hasher& hasher) const
{
    hasher.feed(change.index());
    jsonValue().feedHash(hasher);
}

JSONValue TaskFieldChanges::body() const
{
    JSONObject members;
    if (name)
        members.set("name", *name);
    if (options) {
        JSONValue::Array texts(options->begin(), options->end());
        members.set("options", JSONValue(std::move(texts)));
    }
    if (!renamedOptions.empty()) {
        std::vector<JSONObject::Member> renames;
        for (const auto& [from, to] : renamedOptions)
            renames.emplace_back(from, JSONValue(to));
        members.set("renamed_options", JSONValue(std::move(renames)));
    }
    if (position)
        members.set("position", *position);
    return JSONValue(std::move(members));
}

TaskFieldOptionsDraft TaskFieldOptionsDraft::make(const std::vector<std::string>& options)
{
    TaskFieldOptionsDraft draft;
    draft.initial = options;
    if (options.empty()) {
        draft.options.push_back(Option{0, std::nullopt, ""});
        draft.nextId = 1;
        return draft;
    }
    for (std::size_t i = 0; i < options.size(); ++i)
        draft.options.push_back(Option{static_cast<std::int64_t>(i), options[i], options[i]});
    draft.nextId = static_cast<std::int64_t>(options.size());
    return draft;
}

void TaskFieldOptionsDraft::add(std::string text)
{
    options.push_back(Option{nextId, std::nullopt, std::move(text)});
    ++nextId;
}

void TaskFieldOptionsDraft::remove(std::int64_t id)
{
    std::erase_if(options, [&](const Option& row) { return row.id == id; });
}

void TaskFieldOptionsDraft::rename(std::int64_t id, std::string_view text)
{
    const auto row = std::find_if(options.begin(), options.end(), [&](const Option& o) { return o.id == id; });
    if (row != options.end())
        row->name = platform::prefixCharacters(text, TaskField::maxOptionLength);
}

void TaskFieldOptionsDraft::move(std::int64_t id, std::int64_t offset)
{
    const auto row = std::find_if(options.begin(), options.end(), [&](const Option& o) { return o.id == id; });
    if (row == options.end())
        return;
    const auto from = static_cast<std::int64_t>(row - options.begin());
    const std::int64_t to = from + offset;
    if (to < 0 || to >= static_cast<std::int64_t>(options.size()))
        return;
    std::swap(options[static_cast<std::size_t>(from)], options[static_cast<std::size_t>(to)]);
}

std::vector<std::string> TaskFieldOptionsDraft::names() const
{
    std::vector<std::string> result;
    for (const Option& row : options)
        if (std::string name = platform::trimmed(row.name); !name.empty())
            result.push_back(std::move(name));
    return result;
}

std::map<std::string, std::string> TaskFieldOptionsDraft::renamedOptions() const
{
    std::map<std::string, std::string> renames;
    for (const Option& row : options) {
        if (!row.original)
            continue;
        std::string name = platform::trimmed(row.name);
        if (!name.empty() && name != *row.original)
            renames[*row.original] = std::move(name);
    }
    return renames;
}

std::vector<std::string> TaskFieldOptionsDraft::removedOptions() const
{
    std::set<std::string> kept;
    for (const Option& row : options)
        if (row.original && !platform::trimmed(row.name).empty())
            kept.insert(*row.original);
    std::vector<std::string> removed;
    for (const std::string& option : initial)
        if (!kept.contains(option))
            removed.push_back(option);
    return removed;
}

bool TaskFieldOptionsDraft::isChanged(const std::vector<std::string>& current) const
{
    return names() != current || !renamedOptions().empty();
}

std::optional<TaskFieldOptionsProblem> TaskFieldOptionsDraft::problem() const
{
    const std::vector<std::string> all = names();
    if (all.empty())
        return TaskFieldOptionsProblem::empty;
    if (all.size() > TaskField::maxOptions)
        return TaskFieldOptionsProblem::tooMany;
    std::vector<std::string> lowered;
    for (const std::string& name : all) {
        std::string low = platform::lowercased(name);
        for (const std::string& seen : lowered)
            if (textEquals(seen, low))
                return TaskFieldOptionsProblem::duplicate;
        lowered.push_back(std::move(low));
    }
    return std::nullopt;
}

namespace TaskFieldFormat {

std::string number(double value)
{
    const double rounded = std::round(value);
    if (rounded == value && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(rounded));
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), written.ptr);
}

std::optional<double> parseNumber(std::string_view text)
{
    std::string trimmedText = platform::trimmed(text);
    std::string_view rest = trimmedText;
    if (rest.empty())
        return std::nullopt;
    // The C reader takes a leading plus sign; from_chars takes only a minus.
    if (rest.front() == '+') {
        rest.remove_prefix(1);
        if (rest.empty() || rest.front() == '-' || rest.front() == '+')
            return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end != rest.data() + rest.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string text(const JSONValue& value, TaskFieldKind kind)
{
    static constexpr std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    switch (value.kind()) {
    case JSONValue::Kind::boolean: return *value.asBool() ? "Yes" : "No";
    case JSONValue::Kind::number: return number(*value.asNumber());
    case JSONValue::Kind::string: {
        const std::string& string = *value.asString();
        if (kind == TaskFieldKind::number) {
            if (const auto parsed = parseNumber(string))
                return number(*parsed);
        } else if (kind == TaskFieldKind::date) {
            if (const auto day = CalendarDate::fromText(string))
                return std::to_string(day->day) + " " + months[static_cast<std::size_t>(day->month - 1)] + " "
                     + std::to_string(day->year);
        }
        return string;
    }
    case JSONValue::Kind::array: {
        std::string joined;
        bool first = true;
        for (const JSONValue& element : *value.asArray()) {
            if (!first)
                joined += ", ";
            joined += text(element, kind);
            first = false;
        }
        return joined;
    }
    case JSONValue::Kind::object:
    case JSONValue::Kind::null: return "";
    }
    return "";
}

} // namespace TaskFieldFormat
} // namespace kestrove
