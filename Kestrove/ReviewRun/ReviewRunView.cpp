#include "Kestrove/ReviewRun/ReviewRunView.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Decisions/DecisionDetail.h"
#include "Kestrove/Decisions/DecisionsView.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Model/ReviewRunSession.h"
#include "Kestrove/Model/ReviewRunActions.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/ReviewRun/ReviewRunEnd.h"
#include "Kestrove/ReviewRun/ReviewRunEntry.h"
#include "Kestrove/ReviewRun/ReviewRunKeyHandling.h"
#include "Kestrove/ReviewRun/KeyedLabel.h"
#include "Kestrove/ReviewRun/ReviewRunKeys.h"
#include "Kestrove/ReviewRun/ReviewRunRoute.h"
#include "Kestrove/ReviewRun/ReviewRunStopPage.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Copy/CopyReviewRun.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>

namespace kestrove::app {

namespace Palette = Tokens::Palette;

namespace {

// The Tasks of the current and of the next open stop, one after the other, into the store.
Task<void> prefetchStops(std::shared_ptr<WorkspaceStore> store, std::vector<std::int64_t> taskIds)
{
    for (const std::int64_t id : taskIds) {
        try {
            co_await store->loadTask(id);
        } catch (const Cancelled&) {
            throw;
        } catch (...) {
            // The store keeps its own record of a failed load.
        }
    }
}

RunKey runKey(int key)
{
    switch (key) {
    case Qt::Key_Return: return RunKey::returnKey;
    case Qt::Key_Enter: return RunKey::enter;
    case Qt::Key_Backspace: return RunKey::backspace;
    case Qt::Key_O: return RunKey::letterO;
    case Qt::Key_Z: return RunKey::letterZ;
    case Qt::Key_Right: return RunKey::rightArrow;
    case Qt::Key_Escape: return RunKey::escape;
    default: return RunKey::other;
    }
}

RunKeyPress runKeyPress(const QKeyEvent& key)
{
    RunKeyPress press;
    press.key = runKey(key.key());
    const auto modifiers = key.modifiers();
    press.command = modifiers.testFlag(Qt::ControlModifier);
    press.shift = modifiers.testFlag(Qt::ShiftModifier);
    press.alt = modifiers.testFlag(Qt::AltModifier);
    press.control = modifiers.testFlag(Qt::MetaModifier);
    press.repeat = key.isAutoRepeat();
    return press;
}

// The text the focused editable field holds, and whether an input method composes in it.
struct FocusedText {
    bool editing = false;
    bool composing = false;
    bool hasText = false;
};

FocusedText focusedText()
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus); plain && !plain->isReadOnly()) {
        const auto* layout = plain->textCursor().block().layout();
        return {true, layout && !layout->preeditAreaText().isEmpty(), !plain->toPlainText().isEmpty()};
    }
    if (auto* rich = qobject_cast<QTextEdit*>(focus); rich && !rich->isReadOnly()) {
        const auto* layout = rich->textCursor().block().layout();
        return {true, layout && !layout->preeditAreaText().isEmpty(), !rich->toPlainText().isEmpty()};
    }
    if (auto* line = qobject_cast<QLineEdit*>(focus); line && !line->isReadOnly())
        return {true, false, !line->text().isEmpty()};
    return {};
}

} // namespace

ReviewRunView::ReviewRunView(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), watch_(new StoreWatch(model, this))
{
    setObjectName(QStringLiteral("reviewRunView"));
    // A region named for the run, told as the focus comes into it; its views stay reachable.
    setAccessibleName(qt(Copy::ReviewRun::title));
    AccessibleActions::on(*this).group();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    route_ = new ReviewRunRoute(this);
    route_->setFixedWidth(380);
    row->addWidget(route_);
    row->addWidget(new Hairline(Qt::Vertical, this));
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    stopArea_ = new QWidget(content);
    stopLayout_ = new QVBoxLayout(stopArea_);
    stopLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(stopArea_, 1);
    keys_ = new ReviewRunKeys(model_, std::nullopt, false, content);
    column->addWidget(keys_);
    row->addWidget(content, 1);
    // Two levels: the key bar's own hint comes and goes in its fade too, its keys gliding.
    // A stop comes and goes by its own transition, or by none under Reduce Motion.
    keysMotion_ = new LayoutMotion(*content, {2, [this](const QWidget& widget) -> std::optional<ShiftFade> {
        if (widget.parentWidget() == stopArea_) return std::nullopt;
        return ShiftFade{};
    }});

    prefetch_ = new KeyedTask<std::optional<std::string>>(
        *this, model_.executor(), std::nullopt,
        [model = QPointer<AppModel>(&model_)](std::optional<std::string>) -> Task<void> {
            std::vector<std::int64_t> ids;
            std::shared_ptr<WorkspaceStore> store = model ? model->store() : nullptr;
            if (model && store && model->reviewRun()) {
                for (const InboxItem* item : {model->reviewRun()->currentItem(), model->reviewRun()->nextItem()})
                    if (item && item->task) ids.push_back(item->task->id);
            }
            if (!store) return prefetchStops(nullptr, {});
            return prefetchStops(std::move(store), std::move(ids));
        });

    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::reviewRun) refresh();
    });
    connect(watch_, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::receivedInbox || property == StoreProperty::sendingInboxKeys ||
            property == StoreProperty::answeredInboxKeys || property == StoreProperty::connection)
            inboxChanged();
    });
    if (const auto& store = model_.store())
        if (const auto inbox = store->inbox()) {
            std::set<std::string> keys;
            for (const InboxItem& item : inbox->items) keys.insert(item.key);
            inboxKeys_ = std::move(keys);
        }
    refresh();
}

