/*
 * Checks how a project timeline, its entries and their parts are decoded from server JSON, and the
 * small readings worked out from the decoded values. Most decoding tests build a complete
 * document, change one value and decode again, so the fixtures must stay complete and valid for
 * the failures to mean anything. decodeJSON is used where success is expected or an exception is
 * the result under test; decoded gives an optional where failure is an ordinary outcome. The later
 * tests build records directly and check paths, counts, flags and the texts of enumerations.
 */
#include "KestroveKit/Records/ProjectTimeline.h"

#include "tests/support/kit/TaskFixtures.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// One entry with every key, in review, written up, with all four parts.
json entryFixture()
{
    // The "server_only" key belongs to no field: decoding has to ignore keys it doesn't know, and
    // every test that uses this entry relies on that.
    json entry = json::parse(R"({
      "task_id": 4201, "identifier": "KV-42",
      "completed_at": "2026-03-04T16:40:00Z", "in_review_since": "2026-03-03T09:00:00Z",
      "status": "in_review", "in_review": true,
      "review_waits_on_you": true, "small": true,
      "headline": "The lobby shows the departure board", "body": "Flaps turn on every change.",
      "written": true, "writing": true,
      "worth_knowing": ["Reduce Motion shows a list", "Needs the lobby Wi-Fi"],
      "picture": {"id": 73, "filename": "board.png", "caption": "The board at 9:00"},
      "credit": {"pull_request": {"number": 311, "url": "https://github.com/tovra/kv/pull/311"}},
      "code": {"commits": 4, "merged": true, "files": 7, "added": 120, "removed": 30,
               "top": [{"path": "Board/Flap.cpp", "area": "Board", "added": 80, "removed": 10}],
               "more_areas": ["Lobby"]},
      "share": {"shared": true, "shared_at": "2026-03-05T08:00:00Z", "shown_as": "maintenance",
                "steps": ["Open the lobby screen"], "try_url": "https://test.harbour.example",
                "wording": "person", "writing": true, "seen_by": ["Mara"], "asked_by": ["Mara"]},
      "server_only": 1
    })");
    // The people are added to the credit object that the parsed text already holds, so its pull
    // request stays. The second one is an agent, which lets a test tell the actor kinds apart.
    entry["credit"]["people"] = json::array({personJSON(7, "Ada Lovelace", "AL"), personJSON(12, "Claude", "CL", "agent")});
    return entry;
}

json timelineFixture()
{
    json timeline = json::parse(R"({
      "generated_at": "2026-03-05T10:00:00Z", "read_at": "2026-03-01T00:00:00Z",
      "new_count": 3, "new_in_review_count": 1, "in_progress_count": 4, "in_review_count": 2,
      "coming_next": [{"task_id": 4300, "identifier": "KV-50", "title": "Announce delays", "stage": "in_progress",
                       "since": "2026-03-04T08:00:00Z", "review_waits_on_you": true, "question_for_you": true}],
      "next_before": "c-20", "client": {"company_name": "Harbour Hotels", "title": "Lobby",
                                       "test_site_url": "https://test.harbour.example"}
    })");
    timeline["coming_next"][0]["person"] = personJSON(8, "Grace Hopper", "GH");
    // The single entry sits at index 0, which is what the "/entries/0/..." pointers in the tests
    // below address.
    timeline["entries"] = json::array({entryFixture()});
    return timeline;
}

enum class Rule { required, optional, defaulted };

