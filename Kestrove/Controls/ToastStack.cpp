#include "Kestrove/Controls/ToastStack.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleFocus.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SoftShadow.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Async/Executor.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QApplication>
#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <functional>
#include <utility>

namespace kestrove::app {
namespace {

QLabel* toastLabel(const QString& text, int pixelSize, QFont::Weight weight, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(systemFont(pixelSize, weight));
    return label;
}

// One toast: symbol, message, the optional action and the dismiss button.
class ToastView final : public QWidget {
public:
    ToastView(AppModel& model, const Toast& toast, QWidget* parent) : QWidget(parent), model_(model), toast_(toast)
    {
        setObjectName(QStringLiteral("toast"));
        setAccessibleName(QString::fromStdString(toast.message));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 11, 14, 11);
        row->setSpacing(10);
        message_ = toastLabel(QString::fromStdString(toast.message), 13, QFont::Normal, this);
        // Drawn as the app's other symbols are: several a toast names ("lock" among them) are in
        // no face its text could be set in. As tall as the message's first line, centred on it.
        symbol_ = new SymbolView(toast.symbol, 13, toneColor(toast.tone), this);
        symbol_->setObjectName(QStringLiteral("toastSymbol"));
        symbol_->setFixedSize(13, std::max(13, message_->fontMetrics().height()));
        message_->setObjectName(QStringLiteral("toastMessage"));
        message_->setWordWrap(true);
        row->addWidget(symbol_, 0, Qt::AlignTop);
        row->addWidget(message_, 1);
        row->addSpacing(4);
        if (toast.action) {
            auto* action = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
            action->setText(QString::fromStdString(toast.action->title));
            action->setObjectName(QStringLiteral("toastAction"));
            connect(action, &QPushButton::clicked, this, &ToastView::runAction);
            // Tab reaches it, the one thing here a keyboard must reach, and a screen reader hears
            // the toast there, its message and then this action: the toast reads as one element.
            focusHeardAsElement(*action, HeardPress::offered);
            row->addWidget(action);
        }
        dismiss_ = new QToolButton(this);
        dismiss_->setObjectName(QStringLiteral("toastDismiss"));
        dismiss_->setText(symbolGlyph("xmark"));
        dismiss_->setAccessibleName(QStringLiteral("Dismiss"));
        dismiss_->setAutoRaise(true);
        dismiss_->setFocusPolicy(Qt::NoFocus);
        dismiss_->setFont(systemFont(10, QFont::Bold));
        connect(dismiss_, &QToolButton::clicked, this, [this] { model_.dismissToast(toast_.id); });
        row->addWidget(dismiss_);
        // One static text for assistive technologies; its buttons are its actions.
        AccessibleActions::attach(*this, [this] {
            std::vector<AccessibleAction> actions;
            if (auto* action = findChild<QPushButton*>(QStringLiteral("toastAction")))
                actions.push_back({action->text(), [action] { action->click(); }});
            actions.push_back({dismiss_->accessibleName(), [dismiss = dismiss_] { dismiss->click(); }});
            return actions;
        }).oneElement(QAccessible::StaticText);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        setInk(*message_, resolve(ViewColor::text1, *this));
        setInk(*dismiss_, resolve(ViewColor::text3, *this));
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(card, 11, 11);
        // The platform's translucent material has no counterpart here: the raised colour stands
        // for it, under the raised colour at 60 %.
        painter.fillPath(shape, resolve(ViewColor::raised, *this));
        QColor veil = resolve(ViewColor::raised, *this);
        veil.setAlphaF(veil.alphaF() * 0.6);
        painter.fillPath(shape, veil);
        painter.setPen(QPen(resolve(ViewColor::line, *this), 1));
        painter.drawPath(shape);
    }

private:
    void runAction()
    {
        // A toast that has gone (pressed, run out or pushed out) runs nothing more, though it is
        // still drawn fading.
        const auto& listed = model_.toasts();
        if (std::none_of(listed.begin(), listed.end(), [this](const Toast& toast) { return toast.id == toast_.id; }))
            return;
        // The toast goes first, so a slow action never keeps it on screen.
        const auto run = toast_.action->run;
        AppModel& model = model_;
        model.dismissToast(toast_.id);
        spawn<void>(model.executor(), run());
    }

    AppModel& model_;
    Toast toast_;
    SymbolView* symbol_ = nullptr;
    QLabel* message_ = nullptr;
    QToolButton* dismiss_ = nullptr;
};

// Holds one toast for its transitions. A toast is as wide as the stack allows: its message and
// spacer take what room there is.
class ToastHolder final : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {ToastStack::maximumToastWidth, QWidget::sizeHint().height()}; }
};

