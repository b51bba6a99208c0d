/*
 * Draws one attached file as a chip, either a picture preview or a symbol with a file name and
 * status line, with a round remove button over its top trailing corner. State flows one way:
 * setFile stores the file, apply derives look_ from it and pushes that look into the tooltips,
 * names, spinner and geometry, and painting reads look_ and file_. While a change in place is
 * running, fade_ also holds the former look, and both are painted at complementary opacities.
 * Layout and painting share the same measures, so a width or gap changed in one place has to
 * change in the others.
 */
#include "Kestrove/Decisions/AskFileChip.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Copy/CopyQuestions.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

constexpr int askChipRadius = 7;
constexpr int askChipSpinner = 12;
constexpr double askChipNameSize = 12.5;
constexpr double askChipStatusSize = 10.5;

// A circle of `control` with a ring of the surface and a heavy cross in the canvas colour, hit as
// a circle 24 points across.
class AskFileRemoveButton final : public QAbstractButton {
public:
    explicit AskFileRemoveButton(QWidget* parent) : QAbstractButton(parent)
    {
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
        // Reached by Tab, so that a file can be taken off from the keyboard; a click leaves the
        // focus in the question.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    // Measures from the middle of the pixel, hence the 0.5, to the centre at (12, 12). The pixel
    // (0, 12) is about 11.5 away and counts; the corner pixel (0, 0) is about 16.3 away, so a
    // click there misses the button.
    bool hitButton(const QPoint& pos) const override
    {
        const QPointF centre = QRectF(rect()).center();
        return std::hypot(pos.x() + 0.5 - centre.x(), pos.y() + 0.5 - centre.y()) <= 12;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The disc is 16 across inside the 24-point widget, so 4 points on each side take clicks
        // without being painted. Filling it with the surface colour and then a circle 2 points
        // smaller leaves the ring.
        const QRectF disc(4, 4, 16, 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(P::surface, *this));
        painter.drawEllipse(disc);
        painter.setBrush(resolve(isDown() ? P::text2 : P::lineStrong, *this));
        painter.drawEllipse(disc.adjusted(2, 2, -2, -2));
        QPen cross(resolve(P::canvas, *this), 1.6, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(cross);
        const QPointF c = disc.center();
        const double arm = 2.4;
        painter.drawLine(QPointF(c.x() - arm, c.y() - arm), QPointF(c.x() + arm, c.y() + arm));
        painter.drawLine(QPointF(c.x() - arm, c.y() + arm), QPointF(c.x() + arm, c.y() - arm));
        if (focusShown_(*this)) paintFocusMark(painter, *this, QRectF(rect()), 8);
    }
    // focusShown_ has to see the event, since paintEvent asks it whether the mark is drawn.
    void focusInEvent(QFocusEvent* event) override
    {
        focusShown_.focusIn(*event);
        QAbstractButton::focusInEvent(event);
    }

private:
    FocusShown focusShown_;
};

// The file chip's two lines, centred together in the chip's height, after the symbol.
struct AskChipLines {
    QRectF name;
    QRectF status;
};
// Text starts 32 in from the chip's left (10 + 14 + 8) and ends 12 before its right, the same sums
// bodyWidth adds up. A chip 144 wide thus leaves 100 for text. Vertically the two line heights and
// the 2 between them are centred as one block: lines of 15 and 13 make 30, which starts 5 down in
// a chip 40 high.
AskChipLines askChipLines(const QRectF& chip)
{
    const QFontMetricsF nameMetrics(systemFont(askChipNameSize));
    const QFontMetricsF statusMetrics(systemFont(askChipStatusSize, QFont::Normal, FontDesign::monospaced));
    const double left = chip.left() + 10 + 14 + 8;
    const double width = chip.right() - 12 - left;
    const double top = chip.top() + (chip.height() - (nameMetrics.height() + 2 + statusMetrics.height())) / 2;
    return {QRectF(left, top, width, nameMetrics.height()),
            QRectF(left, top + nameMetrics.height() + 2, width, statusMetrics.height())};
}

} // namespace

AskFileChip::AskFileChip(AskFile file, std::function<void()> remove, QWidget* parent)
    : QWidget(parent), file_(std::move(file))
{
    setObjectName(QStringLiteral("askFileChip"));
    remove_ = new AskFileRemoveButton(this);
    // The click only calls the callback, and an empty one does nothing; the chip neither hides nor
    // deletes itself.
    connect(remove_, &QAbstractButton::clicked, this, [remove = std::move(remove)] {
        if (remove) remove();
    });
    spinner_ = new ProgressSpinner(askChipSpinner, this);
    // The chip's name says the state; only the remove button is heard inside it.
    spinner_->saidBy(*this);
    // Comes after both children exist, because apply uses remove_ and spinner_ without checking
    // them.
    apply();
}

void AskFileChip::setFile(AskFile file)
{
    if (file == file_) return;
    // Copied before apply overwrites look_. The fade needs the look the user was seeing.
    const AskFileChipLook before = look_;
    const bool sameFace = before.picture == askFileChipLook(file).picture;
    file_ = std::move(file);
    apply();
    // A file that changes in place moves on from its old look on the release curve: the preview
    // brightens, and the overlay and the status line cross-fade.
    delete fadeChange_;
    // A change during a running fade starts afresh at level 0 from the previous file's full look,
    // not from the half-blended state. No fade runs while the chip is hidden, when it switches
    // between picture and text form, or when the new file looks the same.
    fade_.reset();
    if (!isVisible() || !sameFace || before == look_) return;
    fade_ = AskChipFade{before, 0};
    fadeChange_ = new QObject(this);
    const Animation& release = motion(Animation::quick(), reducesMotion());
    animate(fadeChange_, release, 0, 0, 1, [this](double level) {
        if (fade_) fade_->level = level;
        update();
    }, [this] {
        // With fade_ empty, painting goes back to drawing look_ alone at full strength.
        fade_.reset();
        update();
    });
}

void AskFileChip::apply()
{
    look_ = askFileChipLook(file_);
    setToolTip(qt(look_.help));
    setAccessibleName(qt(look_.accessibleName));
    // Read once, by name, with its remove button beside it.
    AccessibleActions::on(*this).group();
    remove_->setToolTip(qt(look_.removeLabel));
    remove_->setAccessibleName(qt(look_.removeLabel));
    spinner_->setVisible(file_.state == AskFile::State::uploading);
    // The size hint depends on the look, so the layout must ask again. The parts are also placed
    // right here, because a resize event comes only if the size really changes, and a new look can
    // keep the old width.
    updateGeometry();
    placeParts();
    update();
}

int AskFileChip::bodyWidth() const
{
    if (look_.picture) return pictureWidth;
    const QFontMetricsF name(systemFont(askChipNameSize));
    const QFontMetricsF status(systemFont(askChipStatusSize, QFont::Normal, FontDesign::monospaced));
    double statusWidth = status.horizontalAdvance(qt(look_.status));
    // Reserves the spinner's 12 and a gap of 5. The warning symbol takes 11 + 5 in paintStatus, so
    // the same 17 covers it too.
    if (look_.statusSpins || look_.statusWarns) statusWidth += askChipSpinner + 5;
    const double text = std::max(name.horizontalAdvance(qt(file_.filename)), statusWidth);
    // 10 leading, the symbol (14) and its gap (8), the text, 12 trailing.
    return std::min(fileMaxWidth, static_cast<int>(std::ceil(10 + 14 + 8 + text + 12)));
}

// Until the widget is given a size, width() is only Qt's default, so the width is computed from
// the content instead.
QRect AskFileChip::body() const
{
    // As wide as the chip is now: one growing to a new look draws and places its parts on the way.
    const int drawn = testAttribute(Qt::WA_Resized) ? width() - overhang : bodyWidth();
    // The chip sits below and left of an `overhang` strip that sizeHint adds on top and at the
    // right. Child widgets are clipped to their parent, so the remove button needs that room to
    // stick out.
    return QRect(0, overhang, std::max(drawn, 0), chipHeight);
}

QSize AskFileChip::sizeHint() const
{
    return QSize(bodyWidth() + overhang, chipHeight + overhang);
}

void AskFileChip::resizeEvent(QResizeEvent*)
{
    placeParts();
}

void AskFileChip::placeParts()
{
    const QRect chip = body();
    // 10 points right and up from the corner, as a 24-point button with a 16-point circle.
    remove_->move(chip.right() + 1 - 24 + 10, chip.top() - 10);
    remove_->raise();
    if (look_.picture) {
        // The spinner over "Uploading", the pair centred in the chip.
        const QFontMetricsF words(systemFont(10, QFont::Medium));
        const double pair = askChipSpinner + 3 + words.height();
        // The integer centre of an even width falls one pixel short, which the 1 makes up: at
        // width 64 the centre is 31, the spinner starts at 26 and 26 remain on its other side.
        spinner_->setGeometry(chip.center().x() - askChipSpinner / 2 + 1,
                              static_cast<int>(chip.top() + (chip.height() - pair) / 2), askChipSpinner,
                              askChipSpinner);
    } else {
        const auto status = askChipLines(chip).status;
        spinner_->setGeometry(static_cast<int>(status.left()),
                              static_cast<int>(std::lround(status.center().y() - askChipSpinner / 2.0)),
                              askChipSpinner, askChipSpinner);
    }
}

void AskFileChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF chip = body();
    QPainterPath shape;
    shape.addRoundedRect(chip, askChipRadius, askChipRadius);
    painter.fillPath(shape, resolve(P::raised, *this));

