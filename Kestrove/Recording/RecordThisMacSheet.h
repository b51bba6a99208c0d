#pragma once

// The sheet that sets up recording of git pushes on this computer for all the person's Projects:
// one row per Project that names a repository, each given its folder or skipped, and a checkbox
// for repositories cloned later. "Done" hands the rows to the app model, which runs the bundled
// tool, and the sheet shows each row's outcome; it closes once every folder it set up records.

#include "Kestrove/Recording/RecordThisMacSheetModel.h"
#include "Kestrove/Recording/RepositoryFolderPick.h"
#include "Kestrove/Controls/AccentCheckbox.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;
class QScrollArea;

namespace kestrove::app {

class AppModel;
class LayoutMotion;
class ProgressSpinner;
class SheetHeight;
class StyledButton;
class ThemedLabel;

// One row: the state's icon, the Project and its detail, and what the state offers.
class RecordingRowLine final : public QWidget {
public:
    RecordingRowLine(const RecordingSheetRow& row, std::function<void()> choose, std::function<void()> skip,
                     QWidget* parent = nullptr);

    // The row shows another state in place, its buttons and the keyboard on them kept; animated,
    // the icon and the detail cross-fade as the row's height follows them.
    void setState(const RecordingRowState& state, bool animated);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFace();
    QWidget* makeIcon();
    QWidget* makeDetail();

    RecordingRowFace face_;
    LayoutMotion* motion_ = nullptr;
    QHBoxLayout* line_ = nullptr;
    QVBoxLayout* text_ = nullptr;
    QWidget* icon_ = nullptr;
    QWidget* detail_ = nullptr;
    ThemedLabel* outcome_ = nullptr;
    StyledButton* skip_ = nullptr;
    StyledButton* choose_ = nullptr;
};

class RecordThisMacSheet final : public QDialog {
public:
    RecordThisMacSheet(AppModel& model, std::vector<RecordingSheetRow> rows, QWidget* parent = nullptr);
    ~RecordThisMacSheet() override;
    using QDialog::accept;
    using QDialog::done;

    const std::vector<RecordingSheetRow>& rows() const noexcept { return rows_; }
    bool newClones() const noexcept { return newClones_; }
    const std::optional<std::string>& newClonesNote() const noexcept { return newClonesNote_; }
    bool running() const noexcept { return running_; }

    void choose(std::int64_t projectId);
    void skip(std::int64_t projectId);
    void setNewClones(bool on);
    void done();

    struct Flows;

    // Escape and "Cancel" do nothing while work is under way.
    void reject() override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setState(std::int64_t projectId, RecordingRowState state);
    void accept(std::int64_t projectId, RepositoryFolder folder);
    void runSetup();
    void setRunning(bool running);
    // Animated, each row's new state settles in.
    void showRows(bool animated = false);
    void showNote(bool settles = false);

    AppModel& model_;
    std::vector<RecordingSheetRow> rows_;
    bool newClones_ = true;
    std::optional<std::string> newClonesNote_;
    bool running_ = false;
    bool isShown_ = true;

    std::vector<RecordingRowLine*> lines_;
    std::vector<std::int64_t> lineIds_;
    std::optional<RecordingRowsLayout> shownLayout_;
    QVBoxLayout* rowsColumn_ = nullptr;
    QVBoxLayout* scrollColumn_ = nullptr;
    QWidget* rowsBox_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    // Where the layout puts the scroller; it stands there, reaching over the sheet's margin.
    QWidget* scrollerPlace_ = nullptr;
    ThemedLabel* noRows_ = nullptr;
    AccentCheckbox* clones_ = nullptr;
    QWidget* noteRow_ = nullptr;
    ThemedLabel* note_ = nullptr;
    ProgressSpinner* spinner_ = nullptr;
    SheetHeight* height_ = nullptr;
    StyledButton* cancel_ = nullptr;
    StyledButton* done_ = nullptr;
};

} // namespace kestrove::app
