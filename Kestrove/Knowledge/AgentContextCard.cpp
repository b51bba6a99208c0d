/*
 * Shows a Task's context pack as a size bar, a summary line and three buttons, and keeps them in
 * step with the store. The card keeps no pack of its own: a keyed load has the store fetch one,
 * the store's change signal calls refresh(), and refresh() looks the pack up again and swaps the
 * loading row for the content or back. The buttons exist once per arrangement and lead to the same
 * card methods. Preview and connect run as coroutines that hold the card by a guarded pointer,
 * since it may be destroyed while they are open.
 */
#include "Kestrove/Knowledge/AgentContextCard.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Knowledge/AgentContext.h"
#include "Kestrove/Knowledge/ConnectAgentPopover.h"
#include "Kestrove/Knowledge/ContextPreviewSheet.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/FirstFit.h"
#include "Kestrove/Views/KeyedTask.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyAgentContext.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/CopyTaskPage.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ContextPack.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace P = Tokens::Palette;

double tokenBudgetFraction(std::int64_t used, std::int64_t budget)
{
    // Keeps the division below away from a zero budget.
    if (budget <= 0) return 0;
    // 1240 of 8000 gives 0.155; 9000 of 8000 would give 1.125 and is held at 1. There is no lower
    // limit here; paintEvent clamps what it draws.
    return std::min(1.0, static_cast<double>(used) / static_cast<double>(budget));
}

bool tokenBudgetOverflows(double fraction)
{
    // The limit itself does not count: 7600 of 8000 is 0.95 and stays normal, 7601 turns. A pack
    // beyond its budget arrives here as 1, so it counts too.
    return fraction > 0.95;
}

AgentContextCardFace agentContextCardFace(const ContextPack& pack, std::string_view locale)
{
    const auto& context = pack.context;
    AgentContextCardFace face;
    face.fraction = tokenBudgetFraction(context.estimatedTokens, context.budgetTokens);
    face.overflows = tokenBudgetOverflows(face.fraction);
    face.barHelp = Copy::tokensOf(context.estimatedTokens, context.budgetTokens, locale);
    face.barValue = Copy::AgentContext::tokensValue(context.estimatedTokens, context.budgetTokens);
    const auto count = [](const auto& list) { return static_cast<std::int64_t>(list.size()); };
    face.summary = Copy::TaskPage::contextSummary(count(context.agreed), count(context.passages),
                                                  count(context.openQuestions), count(context.proposals),
                                                  context.excludedSources);
    return face;
}

// ---- TokenBudgetBar ----------------------------------------------------------------------------

TokenBudgetBar::TokenBudgetBar(std::int64_t used, std::int64_t budget, double height, QWidget* parent)
    : QWidget(parent), used_(used), budget_(budget), height_(height), shown_(tokenBudgetFraction(used, budget))
{
    setObjectName(QStringLiteral("tokenBudgetBar"));
    // Widget heights are whole numbers, so a fractional bar height is rounded up to leave room for
    // the capsule: 2.5 takes 3.
    setFixedHeight(static_cast<int>(std::ceil(height_)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(qt(Copy::AgentContext::contextSize));
    // The spoken value is a finished string, so setValues has to set it again whenever either
    // number changes.
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText, qt(Copy::AgentContext::tokensValue(used_, budget_)));
}

void TokenBudgetBar::setValues(std::int64_t used, std::int64_t budget, bool slides)
{
    // The card calls this on every refresh, also when its own pack is the same; returning here
    // leaves a slide under way undisturbed.
    if (used == used_ && budget == budget_) return;
    // Compared before used_ is overwritten below. It decides whether the fill may slide, as a
    // change of the budget alone jumps to the new share.
    const bool usedChanged = used != used_;
    used_ = used;
    budget_ = budget;
    // Assistive technology gets the final numbers at once, while the drawn share may still be on
    // its way.
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText, qt(Copy::AgentContext::tokensValue(used_, budget_)));
    const double target = tokenBudgetFraction(used_, budget_);
    if (!usedChanged || !slides) {
        shown_ = target;
        update();
        return;
    }
    // Starts from the share drawn now, not from the last target, so a change that comes in
    // mid-slide carries on from where the fill stands.
    animate(this, motion(Animation::gentle(), reducesMotion()), 0, shown_, target, [this](double fraction) {
        shown_ = fraction;
        update();
    });
}

