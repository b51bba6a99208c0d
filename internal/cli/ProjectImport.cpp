// project history, export and import: a Project's record in and out.
#include "internal/cli/App.h"
#include "internal/cli/Knowledge.h"
#include "internal/cli/ProjectPage.h"
#include "internal/cli/Tasks.h"

#include "Platform/Text.h"

namespace kestrove::cli {

// Builds the history, export and import subcommands of a Project. Each builder declares flags,
// keeps references to their values and hands back a command whose Run reads those references
// later, once the command line has been parsed. Run settles the Project key first and then puts
// the escaped key into a "projects/..." path. History and export only read. Import sends the same
// body up to twice, first as a preview and then, after a confirmation, for real.
std::unique_ptr<Command> App::projectHistoryCommand()
{
    auto history =
        std::make_unique<Command>("history [PROJECT]", "Everything that has happened in a Project, newest first");
    history->Args = args(0, 1, "[PROJECT]");
    // The reference is captured by Run, so it must outlive this function. Copying the value here
    // would freeze the limit at 50 whatever the caller typed.
    std::int64_t& limit = history->IntFlag("limit", "", 50, "how many entries to show");
    history->Run = [this, &limit](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        // With no argument, first gives an empty string, the same text projectKey receives in
        // import when --project is left out.
        const std::string key = projectKey(ctx, first(arguments));
        // The this-> is needed because the local command pointer is also called history and would
        // hide the method.
        this->history(ctx, "projects/" + api::PathEscape(key) + "/history", limit, true);
    };
    return history;
}

std::unique_ptr<Command> App::projectExportCommand()
{
    auto exporting = std::make_unique<Command>(
        "export [PROJECT]", "Save a Project's Tasks as a Kestrove file, or as CSV for a spreadsheet");
    exporting->Args = args(0, 1, "[PROJECT]");
    exporting->Long = "Save a Project's Tasks as a file. The default is a Kestrove file that\n"
                      "another server can import, with the Project's stages, Deliverables and every\n"
                      "Task. --csv writes one row per Task for a spreadsheet.\n"
                      "\n"
                      "Work History, Human Updates, Decision Requests and Project Knowledge are not\n"
                      "included.";
    exporting->Example = "  kestrove project export KV -o kv.json\n"
                         "  kestrove project export KV --csv -o - | head";
    bool& csv = exporting->BoolFlag("csv", "", false, "write CSV for a spreadsheet");
    std::string& output = exporting->StringFlag("output", "o", "", "where to save it (- writes to standard output)");
    exporting->Run = [this, &csv, &output](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, first(arguments));
        std::string to = output;
        // With JSON output and no -o, the export goes to standard output. An explicit -o still
        // wins.
        if (flags.json && to.empty()) to = "-";
        const std::string format = csv ? "csv" : "json";
        // The last argument is a file name built from the key: KV with --csv gives "kv-tasks.csv",
        // and without it "kv-tasks.json".
        download(ctx, "projects/" + api::PathEscape(key) + "/tasks/export", api::Values{{"format", format}}, to,
                 platform::lowercased(key) + "-tasks." + format);
    };
    return exporting;
}

std::unique_ptr<Command> App::projectImportCommand()
{
    auto importing = std::make_unique<Command>("import FILE",
                                            "Import Tasks from an Asana export, a spreadsheet or a Kestrove file");
    importing->Args = args(1, 1, "FILE");
    importing->Long = "Import Tasks from a file: an Asana project export, any CSV with a Name or\n"
                   "Title column, or a Kestrove file from another server.\n"
                   "\n"
                   "It first shows exactly what the import would add, which rows are already\n"
                   "here, the Deliverables it would make and anything it could not carry over.\n"
                   "Nothing changes until you confirm, which is for a Project lead at a terminal.\n"
                   "--dry-run only shows the preview, and works anywhere.";
    std::string& project =
        importing->StringFlag("project", "p", "", "the Project's key (default: the linked repository's)");
    bool& dryRun = importing->BoolFlag("dry-run", "", false, "only show what the import would do");
    bool& noSections = importing->BoolFlag("no-deliverables-from-sections", "", false,
                                        "don't turn an Asana export's sections into Deliverables");
    importing->Run = [this, &project, &dryRun, &noSections](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        api::Client& client = api(ctx);
        const std::string& file = arguments.front();
        const std::string content = readNamedFile(Dir, file);
        const std::string path = "projects/" + api::PathEscape(key) + "/tasks/import";
        const std::filesystem::path named(file);
        // Only the last part of the path is sent as the name, so "exports/tasks.csv" becomes
        // "tasks.csv". A path with no last part, such as one ending in a slash, is sent as typed.
        // The first request must carry dry_run true, because nobody has agreed to anything yet.
        nlohmann::json body = {{"content", content},
                               {"filename", named.has_filename() ? named.filename().string() : file},
                               {"dry_run", true},
                               {"deliverables_from_sections", !noSections}};
        const api::Response previewed = client.Post(ctx, path, body);
        ImportEnvelope preview;
        previewed.Decode(preview);
        // A dry run leaves here, before confirmPerson, so it asks no question and sends no second
        // request.
        if (dryRun) {
            answer(previewed, [&] { printImport(preview.import, key); });
            return;
        }
        // With JSON output the preview table is held back, so it doesn't mix with the JSON answer
        // that follows.
        if (!flags.json) printImport(preview.import, key);
        if (preview.import.created.empty()) {
            note("Nothing to import: every row is already in %s.", key);
            return;
        }
        // No result is tested here, so a refusal can stop the import only by throwing. The
        // question counts the Tasks to be created, not the rows in the file.
        confirmPerson("Importing Tasks",
                      ui::Sprintf("Import %s into %s?",
                                  ui::Count(static_cast<std::int64_t>(preview.import.created.size()), "Task", "Tasks"),
                                  key));
        // Changing just this one key keeps the content and the sections choice identical to what
        // was previewed.
        body["dry_run"] = false;
        const api::Response imported = client.Post(ctx, path, body);
        ImportEnvelope result;
        imported.Decode(result);
        // The total comes from the second response, not the preview, so it reports what the server
        // says it created even if the Project changed while the question was open.
        answer(imported, [&] {
            say("Imported %s into %s.",
                ui::Count(static_cast<std::int64_t>(result.import.created.size()), "Task", "Tasks"), key);
        });
    };
    return importing;
}

} // namespace kestrove::cli
