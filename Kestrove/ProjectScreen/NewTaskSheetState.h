#pragma once

// What the new-Task sheet holds and decides, without drawing: its fields, how they are filled when
// it appears, what it shows (sections, note, footer, enabled Capture) and the body it captures.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskLabel.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
struct Capture;
struct ProjectDetail;
} // namespace kestrove

namespace kestrove::app {

struct NewTaskSheetState {
    std::string title;
    std::string description;
    std::string criteria;
    std::optional<std::int64_t> deliverable;
    std::optional<std::int64_t> label;
    std::vector<NewTaskImage> images;
    // The file chooser is open.
    bool importing = false;
    // A drag of files hovers over the sheet.
    bool dropping = false;
    // Capture ran; it never runs twice.
    bool captured = false;

    // The fields as the sheet appears: a new Task takes the Deliverable asked for (never for a
    // guest) and the Project's default label; an edited capture takes its own values and the
    // images kept for it.
    static NewTaskSheetState filled(const ProjectDetail& project, std::optional<std::int64_t> deliverableId,
                                    const Capture* editing,
                                    const std::map<std::string, std::vector<NewTaskImage>>& captureImages);

    friend bool operator==(const NewTaskSheetState&, const NewTaskSheetState&) = default;
};

bool isUploading(const NewTaskImage& image);
bool hasFailed(const NewTaskImage& image);
bool anyUploadRunning(const std::vector<NewTaskImage>& images);
bool anyUploadFailed(const std::vector<NewTaskImage>& images);

// Without leading and trailing spaces and tabs.
std::string trimmedTaskTitle(std::string_view title);

// The body Capture sends: the trimmed title, the description as typed (none when empty), the
// criteria as typed (none when empty or for a guest), the Deliverable (never a guest's), the label
// and the uploaded images' signed ids in list order.
NewTask newTaskBody(const NewTaskSheetState& state, const ProjectDetail& project);

struct DeliverableChoice {
    std::optional<std::int64_t> id;
    std::string text;
    friend bool operator==(const DeliverableChoice&, const DeliverableChoice&) = default;
};

enum class FooterTone { attention, muted };

struct FooterStatus {
    std::string text;
    FooterTone tone = FooterTone::muted;
    friend bool operator==(const FooterStatus&, const FooterStatus&) = default;
};

struct NewTaskSheetFace {
    std::string header;
    RouteColour route = RouteColour::unknown;
    // Empty: no label section.
    std::vector<TaskLabel> labels;
    // Empty: no Deliverable picker (a guest's Project). "None (a Project Task)" comes first.
    std::vector<DeliverableChoice> deliverableChoices;
    // The chosen one's text.
    std::string deliverableText;
    bool showsCriteria = true;
    std::string note;
    std::optional<FooterStatus> status;
    bool showsDiscard = false;
    bool captureEnabled = false;
    // The images section.
    bool showsAddTile = true;
    bool showsAddWord = true;
    bool showsHint = true;

    friend bool operator==(const NewTaskSheetFace&, const NewTaskSheetFace&) = default;
};

NewTaskSheetFace newTaskSheetFace(const NewTaskSheetState& state, const ProjectDetail& project, bool editing);

// How many of `incoming` images fit beside `current` ones, and whether some had to be left out.
struct ImageAdmission {
    std::size_t kept = 0;
    bool overLimit = false;
    friend bool operator==(ImageAdmission, ImageAdmission) = default;
};
ImageAdmission admitImages(std::size_t current, std::size_t incoming);

} // namespace kestrove::app
