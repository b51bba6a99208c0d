#include "Kestrove/ProjectPages/KnowledgeSourcesColumn.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Knowledge/InFlightSourceCard.h"
#include "Kestrove/Knowledge/RailDropZone.h"
#include "Kestrove/Knowledge/SourceRow.h"
#include "Kestrove/ProjectPages/KnowledgePageParts.h"
#include "Kestrove/ProjectPages/KnowledgeSearch.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Design/Tokens.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>

#include <algorithm>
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
    // A finished search found nothing: the note shows once no result is left.
    bool wantsNote = false;
    // The focus stays in the search field as answers come: what they show is told.
    ResultsTelling told;
    // What the store holds, while what it brings waits for what goes to fade.
    std::optional<std::tuple<std::vector<KnowledgeSource>, std::vector<KnowledgeItem>, Instant>> waiting;
    // The source whose card or row held the keyboard as it moved to the other list: its control
    // there takes it once made, while nothing else took it meanwhile.
    std::optional<std::int64_t> focusHeir;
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
    AccessibleActions::on(*title).countedBy(*count_);
    across->addWidget(count_, 0, Qt::AlignVCenter);
    across->addStretch(1);
    search_ = new StyledButton(GhostButtonStyle{ControlSize::small}, headerRow);
    search_->setObjectName(QStringLiteral("knowledgeSearchButton"));
    search_->setFixedSize(24, 24);
    search_->setLeadingSymbol("magnifyingglass");
    search_->setFocusPolicy(Qt::TabFocus);
    // The page binds Ctrl+F to it, open or shut.
    tellKey(*search_, QKeySequence(Qt::CTRL | Qt::Key_F));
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
    // The cards and the rows each keep their own; the list follows the Project's sources on the
    // settle curve, Reduce Motion or not.
    const auto keyedPart = [this](const KeyedRows::Motion& motion) {
        auto* part = new QWidget(list_);
        auto* stack = new QVBoxLayout(part);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(listSpacing);
        listStack_->addWidget(part);
        auto* rows = new KeyedRows(*stack, 0, motion);
        rows->hidesEmptyBox();
        return rows;
    };
    const Animation list = Animation::standard().keepingCurve();
    // The note below the column follows the lists' rooms, no glide of theirs: a row that goes keeps
    // its room until it has faded, so that the note never passes over it.
    KeyedRows::Motion cards{cardMotion, list};
    cards.leavingKeepsRoom = true;
    cardRows_ = keyedPart(cards);
    cardList_ = static_cast<QWidget*>(cardRows_->parent());
    // A row that comes later rises as the staggered entrance does.
    KeyedRows::Motion rows{ShiftFade{QSizeF(0, StaggeredAppear::rise), QSizeF(0, 0)}, list};
    rows.leavingKeepsRoom = true;
    sourceRows_ = keyedPart(rows);
    list_->hide();
    cardList_->installEventFilter(this);
    static_cast<QWidget*>(sourceRows_->parent())->installEventFilter(this);
    listColumn->addWidget(list_);
    column->addWidget(listBody_);
    parts_ = new LayoutMotion(*listBody_, {2});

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
    // The list shows while it holds a row: the rows that go fade where they stood, on their own,
    // before it goes.
    KeyedRows::Motion results{ShiftFade{}, Animation::standard()};
    results.leavingKeepsRoom = true;
    resultRows_ = new KeyedRows(*resultStack_, 0, results);
    resultList_->hide();
    resultList_->installEventFilter(this);
    searchColumn->addWidget(resultList_);
    searchBody_->hide();
    column->addWidget(searchBody_);
    found_ = new LayoutMotion(*searchBody_);
    // The first answer's list comes on the curve as later ones do.
    resultRows_->setRows({}, {});
    bodies_ = new LayoutMotion(*this);

    auto* words = new ThemedLabel(qt(K::agentAccessNote), P::text3);
    words->setObjectName(QStringLiteral("aiAccessNote"));
    words->setFont(systemFont(12));
    words->setWordWrap(true);
    note_ = underHairline(words, 16, this);
    column->addWidget(note_);
    // Placed a frame taller than it holds while its height closes, it keeps what it shows at the top.
    column->addStretch(1);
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
    const auto split = splitKnowledgeSources(sources, items, now);
    holdFocusOfMovingSource(split);
    shown_->waiting.reset();
    // What goes fades where it stood, keeping its room, and what comes waits till it has gone:
    // taken in meanwhile, the room of what comes would open while the other's stays, carrying it
    // and what follows past their places and back.
    if (shown_->cards && list_->isVisible()) {
        const auto idsOf = [](const std::vector<ListEntry>& entries) {
            std::vector<std::int64_t> ids;
            for (const auto& entry : entries) ids.push_back(std::get<0>(entry).id);
            return ids;
        };
        const auto fading = [this] {
            auto going = cardRows_->leaving();
            const auto rows = sourceRows_->leaving();
            going.insert(going.end(), rows.begin(), rows.end());
            return going;
        };
        if (const auto first = knowledgeSplitWhileGoing(split, idsOf(*shown_->cards), idsOf(*shown_->rows), !fading().empty())) {
            rebuildList(*first, items);
            if (const auto going = fading(); !going.empty()) {
                shown_->waiting.emplace(sources, items, now);
                for (QWidget* row : going) row->installEventFilter(this);
                return;
            }
        }
    }
    // The first list comes in staggered. Later the list comes on the list's curve, its room and
    // the gap above it opening, and goes with its last part once that part's rows have faded.
    if (shown_->cards && !sources.empty() && list_->isHidden()) {
        parts_->play(Animation::standard().keepingCurve(), [&] {
            list_->show();
            rebuildList(split, items);
        });
        return;
    }
    if (!shown_->cards) list_->setVisible(!sources.empty());
    // The first card's part opens above the rows in the change that grows the list, so that the
    // rows glide down whole instead of being laid out in the room the list had.
    if (shown_->cards && !split.inFlight.empty() && cardList_->isHidden() && list_->isVisible()) {
        parts_->play(Animation::standard().keepingCurve(), [&] { rebuildList(split, items); });
        return;
    }
    rebuildList(split, items);
}

