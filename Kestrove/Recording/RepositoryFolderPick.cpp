/*
 * Shows a folder dialog and reads the chosen folder as a repository, with one process-wide
 * replacement that setFolderPicker can put in the dialog's place. pickFolder looks at the
 * replacement on each call, so a change counts from the next pick on. A pick ends as nothing, as a
 * RepositoryFolder, or as a Problem with the folder's name when reading it threw.
 */
#include "Kestrove/Recording/RepositoryFolderPick.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"
#include "Platform/Text.h"

#include <QDialog>
#include <QFileDialog>

#include <memory>

namespace kestrove::app {
namespace {

// Built on first use, so it exists however early a picker is set. Empty means the real dialog.
StartingFolderPicker& standIn()
{
    static StartingFolderPicker picker;
    return picker;
}

} // namespace

Task<std::optional<FolderPickResult>> pickRepositoryFolder(QWidget* parent, std::string projectName,
                                                           std::optional<std::filesystem::path> startFolder)
{
    namespace First = Copy::Setup::FirstProject;
    auto* panel = new QFileDialog(parent);
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setLabelText(QFileDialog::Accept, qt(First::link));
    panel->setWindowTitle(qt(First::whereDoesCodeLive(projectName)));
    if (startFolder) panel->setDirectory(QString::fromStdString(startFolder->string()));
    // Shared with the slot, so the path outlives whichever of the panel and this coroutine ends
    // first.
    auto chosen = std::make_shared<std::optional<std::string>>();
    QObject::connect(panel, &QFileDialog::fileSelected, panel,
                     [chosen](const QString& path) { *chosen = path.toStdString(); });
    const int result = co_await presentSheet(panel);
    // An accepted panel that reported no path counts as cancelled.
    if (!sheetAccepted(result) || !*chosen || (*chosen)->empty()) co_return std::nullopt;
    try {
        co_return RepositoryFolder::read(**chosen);
    } catch (const std::exception&) {
        co_return RepositoryFolder::Problem{std::filesystem::path(**chosen).filename().string()};
    }
}

Task<std::optional<FolderPickResult>> pickFolder(QWidget* parent, std::string projectName,
                                                 std::optional<std::filesystem::path> startFolder)
{
    if (standIn()) return standIn()(parent, std::move(projectName), std::move(startFolder));
    return pickRepositoryFolder(parent, std::move(projectName), std::move(startFolder));
}

void setFolderPicker(FolderPicker picker)
{
    // An empty picker must not be wrapped: the lambda would make standIn() look set, and the next
    // pick would throw on calling the empty function.
    if (!picker) {
        standIn() = nullptr;
        return;
    }
    standIn() = [picker = std::move(picker)](QWidget* parent, std::string projectName,
                                             std::optional<std::filesystem::path>) {
        return picker(parent, std::move(projectName));
    };
}

void setFolderPicker(StartingFolderPicker picker)
{
    standIn() = std::move(picker);
}

void setFolderPicker(std::nullptr_t)
{
    standIn() = nullptr;
}

bool asksToReplace(const RepositoryFolder& folder, std::string_view key)
{
    // Only `key` is upper-cased: the key "abc" matches a marker "ABC" and does not ask.
    return folder.linkedKey && !key.empty() && *folder.linkedKey != platform::uppercased(key);
}

} // namespace kestrove::app
