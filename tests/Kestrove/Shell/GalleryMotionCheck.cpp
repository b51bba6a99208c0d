#include "tests/Kestrove/Shell/GalleryMotionCheck.h"

#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Shell/MotionWatch.h"

#include "Kestrove/Platform/ReduceMotion.h"

#include <QAnimationDriver>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::test {
namespace {

constexpr int galleryFrameMs = 16;
// The most frames played one after another before the event loop has its turn again.
constexpr int galleryFramesAtOnce = 240;

// What the watch finds in the galleries that is known, each with its reason; an entry names the
// gallery test it is seen in, which fails when it no longer sees it.
const std::vector<KnownMotion>& knownGalleryMotion()
{
    static const std::vector<KnownMotion> known = {
        {"jumps", "kestrove::app::TaskDetailView#taskDetailView", false, "TaskPageGalleryTest.TheSampleTasksInBothAppearances",
         "the unavailable notice has no toolbar: the toolbar, which holds only the inspector toggle while the Task "
         "loads, goes with the spinner in one frame and the page takes its room as the notice fades in at its place, "
         "so nothing seen moves"},
        {"jumps", "kestrove::app::CompanySettings#companySettings > QScrollArea", false, "CompanySettingsGallery.ThePageSheetsStopAndSwitcherInBothAppearances",
         "the gallery gives the pane, a window of its own, its page's height in one step; the keyboard, which the "
         "pane held as a Tab stop while it scrolled, goes on to the company name field as the page comes to fit, and "
         "the field's focus ring fades in meanwhile"},
        {"jumps", "kestrove::app::WorkspaceView > QWidget#toastSlot", false, "ToastGallery.ThreeToastsOverTheWorkspaceAndOneDismissed",
         "the toasts' slot draws nothing and shows only where its toasts are drawn: it takes at once the room they "
         "rise through and gives it back once they have gone, while they glide and fade in it, so nothing seen moves"},
        {"jumps", "QWidget#toastSlot", false, "SettingsWindowGallery.AToastOverThePane",
         "the toasts' slot over a Settings pane, as the workspace's: it draws nothing and shows only where its toasts "
         "are drawn, taking and giving back at once the room they rise through while they glide and fade in it"},
    };
    return known;
}

// What the watch finds in the galleries under Reduce Motion that is known, each with its reason.
const std::vector<KnownMotion>& knownGalleryReducedMotion()
{
    static const std::vector<KnownMotion> known = {
        {"travels", "kestrove::test::(anonymous namespace)::PlanGalleryPage > kestrove::app::BlockerCard#blockerCard",
         false, "PlanSectionsGallery.TheResolvedBlockersFoldBothWaysAndTheLastOpenOneIsResolved",
         "the Blockers' cards drop in and slide away whatever the Reduce Motion setting, as the co-owners rise "
         "in: a resolved card slides 24 points right as it fades"},
        {"travels", "QWidget#taskPageColumn > QWidget#holdSlot", false,
         "TaskPageGalleryTest.TheEditorWithItsNoticeAndAHeldMoveInBothAppearances",
         "the Task page's hold notice comes down from 6 points above as it fades in, and goes back up as it fades "
         "out, under Reduce Motion too, on the page's short ease-in-out there"},
    };
    return known;
}

bool isGallery(const testing::TestInfo& test)
{
    return std::string_view(test.test_suite_name()).find("Gallery") != std::string_view::npos;
}

std::vector<KnownMotion> knownIn(const std::string& scene, const std::vector<KnownMotion>& table)
{
    std::vector<KnownMotion> entries;
    for (const auto& entry : table)
        if (entry.scene == scene) entries.push_back(entry);
    return entries;
}

} // namespace