    if (look_.picture) {
        painter.save();
        painter.setClipPath(shape);
        if (file_.preview && !file_.preview->isNull()) {
            const QRectF room = chip.adjusted(5, 5, -5, -5);
            // Fits the image whole inside the room without distorting it, and enlarges small ones
            // too: 200 by 100 in a room of 50 by 50 becomes 50 by 25, then is centred.
            QSizeF shown = QSizeF(file_.preview->size()).scaled(room.size(), Qt::KeepAspectRatio);
            QRectF at(QPointF(0, 0), shown);
            at.moveCenter(room.center());
            const double from = fade_ ? fade_->was.previewOpacity : look_.previewOpacity;
            const double level = fade_ ? fade_->level : 1;
            // Moves linearly between the two opacities: from 0.4 to 1, half way gives 0.7. Without
            // a fade the level is 1 and the result is the look's own opacity.
            painter.setOpacity(from + (look_.previewOpacity - from) * level);
            painter.drawImage(at, *file_.preview);
            painter.setOpacity(1);
        }
        // The former overlay goes out as the new one comes in. setOpacity replaces the value
        // instead of multiplying it, so it is put back to 1 afterwards.
        if (fade_) {
            painter.setOpacity(1 - fade_->level);
            paintOverlay(painter, fade_->was, chip);
            painter.setOpacity(fade_->level);
        }
        paintOverlay(painter, look_, chip);
        painter.setOpacity(1);
        painter.restore();
    } else {
        drawSymbol(painter, "doc", QRectF(chip.left() + 10, chip.center().y() - 7, 14, 14), resolve(P::text2, *this));
        const auto lines = askChipLines(chip);
        const QFont nameFont = systemFont(askChipNameSize);
        painter.setFont(nameFont);
        painter.setPen(resolve(P::text1, *this));
        painter.drawText(lines.name, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(nameFont).elidedText(qt(file_.filename), Qt::ElideMiddle, lines.name.width()));
        // Only the status line fades; the name above is already drawn at full strength with the
        // current file's name.
        if (fade_) {
            painter.setOpacity(1 - fade_->level);
            paintStatus(painter, fade_->was, lines.status);
            painter.setOpacity(fade_->level);
        }
        paintStatus(painter, look_, lines.status);
        painter.setOpacity(1);
    }
    painter.setClipping(false);
    painter.setPen(QPen(resolve(P::line, *this), 1));
    painter.setBrush(Qt::NoBrush);
    // Drawn last so that the outline lies over the preview. The half-point inset keeps the 1-wide
    // pen inside the chip, and the radius shrinks by the same half to follow the fill's corner.
    painter.drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), askChipRadius - 0.5, askChipRadius - 0.5);
}

