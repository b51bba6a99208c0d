#include "Kestrove/Controls/HairlineSplitter.h"

#include "Kestrove/Platform/AccessibleActions.h"

#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>
#include <QSplitterHandle>

namespace kestrove::app {
namespace {

class HairlineHandle final : public QSplitterHandle {
public:
    HairlineHandle(Qt::Orientation orientation, QSplitter* parent) : QSplitterHandle(orientation, parent)
    {
        // Only a pointer drags it; to a screen reader it is the line between two panes.
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The handle is wider than its line, to be easier to catch: the line is its contents.
        QPainter(this).fillRect(contentsRect(), resolve(Tokens::Palette::line, *this));
    }
};

} // namespace

HairlineSplitter::HairlineSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent)
{
    setHandleWidth(1);
}

QSplitterHandle* HairlineSplitter::createHandle()
{
    return new HairlineHandle(orientation(), this);
}

} // namespace kestrove::app
