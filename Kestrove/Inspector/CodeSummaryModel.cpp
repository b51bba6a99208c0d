/*
 * Turns the store's answer for a Task, together with the rows the user has opened, into plain
 * values that the card can draw and compare. codeSummaryFacts picks the face first, then fills
 * either the areas of a written summary or a list of commits, and adds the status line and links
 * last. Both branches build their commit rows through codeCommitFacts, and card links go through
 * codeCardLink, which may yield none. Nothing here changes the answer or the view state except the
 * two toggles, so a toggle shows only once the facts are built again.
 */
#include "Kestrove/Inspector/CodeSummaryModel.h"

#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Copy/CopyCode.h"
#include "KestroveKit/Copy/CopyHistory.h"
#include "KestroveKit/Design/Tokens.h"

#include <algorithm>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

constexpr std::size_t codeCardFirstCommits = 3;

// A server address the card may show; any other text gives no link at all.
std::optional<CodeLinkFacts> codeCardLink(std::string label, const std::string& url,
                                          std::optional<std::string> spoken)
{
    // A refused address ends as an empty optional, so callers can assign the result straight to a
    // field and the link is simply absent.
    if (!isOpenableLink(url)) return std::nullopt;
    CodeLinkFacts link;
    link.tooltip = std::string(Copy::History::openOnGitHub) + ": " + url;
    // Has to run before the label is moved from below, since the fallback spoken text is built out
    // of the label.
    link.spoken = spoken ? std::move(*spoken) : label + ", " + std::string(Copy::History::openOnGitHub);
    link.label = std::move(label);
    link.url = url;
    return link;
}

// Modified has no return of its own: it leaves the switch and shares the final return, which also
// covers a value outside the three cases. codeFileMark is built the same way, so mark and tint
// agree for each status.
ThemedColor codeFileTint(FileStatus status)
{
    switch (status) {
    case FileStatus::added:
        return P::positive;
    case FileStatus::removed:
        return P::error;
    case FileStatus::modified:
        break;
    }
    return P::attention;
}

std::string codeFileMark(FileStatus status)
{
    switch (status) {
    case FileStatus::added:
        return "A";
    case FileStatus::removed:
        return "D";
    case FileStatus::modified:
        break;
    }
    return "M";
}

CodeCommitFacts codeCommitFacts(const PushedCommit& commit, bool open, const CodeClock& clock)
{
    CodeCommitFacts facts;
    facts.sha = commit.sha;
    facts.shortSha = commit.shortSha;
    facts.title = commit.title;
    facts.fileCount = Copy::Code::fileCount(static_cast<std::int64_t>(commit.files.size()));
    if (commit.committedAt) facts.time = clock.text(*commit.committedAt);
    facts.open = open;
    // A closed row stops here with files and link empty; the count above is still set because it
    // comes from the commit itself.
    if (!open) return facts;
    for (const auto& file : commit.files) {
        facts.files.push_back({codeFileMark(file.status), codeFileTint(file.status), file.path,
                               Copy::Code::fileStatus(file.status) + ", " + file.path});
    }
    facts.link = codeCardLink(std::string(Copy::Code::gitHub), commit.url.text,
                              Copy::Code::openOnGitHub(commit.shortSha));
    return facts;
}

CodeStatusFacts codeStatusFacts(const TaskCommits& answer, const CodeSummary* shown, std::string_view projectName,
                                const CodeClock& clock)
{
    // Must come before the test on the summary: this state has no shown summary either, and would
    // otherwise read as one still being written.
    if (answer.state == CodeState::unavailable) {
        return {std::nullopt, P::text3, Copy::Code::unavailableReason(answer.unavailableReason, projectName)};
    }
    if (!shown) return {"ellipsis.circle", P::text3, std::string(Copy::Code::writingSummary)};
    // The summary names the last commit it covers by full sha. If that commit is among those held,
    // its short sha and commit time are used; if not, the first seven characters of the sha and
    // the time the summary was written stand in. A matched commit without a time keeps its short
    // sha but takes the written time.
    const auto through = std::find_if(answer.commits.begin(), answer.commits.end(),
                                      [&](const PushedCommit& commit) { return commit.sha == shown->throughSha; });
    const bool matched = through != answer.commits.end();
    const std::string label = matched ? through->shortSha : shown->throughSha.substr(0, 7);
    const Instant instant = matched && through->committedAt ? *through->committedAt : shown->writtenAt;
    const std::string time = clock.text(instant);
    if (answer.state == CodeState::newCommits) {
        return {"arrow.clockwise", P::text3, Copy::Code::newSince(answer.newCommits, time)};
    }
    return {"checkmark.circle", P::positive, Copy::Code::summarySource(label, time)};
}

} // namespace

