/*
 * Joins a summary's code areas to the pushed commits by sha. A sha that matches no commit adds
 * nothing, and a repeated one adds its commit just once.
 */
#include "KestroveKit/Records/TaskCommits.h"

#include <set>
#include <string_view>

namespace kestrove {

const TaskCommits& TaskCommits::empty()
{
    static const TaskCommits none{};
    return none;
}

std::vector<PushedCommit> TaskCommits::areaCommits(const CodeArea& area) const
{
    const std::set<std::string_view> shas(area.shas.begin(), area.shas.end());
    std::vector<PushedCommit> result;
    for (const PushedCommit& commit : commits)
        if (shas.contains(commit.sha))
            result.push_back(commit);
    return result;
}

std::vector<PushedCommit> CodeArea::commits(const TaskCommits& answer) const { return answer.areaCommits(*this); }

std::size_t CodeArea::fileCount(const TaskCommits& answer) const
{
    // Owns its strings, since the commits looped over are temporary copies; a path touched by two
    // commits counts once.
    std::set<std::string> paths;
    for (const PushedCommit& commit : answer.areaCommits(*this))
        for (const CommitFile& file : commit.files)
            paths.insert(file.path);
    return paths.size();
}

} // namespace kestrove