// Qt's animations in frames of the virtual clock. A motion that ends plays all its frames as soon
// as the event loop comes to it, each laid out, painted and seen before the next; one that loops
// moves a frame at each turn of a real 16 ms, as Qt's own clock would. The driver never rests
// (one endless animation of its own runs while it is installed): a run started anew would take its
// start from a real clock, so that on a loaded machine its first frame came a few milliseconds
// late, and a row on a curve that starts steeply moved half its way in it.
class GalleryMotionCheck::Frames final : public QAnimationDriver {
public:
    Frames(std::string scene, bool reduceMotion)
        : reduceMotion_(reduceMotion ? std::make_unique<app::ManualReduceMotion>(true, QCoreApplication::instance())
                                     : nullptr),
          scene_(std::move(scene)),
          known_(knownIn(scene_, reduceMotion ? knownGalleryReducedMotion() : knownGalleryMotion())),
          watch_({}, [this](const MotionFinding& finding) { return known_.excuses(finding); },
                 reduceMotion)
    {
        tick_.setInterval(galleryFrameMs);
        QObject::connect(&tick_, &QTimer::timeout, this, [this] { play(); });
        QCoreApplication::instance()->installEventFilter(this);
        install();
        running_.start();
    }
    ~Frames() override
    {
        running_.stop();
        uninstall();
        QCoreApplication::instance()->removeEventFilter(this);
    }

    qint64 elapsed() const override { return elapsed_; }

    void report()
    {
        watch_.finish();
        for (const auto& finding : watch_.findings()) ADD_FAILURE() << "motion: " << describe(finding);
        for (const auto& entry : known_.unseen()) ADD_FAILURE() << "motion no longer seen, so no longer known: " << entry;
    }

protected:
    void start() override
    {
        elapsed_ = 0;
        QAnimationDriver::start();
        // A change's motion plays as soon as the event loop has drawn its first frame.
        tick_.start(0);
    }
    void stop() override
    {
        tick_.stop();
        QAnimationDriver::stop();
    }
    // Each paint of a window between the frames played shows a change the gallery staged, or the
    // first frame of its motion: seen as the window is about to paint it.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest && !playing_ && object->isWidgetType() &&
            static_cast<QWidget*>(object)->isWindow())
            watch_.frame(scene_, false);
        return false;
    }

private:
    void play()
    {
        if (playing_) return;
        if (!watch_.motionRuns()) {
            tick_.setInterval(galleryFrameMs);
            step();
            return;
        }
        QCoreApplication::processEvents();
        playing_ = true;
        for (int frame = 0; frame < galleryFramesAtOnce && isRunning() && watch_.motionRuns(); ++frame) {
            step();
            // Laid out, painted and shown as the event loop would before the next frame.
            QCoreApplication::processEvents();
            watch_.frame(scene_);
        }
        playing_ = false;
    }
    void step()
    {
        elapsed_ += galleryFrameMs;
        advance();
    }

    StillAnimationTime::StandIn standIn_;
    // Made before the gallery's views, which read it as they are made.
    std::unique_ptr<app::ManualReduceMotion> reduceMotion_;
    std::string scene_;
    KnownMotions known_;
    MotionWatch watch_;
    QTimer tick_;
    EndlessAnimation running_;
    qint64 elapsed_ = 0;
    bool playing_ = false;
};

GalleryMotionCheck::GalleryMotionCheck() = default;
GalleryMotionCheck::~GalleryMotionCheck() = default;

void GalleryMotionCheck::OnTestStart(const testing::TestInfo& test)
{
    const QString watch = qEnvironmentVariable("KESTROVE_WATCH_GALLERIES");
    if (isGallery(test) && watch != QStringLiteral("0"))
        frames_ = std::make_unique<Frames>(std::string(test.test_suite_name()) + "." + test.name(),
                                           watch == QStringLiteral("reduceMotion"));
}

void GalleryMotionCheck::OnTestEnd(const testing::TestInfo&)
{
    if (!frames_) return;
    frames_->report();
    frames_.reset();
}

} // namespace kestrove::test
