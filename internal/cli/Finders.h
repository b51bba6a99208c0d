#pragma once

#include "internal/api/Project.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Choosing among a Project's records by what a person typed, and the small text rules of
// arguments. Every failure is a usageError; nothing asks at the terminal.
namespace kestrove::cli {

// The index of the name that `text` chooses: the first whose lower-cased form equals the trimmed,
// lower-cased text; else the only one containing it. Several give "%q matches %s. Say which %s.",
// none "There is no %s named %q. There is %s." or, without names, "There is no %s named %q.".
std::size_t pickIndex(std::string_view text, const std::vector<std::string>& names, std::string_view noun);

template <typename T, typename NameOf>
const T& pick(std::string_view text, const std::vector<T>& records, NameOf nameOf, std::string_view noun)
{
    std::vector<std::string> names;
    names.reserve(records.size());
    for (const auto& record : records) names.emplace_back(nameOf(record));
    return records[pickIndex(text, names, noun)];
}

// By name in any case; else by kind ("done", "todo", "doing" and the like fold into the five
// kinds), the kind's first stage by position; else pick by name.
const api::Stage& findStage(const api::Project& project, std::string_view text);
const api::Label& findLabel(const api::Project& project, std::string_view text);
// A Project without fields refuses with how a lead adds one.
const api::Field& findField(const api::Project& project, std::string_view text);
// By letter in any case, else pick by title.
const api::Deliverable& findDeliverable(const api::Project& project, std::string_view text);

// "on", "yes", "true" and "off", "no", "false" in any case; else "%s takes on or off.".
bool onOff(std::string_view flag, std::string_view value);
std::string orDash(std::string_view text, std::string_view standBy);

// "kv-12" becomes "KV-12"; a text not of that form is returned unchanged.
std::string normalizeTask(std::string_view text);
// "kv-12" gives "KV"; empty for a text not of the Task-reference form.
std::string projectOfTask(std::string_view text);
// The Task of a git branch named after one ("feature/kv-12-fix" gives "KV-12"), when its
// Project key equals `projectKey` in any case; else empty.
std::string taskOfBranch(std::string_view branch, std::string_view projectKey);

} // namespace kestrove::cli