ReviewRunView::~ReviewRunView()
{
    if (watching_) qApp->removeEventFilter(this);
}

ReviewRunEnd* ReviewRunView::end() const noexcept { return dynamic_cast<ReviewRunEnd*>(stop_); }

ReviewRunKeys* ReviewRunView::keys() const noexcept { return keysShown_.value_or(false) ? keys_ : nullptr; }

void ReviewRunView::showKeys(bool shown)
{
    if (keysShown_ == shown) return;
    keysShown_ = shown;
    // The bar goes with the last stop: a keyboard on it goes to the end's way back.
    if (ReviewRunEnd* ending = end(); !shown && ending) handOnFocus(*keys_, {ending->backButton()});
    keys_->setVisible(shown);
}

void ReviewRunView::refresh()
{
    const auto& session = model_.reviewRun();
    if (!session) return;
    route_->setSession(*session);
    const auto current = session->run.current();
    const bool showsStop = current && session->item(current->key);
    // The key bar comes and goes in a fade inside the switch of stops, the stop's area following
    // its room on the same curve. Under Reduce Motion the stops switch unanimated, the end page
    // coming in on its own curve at once, while the bar fades in place, its room taken as it
    // comes or given back once it has faded.
    const auto stop = [&] { showStop(showsStop ? std::optional<std::string>(current->key) : std::nullopt); };
    const bool reduce = reducesMotion();
    if (reduce) stop();
    keysMotion_->play(Animation::measured(), [&] {
        if (!reduce) stop();
        showKeys(current.has_value());
        if (current) {
            const auto note = ReviewRun::coversKind(current->kind)
                                  ? std::nullopt
                                  : std::optional<std::string>(Copy::ReviewRun::settleHint);
            keys_->setContent(note, session->run.lastActed().has_value());
        }
    });
    prefetch_->setKey(current ? std::optional<std::string>(current->key) : std::nullopt);
}

void ReviewRunView::showStop(const std::optional<std::string>& key)
{
    if (shownKey_ && *shownKey_ == key) return;
    const bool first = !shownKey_;
    shownKey_ = key;
    const auto& session = model_.reviewRun();
    QWidget* const leaving = stop_;
    if (leaving) {
        // The leaving page keeps its place over the area while it fades away.
        stopLayout_->removeWidget(leaving);
        // What it shows is settled: later changes of the run, and of the store (the verdict's Task
        // moving on), are the new page's.
        disconnect(&model_, nullptr, leaving, nullptr);
        for (auto* watch : leaving->findChildren<StoreWatch*>()) watch->blockSignals(true);
        leaving->setGeometry(stopArea_->rect());
        leaving->raise();
    }
    if (key) {
        const ReviewRun& run = session->run;
        const auto index = *run.currentIndex();
        const ReviewRunStop& stop = run.stops[index];
        const InboxItem& item = *session->item(*key);
        if (ReviewRun::coversKind(stop.kind))
            stop_ = new ReviewRunStopPage(model_, item, stop, run.place(), run.stops.size(), stopArea_);
        else
            stop_ = new DecisionDetail(model_, item, stopArea_);
        stopLayout_->addWidget(stop_);
        stop_->show();
        // Under Reduce Motion the new stop stands at once; only the leaving one fades.
        if (!first && !reducesMotion()) ShiftFade{QSizeF(0, 6), QSizeF(0, 0)}.insert(*stop_, Animation::measured());
    } else {
        auto* end = new ReviewRunEnd(model_, stopArea_);
        stop_ = end;
        stopLayout_->addWidget(end);
        end->show();
        // Drawn by its own animation while the finish plays; else it rises in, or cross-fades
        // when the finish has played before. Its arrival keeps its curve under Reduce Motion, which
        // only leaves out the rise.
        if (!session->finish.isPlaying() && !first) {
            const bool rise = !session->finish.hasPlayed();
            ShiftFade{QSizeF(0, rise ? 6 : 0), QSizeF(0, 0)}.insert(*end, Animation::quick().keepingCurve());
        }
    }
    if (!leaving) return;
    // Disabled with the keyboard in it, the page would throw it on to the route or the key bar, to be
    // heard there first: the stop that came takes it now. A review stop took it as it showed; a
    // decision's detail takes it at its first control, the end at its way back.
    ReviewRunEnd* ending = end();
    handOnFocus(*leaving, {ending ? static_cast<QWidget*>(ending->backButton()) : stop_});
    disableLeaving(*leaving);
    const bool back = session->wentBack || reducesMotion();
    ShiftFade{QSizeF(0, 0), QSizeF(back ? 0 : 24, 0)}.remove(
        *leaving, motion(Animation::standard(), reducesMotion()),
        [gone = QPointer<QWidget>(leaving)] {
            if (gone) gone->deleteLater();
        });
}

