#pragma once

// The Brief section: why the Project exists, its completion criteria and its Deliverables, with
// the editing sheets for those who manage it.

#include "Kestrove/ProjectSettings/BriefSectionModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSections.h"

#include "KestroveKit/Records/Deliverable.h"
#include "KestroveKit/Records/SharedEnums.h"

#include <optional>
#include <vector>

namespace kestrove::app {

class KeyedRows;

class BriefSection final : public SettingsSectionBody {
public:
    BriefSection(ProjectSettingsSheet& sheet, QWidget* parent);

    void refresh() override;
    const BriefSectionFace& face() const noexcept { return *face_; }
    // The Deliverables' rows, kept by id across refreshes; none while there are none.
    const KeyedRows* deliverableRows() const noexcept { return deliverableRows_; }

private:
    // Puts `group` in the place of `shown` (or at the end), and keeps it there.
    void place(QWidget*& shown, QWidget* group);
    QWidget* deliverablesGroup(const ProjectDetail& detail);
    void placeDeliverables(const ProjectDetail& detail);
    QWidget* textGroup(const std::string& title, const std::string& footnote, const BriefTextFace& text,
                       BriefEdit edit, bool numbered);

    std::optional<BriefSectionFace> face_;
    std::vector<Deliverable> deliverables_;
    std::optional<RouteColour> route_;
    QWidget* why_ = nullptr;
    QWidget* criteria_ = nullptr;
    QWidget* deliverablesBlock_ = nullptr;
    KeyedRows* deliverableRows_ = nullptr;
};

} // namespace kestrove::app
