/*
 * Maps a kind of source to the name of its symbol, with a plain document for the rest.
 */
#include "Kestrove/Knowledge/SourceKindSymbol.h"

namespace kestrove::app {

std::string_view symbol(SourceKind kind) noexcept
{
    switch (kind) {
    case SourceKind::brief: return "doc.richtext";
    case SourceKind::requirements: return "doc.text";
    case SourceKind::design: return "paintpalette";
    case SourceKind::brandGuidelines: return "paintbrush.pointed";
    case SourceKind::meetingTranscript: return "waveform";
    case SourceKind::decisionLog: return "list.bullet.clipboard";
    case SourceKind::companyDocument: return "building.2";
    case SourceKind::glossary: return "character.book.closed";
    case SourceKind::reference: return "books.vertical";
    case SourceKind::note: return "note.text";
    case SourceKind::link: return "link";
    // Leaves the switch for the fallback below. Without a default case, a compiler that warns
    // about unhandled enumerators can point out a newly added kind.
    case SourceKind::unknown: break;
    }
    return "doc";
}

} // namespace kestrove::app
