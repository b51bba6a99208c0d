#include "Kestrove/Player/ArrivalPlayerModule.h"

#include <QImage>
#include <QMediaPlayer>
#include <QMetaObject>
#include <QObject>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

// No audio output is given, so the clip plays muted; frames arrive through a sink and are drawn
// by the app, which keeps nothing awake.
struct KestroveArrivalClip {
    KestroveArrivalClip(const char* path, const KestroveArrivalCallbacks& callbacks, void* context)
        : callbacks(callbacks)
        , context(context)
    {
        player.setVideoSink(&sink);
        player.setLoops(1);
        // The sink may hand frames over from a decoding thread; with the relay as receiver they
        // are taken on its thread, the GUI thread.
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &relay, [this](const QVideoFrame& frame) {
            // The empty frame a stop sends would blank the last picture, which stays on screen.
            if (!frame.isValid()) return;
            const QImage image = frame.toImage();
            if (!image.isNull()) this->callbacks.frame(this->context, &image);
        });
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &relay, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia) later(this->callbacks.ended);
            if (status == QMediaPlayer::InvalidMedia) later(this->callbacks.failed);
        });
        QObject::connect(&player, &QMediaPlayer::errorOccurred, &relay, [this](QMediaPlayer::Error error, const QString&) {
            if (error != QMediaPlayer::NoError) later(this->callbacks.failed);
        });
        player.setSource(QUrl::fromLocalFile(QString::fromUtf8(path)));
    }

    ~KestroveArrivalClip()
    {
        // Before the sink goes: the player must not hand it a frame while it is destroyed.
        QObject::disconnect(&player, nullptr, &relay, nullptr);
        QObject::disconnect(&sink, nullptr, &relay, nullptr);
        player.stop();
        player.setVideoSink(nullptr);
    }

    // The end and a failure reach the app from the event loop, never from inside a signal of the
    // player, so that the app may close the clip there. A call still waiting goes with the relay.
    void later(void (*callback)(void*))
    {
        QMetaObject::invokeMethod(&relay, [callback, context = context] { callback(context); }, Qt::QueuedConnection);
    }

    const KestroveArrivalCallbacks callbacks;
    void* const context;
    QObject relay;
    QMediaPlayer player;
    QVideoSink sink;
};

extern "C" {

__attribute__((visibility("default"))) KestroveArrivalClip*
kestroveArrivalOpen(const char* path, const KestroveArrivalCallbacks* callbacks, void* context)
{
    if (path == nullptr || callbacks == nullptr || !callbacks->frame || !callbacks->ended || !callbacks->failed)
        return nullptr;
    return new KestroveArrivalClip(path, *callbacks, context);
}

__attribute__((visibility("default"))) void kestroveArrivalPlay(KestroveArrivalClip* clip)
{
    clip->player.play();
}

__attribute__((visibility("default"))) void kestroveArrivalPause(KestroveArrivalClip* clip)
{
    clip->player.pause();
}

__attribute__((visibility("default"))) void kestroveArrivalRemove(KestroveArrivalClip* clip)
{
    clip->player.stop();
    clip->player.setSource(QUrl());
}

__attribute__((visibility("default"))) void kestroveArrivalClose(KestroveArrivalClip* clip)
{
    delete clip;
}

} // extern "C"
