#include "Kestrove/History/QuietLine.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kestrove::app {

namespace {

constexpr double quietRingSide = 11;
constexpr double quietRingLine = 1.5;

// An 11-point ring stroked inside its bounds in short dashes, centred in its column.
class QuietRing final : public QWidget {
public:
    explicit QuietRing(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("quietRing"));
        setFixedSize(22, 18);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(resolve(Tokens::Palette::lineStrong, *this), quietRingLine);
        // Qt counts dashes in pen widths.
        pen.setDashPattern({2.5 / quietRingLine, 2.0 / quietRingLine});
        pen.setMiterLimit(10);
        painter.setPen(pen);
        const double inset = quietRingLine / 2;
        const QRectF bounds((width() - quietRingSide) / 2, (height() - quietRingSide) / 2, quietRingSide, quietRingSide);
        painter.drawEllipse(bounds.adjusted(inset, inset, -inset, -inset));
    }
};

} // namespace

QuietLine::QuietLine(std::string text, Mark mark, QWidget* parent) : QWidget(parent), text_(std::move(text))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    label_ = new ThemedLabel(qt(text_), Tokens::Palette::text3, this);
    label_->setFont(systemFont(12.5));
    label_->setWordWrap(true);
    if (mark == Mark::ring) {
        row->setSpacing(12);
        row->addWidget(new QuietRing(this), 0, Qt::AlignVCenter);
        row->addWidget(label_, 1, Qt::AlignVCenter);
    } else {
        row->setSpacing(8);
        auto* symbol = new SymbolView("circle.dashed", 12, Tokens::Palette::text3, this);
        // The symbol sits on the first line of the text, not in the middle of a wrapped block.
        row->addWidget(symbol, 0, Qt::AlignTop);
        row->addWidget(label_, 1);
        symbol->setContentsMargins(0, 2, 0, 0);
    }
    setAccessibleName(qt(text_));
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

void QuietLine::setText(std::string text)
{
    if (text == text_) return;
    text_ = std::move(text);
    label_->setText(qt(text_));
    setAccessibleName(qt(text_));
}

} // namespace kestrove::app