bool KnowledgeSourcesColumn::eventFilter(QObject* watched, QEvent* event)
{
    // The last that went has faded: what came meanwhile comes in as its room closes, on one curve,
    // once the list has made that change and before the next frame.
    if (event->type() == QEvent::HideToParent && shown_->waiting && cardRows_->leaving().empty() &&
        sourceRows_->leaving().empty())
        QMetaObject::invokeMethod(this, [this] {
            if (!shown_->waiting) return;
            const auto [sources, items, now] = *std::exchange(shown_->waiting, std::nullopt);
            setSources(sources, items, now);
        }, Qt::QueuedConnection);
    // In the same change as its last part, so that their room and the gap above close together.
    auto* rowList = static_cast<QWidget*>(sourceRows_->parent());
    if (event->type() == QEvent::HideToParent && (watched == cardList_ || watched == rowList) && cardList_->isHidden() &&
        rowList->isHidden())
        list_->hide();
    // Once the last result has faded where it stood and its room has closed, the list goes and the
    // note, if one is wanted, takes its place; the list, empty by then, leaves no picture.
    if (event->type() == QEvent::HideToParent && watched->parent() == resultList_ && resultRows_->rows().empty() &&
        resultRows_->leaving().empty() && resultList_->isVisible()) {
        LayoutMotion::setLeavingByItself(*resultList_, true);
        found_->play(Animation::standard(), [this] {
            resultList_->hide();
            noMatch_->setVisible(shown_->wantsNote);
        });
        LayoutMotion::setLeavingByItself(*resultList_, false);
    }
    return QWidget::eventFilter(watched, event);
}

void KnowledgeSourcesColumn::holdFocusOfMovingSource(const KnowledgeSourceSplit& split)
{
    const auto listed = [](const std::vector<KnowledgeSource>& sources, std::int64_t id) {
        return std::any_of(sources.begin(), sources.end(), [id](const KnowledgeSource& source) { return source.id == id; });
    };
    const auto hold = [this](QWidget& going, std::int64_t id) {
        // Let go of quietly now: the list would hand it to a neighbour, or past the list, as the
        // source's widget fades, and a screen reader would hear that control first.
        letGoOfFocus(going);
        shown_->focusHeir = id;
    };
    for (InFlightSourceCard* card : cards_)
        if (holdsFocus(*card) && listed(split.settled, card->source().id)) return hold(*card, card->source().id);
    for (SourceRow* row : rows_)
        if (holdsFocus(*row) && listed(split.inFlight, row->source().id)) return hold(*row, row->source().id);
}

