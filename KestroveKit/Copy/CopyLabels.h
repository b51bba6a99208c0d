#pragma once

#include "KestroveKit/Records/SharedEnums.h"

#include <string>
#include <string_view>
#include <vector>

// Texts of a Project's labels: the label editor, the label filter and the label marks.
namespace kestrove::Copy::Labels {

inline constexpr std::string_view label = "Label";
inline constexpr std::string_view labels = "Labels";
inline constexpr std::string_view addLabel = "Add label";
inline constexpr std::string_view name = "Name";
inline constexpr std::string_view useForNewTasks = "Use for new Tasks";
inline constexpr std::string_view useForAgentsTasks = "Use for agents' Tasks";
inline constexpr std::string_view preselectedHint = "Preselected when someone captures a Task.";
inline constexpr std::string_view defaultLabelHint =
    "Given to Tasks created without a label named: by agents, imports and the API.";
inline constexpr std::string_view colour = "Colour";
inline constexpr std::string_view moveUp = "Move up";
inline constexpr std::string_view moveDown = "Move down";
inline constexpr std::string_view delete_ = "Delete\u2026";
inline constexpr std::string_view limitReached = "A Project can have up to 10 labels.";
inline constexpr std::string_view keepOne = "A Project keeps at least one label.";
inline constexpr std::string_view duplicateName = "Another label has that name.";
inline constexpr std::string_view allLabels = "All labels";
inline constexpr std::string_view fieldLabel = "Label";

std::string filterTitle(const std::vector<std::string>& chosenNames);
std::string labelNamed(std::string_view labelName);
std::string deleteTitle(std::string_view labelName);
// `defaultsPassingOn`: "new Tasks" and/or "agents' Tasks", in that order.
std::string deleteBody(int taskCount, std::string_view movesTo, const std::vector<std::string>& defaultsPassingOn,
                       std::string_view newDefault);
std::string changedTo(std::string_view labelName);
std::string_view colourName(RouteColour colour);

} // namespace kestrove::Copy::Labels

// Texts of Task images: the inspector's section, the capture sheet's well and the viewer.
namespace kestrove::Copy::Images {

inline constexpr std::string_view title = "Images";
inline constexpr std::string_view addImages = "Add images";
inline constexpr std::string_view add = "Add";
inline constexpr std::string_view fromItsDesign = "From its design";
inline constexpr std::string_view chooseImages = "Choose images";
inline constexpr std::string_view dropHint = "Drop images here, paste them, or choose files";
inline constexpr std::string_view acceptedFormats = "PNG, JPEG, GIF, WebP, HEIC or TIFF, up to 20 MB each.";
inline constexpr std::string_view uploading = "Uploading";
inline constexpr std::string_view captureWaits = "Capture waits for the upload";
inline constexpr std::string_view uploadFailed = "An image didn't upload. Remove it or add it again.";
inline constexpr std::string_view tooLarge = "Images can be up to 20 MB.";
inline constexpr std::string_view limit = "A Task can carry up to 10 images.";
inline constexpr std::string_view couldNotLoad = "This image couldn't be loaded.";
inline constexpr std::string_view removeImage = "Remove image";
inline constexpr std::string_view openInPreview = "Open in Preview";
inline constexpr std::string_view close = "Close";
inline constexpr std::string_view previous = "Previous image";
inline constexpr std::string_view next = "Next image";
inline constexpr std::string_view removeNote =
    "It is taken off the Task for everyone, and the removal is recorded in Work History.";
inline constexpr std::string_view pasteImage = "Paste image";
inline constexpr std::string_view pastedImageName = "Pasted image.png";

std::string notAnImage(std::string_view fileName);
std::string removeConfirm(std::string_view imageName);
// The viewer's place, one-based: index 2 of 7 reads '3 of 7'.
std::string position(int index, int count);
std::string countLine(int count, std::string_view firstName);
// "<file name> could not be read. <reason>".
std::string couldNotRead(std::string_view fileName, std::string_view reason);
// "Those images could not be opened. <reason>".
std::string couldNotOpen(std::string_view reason);
// "Remove <file name>": a capture tile's remove button.
std::string removeNamed(std::string_view fileName);
// "<file name> didn't upload. Remove it or add it again."
std::string didNotUpload(std::string_view fileName);
// "Drop to add to <identifier>": the hint over an empty images section while files hover.
std::string dropToAdd(std::string_view identifier);
// "Open <file name>": a tile's help and its menu entry.
std::string openNamed(std::string_view fileName);
// "Image <file name>": one image as a screen reader names it.
std::string imageNamed(std::string_view fileName);
// "Remove image <file name>": a tile's remove button for a screen reader.
std::string removeImageNamed(std::string_view fileName);
// "<file name>, Uploading": an upload's placeholder for a screen reader.
std::string uploadingNamed(std::string_view fileName);
// "Close (Esc)": the viewer's close button.
std::string closeWithKey();
// The name a viewed image is opened under when its own name leaves nothing.
inline constexpr std::string_view unnamedImage = "Image";

} // namespace kestrove::Copy::Images