// Required keys fail when missing or null; optional ones read as absent; defaulted ones read as
// `fallback`. A value of the wrong JSON type fails in every case.
void checkRules(const json& full, const std::vector<std::tuple<std::string, Rule, json>>& rules)
{
    // The undamaged document must decode first. Otherwise every required rule would pass for the
    // wrong reason, and the dereference below would read an empty optional.
    const auto whole = decoded<ProjectTimeline>(full);
    ASSERT_TRUE(whole.has_value());
    // Encoded once as the baseline; the expected results for optional and defaulted keys are
    // worked out from it.
    const json wholeEncoded = encodedAsJSON(*whole);
    for (const auto& [pointer, rule, fallback] : rules) {
        for (Bend bend : {Bend::drop, Bend::null, Bend::wrongType}) {
            SCOPED_TRACE(pointer + " " + std::string(bendName(bend)));
            const json document = bent(full, pointer, bend);
            // A wrong type is tested before the kind of rule is looked at, so an optional or
            // defaulted key forgives absence and null but not a bad value.
            if (rule == Rule::required || bend == Bend::wrongType) {
                EXPECT_FALSE(decoded<ProjectTimeline>(document).has_value());
            } else if (rule == Rule::optional) {
                EXPECT_TRUE(decodesWithout<ProjectTimeline>(wholeEncoded, document, pointer));
            } else {
                const auto record = decoded<ProjectTimeline>(document);
                ASSERT_TRUE(record.has_value());
                json expected = wholeEncoded;
                // Only the bent key may change. With "/new_count" dropped, the expected encoding
                // is the baseline with its 3 replaced by 0, so a default that disturbs a
                // neighbouring field also fails. The pointer is converted first because the
                // baseline is the record's own encoding, not the server's document.
                expected[convertedPointer(pointer)] = fallback;
                EXPECT_EQ(encodedAsJSON(*record), expected);
            }
        }
    }
}

TEST(ProjectTimelineDecoding, FixtureFillsEveryField)
{
    const auto timeline = decodeJSON<ProjectTimeline>(timelineFixture().dump());
    EXPECT_EQ(emptyOptionals(timeline), std::vector<std::string>{});
    EXPECT_EQ(timeline.newInReviewCount, 1);
    EXPECT_EQ(timeline.comingNext.at(0).stage, ComingNextItem::Stage::inProgress);
    EXPECT_EQ(timeline.comingNext.at(0).person->id, 8);
    EXPECT_EQ(timeline.client->testSiteUrl, "https://test.harbour.example");

    const TimelineEntry& entry = timeline.entries.at(0);
    // The entry is checked on its own, as well as the timeline that holds it, so that a part
    // missing from the entry fixture is noticed here.
    EXPECT_EQ(emptyOptionals(entry), std::vector<std::string>{});
    // The fixture carries both times. The completion time is used even though the status is in
    // review, and the 09:00 review time is passed over.
    EXPECT_EQ(entry.completedAt, at("2026-03-04T16:40:00Z"));
    EXPECT_EQ(entry.status, TimelineEntry::Status::inReview);
    EXPECT_TRUE(entry.reviewWaitsOnYou && entry.small && entry.written && entry.writing);
    EXPECT_EQ(entry.worthKnowing.size(), 2u);
    EXPECT_EQ(entry.credit->people.at(1).kind, ActorKind::agent);
    EXPECT_EQ(entry.credit->pullRequest->number, 311);
    EXPECT_EQ(entry.code->top.at(0).path, "Board/Flap.cpp");
    EXPECT_EQ(entry.share->shownAs, ConcourseShareShownAs::maintenance);
    EXPECT_EQ(entry.share->wording, ConcourseShareWording::person);
    EXPECT_TRUE(entry.share->wasAskedFor());
}

