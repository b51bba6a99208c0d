#include "Kestrove/Shell/ArrivalPlayer.h"

#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace kestrove::app {
namespace {

// No audio output is given, so the clip plays muted; frames arrive through a sink and are drawn
// by the view, which keeps nothing awake.
class MediaArrivalPlayer final : public ArrivalPlayer {
public:
    explicit MediaArrivalPlayer(const std::filesystem::path& url)
    {
        player_.setVideoSink(&sink_);
        player_.setLoops(1);
        connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            // The empty frame a stop sends would blank the last picture, which stays on screen.
            if (!frame.isValid()) return;
            QImage image = frame.toImage();
            if (image.isNull()) return;
            frame_ = std::move(image);
            emit frameChanged();
        });
        connect(&player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia) emit playedToEnd();
            if (status == QMediaPlayer::InvalidMedia) emit failed();
        });
        connect(&player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString&) {
            if (error != QMediaPlayer::NoError) emit failed();
        });
        player_.setSource(QUrl::fromLocalFile(QString::fromStdString(url.string())));
    }

    ~MediaArrivalPlayer() override
    {
        // Before the sink goes: the player must not hand it a frame while it is destroyed.
        player_.disconnect(this);
        sink_.disconnect(this);
        player_.stop();
        player_.setVideoSink(nullptr);
    }

    bool hasItem() const override { return !player_.source().isEmpty(); }
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    void removeItem() override
    {
        player_.stop();
        player_.setSource(QUrl());
    }
    bool readyForDisplay() const override { return !frame_.isNull(); }
    QImage frame() const override { return frame_; }

private:
    QMediaPlayer player_;
    QVideoSink sink_;
    QImage frame_;
};

} // namespace

std::unique_ptr<ArrivalPlayer> makeMediaArrivalPlayer(const std::filesystem::path& url)
{
    return std::make_unique<MediaArrivalPlayer>(url);
}

} // namespace kestrove::app
