#include "Kestrove/ProjectPages/ProjectKnowledgeModel.h"

#include "Kestrove/Controls/KeyNames.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "Platform/Text.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

namespace kestrove::app {

namespace K = Copy::Knowledge;

KnowledgeRecordLists knowledgeRecordLists(const std::vector<KnowledgeItem>& items)
{
    KnowledgeRecordLists lists;
    for (const KnowledgeItem& item : items) {
        if (item.isAccepted()) lists.agreed.push_back(item);
        else if (item.isOpen()) lists.open.push_back(item);
        else if (item.isProposed()) lists.proposals.push_back(item);
        else if (item.isClosed()) lists.closed.push_back(item);
    }
    return lists;
}

KnowledgePageLayout knowledgePageLayout(bool loaded, std::size_t items, std::size_t sources)
{
    // What the store already holds shows at once; nothing found is said only after the load.
    if (items > 0 || sources > 0) return KnowledgePageLayout::columns;
    return loaded ? KnowledgePageLayout::empty : KnowledgePageLayout::progress;
}

namespace {

struct ColumnWidths {
    int least;
    int ideal;
    int greatest;
};
constexpr ColumnWidths recordWidths{420, 520, 632};
constexpr ColumnWidths sourcesWidths{260, 290, 312};

} // namespace

KnowledgeColumnFrames knowledgeColumnFrames(int width)
{
    const int ideal = recordWidths.ideal + knowledgeColumnGap + sourcesWidths.ideal;
    if (width < ideal) {
        // Stacked, each as wide as the room allows within its bounds.
        const auto fit = [width](ColumnWidths bounds) { return std::min(bounds.greatest, std::max(bounds.least, width)); };
        return {false, fit(recordWidths), fit(sourcesWidths)};
    }
    // The room beyond the ideal widths goes to both in proportion to how far each may grow.
    const int extra = width - ideal;
    const int recordRoom = recordWidths.greatest - recordWidths.ideal;
    const int sourcesRoom = sourcesWidths.greatest - sourcesWidths.ideal;
    const int record = recordWidths.ideal + std::min(recordRoom, extra * recordRoom / (recordRoom + sourcesRoom));
    const int sources = sourcesWidths.ideal + std::min(sourcesRoom, extra * sourcesRoom / (recordRoom + sourcesRoom));
    return {true, record, sources};
}

KnowledgeHeadline knowledgeHeadline(const KnowledgeRecordLists& lists)
{
    KnowledgeHeadline headline;
    headline.agreed = K::agreedCount(static_cast<int>(lists.agreed.size()));
    if (const auto open = K::openCount(static_cast<int>(lists.open.size()))) headline.open = " " + *open;
    return headline;
}

bool canAnswerKnowledgeItem(const KnowledgeItem& item, const ProjectDetail& project,
                            const std::optional<Account>& account, const std::vector<TaskSummary>* tasks)
{
    if (project.role == ProjectRole::lead || project.role == ProjectRole::admin) return true;
    if (!account) return false;
    if (item.task && tasks) {
        const auto task = std::find_if(tasks->begin(), tasks->end(),
                                       [&](const TaskSummary& summary) { return summary.id == item.task->id; });
        if (task != tasks->end() && task->primaryOwner.id == account->id) return true;
    }
    if (item.deliverable) {
        const auto& deliverables = project.deliverables;
        const auto deliverable = std::find_if(deliverables.begin(), deliverables.end(),
                                              [&](const Deliverable& d) { return d.id == item.deliverable->id; });
        if (deliverable != deliverables.end() && deliverable->primaryOwner.id == account->id) return true;
    }
    return false;
}

namespace {

bool cites(const KnowledgeItem& item, std::int64_t sourceId)
{
    return std::any_of(item.citations.begin(), item.citations.end(),
                       [sourceId](const KnowledgeCitation& citation) { return citation.sourceId == sourceId; });
}

template <class Holds>
int citingCount(const KnowledgeSource& source, const std::vector<KnowledgeItem>& items, Holds holds)
{
    return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const KnowledgeItem& item) {
        return holds(item) && cites(item, source.id);
    }));
}

} // namespace

