/*
 * Converts a work record to and from JSON, hashes it, and turns the ticks of a three-tile sheet
 * into one answer. Decoding starts from a default record and overwrites only what the object
 * carries, so a sparse object still gives a record. The sheet's flags change through toggle(), and
 * the two answer functions then read them without changing them.
 */
#include "KestroveKit/Records/ProjectWork.h"

namespace kestrove {
ProjectWork JSONCoding<ProjectWork>::decode(const JSONValue& value, const CodingPath& path)
{
    const JSONObject& object = coding::decodeObject(value, path);
    ProjectWork work;
    // A value that is not a string is passed over and an unknown text becomes notAsked, so neither
    // stops the decoding. The keys below go to decoders that take the key's path instead.
    if (const JSONValue* answer = object.findPresent("answer"))
        if (const std::string* text = answer->asString())
            work.answer = fromRawValue<WorkAnswer>(*text).value_or(WorkAnswer::notAsked);
    if (const JSONValue* at = object.findPresent("answeredAt")) {
        const CodingPath keyPath(path, "answeredAt");
        work.answeredAt = coding::decodeValue<Instant>(*at, keyPath);
    }
    if (const JSONValue* pushes = object.findPresent("pushesThisWeek")) {
        const CodingPath keyPath(path, "pushesThisWeek");
        work.pushesThisWeek = coding::decodeValue<std::int64_t>(*pushes, keyPath);
    }
    if (const JSONValue* unrecorded = object.findPresent("unrecorded")) {
        const CodingPath keyPath(path, "unrecorded");
        work.unrecorded = coding::decodeValue<std::int64_t>(*unrecorded, keyPath);
    }
    if (const JSONValue* canAnswer = object.findPresent("canAnswer")) {
        const CodingPath keyPath(path, "canAnswer");
        work.canAnswer = coding::decodeBool(*canAnswer, keyPath);
    }
    return work;
}

JSONValue JSONCoding<ProjectWork>::encode(const ProjectWork& work)
{
    std::vector<JSONObject::Member> members{{"answer", rawValue(work.answer)},
                                            {"pushesThisWeek", work.pushesThisWeek},
                                            {"canAnswer", work.canAnswer}};
    // An unset optional writes no key at all, and decode() leaves it unset again when the key is
    // absent.
    if (work.answeredAt)
        members.emplace_back("answeredAt", jsonTimestamp(*work.answeredAt));
    if (work.unrecorded)
        members.emplace_back("unrecorded", *work.unrecorded);
    return JSONValue::object(std::move(members));
}

// Feeds the members that the defaulted equality compares, in a fixed order, so equal records get
// equal hashes.
void JSONCoding<ProjectWork>::feedHash(Hasher& hasher, const ProjectWork& work)
{
    coding::feedValue(hasher, work.answer);
    coding::feedValue(hasher, work.answeredAt);
    coding::feedValue(hasher, work.pushesThisWeek);
    coding::feedValue(hasher, work.unrecorded);
    coding::feedValue(hasher, work.canAnswer);
}

bool WorkPlaceChoice::isOn(Tile tile) const noexcept
{
    switch (tile) {
    case Tile::code: return code;
    case Tile::design: return design;
    case Tile::nothing: return nothing;
    }
    return false;
}

void WorkPlaceChoice::toggle(Tile tile) noexcept
{
    switch (tile) {
    case Tile::code:
    case Tile::design: {
        // Code and design may be on together, so switching one on clears only nothing.
        bool& member = tile == Tile::code ? code : design;
        member = !member;
        if (member)
            nothing = false;
        break;
    }
    case Tile::nothing:
        nothing = !nothing;
        // With code and design on, toggling nothing leaves it alone on; toggling it again leaves
        // the three off, as the earlier ticks are not kept.
        if (nothing) {
            code = false;
            design = false;
        }
        break;
    }
}

WorkAnswer WorkPlaceChoice::answer(bool repositoryInPlace) const noexcept
{
    if (nothing)
        return WorkAnswer::nothingToRecord;
    // Code alone without a repository falls through to notAsked, while design gives linked
    // whatever the repository.
    if ((code && repositoryInPlace) || design)
        return WorkAnswer::linked;
    return WorkAnswer::notAsked;
}

WorkAnswer WorkPlaceChoice::answerForNewProject(bool folderHasRemote) const noexcept
{
    // This test comes first so that a folder with a remote outranks design: code and design
    // together give notAsked with a remote and linked without one.
    if (code && folderHasRemote)
        return WorkAnswer::notAsked;
    if (nothing)
        return WorkAnswer::nothingToRecord;
    if (design)
        return WorkAnswer::linked;
    return WorkAnswer::notAsked;
}

} // namespace kestrove

std::size_t std::hash<kestrove::ProjectWork>::operator()(const kestrove::ProjectWork& work) const
{
    kestrove::Hasher hasher;
    kestrove::JSONCoding<kestrove::ProjectWork>::feedHash(hasher, work);
    return static_cast<std::size_t>(hasher.result());
}
