#pragma once

// The decisions of the sheets that edit a Project's brief (its texts, a new Deliverable, its stage
// names) and of the Deliverable row: plain functions of what the sheets hold.

#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Records/Deliverable.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/Stage.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

// Every sheet's primary button.
struct BriefSheetButton {
    std::string text;
    bool enabled = false;
    friend bool operator==(const BriefSheetButton&, const BriefSheetButton&) = default;
};

// ---- A text of the Project (its brief or completion criteria)
// Enabled once the text differs from the one the sheet opened with, before any trimming.
BriefSheetButton briefTextButton(std::string_view text, std::string_view initial, bool saving);
// What is saved: the text without white space or line breaks at its ends.
std::string briefTextToSave(std::string_view text);

// ---- A new Deliverable
// Upper-cased, only letters and numbers, the first two of them.
std::string filteredDeliverableLetter(std::string_view typed);
// One or two ASCII capitals or digits.
bool isValidDeliverableLetter(std::string_view letter);
// The Project's members who may own a Deliverable: all but guests, in the Project's order.
std::vector<Person> possibleDeliverableOwners(const ProjectDetail& project);
// The signed-in person when they may own it, else the first who may, else none.
std::optional<std::int64_t> defaultDeliverableOwner(const ProjectDetail& project, std::optional<std::int64_t> accountId);

struct NewDeliverableDraft {
    std::string title;
    std::string letter;
    std::string description;
    std::optional<std::int64_t> owner;
    bool saving = false;
};
// The draft a sheet opens with: the next free letter and the default owner.
NewDeliverableDraft newDeliverableDraft(const ProjectDetail& project, std::optional<std::int64_t> accountId);

struct NewDeliverableFace {
    // The letter in the heading's bullet: "?" while it is not valid.
    std::string bulletLetter;
    BriefSheetButton button;
    // The owner picker's text: the chosen person's name; empty with none.
    std::string ownerText;
    friend bool operator==(const NewDeliverableFace&, const NewDeliverableFace&) = default;
};
NewDeliverableFace newDeliverableFace(const NewDeliverableDraft& draft, const ProjectDetail& project);
// The body sent: trimmed title, the letter, a trimmed description only when one is left, the owner.
DeliverableChanges newDeliverableChanges(const NewDeliverableDraft& draft);
// "Deliverable C · Launch site added."
std::string newDeliverableMessage(const NewDeliverableDraft& draft);

// ---- Stage names
struct StageRename {
    Stage stage;
    std::string name;
    friend bool operator==(const StageRename&, const StageRename&) = default;
};
// In board order: each stage whose edited name, trimmed of spaces and tabs, is neither empty nor
// its current name.
std::vector<StageRename> stageRenames(const std::vector<Stage>& boardOrder, const std::map<std::int64_t, std::string>& names);
BriefSheetButton stageNamesButton(const std::vector<StageRename>& renames, bool saving);

// ---- A Deliverable in a list
struct DeliverableRowFace {
    std::string letter;
    std::string title;
    std::string taskCount;
    // None when there is no description or it is empty.
    std::optional<std::string> description;
    std::string ownerLine;
    // What a screen reader reads for the whole row.
    std::string accessibleText;
    friend bool operator==(const DeliverableRowFace&, const DeliverableRowFace&) = default;
};
DeliverableRowFace deliverableRowFace(const Deliverable& deliverable);

} // namespace kestrove::app
