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
    while (auto* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void SettingsSectionBody::drawAnewKeepingFocus(const std::function<void()>& draw)
{
    QWidget* focus = window()->focusWidget();
    const bool held = focus && isAncestorOf(focus);
    const QString name = held ? focus->objectName() : QString();
    const QPointer<QWidget> was(focus);
    if (held) letGoOfFocus(*this);
    draw();
    if (!held) return;
    // A control the drawing kept takes it back itself.
    if (was && isAncestorOf(was) && takesFocus(*was)) {
        was->setFocus(movedFocusReason());
        return;
    }
    // The controls just made are not shown yet: the one found takes the focus as it is shown. One
    // going away is hidden, maybe with its group, until it is deleted.
    QWidget* control = nullptr;
    if (!name.isEmpty())
        for (auto* named : findChildren<QWidget*>(name))
            if (takesFocusOnceShown(*named, *this)) {
                control = named;
                break;
            }
    if (!control) control = firstTakingFocusOnceShown(*this);
    if (control) control->setFocus(movedFocusReason());
}

bool sectionOffered(ProjectSettingsSection) { return true; }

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
        return new ProjectAISettingsBody(sheet, parent);
    }
    return nullptr;
}

} // namespace kestrove::app
