/*
 * Runs git to read commits and turns its output into Commit values, which can also be written to
 * JSON and read back. One `git log` supplies the metadata and file lists; a second, piped through
 * `git patch-id`, supplies patch ids that are joined on by SHA. Both runs share the same range
 * arguments, so they cover the same commits. Failures while listing commits throw Error, whereas
 * the two questions about a branch, its patch id and its landing time, answer with an empty result
 * instead.
 */
#include "internal/gitx/Commits.h"
#include "internal/ui/Text.h"

#include "internal/ui/Format.h"

#include <re2/re2.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace kestrove::gitx {

namespace {

// Each record opens with 0x1e and its fields end with 0x1f: hash, parents, author name, author
// email, committer time and raw message. The last 0x1f marks where the message stops and the file
// list begins. parseLog and parseRecord depend on this order.
constexpr const char* logFormat = "--format=%x1e%H%x1f%P%x1f%an%x1f%ae%x1f%cI%x1f%B%x1f";

std::optional<std::int64_t> decimal(std::string_view text)
{
    // Eighteen digits always fit in 64 bits, so stoll cannot throw. The "-" that numstat prints
    // for binary files gives no value.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos || text.size() > 18)
        return std::nullopt;
    return std::stoll(std::string(text));
}

// At most `most` parts are made and the last keeps any further separators: "a,b,c" cut at commas
// with a limit of 2 gives "a" and "b,c". Empty text gives one empty part.
std::vector<std::string> split(std::string_view text, char separator, std::size_t most = std::string::npos)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() + 1 < most) {
        const auto cut = text.find(separator, start);
        if (cut == std::string_view::npos) break;
        parts.emplace_back(text.substr(start, cut - start));
        start = cut + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

// Reads the NUL-separated --raw entries and then the --numstat entries. The raw ones create the
// files and note their places by path; the numstat ones only fill in counts, so an entry whose
// path was not seen before is dropped.
std::vector<File> parseFiles(std::string_view part)
{
    std::vector<std::string> tokens = split(part, '\0');
    std::vector<File> files;
    std::map<std::string, std::size_t> places;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::string token = tokens[i];
        // Line breaks ahead of the entry would hide the ':' that marks a raw one.
        token.erase(0, token.find_first_not_of('\n') == std::string::npos ? token.size() : token.find_first_not_of('\n'));
        if (!token.empty() && token.front() == ':') {
            std::istringstream words(token);
            std::vector<std::string> fields;
            for (std::string word; words >> word;) fields.push_back(word);
            // A raw entry has two modes, two hashes and a status. The status may carry a
            // similarity score, as in "R087", so only its first letter is used.
            if (fields.size() < 5) continue;
            const char letter = fields[4].empty() ? '?' : fields[4][0];
            if (i + 1 >= tokens.size()) continue;
            std::string path = tokens[i + 1];
            ++i;
            // Renames and copies are followed by two paths, old then new; the file is listed under
            // the new one.
            if (letter == 'R' || letter == 'C') {
                if (i + 1 >= tokens.size()) continue;
                path = tokens[i + 1];
                ++i;
            }
            std::string status = letter == 'D'                   ? "removed"
                                 : letter == 'M' || letter == 'T' ? "modified"
                                 : letter == 'R'                  ? "renamed"
                                                                  : "added";
            places[path] = files.size();
            files.push_back({path, status, std::nullopt, std::nullopt});
            continue;
        }
        // Only the first two tabs separate fields, so a path with tabs stays whole: "12", "3" and
        // "src/a.c" mean 12 lines added and 3 removed.
        const auto firstTab = token.find('\t');
        const auto secondTab = firstTab == std::string::npos ? std::string::npos : token.find('\t', firstTab + 1);
        if (secondTab == std::string::npos) continue;
        const std::string added = token.substr(0, firstTab);
        const std::string removed = token.substr(firstTab + 1, secondTab - firstTab - 1);
        std::string path = token.substr(secondTab + 1);
        // For a rename the path field is empty and the old and new paths follow as two tokens.
        // Both are skipped, or they would be taken for entries of their own.
        if (path.empty()) {
            if (i + 2 >= tokens.size()) continue;
            path = tokens[i + 2];
            i += 2;
        }
        const auto place = places.find(path);
        if (place == places.end()) continue;
        files[place->second].Added = decimal(added);
        files[place->second].Removed = decimal(removed);
    }
    return files;
}