void KnowledgeSourcesColumn::giveFocusToHeir()
{
    if (!shown_->focusHeir) return;
    const std::int64_t id = *shown_->focusHeir;
    QWidget* heir = nullptr;
    for (InFlightSourceCard* card : cards_)
        if (card->source().id == id) heir = card->openButton();
    for (SourceRow* row : rows_)
        if (row->source().id == id) heir = row;
    if (!heir) return;
    shown_->focusHeir.reset();
    // Taken elsewhere meanwhile, the keyboard stays where it went.
    if (!window()->focusWidget()) heir->setFocus(movedFocusReason());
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
    // A kept entry that reads differently is drawn again in its place.
    const auto unchanged = [](const std::optional<std::vector<ListEntry>>& before, const ListEntry& entry) {
        if (!before) return false;
        const auto id = std::get<0>(entry).id;
        const auto was = std::find_if(before->begin(), before->end(),
                                      [id](const ListEntry& shown) { return std::get<0>(shown).id == id; });
        return was != before->end() && *was == entry;
    };
    const auto idsOf = [](const std::vector<ListEntry>& entries) {
        std::vector<std::int64_t> ids;
        for (const auto& entry : entries) ids.push_back(std::get<0>(entry).id);
        return rowKeys(ids);
    };

    const Animation list = Animation::standard().keepingCurve();
    // A list that shows the same is left as it is: played again, its change would end the motions
    // running in its rows (their words cross-fading).
    if (shown_->cards != cards) {
        cardRows_->setRows(
            idsOf(cards),
            [this, &cards](const RowKey&, std::size_t index) -> QWidget* {
                const auto& [source, proposals, cited] = cards[index];
                const SourceFocus focus{source.id, std::nullopt};
                return new InFlightSourceCard(
                    source, proposals,
                    [this, focus] {
                        if (actions_.open) actions_.open(focus);
                    },
                    [this] {
                        if (actions_.review) actions_.review();
                    },
                    cardList_);
            },
            [this, &cards, unchanged, list](const RowKey&, QWidget& card, std::size_t index) {
                if (unchanged(shown_->cards, cards[index])) return true;
                // A source read through, or with more proposals, shows it in the card that stands.
                const auto& [source, proposals, cited] = cards[index];
                return static_cast<InFlightSourceCard&>(card).takeSource(source, proposals, list);
            });
    }
    auto* rowList = static_cast<QWidget*>(sourceRows_->parent());
    if (shown_->rows != rows) {
        sourceRows_->setRows(
            idsOf(rows),
            [this, &rows, first, rowList](const RowKey&, std::size_t index) -> QWidget* {
                const auto& [source, proposals, cited] = rows[index];
                const SourceFocus focus{source.id, std::nullopt};
                auto* row = new SourceRow(source, cited, proposals, [this, focus] {
                    if (actions_.open) actions_.open(focus);
                }, rowList);
                // The first list comes in staggered; later rows come and go with the list's motion.
                if (first) StaggeredAppear::apply(*row, static_cast<int>(index));
                return row;
            },
            [this, &rows, unchanged, list](const RowKey&, QWidget& row, std::size_t index) {
                if (unchanged(shown_->rows, rows[index])) return true;
                // New counts, or a new date, read in the row that stands, which keeps the pointer's wash
                // and the keyboard.
                const auto& [source, proposals, cited] = rows[index];
                return static_cast<SourceRow&>(row).showFacts(source, cited, proposals, list);
            });
    }
    cards_.clear();
    for (QWidget* card : cardRows_->rows()) cards_.push_back(static_cast<InFlightSourceCard*>(card));
    rows_.clear();
    for (QWidget* row : sourceRows_->rows()) rows_.push_back(static_cast<SourceRow*>(row));
    shown_->cards = std::move(cards);
    shown_->rows = std::move(rows);
    giveFocusToHeir();
}

