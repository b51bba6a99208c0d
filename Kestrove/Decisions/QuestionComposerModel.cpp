/*
 * Works out what a question composer holds, allows and shows, as free functions over values passed
 * in; they keep no mutable state, so the caller stores each result and passes it to the next call.
 * Offered files become a file list plus uploads to start, and the state of each file then drives
 * the status text, the send check, the ids to attach and the look of its chip. Mentions go from
 * people to candidate lists, to the rows matching the draft, to a completed draft with its chosen
 * candidates, and at sending to the people named in the body. The composer's look is built on the
 * same send check and status text, so the button and the note agree with those rules.
 */
#include "Kestrove/Decisions/QuestionComposerModel.h"

#include "KestroveKit/Copy/CopyAskFiles.h"
#include "KestroveKit/Copy/CopyQuestions.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskQuestion.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "Platform/Text.h"

#include <QMimeDatabase>

#include <algorithm>
#include <set>

namespace kestrove::app {

namespace P = Tokens::Palette;

// Judges by the name's extension alone: MatchExtension never opens the file, so a misnamed file is
// classed by its name. The database is built once, on the first call.
bool askFileIsPicture(std::string_view filename)
{
    static const QMimeDatabase database;
    const auto type = database.mimeTypeForFile(QString::fromUtf8(filename.data(), static_cast<qsizetype>(filename.size())),
                                               QMimeDatabase::MatchExtension);
    return type.isValid() && type.name().startsWith(QStringLiteral("image/"));
}

AskFileIntake takeAskFiles(std::vector<AskFile> files, const std::vector<AskFileOffer>& offers,
                           const std::function<std::string()>& makeId)
{
    AskFileIntake intake;
    bool tooLarge = false;
    bool tooMany = false;
    for (std::size_t index = 0; index < offers.size(); ++index) {
        const auto& offer = offers[index];
        // An offer of unknown size passes this check, and so does one of exactly maxBytes.
        if (offer.size && *offer.size > QuestionFile::maxBytes) {
            tooLarge = true;
            continue;
        }
        AskFile file;
        file.id = makeId();
        file.filename = offer.filename;
        file.isPicture = askFileIsPicture(offer.filename);
        // Only a failed entry is matched by name; a file of the same name that is uploading or
        // uploaded stays, and the new one is added beside it.
        const auto failed = std::find_if(files.begin(), files.end(), [&](const AskFile& held) {
            return held.state == AskFile::State::failed && held.filename == offer.filename;
        });
        // Replacing comes before the count check because it doesn't lengthen the list: with the
        // list full, a failed file can still be offered again. The entry keeps its place but gets
        // the new id, so the old id no longer finds it.
        if (failed != files.end()) {
            *failed = file;
        } else if (files.size() >= QuestionFile::maxCount) {
            // Goes on rather than stopping, since a later offer may still replace a failed entry.
            tooMany = true;
            continue;
        } else {
            files.push_back(file);
        }
        // The index is the position in offers, not in the file list. If the first of three offers
        // is too large and the others are taken, the uploads carry 1 and 2.
        intake.uploads.push_back({file.id, index});
    }
    intake.files = std::move(files);
    // Each kind of refusal gives one notice, however many offers it turned away.
    if (tooLarge) intake.notices.emplace_back(Copy::Questions::fileTooLarge);
    if (tooMany) intake.notices.emplace_back(Copy::Questions::fileLimit);
    return intake;
}

// A failure outranks an upload under way: one failed and two uploading files give the failure
// text. No files, or only uploaded ones, give none.
std::optional<std::string> askStatusText(const std::vector<AskFile>& files)
{
    const auto has = [&](AskFile::State state) {
        return std::any_of(files.begin(), files.end(), [state](const AskFile& file) { return file.state == state; });
    };
    if (has(AskFile::State::failed)) return std::string(Copy::Questions::uploadFailed);
    if (has(AskFile::State::uploading)) return std::string(Copy::Questions::askWaitsForUpload);
    return std::nullopt;
}

bool questionCanSend(std::string_view draft, const std::vector<AskFile>& files, bool sending,
                     const std::optional<std::string>& editedBody)
{
    if (sending) return false;
    // A failed file blocks sending just as an uploading one does, until it is removed or replaced.
    const bool unsettled = std::any_of(files.begin(), files.end(), [](const AskFile& file) {
        return file.state != AskFile::State::uploaded;
    });
    if (unsettled) return false;
    const auto body = platform::trimmed(draft);
    if (body.empty()) return false;
    if (!editedBody) return true;
    // An edit must change the words: both sides are trimmed, so adding spaces around the old body
    // doesn't enable sending.
    return body != platform::trimmed(*editedBody);
}

// Any held file, even a failed one, keeps Escape from closing the composer.
bool escapeCancelsComposer(std::string_view draft, const std::vector<AskFile>& files)
{
    return files.empty() && platform::trimmed(draft).empty();
}

// Keeps the order of the files and leaves out those without a finished upload.
std::vector<std::string> askSignedIds(const std::vector<AskFile>& files)
{
    std::vector<std::string> ids;
    for (const auto& file : files)
        if (file.state == AskFile::State::uploaded) ids.push_back(file.signedId);
    return ids;
}

MentionCandidates::Lists questionCandidateLists(const TaskDetail& task, const ProjectDetail* project,
                                                const std::vector<Person>& companyPeople,
                                                std::optional<std::int64_t> accountId)
{
    std::vector<Person> people;
    // With a project only its team is offered, otherwise the company's people; entries that aren't
    // human are dropped either way. Guests exist only through a project.
    for (auto& person : project ? project->team() : companyPeople)
        if (person.kind == ActorKind::human) people.push_back(person);
    std::vector<Person> guests;
    if (project)
        for (const auto& membership : project->guests()) guests.push_back(membership.user);
    return MentionCandidates::build(task, people, guests, accountId.value_or(-1));
}

// None means no panel, whether the picker is closed or nothing matches, so a returned value has at
// least one row.
std::optional<MentionCandidates::Lists> shownMentionRows(const MentionPickerState& picker, std::string_view draft,
                                                         const MentionCandidates::Lists& lists)
{
    if (!picker.isOpen(draft)) return std::nullopt;
    const auto query = MentionQuery::current(draft).value_or("");
    MentionCandidates::Lists rows{MentionCandidates::filter(lists.lead, query),
                                  MentionCandidates::filter(lists.other, query)};
    if (rows.lead.empty() && rows.other.empty()) return std::nullopt;
    return rows;
}

std::size_t mentionRowCount(const MentionCandidates::Lists& rows)
{
    return rows.lead.size() + rows.other.size();
}

// Lead rows come first: with two lead and three other rows, index 2 is the first of the others.
// Code that selects by index relies on this order.
std::vector<MentionCandidate> joinedMentionRows(const MentionCandidates::Lists& rows)
{
    auto joined = rows.lead;
    joined.insert(joined.end(), rows.other.begin(), rows.other.end());
    return joined;
}

std::vector<MentionCandidate> knownMentionCandidates(const std::vector<MentionCandidate>& chosen,
                                                     const MentionCandidates::Lists& lists)
{
    std::set<std::string> taken;
    // Chosen candidates win over listed ones of the same mention name, so a name shared by two
    // people resolves towards the one picked. Only chosen names are recorded here; two listed
    // candidates sharing a name both stay.
    for (const auto& candidate : chosen) taken.insert(candidate.mentionName());
    auto known = chosen;
    for (const auto* list : {&lists.lead, &lists.other})
        for (const auto& candidate : *list)
            if (!taken.contains(candidate.mentionName())) known.push_back(candidate);
    return known;
}

std::optional<MentionChoice> chooseQuestionMention(std::string_view draft, std::vector<MentionCandidate> chosen,
                                                   const MentionCandidate& candidate)
{
    auto text = MentionQuery::complete(draft, candidate.mentionName());
    // A completion that leaves the draft unchanged is no choice, and the chosen list isn't
    // touched.
    if (text == draft) return std::nullopt;
    if (std::find(chosen.begin(), chosen.end(), candidate) == chosen.end()) chosen.push_back(candidate);
    return MentionChoice{std::move(text), std::move(chosen)};
}

QuestionMentions resolveQuestionMentions(std::string_view body, const std::vector<MentionCandidate>& known)
{
    return {MentionCandidates::mentionedPeople(body, known), MentionCandidates::mentionsAgent(body, known),
            MentionCandidates::mentionsEveryone(body)};
}

// Needs a non-null exception, as rethrowing a null one is undefined. Three refusal codes are shown
// under the field with the words kept for another try; other workspace refusals are reported, and
// anything else becomes a toast.
QuestionSendFailure questionSendFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const WorkspaceError& refused) {
        const auto code = refused.code();
        const bool rewordable = code == "mention_needed" || code == "no_agent" || code == "edit_window_closed";
        return {rewordable ? QuestionSendFailure::Shown::underField : QuestionSendFailure::Shown::reported,
                refused.message()};
    } catch (const std::exception& other) {
        return {QuestionSendFailure::Shown::toast, other.what()};
    } catch (...) {
        return {QuestionSendFailure::Shown::toast, "Unknown error."};
    }
}

