#pragma once

// The one-line prompt to finish setting up the recording of this computer's pushes; its button
// opens the sheet that records them.

#include "KestroveKit/Records/MacRecording.h"
#include "KestroveKit/Records/ProjectSummary.h"

#include <QWidget>

#include <string>

namespace kestrove::app {

class AppModel;
struct Animation;
class StyledButton;
class ThemedLabel;

struct FinishLineFace {
    std::string heading;
    std::string detail;
    std::string button;

    friend bool operator==(const FinishLineFace&, const FinishLineFace&) = default;
};
FinishLineFace finishLineFace(const FinishLine<ProjectSummary>& line, bool recordsSomeFolder);
// What the line says now, with whether this computer already records some folder.
FinishLineFace finishLineFace(const FinishLine<ProjectSummary>& line, const AppModel& model);

class FinishSettingUpLine final : public QWidget {
public:
    FinishSettingUpLine(AppModel& model, const FinishLine<ProjectSummary>& line, QWidget* parent = nullptr);

    // The other form, or other Projects, in place: the button under the keyboard stays.
    void setLine(const FinishLine<ProjectSummary>& line);
    const FinishLineFace& face() const noexcept { return face_; }
    StyledButton* button() const noexcept { return button_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // `words` cross-fades the words that change on it; none sets them at once.
    void showFace(const Animation* words);

    AppModel& model_;
    FinishLineFace face_;
    ThemedLabel* heading_ = nullptr;
    ThemedLabel* detail_ = nullptr;
    StyledButton* button_ = nullptr;
};

} // namespace kestrove::app
