#pragma once

// The Brief section: why the Project exists, its completion criteria and its Deliverables, with
// the editing sheets for those who manage it.

#include "Kestrove/ProjectSettings/BriefSectionModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSections.h"

#include "KestroveKit/Records/Deliverable.h"

#include <optional>
#include <vector>

class QVBoxLayout;

namespace kestrove::app {

class BriefSection final : public SettingsSectionBody {
public:
    BriefSection(ProjectSettingsSheet& sheet, QWidget* parent);

    void refresh() override;
    const BriefSectionFace& face() const noexcept { return *face_; }

private:
    void rebuild(const ProjectDetail& detail);
    QWidget* textGroup(const std::string& title, const std::string& footnote, const BriefTextFace& text,
                       BriefEdit edit, bool numbered);

    std::optional<BriefSectionFace> face_;
    std::vector<Deliverable> deliverables_;
    QVBoxLayout* column_ = nullptr;
};

} // namespace kestrove::app
