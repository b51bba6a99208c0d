// knowledge source: the specs, transcripts, designs and documents a Project's record cites.
#include "internal/cli/App.h"
#include "internal/cli/Finders.h"
#include "internal/cli/Knowledge.h"
#include "internal/cli/Tasks.h"

#include "internal/api/Source.h"
#include "internal/cli/Envelopes.h"
#include "internal/ui/Text.h"

#include "Platform/Text.h"

#include <algorithm>

namespace kestrove::cli {

namespace {

// What the list call's response is decoded into. excludedFromAI starts at zero, and the note under
// the table is printed only when it is above zero.
struct SourcesEnvelope {
    std::vector<api::Source> sources;
    std::int64_t excludedFromAI = 0;
};
// Boost.Describe reflects only the members named here, so a member added to the struct has to be
// added to this list as well.
BOOST_DESCRIBE_STRUCT(SourcesEnvelope, (), (sources, excludedFromAI))

} // namespace

// Builds the command with its five subcommands and hands ownership to the caller. Each flag call
// returns a reference that the Run lambda captures and reads only when the command is run, so it
// sees the parsed value and not the default. A lambda capturing such a value by copy would keep
// the default for good. `project` is borrowed in the same way by list and add, so it has to
// outlive the returned command.
std::unique_ptr<Command> App::sourceCommand(std::string& project)
{
    auto source =
        std::make_unique<Command>("source", "Sources: the specs, transcripts, designs and documents the record cites");
    source->Aliases = {"sources"};

    auto list = std::make_unique<Command>("list", "List a Project's sources");
    list->Aliases = {"ls"};
    list->Args = args(0, 0, "");
    std::string& kind = list->StringFlag("kind", "", "", "only this kind, such as spec or meeting_transcript");
    bool& archived = list->BoolFlag("archived", "", false, "include archived sources");
    list->Run = [this, &project, &kind, &archived](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        api::Client& client = api(ctx);
        api::Values query;
        // Without a kind the parameter is left out altogether, so the request carries no filter;
        // `--kind ""` has the same effect as no flag.
        if (!kind.empty()) query.Set("kind", kind);
        if (archived) query.Set("include_archived", "true");
        const api::Response response =
            client.Get(ctx, "projects/" + api::PathEscape(key) + "/knowledge/sources", query);
        // The callback borrows response and key from this call's frame, so it must not be kept and
        // run after the handler has returned.
        answer(response, [&] {
            SourcesEnvelope envelope;
            response.Decode(envelope);
            // This return leaves only the callback. It also skips the note on excluded sources
            // below.
            if (envelope.sources.empty()) {
                say("%s has no sources yet. Add one with: kestrove knowledge source add FILE", key);
                return;
            }
            ui::Table table = IO.NewTable(1);
            // The style numbers are positions in the Row call below: 0 is the reference, 2 the
            // kind with its authority, 3 the marks. The title in column 1 stays plain. Reordering
            // the cells means renumbering these.
            table.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
            table.Style(2, [this](std::string_view cell) { return IO.Dim(cell); });
            table.Style(3, [this](std::string_view cell) { return IO.Dim(cell); });
            for (const auto& entry : envelope.sources) {
                // The marks keep the order of these checks, with a separator before all but the
                // first: a source that is shareable and archived gives "Shareable · Archived". One
                // that AI may read and that has no other mark gives an empty cell.
                std::vector<std::string> marks;
                if (!entry.aiAccess) marks.emplace_back("Excluded from AI");
                if (entry.shareable) marks.emplace_back("Shareable");
                if (entry.archivedAt) marks.emplace_back("Archived");
                if (entry.reading == "reading") marks.emplace_back("Being read");
                std::string joined;
                for (const auto& mark : marks) joined += (joined.empty() ? "" : " · ") + mark;
                table.Row(shown(entry.reference), shown(entry.title),
                          shown(ui::BlanksForUnderscores(entry.kind) + " · " + ui::BlanksForUnderscores(entry.authority)),
                          joined);
            }
            table.Print();
            // The number comes from the response and isn't counted from the rows above.
            if (envelope.excludedFromAI > 0) {
                *IO.Out << '\n';
                // The singular has a sentence of its own because the verbs change along with the
                // noun: "1 source is ... reaches" but "2 sources are ... reach".
                if (envelope.excludedFromAI == 1)
                    *IO.Out << IO.Dim("1 source is excluded from AI and never reaches agents.") << '\n';
                else
                    *IO.Out << IO.Dim(ui::Sprintf("%d sources are excluded from AI and never reach agents.",
                                                  envelope.excludedFromAI))
                            << '\n';
            }
        });
    };
    source->AddCommand(std::move(list));

    auto show = std::make_unique<Command>(
        "show SOURCE", "Show a source such as S4: its settings and versions, and with --content its text");
    show->Aliases = {"view"};
    show->Args = args(1, 1, "SOURCE");
    bool& content = show->BoolFlag("content", "", false, "print the current version's text");
    bool& passages = show->BoolFlag("passages", "", false, "print its passages with the references to cite");
    show->Run = [this, &content, &passages](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        // A version or passage in the reference is dropped: "S4v2·p3" asks for
        // knowledge/sources/4. A malformed reference ends the command here, before any request is
        // sent.
        const std::string number = sourceID(arguments.front());
        const api::Response response = api(ctx).Get(ctx, "knowledge/sources/" + number);
        answer(response, [&] {
            SourceEnvelope envelope;
            response.Decode(envelope);
            const api::Source& found = envelope.source;
            // Tested before --passages, so with both flags only the text is printed.
            if (content) {
                // A copy, because the decoded source is const. All newlines at the end are cut and
                // one is written back, so "a\n\n" ends in a single newline and empty content
                // prints one blank line.
                std::string text = found.content;
                while (!text.empty() && text.back() == '\n') text.pop_back();
                *IO.Out << shown(text) << '\n';
                return;
            }
            if (passages) {
                for (const auto& passage : found.passages) {
                    // Either part may be empty: no heading and the speaker "Ana" gives " Ana",
                    // which is trimmed to "Ana".
                    const std::string about = platform::trimmed(passage.heading + " " + passage.speaker);
                    *IO.Out << IO.Bold(shown(passage.reference)) << "  " << IO.Dim(shown(about)) << '\n';
                    *IO.Out << ui::Indent(shown(passage.content), "  ") << '\n';
                }
                return;
            }
            IO.Sign(ui::BlanksForUnderscores(found.kind), ui::BlanksForUnderscores(found.authority),
                    shown(found.reference + "  " + found.title));
            *IO.Out << '\n';
            ui::Table settings = IO.NewTable(-1);
            settings.Style(0, [this](std::string_view cell) { return IO.Dim(cell); });
            settings.Row("AI may read it", found.aiAccess ? "yes" : "no: excluded from AI");
            settings.Row("Shareable with clients", found.shareable ? "yes" : "no");
            // The day of creation shares this row, so a source without a known adder shows
            // neither.
            if (found.addedBy)
                settings.Row("Added by", shown(found.addedBy->name) + ", " + IO.Day(found.createdAt.Instant()));
            if (found.occurredAt) settings.Row("Dated", IO.Day(found.occurredAt->Instant()));
            if (!found.originURL.empty()) settings.Row("From", shown(found.originURL));
            if (!found.reading.empty())
                settings.Row("Read for Tasks and decisions", shown(ui::BlanksForUnderscores(found.reading)));
            if (found.archivedAt) settings.Row("Archived", IO.Day(found.archivedAt->Instant()));
            settings.Print("  ");
            block("Summary", shown(found.summary));
            if (!found.versions.empty()) {
                IO.Section("Versions");
                ui::Table versions = IO.NewTable(-1);
                versions.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
                versions.Style(2, [this](std::string_view cell) { return IO.Dim(cell); });
                for (const auto& version : found.versions) {
                    versions.Row(shown(version.reference),
                                 ui::Count(version.passageCount, "passage", "passages") + ", " +
                                     ui::Sprintf("%d characters", version.characters),
                                 IO.Day(version.createdAt.Instant()), shown(version.note));
                }
                versions.Print("  ");
            }
            *IO.Out << '\n' << IO.Dim("Read it with --content, or passage by passage with --passages.") << '\n';
        });
    };
    source->AddCommand(std::move(show));

    auto add = std::make_unique<Command>(
        "add FILE", "Add a source from a file (.md, .txt, .vtt, .srt), or from standard input with -");
    add->Args = args(1, 1, "FILE");
    add->Long = "Add a source to a Project's Knowledge. A meeting transcript that AI may read\n"
                "is then read for Tasks and decisions: Tasks land in the backlog, and decisions\n"
                "are proposed to the Project's leads.";
    add->Example = "  kestrove knowledge source add spec.md --kind spec --authority authoritative\n"
                   "  kestrove knowledge source add weekly-sync.vtt --kind meeting_transcript\n"
                   "  pbpaste | kestrove knowledge source add - --title \"Pricing notes\" --kind note";
    std::string& title = add->StringFlag("title", "", "", "its title (default: the file's name)");
    // The kind has a real default here and is sent with each new source. In edit the same flag
    // defaults to empty, and only a flag that was typed is sent.
    std::string& addKind = add->StringFlag("kind", "", "reference",
                                           "brief, spec, design, brand_guidelines, meeting_transcript, decision_log, "
                                           "company_document, glossary, reference, note or link");
    std::string& authority =
        add->StringFlag("authority", "", "supporting", "authoritative, supporting or reference");
    std::string& summary = add->StringFlag("summary", "", "", "a line saying what it is");
    std::string& url = add->StringFlag("url", "", "", "where it came from");
    std::string& occurredAt = add->StringFlag("occurred-at", "", "", "when it is from, such as 2026-10-28");
    std::string& format =
        add->StringFlag("format", "", "", "text, markdown or transcript (default: from the file's name)");
    bool& noAI = add->BoolFlag("no-ai", "", false, "exclude it from AI: it never reaches agents or context packs");
    bool& shareable = add->BoolFlag("shareable", "", false, "mark it as shareable with clients");
    add->Run = [this, &project, &title, &addKind, &authority, &summary, &url, &occurredAt, &format, &noAI,
                &shareable](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        api::Client& client = api(ctx);
        const std::string& file = arguments.front();
        const std::string path = "projects/" + api::PathEscape(key) + "/knowledge/sources";
        // Empty until one of the two branches has posted. A branch that fails leaves by exception,
        // so the value is there whenever the code after them is reached.
        std::optional<api::Response> response;
        if (file == "-") {
            // Checked before standard input is read, so a missing title is reported without
            // waiting for the text. There is no file name here to make a title from.
            if (title.empty()) throw usageError("Text from standard input needs a --title.");
            const std::string content = text("-");
            // The flag is worded as a refusal and the setting as a permission, so it is negated:
            // --no-ai sends ai_access false. These are JSON booleans, while the form below sends
            // the words "true" and "false".
            nlohmann::json settings = {{"title", title},    {"kind", addKind},         {"authority", authority},
                                       {"ai_access", !noAI}, {"shareable", shareable}};
            // Optional settings that are empty are left out instead of being sent as empty
            // strings; the form branch does the same.
            if (!summary.empty()) settings["summary"] = summary;
            if (!url.empty()) settings["origin_url"] = url;
            if (!occurredAt.empty()) settings["occurred_at"] = occurredAt;
            // The format stands beside "source" and not inside it, which is why the form's field
            // is plain "format" as well.
            nlohmann::json body = {{"source", settings}, {"content", content}};
            if (!format.empty()) body["format"] = format;
            response = client.Post(ctx, path, body);
        } else {
            // Not const, because the bytes are moved into the request below. The title has to be
            // taken from them before that.
            std::string bytes = readNamedFile(Dir, file);
            // A typed title wins. Otherwise weekly_sync.vtt, not being Markdown, becomes "weekly
            // sync".
            const std::string named = title.empty() ? titleOf(file, bytes) : title;
            // The bracketed names spell out in a flat form the same nested "source" object that
            // the JSON branch builds, so a setting added to one branch belongs in the other too.
            std::vector<std::pair<std::string, std::string>> fields = {
                {"source[kind]", addKind},
                {"source[authority]", authority},
                {"source[ai_access]", noAI ? "false" : "true"},
                {"source[shareable]", shareable ? "true" : "false"},
            };
            if (!summary.empty()) fields.emplace_back("source[summary]", summary);
            if (!url.empty()) fields.emplace_back("source[origin_url]", url);
            if (!occurredAt.empty()) fields.emplace_back("source[occurred_at]", occurredAt);
            fields.emplace_back("source[title]", named);
            if (!format.empty()) fields.emplace_back("format", format);
            response = client.PostForm(ctx, path, fields, "file", file, std::move(bytes));
        }
        answer(*response, [&] {
            SourceEnvelope envelope;
            response->Decode(envelope);
            std::string line =
                ui::Sprintf("Added %s, %s, to %s.", envelope.source.reference, envelope.source.title, key);
            // The sentences are appended in turn, so the result may read "Added S4, Weekly sync,
            // to WEB. It is being read for Tasks and decisions."
            if (envelope.source.reading == "reading") line += " It is being read for Tasks and decisions.";
            if (!envelope.source.aiAccess) line += " It is excluded from AI.";
            // Passed as an argument and not as the format itself, so a percent sign in a title is
            // printed as it stands.
            say("%s", shown(line));
        });
    };
    source->AddCommand(std::move(add));

    auto edit = std::make_unique<Command>("edit SOURCE",
                                          "Change a source's settings: who may read it, its authority, its title");
    edit->Args = args(1, 1, "SOURCE");
    edit->Long = "Change a source's settings. Whether AI may read a source decides what agents\n"
                 "see, so this is for a Project lead or whoever added the source, and asks you\n"
                 "to confirm at a terminal.";
    std::string& newTitle = edit->StringFlag("title", "", "", "its new title");
    std::string& newKind = edit->StringFlag("kind", "", "", "its kind");
    std::string& newAuthority =
        edit->StringFlag("authority", "", "", "authoritative, supporting, reference or superseded");
    std::string& ai = edit->StringFlag("ai", "", "", "whether AI may read it: on or off");
    std::string& share = edit->StringFlag("shareable", "", "", "whether it is shareable with clients: on or off");
    bool& archive = edit->BoolFlag("archive", "", false, "archive it");
    bool& unarchive = edit->BoolFlag("unarchive", "", false, "bring it back");
    edit->Run = [this, &newTitle, &newKind, &newAuthority, &ai, &share, &archive, &unarchive](
                    Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string number = sourceID(arguments.front());
        api::Client& client = api(ctx);
        // Holds just the settings to change. Changed asks whether a flag was typed, not whether it
        // has a value: `--title ""` sends an empty title, while leaving the flag out sends no
        // title at all.
        nlohmann::json changes = nlohmann::json::object();
        if (command.Changed("title")) changes["title"] = newTitle;
        if (command.Changed("kind")) changes["kind"] = newKind;
        if (command.Changed("authority")) changes["authority"] = newAuthority;
        if (command.Changed("ai")) changes["ai_access"] = onOff("--ai", ai);
        if (command.Changed("shareable")) changes["shareable"] = onOff("--shareable", share);
        // Archiving is stored as a time, such as "2026-03-01T09:30:00Z", and bringing a source
        // back sends an explicit null, which differs from leaving the key out. Given both flags,
        // the second assignment replaces the first and null is sent.
        if (archive) changes["archived_at"] = utcSeconds(now());
        if (unarchive) changes["archived_at"] = nullptr;
        // Comes before the confirmation, so nobody is asked to confirm an edit that changes
        // nothing.
        if (changes.empty()) throw usageError("Say what to change. See: kestrove knowledge source edit --help");
        // Nothing is returned to test here, so only an exception from this call keeps the Patch
        // below from being sent.
        confirmPerson("Changing a source's settings", ui::Sprintf("Change the settings of S%s?", number));
        const api::Response response =
            client.Patch(ctx, "knowledge/sources/" + number, nlohmann::json{{"source", changes}});
        answer(response, [&] { say("S%s updated.", number); });
    };
    source->AddCommand(std::move(edit));

    auto revise = std::make_unique<Command>("revise SOURCE FILE",
                                            "Add a new version of a source; earlier versions stay citable");
    revise->Args = args(2, 2, "SOURCE FILE");
    std::string& note = revise->StringFlag("note", "", "", "what changed");
    std::string& reviseFormat =
        revise->StringFlag("format", "", "", "text, markdown or transcript (default: as the current version)");
    revise->Run = [this, &note, &reviseFormat](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string number = sourceID(arguments[0]);
        api::Client& client = api(ctx);
        // As in add, "-" stands for standard input and a relative path is taken from Dir.
        const std::string content = arguments[1] == "-" ? text("-") : readNamedFile(Dir, arguments[1]);
        // The note is sent even when it is empty, but the format only when given.
        nlohmann::json body = {{"content", content}, {"note", note}};
        if (!reviseFormat.empty()) body["format"] = reviseFormat;
        const api::Response response = client.Post(ctx, "knowledge/sources/" + number + "/revise", body);
        answer(response, [&] {
            SourceEnvelope envelope;
            response.Decode(envelope);
            // The new version's reference is named when the response carries one; otherwise the
            // message falls back on the number that was typed.
            if (envelope.source.currentVersion)
                say("%s is the current version. Earlier versions stay citable.",
                    shown(envelope.source.currentVersion->reference));
            else
                say("S%s revised.", number);
        });
    };
    source->AddCommand(std::move(revise));
    return source;
}

} // namespace kestrove::cli
