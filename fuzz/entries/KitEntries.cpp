// The kit's readers: its JSON reader, the decoders of the largest answers, the live channel and
// the snapshot cache.
#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzInput.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/API/LiveChannel.h"
#include "KestroveKit/Agents/MentionCandidate.h"
#include "KestroveKit/Async/Async.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/DailyBrief.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "KestroveKit/Records/ResponseEnvelopes.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/SnapshotCache.h"
#include "KestroveKit/Wire/JSONDecodingError.h"
#include "KestroveKit/Wire/KestroveJSON.h"
#include "tests/support/kit/InMemoryWebSocket.h"

#include <cstdlib>
#include <memory>
#include <optional>

namespace kestrove::fuzz {

namespace {

// The decoded value is dropped, because only the way decoding ends matters. JSONDecodingError is
// the accepted refusal; an exception of another kind leaves the entry and becomes a finding.
template <class T>
void decodeAnswer(const Endpoint<T>& endpoint, std::string_view body)
{
    try {
        (void)endpoint.decode(body);
    } catch (const JSONDecodingError&) {
    }
}

} // namespace

// Runs two readers over one text and compares them in stages: errors, then trees, then the bytes
// written from each tree. The last stage feeds the written text back to the fast reader. The order
// matters, since the trees mean something only after both readers accepted the text.
int fuzzKitJSON(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = textOf(data, size);
    // An empty optional stands for acceptance, so the one comparison below catches both a text
    // that a single reader refuses and a text refused with two different messages.
    std::optional<std::string> error, eventsError;
    JSONValue value, byEvents;
    try {
        value = readJSON(text);
    } catch (const JSONDecodingError& failure) {
        error = failure.what();
    }
    try {
        byEvents = readJSONByEvents(text);
    } catch (const JSONDecodingError& failure) {
        eventsError = failure.what();
    }
    // The fast reader stands in for the event parser: the same texts, trees and errors.
    promise(error == eventsError, "both readers accept the same texts, with the same errors");
    // The errors are equal at this point, so looking at one is enough: either both readers refused
    // or both trees are filled.
    if (error) return 0;
    promise(value == byEvents, "both readers read the same tree");
    std::string written;
    try {
        written = writeJSON(value);
    } catch (const JSONEncodingError&) {
        // A tree that was read can still be refused by the writer. There are then no bytes to
        // compare, so the input ends here as an ordinary one.
        return 0;
    }
    // The trees already compared equal, so a difference here is one that equality does not show.
    try {
        promise(writeJSON(byEvents) == written, "both readers' trees write the same bytes");
    } catch (const JSONEncodingError&) {
        // The writer took the first tree, so refusing its equal is a broken promise and not an
        // accepted failure.
        promise(false, "both readers' trees write the same bytes");
    }
    // What the writer writes, the reader reads.
    try {
        (void)readJSON(written);
    } catch (const JSONDecodingError&) {
        promise(false, "the reader reads what the writer wrote");
    }
    return 0;
}

// The first byte chooses the decoder and the rest is the answer's body: a first byte of 10 gives
// 10 % 8 = 2, the Project decoder. Input of a single byte decodes an empty body. The arguments
// only build the endpoint, as nothing but its decoder is called.
int fuzzKitRecords(const std::uint8_t* data, std::size_t size)
{
    // Without this check data[0] would be read from empty input and size - 1 would wrap around.
    if (size == 0) return 0;
    const std::string_view body = textOf(data + 1, size - 1);
    switch (data[0] % 8) {
    case 0: decodeAnswer(API::tasks("KV", {}, false), body); break;
    case 1: decodeAnswer(API::task("KV-1"), body); break;
    case 2: decodeAnswer(API::project("KV"), body); break;
    case 3: decodeAnswer(API::projectHub(1), body); break;
    case 4: decodeAnswer(API::projectTimeline(1, std::nullopt), body); break;
    case 5: decodeAnswer(API::inbox(), body); break;
    case 6: decodeAnswer(API::overview(), body); break;
    default: decodeAnswer(API::brief(), body); break;
    }
    return 0;
}

// Drives the channel by hand on one executor: start it, hand over a frame, let it work until idle,
// and repeat. Time passes only through the advance call, so the quiet period costs no real
// waiting.
int fuzzLiveChannel(const std::uint8_t* data, std::size_t size)
{
    using namespace std::chrono_literals;
    auto executor = std::make_shared<ManualExecutor>();
    auto socket = test::InMemoryWebSocket::make();
    // The callback holds its own share of the list, so the list lives as long as the callback
    // does.
    auto changes = std::make_shared<std::vector<WorkspaceChange>>();
    auto run = spawn(executor, LiveChannel::run(
                                   socket, 42, 10s, []() -> Task<void> { co_return; },
                                   [changes](WorkspaceChange change) { changes->push_back(change); }));
    // Lets the channel run as far as it can before the first frame arrives.
    executor->runUntilIdle();
    for (const std::string_view frame : framesOf(textOf(data, size))) {
        socket->pushText(std::string(frame));
        executor->runUntilIdle();
        // A frame may end the run; the frames after it are then left out.
        if (run.done()) break;
    }
    // Eleven seconds is more than the ten passed to the channel, so a run still waiting for a
    // frame has to give up.
    if (!run.done()) executor->advance(11s);
    // Every run ends with one of its own failures, never by returning.
    promise(run.done(), "the live channel ends once its socket fails or goes quiet");
    // Asking for the result rethrows the run's failure. The two types below are the accepted ends;
    // returning normally aborts through promise.
    try {
        run.result();
        promise(false, "the live channel never returns normally");
    } catch (const LiveChannel::Refused&) {
    } catch (const TransportError&) {
    }
    return 0;
}

// No exception is caught here, so a load that throws on a damaged file is a finding. The files
// must be written before the loads, and the folder is declared first so that it outlives the
// cache.
int fuzzSnapshotCache(const std::uint8_t* data, std::size_t size)
{
    ScratchFolder folder;
    folder.write(filesOf(textOf(data, size)));
    const SnapshotCache cache(folder.path(), "https://fuzz.example");
    SnapshotCache::Version version;
    (void)cache.load(SnapshotKey::task(18), API::task("18"), &version);
    (void)cache.load(SnapshotKey::tasks(1), API::tasks("1", {}, false));
    (void)cache.load(SnapshotKey::project(1), API::project("1"));
    (void)cache.load(SnapshotKey::overview(), API::overview());
    (void)cache.load(SnapshotKey::inbox(), API::inbox());
    (void)cache.load(SnapshotKey::brief(), API::brief());
    (void)cache.load(SnapshotKey::account(), API::account());
    (void)cache.versionOf(SnapshotKey::projects());
    return 0;
}

int fuzzMentions(const std::uint8_t* data, std::size_t size)
{
    // The first line names the people ("Ada,Bob:agent,..."), the rest is the question's text.
    const std::string_view input = textOf(data, size);
    const std::size_t lineEnd = input.find('\n');
    // Without a line break lineEnd is npos, so the whole input becomes names and the text stays
    // empty.
    const std::string_view names = input.substr(0, lineEnd);
    const std::string_view text = lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);

