/*
 * Hosts one settings pane in the section's column and hands it the sheet's current project and
 * read state on each refresh. The pane's two callbacks close the sheet or open settings from the
 * sheet's parent.
 */
#include "Kestrove/ProjectSettings/ClientSection.h"

#include "Kestrove/ClientPortal/ClientSettingsPane.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "Kestrove/Views/SettingsOpener.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QVBoxLayout>

namespace kestrove::app {

ClientSection::ClientSection(ProjectSettingsSheet& sheet, QWidget* parent) : SettingsSectionBody(sheet, parent)
{
    pane_ = new ClientSettingsPane(sheet.model(), *sheet.detail(), sheet.state().concourseRead, this);
    column()->addWidget(pane_);
    // The callbacks hold a guarded pointer, so they do nothing once the sheet is gone.
    QPointer<ProjectSettingsSheet> owner(&sheet);
    pane_->setEnvironment(
        [owner] {
            if (owner) owner->close();
        },
        [owner] {
            if (owner && owner->parentWidget()) openSettingsFrom(*owner->parentWidget());
        });
}

void ClientSection::refresh()
{
    if (const ProjectDetail* detail = sheet().detail()) pane_->setProject(*detail);
    pane_->setRead(sheet().state().concourseRead);
}

} // namespace kestrove::app
