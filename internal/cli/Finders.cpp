/*
 * Turns what a person typed into a Project's records and into Task references. Some lookups first
 * try a shortcut, such as a stage's kind or a Deliverable's letter, then hand the text to pick,
 * which gathers the names and lets pickIndex choose one or throw a usageError. The records come
 * back as references into the Project passed in, so that Project must outlive them. The
 * Task-reference functions do not throw on a mismatch: they answer with the unchanged text or with
 * an empty one.
 */
#include "internal/cli/Finders.h"

#include "internal/cli/Errors.h"
#include "internal/ui/Text.h"

#include "Platform/Text.h"

#include <re2/re2.h>

#include <algorithm>

namespace kestrove::cli {

namespace {

const RE2& taskReferenceForm()
{
    // Compiled on first use and shared from then on. The key is a letter and one to five more
    // letters or digits, so "kv-12" fits and "k-12" does not.
    static const RE2 form("(?i)^[a-z][a-z0-9]{1,5}-\\d+$");
    return form;
}

const RE2& branchForm()
{
    // The key must open a path segment and the number must end at a hyphen or at the end of the
    // name: "feature/kv-12-fix" gives "kv" and "12", "feature/kv-12fix" gives nothing.
    static const RE2 form("(?i)(?:^|/)([a-z][a-z0-9]{1,5})-(\\d+)(?:-|$)");
    return form;
}

std::string asciiUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string folded(std::string_view text)
{
    return platform::lowercased(platform::trimmed(text));
}

// A stage kind as people say it: "In progress", "in-progress", "doing" and "started" are all
// "in_progress".
std::string stageKind(std::string_view text)
{
    std::string kind = folded(text);
    // Each separator becomes its own underscore, so two spaces inside "in  progress" give two and
    // the word no longer equals "in_progress".
    std::replace_if(kind.begin(), kind.end(), [](char c) { return c == '-' || c == ' ' || c == '\t'; }, '_');
    if (kind == "done" || kind == "completed") return "complete";
    if (kind == "todo") return "backlog";
    if (kind == "doing" || kind == "started" || kind == "progress") return "in_progress";
    return kind;
}

} // namespace

std::size_t pickIndex(std::string_view text, const std::vector<std::string>& names, std::string_view noun)
{
    const std::string wanted = folded(text);
    std::vector<std::size_t> containing;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = platform::lowercased(names[i]);
        // An equal name wins even after partial matches were noted: with "Bug report" and "Bug",
        // the text "bug" picks index 1.
        if (name == wanted) return i;
        if (name.find(wanted) != std::string::npos) containing.push_back(i);
    }
    if (containing.size() == 1) return containing.front();
    if (containing.size() > 1) {
        std::vector<std::string> matching;
        for (std::size_t i : containing) matching.push_back(names[i]);
        throw usagef("%q matches %s. Say which %s.", text, ui::List(matching), noun);
    }
    if (names.empty()) throw usagef("There is no %s named %q.", noun, text);
    throw usagef("There is no %s named %q. There is %s.", noun, text, ui::List(names));
}

const api::Stage& findStage(const api::Project& project, std::string_view text)
{
    const std::string name = folded(text);
    for (const auto& stage : project.stages) {
        // Names are tried before kinds, so a stage named "Doing" is found by that word whatever
        // its category.
        if (platform::lowercased(stage.name) == name) return stage;
    }
    const std::string kind = stageKind(text);
    const api::Stage* first = nullptr;
    for (const auto& stage : project.stages) {
        // The strict comparison keeps the earlier stage in the list when two share a position.
        if (stage.category == kind && (!first || stage.position < first->position)) first = &stage;
    }
    if (first) return *first;
    return pick(text, project.stages, [](const api::Stage& stage) { return stage.name; }, "stage in " + project.name);
}

const api::Label& findLabel(const api::Project& project, std::string_view text)
{
    return pick(text, project.labels, [](const api::Label& label) { return label.name; }, "label in " + project.name);
}

const api::Field& findField(const api::Project& project, std::string_view text)
{
    // Tested before pick, whose message for an empty list would not say how to add a field.
    if (project.fields.empty()) {
        throw usagef("%s has no fields yet. A Project lead adds them with: kestrove project field add NAME --kind KIND",
                     project.name);
    }
    return pick(text, project.fields, [](const api::Field& field) { return field.name; }, "field in " + project.name);
}

const api::Deliverable& findDeliverable(const api::Project& project, std::string_view text)
{
    const std::string letter = folded(text);
    for (const auto& deliverable : project.deliverables) {
        // Records without a letter are passed over, or a blank text would equal their empty
        // letter.
        if (!deliverable.letter.empty() && platform::lowercased(deliverable.letter) == letter) return deliverable;
    }
    return pick(text, project.deliverables, [](const api::Deliverable& deliverable) { return deliverable.title; },
                "Deliverable in " + project.name);
}

bool onOff(std::string_view flag, std::string_view value)
{
    const std::string word = platform::lowercased(value);
    if (word == "on" || word == "yes" || word == "true") return true;
    if (word == "off" || word == "no" || word == "false") return false;
    throw usagef("%s takes on or off.", flag);
}

std::string orDash(std::string_view text, std::string_view standBy)
{
    return std::string(text.empty() ? standBy : text);
}

std::string normalizeTask(std::string_view text)
{
    if (RE2::FullMatch(text, taskReferenceForm())) return asciiUpper(text);
    return std::string(text);
}

std::string projectOfTask(std::string_view text)
{
    if (!RE2::FullMatch(text, taskReferenceForm())) return {};
    // The form allows a single hyphen, so the text before the last one is the whole key.
    return asciiUpper(text.substr(0, text.rfind('-')));
}

std::string taskOfBranch(std::string_view branch, std::string_view projectKey)
{
    std::string key;
    std::string number;
    if (!RE2::PartialMatch(branch, branchForm(), &key, &number)) return {};
    // The form alone would read "fix/utf-8-names" as the Task "UTF-8"; comparing keys drops it
    // unless the Project has that key.
    if (projectKey.empty() || asciiUpper(key) != platform::uppercased(projectKey)) return {};
    return asciiUpper(key) + "-" + number;
}

} // namespace kestrove::cli
