#pragma once

// Where the settings sheet's sections plug in: each section's body is one widget, made by one
// factory; a section the app cannot draw yet is not offered, so the sheet never lists it.

#include "Kestrove/ProjectSettings/ProjectSettingsSheetModel.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace kestrove::app {

class ProjectSettingsSheet;

// A section's body. It reads the Project's record from the store and the sheet's state on every
// refresh, keeping no copy of a stored setting.
class SettingsSectionBody : public QWidget {
public:
    SettingsSectionBody(ProjectSettingsSheet& sheet, QWidget* parent);
    // After the store or the sheet's state changed.
    virtual void refresh() = 0;

protected:
    ProjectSettingsSheet& sheet() const noexcept { return sheet_; }
    // The body's groups, 24 points apart.
    QVBoxLayout* column() const noexcept { return column_; }
    // Deletes every group, before the body draws itself anew.
    void clearColumn();

private:
    ProjectSettingsSheet& sheet_;
    QVBoxLayout* column_ = nullptr;
};

// Whether the app has a body for the section.
bool sectionOffered(ProjectSettingsSection section);
// The section's body for the sheet; null for a section not offered.
SettingsSectionBody* makeSectionBody(ProjectSettingsSection section, ProjectSettingsSheet& sheet, QWidget* parent);

} // namespace kestrove::app
