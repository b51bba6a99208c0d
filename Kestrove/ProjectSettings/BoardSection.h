#pragma once

// The Board section: where new Tasks land, the stage names, the labels and fields, and what the
// Timeline tells.

#include "Kestrove/ProjectSettings/BoardSectionModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSections.h"
#include "KestroveKit/Records/TaskField.h"
#include "KestroveKit/Records/TaskLabel.h"

#include <optional>
#include <vector>

namespace kestrove::app {

class KestroveSwitch;
class KeyedRows;
class LayoutMotion;
class FieldsCard;
class LabelsCard;
class SettingsMenuPicker;
class ThemedLabel;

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
    // The cards the section shows; none while it shows no such card.
    LabelsCard* labelsCard() const noexcept;
    FieldsCard* fieldsCard() const noexcept;

private:
    void rebuild();
    QWidget* makeGroup(BoardBlock block);
    // Makes what the face shows in `block`'s group, which stays.
    void showInPlace(BoardBlock block);
    void feedCards();

    std::optional<BoardSectionFace> face_;
    SettingsMenuPicker* placement_ = nullptr;
    KestroveSwitch* inReview_ = nullptr;
    KestroveSwitch* completed_ = nullptr;
    LabelsCard* labelsCard_ = nullptr;
    FieldsCard* fieldsCard_ = nullptr;
    KeyedRows* groups_ = nullptr;
    KeyedRows* stageRows_ = nullptr;
    QWidget* rename_ = nullptr;
    // Holds the cards, each made when it first shows and hidden while the record has none.
    QWidget* cards_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    ThemedLabel* placementFootnote_ = nullptr;
    ThemedLabel* cardsFootnote_ = nullptr;
    QWidget* timeline_ = nullptr;
    ThemedLabel* timelineFootnote_ = nullptr;
    ThemedLabel* tagged_ = nullptr;
    // Plays the tag's coming and going in its row.
    LayoutMotion* tagMotion_ = nullptr;
    bool loadingComplete_ = false;
};

} // namespace kestrove::app
