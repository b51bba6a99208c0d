/*
 * Draws the in-flight card as a face button over one of two lower parts, an activity bar or a
 * review link, and moves it between them. inFlightCardContent turns a source and a count into what
 * is shown, and content_ keeps the result last applied. setProposals and takeSource compute the
 * next content and compare it with content_, the first changing the card at once, the second on an
 * animation. showLook builds the lower part from content_, so content_ has to be set before it
 * runs. paintEvent mixes fill and edge by signal_, which runs from 0 (reading) to 1 (review).
 */
#include "Kestrove/Knowledge/InFlightSourceCard.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Controls/ActivityBar.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Knowledge/SourceButton.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleLink.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

constexpr double reviewArrowSize = 9.5;
constexpr int reviewArrowSpacing = 5;
constexpr double signalEdgeOpacity = 0.35;

// Shared by sizeHint and paintEvent: the link's width is right only while both measure the words
// in the same font.
QFont reviewFont() { return systemFont(12, QFont::DemiBold); }

ThemedColor statusColour(bool reading) { return reading ? P::text3 : P::text2; }

// "Review <n> proposals →" in the signal colour.
class ReviewLink final : public QAbstractButton {
public:
    ReviewLink(const std::string& label, QWidget* parent) : QAbstractButton(parent)
    {
        new FocusMarkOver(*this, 4);
        setObjectName(QStringLiteral("reviewProposals"));
        setLiteralText(*this, qt(label));
        setAccessibleName(text());
        // It opens the proposals' page.
        readAsLink(*this);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // Rounds up to whole pixels, so the widget can be a fraction wider than its words and arrow
    // need; paintEvent takes that fraction off again when it places the arrow.
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(reviewFont());
        const double width = metrics.horizontalAdvance(text()) + reviewArrowSpacing + reviewArrowSize;
        return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(metrics.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = resolve(P::accentInk, *this);
        const QFont font = reviewFont();
        const QFontMetricsF metrics(font);
        const double words = metrics.horizontalAdvance(text());
        painter.setFont(font);
        painter.setPen(ink);
        // The arrow keeps to the trailing edge, gliding with the width new words take; the words
        // show as far as it lets them.
        const double natural = words + reviewArrowSpacing + reviewArrowSize;
        // The rounding slack is subtracted so that the arrow stands exactly one spacing after the
        // words at rest. With words 120.3 wide, natural is 134.8 and the hint 135, so the arrow
        // starts at 135 - 0.2 - 9.5 = 125.3, which is 120.3 + 5. The floor of 0 covers a widget
        // narrower than its arrow.
        const double arrowAt = std::max(0.0, width() - (std::ceil(natural) - natural) - reviewArrowSize);
        const double room = std::max(0.0, arrowAt - reviewArrowSpacing);
        // The text rectangle is what cuts the words short while the link is narrower than they
        // need; the extra pixel keeps rounding from clipping the last letter.
        painter.drawText(QRectF(0, 0, std::min(words + 1, room + 1), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        const QRectF arrow(arrowAt, (height() - reviewArrowSize) / 2, reviewArrowSize, reviewArrowSize);
        drawSymbol(painter, "arrow.right", arrow, ink, 1.6);
    }
};

} // namespace

// content_ is computed from source_, not from the parameter, which has been moved from by then.
// This relies on source_ being declared before content_ in the class.
InFlightSourceCard::InFlightSourceCard(KnowledgeSource source, int proposals, std::function<void()> open,
                                       std::function<void()> review, QWidget* parent)
    : QWidget(parent)
    , source_(std::move(source))
    , content_(inFlightCardContent(source_, proposals))
    , review_(std::move(review))
{
    setObjectName(QStringLiteral("inFlightSourceCard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(spacing);
    face_ = new SourceButton(content_.badge, content_.title, false, content_.status, statusColour(content_.reading),
                             QMargins(), this);
    face_->setObjectName(QStringLiteral("inFlightOpen"));
    face_->setAccessibleName(qt(content_.title));
    // While it is read, the bar under it moves: a screen reader says that work goes on.
    AccessibleActions::on(*face_).busyWhile([this] { return content_.reading; });
    // An empty callback is allowed and makes the click do nothing; the review link treats review_
    // the same way.
    connect(face_, &QAbstractButton::clicked, this, [open = std::move(open)] {
        if (open) open();
    });
    column->addWidget(face_);
    // Starts at the end that fits the first look, so a new card does not fade in from the other
    // one.
    signal_ = content_.reading ? 0 : 1;
    signalFade_ = new QObject(this);
    showLook();
}

QAbstractButton* InFlightSourceCard::openButton() const noexcept { return face_; }

// The button is deleted and made anew by showLook, so a pointer taken here does not outlive the
// next change of look.
QAbstractButton* InFlightSourceCard::reviewButton() const noexcept { return reviewButton_; }

// Applies the count without any animation. The lower part is rebuilt even when just the number
// changed, say from 2 proposals to 3, which replaces the review link.
void InFlightSourceCard::setProposals(int proposals)
{
    InFlightCardContent next = inFlightCardContent(source_, proposals);
    if (next == content_) return;
    const bool wasReading = content_.reading;
    content_ = std::move(next);
    face_->setDetail(content_.status, statusColour(content_.reading));
    // Told after content_ has changed, because the busyWhile callback reads content_.reading when
    // it is called.
    if (wasReading != content_.reading) AccessibleActions::busyChanged(*face_);
    // A fade begun by takeSource would go on writing signal_ and overwrite the value set next.
    stopAnimations(*signalFade_);
    signal_ = content_.reading ? 0 : 1;
    showLook();
    update();
}

// The badge and title are compared before anything is stored, so on false the card still holds its
// old source and content. On true source_ is the new record, even where nothing visible changed.
bool InFlightSourceCard::takeSource(KnowledgeSource source, int proposals, const Animation& animation)
{
    InFlightCardContent next = inFlightCardContent(source, proposals);
    if (next.badge != content_.badge || next.title != content_.title) return false;
    source_ = std::move(source);
    if (next == content_) return true;
    // Keeps the old content for the comparisons below while content_ already holds the new one,
    // which the callbacks and showLook read.
    const InFlightCardContent before = std::exchange(content_, std::move(next));
    if (before.status != content_.status || before.reading != content_.reading)
        crossFadeWords(*face_->detail(), [this] { face_->setDetail(content_.status, statusColour(content_.reading)); },
                       animation);
    if (before.reading != content_.reading) {
        AccessibleActions::busyChanged(*face_);
        // The fill and the edge fade into the other look with the words.
        stopAnimations(*signalFade_);
        // Starts from the present signal_, not from 0 or 1: a change that comes while an earlier
        // fade stands at 0.4 goes on from 0.4 without a jump.
        animate(signalFade_, animation, 0, signal_, content_.reading ? 0 : 1, [this](double level) {
            signal_ = level;
            update();
        });
        // Has to come before showLook, which deletes the widget that is leaving. progress_ is set
        // in the reading look and reviewRow_ in the other, so this picks whichever is there.
        if (QWidget* going = progress_ ? static_cast<QWidget*>(progress_) : reviewRow_)
            fadeOutWhereItStood(*going, {}, animation, this);
        showLook();
        if (QWidget* coming = progress_ ? static_cast<QWidget*>(progress_) : reviewRow_) {
            // A child made under a parent that is already visible starts out hidden, so it is
            // shown before its fade begins.
            coming->show();
            ShiftFade{}.insert(*coming, animation);
        }
    } else if (reviewButton_ && before.reviewLabel != content_.reviewLabel) {
        // Reached when the look stays but the count in the label changes; the link is kept and
        // takes new words. reviewMotion_ is set wherever reviewButton_ is, since showLook makes
        // and clears both together.
        QAbstractButton& link = *reviewButton_;
        // The link takes the new words' width on the same curve, its arrow gliding with its edge.
        reviewMotion_->play(animation, [&] {
            crossFadeWords(link, [&] {
                setLiteralText(link, qt(content_.reviewLabel.value_or(std::string())));
                link.setAccessibleName(link.text());
                // The size hint depends on the text, so the layout has to be told to ask for it
                // again.
                link.updateGeometry();
            }, animation);
        });
    }
    update();
    return true;
}

// Tears down the lower part and builds the one content_ calls for, leaving either progress_ or the
// three review pointers set and the rest null. The link is a child of reviewRow_ and goes with it,
// so its pointer is cleared as well.
void InFlightSourceCard::showLook()
{
    delete reviewRow_;
    reviewRow_ = nullptr;
    reviewButton_ = nullptr;
    reviewMotion_ = nullptr;
    delete progress_;
    progress_ = nullptr;
    // The cast holds because the constructor installs a QVBoxLayout. The face was added there
    // first, so what is added here lands under it.
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (content_.reading) {
        progress_ = new ActivityBar(P::text2, this);
        progress_->setObjectName(QStringLiteral("readingProgress"));
        column->addWidget(progress_);
        return;
    }
    reviewRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(reviewRow_);
    row->setContentsMargins(reviewIndent, 0, 0, 0);
    row->setSpacing(0);
    auto* link = new ReviewLink(content_.reviewLabel.value_or(std::string()), reviewRow_);
    connect(link, &QAbstractButton::clicked, this, [this] {
        if (review_) review_();
    });
    row->addWidget(link);
    // Takes up the rest of the row, so the fixed-width link stays at the leading edge.
    row->addStretch(1);
    reviewButton_ = link;
    LayoutMotion::setSizeFollows(*link);
    reviewMotion_ = new LayoutMotion(*reviewRow_);
    column->addWidget(reviewRow_);
}

void InFlightSourceCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The reading look at 0, the signal's at 1, mixed on the way as they are seen over what is
    // behind the card (premultiplied), so that the fade goes one way.
    const auto shown = [this](const ThemedColor& reading, const ThemedColor& signal) {
        const QColor from = resolve(reading, *this);
        const QColor to = resolve(signal, *this);
        const auto mixed = [this](double one, double other) { return one + (other - one) * signal_; };
        const double alpha = mixed(from.alphaF(), to.alphaF());
        const auto channel = [&](double one, double other) {
            // Weighs each colour by its own alpha, then divides by the mixed alpha. Halfway
            // between red 1.0 at alpha 1 and red 0 at alpha 0.2, alpha is 0.6 and red 0.5 / 0.6,
            // about 0.83. A fully transparent mix has no colour to recover and would divide by
            // zero; the clamp catches rounding past 1.
            return alpha > 0 ? std::clamp(mixed(one * from.alphaF(), other * to.alphaF()) / alpha, 0.0, 1.0) : 0.0;
        };
        const RGBA both(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                        channel(from.blueF(), to.blueF()), alpha);
        // Both colours were already resolved for the current appearance, so the light and dark
        // values are the same.
        return ThemedColor(both, both);
    };
    paintRoundedBody(painter, QRectF(rect()), radius, *this, shown(P::surface, P::accentWash),
                     shown(P::line, withOpacity(P::accent, signalEdgeOpacity)), 1);
}

} // namespace kestrove::app
