/*
 * Builds the source reader's sentences that carry a number, a reference or a state, while the
 * fixed texts stand in the header. copyReference and passageAccessibleName both go through
 * spokenReference, so the paragraph mark is worded alike in the menu and in a passage's name. The
 * confirmations further down keep the reference as written.
 */
#include "KestroveKit/Copy/CopySourceReader.h"

#include "Platform/Text.h"

namespace kestrove::Copy::SourceReader {

std::string earlierVersionNote(std::int64_t currentNumber)
{
    return "The cited passage is in an earlier version. This is v" + std::to_string(currentNumber) +
           ", the current text.";
}

std::string copyReference(std::string_view reference)
{
    // A menu is heard as it shows: its mark is shown as the word a screen reader says.
    return "Copy reference " + spokenReference(reference);
}

std::string spokenReference(std::string_view reference)
{
    // The mark takes two bytes in UTF-8, so it is compared and skipped by its size, not as one
    // char.
    static constexpr std::string_view mark = "\u00B6";
    std::string spoken;
    for (std::size_t at = 0; at < reference.size();) {
        // Near the end substr gives a shorter piece, which cannot equal the mark, so the last
        // bytes are copied as they are.
        if (reference.substr(at, mark.size()) != mark) {
            spoken += reference[at++];
            continue;
        }
        at += mark.size();
        // The word brings its own space, so one blank after the mark is dropped: "¶1" and "¶ 1"
        // both become "paragraph 1".
        if (at < reference.size() && reference[at] == ' ') ++at;
        spoken += "paragraph ";
    }
    return spoken;
}

std::string passageAccessibleName(std::string_view reference, std::string_view locator)
{
    std::string name = "Passage " + spokenReference(reference);
    if (!locator.empty()) name += ", " + std::string(locator);
    return name;
}

std::string versionFacts(std::int64_t passageCount, std::string_view fileOrFormat)
{
    return std::to_string(passageCount) + (passageCount == 1 ? " passage" : " passages") + " \u00B7 " +
           std::string(fileOrFormat);
}

std::string addVersionNumbered(std::int64_t number)
{
    return std::string(addVersion) + " " + std::to_string(number);
}

std::string authoritySet(std::string_view reference, std::string_view authorityLabel)
{
    // Only the label is lowercased, as it stands mid-sentence; the reference keeps its capitals.
    return std::string(reference) + " is now " + platform::lowercased(authorityLabel) + ".";
}

std::string aiAccessSet(std::string_view reference, bool aiMayRead)
{
    if (aiMayRead) return "AI may read " + std::string(reference) + ".";
    return std::string(reference) + " is excluded from AI.";
}

std::string sharingSet(std::string_view reference, bool shareable)
{
    return std::string(reference) + (shareable ? " may be shared with the client." : " stays internal.");
}

std::string archiveSet(std::string_view reference, bool archived)
{
    return std::string(reference) + (archived ? " archived. Citations to it still open." : " restored.");
}

} // namespace kestrove::Copy::SourceReader