int sourceProposalCount(const KnowledgeSource& source, const std::vector<KnowledgeItem>& items)
{
    return citingCount(source, items, [](const KnowledgeItem& item) { return item.isProposed(); });
}

int sourceCitedCount(const KnowledgeSource& source, const std::vector<KnowledgeItem>& items)
{
    return citingCount(source, items, [](const KnowledgeItem& item) { return item.isOpen() || item.isAccepted(); });
}

KnowledgeSourceSplit splitKnowledgeSources(const std::vector<KnowledgeSource>& sources,
                                           const std::vector<KnowledgeItem>& items, Instant now)
{
    const Instant freshSince = now - std::chrono::seconds(172'800);
    std::unordered_set<std::int64_t> inFlight;
    KnowledgeSourceSplit split;
    for (const KnowledgeSource& source : sources) {
        const bool reading = source.reading == SourceReading::reading;
        if (reading || (source.updatedAt > freshSince && sourceProposalCount(source, items) > 0)) {
            split.inFlight.push_back(source);
            inFlight.insert(source.id);
        }
    }
    for (const KnowledgeSource& source : sources)
        if (!inFlight.contains(source.id)) split.settled.push_back(source);
    return split;
}

std::optional<KnowledgeSourceSplit> knowledgeSplitWhileGoing(const KnowledgeSourceSplit& next,
                                                             const std::vector<std::int64_t>& shownCards,
                                                             const std::vector<std::int64_t>& shownRows,
                                                             bool stillFading)
{
    const auto staying = [](const std::vector<KnowledgeSource>& listed, const std::vector<std::int64_t>& shown) {
        std::vector<KnowledgeSource> kept;
        for (const KnowledgeSource& source : listed)
            if (std::find(shown.begin(), shown.end(), source.id) != shown.end()) kept.push_back(source);
        return kept;
    };
    KnowledgeSourceSplit kept{staying(next.inFlight, shownCards), staying(next.settled, shownRows)};
    const bool comes = kept.inFlight.size() < next.inFlight.size() || kept.settled.size() < next.settled.size();
    const bool goes = stillFading || kept.inFlight.size() < shownCards.size() || kept.settled.size() < shownRows.size();
    if (!comes || !goes) return std::nullopt;
    return kept;
}

std::string trimmedKnowledgeQuery(std::string_view query)
{
    return platform::trimmed(query, platform::WhiteSpace::unicode);
}

bool knowledgeQueryAsks(std::string_view query)
{
    return platform::characterCount(trimmedKnowledgeQuery(query)) >= 2;
}

KnowledgeSearchBody knowledgeSearchBody(std::string_view query, bool hasResults, bool searching)
{
    if (!knowledgeQueryAsks(query)) return KnowledgeSearchBody::nothing;
    if (hasResults) return KnowledgeSearchBody::results;
    // While a first search waits the field's spinner tells it runs.
    return searching ? KnowledgeSearchBody::nothing : KnowledgeSearchBody::noMatch;
}

KnowledgeSearchButtonFace knowledgeSearchButtonFace(bool open)
{
    if (open) return {"xmark", std::string(K::closeSearch)};
    return {"magnifyingglass", platformKeyNames(K::searchHelp)};
}

SearchResultContent searchResultContent(const KnowledgePassage& passage)
{
    SearchResultContent content;
    if (passage.source) content.title = passage.source->title;
    if (passage.locator && !passage.locator->empty()) content.locator = passage.locator;
    content.snippet = passage.snippet ? *passage.snippet : platform::prefixCharacters(passage.content, 240);
    content.accessibleName = (content.title ? *content.title : std::string(K::resultWithoutSource)) + ", " +
                             (content.locator ? *content.locator : passage.reference);
    return content;
}

std::optional<SourceFocus> searchResultFocus(const KnowledgePassage& passage)
{
    if (!passage.source) return std::nullopt;
    return SourceFocus{passage.source->id, passage.id};
}

} // namespace kestrove::app
