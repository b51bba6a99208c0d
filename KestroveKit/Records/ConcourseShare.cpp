/*
 * Carries an edit of a share from the sheet to the request: a draft is filled from the share,
 * edited as plain text, then compared with the share to give a change holding only the
 * differences, which builds its own JSON body. Trimming happens when the draft is read, so the
 * draft itself keeps the text as typed. Whether a Task may be shared at all is a separate check
 * that the draft does not make.
 */
#include "KestroveKit/Records/ConcourseShare.h"

#include "Platform/Text.h"

namespace kestrove {

namespace {

// U+000A...U+000D, U+0085, U+2028, U+2029.
bool isStepBreak(char32_t c) noexcept
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// A tab or a space separator (Zs).
bool isStepBlank(char32_t c) { return c == 0x09 || platform::isWhiteSpace(c, platform::WhiteSpace::horizontal); }

// Walks forward only, by whole decoded characters, so a multi-byte blank is never cut in half.
// `end` moves just past each non-blank character and so stops after the last one; text that is all
// blank gives "". Both loops need a decoded length of at least one to finish.
std::string trimmedBy(std::string_view text, bool (*blank)(char32_t))
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto [c, length] = platform::decodeCharacter(text, begin);
        if (!blank(c))
            break;
        begin += length;
    }
    std::size_t end = begin;
    for (std::size_t i = begin; i < text.size();) {
        const auto [c, length] = platform::decodeCharacter(text, i);
        i += length;
        if (!blank(c))
            end = i;
    }
    return std::string(text.substr(begin, end - begin));
}

bool isEdgeSpace(char32_t c) { return platform::isWhiteSpace(c, platform::WhiteSpace::separatorsAndLineBreaks); }

std::string trimmedText(const std::string& text) { return trimmedBy(text, isEdgeSpace); }

} // namespace

ConcourseShareDraft::ConcourseShareDraft(const ConcourseShare& share)
    : headline(share.headline), body(share.body.value_or("")), tryURL(share.tryUrl.value_or("")),
      caption(share.caption.value_or("")), showPicture(share.showPicture), shownAs(share.shownAs)
{
    for (std::size_t i = 0; i < share.steps.size(); ++i) {
        if (i > 0)
            stepsText += '\n';
        stepsText += share.steps[i];
    }
}

std::vector<std::string> ConcourseShareDraft::steps() const
{
    std::vector<std::string> pieces;
    std::string_view text = stepsText;
    std::size_t start = 0;
    // Reads `start` by reference, so it must run before `start` moves on to the next line.
    const auto addPiece = [&](std::size_t end) {
        std::string piece = trimmedBy(text.substr(start, end - start), isStepBlank);
        if (!piece.empty())
            pieces.push_back(std::move(piece));
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, length] = platform::decodeCharacter(text, i);
        // A CR LF pair counts as two breaks; the empty piece between them is dropped, so "a\r\nb"
        // gives "a" and "b".
        if (isStepBreak(c)) {
            addPiece(i);
            start = i + length;
        }
        i += length;
    }
    // The last line has no break after it and would be lost without this call.
    addPiece(text.size());
    return pieces;
}

std::optional<ConcourseShareChange> ConcourseShareDraft::change(const ConcourseShare& share) const
{
    ConcourseShareChange result;
    const std::string newHeadline = trimmedText(headline);
    if (newHeadline != share.headline)
        result.headline = newHeadline;
    // A missing text and "" compare as equal, matching how the constructor fills the draft.
    // Clearing a text that was there sets "", which is sent, unlike a member left as none.
    const std::string newBody = trimmedText(body);
    if (newBody != share.body.value_or(""))
        result.body = newBody;
    auto newSteps = steps();
    if (newSteps != share.steps)
        result.steps = std::move(newSteps);
    const std::string newTry = trimmedText(tryURL);
    if (newTry != share.tryUrl.value_or(""))
        result.tryURL = newTry;
    const std::string newCaption = trimmedText(caption);
    if (newCaption != share.caption.value_or(""))
        result.caption = newCaption;
    if (showPicture != share.showPicture)
        result.showPicture = showPicture;
    if (shownAs != share.shownAs)
        result.shownAs = shownAs;
    if (result == ConcourseShareChange{})
        return std::nullopt;
    return result;
}

JSONValue ConcourseShareChange::requestBody() const
{
    std::vector<JSONValue::Member> members;
    if (headline)
        members.emplace_back("headline", *headline);
    if (body)
        members.emplace_back("body", *body);
    // An empty list is still sent, as an empty array, so removing all steps differs from leaving
    // them alone.
    if (steps) {
        JSONValue::Array list;
        for (const std::string& step : *steps)
            list.emplace_back(step);
        members.emplace_back("steps", JSONValue::array(std::move(list)));
    }
    if (tryURL)
        members.emplace_back("try_url", *tryURL);
    if (caption)
        members.emplace_back("caption", *caption);
    if (showPicture)
        members.emplace_back("show_picture", *showPicture);
    if (shownAs)
        members.emplace_back("shown_as", rawValue(*shownAs));
    if (shared)
        members.emplace_back("shared", *shared);
    return JSONValue::object(std::move(members));
}

bool isShareableWithClient(const TaskDetail& task, std::optional<ProjectRole> roleOnProject) noexcept
{
    // Only the roles named here pass. A missing role equals none of them, so it gives false.
    const bool teamMember = roleOnProject == ProjectRole::member || roleOnProject == ProjectRole::lead
                         || roleOnProject == ProjectRole::admin;
    return task.stage.category == StageCategory::complete && !task.maintenance && teamMember;
}

} // namespace kestrove

// Feeds the same eight members that equality compares, so equal changes hash alike. Feeding
// anything equality ignores would break lookups in hashed containers.
std::size_t std::hash<kestrove::ConcourseShareChange>::operator()(const kestrove::ConcourseShareChange& c) const noexcept
{
    kestrove::Hasher hasher;
    kestrove::coding::feedValue(hasher, c.headline);
    kestrove::coding::feedValue(hasher, c.body);
    kestrove::coding::feedValue(hasher, c.steps);
    kestrove::coding::feedValue(hasher, c.tryURL);
    kestrove::coding::feedValue(hasher, c.caption);
    kestrove::coding::feedValue(hasher, c.showPicture);
    kestrove::coding::feedValue(hasher, c.shownAs);
    kestrove::coding::feedValue(hasher, c.shared);
    return static_cast<std::size_t>(hasher.result());
}
