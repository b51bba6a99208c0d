#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TimelinePicture.h"
#include "KestroveKit/Records/TimelineShare.h"
#include "KestroveKit/Wire/JSONValue.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// ConcourseShareShownAs and ConcourseShareWording (closed lists) come with TimelineShare.h.

struct ConcourseShareClient {
    std::string companyName;
    std::string title;
};
KESTROVE_RECORD(ConcourseShareClient, (companyName, title));

// The client's view of one finished Task on the portal.
struct ConcourseShare {
    using ShownAs = ConcourseShareShownAs;
    using Wording = ConcourseShareWording;
    using Client = ConcourseShareClient;

    std::int64_t taskId = 0;
    std::string identifier;
    Client client;
    std::string headline;
    std::optional<std::string> body;
    std::vector<std::string> steps;
    std::optional<std::string> tryUrl;
    std::optional<std::string> caption;
    bool showPicture = false;
    std::optional<TimelinePicture> picture;
    ShownAs shownAs = ShownAs::entry;
    bool small = false;
    // Who wrote the current wording; none while there is none.
    std::optional<Wording> wording;
    // The server is still writing the wording.
    bool writing = false;
    bool shared = false;
    std::optional<Instant> sharedAt;
    std::optional<Person> sharedBy;
    // Names of the client's people who have seen it.
    std::vector<std::string> seenBy;
};
KESTROVE_RECORD(ConcourseShare, (taskId, identifier, client, headline, body, steps, tryUrl, caption, showPicture,
                                 picture, shownAs, small, wording, writing, shared, sharedAt, sharedBy, seenBy));

KESTROVE_ENVELOPE(ConcourseShareEnvelope, concourseShare, ConcourseShare);

// A change to a share; a member that is none is left alone and not sent.
struct ConcourseShareChange {
    std::optional<std::string> headline = std::nullopt;
    std::optional<std::string> body = std::nullopt;
    std::optional<std::vector<std::string>> steps = std::nullopt;
    std::optional<std::string> tryURL = std::nullopt;
    std::optional<std::string> caption = std::nullopt;
    std::optional<bool> showPicture = std::nullopt;
    std::optional<ConcourseShare::ShownAs> shownAs = std::nullopt;
    std::optional<bool> shared = std::nullopt;

    // The request body: one entry per member that is set; an empty text is sent as "". (`body`
    // names the share's text, so the builder has a name of its own.)
    JSONValue requestBody() const;

    friend bool operator==(const ConcourseShareChange&, const ConcourseShareChange&) = default;
};

// The share as the share sheet edits it.
struct ConcourseShareDraft {
    std::string headline;
    std::string body;
    // The steps, one per line.
    std::string stepsText;
    std::string tryURL;
    std::string caption;
    bool showPicture = false;
    ConcourseShare::ShownAs shownAs = ConcourseShare::ShownAs::entry;

    ConcourseShareDraft() = default;
    explicit ConcourseShareDraft(const ConcourseShare& share);

    // The lines of `stepsText`, trimmed of blanks and tabs, empty ones dropped.
    std::vector<std::string> steps() const;
    // What differs from `share`, texts trimmed; none when nothing does. Never sets `shared`.
    std::optional<ConcourseShareChange> change(const ConcourseShare& share) const;

    friend bool operator==(const ConcourseShareDraft&, const ConcourseShareDraft&) = default;
};

// A Task can be shared with the client when it is complete, is not maintenance, and the user is
// on its Project's team. `roleOnProject` is the user's role on the Task's Project; none when the
// Project is not known or the user has no role on it.
bool isShareableWithClient(const TaskDetail& task, std::optional<ProjectRole> roleOnProject) noexcept;

} // namespace kestrove

template <>
struct std::hash<kestrove::ConcourseShareChange> {
    std::size_t operator()(const kestrove::ConcourseShareChange& change) const noexcept;
};
