// The command-line tool's readers: its JSON reader and record coders, the watch's frames, its
// configuration file, the recording store, a repository's link file, git's own files and the
// terminal interface's reader of escaped output.
#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzInput.h"

#include "internal/api/Coding.h"
#include "internal/api/Error.h"
#include "internal/api/JSON.h"
#include "internal/api/Records.h"
#include "internal/api/Response.h"
#include "internal/cli/App.h"
#include "internal/cli/Envelopes.h"
#include "internal/cli/Tasks.h"
#include "internal/cli/Watch.h"
#include "internal/config/Config.h"
#include "internal/gitx/PushView.h"
#include "internal/recording/Report.h"
#include "internal/recording/Store.h"
#include "internal/ui/Runes.h"
#include "internal/ui/Runs.h"

#include <algorithm>
#include <cstdlib>

namespace kestrove::fuzz {

namespace {

// Decodes the body as T, writes the record and checks that the result is valid JSON. A body that
// does not decode, or a record that cannot be written, ends the input quietly. The written text is
// not compared with the body, so fields the record does not keep are no failure.
template <class T>
void decodeRecord(std::string_view body)
{
    // The body is wrapped in a response with status 200, so the record is read through the
    // response's own Decode.
    const api::Response response{200, {}, std::string(body)};
    T record{};
    try {
        response.Decode(record);
    } catch (const api::DecodeError&) {
        return;
    }
    std::string written;
    try {
        written = api::Marshal(record);
    } catch (const api::UnsupportedValueError&) {
        return;
    }
    // A record read is written back as JSON the reader takes again.
    promise(api::ValidJSON(written), "a record read is written as valid JSON");
}

} // namespace

// Checks the validator and the parser against each other in both directions: a text that parses
// must be valid, and a text that fails to parse must not be. The verdict is taken before parsing
// so that both branches can use it.
int fuzzToolJSON(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = textOf(data, size);
    const bool valid = api::ValidJSON(text);
    // This comes before parsing because quoting has to hold for any bytes, not just for JSON.
    promise(api::ValidJSON(api::QuoteJSON(text)), "a quoted text is valid JSON");
    try {
        const api::JSONValue value = api::ParseJSON(text);
        promise(valid, "what parses is valid");
        (void)api::ToNlohmann(value);
    } catch (const api::SyntaxError&) {
        promise(!valid, "what is valid parses");
        return 0;
    }
    // Only texts that parsed get here. Both formatters work on the text itself, not on the parsed
    // value.
    promise(api::ValidJSON(api::CompactJSON(text)), "compacted JSON stays valid");
    promise(api::ValidJSON(api::IndentJSON(text, "  ", "\t")), "indented JSON stays valid");
    return 0;
}

// The first byte picks the record type and the rest is its body: 13 % 8 = 5 reads an inbox.
int fuzzToolRecords(const std::uint8_t* data, std::size_t size)
{
    // Empty input has no selector byte, and size - 1 would wrap around.
    if (size == 0) return 0;
    const std::string_view body = textOf(data + 1, size - 1);
    switch (data[0] % 8) {
    case 0: decodeRecord<cli::TaskEnvelope>(body); break;
    case 1: decodeRecord<cli::TasksEnvelope>(body); break;
    case 2: decodeRecord<cli::ProjectEnvelope>(body); break;
    case 3: decodeRecord<cli::ProjectsEnvelope>(body); break;
    case 4: decodeRecord<cli::SourceEnvelope>(body); break;
    case 5: decodeRecord<api::Inbox>(body); break;
    case 6: decodeRecord<api::Overview>(body); break;
    default: decodeRecord<api::History>(body); break;
    }
    return 0;
}

// A frame that is not a message is skipped and the next one is still read. A message need not hold
// a change, but a change that is found must name its Project.
int fuzzWatchFrames(const std::uint8_t* data, std::size_t size)
{
    for (const std::string_view frame : framesOf(textOf(data, size))) {
        const auto message = cli::readCableMessage(frame);
        if (!message) continue;
        if (const auto change = cli::readCableChange(*message)) promise(change->projectID.has_value(), "an announcement names its Project");
        (void)cli::compactJSON(message->message.text);
    }
    return 0;
}

// Only the first load may fail with config::Error. Saving and loading again stand outside the try,
// so an error there leaves the entry as a finding. The lookup given to ChooseServer answers every
// name with an empty text, which keeps the machine's environment out of the result.
int fuzzToolConfig(const std::uint8_t* data, std::size_t size)
{
    ScratchFolder folder;
    folder.write({{"config.json", textOf(data, size)}});
    config::Config loaded;
    try {
        loaded = config::LoadFile(folder.path() / "config.json");
    } catch (const config::Error&) {
        return 0;
    }
    (void)loaded.AccountFor(loaded.Server);
    (void)config::ChooseServer("", [](std::string_view) { return std::string(); }, loaded);
    // What is saved loads again as the same configuration.
    loaded.Save();
    // Reads from the path the loaded configuration carries, then compares the server and the
    // accounts.
    const config::Config again = config::LoadFile(loaded.Path);
    promise(again.Server == loaded.Server && again.Accounts == loaded.Accounts,
            "a saved configuration loads as it was");
    return 0;
}

// Each group of calls has its own try, so a store error in one does not keep the later ones from
// running. Newest and Waiting stand outside them: an exception from either is a finding.
int fuzzRecordingStore(const std::uint8_t* data, std::size_t size)
{
    ScratchFolder folder;
    folder.write(filesOf(textOf(data, size)));
    const recording::Store store{folder.path()};
    try {
        (void)store.Settings();
    } catch (const recording::Error&) {
    }
    try {
        for (const auto& found : store.Folders()) {
            (void)recording::encode(recording::toJSON(found));
            (void)store.RemoteSkipped(found.Path, found.Remote, platform::Instant{});
        }
    } catch (const recording::Error&) {
    }
    (void)store.Newest();
    try {
        for (const auto& entry : store.Claim()) {
            (void)recording::encode(recording::toJSON(entry));
            // Each claimed entry is finished in turn; an error ends the loop and leaves the
            // entries after it unfinished.
            store.Finish(entry);
        }
    } catch (const recording::Error&) {
    }
    (void)store.Waiting();
    return 0;
}

// Two separate readers look at the same link file and must agree on the Project.
int fuzzRepoLink(const std::uint8_t* data, std::size_t size)
{
    ScratchFolder folder;
    folder.write({{".kestrove.json", textOf(data, size)}});
    const auto link = cli::readRepoLink(folder.path());
    const std::string project = recording::LinkedProject(folder.path());
    // The check runs one way: a link found by the first reader binds the second, while no link
    // asks nothing of the second.
    if (link) promise(!link->project.empty() && link->project == project, "both readers find the same Project");
    return 0;
}

// A section named "work/.git/config" lands in the repository and one below "home" in the home
// folder. The lookup replaces the real environment, so HOME leads into the scratch folder and not
// to the user's own files.
int fuzzGitFiles(const std::uint8_t* data, std::size_t size)
{
    ScratchFolder folder;
    folder.write(filesOf(textOf(data, size)));
    const std::string home = (folder.path() / "home").string();
    const auto getenv = [&home](std::string_view name) {
        if (name == "HOME") return home;
        // The machine's own configuration stays out of the reading.
        if (name == "GIT_CONFIG_NOSYSTEM") return std::string("1");
        // Every other variable reads as empty, whatever the process has set.
        return std::string();
    };
    if (const auto view = gitx::ReadPushView(folder.path() / "work", "origin", getenv)) {
        promise(!view->RemoteURL.empty(), "a view has the remote's address");
        // Forty is the length of a SHA-1 name in hexadecimal; the characters themselves are not
        // tested.
        for (const auto& tip : view->Tips) promise(tip.size() == 40, "every tip is an object name");
    }
    return 0;
}

int fuzzEscapedText(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = textOf(data, size);
    ui::EscapeStyles styles;
    styles.bold = ui::Style{}.Bold();
    styles.faint.faint = true;
    styles.red = ui::Style{}.Fg(ui::Hex("#EC6B62"));
    styles.green = ui::Style{}.Fg(ui::Hex("#3FB950"));
    styles.yellow = ui::Style{}.Fg(ui::Hex("#D29922"));
    styles.blue = ui::Style{}.Fg(ui::Hex("#58A6FF"));
    const ui::Block block = ui::FromEscaped(text, styles);
    // "a\nb" has one line break and must give two lines; an empty text must give one.
    promise(block.size() == static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
            "every line break of the text makes a line");
    // Walks each run one character at a time, moving on by the width the decoder reports.
    for (const auto& line : block)
        for (const auto& run : line)
            for (std::size_t i = 0; i < run.text.size();) {
                const auto [c, width] = ui::detail::decodeRune(run.text, i);
                const auto byte = static_cast<unsigned char>(run.text[i]);
                // A byte that does not decode comes back as runeError with width 1, so the raw
                // byte is judged: a lone 0x9B is a control, a lone 0xC3 is not. A real U+FFFD
                // takes three bytes in UTF-8 and goes to the second test, which also counts tab
                // (0x09) and delete (0x7F) as controls.
                const bool control = width == 1 && c == ui::detail::runeError ? byte >= 0x80 && byte <= 0x9f
                                                                              : c < 0x20 || (c >= 0x7f && c <= 0x9f);
                promise(!control, "no control character is kept");
                i += width;
            }
    // The page is cut to the window as it is drawn.
    (void)ui::Fit(block, 40, 8);
    return 0;
}

} // namespace kestrove::fuzz
