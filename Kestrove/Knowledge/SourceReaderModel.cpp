/*
 * Decides the reader's layout, messages and texts from the values it is handed, with no widgets
 * and no state of its own. One test, whether the cited passage is among the record's passages,
 * feeds both the mark and the earlier-version note. For the same record and focus the two
 * therefore agree: where the note is written, there is no passage to mark.
 */
#include "Kestrove/Knowledge/SourceReaderModel.h"

#include "Kestrove/Knowledge/SourceKindSymbol.h"
#include "KestroveKit/Copy/CopyDates.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/CopySourceReader.h"
#include "KestroveKit/Records/KnowledgeSource.h"

#include <algorithm>

namespace kestrove::app {

namespace SR = Copy::SourceReader;

SourceReaderState sourceReaderState(bool detailHeld, bool loaded)
{
    if (detailHeld) return SourceReaderState::reading;
    return loaded ? SourceReaderState::unavailable : SourceReaderState::loading;
}

std::string_view sourceUnavailableMessage(bool isSample)
{
    return isSample ? SR::unavailableSample : SR::unavailableMessage;
}

bool citedPassageIsCurrent(const KnowledgeSourceDetail& detail, const SourceFocus& focus)
{
    if (!focus.passageId) return true;
    return std::any_of(detail.passages.begin(), detail.passages.end(),
                       [&](const KnowledgePassage& passage) { return passage.id == *focus.passageId; });
}

std::optional<std::int64_t> passageToMark(const KnowledgeSourceDetail& detail, const SourceFocus& focus)
{
    // The first test is needed because a focus without a passage counts as current. With passages
    // 4 and 5, a focus on 5 gives 5 and one on 3 gives nothing.
    if (!focus.passageId || !citedPassageIsCurrent(detail, focus)) return std::nullopt;
    return focus.passageId;
}

SourceReadingFace sourceReadingFace(const KnowledgeSourceDetail& detail, const SourceFocus& focus,
                                    const Copy::Dates::FormatStyle& dates)
{
    SourceReadingFace face;
    face.title = detail.title;
    face.symbol = std::string(symbol(detail.kind));
    face.reference = detail.currentVersion ? detail.currentVersion->reference : detail.reference;
    face.kindName = std::string(Copy::sourceKindName(detail.kind));
    if (detail.occurredAt) face.occurred = dates.format(*detail.occurredAt, "yMMMdjmm");
    face.archived = detail.archivedAt.has_value();
    // A record without a current version is spoken of as version 1.
    if (!citedPassageIsCurrent(detail, focus))
        face.earlierVersionNote = SR::earlierVersionNote(detail.currentVersion ? detail.currentVersion->number : 1);
    if (detail.summary && !detail.summary->empty()) face.summary = detail.summary;
    face.showsPassages = !detail.passages.empty();
    // Stays empty when there are passages; absent and empty content both give the line that says
    // there is no text.
    if (!face.showsPassages)
        face.text = detail.content && !detail.content->empty() ? *detail.content : std::string(SR::noText);
    return face;
}

} // namespace kestrove::app
