#include "Kestrove/ProjectPages/KnowledgeSourcesColumn.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Knowledge/InFlightSourceCard.h"
#include "Kestrove/Knowledge/RailDropZone.h"
#include "Kestrove/Knowledge/SourceRow.h"
#include "Kestrove/ProjectPages/KnowledgePageParts.h"
#include "Kestrove/ProjectPages/KnowledgeSearch.h"
#include "Kestrove/Views/BodySwap.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Design/Tokens.h"

#include <QBoxLayout>
#include <QLabel>

#include <set>
#include <tuple>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace K = Copy::Knowledge;

namespace {

const ShiftFade cardMotion{QSizeF(0, -6), QSizeF(24, 0)};

// What one entry of the list shows: the source, its proposals and its citations.
using ListEntry = std::tuple<KnowledgeSource, int, int>;

} // namespace

struct KnowledgeSourcesColumn::Shown {
    std::optional<std::vector<ListEntry>> cards;
    std::optional<std::vector<ListEntry>> rows;
    std::optional<std::vector<KnowledgePassage>> results;
    // Each new answer is an arrival of its own: its rows come in one after another.
    std::int64_t answers = 0;
};

KnowledgeSourcesColumn::KnowledgeSourcesColumn(Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), shown_(std::make_shared<Shown>())
{
    setObjectName(QStringLiteral("knowledgeSourcesColumn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    // The header: the count, the search and the add button over a hairline.
    auto* header = new QWidget(this);
    auto* headerStack = new QVBoxLayout(header);
    headerStack->setContentsMargins(0, 0, 0, 0);
    headerStack->setSpacing(12);
    auto* headerRow = new QWidget(header);
    headerRow->setMinimumHeight(28);
    auto* across = new QHBoxLayout(headerRow);
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(10);
    auto* title = knowledgeCapitals(K::sources, P::text1, headerRow);
    AccessibleActions::on(*title).heading();
    across->addWidget(title, 0, Qt::AlignVCenter);
    count_ = new ThemedLabel(QStringLiteral("0"), P::text3, headerRow);
    count_->setObjectName(QStringLiteral("sourceCount"));
    count_->setFont(systemFont(11, QFont::Normal, FontDesign::monospaced));
    across->addWidget(count_, 0, Qt::AlignVCenter);
    across->addStretch(1);
    search_ = new StyledButton(GhostButtonStyle{ControlSize::small}, headerRow);
    search_->setObjectName(QStringLiteral("knowledgeSearchButton"));
    search_->setFixedSize(24, 24);
    search_->setLeadingSymbol("magnifyingglass");
    search_->setFocusPolicy(Qt::TabFocus);
    search_->hide();
    connect(search_, &QAbstractButton::clicked, this, [this] {
        if (actions_.toggleSearch) actions_.toggleSearch();
    });
    across->addWidget(search_, 0, Qt::AlignVCenter);
    add_ = new StyledButton(PrimaryButtonStyle{ControlSize::small}, headerRow);
    add_->setObjectName(QStringLiteral("addSourceButton"));
    add_->setText(qt(K::addSource));
    add_->setLeadingSymbol("plus");
    connect(add_, &QAbstractButton::clicked, this, [this] {
        if (actions_.add) actions_.add();
    });
    across->addWidget(add_, 0, Qt::AlignVCenter);
    headerStack->addWidget(headerRow);
    headerStack->addWidget(knowledgeHairline(header));
    column->addWidget(header);

    // The body while the search is closed: the drop zone over the list.
    listBody_ = new QWidget(this);
    auto* listColumn = new QVBoxLayout(listBody_);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(spacing);
    dropZone_ = new RailDropZone([this] {
        if (actions_.add) actions_.add();
    }, listBody_);
    listColumn->addWidget(dropZone_);
    list_ = new QWidget(listBody_);
    list_->setObjectName(QStringLiteral("sourceList"));
    listStack_ = new QVBoxLayout(list_);
    listStack_->setContentsMargins(0, 0, 0, 0);
    listStack_->setSpacing(listSpacing);
    list_->hide();
    listColumn->addWidget(list_);
    column->addWidget(listBody_);

    // The body while the search is open: the field over what it found.
    searchBody_ = new QWidget(this);
    auto* searchColumn = new QVBoxLayout(searchBody_);
    searchColumn->setContentsMargins(0, 0, 0, 0);
    searchColumn->setSpacing(12);
    field_ = new KnowledgeSearchField([this](std::string query) {
        if (actions_.queryEdited) actions_.queryEdited(std::move(query));
    }, searchBody_);
    searchColumn->addWidget(field_);
    noMatch_ = new ThemedLabel(qt(K::noPassagesMatch), P::text3, searchBody_);
    noMatch_->setObjectName(QStringLiteral("noPassagesMatch"));
    noMatch_->setFont(systemFont(12));
    noMatch_->hide();
    searchColumn->addWidget(noMatch_);
    resultList_ = new QWidget(searchBody_);
    resultList_->setObjectName(QStringLiteral("searchResults"));
    resultStack_ = new QVBoxLayout(resultList_);
    resultStack_->setContentsMargins(0, 0, 0, 0);
    resultStack_->setSpacing(resultSpacing);
    resultList_->hide();
    searchColumn->addWidget(resultList_);
    searchBody_->hide();
    column->addWidget(searchBody_);

    auto* words = new ThemedLabel(qt(K::agentAccessNote), P::text3);
    words->setObjectName(QStringLiteral("aiAccessNote"));
    words->setFont(systemFont(12));
    words->setWordWrap(true);
    note_ = underHairline(words, 16, this);
    column->addWidget(note_);
}

StyledButton* KnowledgeSourcesColumn::searchButton() const
{
    return search_->isVisibleTo(this) ? search_ : nullptr;
}

void KnowledgeSourcesColumn::setSources(const std::vector<KnowledgeSource>& sources,
                                        const std::vector<KnowledgeItem>& items, Instant now)
{
    count_->setText(QString::number(sources.size()));
    search_->setVisible(!sources.empty());
    list_->setVisible(!sources.empty());
    rebuildList(splitKnowledgeSources(sources, items, now), items);
}

void KnowledgeSourcesColumn::rebuildList(const KnowledgeSourceSplit& split, const std::vector<KnowledgeItem>& items)
{
    std::vector<ListEntry> cards;
    for (const auto& source : split.inFlight)
        cards.emplace_back(source, sourceProposalCount(source, items), sourceCitedCount(source, items));
    std::vector<ListEntry> rows;
    for (const auto& source : split.settled)
        rows.emplace_back(source, sourceProposalCount(source, items), sourceCitedCount(source, items));
    if (shown_->cards == cards && shown_->rows == rows) return;

    const bool first = !shown_->cards;
    std::set<std::int64_t> before;
    for (auto* card : cards_) before.insert(card->source().id);
    for (auto* row : rows_) before.insert(row->source().id);
    dropLaidOut(*listStack_);
    cards_.clear();
    rows_.clear();

    for (const auto& [source, proposals, cited] : cards) {
        const SourceFocus focus{source.id, std::nullopt};
        auto* card = new InFlightSourceCard(
            source, proposals,
            [this, focus] {
                if (actions_.open) actions_.open(focus);
            },
            [this] {
                if (actions_.review) actions_.review();
            },
            list_);
        listStack_->addWidget(card);
        cards_.push_back(card);
        if (!first && !before.contains(source.id)) cardMotion.insert(*card, Animation::standard());
    }
    int index = 0;
    for (const auto& [source, proposals, cited] : rows) {
        const SourceFocus focus{source.id, std::nullopt};
        auto* row = new SourceRow(source, cited, proposals, [this, focus] {
            if (actions_.open) actions_.open(focus);
        }, list_);
        listStack_->addWidget(row);
        rows_.push_back(row);
        StaggeredAppear::apply(*row, index++);
    }
    shown_->cards = std::move(cards);
    shown_->rows = std::move(rows);
}

void KnowledgeSourcesColumn::setSearch(bool shown, const std::string& query,
                                       const std::vector<KnowledgePassage>& results, bool searching)
{
    const auto face = knowledgeSearchButtonFace(shown);
    search_->setLeadingSymbol(face.symbol);
    search_->setToolTip(qt(face.help));
    search_->setAccessibleName(qt(face.help));
    listBody_->setVisible(!shown);
    if (shown != searchBody_->isVisibleTo(this)) {
        searchBody_->setVisible(shown);
        if (shown) arriveFrom(*searchBody_, QSizeF(0, 0), Animation::brisk(), 0);
    }
    field_->setQuery(query);
    field_->setSearching(searching);
    const auto body = knowledgeSearchBody(query, !results.empty(), searching);
    noMatch_->setVisible(body == KnowledgeSearchBody::noMatch);
    resultList_->setVisible(body == KnowledgeSearchBody::results);
    rebuildResults(body == KnowledgeSearchBody::results ? results : std::vector<KnowledgePassage>{});
}

void KnowledgeSourcesColumn::rebuildResults(const std::vector<KnowledgePassage>& results)
{
    if (shown_->results == results) return;
    shown_->results = results;
    dropLaidOut(*resultStack_);
    results_.clear();
    ArrivalScope::on(*resultList_).evaluate(ArrivalKey(++shown_->answers));
    int index = 0;
    for (const auto& passage : results) {
        const auto focus = searchResultFocus(passage);
        auto* row = new SearchResultRow(passage, [this, focus] {
            if (focus && actions_.open) actions_.open(*focus);
        }, resultList_);
        resultStack_->addWidget(row);
        results_.push_back(row);
        StaggeredAppear::apply(*row, index++);
    }
}

} // namespace kestrove::app
