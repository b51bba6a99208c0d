// transcript: call transcripts, sorted into the Projects they are about.
#include "internal/cli/App.h"
#include "internal/cli/Knowledge.h"

#include "internal/api/Transcript.h"
#include "internal/ui/Text.h"

#include "Platform/Text.h"

#include <algorithm>

namespace kestrove::cli {

namespace {

// Prints call transcripts and builds the transcript command with its subcommands list, add, place
// and dismiss. Each subcommand sends its request and passes the response to answer() with a lambda
// that prints for a person; list and add decode transcripts there and share printTranscript, while
// place and dismiss just confirm. A transcript whose status is needs_project is printed with the
// place command that settles it, which ties the printed output to the subcommands.
struct TranscriptEnvelope {
    api::Transcript transcript;
};
BOOST_DESCRIBE_STRUCT(TranscriptEnvelope, (), (transcript))

struct TranscriptsEnvelope {
    // Filled by list, where one answer carries all the transcripts; add decodes the single form
    // above.
    std::vector<api::Transcript> transcripts;
};
BOOST_DESCRIBE_STRUCT(TranscriptsEnvelope, (), (transcripts))

} // namespace

// Prints a heading, a status line, one line for each placement and, when the transcript waits on
// the user, the command to run next.
void App::printTranscript(const api::Transcript& transcript)
{
    *IO.Out << IO.Bold(std::to_string(transcript.id)) << "  " << shown(transcript.title) << "  "
            << IO.Dim("added " + IO.Ago(transcript.createdAt.Instant())) << '\n';
    // Only the server's words pass through shown(): it would take the colour's escapes apart.
    std::string sentence;
    // Starts as the server's detail, which follows the fixed sentence. For a status not known here
    // there is no sentence, so the status itself is put in front: "read_failed" with the detail
    // "Too long" gives "read failed Too long".
    std::string theirs = transcript.detail;
    if (transcript.status == "sorting")
        sentence = "Being sorted into Projects.";
    else if (transcript.status == "sorted")
        sentence = "Sorted.";
    else if (transcript.status == "dismissed")
        sentence = "Belongs to no Project.";
    else if (transcript.status == "needs_project")
        sentence = IO.Tone("attention", "Waits on you to say which Project it is about.");
    else
        theirs = ui::BlanksForUnderscores(transcript.status) + " " + transcript.detail;
    // Trimming drops the blank left behind when an unknown status has no detail. The separator
    // below is then written only if both halves have text, so neither a stray nor a missing blank
    // results.
    theirs = shown(platform::trimmed(theirs));
    *IO.Out << "   " << sentence << (sentence.empty() || theirs.empty() ? "" : " ") << theirs << '\n';
    // The summary wins over the reading state, and with neither the line is the Project's key
    // alone. These lines carry no styling, so the whole line can go through shown() at once.
    for (const auto& placement : transcript.placements) {
        std::string line = "   " + placement.project.key;
        if (!placement.summary.empty())
            line += ": " + placement.summary;
        else if (!placement.reading.empty())
            line += ": " + ui::BlanksForUnderscores(placement.reading);
        *IO.Out << shown(line) << '\n';
    }
    // The id is filled in, so for transcript 12 the user only has to replace PROJECT in
    // "transcript place 12 PROJECT".
    if (transcript.status == "needs_project")
        *IO.Out << IO.Dim(ui::Sprintf("   Place it with: kestrove transcript place %d PROJECT", transcript.id))
                << '\n';
}

// Builds the parent command and moves each finished subcommand into it. Aliases, arguments and Run
// have to be set before AddCommand, because the local pointer is empty after the move.
std::unique_ptr<Command> App::transcriptCommand()
{
    auto transcript =
        std::make_unique<Command>("transcript", "Call transcripts, sorted into the Projects they are about");
    transcript->Aliases = {"transcripts"};
    transcript->Long = "Call transcripts added for the whole company. Kestrove works out which\n"
                       "Projects a call is about; each Project's part becomes a source there, read\n"
                       "for Tasks (which land in the backlog) and decisions (proposed to its leads).\n"
                       "\n"
                       "To add a transcript to one Project directly, use:\n"
                       "  kestrove knowledge source add FILE --kind meeting_transcript";

    auto list = std::make_unique<Command>("list", "List the transcripts you added in this company");
    list->Aliases = {"ls"};
    list->Args = args(0, 0, "");
    list->Run = [this](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        const api::Response response = api(ctx).Get(ctx, "transcripts");
        // Decoding sits inside the lambda, so it happens only if answer() calls it. The references
        // it captures are locals of Run, so it must not be kept beyond this call.
        answer(response, [&] {
            TranscriptsEnvelope envelope;
            response.Decode(envelope);
            // An empty list gets a sentence that names the next step instead of printing nothing.
            if (envelope.transcripts.empty()) {
                say("You have added no call transcripts. Add one with: kestrove transcript add FILE");
                return;
            }
            for (const auto& each : envelope.transcripts) printTranscript(each);
        });
    };
    transcript->AddCommand(std::move(list));

    auto add = std::make_unique<Command>(
        "add FILE", "Add a call transcript (.vtt, .srt, .txt or .md) for Kestrove to sort into Projects");
    add->Args = args(1, 1, "FILE");
    // Run captures these by reference and reads them when it is called, not while the command is
    // being built.
    std::string& title = add->StringFlag("title", "", "", "the call's title (default: from the file)");
    std::string& occurredAt = add->StringFlag("occurred-at", "", "", "when the call was, such as 2026-10-28");
    add->Run = [this, &title, &occurredAt](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        api::Client& client = api(ctx);
        // The file is read in full before the request is made, and its bytes are moved into the
        // form rather than copied.
        std::string bytes = readNamedFile(Dir, arguments.front());
        std::vector<std::pair<std::string, std::string>> fields;
        // Options left empty are not sent at all, so the server can tell "not given" from a value.
        if (!title.empty()) fields.emplace_back("title", title);
        if (!occurredAt.empty()) fields.emplace_back("occurred_at", occurredAt);
        const api::Response response =
            client.PostForm(ctx, "transcripts", fields, "file", arguments.front(), std::move(bytes));
        answer(response, [&] {
            TranscriptEnvelope envelope;
            response.Decode(envelope);
            printTranscript(envelope.transcript);
        });
    };
    transcript->AddCommand(std::move(add));

    auto place = std::make_unique<Command>("place ID PROJECT...",
                                           "Say which Projects a transcript is about, when Kestrove couldn't tell");
    place->Args = args(2, -1, "ID PROJECT...");
    place->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        api::Client& client = api(ctx);
        // At least two arguments are required, so the range after the ID holds one key or more.
        // For "place 12 kv ops" the keys are kv and ops, and 12 goes into the path.
        const std::vector<std::string> keys(arguments.begin() + 1, arguments.end());
        // Keys become ids before the POST, so a failed lookup that throws leaves the transcript
        // unplaced.
        const std::vector<std::int64_t> ids = projectIDs(ctx, keys);
        const api::Response response =
            client.Post(ctx, "transcripts/" + api::PathEscape(arguments.front()) + "/placement",
                        nlohmann::json{{"project_ids", ids}});
        answer(response, [&] {
            // Names the keys as typed but in capitals, without decoding the response.
            say("Placed in %s. Each Project's part is read for Tasks and decisions.", ui::List(upperAll(keys)));
        });
    };
    transcript->AddCommand(std::move(place));

    auto dismiss = std::make_unique<Command>("dismiss ID", "Say a transcript belongs to no Project");
    dismiss->Args = args(1, 1, "ID");
    // Sends a DELETE for the transcript's own path; the fixed line below needs nothing from the
    // response body.
    dismiss->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const api::Response response = api(ctx).Delete(ctx, "transcripts/" + api::PathEscape(arguments.front()));
        answer(response, [&] { say("Set aside. It belongs to no Project."); });
    };
    transcript->AddCommand(std::move(dismiss));
    return transcript;
}

} // namespace kestrove::cli