// A toast's way in (up from the bottom edge while fading in) and out (shrinking to 96 % about
// its centre while fading out), under Reduce Motion too.
class ToastTransition final : public QGraphicsEffect {
public:
    ToastTransition(bool entering, QObject* parent) : QGraphicsEffect(parent), entering_(entering) {}

    void setProgress(double progress)
    {
        progress_ = progress;
        update();
    }

    // Where it draws its toast of `frame` (in the toast's coordinates), and how opaque.
    std::pair<QRectF, double> drawn(const QRectF& frame) const
    {
        if (entering_) return {frame.translated(0, (1 - progress_) * (frame.height() + bottomPadding)), progress_};
        const double scale = 1 - 0.04 * progress_;
        const QPointF centre = frame.center();
        return {QRectF(centre + (frame.topLeft() - centre) * scale, frame.size() * scale), 1 - progress_};
    }

protected:
    QRectF boundingRectFor(const QRectF& rect) const override
    {
        return entering_ ? rect.adjusted(0, 0, 0, rect.height() + bottomPadding) : rect;
    }

    void draw(QPainter* painter) override
    {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
        const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
        painter->save();
        if (entering_) {
            painter->setOpacity(progress_);
            painter->translate(0, (1 - progress_) * (source.height() + bottomPadding));
        } else {
            const double scale = 1 - 0.04 * progress_;
            painter->setOpacity(1 - progress_);
            painter->translate(source.center());
            painter->scale(scale, scale);
            painter->translate(-source.center());
        }
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    // From below the stack's padding, out of sight at the window's edge.
    static constexpr double bottomPadding = 22;
    bool entering_;
    double progress_ = 0;
};

// Runs the transition under the model's animation of its list: the standard one, or the reduced
// one under Reduce Motion, read now (toasts keep their transitions then). A toast that has left is
// deleted.
void transition(QWidget& widget, bool entering, std::function<void()> ended)
{
    auto* effect = new ToastTransition(entering, &widget);
    widget.setGraphicsEffect(effect);
    auto* animation = new QVariantAnimation(&widget);
    const auto& timing = motion(Animation::standard(), reducesMotion());
    animation->setDuration(durationMs(timing));
    animation->setEasingCurve(easingCurve(timing));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QObject::connect(animation, &QVariantAnimation::valueChanged, effect, [effect, &widget](const QVariant& value) {
        effect->setProgress(value.toDouble());
        if (auto* stack = qobject_cast<ToastStack*>(widget.parentWidget())) emit stack->toastsDrawn();
    });
    QObject::connect(animation, &QVariantAnimation::finished, &widget,
                     [&widget, effect = QPointer(effect), entering, ended = std::move(ended)] {
                         if (!entering) {
                             widget.hide();
                             widget.deleteLater();
                         }
                         else if (effect && widget.graphicsEffect() == effect)
                             widget.setGraphicsEffect(nullptr);
                         ended();
                     });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

ToastStack::ToastStack(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("toastStack"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    column_->addStretch(1);
    // The toasts that stay glide to their places; the stack's height is its owner's to follow.
    motion_ = new LayoutMotion(*this, {1, {}, false});
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::toasts) follow();
    });
    // Where the keyboard came into the toasts from: it goes back there when the toast it is on goes.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now && isAncestorOf(now) && old && old != this && !isAncestorOf(old) && old->window() == window())
            cameFrom_ = old;
    });
    follow();
    tellsArrivals_ = true;
}

ToastStack::~ToastStack() = default;

std::vector<std::string> ToastStack::shownIds() const
{
    std::vector<std::string> ids;
    for (const auto& [id, widget] : shown_) ids.push_back(id);
    return ids;
}

QWidget* ToastStack::toastWidget(const std::string& id) const
{
    for (const auto& [shownId, widget] : shown_)
        if (shownId == id) return widget;
    return nullptr;
}

QRegion ToastStack::toastRegion() const
{
    QRegion region;
    for (const QObject* child : children()) {
        if (!child->isWidgetType()) continue;
        const auto* widget = static_cast<const QWidget*>(child);
        if (widget->isHidden()) continue;
        // The way from where it is drawn to its place, so that the region holds it all along.
        const QRect at = widget->geometry();
        QRect drawn = at.united(at.translated(motionLookOf(*widget).offset.toPoint()));
        // And what its transition draws beyond it: the room an entering toast rises through.
        if (const QGraphicsEffect* effect = widget->graphicsEffect())
            drawn |= effect->boundingRectFor(QRectF(widget->rect())).toAlignedRect().translated(at.topLeft());
        region += drawn;
    }
    return region & rect();
}