void CodeViewState::toggleArea(std::size_t position)
{
    // An empty optional equals no position, so area 0 being open is distinct from none being open.
    if (openArea == position) {
        openArea.reset();
    } else {
        openArea = position;
    }
}

void CodeViewState::toggleCommit(const std::string& sha)
{
    // erase returns how many entries it removed, so 0 means the commit was closed and now gets
    // opened.
    if (!openCommits.erase(sha)) openCommits.insert(sha);
}

std::string CodeClock::text(Instant instant) const
{
    // Zone and locale play no part in this branch.
    if (reference == TimeReference::zulu) return ZuluTime::text(instant);
    return LocalTime::text(instant, zone, locale);
}

CodeSummaryFacts codeSummaryFacts(const TaskCommits* answer, std::string_view projectName,
                                  const std::optional<std::string>& repository, const CodeViewState& view,
                                  const CodeClock& clock)
{
    CodeSummaryFacts facts;
    if (!answer || answer->state == CodeState::noCode) return facts;
    if (answer->state == CodeState::noPushes) {
        facts.face = CodeFace::notice;
        facts.noticeLine = Copy::Code::connectGitHubApp(repository ? *repository : std::string(projectName));
        return facts;
    }
    facts.face = CodeFace::card;
    const bool summaryState = answer->state == CodeState::written || answer->state == CodeState::newCommits;
    // Points into the answer and is valid only as long as it is. It stays null when the state
    // promises a summary but none is present, and the card then falls back to the commit list.
    const CodeSummary* shown = summaryState && answer->summary ? &*answer->summary : nullptr;

    facts.title = std::string(shown || answer->state != CodeState::unavailable ? Copy::Code::whatTheCodeDid
                                                                                : Copy::Code::commits);
    // The total includes commits the answer only counts: 20 held and 5 more on GitHub give 25.
    facts.counts = Copy::Code::commitsAndFiles(static_cast<std::int64_t>(answer->commits.size()) + answer->moreOnGithub,
                                               answer->filesCount);
    std::optional<CodeLinkFacts> moreLink;
    if (answer->moreOnGithub > 0 && answer->compareUrl) {
        moreLink = codeCardLink(Copy::Code::moreOnGitHub(answer->moreOnGithub), answer->compareUrl->text, std::nullopt);
    }

    if (shown) {
        facts.body = shown->body;
        facts.bodyDimmed = answer->state == CodeState::newCommits;
        // The block is also wanted with no areas when further commits exist, because the link to
        // them is placed inside it.
        facts.areasBlock = !shown->areas.empty() || answer->moreOnGithub >= 1;
        for (std::size_t position = 0; position < shown->areas.size(); ++position) {
            const CodeArea& area = shown->areas[position];
            CodeAreaFacts row;
            row.title = area.title;
            row.line = area.line;
            row.fileCount = Copy::Code::fileCount(static_cast<std::int64_t>(area.fileCount(*answer)));
            row.open = view.openArea == position;
            if (row.open) {
                row.detail = area.detail;
                // Commits inside an open area are always built open, whatever openCommits holds,
                // so their files and links appear at once.
                for (const auto& commit : answer->areaCommits(area)) {
                    row.commits.push_back(codeCommitFacts(commit, true, clock));
                }
            }
            facts.areas.push_back(std::move(row));
        }
        if (facts.areasBlock) facts.moreOnGitHub = std::move(moreLink);
    } else {
        const std::size_t total = answer->commits.size();
        // Exactly three commits are not folded. With five, three rows show and the button counts 2
        // more; after showAll all five show.
        const bool folded = !view.showsAll && total > codeCardFirstCommits;
        const std::size_t visible = folded ? codeCardFirstCommits : total;
        for (std::size_t index = 0; index < visible; ++index) {
            const PushedCommit& commit = answer->commits[index];
            facts.commits.push_back(codeCommitFacts(commit, view.openCommits.contains(commit.sha), clock));
        }
        if (folded) {
            facts.showMore = Copy::Code::showMore(static_cast<std::int64_t>(total - codeCardFirstCommits));
        } else {
            // The GitHub link waits until every held commit is visible, so it never appears
            // together with the "show more" text.
            facts.moreOnGitHub = std::move(moreLink);
        }
    }

    facts.status = codeStatusFacts(*answer, shown, projectName, clock);
    if (answer->pullRequestUrl) {
        const std::string& url = answer->pullRequestUrl->text;
        facts.pullRequest = codeCardLink(Copy::History::pullRequestLabel(url), url, std::nullopt);
    }
    return facts;
}

const std::string& codeAccessHelpURL()
{
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid for callers.
    static const std::string address =
        "https://docs.github.com/en/apps/using-github-apps/reviewing-and-modifying-installed-github-apps";
    return address;
}

} // namespace kestrove::app
