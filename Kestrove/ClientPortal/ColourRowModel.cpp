/*
 * Holds the row's decisions as plain functions without widgets or state, so the same input gives
 * the same result. colourRowFace decides what is shown, and colourCommit whether a text is sent.
 * Once a save is answered, colourAfterSave decides whether the field takes the stored value.
 */
#include "Kestrove/ClientPortal/ColourRowModel.h"

#include "Platform/Text.h"

namespace kestrove::app {

ColourRowFace colourRowFace(const std::string& text, const std::optional<ConcourseRefusal>& serverRefusal, bool on)
{
    ColourRowFace face;
    face.swatch = ConcourseColour::normalized(text);
    auto refusal = ConcourseColour::refusal(text);
    // The server's refusal counts only when the text itself gives no local one.
    if (!refusal) refusal = serverRefusal;
    if (refusal && refusal->field == ConcourseRefusal::Field::colour) {
        face.darker = refusal->darker;
        face.refusal = std::move(refusal);
    }
    face.readsClearly = ConcourseColour::isReadable(text);
    const double top = on ? 8 : 10;
    const bool line = face.refusal || face.readsClearly;
    // A line below the field adds 2 to the bottom: {8, 10} when on, {10, 12} when off. Without
    // one, both sides are equal.
    face.padding = {top, line ? top + 2 : top};
    return face;
}

ColourCommit colourCommit(const std::string& text, const std::optional<std::string>& saved, bool saving,
                          const std::optional<std::string>& refusedText)
{
    if (saving) return {};
    std::string value;
    if (const auto colour = ConcourseColour::normalized(text)) {
        if (!ConcourseColour::isReadable(colour)) return {};
        if (saved && *saved == *colour) return {};
        value = *colour;
    } else {
        if (platform::trimmed(text).empty()) return {ColourCommit::Step::restoreSaved, saved.value_or("")};
        // Text that is neither blank nor a colour goes out as typed, not normalized.
        value = text;
    }
    if (refusedText && *refusedText == value) return {};
    return {ColourCommit::Step::send, std::move(value)};
}

std::optional<std::string> colourAfterSave(const std::string& current, const std::string& sent,
                                           const std::optional<std::string>& answered)
{
    // Compared in normalized form, so another spelling of the sent colour still counts as the same
    // one.
    if (ConcourseColour::normalized(current) != ConcourseColour::normalized(sent)) return std::nullopt;
    return answered.value_or(sent);
}

std::string colourPanelStart(const std::string& text, const std::optional<std::string>& saved)
{
    if (auto colour = ConcourseColour::normalized(text)) return *colour;
    if (auto colour = ConcourseColour::normalized(saved)) return *colour;
    return "#3D76B9";
}

} // namespace kestrove::app
