#include "Kestrove/Recording/RecordingLook.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/Motion.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace kestrove::app {

RecordingCard::RecordingCard(CardLook look, QWidget* parent) : QWidget(parent), look_(std::move(look)) {}

void RecordingCard::setLook(CardLook look)
{
    stopAnimations(*this);
    fading_.reset();
    shown_ = 1;
    if (look == look_) return;
    look_ = std::move(look);
    update();
}

void RecordingCard::setLook(CardLook look, const Animation& animation)
{
    if (look == look_) return;
    stopAnimations(*this);
    // Turned back mid-way, the look that was going comes back from where it stands.
    double from = 0;
    if (fading_ && *fading_ == look) from = 1 - shown_;
    else if (fading_ && shown_ < 0.5) look_ = *fading_;
    fading_ = std::move(look_);
    look_ = std::move(look);
    shown_ = from;
    animate(
        this, motion(animation, reducesMotion()), 0, from, 1,
        [this](double shown) {
            shown_ = shown;
            update();
        },
        [this] {
            fading_.reset();
            update();
        });
}

void RecordingCard::paintLook(QPainter& painter, const CardLook& look, double opacity)
{
    if (opacity <= 0) return;
    painter.setOpacity(opacity);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (look.fill) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), look.radius, look.radius);
        painter.fillPath(shape, resolve(*look.fill, *this));
    }
    if (look.outline) {
        QPen pen(withOpacity(resolve(*look.outline, *this), look.outlineOpacity), 1);
        if (look.dashed) pen.setDashPattern({look.dash, look.gap});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, look.radius - 0.5, look.radius - 0.5);
    }
}

void RecordingCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (fading_) paintLook(painter, *fading_, 1 - shown_);
    paintLook(painter, look_, fading_ ? shown_ : 1);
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
    QObject::connect(sheet, &QDialog::finished, sheet, [replace = std::move(replace)](int result) {
        if (result == QDialog::Accepted && replace) replace();
    });
}

} // namespace kestrove::app
