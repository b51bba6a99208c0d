#pragma once

// The Brief section: why the Project exists, its completion criteria and its Deliverables, with
// the editing sheets for those who manage it.

#include "Kestrove/ProjectSettings/BriefSectionModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSections.h"

#include "KestroveKit/Records/Deliverable.h"
#include "KestroveKit/Records/SharedEnums.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

class KeyedRows;
class LayoutMotion;
class StyledButton;

class BriefSection final : public SettingsSectionBody {
public:
    BriefSection(ProjectSettingsSheet& sheet, QWidget* parent);

    void refresh() override;
    const BriefSectionFace& face() const noexcept { return *face_; }
    // The Deliverables' rows, kept by id across refreshes; none while there are none.
    const KeyedRows* deliverableRows() const noexcept { return deliverableRows_; }

private:
    // A group kept while what it shows changes: its button in the header, its content below.
    struct Group {
        QWidget* group = nullptr;
        QWidget* accessory = nullptr;
        QWidget* content = nullptr;
        StyledButton* button = nullptr;
        QWidget* shown = nullptr;
    };
    Group makeGroup(const std::string& title, const std::string& footnote);
    // The group's button says `text`, none where it is empty.
    void showButton(Group& group, const std::string& text, const QString& name, std::function<void()> press);
    void showContent(Group& group, QWidget* content);
    void showText(Group& group, const BriefTextFace& text, BriefEdit edit, bool numbered);
    void showDeliverables(const ProjectDetail& detail);
    void placeDeliverables(const ProjectDetail& detail);

    std::optional<BriefSectionFace> face_;
    std::vector<Deliverable> deliverables_;
    std::optional<RouteColour> route_;
    Group why_;
    Group criteria_;
    Group deliverablesBlock_;
    LayoutMotion* motion_ = nullptr;
    KeyedRows* deliverableRows_ = nullptr;
};

} // namespace kestrove::app
