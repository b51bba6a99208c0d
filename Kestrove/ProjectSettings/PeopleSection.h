#pragma once

// The People section: who works on the Project and its guests, with adding, removing and who may
// add people for those allowed.

#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/ProjectSettings/PeopleSectionModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSections.h"

#include <QPointer>

#include <optional>

class QVBoxLayout;

namespace kestrove::app {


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

private:
    void rebuild();
    QWidget* personRow(const PersonRowFace& row, QWidget* parent);

    std::optional<PeopleSectionFace> face_;
    QVBoxLayout* column_ = nullptr;
    SettingsMenuPicker* picker_ = nullptr;
    QPointer<MessageSheet> confirmation_;
};

} // namespace kestrove::app
