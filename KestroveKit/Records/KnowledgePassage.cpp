/*
 * Picks the format of a chosen file from its extension first, and from the kind's default when the
 * extension is missing or not listed here.
 */
#include "KestroveKit/Records/KnowledgePassage.h"

#include "Platform/Text.h"

namespace kestrove {

SourceFormat sourceFormatForFile(std::optional<std::string_view> extension, SourceKind kind)
{
    const std::string lowered = platform::lowercased(extension.value_or(""));
    const bool transcriptKind = kind == SourceKind::meetingTranscript;
    if (lowered == "vtt" || lowered == "srt")
        return SourceFormat::transcript;
    // The file "call.md" becomes a transcript for a meeting transcript but markdown for a brief.
    if (lowered == "md" || lowered == "markdown")
        return transcriptKind ? SourceFormat::transcript : SourceFormat::markdown;
    if (lowered == "txt")
        return transcriptKind ? SourceFormat::transcript : SourceFormat::text;
    return defaultFormat(kind);
}

} // namespace kestrove