TEST(ProjectTimelineDecoding, EachKeyFollowsItsPresenceRule)
{
    // Lists fall back to an empty array, which is not equal to JSON null, so the expected value
    // has to be made explicitly. The {} given to required and optional rows is a placeholder that
    // checkRules doesn't read.
    const json none = json::array();
    // Parents and children have separate rules: "/client" may be missing, but a client without its
    // title fails the whole timeline. An entry's status, in_review, completed_at and
    // in_review_since have no rows here, because they stand in for one another and no rule for a
    // single key describes them; the fallback test below covers them.
    checkRules(timelineFixture(), {
        {"/generated_at", Rule::required, {}},
        {"/read_at", Rule::optional, {}},
        {"/new_count", Rule::defaulted, 0},
        {"/new_in_review_count", Rule::defaulted, 0},
        {"/in_progress_count", Rule::defaulted, 0},
        {"/in_review_count", Rule::defaulted, 0},
        {"/coming_next", Rule::defaulted, none},
        {"/entries", Rule::defaulted, none},
        {"/next_before", Rule::optional, {}},
        {"/client", Rule::optional, {}},
        {"/client/company_name", Rule::required, {}},
        {"/client/title", Rule::required, {}},
        {"/client/test_site_url", Rule::optional, {}},
        {"/coming_next/0/task_id", Rule::required, {}},
        {"/coming_next/0/identifier", Rule::required, {}},
        {"/coming_next/0/title", Rule::required, {}},
        {"/coming_next/0/stage", Rule::required, {}},
        {"/coming_next/0/since", Rule::optional, {}},
        {"/coming_next/0/person", Rule::optional, {}},
        {"/coming_next/0/review_waits_on_you", Rule::defaulted, false},
        {"/coming_next/0/question_for_you", Rule::defaulted, false},
        {"/entries/0/task_id", Rule::required, {}},
        {"/entries/0/identifier", Rule::required, {}},
        {"/entries/0/review_waits_on_you", Rule::defaulted, false},
        {"/entries/0/small", Rule::defaulted, false},
        {"/entries/0/headline", Rule::required, {}},
        {"/entries/0/body", Rule::optional, {}},
        {"/entries/0/written", Rule::defaulted, false},
        {"/entries/0/writing", Rule::defaulted, false},
        {"/entries/0/worth_knowing", Rule::defaulted, none},
        {"/entries/0/picture", Rule::optional, {}},
        {"/entries/0/picture/id", Rule::required, {}},
        {"/entries/0/picture/filename", Rule::required, {}},
        {"/entries/0/picture/caption", Rule::optional, {}},
        {"/entries/0/credit", Rule::optional, {}},
        {"/entries/0/credit/people", Rule::defaulted, none},
        {"/entries/0/credit/pull_request", Rule::optional, {}},
        {"/entries/0/credit/pull_request/number", Rule::required, {}},
        {"/entries/0/credit/pull_request/url", Rule::optional, {}},
        {"/entries/0/code", Rule::optional, {}},
        {"/entries/0/code/commits", Rule::required, {}},
        {"/entries/0/code/merged", Rule::required, {}},
        {"/entries/0/code/files", Rule::required, {}},
        {"/entries/0/code/added", Rule::optional, {}},
        {"/entries/0/code/removed", Rule::optional, {}},
        {"/entries/0/code/top", Rule::required, {}},
        {"/entries/0/code/more_areas", Rule::required, {}},
        {"/entries/0/code/top/0/path", Rule::optional, {}},
        {"/entries/0/code/top/0/area", Rule::required, {}},
        {"/entries/0/code/top/0/added", Rule::optional, {}},
        {"/entries/0/code/top/0/removed", Rule::optional, {}},
        {"/entries/0/share", Rule::optional, {}},
        {"/entries/0/share/shared", Rule::required, {}},
        {"/entries/0/share/shared_at", Rule::optional, {}},
        {"/entries/0/share/shown_as", Rule::required, {}},
        {"/entries/0/share/steps", Rule::required, {}},
        {"/entries/0/share/try_url", Rule::optional, {}},
        {"/entries/0/share/wording", Rule::optional, {}},
        {"/entries/0/share/writing", Rule::required, {}},
        {"/entries/0/share/seen_by", Rule::required, {}},
        {"/entries/0/share/asked_by", Rule::optional, {}},
    });
}

