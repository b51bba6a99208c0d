/*
 * Plain records for knowledge sources, their versions and passages, and the hits of a search over
 * them. After each struct a BOOST_DESCRIBE_STRUCT line lists its members for compile-time
 * reflection, so generic code can walk them by name. A member added to a struct must be added to
 * that list as well, or such code passes over it while the defaulted == still compares it. Source
 * holds its versions and passages by value, so copying one copies the whole tree.
 */
#pragma once

#include "internal/api/Person.h"
#include "internal/api/Time.h"

#include <vector>

namespace kestrove::api {

// The knowledge source a Task came from.
struct SourceRef {
    std::int64_t id = 0;
    std::string reference;
    std::string title;

    bool operator==(const SourceRef&) const = default;
};
BOOST_DESCRIBE_STRUCT(SourceRef, (), (id, reference, title))

struct SourceVersion {
    std::int64_t number = 0;
    std::string reference;
    std::string format;
    std::int64_t characters = 0;
    std::int64_t passageCount = 0;
    std::string note;
    Time createdAt;

    bool operator==(const SourceVersion&) const = default;
};
BOOST_DESCRIBE_STRUCT(SourceVersion, (), (number, reference, format, characters, passageCount, note, createdAt))

struct Passage {
    std::int64_t id = 0;
    std::string reference;
    std::string heading;
    std::string speaker;
    std::string locator;
    std::string content;

    bool operator==(const Passage&) const = default;
};
BOOST_DESCRIBE_STRUCT(Passage, (), (id, reference, heading, speaker, locator, content))

// A knowledge source (envelopes {"source": ...}, {"sources": [...]}).
struct Source {
    std::int64_t id = 0;
    std::string reference;
    std::string kind;
    std::string title;
    std::string summary;
    std::string authority;
    bool aiAccess = false;
    bool shareable = false;
    std::string originURL;
    // Empty means no moment at all, whereas a plain Time such as createdAt starts as the zero time
    // and has to be tested with IsZero.
    std::optional<Time> occurredAt;
    std::optional<Person> addedBy;
    std::optional<Time> archivedAt;
    std::string reading;
    // A separate copy, not a link into versions, so changing one leaves the other as it was.
    std::optional<SourceVersion> currentVersion;
    Time createdAt;
    std::string content;
    std::vector<SourceVersion> versions;
    std::vector<Passage> passages;

    bool operator==(const Source&) const = default;
};
BOOST_DESCRIBE_STRUCT(Source, (),
                      (id, reference, kind, title, summary, authority, aiAccess, shareable, originURL, occurredAt,
                       addedBy, archivedAt, reading, currentVersion, createdAt, content, versions, passages))

// The source of a passage found by a search.
struct SearchSource {
    std::string reference;
    std::string title;
    std::string kind;
    std::string authority;

    bool operator==(const SearchSource&) const = default;
};
BOOST_DESCRIBE_STRUCT(SearchSource, (), (reference, title, kind, authority))

// A passage found by a knowledge search (envelope {"results": [...]}).
struct SearchResult {
    std::string reference;
    std::string heading;
    std::string locator;
    // Unlike SourceRef, this carries no numeric id.
    SearchSource source;
    double score = 0;
    std::string snippet;

    // Compares score exactly, so results that differ only by rounding are unequal, and a NaN score
    // makes a result unequal even to itself.
    bool operator==(const SearchResult&) const = default;
};
BOOST_DESCRIBE_STRUCT(SearchResult, (), (reference, heading, locator, source, score, snippet))

} // namespace kestrove::api
