#include "Kestrove/Board/AgentStepSlot.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Copy/CopyAgentApps.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>

#include <algorithm>
#include <chrono>
#include <utility>

namespace kestrove::app {

std::optional<AgentStep> agentSlotStep(const TaskSummary& task, platform::Instant now,
                                       const std::optional<platform::Instant>& wentQuietAt)
{
    auto step = task.freshAgentStep(now);
    if (step && wentQuietAt && step->staleAt() <= *wentQuietAt) return std::nullopt;
    return step;
}

AgentStepLineLook agentStepLineLook(const std::optional<AgentStep>& step, const std::optional<std::string>& sentence,
                                    bool waits)
{
    AgentStepLineLook look;
    look.colour = Tokens::Palette::text2;
    if (step) {
        look.word = std::string(rawValue(step->word));
        look.text = step->word == AgentStepWord::unknown ? step->fact : Copy::AgentsAtWork::stepPhrase(*step);
        if (step->checksFailed()) look.colour = toneColor(Tone::error);
    }
    if (sentence) look.text = *sentence;
    if (waits) look.colour = toneColor(Tone::attention);
    return look;
}

AgentStepLine::AgentStepLine(std::optional<AgentStep> step, std::optional<std::string> sentence, bool waits,
                             QWidget* parent)
    : QWidget(parent), look_(agentStepLineLook(step, sentence, waits))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    Step tiles;
    tiles.word = look_.word;
    if (step) tiles.at = step->at;
    tiles_ = new StepTiles(tiles, false, this);
    row->addWidget(tiles_, 0, Qt::AlignVCenter);
    text_ = new ThemedLabel(qt(look_.text), look_.colour, this);
    text_->setFont(systemFont(11.5));
    text_->setElided(true);
    row->addWidget(text_, 1, Qt::AlignVCenter);
    setAccessibleName(qt(look_.text));
    motion_ = new LayoutMotion(*this, {2});
}

void AgentStepLine::setTilesHidden(bool hidden)
{
    // The tiles fade where they stand while their room closes or opens, and the words beside them
    // glide along.
    motion_->play(Animation::standard(), [&] { tiles_->setHiddenTiles(hidden); });
}

void AgentStepLine::setStep(std::optional<AgentStep> step, std::optional<std::string> sentence, bool waits)
{
    look_ = agentStepLineLook(step, sentence, waits);
    Step tiles;
    tiles.word = look_.word;
    if (step) tiles.at = step->at;
    tiles_->setStep(tiles);
    // The words beside the riffling tiles cross-fade where they stand to the new step's.
    const QString text = qt(look_.text);
    if (text_->text() != text || text_->colour() != look_.colour)
        crossFadeWords(*text_, [&] {
            text_->setText(text);
            text_->setColour(look_.colour);
        }, motion(Animation::standard(), reducesMotion()));
    setAccessibleName(text);
}

namespace {

// Sleeps until the step's stale time on the executor's clock, then hands the slot back to its
// quiet content.
Task<void> agentSlotWaitUntilQuiet(QPointer<AgentStepSlot> slot, Duration wait, platform::Instant staleAt)
{
    co_await sleepFor(wait);
    if (slot) slot->wentQuiet(staleAt);
}

} // namespace

AgentStepSlot::AgentStepSlot(AppModel& model, TaskSummary task, bool unseenChange, QWidget* quiet, QWidget* parent)
    : QWidget(parent), model_(&model), task_(std::move(task)), unseenChange_(unseenChange), quiet_(quiet)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (quiet_) {
        quiet_->setParent(this);
        row->addWidget(quiet_, 1, Qt::AlignVCenter);
    }
    QPointer<AgentStepSlot> self(this);
    auto clock = model.wallClock();
    watch_ = new KeyedTask<std::optional<platform::Instant>>(
        *this, model.executor(), std::nullopt, [self, clock](std::optional<platform::Instant> staleAt) -> Task<void> {
            if (!staleAt) return []() -> Task<void> { co_return; }();
            const auto left = std::max<platform::Instant::duration>(*staleAt - clock->now(), {});
            return agentSlotWaitUntilQuiet(self, std::chrono::duration_cast<Duration>(left), *staleAt);
        });
    refresh();
}

AgentStepSlot::~AgentStepSlot() = default;

void AgentStepSlot::wentQuiet(platform::Instant at)
{
    wentQuietAt_ = at;
    refresh();
}

void AgentStepSlot::setTask(TaskSummary task, bool unseenChange, QWidget* quiet)
{
    task_ = std::move(task);
    unseenChange_ = unseenChange;
    if (quiet != quiet_) {
        delete quiet_;
        quiet_ = quiet;
        if (quiet_) {
            quiet_->setParent(this);
            static_cast<QBoxLayout*>(layout())->insertWidget(0, quiet_, 1, Qt::AlignVCenter);
        }
    }
    refresh();
}

void AgentStepSlot::refresh()
{
    const auto now = model_ ? model_->wallClock()->now() : platform::Instant{};
    const auto was = shown_;
    shown_ = agentSlotStep(task_, now, wentQuietAt_);
    // On screen the line and the quiet content cross-fade: what goes fades out where it stood.
    const bool fades = isVisible();
    const Animation& fade = Animation::standard();
    if (shown_ && !line_) {
        line_ = new AgentStepLine(shown_, std::nullopt, false, this);
        line_->hide();
        line_->setTilesHidden(unseenChange_);
        if (quiet_ && fades) fadeOutWhereItStood(*quiet_, QSizeF(0, 0), fade);
        layout()->addWidget(line_);
        if (fades) ShiftFade{}.insert(*line_, fade);
        else line_->show();
    } else if (shown_ && line_ && shown_ != was) {
        line_->setStep(shown_, std::nullopt, false);
    } else if (!shown_ && line_) {
        if (fades) fadeOutWhereItStood(*line_, QSizeF(0, 0), fade);
        delete std::exchange(line_, nullptr);
    }
    if (line_) line_->setTilesHidden(unseenChange_);
    if (quiet_ && !shown_ && quiet_->isHidden() && fades) {
        settleLook(*quiet_);
        ShiftFade{}.insert(*quiet_, fade);
    } else if (quiet_) {
        if (shown_) settleLook(*quiet_);
        quiet_->setVisible(!shown_);
    }
    watch_->setKey(shown_ ? std::optional(shown_->staleAt()) : std::nullopt);
    if (shown_ != was && onShownChange_) onShownChange_();
}

} // namespace kestrove::app
