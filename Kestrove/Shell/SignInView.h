#pragma once

// The sign-in screen: the brand panel and the form, with the arrival video's reveal.

namespace kestrove::app {

class AppModel;

// Ends the arrival video: reveals the form at once and, two seconds later, forgets the video
// unless something else changed the arrival meanwhile. Only while the video plays.
void finishArrival(AppModel& model);

} // namespace kestrove::app
