#pragma once

// The Code section: the repository remote stored for everyone on the Project, the answer that it
// has nothing to record, and the folder of this person's own copy on this computer.

#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/ProjectSettings/CodeSectionModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSections.h"
#include "Kestrove/Recording/RepositoryFolderPick.h"

#include <QPointer>

#include <optional>
#include <string>
#include <utility>

class QAbstractButton;
class QLineEdit;
namespace kestrove::app {

class KestroveSwitch;
class LayoutMotion;
class ThemedLabel;
class SettingsGroup;

class StyledButton;

class CodeSection final : public SettingsSectionBody {
public:
    CodeSection(ProjectSettingsSheet& sheet, QWidget* parent);

    void refresh() override;
    const CodeSectionFace& face() const noexcept { return *face_; }

    void chooseMenuItem(RemoteMenuItem item);
    // The unlink confirmation; "Unlink" saves an empty remote.
    void confirmUnlink();
    void unlink();
    // Return and Escape in the remote field.
    void submitRemote();
    void discardRemote();
    void switchNothingToRecord(bool on);
    // The folder panel, then what its answer comes to.
    void chooseFolder();
    Task<void> takeFolder(FolderPickResult picked);
    void revealFolder();

    QLineEdit* remoteField() const noexcept { return field_; }
    StyledButton* remoteMenuButton() const noexcept { return menuButton_; }
    StyledButton* folderButton() const noexcept { return folderButton_; }
    // The nothing-to-record switch while its row shows.
    KestroveSwitch* nothingToRecordSwitch() const noexcept
    {
        return face_ && face_->nothingToRecordRow ? nothing_ : nullptr;
    }
    MessageSheet* confirmation() const noexcept { return confirmation_; }

private:
    // Makes every group and row once; which of them show follows the face.
    void build();
    // Shows the face in the rows drawn for the same shape, so their controls keep focus.
    void showInPlace();
    QWidget* remoteTrailing(QWidget* parent);
    void replaceRemoteControls();
    QWidget* folderTrailing(QWidget* parent);

    std::optional<CodeSectionFace> face_;
    std::optional<std::string> lastPushText_;
    // The identifier of the Task the push names, empty when none.
    std::string lastPushTask_;
    // The folder note shown, and whether it is a problem.
    std::optional<std::pair<std::string, bool>> note_;
    bool saving_ = false;
    SettingsGroup* repositoryGroup_ = nullptr;
    SettingsGroup* folderGroup_ = nullptr;
    QWidget* nothingGroup_ = nullptr;
    QWidget* pushRow_ = nullptr;
    ThemedLabel* pushText_ = nullptr;
    ThemedLabel* pushTask_ = nullptr;
    ThemedLabel* folderNotLinked_ = nullptr;
    ThemedLabel* folderPath_ = nullptr;
    QAbstractButton* reveal_ = nullptr;
    ThemedLabel* folderNote_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    QLineEdit* field_ = nullptr;
    QWidget* remoteTrailing_ = nullptr;
    StyledButton* menuButton_ = nullptr;
    StyledButton* folderButton_ = nullptr;
    KestroveSwitch* nothing_ = nullptr;
    QPointer<MessageSheet> confirmation_;
};

} // namespace kestrove::app