Commit parseRecord(std::string_view record)
{
    static const RE2 coAuthor(R"((?im)^\s*co-authored-by:\s*(.*?)\s*<([^<>]*)>\s*$)");
    // The limit of 6 leaves the message, its closing separator and the file list together in the
    // last field.
    const std::vector<std::string> fields = split(record, '\x1f', 6);
    if (fields.size() < 6) throw Error(ui::Sprintf("git log: unexpected record %q", record));
    // Parsed only as a check; the commit keeps the time as git wrote it.
    if (!platform::parseISO8601(fields[4])) throw Error(ui::Sprintf("git log: bad time %q", fields[4]));
    const std::string& rest = fields[5];
    // Searching from the end keeps a message whole even if it contains the separator character
    // itself.
    const auto cut = rest.rfind('\x1f');
    if (cut == std::string::npos) throw Error(ui::Sprintf("git log: unexpected record %q", record));
    Commit commit;
    commit.SHA = fields[0];
    commit.Message = rest.substr(0, cut);
    while (!commit.Message.empty() && commit.Message.back() == '\n') commit.Message.pop_back();
    commit.AuthorName = fields[2];
    commit.AuthorEmail = fields[3];
    commit.CommittedAt = fields[4];
    std::istringstream parents(fields[1]);
    // A root commit counts 0 parents, an ordinary one 1 and a merge 2 or more.
    for (std::string word; parents >> word;) ++commit.Parents;
    re2::StringPiece input(commit.Message);
    std::string name, email;
    // Each match moves `input` past the trailer it found, so the loop collects co-authors in
    // message order.
    while (RE2::FindAndConsume(&input, coAuthor, &name, &email)) {
        commit.CoAuthors.push_back({name, email});
        if (input.empty()) break;
    }
    commit.Files = parseFiles(std::string_view(rest).substr(cut + 1));
    return commit;
}

std::string pipeFailure(const RunResult& result)
{
    const std::string err = ui::TrimASCIISpace(result.err);
    // Git's own error output tells more than the runner's failure text, which is used when git
    // printed nothing.
    return err.empty() ? result.failure : err;
}

// `first` piped into `git patch-id --stable`, which reads the diffs as they come; the output of
// patch-id.
std::string patchIdPipeline(const Repo& repo, const Context& ctx, const std::vector<std::string>& first,
                            const char* firstName)
{
    const auto [log, ids] = repo.runPiped(ctx, first, {"patch-id", "--stable"});
    // patch-id that never started took the log down with it: its own failure is the one to tell.
    if (!ids.started) throw Error("git patch-id: " + pipeFailure(ids));
    // Checked before patch-id's result, since patch-id can only work on what the first command
    // managed to write.
    if (!log.ok) throw Error(std::string(firstName) + ": " + pipeFailure(log));
    if (!ids.ok) throw Error("git patch-id: " + pipeFailure(ids));
    return ids.out;
}

} // namespace

// Unknown values are left out rather than written as null: patch_id when empty, added and removed
// when there is no count. co_authors and files are always present, if only as empty arrays.
nlohmann::ordered_json toJSON(const Commit& commit)
{
    nlohmann::ordered_json value;
    value["sha"] = commit.SHA;
    value["message"] = commit.Message;
    value["author_name"] = commit.AuthorName;
    value["author_email"] = commit.AuthorEmail;
    value["co_authors"] = nlohmann::ordered_json::array();
    for (const auto& person : commit.CoAuthors)
        value["co_authors"].push_back(nlohmann::ordered_json{{"name", person.Name}, {"email", person.Email}});
    value["committed_at"] = commit.CommittedAt;
    value["parents"] = commit.Parents;
    if (!commit.PatchID.empty()) value["patch_id"] = commit.PatchID;
    value["files"] = nlohmann::ordered_json::array();
    for (const auto& file : commit.Files) {
        nlohmann::ordered_json item{{"path", file.Path}, {"status", file.Status}};
        if (file.Added) item["added"] = *file.Added;
        if (file.Removed) item["removed"] = *file.Removed;
        value["files"].push_back(item);
    }
    return value;
}

