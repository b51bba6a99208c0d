#pragma once

// The narrower column of a Project's Knowledge page: the count of its sources with the ways to add
// one and to search their passages, then either the drop zone over the list of sources (the ones
// still being worked on first, as cards) or the search, and a note on what agents may read.

#include "Kestrove/Knowledge/SourceFocus.h"
#include "Kestrove/ProjectPages/ProjectKnowledgeModel.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace kestrove::app {

class InFlightSourceCard;
class KeyedRows;
class LayoutMotion;
class KnowledgeSearchField;
class RailDropZone;
class SearchResultRow;
class SourceRow;
class StyledButton;
class ThemedLabel;

class KnowledgeSourcesColumn final : public QWidget {
public:
    // What the column asks of its page.
    struct Actions {
        std::function<void(SourceFocus)> open;
        std::function<void()> add;
        std::function<void()> review;
        std::function<void()> toggleSearch;
        std::function<void(std::string)> queryEdited;
    };

    explicit KnowledgeSourcesColumn(Actions actions, QWidget* parent = nullptr);

    // The Project's sources and items as the store holds them, split at `now`.
    void setSources(const std::vector<KnowledgeSource>& sources, const std::vector<KnowledgeItem>& items,
                    Instant now);
    void setSearch(bool shown, const std::string& query, const std::vector<KnowledgePassage>& results,
                   bool searching);

    ThemedLabel* countLabel() const noexcept { return count_; }
    // Null while the Project has no source.
    StyledButton* searchButton() const;
    StyledButton* addButton() const noexcept { return add_; }
    RailDropZone* dropZone() const noexcept { return dropZone_; }
    KnowledgeSearchField* searchField() const noexcept { return field_; }
    QLabel* noMatch() const noexcept { return noMatch_; }
    QWidget* note() const noexcept { return note_; }
    const std::vector<InFlightSourceCard*>& cards() const noexcept { return cards_; }
    const std::vector<SourceRow*>& rows() const noexcept { return rows_; }
    const std::vector<SearchResultRow*>& results() const noexcept { return results_; }

    static constexpr int spacing = 20;
    static constexpr int listSpacing = 6;
    static constexpr int resultSpacing = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown;
    void rebuildList(const KnowledgeSourceSplit& split, const std::vector<KnowledgeItem>& items);
    // The keyboard goes with a source between its card and its row.
    void holdFocusOfMovingSource(const KnowledgeSourceSplit& split);
    void giveFocusToHeir();
    void rebuildResults(const std::vector<KnowledgePassage>& results, bool animated);

    Actions actions_;
    std::shared_ptr<Shown> shown_;
    ThemedLabel* count_ = nullptr;
    StyledButton* search_ = nullptr;
    StyledButton* add_ = nullptr;
    QWidget* listBody_ = nullptr;
    RailDropZone* dropZone_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listStack_ = nullptr;
    // The in-flight cards over the settled rows, each kept by the source's id.
    QWidget* cardList_ = nullptr;
    KeyedRows* cardRows_ = nullptr;
    KeyedRows* sourceRows_ = nullptr;
    QWidget* searchBody_ = nullptr;
    LayoutMotion* bodies_ = nullptr;
    // Plays the list and its parts coming and going, their room and the gap above them on the curve.
    LayoutMotion* parts_ = nullptr;
    KnowledgeSearchField* field_ = nullptr;
    QLabel* noMatch_ = nullptr;
    QWidget* resultList_ = nullptr;
    // Plays a finished search's note and results taking each other's place.
    LayoutMotion* found_ = nullptr;
    QVBoxLayout* resultStack_ = nullptr;
    // Kept by passage: an answer that lists a passage again leaves its row as it was.
    KeyedRows* resultRows_ = nullptr;
    QWidget* note_ = nullptr;
    std::vector<InFlightSourceCard*> cards_;
    std::vector<SourceRow*> rows_;
    std::vector<SearchResultRow*> results_;
};

} // namespace kestrove::app