QSize TokenBudgetBar::sizeHint() const
{
    return {120, static_cast<int>(std::ceil(height_))};
}

void TokenBudgetBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double h = height_;
    const double radius = h / 2;
    const QRectF track(0, 0, width(), h);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);
    painter.fillPath(trackPath, resolve(P::hover, *this));
    // A share outside 0 to 1 would otherwise draw past the track or give a negative width.
    const double fill = std::clamp(shown_, 0.0, 1.0) * width();
    if (fill <= 0) return;
    QPainterPath fillPath;
    // A fill narrower than the bar is high gets a smaller horizontal radius: at height 3 the
    // radius is 1.5, but a fill 1.2 wide takes 0.6, half its width.
    fillPath.addRoundedRect(QRectF(0, 0, fill, h), std::min(radius, fill / 2), radius);
    // The colour goes with the share shown: a fill still on its way past 95 % turns as it gets there.
    const bool overflows = tokenBudgetOverflows(shown_);
    painter.fillPath(fillPath, resolve(overflows ? P::attention : P::accent, *this));
}

// ---- AgentContextCard --------------------------------------------------------------------------

AgentContextTask AgentContextTask::of(const TaskDetail& task)
{
    // Only these three values are taken over, so a Task that differs in anything else compares
    // equal in setTask and starts nothing.
    return {task.id, task.identifier, task.updatedAt};
}

// The store is taken by value, so the coroutine shares ownership of it until the load has ended.
// Without a store it ends at once and the card stays on its loading row.
Task<void> loadAgentContext(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId,
                            std::function<bool()> stillWanted)
{
    if (!store) co_return;
    co_await store->loadContextPack(taskId, std::nullopt, std::move(stillWanted));
}

