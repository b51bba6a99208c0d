#include "Kestrove/Controls/GhostButtonStandIn.h"

#include <QPushButton>

namespace kestrove::app {

QPushButton* smallGhostButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    button->setFont(font);
    return button;
}

} // namespace kestrove::app
