#include "Kestrove/Controls/EdgeScroller.h"

#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Async/Sleep.h"
#include "Kestrove/Controls/Motion.h"
#include "KestroveKit/Design/EdgeScroll.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractScrollArea>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace kestrove::app {
namespace {

constexpr QLatin1String columnScrollName("columnScroll");

// A column's scroll to its top or end that is still on its way gives way to whatever moves the
// column next: left running, it would pull the column back towards its old target frame by frame.
void stopColumnScroll(QScrollBar& bar)
{
    // A stopped one stays until its deletion comes round.
    for (auto* running : bar.findChildren<QPropertyAnimation*>(QString(columnScrollName), Qt::FindDirectChildrenOnly))
        running->stop();
}

} // namespace

std::shared_ptr<EdgeScroller> EdgeScroller::make(std::shared_ptr<Executor> executor,
                                                 std::function<bool()> leftButtonDown)
{
    if (!leftButtonDown)
        leftButtonDown = [] { return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0; };
    return std::shared_ptr<EdgeScroller>(new EdgeScroller(std::move(executor), std::move(leftButtonDown)));
}

EdgeScroller::EdgeScroller(std::shared_ptr<Executor> executor, std::function<bool()> leftButtonDown)
    : executor_(std::move(executor)), leftButtonDown_(std::move(leftButtonDown))
{
}

EdgeScroller::~EdgeScroller()
{
    if (stepping_) stepping_->cancel();
}

void EdgeScroller::setArea(StageId stage, double top, double bottom)
{
    areas_[stage] = Area{top, std::max(top, bottom)};
}

void EdgeScroller::setScrollView(StageId stage, QAbstractScrollArea* view)
{
    scrollViews_[stage] = view;
}

void EdgeScroller::track(StageId stage, std::function<void()> scrolled, double y)
{
    const auto area = areas_.find(stage);
    const double speed = area == areas_.end() ? 0 : EdgeScroll::speed(y, area->second.top, area->second.bottom);
    if (speed == 0) {
        stop(std::nullopt, true);
        return;
    }
    if (stageId_ != stage || !since_) {
        since_ = executor_->now();
        carry_ = 0;
    }
    stageId_ = stage;
    speed_ = speed;
    scrolled_ = scrolled ? std::move(scrolled) : [] {};
    if (stepping_) return;
    stepping_ = spawn<void>(executor_, stepping(weak_from_this(), ++generation_));
}

void EdgeScroller::stop(std::optional<StageId> stage, bool force)
{
    if (!force && !(stageId_ && stageId_ == stage)) return;
    if (stepping_) stepping_->cancel();
    stepping_.reset();
    stageId_.reset();
    since_.reset();
    speed_ = 0;
    carry_ = 0;
}

Task<void> EdgeScroller::stepping(std::weak_ptr<EdgeScroller> weak, std::uint64_t generation)
{
    auto scroller = weak.lock();
    if (!scroller) co_return;
    const auto executor = scroller->executor_;
    scroller.reset();
    TimePoint last = executor->now();
    for (;;) {
        try {
            co_await sleepUntil(executor->now() + tick);
        } catch (const Cancelled&) {
            co_return;
        }
        scroller = weak.lock();
        // A stop, and maybe a new loop, came in meanwhile.
        if (!scroller || scroller->generation_ != generation || !scroller->stepping_) co_return;
        const TimePoint now = executor->now();
        const Duration elapsed = now - last;
        last = now;
        scroller->step(elapsed);
        scroller.reset();
    }
}

void EdgeScroller::step(Duration elapsed)
{
    if (!leftButtonDown_()) {
        // The button came up without a drop or exit reaching us.
        stop(std::nullopt, true);
        return;
    }
    if (!stageId_ || !since_ || executor_->now() - *since_ < wait) return;
    const auto found = scrollViews_.find(*stageId_);
    if (found == scrollViews_.end() || !found->second) return;
    QScrollBar* bar = found->second->verticalScrollBar();
    const double distance = std::chrono::duration<double>(elapsed).count() * speed_;
    // Qt's content coordinates grow downwards, so the distance adds as it is.
    const double wanted = bar->value() + carry_ + distance;
    const double constrained = std::clamp(wanted, double(bar->minimum()), double(bar->maximum()));
    const int target = static_cast<int>(std::lround(constrained));
    carry_ = constrained == wanted ? wanted - target : 0;
    if (std::abs(target - bar->value()) < 0.5) return;
    stopColumnScroll(*bar);
    bar->setValue(target);
    // A copy: the callback may track or stop, replacing it.
    const auto scrolled = scrolled_;
    scrolled();
}

void EdgeScroller::scroll(bool top, StageId stage, bool animated)
{
    const auto found = scrollViews_.find(stage);
    if (found == scrollViews_.end() || !found->second) return;
    QScrollBar* bar = found->second->verticalScrollBar();
    const int target = top ? bar->minimum() : bar->maximum();
    stopColumnScroll(*bar);
    if (std::abs(target - bar->value()) < 0.5) return;
    if (!animated) {
        bar->setValue(target);
        return;
    }
    auto* animation = new QPropertyAnimation(bar, "value", bar);
    animation->setObjectName(columnScrollName);
    animation->setDuration(320);
    // A column's scroll to its top or its end runs on the system's ease-out.
    animation->setEasingCurve(easingCurve(Tokens::Motion::easeOutSystem));
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace kestrove::app