AgentContextCard::AgentContextCard(AppModel& model, AgentContextTask task, QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task))
{
    setObjectName(QStringLiteral("agentContextCard"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    loadingRow_ = new QWidget(this);
    loadingRow_->setObjectName(QStringLiteral("agentContextLoading"));
    auto* loadingLine = new QHBoxLayout(loadingRow_);
    loadingLine->setContentsMargins(0, 0, 0, 0);
    loadingLine->setSpacing(8);
    auto* spinner = new ProgressSpinner(10, loadingRow_);
    loadingLine->addWidget(spinner, 0, Qt::AlignVCenter);
    auto* assembling = new ThemedLabel(qt(Copy::AgentContext::assembling), P::text3, loadingRow_);
    spinner->saidBy(*assembling);
    assembling->setFont(systemFont(12));
    loadingLine->addWidget(assembling, 1, Qt::AlignVCenter);
    stack->addWidget(loadingRow_);

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("agentContextContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Zero of zero draws an empty track until refresh() brings the first pack's numbers.
    bar_ = new TokenBudgetBar(0, 0, 3, content_);
    column->addWidget(bar_);
    auto* summary = new ThemedLabel({}, P::text2, content_);
    summary->setObjectName(QStringLiteral("agentContextSummary"));
    summary->setFont(systemFont(12));
    summary->setWordWrap(true);
    summary_ = summary;
    column->addWidget(summary);

    // The order in which the arrangements are added matters: the one row becomes index 0 and the
    // two lines index 1, which copyButton() and its siblings rely on. A widget can sit in only one
    // parent, so each arrangement has its own three buttons.
    actions_ = new FirstFit(Qt::Horizontal, content_);
    actions_->setObjectName(QStringLiteral("agentContextActions"));
    auto* first = new QWidget;
    auto* row = new QHBoxLayout(first);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    oneRow_ = makeArrangement(first);
    row->addWidget(oneRow_.copy, 0, Qt::AlignVCenter);
    row->addWidget(oneRow_.preview, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(oneRow_.connect, 0, Qt::AlignVCenter);
    actions_->addArrangement(first);

    auto* second = new QWidget;
    auto* lines = new QVBoxLayout(second);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    twoRows_ = makeArrangement(second);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(4);
    top->addWidget(twoRows_.copy, 0, Qt::AlignVCenter);
    top->addStretch(1);
    top->addWidget(twoRows_.connect, 0, Qt::AlignVCenter);
    lines->addLayout(top);
    lines->addWidget(twoRows_.preview, 0, Qt::AlignLeft);
    actions_->addArrangement(second);

    auto* padded = new QVBoxLayout;
    // The 2 on top adds to the column's spacing of 10, so the buttons stand 12 below the summary.
    padded->setContentsMargins(0, 2, 0, 0);
    padded->addWidget(actions_);
    column->addLayout(padded);
    stack->addWidget(content_);
    swap_ = new LayoutMotion(*this);

    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::contextPacks || property == StoreProperty::connection) refresh();
    });

    // Guarded pointers, because a load may outlast the card or the model: without the model there
    // is no store to ask, and without the card the answer is no longer wanted.
    QPointer<AppModel> owner(&model_);
    // A load replaced by one for a newer updatedAt may still answer late; only the answer of the
    // card's current key is kept, so an older pack never replaces a newer one.
    load_ = new KeyedTask<AgentContextKey>(*this, model_.executor(), key(),
                                           [owner, card = QPointer<AgentContextCard>(this)](AgentContextKey key) {
        // The model is asked for its store when a load starts, not when the card is built, so a
        // later load uses the store of that moment.
        return loadAgentContext(owner ? owner->store() : nullptr, key.taskId,
                                [card, key] { return card && card->key() == key; });
    });
    // Comes last, as it needs the widgets and swap_. If the store already holds the pack, the
    // content shows without waiting for the load.
    refresh();
}

AgentContextCard::~AgentContextCard() = default;

// Both sets carry the same object names, so a search by name under the card can find either one;
// the button accessors give the one in the arrangement shown.
AgentContextCard::Arrangement AgentContextCard::makeArrangement(QWidget* holder)
{
    namespace C = Copy::AgentContext;
    Arrangement made;
    made.copy = new StyledButton(SecondaryButtonStyle{ControlSize::small, false}, holder);
    made.copy->setObjectName(QStringLiteral("copyForAgent"));
    made.copy->setText(qt(C::copyForAgent));
    connect(made.copy, &QAbstractButton::clicked, this, [this] { copy(); });
    made.preview = new StyledButton(GhostButtonStyle{ControlSize::small}, holder);
    made.preview->setObjectName(QStringLiteral("previewContext"));
    made.preview->setText(qt(C::preview));
    connect(made.preview, &QAbstractButton::clicked, this, [this] { openPreview(); });
    made.connect = new StyledButton(GhostButtonStyle{ControlSize::small}, holder);
    made.connect->setObjectName(QStringLiteral("connectAgent"));
    made.connect->setTrailingSymbol("point.3.connected.trianglepath.dotted");
    made.connect->setTrailingSymbolLook(0, 1, 13);
    made.connect->setToolTip(qt(C::connectAgent));
    made.connect->setAccessibleName(qt(C::connectAgent));
    // A copy of the pointer for the lambda, as `made` is gone by the time of a click. The popover
    // then opens at the very button pressed.
    StyledButton* anchor = made.connect;
    connect(made.connect, &QAbstractButton::clicked, this, [this, anchor] { openConnect(anchor); });
    return made;
}

// The identifier is left out: a change of it alone reaches task_ but gives an equal key.
AgentContextKey AgentContextCard::key() const
{
    return {task_.id, task_.updatedAt};
}

void AgentContextCard::setTask(AgentContextTask task)
{
    if (task == task_) return;
    task_ = std::move(task);
    // The cast is unchecked and holds because the constructor makes load_ as exactly this type;
    // change both together. task_ must be set before, since key() reads it here and in the check
    // for late answers.
    static_cast<KeyedTask<AgentContextKey>*>(load_)->setKey(key());
    // Shows what the store holds for the new Task right away. If only updatedAt moved, the pack
    // already held stays visible while the next one loads.
    refresh();
}

bool AgentContextCard::loading() const
{
    // Not the same as the loading row being visible: a reload can run while an earlier pack is
    // shown.
    return load_->running();
}

const ContextPack* AgentContextCard::pack() const
{
    return heldContextPack(model_, task_.id);
}

StyledButton* AgentContextCard::copyButton() const
{
    return actions_->currentIndex() == 1 ? twoRows_.copy : oneRow_.copy;
}

StyledButton* AgentContextCard::previewButton() const
{
    return actions_->currentIndex() == 1 ? twoRows_.preview : oneRow_.preview;
}

StyledButton* AgentContextCard::connectButton() const
{
    return actions_->currentIndex() == 1 ? twoRows_.connect : oneRow_.connect;
}

void AgentContextCard::refresh()
{
    const ContextPack* shown = pack();
    if (shown) {
        // When no pack is held, the bar and summary keep their last values, so the content does
        // not go blank while it fades out.
        const auto face = agentContextCardFace(*shown, platform::userLocale());
        // The first pack's bar fades in with the content at its share rather than filling from empty.
        bar_->setValues(shown->context.estimatedTokens, shown->context.budgetTokens, shownLoaded_ == true);
        bar_->setToolTip(qt(face.barHelp));
        summary_->setText(qt(face.summary));
    }
    const bool loaded = shown != nullptr;
    // Before the first refresh shownLoaded_ is empty and equals neither true nor false, so that
    // pass always goes on and hides one of the two parts. Later passes stop here unless a pack has
    // come or gone.
    if (shownLoaded_ == loaded) return;
    shownLoaded_ = loaded;
    // The loading row and the loaded content swap in a fade: the one that goes fades where it
    // stood as the card takes its new height on the same curve.
    swap_->play(Animation::standard(), [this, loaded] {
        loadingRow_->setVisible(!loaded);
        content_->setVisible(loaded);
    });
}

void AgentContextCard::copy()
{
    if (const ContextPack* shown = pack()) copyAgentContext(*shown, model_);
}

void AgentContextCard::openPreview()
{
    // A second click while the sheet is open does nothing. The flag is set before the coroutine is
    // spawned and cleared when the sheet has closed.
    if (previewing_) return;
    previewing_ = true;
    spawn(model_.executor(), presentPreview(QPointer<AgentContextCard>(this)));
}

void AgentContextCard::openConnect(QWidget* anchor)
{
    // Separate from previewing_, so an open preview does not block this.
    if (connecting_) return;
    connecting_ = true;
    spawn(model_.executor(), presentConnect(QPointer<AgentContextCard>(this),
                                            QPointer<QWidget>(anchor ? anchor : connectButton())));
}

// Static, with the card as a guarded pointer, so that nothing touches `this` after the wait. The
// card is checked again once the sheet has closed, because it may have been destroyed meanwhile.
Task<void> AgentContextCard::presentPreview(QPointer<AgentContextCard> card)
{
    if (!card) co_return;
    auto* sheet = new ContextPreviewSheet(card->model_, card->task_.id, card->task_.identifier, card);
    co_await presentSheet(sheet);
    if (card) card->previewing_ = false;
}

Task<void> AgentContextCard::presentConnect(QPointer<AgentContextCard> card, QPointer<QWidget> anchor)
{
    if (!card) co_return;
    auto* popover = new ConnectAgentPopover(card->model_.serverURL(), card->model_.isSample(), card->model_.executor());
    // Over the control, its arrow at the popover's bottom edge.
    co_await presentPopover(popover, anchor.data(), PopoverEdge::above);
    // Allows the next click to open the popover again; with the card gone there is no flag left to
    // clear.
    if (card) card->connecting_ = false;
}

} // namespace kestrove::app