TEST(ProjectTimelineDecoding, ListElementsMustAllDecode)
{
    // Each pointer names one element inside a list. A bad element must fail the whole timeline,
    // not be dropped from its list, even when its neighbours are good, as with the second note or
    // the second person.
    for (const char* pointer : {"/entries/0/worth_knowing/1", "/entries/0/code/more_areas/0",
                                "/entries/0/share/steps/0", "/entries/0/share/seen_by/0", "/entries/0/share/asked_by/0",
                                "/entries/0/credit/people/1/id"}) {
        SCOPED_TRACE(pointer);
        EXPECT_FALSE(decoded<ProjectTimeline>(bent(timelineFixture(), pointer, Bend::wrongType)).has_value());
    }
    // The same holds for entries: the first is complete, the second has no headline, and the
    // timeline fails instead of arriving with one entry.
    json twoEntries = timelineFixture();
    twoEntries["entries"].push_back(bent(entryFixture(), "/headline", Bend::drop));
    EXPECT_FALSE(decoded<ProjectTimeline>(twoEntries).has_value());
}

TEST(ProjectTimelineDecoding, ClosedEnumerationsFailOnTextsTheyDoNotName)
{
    struct Row {
        const char* pointer;
        json value;
        bool decodes;
    };
    // These texts must match exactly, including case: "review" is a stage, "Review" and
    // "in_review" are not. "unknown" gets no special treatment, and an empty text is not read as
    // an absent one, though wording itself is optional. An entry's status is more lenient, as the
    // next test shows.
    const std::vector<Row> rows{
        {"/coming_next/0/stage", "review", true},
        {"/coming_next/0/stage", "in_review", false},
        {"/coming_next/0/stage", "unknown", false},
        {"/coming_next/0/stage", "Review", false},
        {"/entries/0/share/shown_as", "entry", true},
        {"/entries/0/share/shown_as", "line", false},
        {"/entries/0/share/wording", "claude", true},
        {"/entries/0/share/wording", "ai", false},
        {"/entries/0/share/wording", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.pointer) + " = " + row.value.dump());
        EXPECT_EQ(decoded<ProjectTimeline>(replaced(timelineFixture(), row.pointer, row.value)).has_value(), row.decodes);
    }
}

// The entry's status and time from the keys the server gave.
TEST(TimelineEntryDecoding, StatusAndTimeFallBackOnOtherKeys)
{
    // A marker meaning "remove the key", kept apart from nullptr, which leaves the key in place
    // with a JSON null. No row can use this text as a real value.
    const json absent = "absent";
    struct Row {
        json status, inReview, completedAt, inReviewSince;
        std::optional<TimelineEntry::Status> expected; // none: the entry fails
        // The empty default is for rows expected to fail; the loop moves on before it would be
        // parsed as a time.
        const char* time = "";
    };
    const json done = "2026-03-04T16:40:00Z";
    const json since = "2026-03-03T09:00:00Z";
    using S = TimelineEntry::Status;
    // A known status wins. Failing that (missing, null or an unknown text), in_review true gives
    // inReview, then a completed_at gives complete, and otherwise the entry is sentBack. The time
    // is completed_at, or in_review_since without it; with neither the entry fails. So "Complete"
    // with only a review time has an unknown status, no flag and no completion, and becomes
    // sentBack at 09:00. A status that isn't text fails at once, as does a non-boolean in_review
    // when it is needed.
    const std::vector<Row> rows{
        {"in_review", absent, absent, since, S::inReview, "2026-03-03T09:00:00Z"},
        {"complete", true, done, since, S::complete, "2026-03-04T16:40:00Z"},
        {"sent_back", absent, done, absent, S::sentBack, "2026-03-04T16:40:00Z"},
        {absent, true, done, absent, S::inReview, "2026-03-04T16:40:00Z"},
        {nullptr, true, absent, since, S::inReview, "2026-03-03T09:00:00Z"},
        {absent, false, done, absent, S::complete, "2026-03-04T16:40:00Z"},
        {absent, nullptr, done, absent, S::complete, "2026-03-04T16:40:00Z"},
        {absent, absent, absent, since, S::sentBack, "2026-03-03T09:00:00Z"},
        {absent, false, nullptr, since, S::sentBack, "2026-03-03T09:00:00Z"},
        {"shipped", absent, done, absent, S::complete, "2026-03-04T16:40:00Z"},
        {"Complete", absent, done, absent, S::complete, "2026-03-04T16:40:00Z"},
        {"Complete", absent, absent, since, S::sentBack, "2026-03-03T09:00:00Z"},
        {"unknown", true, absent, since, S::inReview, "2026-03-03T09:00:00Z"},
        // A valid status settles it: "in_review" is not looked at, nor "in_review_since" beside a time.
        {"complete", "yes", done, 7, S::complete, "2026-03-04T16:40:00Z"},
        {absent, absent, absent, absent, std::nullopt},
        {"complete", absent, nullptr, nullptr, std::nullopt},
        {"complete", absent, absent, "yesterday", std::nullopt},
        {1, absent, done, absent, std::nullopt},
        {true, absent, done, absent, std::nullopt},
        {absent, "yes", done, absent, std::nullopt},
        {absent, 1, done, absent, std::nullopt},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        json entry = entryFixture();
        // All four keys are set or erased for each row. The fixture has a value for each, and one
        // left behind would quietly take part in the fallback.
        for (const auto& [key, value] : {std::pair{"status", row.status}, std::pair{"in_review", row.inReview},
                                         std::pair{"completed_at", row.completedAt},
                                         std::pair{"in_review_since", row.inReviewSince}}) {
            if (value == absent)
                entry.erase(key);
            else
                entry[key] = value;
        }
        const auto read = decoded<TimelineEntry>(entry);
        // This stops the test when the two disagree, so past the check below both optionals hold a
        // value and can be dereferenced.
        ASSERT_EQ(read.has_value(), row.expected.has_value());
        if (!read)
            continue;
        EXPECT_EQ(read->status, *row.expected);
        EXPECT_EQ(read->completedAt, at(row.time));
    }
}

