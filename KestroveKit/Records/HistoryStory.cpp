#include "KestroveKit/Records/HistoryStory.h"

#include "Platform/Text.h"


#include <memory>

namespace kestrove {

std::optional<std::pair<std::string, std::string>> StageMove::sentence(std::string_view summary)
{
    constexpr std::string_view opening = "Moved from ";
    constexpr std::string_view middle = " to ";
    const std::size_t start = summary.find(opening);
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::size_t fromStart = start + opening.size();
    const std::size_t to = summary.find(middle, fromStart);
    if (to == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = summary.substr(to + middle.size());
    return std::pair<std::string, std::string>(summary.substr(fromStart, to - fromStart),
                                               rest.substr(0, rest.find_first_of(",.")));
}

std::optional<StageMove> StageMove::fromEntry(const WorkHistoryEntry& entry)
{
    if (entry.action != "task.stage_changed")
        return std::nullopt;
    StageMove move{entry.detailsInteger("fromStageId"), entry.detailsInteger("toStageId"), std::nullopt,
                   std::nullopt};
    if (auto names = sentence(entry.summary)) {
        move.fromName = std::move(names->first);
        move.toName = std::move(names->second);
    }
    return move;
}

std::optional<HandOff> HandOff::fromEntry(const WorkHistoryEntry& entry)
{
    if (entry.action != "task.handed_off")
        return std::nullopt;
    HandOff handOff;
    handOff.changes = historySentences(entry.detailsText("summary").value_or(entry.summary));
    handOff.remaining = entry.detailsText("remaining");
    handOff.pullRequestURL = entry.detailsText("pullRequestUrl");
    handOff.agentName = entry.actor.agentName();
    return handOff;
}

std::vector<std::string> historySentences(std::string_view text)
{
    std::vector<std::string> sentences;
    for (const std::string& piece : platform::sentences(text))
        if (std::string sentence = platform::trimmed(piece); !sentence.empty())
            sentences.push_back(std::move(sentence));
    if (sentences.empty())
        sentences.emplace_back(text);
    return sentences;
}

} // namespace kestrove
