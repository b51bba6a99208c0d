/*
 * Draws the cards and ruled boxes of the recording views and asks before a folder's Project is
 * replaced. A card hands its look to a CardLookBlend, which keeps the look being left, the look
 * being taken and the level between them. Animation steps only move the level and ask the owner to
 * redraw; paint mixes the two looks from it. A running animation has to be stopped before these
 * three are set, since its steps write the level too.
 */
#include "Kestrove/Recording/RecordingLook.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/Motion.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <utility>

namespace kestrove::app {

void CardLookBlend::take(QWidget& owner, CardLook look)
{
    stopAnimations(owner);
    leaving_.reset();
    level_ = 1;
    if (look == look_) return;
    look_ = std::move(look);
    owner.update();
}

void CardLookBlend::blendTo(QWidget& owner, CardLook look, const Animation& animation)
{
    // Asked again for the look it is already heading to, a blend runs on undisturbed.
    if (look == look_) return;
    stopAnimations(owner);
    if (leaving_ && *leaving_ == look) {
        // Turned back mid-way: the blend goes back from where it stands.
        leaving_ = std::exchange(look_, std::move(look));
        // At level 0.3 from A to B the card shows 0.7 of A. Turned back, the blend runs from B to
        // A, so the level becomes 0.7 and the picture doesn't jump.
        level_ = 1 - level_;
    } else {
        // Only two looks can be mixed, so a turn to a third starts from the nearer one: at level
        // 0.3 from A to B, a turn to C leaves from A, and at 0.5 or more from B.
        leaving_ = leaving_ && level_ < 0.5 ? *leaving_ : look_;
        look_ = std::move(look);
        level_ = 0;
    }
    QWidget* drawn = &owner;
    animate(
        &owner, animation, 0, level_, 1,
        [this, drawn](double level) {
            level_ = level;
            drawn->update();
        },
        [this, drawn] {
            leaving_.reset();
            drawn->update();
        });
}

void CardLookBlend::paint(QPainter& painter, const QWidget& owner) const
{
    const auto fillOf = [&owner](const CardLook& look) {
        return look.fill ? resolve(*look.fill, owner) : QColor(Qt::transparent);
    };
    const auto outlineOf = [&owner](const CardLook& look) {
        return look.outline ? withOpacity(resolve(*look.outline, owner), look.outlineOpacity) : QColor(Qt::transparent);
    };
    const CardLook& from = leaving_.value_or(look_);
    const double level = leaving_ ? level_ : 1;
    const QRectF area(owner.rect());
    if (from.fill || look_.fill) {
        // Colours and dash gaps blend, but the radius is the new look's from the first frame.
        QPainterPath shape;
        shape.addRoundedRect(area, look_.radius, look_.radius);
        painter.fillPath(shape, mixedColour(fillOf(from), fillOf(look_), level));
    }
    if (!from.outline && !look_.outline) return;
    const QColor outline = mixedColour(outlineOf(from), outlineOf(look_), level);
    // Moved in by half the pen's width, so that the line lies wholly inside the card.
    const QRectF edge = area.adjusted(0.5, 0.5, -0.5, -0.5);
    const double corner = look_.radius - 0.5;
    // A dashed outline and a solid one blend as dashes whose gaps fill in.
    const CardLook& dashed = look_.dashed ? look_ : from;
    // How strongly the gaps are inked: 0 leaves plain dashes, 1 gives a solid line. From solid to
    // dashed at level 0.25 they still have 0.75; between two dashed looks they stay open.
    const double gapsShown = look_.dashed ? (from.dashed ? 0 : 1 - level) : (from.dashed ? level : 1);
    QPen pen(outline, 1);
    if (gapsShown < 1) pen.setDashPattern({dashed.dash, dashed.gap});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(edge, corner, corner);
    if (gapsShown > 0 && gapsShown < 1) {
        QPen gaps(withOpacity(outline, gapsShown), 1);
        // Dash and gap trade places and the pattern starts past its first stroke. With a dash of 4
        // and a gap of 3, the first pass inks 0 to 4 and this one 4 to 7.
        gaps.setDashPattern({dashed.gap, dashed.dash});
        gaps.setDashOffset(dashed.gap);
        painter.setPen(gaps);
        painter.drawRoundedRect(edge, corner, corner);
    }
}

RecordingCard::RecordingCard(CardLook look, QWidget* parent) : QWidget(parent), blend_(std::move(look)) {}

void RecordingCard::setLook(CardLook look)
{
    blend_.take(*this, std::move(look));
}

void RecordingCard::setLook(CardLook look, const Animation& animation)
{
    blend_.blendTo(*this, std::move(look), animation);
}

void RecordingCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    blend_.paint(painter, *this);
}

RuledBox::RuledBox(QWidget* parent, bool bottomToo) : QWidget(parent), bottomToo_(bottomToo) {}

void RuledBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor rule = resolve(RecordingColor::rule, *this);
    painter.fillRect(QRectF(0, 0, width(), 1), rule);
    if (bottomToo_) painter.fillRect(QRectF(0, height() - 1, width(), 1), rule);
}

void askToReplaceProject(QWidget* parent, const std::string& namedKey, const std::string& projectKey,
                         std::function<void()> replace)
{
    namespace First = Copy::Setup::FirstProject;
    auto* sheet = showConfirmationSheet(parent, std::string(First::replaceProjectQuestion),
                                        First::replaceProjectDetail(namedKey, projectKey),
                                        SheetChoice{std::string(First::replace), false, "Cancel"});
    // The answer comes through the sheet's signal, so whatever `replace` refers to must still
    // exist when the sheet is answered.
    QObject::connect(sheet, &QDialog::finished, sheet, [replace = std::move(replace)](int result) {
        if (result == QDialog::Accepted && replace) replace();
    });
}

} // namespace kestrove::app
