#pragma once

// The picker of where a Project's work happens: three tiles (code, design, nothing to record)
// and, while code is on, the repository folder on this computer. The owner holds the choice and
// the folder: the view reports every change through `changed` and writes nowhere.

#include "Kestrove/Recording/RepositoryFolderPick.h"
#include "Kestrove/Recording/WorkPlaceTilesModel.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QHBoxLayout;
class QVBoxLayout;

namespace kestrove::app {

class RecordingCard;
class ThemedLabel;

class WorkPlaceTiles final : public QWidget {
public:
    WorkPlaceTiles(std::string projectName, std::string key, QWidget* parent = nullptr);

    const WorkPlaceChoice& choice() const noexcept { return choice_; }
    const std::optional<RepositoryFolder>& folder() const noexcept { return folder_; }
    void setChoice(WorkPlaceChoice choice);
    void setFolder(std::optional<RepositoryFolder> folder);
    void setProject(std::string projectName, std::string key);
    void setNote(std::optional<std::string> note);
    std::optional<std::string> warning() const;

    void toggle(WorkPlaceChoice::Tile tile);
    void choose();
    // A picked folder, as choose() takes it.
    void take(const FolderPickResult& picked);

    // Runs after every change of the choice or the folder made in the view.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    struct Flows;

private:
    void refresh();
    void buildPanel();
    void showPanel();

    std::function<void()> onChange_;
    std::string projectName_;
    std::string key_;
    WorkPlaceChoice choice_;
    std::optional<RepositoryFolder> folder_;
    std::optional<std::string> note_;
    std::optional<std::string> notARepository_;

    QHBoxLayout* tiles_ = nullptr;
    RecordingCard* panel_ = nullptr;
    QVBoxLayout* panelColumn_ = nullptr;
    // Kept through a change, so that the keyboard on it stays.
    QWidget* choose_ = nullptr;
    QWidget* chosenMark_ = nullptr;
    QWidget* noneMark_ = nullptr;
    QWidget* folderWords_ = nullptr;
    ThemedLabel* folderTitle_ = nullptr;
    ThemedLabel* folderPath_ = nullptr;
    ThemedLabel* folderQuestion_ = nullptr;
    QWidget* warningLine_ = nullptr;
    ThemedLabel* warningText_ = nullptr;
    // Whether the panel is shown or fading in, rather than fading out or hidden.
    bool panelShown_ = false;
};

} // namespace kestrove::app
