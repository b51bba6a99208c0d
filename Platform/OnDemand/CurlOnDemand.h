#pragma once

// For a program that links the libcurl stand-ins.

#include <thread>

namespace kestrove::platform {

// Opens libcurl, and the libraries beneath it, on a thread of its own, so that the first request
// (the app makes its transport while it starts) finds them mapped. Only the opening moves: libcurl
// is still set up where the first request asks for it. Joined when the thread object goes.
std::jthread openCurlAhead();

} // namespace kestrove::platform
