#pragma once

// What the brand colour row shows and sends, from the typed text alone.

#include "Kestrove/ClientPortal/ConcourseSettingsModel.h"
#include "KestroveKit/Records/ConcourseColour.h"

#include <optional>
#include <string>

namespace kestrove::app {

struct ColourRowFace {
    // The swatch's colour; none (a dashed square) while the text is no colour.
    std::optional<std::string> swatch;
    // The local refusal while typing wins over the server's last one; only colour refusals show.
    std::optional<ConcourseRefusal> refusal;
    // The "Use #…" button's shade.
    std::optional<std::string> darker;
    // "White text reads clearly on this colour."
    bool readsClearly = false;
    RowPadding padding;

    friend bool operator==(const ColourRowFace&, const ColourRowFace&) = default;
};
ColourRowFace colourRowFace(const std::string& text, const std::optional<ConcourseRefusal>& serverRefusal, bool on);

struct ColourCommit {
    enum class Step {
        // Nothing changed, a save is on its way, the colour does not read, or it was refused.
        nothing,
        // An empty field brings the stored colour back.
        restoreSaved,
        send,
    };
    Step step = Step::nothing;
    std::string value;

    friend bool operator==(const ColourCommit&, const ColourCommit&) = default;
};
ColourCommit colourCommit(const std::string& text, const std::optional<std::string>& saved, bool saving,
                          const std::optional<std::string>& refusedText);

// The field's text after a save answered: the stored colour when the user has not moved on to
// another one meanwhile; none keeps what the field shows.
std::optional<std::string> colourAfterSave(const std::string& current, const std::string& sent,
                                           const std::optional<std::string>& answered);

// The colour the panel opens on.
std::string colourPanelStart(const std::string& text, const std::optional<std::string>& saved);

} // namespace kestrove::app
