#pragma once

// The sheet that reads one knowledge source: its kind, title and identity line, its summary and
// its passages, with the side column of its settings. It fetches the source's full record when it
// appears and shows what the store holds meanwhile; a cited passage of the current version is
// scrolled to and marked, one of an earlier version is explained instead.

#include "Kestrove/Knowledge/ReviseSourcePopover.h"
#include "Kestrove/Knowledge/SourceFocus.h"
#include "Kestrove/Knowledge/SourceReaderModel.h"
#include "KestroveKit/Records/KnowledgePassage.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <vector>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace kestrove {
class WorkspaceStore;
}

namespace kestrove::app {

class AppModel;
class EmptyState;
class KeyedRows;
class LayoutMotion;
class PassageRow;
class ProgressSpinner;
class SourceSettings;
class StyledButton;
class ThemedLabel;
template <class K> class KeyedTask;

class SourceReader final : public QDialog {
public:
    SourceReader(AppModel& model, ProjectDetail project, SourceFocus focus, QWidget* parent = nullptr);
    ~SourceReader() override;

    const SourceFocus& focus() const noexcept { return focus_; }
    const ProjectDetail& project() const noexcept { return project_; }
    bool loaded() const noexcept { return loaded_; }
    std::optional<std::int64_t> marked() const noexcept { return marked_; }
    SourceReaderState state() const noexcept { return state_; }
    // The record the store holds for the source; null while it holds none.
    const KnowledgeSourceDetail* detail() const;

    // Closes the sheet, as Done and Escape do.
    void dismiss();
    // Shows the popover that adds a version next to `anchor`, unless it is already shown.
    void beginRevising(QWidget* anchor, ReviseSourcePopover::Save save);
    // Closes that popover.
    void endRevising();
    bool revising() const noexcept { return revising_; }
    // Null while no popover is shown.
    ReviseSourcePopover* revisePopover() const noexcept { return popover_; }

    StyledButton* doneButton() const noexcept { return done_; }
    // Null outside the reading layout.
    SourceSettings* settings() const noexcept { return settings_; }
    QScrollArea* passageScroll() const noexcept { return passageScroll_; }
    const std::vector<PassageRow*>& passageRows() const noexcept { return rows_; }
    PassageRow* passageRow(std::int64_t passageId) const;
    QWidget* earlierVersionNote() const noexcept { return note_; }
    QWidget* summaryText() const noexcept { return summary_; }
    // The version's whole text, shown when it has no passages.
    QWidget* wholeText() const noexcept { return wholeText_; }
    QWidget* archivedPill() const noexcept { return archivedPill_; }
    ProgressSpinner* spinner() const noexcept { return spinner_; }
    EmptyState* unavailable() const noexcept { return unavailable_; }
    const SourceReadingFace& readingFace() const noexcept { return reading_; }
    // Where the passage column last scrolled to for the cited passage.
    std::optional<int> scrollTarget() const noexcept { return scrollTarget_; }

    static constexpr int width = 760;
    static constexpr int height = 640;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static Task<void> loadRecord(QPointer<SourceReader> reader, std::shared_ptr<WorkspaceStore> store,
                                 std::int64_t sourceId);
    static Task<void> scrollToCited(QPointer<SourceReader> reader);
    static Task<void> presentRevising(QPointer<SourceReader> reader, QPointer<ReviseSourcePopover> popover,
                                      QPointer<QWidget> anchor);
    void refresh();
    void clearBody();
    void showWaiting(SourceReaderState state);
    void showReading(const KnowledgeSourceDetail& detail);
    QWidget* makeHeader(QWidget* parent);
    void showArchivedPill(QWidget& header);
    void changeHeader(const SourceReadingFace& previous);
    QWidget* makePassages(const KnowledgeSourceDetail& detail, QWidget* parent);
    // The passages' rows become `passages`, each kept by its id.
    void listPassages(const std::vector<KnowledgePassage>& passages, bool animated);
    // Whether the column takes `face` in place, its passages kept; false has it built anew.
    bool changePassagesInPlace(const SourceReadingFace& previous, const KnowledgeSourceDetail& detail);
    QWidget* makeDoneRow(QWidget* parent);
    void scrollToPassage(std::int64_t passageId);
    std::vector<std::int64_t> passageIds() const;

    AppModel& model_;
    ProjectDetail project_;
    SourceFocus focus_;
    bool loaded_ = false;
    std::optional<std::int64_t> marked_;
    bool revising_ = false;
    SourceReaderState state_ = SourceReaderState::loading;
    bool built_ = false;
    SourceReadingFace reading_;
    std::vector<KnowledgePassage> shownPassages_;
    std::optional<int> scrollTarget_;

    KeyedTask<std::int64_t>* load_ = nullptr;
    KeyedTask<std::vector<std::int64_t>>* scroll_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* header_ = nullptr;
    QVBoxLayout* readingColumn_ = nullptr;
    StyledButton* done_ = nullptr;
    SourceSettings* settings_ = nullptr;
    QScrollArea* passageScroll_ = nullptr;
    QWidget* passages_ = nullptr;
    std::vector<PassageRow*> rows_;
    KeyedRows* passageRows_ = nullptr;
    ThemedLabel* noteWords_ = nullptr;
    QWidget* note_ = nullptr;
    QWidget* summary_ = nullptr;
    QWidget* wholeText_ = nullptr;
    QWidget* archivedPill_ = nullptr;
    // The identity line, and what lays out the header's changes in place.
    QHBoxLayout* identity_ = nullptr;
    ThemedLabel* reference_ = nullptr;
    LayoutMotion* headerMotion_ = nullptr;
    ProgressSpinner* spinner_ = nullptr;
    EmptyState* unavailable_ = nullptr;
    QPointer<ReviseSourcePopover> popover_;
};

// Makes the reader the sheet that citation chips open.
void installSourceReader();

} // namespace kestrove::app
