#include "Kestrove/Recording/RecordingLook.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace kestrove::app {

RecordingCard::RecordingCard(CardLook look, QWidget* parent) : QWidget(parent), look_(std::move(look)) {}

void RecordingCard::setLook(CardLook look)
{
    if (look == look_) return;
    look_ = std::move(look);
    update();
}

void RecordingCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (look_.fill) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), look_.radius, look_.radius);
        painter.fillPath(shape, resolve(*look_.fill, *this));
    }
    if (look_.outline) {
        QPen pen(withOpacity(resolve(*look_.outline, *this), look_.outlineOpacity), 1);
        if (look_.dashed) pen.setDashPattern({look_.dash, look_.gap});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, look_.radius - 0.5, look_.radius - 0.5);
    }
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
