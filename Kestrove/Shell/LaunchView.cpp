#include "Kestrove/Shell/LaunchView.h"

#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Shell/BrandMarks.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {
namespace {

// Blank tiles waiting for their letters; the split-flap display takes their place once it exists.
class LoadingTiles final : public QWidget {
public:
    explicit LoadingTiles(QWidget* parent) : QWidget(parent)
    {
        setAccessibleName(QStringLiteral("Loading your workspace"));
        setFixedSize(sizeHint());
    }

    QSize sizeHint() const override
    {
        return {LaunchView::tileCount * tileWidth + (LaunchView::tileCount - 1) * gap, tileHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(resolve(Tokens::Palette::line, *this), 1));
        painter.setBrush(resolve(Tokens::Palette::surface, *this));
        for (int tile = 0; tile < LaunchView::tileCount; ++tile) {
            const QRectF frame(tile * (tileWidth + gap) + 0.5, 0.5, tileWidth - 1, tileHeight - 1);
            painter.drawRoundedRect(frame, radius, radius);
        }
    }

private:
    static constexpr int tileWidth = 20;
    static constexpr int tileHeight = 28;
    static constexpr int gap = 3;
    static constexpr qreal radius = 3;
};

} // namespace

LaunchView::LaunchView(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(22);
    column->addStretch();
    column->addWidget(new KBullet(64, std::nullopt, this), 0, Qt::AlignHCenter);
    column->addWidget(new LoadingTiles(this), 0, Qt::AlignHCenter);
    column->addStretch();
}

LaunchView::~LaunchView() = default;

} // namespace kestrove::app
