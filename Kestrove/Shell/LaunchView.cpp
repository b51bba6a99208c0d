/*
 * Lays out the whole launch screen in the constructor; nothing here updates it afterwards, and
 * both children belong to the view.
 */
#include "Kestrove/Shell/LaunchView.h"

#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Look/BrandMarks.h"

#include <QVBoxLayout>

namespace kestrove::app {

LaunchView::LaunchView(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(22);
    // This stretch and the one at the end share the spare height equally, which keeps the bullet
    // and the tiles centred at any window height.
    column->addStretch();
    auto* bullet = new KBullet(64, std::nullopt, this);
    // The brand bullet moves from here to its place on the next screen.
    bullet->setObjectName(QStringLiteral("brandBullet"));
    column->addWidget(bullet, 0, Qt::AlignHCenter);
    FlapDisplayContent tiles;
    tiles.length = tileCount;
    tiles.size = FlapSize::small;
    tiles.loading = true;
    tiles.label = "Loading your workspace";
    auto* display = new FlapDisplay(std::move(tiles), this);
    display->setObjectName(QStringLiteral("loadingTiles"));
    column->addWidget(display, 0, Qt::AlignHCenter);
    column->addStretch();
}

LaunchView::~LaunchView() = default;

} // namespace kestrove::app
