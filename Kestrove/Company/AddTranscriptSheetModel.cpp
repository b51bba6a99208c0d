/*
 * Turns the add-transcript form's input into a request, and call transcripts into what the sheet
 * displays. A chosen file goes through readTranscriptFile, which decodes its bytes to UTF-8; the
 * text can then feed the name suggestion and the label. The face and toast functions take their
 * status wording from the same Copy::Transcripts helper. The functions keep no state between
 * calls, apart from one constant filter string.
 */
#include "Kestrove/Company/AddTranscriptSheetModel.h"

#include "Kestrove/Company/TranscriptQueue.h"
#include "Kestrove/Platform/ImportFileReading.h"
#include "KestroveKit/Copy/CopyClarify.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"


namespace kestrove::app {

namespace TR = Copy::Transcripts;

// Content of nothing but white space counts as empty, and an add already under way blocks a second
// one.
bool canAddTranscript(std::string_view content, bool adding)
{
    return !adding && !platform::trimmed(content).empty();
}

NewCallTranscript newCallTranscript(std::string_view name, std::string content)
{
    NewCallTranscript transcript;
    std::string title = platform::trimmed(name);
    if (!title.empty()) transcript.title = std::move(title);
    transcript.content = std::move(content);
    return transcript;
}

std::optional<std::string> transcriptNameFromFile(std::string_view fileName, std::string_view text,
                                                  std::string_view typedName)
{
    // A name field holding just blanks and tabs still counts as empty, so the file may fill it.
    if (typedName.find_first_not_of(" \t") != std::string_view::npos) return std::nullopt;
    if (text.starts_with("# ")) return std::nullopt;
    std::string name(fileName);
    // Only the last extension goes, and a dot in first place is kept so the name can't become
    // empty: "weekly_sync.v2.vtt" gives "weekly sync.v2", while ".vtt" stays ".vtt".
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    for (char& c : name)
        if (c == '_') c = ' ';
    return name;
}

std::string transcriptFileLabel(std::string_view fileName, std::string_view content, std::string_view locale)
{
    return std::string(fileName) + " · " +
           platform::formatNumber(static_cast<double>(platform::characterCount(content)), locale) + " characters";
}

std::optional<std::string> decodeTranscriptBytes(std::string_view bytes)
{
    if (platform::isValidUTF8(bytes)) return std::string(bytes);
    std::string text;
    text.reserve(bytes.size() * 2);
    // Latin-1 byte values equal their code points, so 0xE9 becomes U+00E9, two bytes in UTF-8;
    // hence the doubled reserve. The loop variable is unsigned because a signed char would turn
    // 0xE9 negative and widen to a wrong code point.
    for (const unsigned char byte : bytes) platform::appendUTF8(text, static_cast<char32_t>(byte));
    return text;
}

TranscriptFileRead readTranscriptFile(const std::filesystem::path& path)
{
    TranscriptFileRead read;
    auto bytes = readRegularFile(path.string());
    // The outcome already starts as unreadable, so a failed read needs just its detail filled in.
    if (auto* failure = std::get_if<ImportReadFailure>(&bytes)) {
        read.error = std::move(failure->detail);
        return read;
    }
    auto text = decodeTranscriptBytes(std::get<std::string>(bytes));
    if (!text) {
        read.outcome = TranscriptFileRead::Outcome::notText;
        return read;
    }
    read.outcome = TranscriptFileRead::Outcome::text;
    read.text = std::move(*text);
    return read;
}

const std::string& transcriptFileFilter()
{
    static const std::string filter = std::string(TR::fileKinds) + " (*.txt *.text *.md *.markdown *.vtt *.srt)";
    return filter;
}

TranscriptStateSymbol transcriptStateSymbol(const CallTranscript& transcript)
{
    // Tested before isWorking, so a transcript waiting for a project shows as needing attention
    // whatever isWorking says.
    if (transcript.status == CallTranscriptStatus::needsProject)
        return {"clock", TranscriptStateColour::attention};
    if (transcript.isWorking()) return {"circle.dashed", TranscriptStateColour::softInk};
    return {"checkmark.circle", TranscriptStateColour::done};
}

RecentTranscriptFace recentTranscriptFace(const CallTranscript& transcript, platform::Instant now,
                                          std::string_view locale)
{
    RecentTranscriptFace face;
    face.state = transcriptStateSymbol(transcript);
    face.title = transcript.title;
    face.time = transcriptAge(transcript.createdAt, now, locale);
    // Either the status line or the placement lines are filled, never both.
    if (transcript.placements.empty()) face.statusLine = TR::statusLine(transcript, locale);
    for (const auto& placement : transcript.placements)
        face.placements.push_back({placement.project.name, placement.project.routeColour, TR::placementLine(placement)});
    return face;
}

std::vector<CallTranscript> recentTranscripts(const std::optional<std::vector<CallTranscript>>& transcripts)
{
    if (!transcripts) return {};
    // Capping at the size keeps the end iterator in range: two transcripts give two, nine give
    // four.
    const std::size_t count = std::min<std::size_t>(transcripts->size(), 4);
    return {transcripts->begin(), transcripts->begin() + static_cast<std::ptrdiff_t>(count)};
}

TranscriptAddedToast transcriptAddedToast(const CallTranscript& transcript, std::string_view locale)
{
    return {"“" + transcript.title + "” added. " + TR::statusLine(transcript, locale),
            transcript.needsProject() ? Tone::attention : Tone::positive};
}

} // namespace kestrove::app
