/*
 * Turns a capture into a plain content value and shows that value as a card with a key, number
 * cells, a title and a block for a failure. The constructor derives the content first, builds the
 * widgets from it and sets the failure block without animation. Later states come in through
 * setCapture, which derives the content again, stops if nothing differs, and otherwise updates the
 * display, the spoken name and, for a changed failure, the block. showFailure reads content_
 * rather than taking the failure as an argument, so content_ has to be up to date before it is
 * called.
 */
#include "Kestrove/Board/CaptureCard.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Board/BoardCardSlot.h"
#include "Kestrove/Views/CardMarkers.h"
#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/Tones.h"
#include "KestroveKit/Copy/CopyCapture.h"
#include "KestroveKit/Design/Tokens.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace kestrove::app {

namespace {
namespace P = Tokens::Palette;
// Beside the frame, as a Task card's in its slot.
constexpr int frameSide = BoardCardSlot::sideRoom + TaskCard::marginX;
} // namespace

// Works only from its arguments, so two results can be compared to tell whether the card has
// anything new to show. Without a failure, `failure` stays empty and `offersRetry` keeps its
// default of false.
CaptureCardContent captureCardContent(const Capture& capture, const std::string& projectKey, int digits)
{
    CaptureCardContent content;
    content.keyText = projectKey + "-";
    if (const auto* arrived = capture.arrivedTask()) content.number = std::to_string(arrived->number);
    // The wider of the board's digits and the number itself, so a long number is not cut: 3 digits
    // with "1204" gives 4 cells, with "57" gives 3. A negative `digits` is raised to 0 before the
    // cast, which would otherwise wrap it to a huge size.
    content.cells = std::max<std::size_t>(static_cast<std::size_t>(std::max(digits, 0)),
                                          content.number ? content.number->size() : 0);
    content.dimmed = !content.number;
    content.title = capture.task.title;
    content.displayLabel = Copy::Capture::beingCaptured(content.title);
    if (const auto* failure = capture.failure()) {
        content.failure = failure->message();
        content.offersRetry = failure->isConnectionProblem();
        content.spoken = Copy::Capture::notCapturedLine(content.title, *content.failure);
    } else {
        content.spoken = content.displayLabel;
    }
    return content;
}

namespace {

// Used for both building and updating the display, so the two cannot drift apart. A number still
// on its way becomes an empty value while the length keeps its cells.
FlapDisplayContent captureDisplayContent(const CaptureCardContent& content)
{
    FlapDisplayContent display;
    display.value = content.number.value_or("");
    display.length = content.cells;
    display.zeroPad = false;
    display.size = FlapSize::card;
    display.dimmed = content.dimmed;
    display.label = content.displayLabel;
    return display;
}

} // namespace

// content_ is worked out from the members projectKey_ and digits_, not from the parameters, as
// projectKey has already been moved from. This relies on both being declared before content_ in
// the class.
CaptureCard::CaptureCard(const Capture& capture, std::string projectKey, int digits, std::function<void()> retry,
                         std::function<void()> edit, QWidget* parent)
    : QWidget(parent), projectKey_(std::move(projectKey)), digits_(digits), retry_(std::move(retry)),
      edit_(std::move(edit)), content_(captureCardContent(capture, projectKey_, digits_))
{
    auto* column = new QVBoxLayout(this);
    // The same room around the frame as a Task card's in its slot, so the two line up in a column.
    column->setContentsMargins(frameSide + 12, TaskCard::marginTop + 12, frameSide + 12, TaskCard::marginBottom + 12);
    column->setSpacing(6);

    auto* numberRow = new QWidget(this);
    auto* numbers = new QHBoxLayout(numberRow);
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->setSpacing(2);
    numberRow->setFixedHeight(18);
    auto* key = new ThemedLabel(qt(content_.keyText), P::text3, numberRow);
    key->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
    key->setContentsMargins(0, 0, 3, 0);
    numbers->addWidget(key, 0, Qt::AlignVCenter);
    display_ = new FlapDisplay(captureDisplayContent(content_), numberRow);
    numbers->addWidget(display_, 0, Qt::AlignVCenter);
    numbers->addStretch(1);
    column->addWidget(numberRow);

    auto* title = new ThemedLabel(qt(content_.title), P::text1, this);
    title->setFont(systemFont(13, QFont::Medium));
    title->setWordWrap(true);
    // Room for three lines, rounded up so that a fractional line spacing does not shave the last
    // one: 15.6 a line makes 46.8, hence 47.
    title->setMaximumHeight(static_cast<int>(std::ceil(QFontMetricsF(title->font()).lineSpacing() * 3)));
    column->addWidget(title);

    failureBlock_ = new QWidget(this);
    auto* failure = new QVBoxLayout(failureBlock_);
    failure->setContentsMargins(0, 2, 0, 0);
    failure->setSpacing(10);
    auto* reason = new QWidget(failureBlock_);
    auto* reasonRow = new QHBoxLayout(reason);
    reasonRow->setContentsMargins(0, 0, 0, 0);
    reasonRow->setSpacing(6);
    reasonRow->addWidget(new MarkRow({MarkPiece::symbol("exclamationmark.circle", 11, toneColor(Tone::error)),
                                      MarkPiece::text(std::string(Copy::Capture::notCaptured),
                                                      systemFont(12, QFont::DemiBold), toneColor(Tone::error))},
                                     6, 0, reason),
                         0, Qt::AlignTop);
    // Starts empty. showFailure finds this label by its object name to fill it, so the name has to
    // stay the same in both places; a mismatch would compile and leave the reason blank.
    auto* message = new ThemedLabel(QString(), P::text3, reason);
    message->setObjectName(QStringLiteral("captureFailureMessage"));
    message->setFont(systemFont(12));
    message->setWordWrap(true);
    message->setMaximumHeight(static_cast<int>(std::ceil(QFontMetricsF(message->font()).lineSpacing() * 2)));
    reasonRow->addWidget(message, 1, Qt::AlignTop);
    failure->addWidget(reason);
    auto* buttons = new QWidget(failureBlock_);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(6);
    auto* retryButton = new StyledButton(SecondaryButtonStyle{ControlSize::small, false}, buttons);
    retryButton->setText(qt(Copy::Capture::retry));
    connect(retryButton, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a card given no handler ignores the press.
        if (retry_) retry_();
    });
    retryButton_ = retryButton;
    auto* editButton = new StyledButton(GhostButtonStyle{ControlSize::small}, buttons);
    editButton->setText(qt(Copy::Capture::edit));
    connect(editButton, &QPushButton::clicked, this, [this] {
        if (edit_) edit_();
    });
    editButton_ = editButton;
    buttonRow->addWidget(retryButton);
    buttonRow->addWidget(editButton);
    buttonRow->addStretch(1);
    failure->addWidget(buttons);
    column->addWidget(failureBlock_);
    // The failure's room opens and closes on the change's curve, the card's frame and what stands
    // below it in the column following, while the block fades in and out.
    motion_ = new LayoutMotion(*this, {2});
    // Has to come after motion_ is created, since showFailure plays through it. A card made for a
    // capture that has already failed gets its block here, with no animation.
    showFailure(false);
    setAccessibleName(spokenName());
    // A group named by what it shows: its words are said in its name, its buttons stay its own.
    AccessibleActions::on(*this).group({numberRow, title, reason});
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