    std::vector<MentionCandidate> candidates{MentionCandidate::everyone()};
    std::int64_t id = 1;
    // The <= lets an empty piece count: an empty line gives one candidate without a name, and
    // "Ada," gives two, the second nameless. At least one candidate therefore follows the one for
    // everyone.
    for (std::size_t start = 0; start <= names.size();) {
        std::size_t end = names.find(',', start);
        if (end == std::string_view::npos) end = names.size();
        const std::string_view entry = names.substr(start, end - start);
        const std::size_t colon = entry.find(':');
        MentionCandidate candidate;
        // Ids count up from 1 by position, so repeated names still get different ids.
        candidate.personId = id++;
        candidate.name = std::string(entry.substr(0, colon));
        // The first colon splits the entry: "Bob:agent" gives the name "Bob" and the agent
        // "agent", and a later colon stays in the agent's name.
        if (colon != std::string_view::npos) candidate.agentName = std::string(entry.substr(colon + 1));
        candidates.push_back(std::move(candidate));
        start = end + 1;
    }

    if (const auto active = MentionQuery::active(text)) {
        // The range is tested first, so the text is never indexed past its end.
        promise(active->position < text.size() && text[active->position] == '@', "the query follows an \"@\"");
        // The query has to reach the end of the text: for "hi @Ad" the position is 3 and the query
        // is "Ad".
        promise(text.substr(active->position + 1) == active->query, "the query is the text after the \"@\"");
        const std::string completed = MentionQuery::complete(text, candidates.back().mentionName());
        promise(completed.starts_with(text.substr(0, active->position)), "completing keeps the text before the \"@\"");
        (void)MentionCandidates::filter(candidates, active->query);
    } else {
        promise(MentionQuery::complete(text, "x") == text, "without a query completing changes nothing");
    }
    (void)MentionCandidates::filter(candidates, names);
    (void)MentionCandidates::mentionedPeople(text, candidates);
    (void)MentionCandidates::mentionsAgent(text, candidates);
    (void)MentionCandidates::mentionsEveryone(text);
    // The picker is closed on a text and then told of that same text, the case where nothing
    // changed in between.
    MentionPickerState picker;
    picker.close(text);
    picker.textChanged(text);
    (void)picker.isOpen(text);
    return 0;
}

} // namespace kestrove::fuzz
