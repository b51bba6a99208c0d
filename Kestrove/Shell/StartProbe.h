#pragma once

// What the start benchmark asks of the app through two environment variables, and nothing when
// neither is set:
//   KESTROVE_START_BOARD=<Project id>  once the workspace is in, go to that Project
//   KESTROVE_FIRST_FRAME=1             on the first frame that draws a Task card, write
//                                      "first-frame <CLOCK_MONOTONIC nanoseconds>" to stderr, and
//                                      "board-ready <nanoseconds>" on the first frame of the board
//                                      with its first screen laid out and taking input

namespace kestrove::app {

class KestroveApp;

void installStartProbe(KestroveApp& app);

// The line itself, for the bare window the benchmark starts beside the app.
void writeFirstFrameLine();
// "<what> <CLOCK_MONOTONIC nanoseconds>" on stderr.
void writeStartLine(const char* what);

} // namespace kestrove::app
