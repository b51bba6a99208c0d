#include "Kestrove/ProjectSettings/ProjectSettingsSections.h"

#include "Kestrove/ProjectSettings/BoardSection.h"
#include "Kestrove/ProjectSettings/BriefSection.h"
#include "Kestrove/ProjectSettings/ClientSection.h"
#include "Kestrove/ProjectSettings/CodeSection.h"
#include "Kestrove/ProjectSettings/PeopleSection.h"

namespace kestrove::app {

SettingsSectionBody::SettingsSectionBody(ProjectSettingsSheet& sheet, QWidget* parent) : QWidget(parent), sheet_(sheet)
{
}

bool sectionOffered(ProjectSettingsSection section)
{
    // AI and agents joins the list once its body is plugged in below.
    return section != ProjectSettingsSection::ai;
}

SettingsSectionBody* makeSectionBody(ProjectSettingsSection section, ProjectSettingsSheet& sheet, QWidget* parent)
{
    switch (section) {
    case ProjectSettingsSection::people:
        return new PeopleSection(sheet, parent);
    case ProjectSettingsSection::brief:
        return new BriefSection(sheet, parent);
    case ProjectSettingsSection::client:
        return new ClientSection(sheet, parent);
    case ProjectSettingsSection::board:
        return new BoardSection(sheet, parent);
    case ProjectSettingsSection::code:
        return new CodeSection(sheet, parent);
    case ProjectSettingsSection::ai:
        break;
    }
    return nullptr;
}

} // namespace kestrove::app
