#pragma once

// The Project screen's banner about where the Project's work is recorded: the question while
// nobody has answered, a note when this computer should record the Project but does not, and
// the announcement of the first push or design.

#include "Kestrove/Recording/WorkPlaceBannerModel.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace kestrove::app {

class AppModel;
struct Animation;

// Draws one banner; its buttons run the actions given.
class WorkPlaceBannerView final : public QWidget {
public:
    struct Actions {
        std::function<void()> nothingToRecord;
        std::function<void()> link;
        std::function<void()> skip;
        std::function<void()> recordThisMac;
    };
    WorkPlaceBannerView(const WorkBanner& banner, std::string_view projectName, Actions actions,
                        QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool question_ = false;
    bool arrival_ = false;
};

class WorkPlaceBanner final : public QWidget {
public:
    WorkPlaceBanner(AppModel& model, ProjectDetail project, bool asks, QWidget* parent = nullptr);
    ~WorkPlaceBanner() override;

    void setProject(ProjectDetail project);
    void setAsks(bool asks);
    const std::optional<WorkBanner>& banner() const noexcept { return banner_; }

private:
    // The banner the view is made with shows at once; later changes fade.
    void refresh(bool fades = true);
    // Shows the banner there is, if any, in place of the one shown; `leaving` stays to fade out.
    // `roomFade`: made in a column that plays the change, whose fade the banner that goes follows.
    void place(QWidget* leaving = nullptr, const Animation* roomFade = nullptr);
    // A first-arrival banner that leaves is celebrated.
    void leave();

    AppModel& model_;
    ProjectDetail project_;
    bool asks_ = true;
    std::optional<WorkBanner> banner_;
    std::optional<RecordingSignal> noted_;
    WorkPlaceBannerView* view_ = nullptr;
};

} // namespace kestrove::app
