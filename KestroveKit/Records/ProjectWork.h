#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kestrove {

// Where a Project's work happens, as recorded on the server. Only the app writes these texts,
// so a text it does not know is no answer at all.
KESTROVE_STRING_ENUM(WorkAnswer, (notAsked, "not_asked"), (linked, "linked"), (nothingToRecord, "nothing_to_record"));

// The Project's work-place answer with what was recorded this week ("work" of a Project).
struct ProjectWork {
    // An answer the app cannot read counts as not asked, so the Project page asks again.
    WorkAnswer answer = WorkAnswer::notAsked;
    std::optional<Instant> answeredAt;
    std::int64_t pushesThisWeek = 0;
    // Tasks finished in the last 30 days with no code on record.
    std::optional<std::int64_t> unrecorded;
    // The signed-in person may give the answer.
    bool canAnswer = false;

    friend bool operator==(const ProjectWork&, const ProjectWork&) = default;
};

// The ticks of the work-place sheet. `nothing` is never on with `code` or `design` while the
// choice is changed through toggle().
struct WorkPlaceChoice {
    enum class Tile { code, design, nothing };
    static constexpr std::array<Tile, 3> allTiles{Tile::code, Tile::design, Tile::nothing};

    bool code = false;
    bool design = false;
    bool nothing = false;

    bool isOn(Tile tile) const noexcept;
    void toggle(Tile tile) noexcept;

    // What the sheet sends; code counts only with a repository in place.
    WorkAnswer answer(bool repositoryInPlace) const noexcept;
    // What a new Project is created with. A chosen folder with a remote leaves the answer to the
    // recording set-up that follows. `Folder` is the linked repository folder (its `remote`).
    template <class Folder>
    WorkAnswer answerForNewProject(const std::optional<Folder>& folder) const noexcept
    {
        return answerForNewProject(folder && folder->remote.has_value());
    }
    WorkAnswer answerForNewProject(bool folderHasRemote) const noexcept;

    friend bool operator==(const WorkPlaceChoice&, const WorkPlaceChoice&) = default;
};

template <>
struct JSONCoding<ProjectWork> {
    static ProjectWork decode(const JSONValue& value, const CodingPath& path);
    static JSONValue encode(const ProjectWork& work);
    static void feedHash(Hasher& hasher, const ProjectWork& work);
};

} // namespace kestrove

template <>
struct std::hash<kestrove::ProjectWork> {
    std::size_t operator()(const kestrove::ProjectWork& work) const;
};

template <>
struct std::hash<kestrove::WorkPlaceChoice> {
    std::size_t operator()(const kestrove::WorkPlaceChoice& choice) const noexcept
    {
        return static_cast<std::size_t>(choice.code) | static_cast<std::size_t>(choice.design) << 1
            | static_cast<std::size_t>(choice.nothing) << 2;
    }
};
