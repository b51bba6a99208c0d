#pragma once

// What the arrival video plays through, seen only as far as its view needs. The real player
// decodes with Qt Multimedia and lives in a library of its own, so that nothing else links it.

#include <QImage>
#include <QObject>

#include <filesystem>
#include <memory>

namespace kestrove::app {

class ArrivalPlayer : public QObject {
    Q_OBJECT

public:
    ~ArrivalPlayer() override = default;

    // False once the item was removed.
    virtual bool hasItem() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void removeItem() = 0;
    // A frame is showing.
    virtual bool readyForDisplay() const = 0;
    // The frame showing now; null before the first one.
    virtual QImage frame() const = 0;

signals:
    void playedToEnd();
    // The file could not be read, or stopped playing part-way.
    void failed();
    void frameChanged();

protected:
    ArrivalPlayer() = default;
};

// A muted player for the file at `url` that plays it once and keeps its last frame.
std::unique_ptr<ArrivalPlayer> makeMediaArrivalPlayer(const std::filesystem::path& url);

} // namespace kestrove::app
