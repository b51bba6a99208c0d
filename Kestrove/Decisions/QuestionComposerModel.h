#pragma once

// The question composer's decisions, without drawing: the files attached while a question is
// written and their limits, when a question may be sent, who it mentions, which candidates the
// mention panel lists, and what each face and each file chip shows.

#include "KestroveKit/Agents/MentionCandidate.h"
#include "KestroveKit/Design/RGBA.h"

#include <QImage>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
struct Person;
struct ProjectDetail;
struct TaskDetail;
} // namespace kestrove

namespace kestrove::app {

// A file attached to a question being written: uploading from the moment it is added (reading
// its bytes and its preview included), then uploaded with the server's signed id, or failed.
struct AskFile {
    enum class State { uploading, uploaded, failed };

    std::string id;
    std::string filename;
    // Decided by the name's extension alone, never by the content.
    bool isPicture = false;
    std::optional<QImage> preview;
    // The size the server reports once the file is stored.
    std::optional<std::int64_t> byteSize;
    State state = State::uploading;
    // Set with `uploaded`.
    std::string signedId;

    friend bool operator==(const AskFile&, const AskFile&) = default;
};

// Whether the type a file name's extension declares is an image.
bool askFileIsPicture(std::string_view filename);

// A file offered by the open panel or a drop: its name and size (none when it cannot be read).
struct AskFileOffer {
    std::string filename;
    std::optional<std::int64_t> size;
};

struct AskFileIntake {
    // The new list, in one change.
    std::vector<AskFile> files;
    // The files to upload, in the order offered, with the index of the offer each came from.
    struct Upload {
        std::string fileId;
        std::size_t offer = 0;
    };
    std::vector<Upload> uploads;
    // Each notice once, the size notice before the count notice.
    std::vector<std::string> notices;
};
// Takes the offers in order: over 20 MB refused; a file named exactly like a failed one takes its
// place (whatever the count); else appended while fewer than 10 are held.
AskFileIntake takeAskFiles(std::vector<AskFile> files, const std::vector<AskFileOffer>& offers,
                           const std::function<std::string()>& makeId);

// The action bar's note: a failed file before a running upload; none when neither.
std::optional<std::string> askStatusText(const std::vector<AskFile>& files);
// `editedBody` is the body of the question being edited; none for a new question.
bool questionCanSend(std::string_view draft, const std::vector<AskFile>& files, bool sending,
                     const std::optional<std::string>& editedBody);
// Escape closes the composer only while it holds no words and no file.
bool escapeCancelsComposer(std::string_view draft, const std::vector<AskFile>& files);
// The signed ids of the uploaded files, in order.
std::vector<std::string> askSignedIds(const std::vector<AskFile>& files);

// ---- Mentions ----------------------------------------------------------------------------------

// The Task's candidates: its people first (`lead`), then the Project's team people and guests
// (`other`), or the company's people while the Project is not loaded; humans only, never the
// signed-in user.
MentionCandidates::Lists questionCandidateLists(const TaskDetail& task, const ProjectDetail* project,
                                                const std::vector<Person>& companyPeople,
                                                std::optional<std::int64_t> accountId);
// The panel's rows for the draft, or none when it is closed or nothing matches.
std::optional<MentionCandidates::Lists> shownMentionRows(const MentionPickerState& picker, std::string_view draft,
                                                         const MentionCandidates::Lists& lists);
std::size_t mentionRowCount(const MentionCandidates::Lists& rows);
// The rows joined: those on the Task, then the team.
std::vector<MentionCandidate> joinedMentionRows(const MentionCandidates::Lists& rows);
// The chosen candidates, then every listed one whose mention name no chosen one has.
std::vector<MentionCandidate> knownMentionCandidates(const std::vector<MentionCandidate>& chosen,
                                                     const MentionCandidates::Lists& lists);

struct MentionChoice {
    std::string draft;
    std::vector<MentionCandidate> chosen;
};
// The mention being typed completed with the candidate's name and one space, the candidate
// added to `chosen` once; none when that changes nothing.
std::optional<MentionChoice> chooseQuestionMention(std::string_view draft, std::vector<MentionCandidate> chosen,
                                                   const MentionCandidate& candidate);

struct QuestionMentions {
    std::vector<std::int64_t> personIds;
    bool agent = false;
    bool everyone = false;
    friend bool operator==(const QuestionMentions&, const QuestionMentions&) = default;
};
// What a question's final text mentions among the known candidates.
QuestionMentions resolveQuestionMentions(std::string_view body, const std::vector<MentionCandidate>& known);

// ---- Sending -----------------------------------------------------------------------------------

// How a refused send is shown: under the field (a refusal fixed by rewording), by the model's
// error report, or as an error toast.
struct QuestionSendFailure {
    enum class Shown { underField, reported, toast };
    Shown shown = Shown::toast;
    std::string message;
    friend bool operator==(const QuestionSendFailure&, const QuestionSendFailure&) = default;
};
QuestionSendFailure questionSendFailure(std::exception_ptr error);

// ---- Looks -------------------------------------------------------------------------------------

struct QuestionComposerInputs {
    bool open = false;
    std::optional<std::string> editedBody;
    std::string draft;
    const std::vector<AskFile>* files = nullptr;
    bool sending = false;
    std::optional<std::string> problem;
    bool focused = false;
    bool dropping = false;
    bool hovered = false;
    bool hasAccount = false;
};

struct QuestionComposerLook {
    bool open = false;
    bool showsAvatar = false;
    // The paperclip: only for a new question.
    bool showsAttach = false;
    bool showsFiles = false;
    // Between the editor's rows: 12 with files, else 10.
    int spacing = 10;
    std::string sendTitle;
    bool sendEnabled = false;
    std::optional<std::string> status;
    std::optional<std::string> problem;
    ThemedColor fill;
    ThemedColor border;
    double borderWidth = 1;

    friend bool operator==(const QuestionComposerLook&, const QuestionComposerLook&) = default;
};
QuestionComposerLook questionComposerLook(const QuestionComposerInputs& inputs);

struct AskFileChipLook {
    enum class Overlay { progress, failed, photo, none };

    bool picture = false;
    std::string help;
    std::string accessibleName;
    std::string removeLabel;
    // The picture chip's preview; 0 while there is none.
    double previewOpacity = 1;
    Overlay overlay = Overlay::none;
    // The file chip's second line: "Uploading" with a spinner, the size, or "Not uploaded".
    std::string status;
    bool statusSpins = false;
    bool statusWarns = false;
    ThemedColor statusColour;

    friend bool operator==(const AskFileChipLook&, const AskFileChipLook&) = default;
};
AskFileChipLook askFileChipLook(const AskFile& file);

} // namespace kestrove::app