TEST(TimelineEntryDecoding, BlankTextsAreCleanedWhenReadAndWhenBuilt)
{
    struct Row {
        json body;
        std::optional<std::string> expected;
    };
    // A text of nothing but white space becomes absent, and that includes Unicode spaces such as
    // the no-break and ideographic ones. A text with anything else in it is kept whole: "  word "
    // keeps its outer spaces, so this is a test for blankness and not a trim.
    const std::vector<Row> rows{
        {" \t\n", std::nullopt},
        {"", std::nullopt},
        {"\u00a0\u2028\u3000\r\u0085\u000b\u000c", std::nullopt},
        {"  word ", "  word "},
        {"\u200b", "\u200b"}, // zero width space is not white space
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body.dump());
        EXPECT_EQ(decodeJSON<TimelineEntry>(replaced(entryFixture(), "/body", row.body).dump()).body, row.expected);
        // The constructor must apply the same cleaning as the decoder; otherwise an entry built in
        // code could differ from the same entry read from JSON.
        TimelineEntry built(1, "KV-1", at("2026-03-01T00:00:00Z"), TimelineEntry::Status::complete, false, false, "H",
                            row.body.get<std::string>(), false, false, {}, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt);
        EXPECT_EQ(built.body, row.expected);
    }

    // In a list, blank notes are removed instead of being kept as empty places, so five notes
    // become two. The kept ones stay in order, and the trailing space of the second survives.
    const std::vector<std::string> notes{"First", " ", "", "Ends in a space ", "\n\t"};
    const std::vector<std::string> kept{"First", "Ends in a space "};
    EXPECT_EQ(decodeJSON<TimelineEntry>(replaced(entryFixture(), "/worth_knowing", notes).dump()).worthKnowing, kept);
    TimelineEntry built(1, "KV-1", at("2026-03-01T00:00:00Z"), TimelineEntry::Status::complete, false, false, "H",
                        std::nullopt, false, false, notes, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(built.worthKnowing, kept);

    for (const auto& [caption, expected] : std::vector<std::pair<std::string, std::optional<std::string>>>{
             {"   ", std::nullopt}, {"", std::nullopt}, {"Board ", "Board "}}) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(decodeJSON<TimelineEntry>(replaced(entryFixture(), "/picture/caption", caption).dump()).picture->caption,
                  expected);
        // The picture cleans its caption in its own constructor, so this holds for a picture built
        // without an entry.
        EXPECT_EQ(TimelinePicture(1, "a.png", caption).caption, expected);
    }
}