void ReviewRunView::inboxChanged()
{
    std::optional<std::set<std::string>> now;
    if (const auto& store = model_.store())
        if (const auto inbox = store->inbox()) {
            std::set<std::string> keys;
            for (const InboxItem& item : inbox->items) keys.insert(item.key);
            now = std::move(keys);
        }
    const auto before = std::exchange(inboxKeys_, now);
    if (!before || !now || *before == *now) return;
    std::set<std::string> left, arrived;
    std::ranges::set_difference(*before, *now, std::inserter(left, left.end()));
    std::ranges::set_difference(*now, *before, std::inserter(arrived, arrived.end()));
    reconcileReviewRun(model_, left, arrived);
}

RunKeyScene ReviewRunView::scene() const
{
    RunKeyScene scene;
    const auto& session = model_.reviewRun();
    scene.running = session != nullptr;
    scene.onDecisions = model_.destination() == Destination::decisions();
    scene.taskPageOpen = !model_.path().empty();
    scene.sheetShown = model_.sheet().has_value();
    scene.commandBar = model_.isCommandBarPresented();
    scene.imageViewer = model_.imageViewing().has_value();
    const auto current = session ? session->run.current() : std::nullopt;
    if (current) scene.current = current->kind;
    const FocusedText text = focusedText();
    scene.editingText = text.editing;
    scene.composing = text.composing;
    scene.noteHasText = text.hasText;
    scene.inCurrentNote = current && model_.reviewRunNoteCursor() == current->key;
    return scene;
}

bool ReviewRunView::handleKey(const RunKeyPress& press)
{
    const RunKeyScene scene = this->scene();
    if (!runHandlesKeys(scene)) return false;
    const bool interrupted = !press.repeat && interruptReviewRunFinish(model_);
    const RunKeyEffect effect = runKeyEffect(press, scene, interrupted);
    switch (effect.action) {
    case RunKeyAction::none: break;
    case RunKeyAction::approve: decideReviewRunStop(model_, false); break;
    case RunKeyAction::sendBack: decideReviewRunStop(model_, true); break;
    case RunKeyAction::openTask: openReviewRunTask(model_); break;
    case RunKeyAction::skip: skipReviewRunStop(model_); break;
    case RunKeyAction::leave: leaveReviewRun(model_); break;
    case RunKeyAction::takeBack: takeBackReviewRunStop(model_); break;
    case RunKeyAction::toBrief: model_.navigate(Destination::brief()); break;
    }
    return effect.consumed;
}

void ReviewRunView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!watching_) {
        qApp->installEventFilter(this);
        watching_ = true;
    }
}

void ReviewRunView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (watching_) {
        qApp->removeEventFilter(this);
        watching_ = false;
    }
}

bool ReviewRunView::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    const bool click = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (!click && type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // Only events of this page's own window; a sheet is a window of its own.
    if (!target || target->window() != window()) return false;
    if (click) {
        interruptReviewRunFinish(model_);
        return false;
    }
    // A key travels up from the focused widget; it is looked at once, where it starts.
    QWidget* focus = QApplication::focusWidget();
    if (target != (focus ? focus : window())) return false;
    const RunKeyPress press = runKeyPress(*static_cast<QKeyEvent*>(event));
    if (type == QEvent::ShortcutOverride) {
        // Keeps the keys the run acts on from the window's shortcuts.
        if (!runKeyEffect(press, scene(), false).consumed) return false;
        event->accept();
        return true;
    }
    return handleKey(press);
}

void installReviewRunScreens()
{
    auto& installed = DecisionsSlots::installed();
    installed.reviewRunEntry = [](std::int64_t count, std::function<void()> start, QWidget* parent) -> QWidget* {
        return new ReviewRunEntry(count, std::move(start), parent);
    };
    installed.reviewRunEntryCount = [](QWidget& entry, std::int64_t count) {
        static_cast<ReviewRunEntry&>(entry).setCount(count);
    };
    installed.reviewRunView = [](AppModel& model, QWidget* parent) -> QWidget* { return new ReviewRunView(model, parent); };
}

} // namespace kestrove::app
