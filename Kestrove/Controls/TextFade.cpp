#include "Kestrove/Controls/TextFade.h"

#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ScreenSnapshot.h"

#include <QEvent>
#include <QLabel>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace kestrove::app {

void showText(QLabel& label, const QString& text, const Animation* animation)
{
    if (animation)
        crossFadeText(label, text, *animation);
    else
        label.setText(text);
}

namespace TextFadeParts {

// Kept on the label while its words cross-fade.
class TextFadeState final : public QObject {
public:
    explicit TextFadeState(QWidget& view) : QObject(&view) { setObjectName(QStringLiteral("textFade")); }

    static TextFadeState* of(const QWidget& view)
    {
        return view.findChild<TextFadeState*>(QStringLiteral("textFade"), Qt::FindDirectChildrenOnly);
    }

    QPointer<ScreenSnapshot> words;
};

// Runs `follow` as the window is about to paint, after every motion has taken its step for the
// frame: an animation started now takes its first step a frame after one already running.
class BeforeEachPaint final : public QObject {
public:
    BeforeEachPaint(QWidget& owner, QWidget& window, std::function<void()> follow)
        : QObject(&owner), follow_(std::move(follow))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest) follow_();
        return false;
    }

private:
    std::function<void()> follow_;
};

// How opaque `view` is drawn: its look's opacity and those of what holds it.
double seenOpacity(const QWidget& view)
{
    double opacity = 1;
    for (const QWidget* at = &view; at; at = at->isWindow() ? nullptr : at->parentWidget())
        opacity *= motionLookOf(*at).opacity;
    return opacity;
}

} // namespace TextFadeParts

void crossFadeText(QLabel& label, const QString& text, const Animation& animation)
{
    if (label.text() == text) return;
    crossFadeWords(label, [&label, &text] { label.setText(text); }, animation);
}

