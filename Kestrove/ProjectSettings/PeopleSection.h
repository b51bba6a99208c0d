#pragma once

// The People section: who works on the Project and its guests, with adding, removing and who may
// add people for those allowed.

#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/ProjectSettings/PeopleSectionModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSections.h"

#include <QPointer>

#include <optional>

namespace kestrove::app {


class GroupedFormSection;
class KeyedRows;
class LayoutMotion;
class StyledButton;
class SettingsGroup;
class SettingsMenuPicker;

class PeopleSection final : public SettingsSectionBody {
public:
    PeopleSection(ProjectSettingsSheet& sheet, QWidget* parent);

    void refresh() override;
    const PeopleSectionFace& face() const noexcept { return *face_; }

    // The who-adds picker chose `onlyLeads`: saved unless the Project already says so.
    void pickWhoAdds(bool onlyLeads);
    // "Remove from Project…": asks first; "Remove" sends the removal.
    void confirmRemoval(const Membership& member);
    void remove(const Membership& member);
    MessageSheet* confirmation() const noexcept { return confirmation_; }
    SettingsMenuPicker* whoAddsPicker() const noexcept { return picker_; }
    // The person rows, kept by membership across refreshes.
    const KeyedRows* memberRows() const noexcept { return memberRows_; }
    const KeyedRows* guestRows() const noexcept { return guestRows_; }

private:
    // Makes every group and control once; which of them show follows the face.
    void build();
    void showInPlace();
    void placePeople(KeyedRows* rows, const std::vector<PersonRowFace>& faces);
    QWidget* personRow(const PersonRowFace& row, QWidget* parent);
    void confirmRemoval(std::int64_t membershipId);

    std::optional<PeopleSectionFace> face_;
    SettingsMenuPicker* picker_ = nullptr;
    SettingsGroup* membersGroup_ = nullptr;
    SettingsGroup* whoAddsGroup_ = nullptr;
    SettingsGroup* guestsGroup_ = nullptr;
    KeyedRows* memberRows_ = nullptr;
    KeyedRows* guestRows_ = nullptr;
    StyledButton* addButton_ = nullptr;
    StyledButton* guestsButton_ = nullptr;
    QWidget* guestsBox_ = nullptr;
    QWidget* noGuests_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    QPointer<MessageSheet> confirmation_;
};

} // namespace kestrove::app
