#pragma once

// The Client section: the client-portal settings pane for the Project, told when the sheet's
// read of them has ended.

#include "Kestrove/ProjectSettings/ProjectSettingsSections.h"

namespace kestrove::app {

class ClientSettingsPane;

class ClientSection final : public SettingsSectionBody {
public:
    ClientSection(ProjectSettingsSheet& sheet, QWidget* parent);

    void refresh() override;
    ClientSettingsPane* pane() const noexcept { return pane_; }

private:
    ClientSettingsPane* pane_ = nullptr;
};

} // namespace kestrove::app
