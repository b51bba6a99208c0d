#include "Kestrove/Controls/HairlineSplitter.h"

#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>
#include <QSplitterHandle>

namespace kestrove::app {
namespace {

class HairlineHandle final : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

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