QuestionComposerLook questionComposerLook(const QuestionComposerInputs& inputs)
{
    static const std::vector<AskFile> none;
    // A null file list counts as empty; the static vector gives the reference something that
    // outlives the call.
    const auto& files = inputs.files ? *inputs.files : none;
    QuestionComposerLook look;
    look.open = inputs.open;
    look.showsAvatar = inputs.hasAccount;
    look.showsAttach = !inputs.editedBody;
    look.showsFiles = inputs.open && !files.empty();
    look.spacing = files.empty() ? 10 : 12;
    look.sendTitle = std::string(inputs.editedBody ? Copy::AskFiles::save : Copy::AskFiles::ask);
    // The prompt row's button only opens the editor: it is never enabled.
    look.sendEnabled = inputs.open && questionCanSend(inputs.draft, files, inputs.sending, inputs.editedBody);
    look.status = inputs.open ? askStatusText(files) : std::nullopt;
    look.problem = inputs.open ? inputs.problem : std::nullopt;
    if (inputs.open) {
        look.fill = inputs.dropping ? P::accentWash : P::surface;
        // While open, focus or a drag rings the border; while closed, only a drag does, and
        // hovering changes just the fill.
        const bool ringed = inputs.focused || inputs.dropping;
        look.border = ringed ? P::focus : P::line;
        look.borderWidth = ringed ? 2 : 1;
    } else {
        look.fill = inputs.hovered ? P::raised : P::surface;
        look.border = inputs.dropping ? P::focus : P::line;
        look.borderWidth = inputs.dropping ? 2 : 1;
    }
    return look;
}

