#pragma once

// The segmented control that switches the Project screen between its modes. The selected
// segment's background glides to the newly chosen one.

#include "Kestrove/Model/AppModelTypes.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;

namespace kestrove::app {

class PickerSelection;

struct ModeSegment {
    ProjectMode mode = ProjectMode::board;
    std::string title;
    bool selected = false;

    friend bool operator==(const ModeSegment&, const ModeSegment&) = default;
};
std::vector<ModeSegment> modeSegments(ProjectMode mode, const std::vector<ProjectMode>& modes);
// Leaving a segment clears the hover only while it still names that segment, so entering the
// neighbour first is not undone.
std::optional<ProjectMode> hoverAfterLeaving(std::optional<ProjectMode> hovered, ProjectMode left);

class ModePicker final : public QWidget {
    Q_OBJECT

public:
    ModePicker(ProjectMode mode, std::vector<ProjectMode> modes, std::function<void(ProjectMode)> select,
               QWidget* parent = nullptr);

    void setModes(ProjectMode mode, std::vector<ProjectMode> modes);
    ProjectMode mode() const noexcept { return mode_; }
    std::optional<ProjectMode> hovered() const noexcept { return hovered_; }
    QAbstractButton* segment(ProjectMode mode) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double padding = 2;
    static constexpr double spacing = 2;
    static constexpr double segmentHeight = 26;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void restyle();
    QRectF selectionTarget() const;
    void setHovered(std::optional<ProjectMode> hovered);

    ProjectMode mode_;
    std::vector<ProjectMode> modes_;
    std::function<void(ProjectMode)> select_;
    std::vector<QAbstractButton*> segments_;
    std::optional<ProjectMode> hovered_;
    // Where the selected background is drawn now; it glides to its segment.
    PickerSelection* selection_ = nullptr;
};

} // namespace kestrove::app
