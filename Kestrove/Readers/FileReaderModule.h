#pragma once

// The entry points of the file reader module, a library of its own that the app opens the first
// time it reads a PDF, a Word or OpenDocument file or an HEIF picture: poppler, libzip and libheif
// and the thirty-odd libraries beneath them are then mapped only by a session that reads one.
// Plain C, so that the app looks them up by name.

#include <cstddef>

extern "C" {

// Receives a run of bytes: a page's text, a part of a container, the rows of a picture.
using KestroveReaderSink = void (*)(void* context, const char* bytes, std::size_t length);

// The text of each page in turn (empty pages too); the page count, or -1 for a document that
// cannot be opened or is locked.
long long kestroveReadPDF(const char* bytes, std::size_t length, KestroveReaderSink page, void* context);

// One part of a zip container, whole, in pieces: 0 when read, -1 when it is missing, damaged or
// inflates past `limit` bytes.
int kestroveReadZipPart(const char* bytes, std::size_t length, const char* name, long long limit,
                        KestroveReaderSink piece, void* context);

// 1 when the bytes begin an HEIF file libheif decodes.
int kestroveIsHEIF(const unsigned char* bytes, std::size_t length);

// The primary picture, upright, as RGBA rows of `stride` bytes handed over at once; 0 when
// decoded, -1 when not (larger than `maxSide` points a side among the reasons).
int kestroveDecodeHEIF(const char* bytes, std::size_t length, int maxSide,
                       void (*picture)(void* context, const unsigned char* pixels, int width, int height, int stride),
                       void* context);

} // extern "C"
