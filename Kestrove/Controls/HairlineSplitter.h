#pragma once

// A splitter whose divider is the design's hairline: one point of the line colour in the
// appearance shown, with no grip drawn on it.

#include <QSplitter>

namespace kestrove::app {

class HairlineSplitter final : public QSplitter {
public:
    explicit HairlineSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;
};

} // namespace kestrove::app