// With the project key "AB" and number 12 the lead is "AB-12"; without a number the last character
// of "AB-" is dropped, leaving "AB". The hyphen is appended even to an empty project key, so
// size() - 1 cannot wrap.
QString CaptureCard::spokenName() const
{
    // The key and number it shows lead what it says: the key alone while the number is on its way.
    const std::string shown = content_.number ? content_.keyText + *content_.number
                                              : content_.keyText.substr(0, content_.keyText.size() - 1);
    return joinSpoken({qt(shown), qt(content_.spoken)}, QStringLiteral(", "));
}

void CaptureCard::setCapture(const Capture& capture)
{
    const auto next = captureCardContent(capture, projectKey_, digits_);
    // An unchanged state leaves the widgets, the accessible name and any running motion alone.
    if (next == content_) return;
    // Compared before content_ is overwritten, as the old message is gone afterwards. A number
    // arriving with no change of failure therefore never plays the block's motion.
    const bool failureChanged = next.failure != content_.failure;
    content_ = next;
    display_->setContent(captureDisplayContent(content_));
    setAccessibleName(spokenName());
    if (failureChanged) showFailure(true);
}

void CaptureCard::showFailure(bool animated)
{
    motion_->play(
        Animation::quick(),
        [this, animated] {
            // A press of "Retry" takes the button away: the keyboard stays on the card, which is
            // heard saying the capture is on its way, rather than jumping to whatever comes next.
            QWidget* keyboard = QApplication::focusWidget();
            const bool blockGoes = !content_.failure;
            const bool retryGoes = !blockGoes && !content_.offersRetry;
            // Focus is moved before anything is hidden, because Qt passes the focus on by itself
            // when the focused widget disappears. Focus outside the block, or on "Edit" while only
            // "Retry" goes, is left where it is.
            if (keyboard && failureBlock_->isAncestorOf(keyboard) &&
                (blockGoes || (retryGoes && keyboard == retryButton_))) {
                // If the whole block goes, the card itself takes the focus; if only "Retry" goes,
                // "Edit" is still there to take it.
                if (blockGoes)
                    setFocus(movedFocusReason());
                else
                    editButton_->setFocus(movedFocusReason());
            }
            // Without a failure the label keeps its last message, so the block still has its words
            // while it fades out.
            if (content_.failure) {
                // A first failure finds the block hidden and sets its text directly, as there is
                // no shown reason to fade from.
                if (auto* message = failureBlock_->findChild<ThemedLabel*>(QStringLiteral("captureFailureMessage"))) {
                    // One failure after another: the new reason cross-fades from the one shown.
                    if (animated && failureBlock_->isVisible())
                        crossFadeText(*message, qt(*content_.failure), motion(Animation::quick(), reducesMotion()));
                    else
                        message->setText(qt(*content_.failure));
                }
                retryButton_->setVisible(content_.offersRetry);
            }
            failureBlock_->setVisible(content_.failure.has_value());
        },
        animated);
}

void CaptureCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The same outer margins as the constructor's column, less its 12 of inner padding. Changing
    // one without the other would shift the contents within the frame.
    const QRectF frame =
        QRectF(rect()).adjusted(frameSide, TaskCard::marginTop, -frameSide, -TaskCard::marginBottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 10));
    // A faint shadow, one pixel lower than the frame. The surface painted next covers all but its
    // lower edge, so the order of the two matters.
    painter.drawRoundedRect(frame.translated(0, 1), 10, 10);
    painter.setBrush(resolve(P::surface, *this));
    painter.drawRoundedRect(frame, 10, 10);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(resolve(P::lineSoft, *this), 1));
    // A pen is centred on its path, so half a pixel inwards keeps the whole line inside the frame:
    // a left edge at 20 is stroked from 20 to 21. The radius shrinks by the same half to stay
    // parallel to the surface's corner.
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
}

} // namespace kestrove::app
