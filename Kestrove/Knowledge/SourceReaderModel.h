#pragma once

// What the source reader shows, decided from the record the store holds (if any), whether the
// first load has ended, and the focus it was opened with.

#include "Kestrove/Knowledge/SourceFocus.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove {
struct KnowledgeSourceDetail;
namespace Copy::Dates {
struct FormatStyle;
}
} // namespace kestrove

namespace kestrove::app {

enum class SourceReaderState { loading, reading, unavailable };

// A held record is read at once, whether or not the load has ended.
SourceReaderState sourceReaderState(bool detailHeld, bool loaded);

std::string_view sourceUnavailableMessage(bool isSample);

// True without a cited passage, or when the current version has the cited passage.
bool citedPassageIsCurrent(const KnowledgeSourceDetail& detail, const SourceFocus& focus);

// The passage the reader scrolls to and marks: the cited one, when it is current.
std::optional<std::int64_t> passageToMark(const KnowledgeSourceDetail& detail, const SourceFocus& focus);

// The reading layout's texts.
struct SourceReadingFace {
    std::string title;
    std::string symbol;
    // The current version's reference, else the source's own.
    std::string reference;
    std::string kindName;
    // The abbreviated date with a short time.
    std::optional<std::string> occurred;
    bool archived = false;
    // Only when the cited passage is not current.
    std::optional<std::string> earlierVersionNote;
    // Only a summary with text.
    std::optional<std::string> summary;
    bool showsPassages = false;
    // Without passages: the version's text, or the line that says there is none.
    std::string text;

    friend bool operator==(const SourceReadingFace&, const SourceReadingFace&) = default;
};
SourceReadingFace sourceReadingFace(const KnowledgeSourceDetail& detail, const SourceFocus& focus,
                                    const Copy::Dates::FormatStyle& dates);

} // namespace kestrove::app
