#pragma once

// What the arrival video plays through, seen only as far as its view needs. The real player
// decodes with Qt Multimedia in a module of its own (Kestrove/Player), opened the first time the
// video plays, so that the program never links it.

#include <QImage>
#include <QObject>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace kestrove::platform {
class LazyLibrary;
}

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

// The players over the module of that name, which is opened when the first of them plays. While
// it cannot be opened a player fails as an unreadable file does, and the log says why, once.
class ArrivalPlayers {
public:
    // The module the app ships.
    static ArrivalPlayers& standard();
    // Players over the module of that name (tests name one that is missing).
    explicit ArrivalPlayers(std::string moduleName);
    ~ArrivalPlayers();
    ArrivalPlayers(const ArrivalPlayers&) = delete;
    ArrivalPlayers& operator=(const ArrivalPlayers&) = delete;

    // A muted player for the file at `url` that plays it once and keeps its last frame; it must
    // not outlive these players.
    std::unique_ptr<ArrivalPlayer> make(const std::filesystem::path& url);

    struct Entries;
    // The module's entry points, opening it first; null while it cannot be opened.
    const Entries* entries();

private:
    std::unique_ptr<platform::LazyLibrary> module_;
    std::once_flag resolved_;
    std::unique_ptr<Entries> entries_;
};

// A player of the shipped module.
std::unique_ptr<ArrivalPlayer> makeMediaArrivalPlayer(const std::filesystem::path& url);

} // namespace kestrove::app