void AskFileChip::paintOverlay(QPainter& painter, const AskFileChipLook& look, const QRectF& chip) const
{
    const QColor error = resolve(P::error, *this);
    switch (look.overlay) {
    case AskFileChipLook::Overlay::progress: {
        painter.setFont(systemFont(10, QFont::Medium));
        painter.setPen(resolve(P::text1, *this));
        // Placed from the spinner, so placeParts must have run. bottom() is the last pixel inside,
        // so adding 4 leaves the gap of 3 counted there. A hidden spinner keeps its geometry, so
        // the word stays put while it fades out.
        const QRectF words(chip.left(), spinner_->geometry().bottom() + 4, chip.width(),
                           QFontMetricsF(painter.font()).height());
        painter.drawText(words, Qt::AlignHCenter | Qt::AlignTop, qt(Copy::Questions::uploading));
        break;
    }
    case AskFileChipLook::Overlay::failed: {
        painter.setFont(systemFont(10, QFont::Medium));
        const double wordsHeight = QFontMetricsF(painter.font()).height();
        const double top = chip.top() + (chip.height() - (11 + 3 + wordsHeight)) / 2;
        drawSymbol(painter, "exclamationmark.triangle", QRectF(chip.center().x() - 6, top, 12, 11), error, 1.3);
        painter.setPen(error);
        // The 14 is the symbol's height of 11 plus the gap of 3, as in the sum that centres the
        // pair.
        painter.drawText(QRectF(chip.left(), top + 14, chip.width(), wordsHeight), Qt::AlignHCenter | Qt::AlignTop,
                         qt(look.status));
        break;
    }
    case AskFileChipLook::Overlay::photo:
        drawSymbol(painter, "photo", QRectF(chip.center().x() - 8, chip.center().y() - 8, 16, 16),
                   resolve(P::text3, *this));
        break;
    case AskFileChipLook::Overlay::none: break;
    }
}

// Takes the look as an argument so that a fading status keeps its own words, colour and indent.
void AskFileChip::paintStatus(QPainter& painter, const AskFileChipLook& look, const QRectF& statusLine) const
{
    const QFont statusFont = systemFont(askChipStatusSize, QFont::Normal, FontDesign::monospaced);
    double statusLeft = statusLine.left();
    if (look.statusSpins) {
        // The spinner is a child widget that paints itself, so only its room is left here: on a
        // line starting at 32 the words start at 49, or at 48 after the warning symbol.
        statusLeft += askChipSpinner + 5;
    } else if (look.statusWarns) {
        drawSymbol(painter, "exclamationmark.triangle", QRectF(statusLeft, statusLine.center().y() - 5.5, 11, 11),
                   resolve(P::error, *this));
        statusLeft += 11 + 5;
    }
    painter.setFont(statusFont);
    painter.setPen(resolve(look.statusColour, *this));
    painter.drawText(QRectF(statusLeft, statusLine.top(), statusLine.right() - statusLeft, statusLine.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, qt(look.status));
}

} // namespace kestrove::app
