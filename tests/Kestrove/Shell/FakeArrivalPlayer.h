#pragma once

#include "Kestrove/Shell/ArrivalPlayer.h"

#include <QColor>
#include <QImage>

namespace kestrove::test {

// A player that plays nothing: the test says when a frame shows, the clip ends or fails.
class FakeArrivalPlayer final : public app::ArrivalPlayer {
public:
    bool hasItem() const override { return item; }
    void play() override { ++plays; }
    void pause() override { ++pauses; }
    void removeItem() override { item = false; }
    bool readyForDisplay() const override { return !picture.isNull(); }
    QImage frame() const override { return picture; }

    void showFrame()
    {
        picture = QImage(16, 9, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        emit frameChanged();
    }
    void end() { emit playedToEnd(); }
    void fail() { emit failed(); }

    bool item = true;
    int plays = 0;
    int pauses = 0;
    QImage picture;
};

} // namespace kestrove::test
