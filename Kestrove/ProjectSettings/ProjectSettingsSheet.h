#pragma once

// The one place a Project's settings change: a column of sections on the left, the chosen
// section's body on the right, and "Done" under it. Nothing waits for a Save: each control saves
// its one field as it changes (saveSetting) and shows the store's record again after.

#include "Kestrove/ProjectSettings/ProjectSettingsSheetModel.h"
#include "KestroveKit/Async/Task.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace kestrove {
class WorkspaceStore;
struct ProjectChanges;
struct ProjectDetail;
} // namespace kestrove

namespace kestrove::app {

class AppModel;
class KeyedRows;
class RefusalLine;
class RouteDot;
class SettingsSectionBody;
class StoreWatch;
class StyledButton;
class ThemedLabel;
template<class K> class KeyedTask;

class ProjectSettingsSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 780;
    static constexpr int sheetHeight = 640;
    static constexpr int columnWidth = 196;

    ProjectSettingsSheet(AppModel& model, std::int64_t projectId, ProjectSettingsSection initialSection,
                         std::int64_t asked, QWidget* parent = nullptr);
    ~ProjectSettingsSheet() override;

    AppModel& model() const;
    std::int64_t projectId() const noexcept { return projectId_; }
    // The store's record of the Project; null while it is missing.
    const ProjectDetail* detail() const;
    const ProjectSettingsState& state() const noexcept { return state_; }
    // Changes the state and redraws what depends on it.
    void update(const std::function<void(ProjectSettingsState&)>& change);

    std::vector<ProjectSettingsSection> sections() const;
    ProjectSettingsSection section() const;
    void pickSection(ProjectSettingsSection section);
    // The opener asked for a section again: a new `asked` switches to it.
    void ask(ProjectSettingsSection section, std::int64_t asked);

    // One field of the Project through AppModel.perform without a success toast, `saving` held
    // meanwhile; the control shows the store's record again after, saved or not.
    void saveSetting(ProjectChanges changes);
    // Another store operation saved the same way.
    void saveWith(std::function<Task<void>(std::shared_ptr<WorkspaceStore>)> operation);
    // Every save of the sheet goes through here: AppModel.perform, and a refusal kept to show in
    // the sheet, whose window covers the app's toasts. True when it went through.
    Task<bool> perform(std::optional<std::string> successMessage, std::function<Task<void>()> operation);

    // The Code section's typed remote: true when the sheet may close.
    Task<bool> commitTypedRemote();
    // Saves the remote as typed (empty unlinks); true when it went through.
    Task<bool> saveRemote(std::string text);
    void refreshLinkedFolder();

    // "Done": commits a typed remote first; a failed save keeps the sheet open.
    void finish();

    // The sheets it presents over itself.
    void presentBriefEdit(BriefEdit edit);
    void presentAddPeople();
    void presentGuests();
    void presentWhereWorkHappens();
    // Any other sheet over this one, window-modal; it deletes itself once closed.
    void present(QDialog* sheet);
    QDialog* presented() const noexcept { return presented_; }

    // For tests and the gallery.
    const std::vector<QAbstractButton*>& sectionRows() const noexcept { return rows_; }
    SettingsSectionBody* body() const noexcept { return body_; }
    QWidget* header() const noexcept { return header_; }
    ThemedLabel* sectionTitle() const noexcept { return title_; }
    ThemedLabel* sectionLine() const noexcept { return line_; }
    StyledButton* doneButton() const noexcept { return done_; }
    RefusalLine* refusalLine() const noexcept { return refusal_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void refreshColumn();
    void refreshHeader();
    void refreshBody();

    QPointer<AppModel> model_;
    std::int64_t projectId_;
    ProjectSettingsSection initialSection_;
    std::int64_t asked_;
    ProjectSettingsState state_;

    StoreWatch* watch_ = nullptr;
    KeyedTask<std::optional<std::string>>* loading_ = nullptr;
    QWidget* identity_ = nullptr;
    RouteDot* identityDot_ = nullptr;
    ThemedLabel* identityKey_ = nullptr;
    ThemedLabel* identityName_ = nullptr;
    KeyedRows* sectionRows_ = nullptr;
    QVBoxLayout* rowsColumn_ = nullptr;
    std::vector<QAbstractButton*> rows_;
    std::vector<ProjectSettingsSection> rowSections_;
    QWidget* header_ = nullptr;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* line_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* bodyColumn_ = nullptr;
    SettingsSectionBody* body_ = nullptr;
    std::optional<ProjectSettingsSection> bodySection_;
    bool bodyHadDetail_ = false;
    StyledButton* done_ = nullptr;
    ThemedLabel* savesNote_ = nullptr;
    RefusalLine* refusal_ = nullptr;
    QPointer<QDialog> presented_;
    bool finishing_ = false;
};

// Opens the sheet window-modal over `parent`; it deletes itself once closed.
ProjectSettingsSheet* showProjectSettingsSheet(AppModel& model, std::int64_t projectId,
                                               ProjectSettingsSection section, std::int64_t asked, QWidget* parent);

} // namespace kestrove::app
