#pragma once

// A Project's Knowledge page: what the Project knows, as agents read it before they start a Task.
// The record column counts and lists what is agreed, what is still open and what no longer holds;
// the sources column lists the sources and searches their passages. Files dropped anywhere on the
// page go to the add-source sheet. Every list is read from the store; the page keeps only its own
// view state, and opens the source reader, the add-source sheet and the record-item sheet by it.

#include "Kestrove/Knowledge/AddSourceSheetModel.h"
#include "Kestrove/Knowledge/SourceFocus.h"
#include "Kestrove/ProjectPages/ProjectKnowledgeModel.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kestrove {
class WorkspaceStore;
}

namespace kestrove::app {

class AppModel;
class KnowledgeHeading;
class KnowledgeSourcesColumn;
class LayoutMotion;
class OpenQuestionRow;
class PendingSourceFiles;
class RecordEntryRow;
class KeyedRows;
class StyledButton;
template <class K> class KeyedTask;

class ProjectKnowledgeView final : public QWidget {
public:
    ProjectKnowledgeView(AppModel& model, ProjectDetail project, QWidget* parent = nullptr);
    ~ProjectKnowledgeView() override;

    // The Project shown, as the Project screen has it now; another id loads again.
    void setProject(const ProjectDetail& project);
    const ProjectDetail& project() const noexcept { return project_; }

    // The page's state.
    bool loaded() const noexcept { return loaded_; }
    const std::string& query() const noexcept { return query_; }
    const std::vector<KnowledgePassage>& results() const noexcept { return results_; }
    bool searching() const noexcept { return searching_; }
    bool showsSearch() const noexcept { return showsSearch_; }
    const std::optional<SourceFocus>& focus() const noexcept { return focus_; }
    const std::optional<AddSourceMode>& adding() const noexcept { return adding_; }
    const std::shared_ptr<PendingSourceFiles>& pending() const noexcept { return pending_; }
    bool recording() const noexcept { return recording_; }
    bool showsHistory() const noexcept { return showsHistory_; }
    bool dropping() const noexcept { return dropping_; }
    KnowledgePageLayout layoutShown() const noexcept { return layout_; }
    bool isEmpty() const noexcept { return layout_ == KnowledgePageLayout::empty; }

    // The page's actions, as its buttons, rows and keys call them.
    void openSource(SourceFocus focus);
    void startAdding(AddSourceMode mode);
    void startRecording();
    void reviewProposals();
    void toggleSearch();
    void setQuery(std::string query);
    void toggleHistory();
    // What a drop of these files does once each is read: appended to the pending files, and the
    // add-source sheet opened in files mode unless it is open already.
    void takeFiles(std::vector<std::filesystem::path> files);

