#pragma once

// The Board section: where new Tasks land, the stage names, the labels and fields, and what the
// Timeline tells.

#include "Kestrove/ProjectSettings/BoardSectionModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSections.h"
#include "KestroveKit/Records/TaskField.h"
#include "KestroveKit/Records/TaskLabel.h"

#include <optional>
#include <vector>

class QVBoxLayout;

namespace kestrove::app {

class KestroveSwitch;
class SettingsMenuPicker;

class BoardSection final : public SettingsSectionBody {
public:
    BoardSection(ProjectSettingsSheet& sheet, QWidget* parent);

    void refresh() override;
    const BoardSectionFace& face() const noexcept { return *face_; }

    void pickPlacement(NewTaskPlacement placement);
    // A Timeline switch asked for `on`.
    void switchInReview(bool on);
    void switchCompleted(bool on);

    SettingsMenuPicker* placementPicker() const noexcept { return placement_; }
    KestroveSwitch* inReviewSwitch() const noexcept { return inReview_; }
    KestroveSwitch* completedSwitch() const noexcept { return completed_; }

private:
    void rebuild(const ProjectDetail& detail);
    QWidget* labelsCard(const std::vector<TaskLabel>& labels);
    QWidget* fieldsCard(const std::vector<TaskField>& fields);

    std::optional<BoardSectionFace> face_;
    std::optional<std::vector<TaskLabel>> labels_;
    std::optional<std::vector<TaskField>> fields_;
    QVBoxLayout* column_ = nullptr;
    SettingsMenuPicker* placement_ = nullptr;
    KestroveSwitch* inReview_ = nullptr;
    KestroveSwitch* completed_ = nullptr;
};

} // namespace kestrove::app