TEST(TimelineEntryDecoding, EqualityAndHashCoverEveryField)
{
    const auto entry = decodeJSON<TimelineEntry>(entryFixture().dump());
    EXPECT_EQ(entry, decodeJSON<TimelineEntry>(entryFixture().dump()));
    // The two entries come from separate decodes, so the hash has to depend on values and not on
    // where they are stored. Hashes of different entries aren't compared, since unequal values may
    // share one.
    EXPECT_EQ(std::hash<TimelineEntry>{}(entry), std::hash<TimelineEntry>{}(decodeJSON<TimelineEntry>(entryFixture().dump())));
    // Each pair changes one value, most of them inside nested parts, so a comparison that stopped
    // at the entry's own fields would fail here.
    for (const auto& [pointer, value] : std::vector<std::pair<std::string, json>>{
             {"/small", false}, {"/picture/caption", "Other"}, {"/share/seen_by", json::array()},
             {"/code/top/0/area", "Lobby"}, {"/credit/people/0/initials", "A"}, {"/status", "complete"}}) {
        SCOPED_TRACE(pointer);
        EXPECT_NE(entry, decodeJSON<TimelineEntry>(replaced(entryFixture(), pointer, value).dump()));
    }
    // Texts compare as Unicode texts: a decomposed accent equals the precomposed one.
    EXPECT_EQ(decodeJSON<TimelineEntry>(replaced(entryFixture(), "/headline", "Caf\u00e9").dump()),
              decodeJSON<TimelineEntry>(replaced(entryFixture(), "/headline", "Cafe\u0301").dump()));
}

TEST(TimelineCodeReadings, FolderAndDisplayName)
{
    struct Row {
        std::optional<std::string> path;
        std::string folder, name;
    };
    // The folder is everything up to and including the last slash, and the name is the last part
    // that isn't empty: "a//b/" has itself as folder and "b" as name. A path of slashes alone is
    // its own name, as there is no part to show. The area stands in only when there is no path at
    // all; an empty path gives an empty name.
    const std::vector<Row> rows{
        {"Board/Flaps/Flap.cpp", "Board/Flaps/", "Flap.cpp"},
        {"Board/", "Board/", "Board"},
        {"/", "/", "/"},
        {"//", "//", "//"},
        {"Flap.cpp", "", "Flap.cpp"},
        {"", "", ""},
        {"a//b/", "a//b/", "b"},
        {"/root.txt", "/", "root.txt"},
        {std::nullopt, "", "Board area"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.value_or("<none>"));
        const TimelineCode::Row codeRow{row.path, "Board area", std::nullopt, std::nullopt};
        EXPECT_EQ(codeRow.folder(), row.folder);
        EXPECT_EQ(codeRow.displayName(), row.name);
    }
}

TEST(TimelineCodeReadings, CountsOfFilesAndLines)
{
    struct Row {
        std::int64_t files;
        std::size_t topRows;
        std::int64_t more;
    };
    // The count is the files minus the rows shown, held at zero: 5 files with 2 rows leave 3,
    // while 1 file with 3 rows would give -2 and reads as 0. A negative file count also reads as
    // 0.
    for (const Row& row : std::vector<Row>{{5, 2, 3}, {2, 2, 0}, {1, 3, 0}, {0, 0, 0}, {-4, 0, 0}}) {
        TimelineCode code;
        code.files = row.files;
        code.top.resize(row.topRows);
        EXPECT_EQ(code.moreFileCount(), row.more) << row.files << " files, " << row.topRows << " rows";
    }
    TimelineCode code;
    code.added = 3;
    EXPECT_FALSE(code.hasLineCounts());
    // Zero is a real count, so added 3 with removed 0 has line counts. Either one missing means
    // there are none.
    code.removed = 0;
    EXPECT_TRUE(code.hasLineCounts());
    code.added.reset();
    EXPECT_FALSE(code.hasLineCounts());
}