AskFileChipLook askFileChipLook(const AskFile& file)
{
    using State = AskFile::State;
    AskFileChipLook look;
    look.picture = file.isPicture;
    look.help = file.state == State::failed ? Copy::AskFiles::failedHelp(file.filename) : file.filename;
    const std::string_view word = file.state == State::uploaded    ? Copy::AskFiles::attachedWord
                                  : file.state == State::uploading ? Copy::Questions::uploading
                                                                   : Copy::AskFiles::notUploadedWord;
    look.accessibleName = Copy::AskFiles::chipLabel(file.isPicture, file.filename, word);
    look.removeLabel = Copy::AskFiles::removeLabel(file.filename);
    // None while there is no preview to draw, so that one arriving fades in like any other change.
    const bool previewed = file.preview && !file.preview->isNull();
    // A preview is dimmed to 0.35 until its upload is done, and stays dimmed if it fails.
    look.previewOpacity = !previewed ? 0 : file.state == State::uploaded ? 1 : 0.35;
    switch (file.state) {
    case State::uploading:
        look.overlay = AskFileChipLook::Overlay::progress;
        look.status = std::string(Copy::Questions::uploading);
        look.statusSpins = true;
        look.statusColour = P::text3;
        break;
    case State::uploaded:
        look.overlay = file.preview ? AskFileChipLook::Overlay::none : AskFileChipLook::Overlay::photo;
        // An uploaded file of unknown size gets an empty status rather than a made-up figure.
        look.status = file.byteSize ? Copy::AskFiles::fileSize(*file.byteSize) : std::string();
        look.statusColour = P::text3;
        break;
    case State::failed:
        look.overlay = AskFileChipLook::Overlay::failed;
        look.status = std::string(Copy::AskFiles::notUploaded);
        look.statusWarns = true;
        look.statusColour = P::error;
        break;
    }
    return look;
}

} // namespace kestrove::app
