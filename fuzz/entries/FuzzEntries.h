#pragma once

// One entry per reader of outside input. Each takes any bytes, reads them the way the product
// reads what reaches it, swallows the reader's own documented failures and returns 0; a crash,
// undefined behaviour, a leak, an exception of another kind or a broken promise of the reader
// (checked where it is cheap) is a finding. The fuzz targets and the corpus replay share them.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrove::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

// The kit.
int fuzzKitJSON(const std::uint8_t* data, std::size_t size);
// The first byte picks the answer: Task list, Task, Project, hub, timeline, inbox, overview, brief.
int fuzzKitRecords(const std::uint8_t* data, std::size_t size);
// Frames separated by "--frame" lines, then the socket fails or goes quiet.
int fuzzLiveChannel(const std::uint8_t* data, std::size_t size);
// A snapshot folder as "--file NAME" sections.
int fuzzSnapshotCache(const std::uint8_t* data, std::size_t size);
// The first line is the text being typed, the rest the question's text.
int fuzzMentions(const std::uint8_t* data, std::size_t size);
// The first byte picks the answer's decoder from a table of every kind the other targets leave.
int fuzzKitAnswers(const std::uint8_t* data, std::size_t size);
// A link on the first line, the server signed in to on the next; the link is also delivered as
// an agent's callback address.
int fuzzAppLinks(const std::uint8_t* data, std::size_t size);
// The first byte picks the file: Claude Code's ".claude.json", its installed plugins, a settings
// file, Codex's "config.toml", a repository as "--file NAME" sections, a remote's address.
int fuzzAgentConfig(const std::uint8_t* data, std::size_t size);

// The tool.
int fuzzToolJSON(const std::uint8_t* data, std::size_t size);
// The first byte picks the record: Task, Tasks, Project, Projects, source, inbox, overview, history.
int fuzzToolRecords(const std::uint8_t* data, std::size_t size);
// Frames separated by "--frame" lines.
int fuzzWatchFrames(const std::uint8_t* data, std::size_t size);
int fuzzToolConfig(const std::uint8_t* data, std::size_t size);
// The recording store's folder as "--file NAME" sections ("settings.json", "folders/...", "queue/...").
int fuzzRecordingStore(const std::uint8_t* data, std::size_t size);
int fuzzRepoLink(const std::uint8_t* data, std::size_t size);
// "--file NAME" sections below a scratch root: the repository in "work" (its ".git" folder
// there), the home folder in "home".
int fuzzGitFiles(const std::uint8_t* data, std::size_t size);
// Captured output with escape codes, as the terminal interface's Task page reads it.
int fuzzEscapedText(const std::uint8_t* data, std::size_t size);

// The desktop app.
int fuzzImportFile(const std::uint8_t* data, std::size_t size);
// The first byte picks the reader: RTF, HTML, decoded text with a transcript's length.
int fuzzSourceText(const std::uint8_t* data, std::size_t size);
int fuzzMarkdown(const std::uint8_t* data, std::size_t size);
// The first byte picks the reader: Word's and OpenDocument's XML, a zip container, PDF, HEIF.
int fuzzDocuments(const std::uint8_t* data, std::size_t size);
// The kept rows of the app's lists, given the lists a server may send while their last change
// still moves: the first byte picks a box or a flow and Reduce Motion, each next one a step (a list
// of ids, a step of the motions, Reduce Motion switched, a row made again, typing in a row, the
// list hidden or shown, cleared).
int fuzzKeyedRows(const std::uint8_t* data, std::size_t size);

struct Target {
    std::string_view name;  // the folder of its corpus and crashes
    Entry entry;
};
// Every target, for the replay.
const std::vector<Target>& targets();

} // namespace kestrove::fuzz
