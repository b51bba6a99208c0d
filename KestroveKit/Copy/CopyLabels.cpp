/*
 * Builds the texts for labels and for Task images, in two namespaces that share no wording. Label
 * texts choose their form by how many labels, Tasks or defaults are involved, and colourName turns
 * a colour value into its display word. Image texts mostly wrap a file name or a reason supplied
 * by the caller, and a few reuse constants from the header. Nothing is stored between calls.
 */
#include "KestroveKit/Copy/CopyLabels.h"

namespace kestrove::Copy {

namespace Labels {

std::string filterTitle(const std::vector<std::string>& chosenNames)
{
    // Up to two names are spelled out in the order given; from three on only the number is shown,
    // as in "3 labels". Testing the size first is what makes front() and the indexes valid.
    switch (chosenNames.size()) {
    case 0:
        return std::string(allLabels);
    case 1:
        return chosenNames.front();
    case 2:
        return chosenNames[0] + " and " + chosenNames[1];
    default:
        return std::to_string(chosenNames.size()) + " labels";
    }
}

std::string labelNamed(std::string_view labelName)
{
    return "Label " + std::string(labelName);
}

std::string deleteTitle(std::string_view labelName)
{
    return "Delete the " + std::string(labelName) + " label?";
}

// Example: 2 Tasks, movesTo "Bug", both defaults and newDefault "Feature" give "2 Tasks move to
// Bug. Feature becomes the default for new Tasks and agents' Tasks." and then the Work History
// sentence. movesTo is not used when taskCount is 0, nor newDefault when no default passes on.
std::string deleteBody(int taskCount, std::string_view movesTo, const std::vector<std::string>& defaultsPassingOn,
                       std::string_view newDefault)
{
    std::string body;
    if (taskCount == 0)
        body = "No Tasks carry it.";
    else if (taskCount == 1)
        body = "1 Task moves to " + std::string(movesTo) + ".";
    else
        body = std::to_string(taskCount) + " Tasks move to " + std::string(movesTo) + ".";
    if (!defaultsPassingOn.empty()) {
        body += " " + std::string(newDefault) + " becomes the default for ";
        // The joiner goes before each entry but the first, which suits the one or two entries
        // expected; a third would read "a and b and c".
        for (std::size_t i = 0; i < defaultsPassingOn.size(); ++i) {
            if (i > 0)
                body += " and ";
            body += defaultsPassingOn[i];
        }
        body += ".";
    }
    return body + " Each change is recorded in Work History.";
}

std::string changedTo(std::string_view labelName)
{
    return "Label changed to " + std::string(labelName) + ".";
}

// The result is a view of a literal, so it stays valid after the call.
std::string_view colourName(RouteColour colour)
{
    switch (colour) {
    case RouteColour::red:
        return "Red";
    case RouteColour::orange:
        return "Orange";
    case RouteColour::yellow:
        return "Yellow";
    case RouteColour::lime:
        return "Lime";
    case RouteColour::green:
        return "Green";
    case RouteColour::blue:
        return "Blue";
    case RouteColour::purple:
        return "Purple";
    case RouteColour::brown:
        return "Brown";
    case RouteColour::shuttle:
        return "Dark grey";
    // grey and unknown share the fallback after the switch, which also catches values outside the
    // enumerators. With no default case, a compiler that checks switch coverage can point out a
    // newly added colour.
    case RouteColour::grey:
    case RouteColour::unknown:
        break;
    }
    return "Grey";
}

} // namespace Labels

namespace Images {

std::string notAnImage(std::string_view fileName)
{
    return std::string(fileName) + " isn't an image Kestrove can show. Use PNG, JPEG, GIF, WebP, HEIC or TIFF.";
}

std::string couldNotRead(std::string_view fileName, std::string_view reason)
{
    return std::string(fileName) + " could not be read. " + std::string(reason);
}

std::string couldNotOpen(std::string_view reason)
{
    return "Those images could not be opened. " + std::string(reason);
}

std::string removeNamed(std::string_view fileName)
{
    return "Remove " + std::string(fileName);
}

std::string didNotUpload(std::string_view fileName)
{
    return std::string(fileName) + " didn't upload. Remove it or add it again.";
}

std::string dropToAdd(std::string_view identifier)
{
    return "Drop to add to " + std::string(identifier);
}

std::string openNamed(std::string_view fileName)
{
    return "Open " + std::string(fileName);
}

std::string imageNamed(std::string_view fileName)
{
    return "Image " + std::string(fileName);
}

std::string removeImageNamed(std::string_view fileName)
{
    // Starts from the removeImage constant, so this text follows its wording, while removeNamed
    // has its own "Remove".
    return std::string(removeImage) + " " + std::string(fileName);
}

std::string uploadingNamed(std::string_view fileName)
{
    return std::string(fileName) + ", " + std::string(uploading);
}

std::string closeWithKey()
{
    return std::string(close) + " (Esc)";
}

std::string removeConfirm(std::string_view imageName)
{
    return "Remove " + std::string(imageName) + "?";
}

std::string position(int index, int count)
{
    // Widened before adding 1, so the largest int index does not overflow. The index is not
    // checked against count.
    return std::to_string(static_cast<long long>(index) + 1) + " of " + std::to_string(count);
}

std::string countLine(int count, std::string_view firstName)
{
    if (count == 1)
        return "Image " + std::string(firstName);
    // Used for 0 as well as for several, and firstName is added in either case.
    return std::to_string(count) + " images, first " + std::string(firstName);
}

} // namespace Images

} // namespace kestrove::Copy
