/*
 * Builds the short texts about a Task's code changes: commit counts, file counts and the areas
 * they touch. Counts stay in digits here, unlike the spelled numbers of numberWord. moreFiles
 * relies on areaPhrase to fit each area name into running text.
 */
#include "KestroveKit/Copy/CopyTimelineCode.h"

#include "Platform/Text.h"

namespace kestrove::Copy::Timeline::Code {

std::string commits(std::int64_t count, bool merged)
{
    std::string text = std::to_string(count) + (count == 1 ? " commit" : " commits");
    if (merged)
        text += " \u00B7 merged";
    return text;
}

std::string moreFiles(std::int64_t count, const std::vector<std::string>& areas)
{
    std::string text = std::to_string(count) + " more " + (count == 1 ? "file" : "files");
    if (areas.empty())
        return text;
    std::vector<std::string> phrases;
    for (const std::string& name : areas)
        phrases.push_back("the " + areaPhrase(name));
    // One area reads "in the billing"; several read "across the billing, the API docs and the
    // search", with no comma before "and".
    if (phrases.size() == 1)
        return text + " in " + phrases[0];
    text += " across " + phrases[0];
    for (std::size_t i = 1; i + 1 < phrases.size(); ++i)
        text += ", " + phrases[i];
    return text + " and " + phrases.back();
}

std::string allFiles(std::int64_t count)
{
    return "All " + std::to_string(count) + (count == 1 ? " file" : " files") + " \u2192";
}

std::string areaPhrase(std::string_view area)
{
    std::string_view first = area;
    const std::size_t start = area.find_first_not_of(' ');
    if (start != std::string_view::npos) {
        first = area.substr(start);
        first = first.substr(0, first.find(' '));
    }
    // An opening word that upper-casing leaves unchanged, such as "API", keeps its capitals. An
    // empty or blank name also returns here, so the decoding below has a character to read.
    if (first == "Mac" || platform::uppercased(first) == first)
        return std::string(area);
    // Lower-case the first character as a whole, so a name that opens with a non-ASCII
    // capital stays valid UTF-8.
    const std::size_t length = platform::decodeCharacter(area, 0).second;
    return platform::lowercased(area.substr(0, length)) + std::string(area.substr(length));
}

} // namespace kestrove::Copy::Timeline::Code