namespace TextFadeParts {

void fadeWords(QWidget& view, const std::function<void()>& change, const Animation& animation, bool through)
{
    QWidget* parent = view.parentWidget();
    auto* state = TextFadeState::of(view);
    // The old words fade over the first third, the new ones over the rest: the curve takes most of
    // each fade in its first steps, so the two meet with hardly a frame between.
    Animation outgoing = animation;
    outgoing.duration /= 3;
    Animation incoming = animation;
    incoming.duration -= outgoing.duration;
    // Words changed again before the last new ones showed: the old ones fading stay the ones seen.
    if (through && state && state->words && parent && view.isVisible() && motionLookOf(view).opacity <= 0) {
        change();
        changeLookAfter(view, MotionLook{0, QPointF(), 1}, {}, incoming, outgoing.duration);
        return;
    }
    // Words changed again while they fade: the old ones fade on where they are seen, and those shown
    // meanwhile go from as much as they were seen, not from whole.
    double shownOfLast = 1;
    if (state && state->words) {
        if (!through && parent && view.isVisible() && motionLookOf(view).opacity <= 0) {
            // Not yet seen at all: the label takes the newest on the fade it has begun.
            change();
            return;
        }
        shownOfLast = std::clamp(motionLookOf(view).opacity, 0.0, 1.0);
        state->words = nullptr;
    }
    settleLook(view);
    if (!parent || !view.isVisible() || animation.duration <= 0) {
        change();
        return;
    }
    if (!state) state = new TextFadeState(view);
    state->words = fadeOutSnapshot(view, *parent, through ? outgoing : animation, ScreenSnapshot::Picture::part);
    state->words->setObjectName(QStringLiteral("fadingText"));
    // The old words fade where their label is drawn: a layout change around them makes no picture
    // of them, and as it moves or glides the label they go with it: in each frame the window paints,
    // the first of a glide included, where the glide has taken the label.
    LayoutMotion::setLeavingByItself(*state->words, true);
    ScreenSnapshot* words = state->words;
    words->setDimming(shownOfLast);
    // They stand in the label as drawn, cut at its sides as it narrows, and placed in it as it
    // places its words: a button's stay centred in its body as it widens or narrows. A label that
    // takes fewer lines leaves the old ones all their lines while they fade; one that takes more
    // keeps them where they were drawn against the edge that stays (its top as it glides, its
    // bottom where it waits by that edge).
    const QSize picture = words->pictureArea().size();
    const auto* text = qobject_cast<const QLabel*>(&view);
    const Qt::Alignment alignment = text ? text->alignment() : Qt::AlignCenter;
    // Where the words were drawn: a change being made around may have laid the view out already.
    const auto before = LayoutMotion::drawnBefore(view);
    const QRectF stood = before ? *before : QRectF(LayoutMotion::drawnAt(view), QSizeF(view.size()));
    const double stoodTop = stood.top();
    auto drop = std::make_shared<std::optional<int>>();
    // Standing still, a label's new words come in where the old ones stood, by the edge or centre
    // it sets its words against, whatever place the change gives it at once (its box taking
    // another size), and take that place as they have come: faded in there, they would be seen
    // moved as they fade.
    const bool stands = text && standsStill(animation, reducesMotion());
    const Animation coming = through ? incoming : animation;
    const double waits = through ? outgoing.duration : 0;
    auto held = std::make_shared<bool>(!stands);
    // The old words are never seen more than as they were changed: in a view that fades in
    // meanwhile (a page shown a moment before its first answer) they fade from what was seen of
    // them, not up with the view around them.
    const double seenAtChange = seenOpacity(*parent);
    const auto follow = [label = QPointer<QWidget>(&view), words, picture, alignment, stoodTop, drop, held, stood,
                         coming, waits, seenAtChange, shownOfLast](bool painting) {
        if (!label) return;
        if (const QWidget* holder = words->parentWidget()) {
            const double seen = seenOpacity(*holder);
            words->setDimming((seen > seenAtChange ? seenAtChange / seen : 1) * shownOfLast);
        }
        // Laid out as the window is about to paint the change's first frame.
        if (painting && !*held) {
            *held = true;
            const MotionLook now = motionLookOf(*label);
            const QRectF placed(LayoutMotion::drawnAt(*label) - now.offset, QSizeF(label->size()));
            const Qt::Alignment set = QStyle::visualAlignment(label->layoutDirection(), alignment);
            const QPointF off((set & Qt::AlignRight)     ? stood.right() - placed.right()
                              : (set & Qt::AlignHCenter) ? stood.center().x() - placed.center().x()
                                                         : stood.left() - placed.left(),
                              (set & Qt::AlignBottom)    ? stood.bottom() - placed.bottom()
                              : (set & Qt::AlignVCenter) ? stood.center().y() - placed.center().y()
                                                         : stood.top() - placed.top());
            // Held where what holds it would cut it, the words would not be seen whole: they take
            // their new place at once.
            const QRect heldIn(label->pos() + off.toPoint(), label->size());
            if (now.offset.isNull() && (std::abs(off.x()) >= 0.5 || std::abs(off.y()) >= 0.5) &&
                label->parentWidget()->rect().contains(heldIn)) {
                QPointer<QWidget> guarded = label;
                changeLookAfter(*label, {now.opacity, off}, {1, off}, coming, waits, [guarded] {
                    if (guarded) settleLook(*guarded);
                });
            }
        }
        const QPoint at = (QPointF(label->pos()) + motionLookOf(*label).offset).toPoint();
        const QRect drawn(at, QSize(label->width(), std::max(label->height(), picture.height())));
        if (words->geometry() != drawn) words->setGeometry(drawn);
        if (!*drop)
            *drop = std::clamp(static_cast<int>(std::lround(stoodTop - LayoutMotion::drawnAt(*label).y())), 0,
                               std::max(0, label->height() - picture.height()));
        QPoint place = QStyle::alignedRect(label->layoutDirection(), alignment, picture, QRect(QPoint(), drawn.size())).topLeft();
        place.setY(**drop);
        words->setPictureAt(place);
    };
    new BeforeEachPaint(*words, *view.window(), [follow] { follow(true); });
    QMetaObject::invokeMethod(
        words,
        [words, animation, follow] {
            follow(false);
            animate(words, animation, 0, 0, 1, [follow](double) { follow(false); });
        },
        Qt::QueuedConnection);
    change();
    if (through)
        changeLookAfter(view, MotionLook{0, QPointF(), 1}, {}, incoming, outgoing.duration);
    else
        changeLook(view, MotionLook{0, QPointF(), 1}, {}, animation);
}

} // namespace TextFadeParts

void crossFadeWords(QWidget& view, const std::function<void()>& change, const Animation& animation)
{
    TextFadeParts::fadeWords(view, change, animation, false);
}

void fadeWordsThrough(QWidget& view, const std::function<void()>& change, const Animation& animation)
{
    TextFadeParts::fadeWords(view, change, animation, true);
}

std::function<void(QWidget&, const std::function<void()>&)> crossFadingWords(const Animation& animation)
{
    return [animation](QWidget& view, const std::function<void()>& change) { crossFadeWords(view, change, animation); };
}

QWidget* fadingTextOf(const QWidget& view)
{
    const auto* state = TextFadeParts::TextFadeState::of(view);
    return state ? state->words.data() : nullptr;
}

} // namespace kestrove::app
