/*
 * Gives the section bodies of the settings sheet a shared column without margins, and makes the
 * body that belongs to a chosen section. sectionOffered answers yes whatever the section.
 */
#include "Kestrove/ProjectSettings/ProjectSettingsSections.h"

#include "Kestrove/ProjectSettings/BoardSection.h"
#include "Kestrove/ProjectSettings/BriefSection.h"
#include "Kestrove/ProjectSettings/ClientSection.h"
#include "Kestrove/ProjectSettings/CodeSection.h"
#include "Kestrove/ProjectSettings/PeopleSection.h"
#include "Kestrove/ProjectSettings/ProjectAISection.h"
#include "Kestrove/Platform/FocusHandOn.h"

#include <QPointer>
#include <QVBoxLayout>

namespace kestrove::app {

SettingsSectionBody::SettingsSectionBody(ProjectSettingsSheet& sheet, QWidget* parent) : QWidget(parent), sheet_(sheet)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(24);
}

void SettingsSectionBody::clearColumn()
{
    // takeAt hands over the layout item but leaves its widget alive, so both are deleted; for an
    // item without a widget the first delete gets null and does nothing. Pointers kept to these
    // widgets dangle afterwards.
    while (auto* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

bool sectionOffered(ProjectSettingsSection) { return true; }

SettingsSectionBody* makeSectionBody(ProjectSettingsSection section, ProjectSettingsSheet& sheet, QWidget* parent)
{
    // There is no default case, so a compiler can warn when a new section lacks one; the null
    // after the switch is for a value that matches no case.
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
        return new ProjectAISettingsBody(sheet, parent);
    }
    return nullptr;
}

} // namespace kestrove::app
