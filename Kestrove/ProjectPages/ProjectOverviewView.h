#pragma once

// A Project's Overview mode: one scrolling page with why the Project exists, its numbers, what
// moved (or, without Tasks, where to start), its side facts and the offers that apply to it. The
// page loads the Project's hub and, when it may offer the client portal, its portal settings;
// leaving it marks the hub seen unless the user left for a Task page. Its decisions are
// ProjectOverviewModel's.

#include "Kestrove/ProjectPages/ProjectOverviewModel.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace kestrove::app {

struct Animation;
class AppModel;
class BriefTextSheet;
class ConcourseOffer;
class FirstFit;
class KeyedTaskBase;
class LayoutMotion;
class LimitedLines;
class OverviewMoved;
class OverviewNumbers;
class OverviewSide;
class OverviewStartHere;
class RecordingOffer;
class StyledButton;

class ProjectOverviewView final : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        // Starts capturing a new Task in this Project.
        std::function<void()> newTask;
        std::function<void(Copy::ProjectSettings::Section)> openSettings;
        // Switches the Project screen to its timeline.
        std::function<void()> showTimeline;
    };

    ProjectOverviewView(AppModel& model, ProjectDetail project, Actions actions, QWidget* parent = nullptr);
    ~ProjectOverviewView() override;

    // Another record of the same Project, or another Project: then the previous one is left.
    void setProject(ProjectDetail project);
    const ProjectDetail& project() const noexcept { return project_; }

    const OverviewConditions& conditions() const noexcept { return conditions_; }
    const WhyBlockFace& whyFace() const noexcept { return whyFace_; }
    bool whyExpanded() const noexcept { return whyExpanded_; }
    bool whyRunsOn() const noexcept { return whyRunsOn_; }
    // What the page shows now, for tests and galleries; null where a part is not shown.
    QWidget* whyBlock() const noexcept { return why_; }
    StyledButton* whyToggle() const noexcept { return whyToggle_; }
    QWidget* editWhyButton() const noexcept { return editWhy_; }
    // "Write it" in the arrangement shown.
    StyledButton* writeWhyButton() const;
    OverviewNumbers* numbers() const noexcept { return numbers_; }
    OverviewMoved* moved() const noexcept { return moved_; }
    OverviewStartHere* startHere() const noexcept { return startHere_; }
    OverviewSide* side() const noexcept { return side_; }
    ConcourseOffer* concourseOffer() const noexcept { return concourseOffer_; }
    RecordingOffer* recordingOffer() const noexcept { return recordingOffer_; }
    QScrollArea* scrollArea() const noexcept { return scroll_; }
    // The "why" sheet while it is shown.
    BriefTextSheet* whySheet() const;

    // "More" / "Less", and the edit of the why (the pencil or "Write it").
    void toggleWhy();
    void editWhy();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recompute();
    // `words`: the change's animation, on which the toggle's words cross-fade; none changes them at once.
    void applyWhy(const Animation* words = nullptr);
    // Makes the block anew for a face of another kind.
    void rebuildWhy(const WhyBlockFace& face);
    // The paragraphs and the toggle of `face` in the kept text column.
    void placeWhyParagraphs(const WhyBlockFace& face, const Animation* words = nullptr);
    void applyPanels();
    void noteWhyWidth();
    // The page stops showing `projectId`: its news waits for the Task page, or is seen.
    void leave(std::int64_t projectId);

    AppModel& model_;
    ProjectDetail project_;
    Actions actions_;
    OverviewConditions conditions_;
    WhyBlockFace whyFace_;
    bool whyExpanded_ = false;
    bool whyRunsOn_ = false;
    // The Project the page shows on screen now; none while hidden.
    std::optional<std::int64_t> showing_;

    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* why_ = nullptr;
    // Plays "More" and "Less" and what the store brings, down to What moved's rows.
    LayoutMotion* pageMotion_ = nullptr;
    // The text column and its paragraphs, kept while the block shows paragraphs.
    QWidget* whyText_ = nullptr;
    QVBoxLayout* whyParagraphs_ = nullptr;
    // The first paragraph, whose width decides whether it runs on while collapsed.
    LimitedLines* whyParagraph_ = nullptr;
    // The paragraphs after it, shown while expanded.
    std::vector<QWidget*> whyMore_;
    StyledButton* whyToggle_ = nullptr;
    QWidget* editWhy_ = nullptr;
    FirstFit* whyPrompt_ = nullptr;
    OverviewNumbers* numbers_ = nullptr;
    QWidget* columns_ = nullptr;
    QVBoxLayout* mainColumn_ = nullptr;
    // Start here, What moved and the offers, in this order; each empty while its panel is not shown.
    QVBoxLayout* startSlot_ = nullptr;
    QVBoxLayout* movedSlot_ = nullptr;
    QVBoxLayout* offersSlot_ = nullptr;
    OverviewMoved* moved_ = nullptr;
    OverviewStartHere* startHere_ = nullptr;
    QWidget* offers_ = nullptr;
    ConcourseOffer* concourseOffer_ = nullptr;
    RecordingOffer* recordingOffer_ = nullptr;
    OverviewSide* side_ = nullptr;
    QPointer<BriefTextSheet> whySheet_;

    KeyedTaskBase* hubLoad_ = nullptr;
    KeyedTaskBase* concourseLoad_ = nullptr;
};

} // namespace kestrove::app
