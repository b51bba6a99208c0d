/*
 * Turns what the brief sheets hold into what they show and send, without touching a widget. One
 * group of functions decides each primary button's words and whether it can be pressed; another
 * turns raw input into the values that are saved. A new Deliverable goes through a draft:
 * newDeliverableDraft fills it, newDeliverableFace is worked out from it after each change, and
 * newDeliverableChanges and newDeliverableMessage read it when the save starts. Nothing is kept
 * between calls, so the same arguments lead to the same decision.
 */
#include "Kestrove/Brief/ProjectBriefSheetModels.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Copy/CopyProjectBrief.h"
#include "Platform/Text.h"

#include <QStringList>

#include <algorithm>

namespace kestrove::app {

namespace PB = Copy::ProjectBrief;

BriefSheetButton briefTextButton(std::string_view text, std::string_view initial, bool saving)
{
    // An emptied text also differs from the initial one, so a text can be cleared and saved.
    return {std::string(saving ? PB::saving : PB::save), !saving && text != initial};
}

std::string briefTextToSave(std::string_view text)
{
    return platform::trimmed(text, platform::WhiteSpace::unicode);
}

std::string filteredDeliverableLetter(std::string_view typed)
{
    // Upper-casing comes before the count, so the limit of two applies to the characters that are
    // kept, even where upper-casing lengthens the text.
    const std::string upper = platform::uppercased(typed);
    std::string kept;
    int count = 0;
    std::string_view rest = upper;
    // Character by character as the user sees them, judged by their first code point.
    while (!rest.empty() && count < 2) {
        const std::string character = platform::prefixCharacters(rest, 1);
        // An empty prefix would take nothing off rest, and the loop would never end.
        if (character.empty()) break;
        rest.remove_prefix(character.size());
        const char32_t first = platform::decodeCharacter(character, 0).first;
        // Typing "a-1b" keeps A, skips the dash, keeps 1 and stops there, giving "A1". A letter
        // outside ASCII can pass here and still be refused by isValidDeliverableLetter.
        if (platform::isLetterOrNumber(first) || platform::isNumeric(first)) {
            kept += character;
            ++count;
        }
    }
    return kept;
}

bool isValidDeliverableLetter(std::string_view letter)
{
    // The size is in bytes: a two-byte "É" gets past this line and is turned away by the range
    // test below.
    if (letter.empty() || letter.size() > 2) return false;
    return std::all_of(letter.begin(), letter.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

std::vector<Person> possibleDeliverableOwners(const ProjectDetail& project)
{
    std::vector<Person> owners;
    for (const auto& member : project.members)
        if (member.role != ProjectRole::guest) owners.push_back(member.user);
    return owners;
}

std::optional<std::int64_t> defaultDeliverableOwner(const ProjectDetail& project, std::optional<std::int64_t> accountId)
{
    // Taken from the list the picker offers, so the default can be found there. With members 7
    // (guest), 9 and 4, account 7 gets 9 and account 4 gets 4.
    const auto owners = possibleDeliverableOwners(project);
    if (accountId &&
        std::any_of(owners.begin(), owners.end(), [&](const Person& person) { return person.id == *accountId; }))
        return accountId;
    if (!owners.empty()) return owners.front().id;
    return std::nullopt;
}

NewDeliverableDraft newDeliverableDraft(const ProjectDetail& project, std::optional<std::int64_t> accountId)
{
    std::vector<std::string> used;
    for (const auto& deliverable : project.deliverables) used.push_back(deliverable.letter);
    NewDeliverableDraft draft;
    draft.letter = PB::nextLetter(used);
    draft.owner = defaultDeliverableOwner(project, accountId);
    return draft;
}

NewDeliverableFace newDeliverableFace(const NewDeliverableDraft& draft, const ProjectDetail& project)
{
    NewDeliverableFace face;
    const bool valid = isValidDeliverableLetter(draft.letter);
    // Only the face shows "?"; the draft keeps the letter as typed.
    face.bulletLetter = valid ? draft.letter : "?";
    const bool titled = !platform::trimmed(draft.title, platform::WhiteSpace::unicode).empty();
    face.button = {std::string(draft.saving ? PB::adding : PB::addDeliverableButton), !draft.saving && titled && valid};
    // An owner who is not among the possible ones leaves ownerText empty.
    if (draft.owner) {
        for (const auto& owner : possibleDeliverableOwners(project))
            if (owner.id == *draft.owner) face.ownerText = owner.name;
    }
    return face;
}

DeliverableChanges newDeliverableChanges(const NewDeliverableDraft& draft)
{
    DeliverableChanges changes;
    changes.title = platform::trimmed(draft.title, platform::WhiteSpace::unicode);
    // The letter is not checked here: BriefFormSheet::commit goes ahead only while the button is
    // enabled, which needs a valid one.
    changes.letter = draft.letter;
    auto description = platform::trimmed(draft.description, platform::WhiteSpace::unicode);
    if (!description.empty()) changes.description = std::move(description);
    changes.primaryOwnerId = draft.owner;
    return changes;
}

std::string newDeliverableMessage(const NewDeliverableDraft& draft)
{
    return PB::deliverableAdded(draft.letter, platform::trimmed(draft.title, platform::WhiteSpace::unicode));
}

std::vector<StageRename> stageRenames(const std::vector<Stage>& boardOrder, const std::map<std::int64_t, std::string>& names)
{
    std::vector<StageRename> renames;
    for (const auto& stage : boardOrder) {
        const auto edited = names.find(stage.id);
        // Spaces and tabs only: a line break typed into the name stays part of it.
        auto name = platform::trimmed(edited == names.end() ? stage.name : edited->second,
                                      platform::WhiteSpace::horizontal);
        // For a stage named "Doing", " Doing " trims back to the same name and an emptied field to
        // nothing, so neither is sent; "Done" is.
        if (!name.empty() && name != stage.name) renames.push_back({stage, std::move(name)});
    }
    return renames;
}

BriefSheetButton stageNamesButton(const std::vector<StageRename>& renames, bool saving)
{
    return {std::string(saving ? PB::saving : PB::save), !saving && !renames.empty()};
}

DeliverableRowFace deliverableRowFace(const Deliverable& deliverable)
{
    DeliverableRowFace face;
    face.letter = deliverable.letter;
    face.title = deliverable.title;
    face.taskCount = PB::taskCountLine(deliverable.taskCount);
    // An empty description is dropped here, so the spoken text below gets no blank part between
    // two commas.
    if (deliverable.description && !deliverable.description->empty()) face.description = deliverable.description;
    face.ownerLine = PB::primaryOwner(deliverable.primaryOwner.name);
    // A description ending in its own stop is followed by a space alone: "trains. Primary Owner".
    QStringList spoken{QString::fromStdString("Deliverable " + face.letter), QString::fromStdString(face.title),
                       QString::fromStdString(face.taskCount)};
    if (face.description) spoken << QString::fromStdString(*face.description);
    spoken << QString::fromStdString(face.ownerLine);
    face.accessibleText = joinSpoken(spoken, QStringLiteral(", ")).toStdString();
    return face;
}

} // namespace kestrove::app
