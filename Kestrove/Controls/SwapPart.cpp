#include "Kestrove/Controls/SwapPart.h"

#include "Kestrove/Controls/Motion.h"

#include <QLayout>
#include <QWidget>

namespace kestrove::app {

void changePart(const QWidget& row, QWidget* part, const Animation* crossFade, const std::function<QWidget*()>& change)
{
    // The picture is taken before the part goes; the row may take its place at once after.
    const bool seen = crossFade && row.isVisible();
    if (seen && part) fadeOutWhereItStood(*part, QSizeF(0, 0), *crossFade);
    QWidget* next = change();
    if (seen && next) ShiftFade{}.insert(*next, *crossFade);
}

void swapPart(QLayout& layout, QWidget*& part, QWidget* next, const Animation* crossFade)
{
    const bool staysHidden = next->isHidden() && next->testAttribute(Qt::WA_WState_ExplicitShowHide);
    QWidget* row = layout.parentWidget();
    const auto swap = [&]() -> QWidget* {
        delete layout.replaceWidget(part, next);
        part->hide();
        part->deleteLater();
        part = next;
        if (staysHidden) return nullptr;
        part->show();
        return part;
    };
    if (row)
        changePart(*row, part, crossFade, swap);
    else
        swap();
}

} // namespace kestrove::app