std::vector<ToastStack::Drawn> ToastStack::drawnToasts() const
{
    std::vector<Drawn> drawn;
    for (const QObject* child : children()) {
        if (!child->isWidgetType()) continue;
        const auto* widget = static_cast<const QWidget*>(child);
        if (widget->isHidden()) continue;
        const QRectF at = widget->geometry();
        if (const auto* transition = dynamic_cast<const ToastTransition*>(widget->graphicsEffect())) {
            const auto [frame, opacity] = transition->drawn(QRectF(QPointF(), at.size()));
            drawn.push_back({frame.translated(at.topLeft()), opacity});
            continue;
        }
        const MotionLook look = motionLookOf(*widget);
        const QPointF centre = at.center() + look.offset;
        drawn.push_back({QRectF(centre - QPointF(at.width(), at.height()) * look.scale / 2, at.size() * look.scale),
                         look.opacity});
    }
    return drawn;
}

namespace {

// The toasts' shadows, laid over the slot's owner under the slot: the slot shows and takes clicks
// only where its toasts are, and a shadow takes none. Each is drawn where its toast is drawn, as
// opaque as it, every frame the toast moves or fades.
class ToastShadows final : public QWidget {
public:
    static constexpr double corner = 11;

    ToastShadows(const ToastStack& stack, QWidget& owner) : QWidget(&owner), stack_(&stack)
    {
        setObjectName(QStringLiteral("toastShadows"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        AccessibleActions::on(*this).hidden();
        connect(&stack, &ToastStack::toastsDrawn, this, [this] { follow(); });
        connect(&stack, &ToastStack::toastsChanged, this, [this] { follow(); });
    }

    // Black at 22 %, radius 18, 8 points down.
    static const SoftShadow& shadow()
    {
        static const SoftShadow cast{0.22, 18, QPointF(0, 8)};
        return cast;
    }

    // Repaints where the shadows were and are: the window beneath repaints only there.
    void follow()
    {
        const QRegion now = shadowRegion();
        update(painted_ | now);
        painted_ = now;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!stack_) return;
        QPainter painter(this);
        const QPointF at = stack_->mapTo(parentWidget(), QPoint()) - pos();
        for (const auto& [frame, opacity] : stack_->drawnToasts()) {
            painter.setOpacity(opacity);
            drawSoftShadow(painter, frame.translated(at), corner, shadow());
        }
    }

private:
    QRegion shadowRegion() const
    {
        QRegion region;
        if (!stack_ || !stack_->isVisible()) return region;
        const QPointF at = stack_->mapTo(parentWidget(), QPoint()) - pos();
        for (const auto& drawn : stack_->drawnToasts())
            region += drawn.frame.translated(at).marginsAdded(softShadowReach(shadow())).toAlignedRect().adjusted(-1, -1, 1, 1);
        return region;
    }

    QPointer<const ToastStack> stack_;
    QRegion painted_;
};

} // namespace

ToastSlot makeToastSlot(AppModel& model, QWidget& owner, const QMargins& margins, const std::function<void()>& place)
{
    auto* slot = new QWidget(&owner);
    slot->setObjectName(QStringLiteral("toastSlot"));
    slot->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(slot);
    column->setContentsMargins(margins);
    auto* stack = new ToastStack(model, slot);
    column->addWidget(stack);
    QObject::connect(stack, &ToastStack::toastsChanged, &owner, place);
    QObject::connect(stack, &ToastStack::toastsChanged, &owner, place, Qt::QueuedConnection);
    return {slot, stack};
}

void placeToastSlot(QWidget& slot, const ToastStack& stack)
{
    QWidget* owner = slot.parentWidget();
    if (!owner) return;
    auto* shadows = static_cast<ToastShadows*>(
        owner->findChild<QWidget*>(QStringLiteral("toastShadows"), Qt::FindDirectChildrenOnly));
    if (!shadows) shadows = new ToastShadows(stack, *owner);
    // Over all of the owner, so that it never moves while the toasts come and go.
    shadows->setGeometry(owner->rect());
    shadows->show();
    // At the width it is given: a message that wraps there takes the lines it needs.
    const int wanted = slot.hasHeightForWidth() ? slot.heightForWidth(owner->width()) : slot.sizeHint().height();
    const int height = std::min(owner->height(), std::max(0, wanted));
    slot.setGeometry(0, owner->height() - height, owner->width(), height);
    if (QLayout* layout = slot.layout()) layout->activate();
    const QRegion toasts = stack.toastRegion().translated(stack.mapTo(&slot, QPoint()));
    slot.setAttribute(Qt::WA_TransparentForMouseEvents, toasts.isEmpty());
    if (toasts.isEmpty())
        slot.clearMask();
    else
        slot.setMask(toasts);
    slot.raise();
    shadows->stackUnder(&slot);
    shadows->follow();
}

void ToastStack::follow()
{
    motion_->play(Animation::standard(), [this] { place(); });
    // Again, with the ways the toasts that stay glide along.
    emit toastsChanged();
}

void ToastStack::place()
{
    const auto& toasts = model_.toasts();
    const auto listed = [&toasts](const std::string& id) {
        return std::any_of(toasts.begin(), toasts.end(), [&](const Toast& t) { return t.id == id; });
    };
    // Under Reduce Motion nothing moves: what goes fades in its room, and only once it has faded do
    // the toasts that stay take their places and the new ones fade in at theirs.
    const bool waits = isVisible() && reducesMotion();
    if (!waits) liftFading();
    bool going = false;
    for (auto& entry : shown_) {
        if (listed(entry.first)) continue;
        leave(entry.second, waits);
        going = true;
    }
    if (waits && (going || leaving_ > 0)) {
        std::erase_if(shown_, [&](const auto& entry) { return !listed(entry.first); });
        waitsForFade_ = true;
        emit toastsChanged();
        return;
    }
    std::vector<std::pair<std::string, QWidget*>> next;
    for (std::size_t index = 0; index < toasts.size(); ++index) {
        const auto& toast = toasts[index];
        const auto found = std::find_if(shown_.begin(), shown_.end(), [&](const auto& e) { return e.first == toast.id; });
        QWidget* widget = found != shown_.end() ? found->second : nullptr;
        if (!widget) {
            auto* view = new ToastView(model_, toast, this);
            view->setMaximumWidth(maximumToastWidth);
            // The shadow owns the view's effect; its own holder fades in and out.
            widget = new ToastHolder(this);
            auto* holder = new QVBoxLayout(widget);
            holder->setContentsMargins(0, 0, 0, 0);
            holder->addWidget(view);
            widget->setMaximumWidth(maximumToastWidth);
            // Shown at once, so that the slot takes the stack's end height in this change: in the
            // room it had, the column would squeeze every toast to fit for the whole motion.
            widget->show();
            transition(*widget, true, [this] { emit toastsChanged(); });
            // A toast takes no focus: its words ("Copied KV-7.", what failed) reach a screen reader
            // only when told, once, in the window the user is in, by the stack that shows it
            // (a window may hold one over each of its screens). Told as it is heard once Tab
            // reaches it, with the action it offers ("Try again"), which would otherwise go unheard
            // before the toast has gone.
            if (tellsArrivals_ && isVisible() && window()->isActiveWindow()) announce(this, heardAs(*view));
        }
        column_->removeWidget(widget);
        // Behind the stretch that keeps the toasts at the bottom.
        column_->insertWidget(static_cast<int>(index) + 1, widget, 0, Qt::AlignHCenter);
        next.emplace_back(toast.id, widget);
    }
    shown_ = std::move(next);
    // Without toasts the stack takes no room at all, once the leaving ones have gone.
    column_->setContentsMargins(0, 0, 0, shown_.empty() && !leaving_ ? 0 : 22);
    updateGeometry();
    emit toastsChanged();
}

void ToastStack::leave(QWidget* toast, bool inRoom)
{
    // Out of the column at once, so the others glide into its room; it fades where it stood, and
    // the stack keeps its height until it has gone, so its owner shows it whole.
    const QRect at = toast->geometry();
    if (isVisible()) setMinimumHeight(std::max(minimumHeight(), height()));
    if (inRoom) {
        fadingInRoom_.emplace_back(toast);
    } else {
        column_->removeWidget(toast);
        toast->setGeometry(at);
    }
    toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Neither the keyboard nor a second press stays on what is going: Space again would run its
    // action again, and once it hid the focus would be thrown on to whatever follows it.
    handOnFocus(*toast, {cameFrom_.data()});
    leaveTabChain(*toast);
    ++leaving_;
    transition(*toast, false, [this] {
        if (--leaving_ > 0) return;
        fadingInRoom_.clear();
        setMinimumHeight(0);
        column_->setContentsMargins(0, 0, 0, shown_.empty() ? 0 : 22);
        updateGeometry();
        if (std::exchange(waitsForFade_, false)) {
            follow();
            return;
        }
        emit toastsChanged();
    });
}

void ToastStack::liftFading()
{
    waitsForFade_ = false;
    for (const auto& toast : fadingInRoom_) {
        if (!toast) continue;
        const QRect at = toast->geometry();
        column_->removeWidget(toast);
        toast->setGeometry(at);
    }
    fadingInRoom_.clear();
}

} // namespace kestrove::app