// Missing keys fall back to empty or 0, but a text or parents field of the wrong type makes the
// JSON library throw. Line counts are checked first and stay unset when they are not integers.
Commit commitFromJSON(const nlohmann::json& value)
{
    Commit commit;
    commit.SHA = value.value("sha", "");
    commit.Message = value.value("message", "");
    commit.AuthorName = value.value("author_name", "");
    commit.AuthorEmail = value.value("author_email", "");
    if (value.contains("co_authors") && value["co_authors"].is_array())
        for (const auto& person : value["co_authors"])
            commit.CoAuthors.push_back({person.value("name", ""), person.value("email", "")});
    commit.CommittedAt = value.value("committed_at", "");
    commit.Parents = value.value("parents", std::int64_t{0});
    commit.PatchID = value.value("patch_id", "");
    if (value.contains("files") && value["files"].is_array())
        for (const auto& item : value["files"]) {
            File file{item.value("path", ""), item.value("status", ""), std::nullopt, std::nullopt};
            if (item.contains("added") && item["added"].is_number_integer()) file.Added = item["added"].get<std::int64_t>();
            if (item.contains("removed") && item["removed"].is_number_integer())
                file.Removed = item["removed"].get<std::int64_t>();
            commit.Files.push_back(file);
        }
    return commit;
}

std::vector<std::string> rangeArgs(int most, const std::optional<platform::Instant>& since,
                                   const std::vector<std::string>& include, const std::vector<std::string>& exclude)
{
    std::vector<std::string> args{"--max-count=" + std::to_string(most)};
    if (since) {
        // Dropping the fraction moves the limit back by less than a second, so no commit after the
        // requested time is lost.
        std::string stamp = platform::formatISO8601(*since);
        // whole seconds are enough for git, and keep the text short
        if (const auto dot = stamp.find('.'); dot != std::string::npos) stamp = stamp.substr(0, dot) + "Z";
        args.push_back("--since=" + stamp);
    }
    args.insert(args.end(), include.begin(), include.end());
    if (!exclude.empty()) {
        // --not negates every revision after it, so the excluded ones must come last: including
        // main and excluding v1 gives "main --not v1".
        args.emplace_back("--not");
        args.insert(args.end(), exclude.begin(), exclude.end());
    }
    return args;
}

std::vector<Commit> parseLog(std::string_view output)
{
    // A record start needs the marker, a full SHA-1 or SHA-256 hash and a separator, so a stray
    // 0x1e in a message does not split a commit.
    static const RE2 start("\\x1e(?:[0-9a-f]{64}|[0-9a-f]{40})\\x1f");
    std::vector<std::size_t> starts;
    re2::StringPiece input(output.data(), output.size());
    re2::StringPiece match;
    std::size_t offset = 0;
    while (offset < output.size() &&
           start.Match(input, offset, output.size(), RE2::UNANCHORED, &match, 1)) {
        // The match points into `output` itself, which makes the difference of the pointers its
        // offset.
        const auto at = static_cast<std::size_t>(match.data() - output.data());
        starts.push_back(at);
        offset = at + 1;
    }
    std::vector<Commit> commits;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // Skips the marker, so that a record begins with its hash. With starts at 0 and 200, the
        // first record is bytes 1 to 199.
        const std::size_t begin = starts[i] + 1;
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : output.size();
        commits.push_back(parseRecord(output.substr(begin, end - begin)));
    }
    return commits;
}