    // The parts shown, for tests.
    QWidget* progress() const noexcept { return progress_; }
    QWidget* emptyState() const noexcept { return empty_; }
    QWidget* columns() const noexcept { return columns_; }
    bool columnsSideBySide() const;
    QLabel* headline() const noexcept { return headline_; }
    StyledButton* recordButton() const noexcept { return recordButton_; }
    // Null without proposals.
    QAbstractButton* proposalsLine() const noexcept { return proposalsLine_; }
    QWidget* agreedSection() const noexcept { return agreedSection_; }
    // Null without open questions.
    QWidget* openSection() const noexcept { return openSection_; }
    // Null without closed items.
    QWidget* closedSection() const noexcept { return closedSection_; }
    QAbstractButton* historyToggle() const noexcept { return historyToggle_; }
    // How far the history toggle's chevron has turned open, 0 to 1.
    double historyTurn() const;
    std::vector<RecordEntryRow*> agreedRows() const;
    std::vector<OpenQuestionRow*> openRows() const;
    std::vector<RecordEntryRow*> closedRows() const;
    QLabel* nothingAgreed() const noexcept { return nothingAgreed_; }
    KnowledgeSourcesColumn* sourcesColumn() const noexcept { return sources_; }
    QWidget* dropOverlay() const noexcept;
    QAction* recordShortcut() const noexcept { return recordShortcut_; }
    QAction* searchShortcut() const noexcept { return searchShortcut_; }
    // The sheet open now; null while none is.
    QWidget* sheet() const noexcept { return sheet_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Columns;
    class DropOverlay;
    class Headline;
    class HistoryToggle;
    struct RecordKey;

    static Task<void> runLoad(QPointer<ProjectKnowledgeView> view, std::shared_ptr<WorkspaceStore> store,
                              std::int64_t projectId);
    static Task<void> runSearch(QPointer<ProjectKnowledgeView> view, std::shared_ptr<WorkspaceStore> store,
                                std::int64_t projectId, std::string query);
    static Task<void> readDropped(QPointer<ProjectKnowledgeView> view, QPointer<AppModel> model,
                                  std::vector<std::filesystem::path> files, std::vector<KnowledgeSource> sources);
    static Task<void> showReader(QPointer<ProjectKnowledgeView> view, QPointer<AppModel> model, ProjectDetail project,
                                 SourceFocus focus);
    static Task<void> showAddSheet(QPointer<ProjectKnowledgeView> view, QPointer<AppModel> model,
                                   ProjectDetail project, std::shared_ptr<PendingSourceFiles> files,
                                   AddSourceMode mode);
    static Task<void> showRecordSheet(QPointer<ProjectKnowledgeView> view, QPointer<AppModel> model,
                                      ProjectDetail project);

    const std::vector<KnowledgeItem>& items() const;
    const std::vector<KnowledgeSource>& sources() const;
    void render();
    void renderRecord(const KnowledgeRecordLists& lists);
    void placeRecord(const KnowledgeRecordLists& lists, bool itemsChanged, bool routeChanged);
    QWidget* buildHeading(QWidget* parent);
    QWidget* buildAgreed(QWidget* parent);
    QWidget* buildOpen(QWidget* parent);
    QWidget* buildClosed(QWidget* parent);
    void renderHeading(const KnowledgeRecordLists& lists);
    void renderAgreed(const KnowledgeRecordLists& lists, bool routeChanged);
    void renderOpen(const KnowledgeRecordLists& lists);
    void renderClosed(const KnowledgeRecordLists& lists, bool routeChanged);
    RecordEntryRow* entryRow(const KnowledgeItem& item, QWidget* parent);
    QWidget* buildEmptyState(QWidget* parent);
    void renderSearch();
    void presentSheets();
    void setDropping(bool dropping);

    AppModel& model_;
    ProjectDetail project_;

    bool loaded_ = false;
    std::string query_;
    std::vector<KnowledgePassage> results_;
    bool searching_ = false;
    bool showsSearch_ = false;
    std::optional<SourceFocus> focus_;
    std::optional<AddSourceMode> adding_;
    std::shared_ptr<PendingSourceFiles> pending_;
    bool recording_ = false;
    bool showsHistory_ = false;
    bool dropping_ = false;
    KnowledgePageLayout layout_ = KnowledgePageLayout::progress;
    QPointer<QWidget> sheet_;

    std::unique_ptr<RecordKey> recordKey_;
    QScrollArea* scroll_ = nullptr;
    QWidget* progress_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* columns_ = nullptr;
    // Plays the empty state and the columns taking each other's place.
    LayoutMotion* pageMotion_ = nullptr;
    QWidget* record_ = nullptr;
    LayoutMotion* recordMotion_ = nullptr;
    QLabel* headline_ = nullptr;
    StyledButton* recordButton_ = nullptr;
    QAbstractButton* proposalsLine_ = nullptr;
    QWidget* agreedSection_ = nullptr;
    QWidget* openSection_ = nullptr;
    QWidget* closedSection_ = nullptr;
    QAbstractButton* historyToggle_ = nullptr;
    QLabel* nothingAgreed_ = nullptr;
    QVBoxLayout* headingColumn_ = nullptr;
    KnowledgeHeading* agreedHeading_ = nullptr;
    KnowledgeHeading* openHeading_ = nullptr;
    KeyedRows* agreedRows_ = nullptr;
    KeyedRows* openRows_ = nullptr;
    KeyedRows* closedRows_ = nullptr;
    KnowledgeSourcesColumn* sources_ = nullptr;
    DropOverlay* overlay_ = nullptr;
    QAction* recordShortcut_ = nullptr;
    QAction* searchShortcut_ = nullptr;
    KeyedTask<std::int64_t>* load_ = nullptr;
    KeyedTask<std::string>* search_ = nullptr;
};

} // namespace kestrove::app
