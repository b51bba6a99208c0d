/*
 * Holds the one table that pairs a target's name with its fuzz entry. The replay test uses the
 * name as the folder under corpus and crashes and as the test's suffix, so renaming a target means
 * moving its inputs as well.
 */
#include "fuzz/entries/FuzzEntries.h"

namespace kestrove::fuzz {

const std::vector<Target>& targets()
{
    // Built on the first call and kept for the whole run, so references into it stay valid.
    static const std::vector<Target> all = {
        {"kit_json", fuzzKitJSON},
        {"kit_records", fuzzKitRecords},
        {"live_channel", fuzzLiveChannel},
        {"snapshot_cache", fuzzSnapshotCache},
        {"mentions", fuzzMentions},
        {"kit_answers", fuzzKitAnswers},
        {"app_links", fuzzAppLinks},
        {"agent_config", fuzzAgentConfig},
        {"tool_json", fuzzToolJSON},
        {"tool_records", fuzzToolRecords},
        {"watch_frames", fuzzWatchFrames},
        {"tool_config", fuzzToolConfig},
        {"recording_store", fuzzRecordingStore},
        {"repo_link", fuzzRepoLink},
        {"git_files", fuzzGitFiles},
        {"escaped_text", fuzzEscapedText},
        {"import_file", fuzzImportFile},
        {"source_text", fuzzSourceText},
        {"markdown", fuzzMarkdown},
        {"documents", fuzzDocuments},
        {"keyed_rows", fuzzKeyedRows},
    };
    return all;
}

} // namespace kestrove::fuzz