TEST(TimelineShareReadings, AskedForNeedsANamedPerson)
{
    // An empty list and a null both mean that nobody asked; one name is enough to turn the reading
    // true. The missing key is tried after the loop, because replacing a value can't remove its
    // key.
    for (const auto& [askedBy, asked] : std::vector<std::pair<json, bool>>{
             {json::array(), false}, {nullptr, false}, {json::array({"Mara"}), true}}) {
        SCOPED_TRACE(askedBy.dump());
        EXPECT_EQ(decodeJSON<TimelineEntry>(replaced(entryFixture(), "/share/asked_by", askedBy).dump()).share->wasAskedFor(),
                  asked);
    }
    EXPECT_FALSE(decodeJSON<TimelineEntry>(bent(entryFixture(), "/share/asked_by", Bend::drop).dump()).share->wasAskedFor());
}

TEST(TimelineEnumerations, TextsAndConstruction)
{
    // The server's texts have underscores, and the C++ names of the cases aren't accepted in their
    // place. The filter is the other way round: its text is "inReview" and "in_review" is refused,
    // so the texts of the two enumerations can't be exchanged.
    EXPECT_EQ(fromRawValue<TimelineEntry::Status>("sent_back"), TimelineEntry::Status::sentBack);
    EXPECT_EQ(fromRawValue<TimelineEntry::Status>("sentBack"), std::nullopt);
    EXPECT_EQ(rawValue(TimelineEntry::Status::inReview), "in_review");
    EXPECT_EQ(fromRawValue<ComingNextItem::Stage>("in_progress"), ComingNextItem::Stage::inProgress);
    EXPECT_EQ(fromRawValue<ComingNextItem::Stage>("inProgress"), std::nullopt);
    EXPECT_EQ(fromRawValue<TimelineStatusFilter>("inReview"), TimelineStatusFilter::inReview);
    EXPECT_EQ(fromRawValue<TimelineStatusFilter>("in_review"), std::nullopt);
    // The order counts as well as the contents, because the vectors are compared element by
    // element.
    const auto filters = allCases<TimelineStatusFilter>();
    EXPECT_EQ(std::vector(filters.begin(), filters.end()),
              (std::vector{TimelineStatusFilter::everything, TimelineStatusFilter::inReview, TimelineStatusFilter::shipped}));
}

TEST(TimelineReadRecord, ReadTimeIsOptional)
{
    // A missing key and a null both leave the read time empty, so an empty object is a valid
    // record. A value of the wrong type throws instead of being taken as unread.
    EXPECT_EQ(decodeJSON<TimelineRead>(R"({"read_at": "2026-03-05T10:00:00Z"})").readAt, at("2026-03-05T10:00:00Z"));
    EXPECT_EQ(decodeJSON<TimelineRead>(R"({"read_at": null})").readAt, std::nullopt);
    EXPECT_EQ(decodeJSON<TimelineRead>("{}").readAt, std::nullopt);
    EXPECT_THROW(decodeJSON<TimelineRead>(R"({"read_at": 5})"), JSONDecodingError);
}

TEST(ComingNextItemReadings, WaitsOnYouWithEitherFlag)
{
    // Each flag is tried alone, so a reading that looked at just one of them, or needed both,
    // would fail on one of the last two pairs.
    for (const auto& [review, question] : std::vector<std::pair<bool, bool>>{{false, false}, {true, false}, {false, true}}) {
        ComingNextItem item;
        item.reviewWaitsOnYou = review;
        item.questionForYou = question;
        EXPECT_EQ(item.waitsOnYou(), review || question);
    }
}

} // namespace
} // namespace kestrove::test
