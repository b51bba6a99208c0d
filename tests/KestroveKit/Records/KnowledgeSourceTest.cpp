/*
 * Tests decoding of knowledge sources in their plain, detailed and listed forms, and the passage
 * count read from a source. The JSON builders stack up: a version goes into a source, and a source
 * gains content, versions and passages to become a detail. Because the detail is built from the
 * plain source, decoding both and comparing them shows whether the shared part is read the same
 * way. Single keys are then dropped or replaced to reach the edge cases.
 */
#include "KestroveKit/Records/KnowledgeSource.h"

#include "tests/KestroveKit/Records/KnowledgeFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Serves both as the current version and as the entry in the version list, so the two places are
// decoded from the same shape. The passage count of 14 is the number the readings test expects
// back.
json versionJSON()
{
    return {{"number", 2},
            {"reference", "S-12 v2"},
            {"format", "transcript"},
            {"characters", 5400},
            {"passage_count", 14},
            {"note", "Second half of the call"},
            {"added_by", personJSON(7, "Ada Lovelace", "AL")},
            {"file_name", "call.vtt"},
            {"created_at", "2026-02-21T10:00:00Z"}};
}

// Every optional key is filled, including an archive date, so the presence check can take each one
// away in turn.
json sourceJSON()
{
    return {{"id", 61},
            {"reference", "S-12"},
            {"project_id", 17},
            {"kind", "meeting_transcript"},
            {"title", "Lobby workshop notes"},
            {"summary", "What the hotel wants"},
            {"authority", "supporting"},
            {"ai_access", true},
            {"shareable", false},
            {"origin", "upload"},
            {"origin_url", "https://drive.example/call"},
            {"occurred_at", "2026-02-20T14:00:00Z"},
            {"added_by", personJSON(7, "Ada Lovelace", "AL")},
            {"archived_at", "2026-03-01T00:00:00Z"},
            {"reading", "read"},
            {"current_version", versionJSON()},
            {"created_at", "2026-02-20T15:00:00Z"},
            {"updated_at", "2026-02-21T10:00:00Z"}};
}

// The extra keys sit beside the source's own keys instead of wrapping them, so a detail decoder
// has to read both sets from one flat object.
json detailJSON()
{
    json detail = sourceJSON();
    detail["content"] = "Mara: we want a board.";
    detail["versions"] = json::array({versionJSON()});
    detail["passages"] = json::array({passageJSON()});
    return detail;
}

TEST(KnowledgeSourceDecoding, PresenceRules)
{
    // The current version is optional as a whole, yet most of its keys are required once it is
    // there; only note and file_name may be missing. The reading state is optional as well, which
    // is separate from it holding an unrecognised text.
    checkPresenceRules<KnowledgeSource>(sourceJSON(), {{"/id", Presence::required},
                                                       {"/reference", Presence::required},
                                                       {"/project_id", Presence::required},
                                                       {"/kind", Presence::required},
                                                       {"/title", Presence::required},
                                                       {"/summary", Presence::optional},
                                                       {"/authority", Presence::required},
                                                       {"/ai_access", Presence::required},
                                                       {"/shareable", Presence::required},
                                                       {"/origin", Presence::required},
                                                       {"/origin_url", Presence::optional},
                                                       {"/occurred_at", Presence::optional},
                                                       {"/added_by", Presence::required},
                                                       {"/archived_at", Presence::optional},
                                                       {"/reading", Presence::optional},
                                                       {"/current_version", Presence::optional},
                                                       {"/current_version/number", Presence::required},
                                                       {"/current_version/reference", Presence::required},
                                                       {"/current_version/format", Presence::required},
                                                       {"/current_version/characters", Presence::required},
                                                       {"/current_version/passage_count", Presence::required},
                                                       {"/current_version/note", Presence::optional},
                                                       {"/current_version/added_by", Presence::required},
                                                       {"/current_version/file_name", Presence::optional},
                                                       {"/current_version/created_at", Presence::required},
                                                       {"/created_at", Presence::required},
                                                       {"/updated_at", Presence::required}});
    // An unrecognised kind, authority or reading must still decode, so sources remain readable
    // when the server adds values.
    checkUnknownEnumTexts<KnowledgeSource>(sourceJSON(), {"/kind", "/authority", "/reading"});
    // The version's format is kept as plain text, not mapped to an enum, so "docx" comes through
    // unchanged even though it matches none of the source formats.
    EXPECT_EQ(decodeJSON<KnowledgeSource>(replaced(sourceJSON(), "/current_version/format", "docx").dump())
                  .currentVersion->format,
              "docx");
}

TEST(KnowledgeSourceDecoding, DetailListAndEnvelope)
{
    // Covers the keys a detail adds. The origin path is there to show that the rules of the plain
    // source still hold inside a detail.
    checkPresenceRules<KnowledgeSourceDetail>(detailJSON(), {{"/content", Presence::optional},
                                                             {"/versions", Presence::required},
                                                             {"/passages", Presence::required},
                                                             {"/passages/0/content", Presence::required},
                                                             {"/origin", Presence::required}});
    // The smallest detail accepted: no content key, and the two required lists present but empty.
    json bare = detailJSON();
    bare.erase("content");
    bare["versions"] = json::array();
    bare["passages"] = json::array();
    EXPECT_TRUE(decoded<KnowledgeSourceDetail>(bare).has_value());

    const KnowledgeSourceDetail detail =
        decodeJSON<KnowledgeSourceEnvelope>(json{{"source", detailJSON()}}.dump()).source;
    // source() must return exactly what the plain JSON decodes to. A field read by one decoder and
    // forgotten by the other would show up as a difference here.
    EXPECT_EQ(detail.source(), decodeJSON<KnowledgeSource>(sourceJSON().dump()));

    // One source is listed while the excluded count is 2, so the count has to be read from its own
    // key and can't be derived from the length of the list.
    const json list = {{"sources", json::array({sourceJSON()})}, {"excluded_from_ai", 2}};
    checkPresenceRules<KnowledgeSourceList>(list, {{"/sources", Presence::required},
                                                   {"/excluded_from_ai", Presence::required}});
}

TEST(KnowledgeSourceReadings, PassageCount)
{
    // The count comes from the current version's passage_count, since a plain source carries no
    // passages to count. Without a current version it is 0, so callers needn't check for one
    // first.
    EXPECT_EQ(decodeJSON<KnowledgeSource>(sourceJSON().dump()).passageCount(), 14);
    EXPECT_EQ(decodeJSON<KnowledgeSource>(bent(sourceJSON(), "/current_version", Bend::drop).dump()).passageCount(),
              0);
}

} // namespace
} // namespace kestrove::test