std::vector<Commit> Commits(const Repo& repo, const Context& ctx, const std::vector<std::string>& include,
                            const std::vector<std::string>& exclude, int most,
                            const std::optional<platform::Instant>& since)
{
    // Without a revision git log would fall back to HEAD and return commits nobody asked for.
    if (include.empty() || most <= 0) return {};
    const std::vector<std::string> range = rangeArgs(most, since, include, exclude);
    // The --no options keep the user's git settings from changing the output's shape, and -z
    // leaves paths unquoted. parseFiles needs both lists: --raw for statuses, --numstat for
    // counts. -M reports a moved file as one rename.
    std::vector<std::string> args{"log", "-z", "--no-color", "--no-show-signature", "--no-ext-diff", "--no-textconv",
                                  logFormat, "--raw", "--numstat", "-M"};
    args.insert(args.end(), range.begin(), range.end());
    const RunResult log = repo.run(ctx, args);
    if (!log.ok) {
        std::string joinedArgs;
        for (const auto& arg : args) joinedArgs += (joinedArgs.empty() ? "" : " ") + arg;
        throw Error("git " + joinedArgs + ": " + pipeFailure(log));
    }
    std::vector<Commit> commits = parseLog(log.out);
    // Git lists the newest first, so the limit keeps the newest `most` commits; callers get them
    // oldest first.
    std::reverse(commits.begin(), commits.end());
    if (commits.empty()) return commits;

    // patch-id needs the full diffs, and takes the hash it prints beside each id from the "commit"
    // line.
    std::vector<std::string> patchArgs{"log", "-p", "--no-color", "--no-show-signature", "--no-ext-diff",
                                       "--no-textconv", "--format=commit %H"};
    patchArgs.insert(patchArgs.end(), range.begin(), range.end());
    std::map<std::string, std::string> ids;
    std::istringstream lines(patchIdPipeline(repo, ctx, patchArgs, "git log -p"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(ui::TrimASCIISpace(line));
        std::string id, sha;
        if (words >> id >> sha) ids[sha] = id;
    }
    // A commit without a diff gets no line from patch-id, so its PatchID stays empty and toJSON
    // omits it.
    for (auto& commit : commits)
        if (auto found = ids.find(commit.SHA); found != ids.end()) commit.PatchID = found->second;
    return commits;
}

// Treats everything since the branch left `base` as one patch. The id can therefore equal the
// PatchID of a single commit that makes the same change, as a squash merge does. Any failure gives
// an empty id.
std::string BranchPatchID(const Repo& repo, const Context& ctx, const std::string& base, const std::string& head)
{
    try {
        const std::string mergeBase = repo.Git(ctx, {"merge-base", base, head});
        if (mergeBase.empty()) return {};
        const std::string out =
            patchIdPipeline(repo, ctx, {"diff", "--no-color", "--no-ext-diff", "--no-textconv", mergeBase, head},
                            "git diff");
        // The output is the id followed by a commit hash, which means nothing for a plain diff. An
        // empty diff prints nothing and gives an empty id.
        std::istringstream words(ui::TrimASCIISpace(out));
        std::string first;
        words >> first;
        return first;
    } catch (const std::exception&) {
        return {};
    }
}

// Gives the committer time of the oldest commit on `base` that descends from `head`. If merge M
// brought `head` in and N came later, git lists M then N, and M's time is returned. No such
// commit, or any failure, gives none.
std::optional<platform::Instant> LandedAt(const Repo& repo, const Context& ctx, const std::string& head,
                                          const std::string& base)
{
    try {
        // --ancestry-path drops commits that reached `base` without descending from `head`;
        // otherwise an unrelated older commit could come first.
        const std::string out = repo.Git(ctx, {"log", "--no-color", "--no-show-signature", "--ancestry-path",
                                               "--reverse", "--format=%cI", head + ".." + base});
        const std::string first = ui::TrimASCIISpace(out.substr(0, out.find('\n')));
        if (first.empty()) return std::nullopt;
        return platform::parseISO8601(first);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace kestrove::gitx
