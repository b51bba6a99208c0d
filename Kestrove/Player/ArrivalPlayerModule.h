#pragma once

// The entry points of the arrival video's player, a library of its own that the app opens the
// first time the sign-in's video plays: Qt Multimedia and the audio and decoding libraries beneath
// it are then mapped only by a session that shows the video. Plain C, so that the app looks them up
// by name.

class QImage;

extern "C" {

// One clip being played, owned by the app between open and close.
struct KestroveArrivalClip;

// Called on the GUI thread, and never once the clip is closed. A frame is lent for the call only.
struct KestroveArrivalCallbacks {
    void (*frame)(void* context, const QImage* picture);
    void (*ended)(void* context);
    // The file could not be read, or stopped playing part-way.
    void (*failed)(void* context);
};

// A muted player for the file at `path` (UTF-8) that plays it once; null without a path or
// callbacks. The callbacks are copied.
KestroveArrivalClip* kestroveArrivalOpen(const char* path, const KestroveArrivalCallbacks* callbacks, void* context);
void kestroveArrivalPlay(KestroveArrivalClip* clip);
void kestroveArrivalPause(KestroveArrivalClip* clip);
// Stops and lets the file go; the clip stays open.
void kestroveArrivalRemove(KestroveArrivalClip* clip);
void kestroveArrivalClose(KestroveArrivalClip* clip);

} // extern "C"