void KnowledgeSourcesColumn::setSearch(bool shown, const std::string& query,
                                       const std::vector<KnowledgePassage>& results, bool searching)
{
    const auto face = knowledgeSearchButtonFace(shown);
    // The symbol turns on the change's curve, the magnifier fading into the cross in its place.
    const auto turn = [this, &face] { search_->setLeadingSymbol(face.symbol); };
    if (search_->isVisible())
        crossFadeFace(*search_, turn, motion(Animation::brisk(), reducesMotion()));
    else
        turn();
    search_->setToolTip(qt(face.help));
    // Its key is told as its shortcut, not heard again as words of its name.
    search_->setAccessibleName(qt(helpWithoutKey(face.help)));
    // Closed from inside, the search gives the keys back to its button: hiding the field that holds
    // them would send them to the top of the page.
    if (!shown) handOnFocus(*searchBody_, {search_});
    // The search and the list take each other's place fading, the column's height following.
    if (shown != searchBody_->isVisibleTo(this) || shown == listBody_->isVisibleTo(this))
        bodies_->play(Animation::brisk(), [this, shown] {
            listBody_->setVisible(!shown);
            searchBody_->setVisible(shown);
        });
    field_->setQuery(query);
    field_->setSearching(searching);
    const auto body = knowledgeSearchBody(query, !results.empty(), searching);
    shown_->wantsNote = body == KnowledgeSearchBody::noMatch;
    // A query too short to ask clears what was found at once.
    const bool animated = body != KnowledgeSearchBody::nothing;
    if (!shown_->wantsNote) {
        if (noMatch_->isVisibleTo(searchBody_) && animated)
            found_->play(Animation::standard(), [this] { noMatch_->hide(); });
        else
            noMatch_->hide();
    }
    // The rows of results that go fade where they stood; the note comes once their room closes,
    // in its place, so that it never shows over them nor pushes them while they fade. The first
    // rows come with the list's room opening.
    const std::vector<KnowledgePassage> none;
    const auto& listed = body == KnowledgeSearchBody::results ? results : none;
    const bool moves = animated && searchBody_->isVisible();
    if (listed.empty() && !resultRows_->rows().empty() && moves && reducesMotion()) {
        // Standing still, the list fades whole where it stood, keeping its room until it has gone;
        // the note fades in after it.
        found_->play(Animation::standard(), [this] {
            resultList_->hide();
            noMatch_->setVisible(shown_->wantsNote);
        });
        rebuildResults(listed, false);
    } else if (!listed.empty() && resultList_->isHidden() && moves) {
        found_->play(Animation::standard(), [&] {
            resultList_->show();
            rebuildResults(listed, true);
        });
    } else if (!listed.empty() && moves) {
        // The list, which draws nothing of its own, takes the room of what comes at once, so that
        // no edge of it cuts off a row rising in; what stands below glides down.
        found_->play(Animation::standard(), [&] { rebuildResults(listed, true); });
    } else {
        if (!listed.empty()) resultList_->show();
        rebuildResults(listed, animated);
        if (resultRows_->rows().empty() && resultRows_->leaving().empty()) resultList_->hide();
    }
    if (shown_->wantsNote && resultList_->isHidden() && noMatch_->isHidden())
        found_->play(Animation::standard(), [this] { noMatch_->show(); });
    // Each settled answer is told once; earlier results standing while a search waits are not.
    if (searching) return;
    QString shownNow = QString::number(static_cast<int>(body)) + QLatin1Char('\n') + qt(query);
    if (body == KnowledgeSearchBody::results)
        for (const auto& passage : results) shownNow += QLatin1Char(' ') + QString::number(passage.id);
    shown_->told.show(this, shownNow, [&]() -> QString {
        if (body == KnowledgeSearchBody::noMatch) return noMatch_->text();
        if (body != KnowledgeSearchBody::results) return {};
        const auto count = static_cast<qsizetype>(results.size());
        return count == 1 ? QStringLiteral("1 passage") : QStringLiteral("%1 passages").arg(count);
    });
}

void KnowledgeSourcesColumn::rebuildResults(const std::vector<KnowledgePassage>& results, bool animated)
{
    if (shown_->results == results) return;
    shown_->results = results;
    ArrivalScope::on(*resultList_).evaluate(ArrivalKey(++shown_->answers));
    std::vector<std::int64_t> ids;
    for (const auto& passage : results) ids.push_back(passage.id);
    const auto keys = distinctRowKeys(rowKeys(ids));
    std::vector<std::pair<QWidget*, int>> made;
    resultRows_->setRows(
        keys,
        [this, &results, &made](const RowKey&, std::size_t index) -> QWidget* {
            const auto focus = searchResultFocus(results[index]);
            auto* row = new SearchResultRow(results[index], [this, focus] {
                if (focus && actions_.open) actions_.open(*focus);
            }, resultList_);
            row->installEventFilter(this);
            made.emplace_back(row, static_cast<int>(index));
            return row;
        },
        [&results](const RowKey&, QWidget& row, std::size_t index) {
            return static_cast<SearchResultRow&>(row).passage() == results[index];
        },
        animated);
    results_.clear();
    for (QWidget* row : resultRows_->rows()) results_.push_back(static_cast<SearchResultRow*>(row));
    // What an answer brings comes in staggered by its place; what it lists again stays still.
    for (const auto& [row, index] : made) StaggeredAppear::apply(*row, index);
}

} // namespace kestrove::app
